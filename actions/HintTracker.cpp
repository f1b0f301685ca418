/*
 * Decides when hint windows show and go, while the platform supplies the clock and the window
 * through HintDisplay. The platform calls pointerOver on every move, countdownElapsed when the
 * single countdown fires, and pressed or forget on input and teardown. target_ and phase_ carry
 * the state between calls: Waiting counts down the pause, Showing counts down the hide pause, and
 * Done keeps a finished hint from coming back until the pointer reaches a different hint control.
 */
#include "actions/HintTracker.h"

namespace orb {

std::wstring_view shortHintOf(std::wstring_view hint) {
    const size_t bar = hint.find(L'|');
    return bar == std::wstring_view::npos ? hint : hint.substr(0, bar);
}

std::wstring_view longHintOf(std::wstring_view hint) {
    const size_t bar = hint.find(L'|');
    return bar == std::wstring_view::npos ? hint : hint.substr(bar + 1);
}

bool showsHints(const Control& control) {
    const Control* c = &control;
    while (c->parentShowHint && c->parent()) c = c->parent();
    return c->showHint;
}

const Control* hintControlFor(const Control* control) {
    while (control && !showsHints(*control)) control = control->parent();
    // The climb stops at the first control that shows hints; if its short hint is empty the result
    // is none, and no further parent is tried.
    return control && !shortHintOf(control->hint()).empty() ? control : nullptr;
}

const Control* controlAtPoint(const WinControl& parent, int x, int y) {
    const auto& all = parent.controls();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const Control* c = *it;
        // Windowed children are skipped, so only graphic children are found; walking backwards
        // lets the last in control order win where children overlap.
        if (!c->visible() || dynamic_cast<const WinControl*>(c)) continue;
        if (x >= c->left() && x < c->left() + c->width() && y >= c->top() && y < c->top() + c->height()) return c;
    }
    return &parent;
}

void HintTracker::pointerOver(const Control* control) {
    const Control* next = hintControlFor(control);
    // Moves within the same hint control change nothing, so the countdown is not restarted and a
    // finished (Done) hint does not come back.
    if (next == target_) return;
    const bool wasShowing = phase_ == Phase::Showing;
    if (wasShowing) display_.hideHint();
    target_ = next;
    if (!target_) {
        phase_ = Phase::Idle;
        display_.stopCountdown();
        return;
    }
    phase_ = Phase::Waiting;
    // A hint that was just showing makes the next one come after the short pause instead of the
    // full pause.
    const int32_t wait = wasShowing ? pauses_.shortPause : pauses_.pause;
    // A pause of zero or less shows the hint at once, with no countdown.
    if (wait <= 0) {
        display_.stopCountdown();
        show();
        return;
    }
    display_.startCountdown(wait);
}

void HintTracker::countdownElapsed() {
    if (phase_ == Phase::Waiting && target_) {
        show();
        return;
    }
    // Reached when the hide pause runs out while Showing, or on a stale countdown.
    end();
}

void HintTracker::show() {
    phase_ = Phase::Showing;
    display_.showHint(*target_, std::wstring(shortHintOf(target_->hint())));
    if (pauses_.hidePause > 0)
        display_.startCountdown(pauses_.hidePause);
    else
        display_.stopCountdown();
}

void HintTracker::end() {
    if (phase_ == Phase::Showing) display_.hideHint();
    // Done, not Idle, so the same target stays blocked until pointerOver gets another control.
    if (phase_ != Phase::Idle) phase_ = Phase::Done;
    display_.stopCountdown();
}

void HintTracker::pressed() {
    if (phase_ == Phase::Waiting || phase_ == Phase::Showing) end();
}

void HintTracker::forget(const Control* control) {
    if (!control || control != target_) return;
    end();
    // Clears the target so the departing control is never compared or shown again.
    target_ = nullptr;
    phase_ = Phase::Idle;
}

}  // namespace orb
