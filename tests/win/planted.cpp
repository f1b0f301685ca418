// A library that says so when it is loaded. Planted under the name of a system
// library beside a program or in its working folder, it shows whether the
// program took a library from where anyone could have put one: it appends its
// own path to the file that ORB_PLANTED_LOG names.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t log[MAX_PATH], path[MAX_PATH];
    if (!GetEnvironmentVariableW(L"ORB_PLANTED_LOG", log, MAX_PATH)) return TRUE;
    DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return TRUE;
    DWORD written = 0;
    WriteFile(file, path, n * sizeof(wchar_t), &written, nullptr);
    WriteFile(file, L"\n", sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
    return TRUE;
}
