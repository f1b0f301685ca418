#pragma once
// What actions do on Windows: the shell's execute in the wide or the 8-bit
// form the system family has, the elevated start, starting a program and
// waiting for it, and ejecting the disc through the eject program carried as
// a resource. The rules deciding when to do which are the dispatcher's.
#include <cstdint>
#include <string>

#include "actions/ActionSystem.h"
#include "framework/Win32.h"

namespace orb {

// An empty verb, parameters or directory is passed as none.
intptr_t ShellExecuteOwned(HWND owner, const std::wstring& verb, const std::wstring& file,
                           const std::wstring& parameters, const std::wstring& directory, int showCommand);
ElevatedLaunch ShellExecuteElevated(HWND owner, const std::wstring& file, const std::wstring& parameters,
                                    const std::wstring& directory, int showCommand);
// Starts a program in the current folder with an owner the shell cannot find,
// so that no window of ours is disturbed by it; true when it started. With
// wait, returns when the program has ended; meanwhile only painting goes on,
// clicks wait.
bool StartProgram(const std::wstring& file, const std::wstring& parameters, int showCommand, bool wait);

// Ejects the disc in drive letter once menuhost has ended, through the eject
// program carried as a resource; nothing for a drive that is not a CD-ROM.
void EjectDisc(wchar_t letter);
// Writes the eject program into a folder of our own in the temporary folder
// and starts it for the drive and the run mutex; answers the file written.
// Throws OrbError when it cannot.
std::wstring StartEjector(char letter, const std::string& mutexName);

}  // namespace orb
