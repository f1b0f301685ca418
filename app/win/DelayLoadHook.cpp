// menuhost imports kernel32 and the C run-time the ordinary way and every
// other system library delay-loaded (cmake/DelayLoad.cmake): each loads at
// its first call, here, from the system folder by its full path and with its
// own imports taken from there too. Imported the ordinary way, they and what
// they import in turn would be resolved before the program runs, the
// program's folder searched first, and a one-file menu in a downloads folder
// would run whatever library of such a name lies beside it.
#include "framework/SystemLibrary.h"

#include <delayimp.h>

#include <string>

namespace {

FARPROC WINAPI loadFromSystemFolder(unsigned notice, PDelayLoadInfo info) {
    if (notice != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    std::wstring name;
    for (const char* c = info->szDll; *c; ++c) name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    // None where the system cannot load by full path (the 9x family): the
    // loader then takes the library by name, as it would have at start.
    return reinterpret_cast<FARPROC>(orb::systemLibrary(name.c_str()));
}

}  // namespace

// Declared with C linkage by the header.
PfnDliHook __pfnDliNotifyHook2 = &loadFromSystemFolder;
