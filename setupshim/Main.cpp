// setupshim: colours the console, prints the banner and hands the installation
// to tvs.bat in its working folder. Arguments are ignored; the exit code is always 0.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The batch file of the working folder, by its full path: the command
// processor would otherwise look along PATH for a file of that name and run
// whatever it found there, elevated when an administrator starts us.
std::wstring batchFileHere() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(n, L'\0');
    n = GetCurrentDirectoryW(n, folder.data());
    if (n == 0 || n >= folder.size()) return {};
    folder.resize(n);
    if (folder.back() != L'\\') folder += L'\\';
    std::wstring path = folder + L"tvs.bat";
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return path;
}

}  // namespace

int wmain(int, wchar_t**) {
    // Each step runs in its own command processor and is waited for; results do not matter.
    for (const wchar_t* step : {L"color 17", L"echo Installing Tarvos...", L"echo =============================="})
        _wsystem(step);
    std::wstring batch = batchFileHere();
    if (batch.empty()) {
        std::fputws(L"tvs.bat is not in the working folder; nothing to install.\n", stdout);
        std::fflush(stdout);
    } else {
        // "call" keeps the quotes around a path with spaces as they are.
        _wsystem((L"call \"" + batch + L"\"").c_str());
    }
    _wsystem(L"exit");
    return 0;
}
