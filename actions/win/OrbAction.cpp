#include "actions/win/OrbAction.h"

#include <cstdlib>

#include "actions/TempNames.h"
#include "actions/win/RunMutex.h"
#include "actions/win/TempFiles.h"
#include "core/Errors.h"
#include "core/Text.h"
#include "framework/ErrorMode.h"
#include "framework/Handles.h"
#include "framework/Win32.h"

#include <shellapi.h>

namespace orb {

namespace {

const wchar_t* orNull(const std::wstring& s) { return s.empty() ? nullptr : s.c_str(); }

std::string ansi(const std::wstring& s) { return ansiCodePage().toAnsi(s); }
const char* orNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }

// An owner the shell cannot find: a random non-zero value that is no window.
HWND unusedWindowHandle() {
    for (;;) {
        uint32_t value = (static_cast<uint32_t>(std::rand()) << 30) ^ (static_cast<uint32_t>(std::rand()) << 15) ^
                         static_cast<uint32_t>(std::rand());
        HWND h = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
        if (value != 0 && !IsWindow(h)) return h;
    }
}

// Blocks until the process ends. Windows keep painting and messages other
// programs send us are answered (a launched installer may broadcast and wait
// for every top-level window); clicks and keys stay queued, so the menu does
// not act while its program runs.
void waitForProcess(HANDLE process) {
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_PAINT | QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) return;  // ended, or the wait itself failed
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&msg);
    }
}

std::wstring currentDirectory() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    n = GetCurrentDirectoryW(n, dir.data());
    dir.resize(n < dir.size() ? n : 0);
    return dir;
}

}  // namespace

intptr_t ShellExecuteOwned(HWND owner, const std::wstring& verb, const std::wstring& file,
                           const std::wstring& parameters, const std::wstring& directory, int showCommand) {
    StartedProgramErrorMode childMode;
    HINSTANCE result;
    if (isNtFamily()) {
        result = ShellExecuteW(owner, orNull(verb), file.c_str(), orNull(parameters), orNull(directory), showCommand);
    } else {
        std::string v = ansi(verb), f = ansi(file), p = ansi(parameters), d = ansi(directory);
        result = ShellExecuteA(owner, orNull(v), f.c_str(), orNull(p), orNull(d), showCommand);
    }
    return reinterpret_cast<intptr_t>(result);
}

ElevatedLaunch ShellExecuteElevated(HWND owner, const std::wstring& file, const std::wstring& parameters,
                                    const std::wstring& directory, int showCommand) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = orNull(parameters);
    info.lpDirectory = orNull(directory);
    info.nShow = showCommand;
    ElevatedLaunch result;
    StartedProgramErrorMode childMode;
    result.started = ShellExecuteExW(&info) != FALSE;
    result.lastError = GetLastError();
    result.instance = reinterpret_cast<intptr_t>(info.hInstApp);
    return result;
}

bool StartProgram(const std::wstring& file, const std::wstring& parameters, int show, bool wait) {
    bool started;
    HANDLE process = nullptr;
    std::wstring directory = currentDirectory();
    if (isNtFamily()) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.hwnd = unusedWindowHandle();
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.lpParameters = orNull(parameters);
        info.lpDirectory = orNull(directory);
        info.nShow = show;
        StartedProgramErrorMode childMode;
        started = ShellExecuteExW(&info) != FALSE;
        process = info.hProcess;
    } else {
        std::string f = ansi(file), p = ansi(parameters), d = ansi(directory);
        SHELLEXECUTEINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.hwnd = unusedWindowHandle();
        info.lpVerb = "open";
        info.lpFile = f.c_str();
        info.lpParameters = orNull(p);
        info.lpDirectory = orNull(d);
        info.nShow = show;
        StartedProgramErrorMode childMode;
        started = ShellExecuteExA(&info) != FALSE;
        process = info.hProcess;
    }
    KernelHandle owned(process);
    if (started && wait && owned) waitForProcess(owned.get());
    return started;
}

std::wstring StartEjector(char letter, const std::string& mutexName) {
    std::vector<uint8_t> program = packedResourceBytes(L"BINDATA", L"BINE");
    if (program.empty()) throw OrbError("The eject program is missing");
    // Its own folder, which nobody else can write to: a library planted beside
    // a program is what the system loads first for it.
    PrivateFolder folder;
    HeldFile exe = folder.write(kEjectProgramFileName, program);
    std::wstring parameters = std::wstring(1, static_cast<wchar_t>(letter)) + L' ' + asciiToWide(mutexName);
    ShellExecuteOwned(nullptr, L"open", exe.path, parameters, folder.path(), SW_HIDE);
    // It runs on after menuhost has ended, so neither it nor its folder can go
    // now: at the next restart where the system lets us ask, else at the next run's start.
    ScheduleDeleteAtRestart(exe.path);
    ScheduleDeleteAtRestart(folder.path());
    folder.keep();
    return exe.path;
}

void EjectDisc(wchar_t letter) {
    if (letter >= L'a' && letter <= L'z') letter = static_cast<wchar_t>(letter - 32);
    if (letter < L'A' || letter > L'Z') return;
    const char root[] = {static_cast<char>(letter), ':', '\0'};
    if (GetDriveTypeA(root) != DRIVE_CDROM) return;
    StartEjector(static_cast<char>(letter), RunMutexName());
}

}  // namespace orb
