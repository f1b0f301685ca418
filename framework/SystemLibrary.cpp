/*
 * Loads system libraries from the system folder by full path and narrows where the process looks
 * for libraries. HardenLibrarySearch and loadLibraryFrom both check whether kernel32 exports
 * SetDefaultDllDirectories and choose their calls and load flags by that. systemLibrary keeps one
 * handle per name for the life of the process, guarded by a mutex, and builds each path from
 * systemFolder.
 */
#include "framework/SystemLibrary.h"

#include <map>
#include <mutex>

namespace orb {

namespace {

constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

template <class F>
F kernelFunction(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Systems before 6.2 without the loader update know neither the call nor the flag.
bool searchFlagsKnown() {
    // A static local, so the export is looked up once and every later call reuses the answer.
    static const bool known = kernelFunction<void*>("SetDefaultDllDirectories") != nullptr;
    return known;
}

std::wstring systemFolder() {
    wchar_t buffer[MAX_PATH];
    UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
    // A result of MAX_PATH or more means the buffer was too small, so the folder comes back empty
    // and systemLibrary loads nothing.
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

}  // namespace

void HardenLibrarySearch() {
    if (auto setDefault = kernelFunction<BOOL(WINAPI*)(DWORD)>("SetDefaultDllDirectories")) setDefault(kSearchSystem32);
    // Takes the working folder out of the search where the call above is missing.
    if (auto setDirectory = kernelFunction<BOOL(WINAPI*)(LPCWSTR)>("SetDllDirectoryW")) setDirectory(L"");
}

HMODULE loadLibraryFrom(const std::wstring& path) {
    // Keeps the system from showing error boxes while a library loads; the previous mode is put
    // back afterwards.
    UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = searchFlagsKnown() ? LoadLibraryExW(path.c_str(), nullptr, kSearchSystem32)
                                        : LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(old);
    return module;
}

HMODULE systemLibrary(const wchar_t* name) {
    static std::mutex guard;
    static std::map<std::wstring, HMODULE> loaded;
    std::lock_guard lock(guard);
    // The name goes in with no handle before any load is tried, so a failed load is remembered
    // too: later calls for that name return none without trying again.
    auto [at, added] = loaded.try_emplace(name, nullptr);
    if (added) {
        std::wstring folder = systemFolder();
        if (!folder.empty()) at->second = loadLibraryFrom(folder + L"\\" + name);
    }
    return at->second;
}

}  // namespace orb
