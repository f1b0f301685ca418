#pragma once
// The text animator on the system's device contexts: each character in its
// own size and in the next colour of the cycle, over what lies beneath, and
// the timer that pulses them while the animator can be seen.
#include <map>

#include "framework/DrawnControl.h"
#include "framework/Handles.h"
#include "framework/UiTimer.h"
#include "hosts/OrbTextAnimator.h"

namespace orb {

class TextAnimatorPeer final : public DrawnPeer {
public:
    TextAnimatorPeer(TOrbTextAnimator& animator, HWND parentWindow);
    void paintControl(HDC dc) override;
    void changed(ControlChange what) override;

    // What the timer runs: every character two points on, shown at once.
    void tick();
    bool timerRunning() const { return timer_.running(); }

private:
    void measure();
    void followTimer();
    void drawFrame(HDC dc);
    HGDIOBJ fontOfSize(int points);

    TOrbTextAnimator& animator_;
    HWND parent_;
    UiTimer timer_;
    uint32_t interval_ = 0;
    ColourCycle colours_;
    Color cycleBegin_ = 0, cycleEnd_ = 0;
    bool cycleReady_ = false, painting_ = false;
    // One font per size the pulse reaches, made once for the font they come from.
    std::map<int, GdiObject> fonts_;
};

}  // namespace orb
