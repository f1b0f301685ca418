/*
 * Tests the Windows action layer. It covers the message texts for failed shell actions, captured
 * through CapturingActionSystem, and LaunchProgram's macro expansion and waiting. It also covers
 * the eject helper program, both started directly and written out of the resource by StartEjector.
 * Several tests run real programs built alongside the tests and talk to them through named
 * mutexes, environment variables and temporary files. The helpers in the anonymous namespace
 * handle those process and file chores, and MacroScope restores the process-wide macro values a
 * test changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CapturingActionSystem.h"
#include "actions/ActionDispatch.h"
#include "actions/win/MacroFolders.h"
#include "actions/win/OrbAction.h"
#include "actions/OrbMacros.h"
#include "app/OrbResource.h"
#include "framework/Handles.h"
#include "framework/Win32.h"

#include <tlhelp32.h>

using namespace orb;
using orbtest::CapturingActionSystem;

namespace {

// The process's macro values for one test.
class MacroScope {
public:
    // Copies the macro values on entry and restores them on exit, so a test that calls
    // InitMacroValues leaves later tests the values they started with.
    MacroScope() : saved_(processMacroValues()) {}
    ~MacroScope() { processMacroValues() = saved_; }

private:
    MacroValues saved_;
};

std::filesystem::path tempFolder() {
    wchar_t buffer[MAX_PATH];
    GetTempPathW(MAX_PATH, buffer);
    return buffer;
}

// Process id and tick count together make names from different runs differ.
std::string uniqueMutexName() {
    return "orbtest" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
}

KernelHandle startProgram(const std::wstring& exe, const std::wstring& arguments) {
    // The program path is quoted as the first word, so the started program sees its own path,
    // spaces included, before the arguments.
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, so it is handed the string's writable
    // buffer.
    if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return KernelHandle();
    // Only the process handle is kept; an empty KernelHandle marks a failed start.
    CloseHandle(pi.hThread);
    return KernelHandle(pi.hProcess);
}

DWORD exitCode(HANDLE process) {
    // Left as the result if the exit code cannot be read, so a failed read never passes a check
    // for 0.
    DWORD code = 99;
    GetExitCodeProcess(process, &code);
    return code;
}

bool processRunning(const std::wstring& exeName) {
    // Walks a snapshot of all processes and compares executable names without regard to case. A
    // failed snapshot counts as not running.
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!snapshot || !Process32FirstW(snapshot.get(), &entry)) return false;
    do {
        if (_wcsicmp(entry.szExeFile, exeName.c_str()) == 0) return true;
    } while (Process32NextW(snapshot.get(), &entry));
    return false;
}

// Turns the build's forward slashes into backslashes.
std::wstring builtProgram(const char* path) { return std::filesystem::path(path).make_preferred().wstring(); }

template <class F>
bool eventually(F condition, int milliseconds) {
    // Polls every 100 ms and checks once more at the deadline, so 5000 ms means up to 51 checks.
    for (int waited = 0; waited < milliseconds; waited += 100) {
        if (condition()) return true;
        Sleep(100);
    }
    return condition();
}

}  // namespace

TEST(ShellErrors, AMissingProgramIsReportedWithItsPathIntact) {
    // Texts may still be translated by another test; this one needs the built-in ones.
    resetEffectiveTexts();
    TOrbForm form(nullptr);
    CapturingActionSystem messages(form);
    form.setCaption(L"Menu");
    // \n, \t and \b in the path would become control characters if the message were not escaped.
    const std::wstring missing = L"C:\\no\\such\\new\\tools\\bin\\setup.exe";
    // With the form's default settings the failure goes to the system box, titled with the form's
    // caption.
    PerformAction(form, TOrbActionType::aatRunProgram, missing, L"", TOrbWindowMode::awmNormal);
    ASSERT_EQ(messages.got.size(), 1u);
    EXPECT_EQ(messages.got[0].text, L"Unable to open '" + missing + L"'. The file or path doesn't exist.");
    EXPECT_EQ(messages.got[0].title, L"Menu");
    EXPECT_EQ(messages.got[0].flags, 0x30u);
    EXPECT_TRUE(messages.got[0].systemBox);

    // With this off, the same message goes through menuMessage instead, with no title or flags.
    form.sysMsgBox = false;
    PerformAction(form, TOrbActionType::aatOpenDocument, missing, L"", TOrbWindowMode::awmNormal);
    ASSERT_EQ(messages.got.size(), 2u);
    EXPECT_EQ(messages.got[1].text, messages.got[0].text);
    EXPECT_FALSE(messages.got[1].systemBox);
}

TEST(ShellErrors, ReplacedTextsAreShown) {
    TOrbTextTranslation translation;
    translation.texts[static_cast<size_t>(TextId::ActionCannotOpen)] = L"Ouverture de \u00ab %s \u00bb impossible.";
    translation.texts[static_cast<size_t>(TextId::ActionFileNotFound)] = L"Fichier introuvable.";
    applyTextTranslation(translation);
    TOrbForm form(nullptr);
    CapturingActionSystem messages(form);
    // Error code 2 picks the file-not-found text. The path fills %s, and the two texts are joined
    // by one space.
    ActionDispatcher(form, messages).reportShellError(L"D:\\x.exe", 2);
    // Built-in texts are put back before any assertion can end the test early.
    resetEffectiveTexts();
    ASSERT_EQ(messages.got.size(), 1u);
    EXPECT_EQ(messages.got[0].text, L"Ouverture de \u00ab D:\\x.exe \u00bb impossible. Fichier introuvable.");
}

TEST(LaunchProgram, WaitsForTheProgramWithExpandedArguments) {
    MacroScope scope;
    // %CDROM% in the program name below must resolve to this folder for the built program to be
    // found and started.
    InitMacroValues(std::filesystem::path(builtProgram(ORB_ARGWRITER_EXE)).parent_path().wstring());
    std::filesystem::path out = tempFolder() / ("orb-launch-" + std::to_string(GetCurrentProcessId()) + ".txt");
    std::filesystem::remove(out);
    SetEnvironmentVariableW(L"ORB_TEST_OUT", out.wstring().c_str());
    // The program takes its time: only a caller that waits finds the file written.
    SetEnvironmentVariableW(L"ARGWRITER_DELAY_MS", L"1500");
    std::wstring program = L"%CDROM%\\" + std::filesystem::path(ORB_ARGWRITER_EXE).filename().wstring();
    TOrbForm form(nullptr);
    WinActionSystem system(form);
    bool started = LaunchProgram(form, program, L"\"%%ENV-ORB_TEST_OUT%%\" %WinDir%\\x \"two words\"",
                                 TOrbWindowMode::awmHidden, true);
    // Cleared straight after the call, so later launches run without the delay.
    SetEnvironmentVariableW(L"ARGWRITER_DELAY_MS", nullptr);
    ASSERT_TRUE(started);
    std::ifstream in(out);
    ASSERT_TRUE(in) << "LaunchProgram returned before the program had written its file";
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::filesystem::remove(out);
    std::string winDir(processMacroValues().winDir.begin(), processMacroValues().winDir.end());
    // The file holds two lines: %WinDir% expanded from the process macros, and the quoted pair
    // kept as one argument.
    EXPECT_EQ(all, winDir + "\\x\ntwo words\n");
}

TEST(LaunchProgram, NothingToStart) {
    TOrbForm form(nullptr);
    WinActionSystem system(form);
    EXPECT_FALSE(LaunchProgram(form, L"", L"x", TOrbWindowMode::awmNormal, true));
    // An empty name and a missing program both return false.
    EXPECT_FALSE(LaunchProgram(form, L"C:\\no\\such\\program.exe", L"", TOrbWindowMode::awmHidden, true));
}

TEST(Ejector, WaitsUntilTheMenusMutexIsGone) {
    std::string name = uniqueMutexName();
    // Created already owned, so the mutex exists for as long as this handle is open.
    KernelHandle mutex(CreateMutexA(nullptr, TRUE, name.c_str()));
    ASSERT_TRUE(mutex);
    KernelHandle ejector = startProgram(builtProgram(ORB_EJECTOR_EXE), L"z " + std::wstring(name.begin(), name.end()));
    ASSERT_TRUE(ejector);
    // Still running after 1.5 s shows the ejector is waiting on the mutex rather than finishing.
    EXPECT_EQ(WaitForSingleObject(ejector.get(), 1500), static_cast<DWORD>(WAIT_TIMEOUT)) << "did not wait";
    // Closing the only handle removes the named mutex, which lets the waiting ejector go on.
    mutex.reset();
    // Well inside the ten seconds after which it would give up on its own.
    ASSERT_EQ(WaitForSingleObject(ejector.get(), 8000), WAIT_OBJECT_0);
    EXPECT_EQ(exitCode(ejector.get()), 0u);
}

TEST(Ejector, GivesUpWhenTheMenuDoesNotEnd) {
    std::string name = uniqueMutexName();
    KernelHandle mutex(CreateMutexA(nullptr, TRUE, name.c_str()));
    // The mutex is held for the whole test, yet the ejector still has to exit with code 0 within
    // 30 s.
    KernelHandle ejector = startProgram(builtProgram(ORB_EJECTOR_EXE), L"Z " + std::wstring(name.begin(), name.end()));
    ASSERT_TRUE(ejector);
    ASSERT_EQ(WaitForSingleObject(ejector.get(), 30000), WAIT_OBJECT_0);
    EXPECT_EQ(exitCode(ejector.get()), 0u);
}

TEST(Ejector, ALetterAloneOrNothingEndsAtOnce) {
    // A letter with no mutex name, no arguments at all, and a non-letter drive each end promptly
    // with code 0.
    for (const wchar_t* arguments : {L"Z", L"", L"? name"}) {
        KernelHandle ejector = startProgram(builtProgram(ORB_EJECTOR_EXE), arguments);
        ASSERT_TRUE(ejector);
        ASSERT_EQ(WaitForSingleObject(ejector.get(), 8000), WAIT_OBJECT_0) << arguments;
        EXPECT_EQ(exitCode(ejector.get()), 0u);
    }
}

TEST(Ejector, StartedFromTheResourceAsATemporaryProgram) {
    std::string name = uniqueMutexName();
    KernelHandle mutex(CreateMutexA(nullptr, TRUE, name.c_str()));
    // StartEjector writes the program out of the resource, starts it with drive letter Z and this
    // mutex name, and returns the written path.
    std::filesystem::path path(StartEjector('Z', name));
    EXPECT_EQ(path.extension(), ".exe");
    // A folder of its own in the temporary folder: nothing planted there can load into it.
    EXPECT_EQ(path.parent_path().filename().string().substr(0, 3), "orb");
    EXPECT_EQ(path.parent_path().parent_path(), tempFolder().parent_path());
    // Exactly one entry: the folder holds nothing but the written program.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(path.parent_path()), std::filesystem::directory_iterator()),
        1);
    EXPECT_EQ(path.filename(), "orbeject.exe");
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The resource is packed; what runs is the eject program as it was built.
    const std::vector<uint8_t> built = bytes(builtProgram(ORB_EJECTOR_EXE));
    EXPECT_FALSE(built.empty());
    EXPECT_EQ(bytes(path), built);

    std::wstring exeName = path.filename().wstring();
    // The process is found by file name only, so any other orbeject.exe that is running would also
    // count.
    EXPECT_TRUE(eventually([&] { return processRunning(exeName); }, 5000)) << "not started";
    mutex.reset();
    EXPECT_TRUE(eventually([&] { return !processRunning(exeName); }, 8000)) << "still running";
    std::error_code ignored;
    // Errors go into ignored, so a folder that cannot be removed yet does not fail the test.
    std::filesystem::remove_all(path.parent_path(), ignored);
}

TEST(Ejector, NothingForADriveThatIsNoCdRom) {
    // The build's files are on a fixed drive: no eject program is written.
    std::filesystem::path folder = tempFolder();
    auto count = [&] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.path().extension() == ".exe" && entry.path().filename().string().starts_with("orb");
        return n;
    };
    size_t before = count();
    // Neither the letter z nor the character 1 may add an orb*.exe to the temporary folder.
    EjectDisc(L'z');
    EjectDisc(L'1');
    EXPECT_EQ(count(), before);
}
