/*
 * Finds which of our controls the pointer is over by filtering the application's messages, and
 * passes that to a HintTracker, which calls back through the HintDisplay methods to show, hide and
 * time the hint. The hint window is made on the first hint, as the program's bubble or the system
 * box. A shared flag, dropped in the destructor, keeps the application-wide filter from reaching a
 * destroyed presenter.
 */
#include "actions/win/HintPresenter.h"

#include "framework/Application.h"
#include "framework/ControlPeers.h"

namespace orb {

namespace {

// The windowed control behind window, searched from parent downward.
const WinControl* windowedControlOf(const WinControl& parent, HWND parentWindow, HWND window) {
    // Depth-first search: a child without a window of its own is skipped together with all of its
    // children.
    if (parentWindow == window) return &parent;
    for (const Control* c : parent.controls()) {
        auto* windowed = dynamic_cast<const WinControl*>(c);
        HWND own = windowed ? windowOf(*windowed) : nullptr;
        if (!own) continue;
        if (const WinControl* found = windowedControlOf(*windowed, own, window)) return found;
    }
    return nullptr;
}

}  // namespace

HintPresenter::HintPresenter(WinControl& form, HWND formWindow, bool programHintWindow, HintPauses pauses,
                             HintListener* listener)
    : form_(form),
      formWindow_(formWindow),
      programHintWindow_(programHintWindow),
      listener_(listener),
      tracker_(*this, pauses),
      countdown_([this] {
          // Stopped first so that the timer fires once per start; the tracker decides whether to
          // start it again.
          countdown_.stop();
          tracker_.countdownElapsed();
      }),
      alive_(std::make_shared<bool>(true)) {
    std::weak_ptr<bool> alive = alive_;
    // The filter holds only a weak reference, so once alive_ is reset it no longer calls watch.
    Application::instance().addMessageFilter([this, alive](MSG& msg) {
        if (!alive.expired()) watch(msg);
        return false;
    });
}

HintPresenter::~HintPresenter() {
    alive_.reset();
    countdown_.stop();
}

const Control* HintPresenter::controlAt(HWND window, POINT client) const {
    // A system control inside one of ours (an edit box) counts as the control it belongs to.
    for (HWND w = window; w; w = GetParent(w)) {
        // Walks up from the window, and the first ancestor that belongs to us decides. A system
        // child inside it answers the control that owns it; our own window answers the control at
        // the point.
        const WinControl* windowed = windowedControlOf(form_, formWindow_, w);
        if (!windowed) continue;
        if (w != window) return windowed;
        return controlAtPoint(*windowed, client.x, client.y);
    }
    return nullptr;
}

bool HintPresenter::watch(const MSG& msg) {
    switch (msg.message) {
        case WM_MOUSEMOVE: {
            const Control* c = controlAt(
                msg.hwnd, POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))});
            // The pointer leaving the window tells us too, not only the next window it enters.
            if (c && tracked_ != msg.hwnd) {
                // Armed once per window: WM_MOUSELEAVE clears tracked_, so the next move arms it
                // again.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, msg.hwnd, 0};
                if (TrackMouseEvent(&track)) tracked_ = msg.hwnd;
            }
            pointerOver(c);
            return false;
        }
        case WM_MOUSELEAVE: {
            if (msg.hwnd == tracked_) tracked_ = nullptr;
            POINT p;
            if (!GetCursorPos(&p)) return false;
            HWND below = WindowFromPoint(p);
            // Into a window of ours: its own move follows.
            if (below && controlAt(below, POINT{0, 0})) return false;
            pointerOver(nullptr);
            return false;
        }
        // On a frame or caption, no control is under the pointer.
        case WM_NCMOUSEMOVE: pointerOver(nullptr); return false;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_KEYDOWN:
        // Every click or key tells the tracker, whichever window it goes to.
        case WM_SYSKEYDOWN: tracker_.pressed(); return false;
        default: return false;
    }
}

void HintPresenter::pointerOver(const Control* control) {
    tracker_.pointerOver(control);
    // The tracker hears every move, but the listener hears only a change of control.
    if (control == under_) return;
    under_ = control;
    if (listener_) listener_->pointerRestsOn(control);
}

void HintPresenter::showHint(const Control&, const std::wstring& text) {
    if (!window_) {
        if (programHintWindow_)
            window_ = std::make_unique<TOrbHintWindow>();
        else
            window_ = std::make_unique<SystemHintWindow>();
    }
    POINT p;
    if (!GetCursorPos(&p)) return;
    window_->ActivateHint(p, text);
}

void HintPresenter::hideHint() {
    if (window_) window_->hide();
}

void HintPresenter::startCountdown(int32_t milliseconds) { countdown_.start(static_cast<uint32_t>(milliseconds)); }

void HintPresenter::stopCountdown() { countdown_.stop(); }

}  // namespace orb
