/*
 * Tests the Windows glue beneath the program: opening and reading files, reading a project from
 * disc or from a container appended to an executable, loading a disc's fonts so other programs of
 * the session see them, and the run mutex. Each test works in its own TempDir, which is created on
 * construction and removed on destruction. Projects are written from text form through
 * parseTextForm, objectTreeToBytes and buildContainer, then read back by ReadProject into a form
 * from defaultForm. The fallback lambda passed to ReadProject records whether a failure made it
 * rebuild the window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "actions/win/RunMutex.h"
#include "app/ControlClasses.h"
#include "core/Errors.h"
#include "app/win/ProjectFonts.h"
#include "core/ComponentStream.h"
#include "core/FileBytes.h"
#include "core/TextForm.h"
#include "framework/Win32.h"
#include "project/Container.h"
#include "project/win/OrbFileStream.h"
#include "app/OrbForm.h"
#include "project/win/ReadProject.h"

#include "TinyFont.h"

using namespace orb;
namespace fs = std::filesystem;

namespace {

// A fresh folder under the system temp path, named by process id and a per-process counter, so two
// TempDirs in one run never share a folder.
class TempDir {
public:
    TempDir() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The counter goes up on each construction: in process 1234 the first folder is
        // orbtest1234_0, the next orbtest1234_1.
        path_ =
            fs::path(base) / (L"orbtest" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when something in the folder
        // cannot be removed, such as a file still held open.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Writes the bytes under the folder, replacing any file of that name. A name with a subfolder,
    // such as FontData\a.ttf, needs that subfolder to exist first.
    fs::path write(const std::wstring& name, const std::vector<uint8_t>& bytes) const {
        fs::path p = path_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    fs::path path_;
    static inline int counter_ = 0;
};

std::vector<uint8_t> projectBytes(const std::string& text, ContainerOptions options = {}) {
    return buildContainer(objectTreeToBytes(parseTextForm(text)), options);
}

// Its caption differs from kProject's, so the caption shows whether a project was loaded or the
// window was rebuilt.
std::unique_ptr<TfrmMain> defaultForm() {
    auto form = std::make_unique<TfrmMain>(nullptr);
    form->setCaption(L"Lumora");
    return form;
}

ClassRegistry& registry() {
    // Built once, on the first call, by the lambda, and then shared by every test.
    static ClassRegistry r = [] {
        ClassRegistry x;
        RegisterControlClasses(x);
        return x;
    }();
    return r;
}

const char* kProject = "object frmMain: TfrmMain\n  Caption = 'From disc'\n  ClientWidth = 640\nend\n";

}  // namespace

TEST(OrbFileStream, MissingFileNamesTheFullPathAndTheSystemReason) {
    TempDir dir;
    fs::path missing = dir.path() / L"nothing.orb";
    try {
        TOrbFileStream stream(missing.wstring());
        FAIL() << "opened a missing file";
    } catch (const OrbError& e) {
        std::string message = e.what();
        EXPECT_EQ(message.rfind("Cannot open file \"", 0), 0u) << message;
        EXPECT_NE(message.find("nothing.orb\". "), std::string::npos) << message;
        // The index just past the closing quote, dot and space must fall short of the end, so text
        // from the system follows the file name.
        EXPECT_GT(message.size(), message.find("\". ") + 3) << "the system's reason is missing: " << message;
    }
}

TEST(OrbFileStream, ReadsSeeksAndSharesReading) {
    TempDir dir;
    fs::path file = dir.write(L"data.bin", {1, 2, 3, 4, 5, 6, 7, 8});
    TOrbFileStream stream(file.wstring());
    EXPECT_EQ(stream.size(), 8);
    // Seeking to 5 in the eight-byte file leaves three bytes, so the read returns 3 and starts
    // with the value 6.
    EXPECT_EQ(stream.seek(5, SeekOrigin::Begin), 5);
    uint8_t b[8] = {};
    EXPECT_EQ(stream.read(b, 8), 3u);  // short at the end
    EXPECT_EQ(b[0], 6);
    TOrbFileStream second(file.wstring());  // a second reader is allowed
    EXPECT_EQ(second.readU8(), 1);
}

TEST(ReadProject, LoadsAGoodProjectWithoutReplacingTheWindow) {
    TempDir dir;
    fs::path file = dir.write(L"menu.orb", projectBytes(kProject));
    auto form = defaultForm();
    TfrmMain* before = form.get();
    bool rebuilt = false;
    // A good project is read into the existing form, so the pointer and the flag stay as they
    // were.
    ReadProject({file.wstring()}, form, registry(), [&] {
        rebuilt = true;
        return defaultForm();
    });
    EXPECT_FALSE(rebuilt);
    EXPECT_EQ(form.get(), before);
    EXPECT_EQ(form->caption(), L"From disc");
    EXPECT_EQ(form->clientWidth(), 640);
}

TEST(ReadProject, BrokenProjectRebuildsTheDefaultWindow) {
    TempDir dir;
    auto bytes = projectBytes(kProject);
    // Cutting ten bytes from the end breaks the compressed data, so the read fails and the rebuilt
    // form keeps its default caption and a width of 0.
    bytes.resize(bytes.size() - 10);  // the zlib block is cut short
    fs::path file = dir.write(L"menu.orb", bytes);
    auto form = defaultForm();
    ReadProject({file.wstring()}, form, registry(), [] { return defaultForm(); });
    EXPECT_EQ(form->caption(), L"Lumora");
    EXPECT_EQ(form->clientWidth(), 0);
}

TEST(ReadProject, MissingFolderOrLockedFileKeepsTheWindowAsItIs) {
    TempDir dir;
    fs::path file = dir.write(L"menu.orb", projectBytes(kProject));
    // Share mode 0 holds the file exclusively, so no reader can open it. The loop then covers the
    // locked file, a folder and an absent file.
    HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    for (const fs::path& path : {file, dir.path(), dir.path() / L"absent.orb"}) {
        auto form = defaultForm();
        bool rebuilt = false;
        ReadProject({path.wstring()}, form, registry(), [&] {
            rebuilt = true;
            return defaultForm();
        });
        EXPECT_FALSE(rebuilt) << path;
        EXPECT_EQ(form->caption(), L"Lumora") << path;
    }
    CloseHandle(lock);
}

// The test program is a real 64-bit image: the appended container must be found
// behind its sections, whose table follows a 240-byte optional header.
TEST(ReadProject, FindsAContainerAppendedToARealProgramInEachPlacement) {
    TempDir dir;
    auto program = readWholeFile(moduleFileName());
    // The height of 480 checked below can only come from these options, since kProject sets no
    // height.
    auto container = projectBytes(kProject, {true, true, std::make_pair(uint16_t{640}, uint16_t{480})});
    for (auto placement :
         {AppendPlacement::Direct, AppendPlacement::RelativeTrailer, AppendPlacement::AbsoluteTrailer}) {
        fs::path exe = dir.write(L"menu" + std::to_wstring(static_cast<int>(placement)) + L".exe",
                                 appendContainer(program, container, placement));
        ProjectLocation location = FindAppendedProjectIn(exe.wstring());
        ASSERT_TRUE(location.appended) << static_cast<int>(placement);
        auto form = defaultForm();
        ReadProject(location, form, registry(), [] { return defaultForm(); });
        EXPECT_EQ(form->caption(), L"From disc") << static_cast<int>(placement);
        EXPECT_EQ(form->clientHeight(), 480) << static_cast<int>(placement);
    }
    // The unaltered test program carries no container.
    EXPECT_FALSE(FindAppendedProjectIn(moduleFileName()).appended);
}

TEST(ProjectFonts, TakesFontFilesOfFiveOrMoreCharactersAndSkipsFolders) {
    TempDir dir;
    fs::create_directories(dir.path() / L"FontData" / L"sub.ttf");
    // What each file starts with decides too: the system's font parser only sees what looks like a font.
    std::vector<uint8_t> trueType(64, 0), openType(64, 0);
    trueType[1] = 1;
    std::copy_n("OTTO", 4, openType.begin());
    // The name .ttf has fewer than five characters. The folder sub.ttf, the non-font c.ttf and the
    // .txt file must be skipped as well.
    dir.write(L"FontData\\.ttf", trueType);
    dir.write(L"FontData\\a.ttf", trueType);
    dir.write(L"FontData\\B.OTF", openType);
    dir.write(L"FontData\\c.ttf", std::vector<uint8_t>(64, 'x'));
    dir.write(L"FontData\\notes.txt", trueType);
    ProjectFonts fonts;
    fonts.load(dir.path().wstring());
    ASSERT_TRUE(fonts.files().has_value());
    std::vector<std::wstring> names;
    for (const auto& f : *fonts.files()) names.push_back(fs::path(f).filename().wstring());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"B.OTF", L"a.ttf"}));
    fonts.unload();
    EXPECT_FALSE(fonts.files().has_value());
    // After unload, files() is empty, and a second unload must not fail.
    fonts.unload();  // a second call does nothing
}

namespace {

// What another program of the session finds among the fonts: the documents
// and programs a menu opens are such programs.
bool anotherProgramSeesFont(const std::wstring& family) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    // Only the write end is inherited, so the child holds no extra handle on the read end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::wstring exe = fs::path(ORB_WININSPECT_EXE).make_preferred().wstring();
    // CreateProcessW may write into the command-line buffer, hence line.data() rather than a
    // constant string.
    std::wstring line = L"\"" + exe + L"\" --font \"" + family + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    bool started = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The parent closes its write end, so ReadFile fails once the child exits. While the parent
    // still holds a write end, the read never ends.
    CloseHandle(writeEnd);
    std::string out;
    if (started) {
        char chunk[256];
        DWORD got = 0;
        while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) out.append(chunk, got);
        WaitForSingleObject(pi.hProcess, 60000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(readEnd);
    // Any answer contains font=, and only font=1 means the family was found.
    EXPECT_NE(out.find("font="), std::string::npos) << "the font lister did not answer";
    return out.find("font=1") != std::string::npos;
}

}  // namespace

TEST(ProjectFonts, TheDiscsFontsAreTheSessionsWhileTheMenuRunsAndGoneAfter) {
    TempDir dir;
    fs::create_directories(dir.path() / L"FontData");
    // The process id in the family name keeps this run's font apart from any other run's.
    const std::wstring family = L"Orb Disc Face " + std::to_wstring(GetCurrentProcessId());
    dir.write(L"FontData\\discface.ttf", tinyfont::make(family));
    // Before load, the font must not be visible to any other program.
    ASSERT_FALSE(anotherProgramSeesFont(family));
    {
        ProjectFonts fonts;
        fonts.load(dir.path().wstring());
        EXPECT_TRUE(anotherProgramSeesFont(family)) << "the fonts are the menu's alone";
        fonts.unload();
        EXPECT_FALSE(anotherProgramSeesFont(family)) << "the fonts outlive the menu";
        fonts.load(dir.path().wstring());
        EXPECT_TRUE(anotherProgramSeesFont(family));
    }
    // A start-up that ends by an error unwinds, and takes them away too.
    EXPECT_FALSE(anotherProgramSeesFont(family));
}

TEST(RunMutex, NamedByLocalTimeAndARandomNumberAndGoneAfterRelease) {
    CreateRunMutex();
    std::string name = RunMutexName();
    ASSERT_GE(name.size(), 15u);
    // The name must be at least 15 characters long, and its first 14 must all be digits.
    for (size_t i = 0; i < 14; ++i) EXPECT_TRUE(isdigit(static_cast<unsigned char>(name[i]))) << name;
    HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    EXPECT_NE(other, nullptr);
    if (other) CloseHandle(other);
    ReleaseRunMutex();
    EXPECT_TRUE(RunMutexName().empty());
    // After the release, opening by name fails because no handle keeps the mutex alive.
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
}
