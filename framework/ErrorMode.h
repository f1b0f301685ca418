#pragma once
// The system's "no disk in the drive" and "cannot find the file" boxes. A menu
// reads files that its project names, often on removable drives that may hold
// no disc: such a read fails quietly instead. A started program takes its
// error mode from the process that starts it, so the programs the menu starts
// get the mode the menu itself was started with.
#include "framework/Win32.h"

namespace orb {

// Called first thing: from here on no read of the process raises those boxes.
// The mode the process had before the first call is what started programs get.
void QuietCriticalErrors();

// While it lives, the process has the error mode it was started with, for a
// program started meanwhile to inherit; afterwards it is quiet again.
class StartedProgramErrorMode {
public:
    StartedProgramErrorMode();
    ~StartedProgramErrorMode();
    StartedProgramErrorMode(const StartedProgramErrorMode&) = delete;
    StartedProgramErrorMode& operator=(const StartedProgramErrorMode&) = delete;

private:
    UINT quiet_ = 0;
    bool changed_ = false;
};

}  // namespace orb
