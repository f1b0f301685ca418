#pragma once
// The thread timer's worker on Windows: a thread that sleeps in one timed wait
// per tick and hands each tick to the main thread through a message-only
// window, which the system serves on the thread that made it.
#include <functional>
#include <memory>

#include "actions/OrbThreadTimer.h"

namespace orb {

// Made on the main thread: the ticks run there.
std::unique_ptr<TimerThread> MakeWinTimerThread(std::function<void()> tick);

}  // namespace orb
