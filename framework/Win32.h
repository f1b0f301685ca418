#pragma once
// The one place windows.h comes in, with the settings every module expects.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orb {

static_assert(sizeof(wchar_t) == 2, "project text is UTF-16");

// The system's text for an error code, without the trailing line break.
std::wstring systemErrorText(DWORD code);
std::wstring moduleFileName(HMODULE module = nullptr);
// The absolute form of a path, with the system's separators; the path itself
// when the system cannot make one.
std::wstring fullPathName(const std::wstring& path);

// Registers a window class of this module, with the arrow as its cursor; a
// class of that name already registered is left as it is.
void registerWindowClass(const wchar_t* name, WNDPROC proc, UINT style = 0);
// The 9x family has only the 8-bit forms of the calls that take text.
bool isNtFamily();
// Windows major version, read without the compatibility shims that lie about it.
DWORD windowsMajorVersion();
bool windowsAtLeast(DWORD major, DWORD minor);
// A resource's bytes from a module (this program when none); empty when absent.
std::vector<uint8_t> resourceBytes(const wchar_t* type, const wchar_t* name, HMODULE module = nullptr);
// A file carried packed in a resource (core/PackedBytes.h), inflated; empty
// when the resource is absent or broken.
std::vector<uint8_t> packedResourceBytes(const wchar_t* type, const wchar_t* name, HMODULE module = nullptr);

}  // namespace orb
