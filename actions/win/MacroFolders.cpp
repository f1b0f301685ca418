/*
 * Fills the process's macro values with the program folder and the Windows, system and desktop
 * folders, each without a trailing backslash, and hands over a function that reads environment
 * variables when asked.
 */
#include "actions/win/MacroFolders.h"

#include "actions/OrbMacros.h"
#include "framework/Win32.h"

#include <shlobj.h>

namespace orb {

namespace {

std::wstring environmentValue(const std::wstring& name) {
    std::wstring value(2048, L'\0');
    DWORD n = GetEnvironmentVariableW(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
    // For a value of 3000 characters, the first call returns 3001, the size including its
    // terminator; the second call then returns 3000 and the string is cut to that. A missing
    // variable gives 0 and so an empty string.
    if (n >= value.size()) {
        // Longer than the usual buffer: read it whole rather than lose it.
        value.resize(n);
        n = GetEnvironmentVariableW(name.c_str(), value.data(), n);
    }
    value.resize(n < value.size() ? n : 0);
    return value;
}

}  // namespace

void InitMacroValues(const std::wstring& programFolder) {
    MacroValues& v = processMacroValues();
    wchar_t buffer[MAX_PATH];
    v.cdrom = withoutTrailingBackslash(programFolder);
    UINT n = GetWindowsDirectoryW(buffer, MAX_PATH);
    v.winDir = withoutTrailingBackslash(std::wstring(buffer, n < MAX_PATH ? n : 0));
    n = GetSystemDirectoryW(buffer, MAX_PATH);
    v.sysDir = withoutTrailingBackslash(std::wstring(buffer, n < MAX_PATH ? n : 0));
    v.desktop = SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_DESKTOP, FALSE) ? withoutTrailingBackslash(buffer)
                                                                               : std::wstring();
    v.environment = environmentValue;
}

}  // namespace orb
