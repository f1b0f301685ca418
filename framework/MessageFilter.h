#pragma once
// Since Vista the system keeps messages of less privileged programs from an
// elevated one's windows, the shell's broadcasts among them. A window that
// needs one asks for it to be let through, where the system has the calls.
#include "framework/Win32.h"

namespace orb {

// The system's two calls, looked up at run time: the window's own filter
// (Windows 7 and later), else the whole process's (Vista).
struct MessageFilterCalls {
    BOOL(WINAPI* forWindow)(HWND, UINT, DWORD, void*) = nullptr;
    BOOL(WINAPI* forProcess)(UINT, DWORD) = nullptr;
};

// The calls the process uses: the system's by default; a test puts its own.
MessageFilterCalls& messageFilterCalls();

// Lets message through to window from programs of lower privilege; false
// where the system has neither call (before Vista there is no filter).
bool AllowMessageThroughFilter(HWND window, UINT message);

}  // namespace orb
