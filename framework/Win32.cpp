/*
 * Small wrappers over Win32 calls for error text, module paths, window classes, absolute paths,
 * the system version and resources. Each version query calls RtlGetVersion again and falls back to
 * 5.0 when that call is missing or fails. resourceSpan finds and locks a resource; resourceBytes
 * copies its bytes, and packedResourceBytes hands them to unpackBytes.
 */
#include "framework/Win32.h"

#include <span>

#include "core/PackedBytes.h"

namespace orb {

std::wstring systemErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // When FormatMessageW fails, buffer stays null and n is zero, so the text is empty.
    std::wstring text(buffer ? buffer : L"", n);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
    return text;
}

std::wstring moduleFileName(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        // The call returns the buffer size when the name was cut short, so only a smaller count
        // means the whole path fit; otherwise the buffer doubles, 260 to 520 to 1040, and the call
        // runs again.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void registerWindowClass(const wchar_t* name, WNDPROC proc, UINT style) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Finding the class already registered ends the call, so its window procedure and style are
    // never replaced.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

std::wstring fullPathName(const std::wstring& path) {
    if (path.empty()) return path;
    // With no buffer, the call returns the length the path needs including its terminator.
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    DWORD n = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    // The filled call returns the length without the terminator, which must be less than needed;
    // any other result leaves the path as it was given.
    if (n == 0 || n >= needed) return path;
    full.resize(n);
    return full;
}

namespace {
OSVERSIONINFOW realVersion() {
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"))
        if (auto fn =
                reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion"))))
            if (fn(&info) == 0) return info;
    // Reached when RtlGetVersion is absent or fails, so windowsAtLeast(6, 0) is false here.
    info.dwMajorVersion = 5;
    info.dwMinorVersion = 0;
    return info;
}
}  // namespace

// The high bit of GetVersion is set only on the 9x family.
bool isNtFamily() { return (GetVersion() & 0x80000000u) == 0; }

DWORD windowsMajorVersion() { return realVersion().dwMajorVersion; }

bool windowsAtLeast(DWORD major, DWORD minor) {
    OSVERSIONINFOW v = realVersion();
    return v.dwMajorVersion > major || (v.dwMajorVersion == major && v.dwMinorVersion >= minor);
}

}  // namespace orb

namespace orb {

namespace {

std::span<const uint8_t> resourceSpan(const wchar_t* type, const wchar_t* name, HMODULE module) {
    HRSRC found = FindResourceW(module, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    auto* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    // The span points into the module's loaded image, so nothing is freed here, and it lasts only
    // as long as the module stays loaded.
    return data ? std::span<const uint8_t>(data, SizeofResource(module, found)) : std::span<const uint8_t>{};
}

}  // namespace

std::vector<uint8_t> resourceBytes(const wchar_t* type, const wchar_t* name, HMODULE module) {
    std::span<const uint8_t> data = resourceSpan(type, name, module);
    return {data.begin(), data.end()};
}

std::vector<uint8_t> packedResourceBytes(const wchar_t* type, const wchar_t* name, HMODULE module) {
    return unpackBytes(resourceSpan(type, name, module));
}

}  // namespace orb
