#pragma once
// When hints show and go: a hint waits for the pause while the pointer rests
// on a control, stays for the hide pause, and goes the moment the pointer
// moves to another control or a button or key is pressed. After a hint was
// showing, the next control's hint comes after the short pause. The clock and
// the window are the platform's; this decides.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Control.h"

namespace orb {

// The part of a hint before "|" shows in the hint window; the part after it
// (the whole hint when there is no "|") is the long hint, for status texts.
std::wstring_view shortHintOf(std::wstring_view hint);
std::wstring_view longHintOf(std::wstring_view hint);

// Whether hints show for the control: its own setting, or its parent's while
// it follows the parent.
bool showsHints(const Control& control);
// The control whose hint shows when the pointer rests on control: the nearest
// of it and its parents that shows hints, when that one has a short hint.
const Control* hintControlFor(const Control* control);

// The visible control at (x, y) of parent's client area, the last in control
// order first, disabled ones too; parent itself when no child is there.
const Control* controlAtPoint(const WinControl& parent, int x, int y);

// What the tracker asks of the platform.
class HintDisplay {
public:
    virtual ~HintDisplay() = default;
    virtual void showHint(const Control& control, const std::wstring& text) = 0;
    virtual void hideHint() = 0;
    // One countdown at a time: starting replaces the running one.
    virtual void startCountdown(int32_t milliseconds) = 0;
    virtual void stopCountdown() = 0;
};

// Told whenever the pointer comes to rest on another control (none: off our
// windows), whether or not that control has a hint: what status panels follow.
class HintListener {
public:
    virtual ~HintListener() = default;
    virtual void pointerRestsOn(const Control* control) = 0;
};

struct HintPauses {
    int32_t pause = 500, hidePause = 2500, shortPause = 50;
};

class HintTracker {
public:
    HintTracker(HintDisplay& display, HintPauses pauses) : display_(display), pauses_(pauses) {}

    // The pointer moved; control is what lies under it (none: off our windows).
    void pointerOver(const Control* control);
    void countdownElapsed();
    // A button or key went down: the hint goes and comes back only on another control.
    void pressed();
    // The control is going away: nothing of it may stay.
    void forget(const Control* control);
    const Control* target() const { return target_; }
    bool showing() const { return phase_ == Phase::Showing; }

private:
    enum class Phase { Idle, Waiting, Showing, Done };
    void show();
    void end();

    HintDisplay& display_;
    HintPauses pauses_;
    const Control* target_ = nullptr;
    Phase phase_ = Phase::Idle;
};

}  // namespace orb
