#pragma once
// Libraries of the system, loaded from the system folder by their full path:
// never one of the same name beside the program or in the working folder,
// which a menu started from a download folder cannot vouch for. The program
// imports only libraries the system itself pins to its own folder; the rest
// it looks up here.
#include "framework/Win32.h"

namespace orb {

// Restricts where the process looks for libraries: the system folder for the
// system's, never the working folder or PATH, where the system lets a
// program say so. Called first thing, before anything is loaded.
void HardenLibrarySearch();

// Loads a library by full path with its own dependencies taken from the
// system folder where the system can be told so, else from the library's
// own folder first; the module or none.
HMODULE loadLibraryFrom(const std::wstring& path);

// A system library, loaded once for the life of the process; none when absent.
HMODULE systemLibrary(const wchar_t* name);

// A function of a system library; none when the library or the function is absent.
template <class F>
F systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = systemLibrary(library);
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace orb
