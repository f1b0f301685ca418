#include "framework/UiTimer.h"

#include <map>

namespace orb {

namespace {
// Ticks already queued when a timer stops still arrive: they find no one here.
std::map<UINT_PTR, UiTimer*>& runningTimers() {
    static std::map<UINT_PTR, UiTimer*> timers;
    return timers;
}
}  // namespace

void UiTimer::start(uint32_t milliseconds) {
    // The system takes a running timer's id back with a new interval.
    const UINT_PTR id = SetTimer(nullptr, id_, milliseconds, &UiTimer::dispatch);
    if (id == 0) return;
    if (id_ != 0 && id != id_) stop();
    id_ = id;
    runningTimers()[id_] = this;
}

void UiTimer::stop() {
    if (id_ == 0) return;
    KillTimer(nullptr, id_);
    runningTimers().erase(id_);
    id_ = 0;
}

void CALLBACK UiTimer::dispatch(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = runningTimers().find(id);
    if (found == runningTimers().end()) return;
    try {
        found->second->tick_();
    } catch (...) {
        // A tick that fails waits for the next one.
    }
}

}  // namespace orb
