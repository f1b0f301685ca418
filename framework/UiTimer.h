#pragma once
// A timer of the main thread's message loop: its ticks come as the loop
// dispatches them, between paints and clicks, so what they change needs no
// locking. Window-less controls (an animated picture) use it.
#include <cstdint>
#include <functional>

#include "framework/Win32.h"

namespace orb {

class UiTimer {
public:
    explicit UiTimer(std::function<void()> tick) : tick_(std::move(tick)) {}
    ~UiTimer() { stop(); }
    UiTimer(const UiTimer&) = delete;
    UiTimer& operator=(const UiTimer&) = delete;

    // Starts, or restarts the countdown with a new interval.
    void start(uint32_t milliseconds);
    void stop();
    bool running() const { return id_ != 0; }

private:
    static void CALLBACK dispatch(HWND, UINT, UINT_PTR id, DWORD);
    std::function<void()> tick_;
    UINT_PTR id_ = 0;
};

}  // namespace orb
