#include "framework/ErrorMode.h"

namespace orb {

namespace {

constexpr UINT kQuietFlags = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

// Set once, on the main thread, before any program is started.
bool g_quieted = false;
UINT g_startedWith = 0;

}  // namespace

void QuietCriticalErrors() {
    // The only way to read the mode on every system is to set it.
    UINT before = SetErrorMode(kQuietFlags);
    if (!g_quieted) {
        g_startedWith = before;
        g_quieted = true;
    }
    // What the process was started with stays, the two boxes go.
    SetErrorMode(before | kQuietFlags);
}

StartedProgramErrorMode::StartedProgramErrorMode() {
    if (!g_quieted) return;
    quiet_ = SetErrorMode(g_startedWith);
    changed_ = true;
}

StartedProgramErrorMode::~StartedProgramErrorMode() {
    if (changed_) SetErrorMode(quiet_);
}

}  // namespace orb
