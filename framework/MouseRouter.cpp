/*
 * Routes the form window's mouse messages to the window-less controls drawn on it. The router
 * keeps the hovered control, the one holding capture and whether a click is armed. Because any
 * callback into a control may change the parent's controls, it checks isChild again before it uses
 * a stored pointer after such a call. installMouseRouter puts it in front of FormWindow's message
 * handling, and the handler lambda keeps it alive.
 */
#include "framework/MouseRouter.h"

#include <algorithm>
#include <memory>

#include "framework/CursorTable.h"
#include "framework/FormWindow.h"

namespace orb {

namespace {

// A window property marks a window that already has a router, so that messages are not routed
// twice.
constexpr wchar_t kInstalledProperty[] = L"OrbMouseRouter";

// Casting to short keeps coordinates left of or above the client area negative while the mouse is
// captured.
POINT pointOf(LPARAM lp) { return {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

MouseTarget* targetOf(Control* c) { return dynamic_cast<MouseTarget*>(c); }
const MouseTarget* targetOf(const Control* c) { return dynamic_cast<const MouseTarget*>(c); }

// The rectangle is checked first and then the control's own hit test, in local coordinates: a
// control at left 10 sees client x 15 as 5. A control that is not a MouseTarget counts by its
// rectangle alone.
bool contains(const Control& c, POINT p) {
    if (p.x < c.left() || p.x >= c.left() + c.width() || p.y < c.top() || p.y >= c.top() + c.height()) return false;
    const MouseTarget* target = targetOf(&c);
    return !target || target->hitTest(p.x - c.left(), p.y - c.top());
}

MouseState stateOf(WPARAM wp, bool doubleClick = false) {
    MouseState s;
    s.shift = (wp & MK_SHIFT) != 0;
    s.ctrl = (wp & MK_CONTROL) != 0;
    // wParam carries no Alt flag, so the key state is read; a negative value means the key is
    // down.
    s.alt = GetKeyState(VK_MENU) < 0;
    s.left = (wp & MK_LBUTTON) != 0;
    s.right = (wp & MK_RBUTTON) != 0;
    s.middle = (wp & MK_MBUTTON) != 0;
    s.doubleClick = doubleClick;
    return s;
}

}  // namespace

// A control removed from the parent fails this test, so a stale hovered_ or captured_ is dropped
// instead of called.
bool MouseRouter::isChild(const Control* c) const {
    if (!c) return false;
    const auto& all = parent_.controls();
    return std::find(all.begin(), all.end(), c) != all.end();
}

Control* MouseRouter::controlAt(int x, int y) const {
    const auto& all = parent_.controls();
    // The search runs backwards, so the control last in order, drawn on top, wins where two
    // controls overlap.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Control* c = *it;
        // Controls with their own window get their own messages, so they are skipped.
        if (!c->visible() || !c->enabled() || dynamic_cast<WinControl*>(c) || !targetOf(c)) continue;
        if (contains(*c, POINT{x, y})) return c;
    }
    return nullptr;
}

void MouseRouter::trackLeaving() {
    // A leave notice is asked for only once, and WM_MOUSELEAVE clears tracking_ so that the next
    // entry asks again.
    if (tracking_) return;
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
    tracking_ = TrackMouseEvent(&track) != FALSE;
}

void MouseRouter::setHovered(Control* c) {
    // A hovered control that has been removed is forgotten without a mouseLeave.
    if (!isChild(hovered_)) hovered_ = nullptr;
    if (c == hovered_) return;
    Control* old = hovered_;
    hovered_ = c;
    // Tells a control whether the left button is still held down on it.
    auto heldOn = [this](Control* x) { return x == captured_ && capturedButton_ == MouseButton::Left; };
    if (old) targetOf(old)->mouseLeave(heldOn(old));
    // Leaving may have changed the page under the pointer.
    if (c && hovered_ == c && isChild(c)) {
        trackLeaving();
        targetOf(c)->mouseEnter(heldOn(c));
    }
}

bool MouseRouter::buttonDown(MouseButton button, bool doubleClick, WPARAM wp, LPARAM lp) {
    POINT p = pointOf(lp);
    Control* c = controlAt(p.x, p.y);
    // Returning false lets the window handle a press that landed on no window-less control.
    if (!c) return false;
    setHovered(c);
    // The enter and leave callbacks may have removed c; the press is still counted as handled.
    if (!isChild(c)) return true;
    captured_ = c;
    capturedButton_ = button;
    // Only a plain left press arms a click, so the second press of a double click does not click a
    // second time.
    clickArmed_ = button == MouseButton::Left && !doubleClick;
    // Capture keeps the moves and the release coming here even when the pointer leaves the window.
    SetCapture(hwnd_);
    MouseTarget* target = targetOf(c);
    if (doubleClick && button == MouseButton::Left) {
        target->doubleClick();
        // doubleClick may have removed the control, and then mouseDown is not sent.
        if (!isChild(c)) return true;
    }
    target->mouseDown(button, stateOf(wp, doubleClick), p.x - c->left(), p.y - c->top());
    return true;
}

bool MouseRouter::buttonUp(MouseButton button, WPARAM wp, LPARAM lp) {
    POINT p = pointOf(lp);
    Control* c = nullptr;
    bool clicks = false;
    // Only the release of the button that took capture ends it; any other release goes to the
    // control under the pointer.
    if (captured_ && capturedButton_ == button && isChild(captured_)) {
        c = captured_;
        // A click needs the release to land inside the control that was pressed; releasing outside
        // it cancels the click.
        clicks = clickArmed_ && contains(*c, p);
        captured_ = nullptr;
        clickArmed_ = false;
        // ReleaseCapture sends WM_CAPTURECHANGED before it returns, and releasing_ keeps handle()
        // from treating that message as a lost capture.
        releasing_ = true;
        ReleaseCapture();
        releasing_ = false;
    } else {
        c = controlAt(p.x, p.y);
    }
    if (!c) return false;
    // The click comes before the release is told, as the platform's controls have it.
    if (clicks) targetOf(c)->click();
    if (isChild(c)) targetOf(c)->mouseUp(button, stateOf(wp), p.x - c->left(), p.y - c->top());
    // Once capture ends, hover follows the pointer again.
    setHovered(controlAt(p.x, p.y));
    return true;
}

void MouseRouter::captureLost() {
    Control* c = std::exchange(captured_, nullptr);
    clickArmed_ = false;
    // Another window took the capture: a held left button gets a mouseUp with an empty state at
    // 0,0, and no click.
    if (c && isChild(c) && capturedButton_ == MouseButton::Left)
        targetOf(c)->mouseUp(MouseButton::Left, MouseState{}, 0, 0);
}

bool MouseRouter::handle(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    result = 0;
    // A captured control that has been removed stops holding the pointer.
    if (captured_ && !isChild(captured_)) captured_ = nullptr;
    switch (msg) {
        case WM_MOUSEMOVE: {
            POINT p = pointOf(lp);
            // While captured, the pointer stays with the held control inside its bounds, or
            // anywhere if keepsPointerWhileHeld says so; outside, nothing is hovered.
            Control* c =
                captured_
                    ? (contains(*captured_, p) || targetOf(captured_)->keepsPointerWhileHeld() ? captured_ : nullptr)
                    : controlAt(p.x, p.y);
            setHovered(c);
            // Returning false lets the window itself see moves that are not over a window-less
            // control.
            if (!c || !isChild(c)) return false;
            targetOf(c)->mouseMove(stateOf(wp), p.x - c->left(), p.y - c->top());
            return true;
        }
        case WM_MOUSELEAVE:
            tracking_ = false;
            // While a button is held, leaving the window does not clear hover; the release or the
            // capture loss settles it.
            if (!captured_) setHovered(nullptr);
            return false;
        case WM_LBUTTONDOWN: return buttonDown(MouseButton::Left, false, wp, lp);
        case WM_LBUTTONDBLCLK: return buttonDown(MouseButton::Left, true, wp, lp);
        case WM_RBUTTONDOWN:
        // Right and middle double clicks arrive as plain presses of those buttons.
        case WM_RBUTTONDBLCLK: return buttonDown(MouseButton::Right, false, wp, lp);
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: return buttonDown(MouseButton::Middle, false, wp, lp);
        case WM_LBUTTONUP: return buttonUp(MouseButton::Left, wp, lp);
        case WM_RBUTTONUP: return buttonUp(MouseButton::Right, wp, lp);
        case WM_MBUTTONUP: return buttonUp(MouseButton::Middle, wp, lp);
        case WM_CAPTURECHANGED:
            if (!releasing_ && captured_) captureLost();
            return false;
        case WM_SETCURSOR: {
            // Only the client area of this window is handled; frame and border hit-tests keep the
            // system's cursors.
            if (reinterpret_cast<HWND>(wp) != hwnd_ || LOWORD(lp) != HTCLIENT) return false;
            POINT p;
            if (!GetCursorPos(&p) || !ScreenToClient(hwnd_, &p)) return false;
            // The held control keeps setting the cursor while it holds the capture, wherever the
            // pointer is.
            Control* c = captured_ ? captured_ : controlAt(p.x, p.y);
            if (!c) return false;
            int32_t cursor = c->cursor();
            if (MouseTarget* target = targetOf(c))
                if (std::optional<int32_t> over = target->cursorAt(p.x - c->left(), p.y - c->top())) cursor = *over;
            // The default cursor is the window's own.
            if (cursor == kCrDefault) return false;
            SetCursor(CursorTable::screen().get(cursor));
            // TRUE tells the system the cursor is set, so it does not set the class cursor.
            result = TRUE;
            return true;
        }
        case WM_SYSCHAR: {
            bool alt = GetKeyState(VK_MENU) < 0;
            // A copy: a click may change the controls.
            std::vector<Control*> all = parent_.controls();
            for (Control* c : all) {
                auto* target = dynamic_cast<AcceleratorTarget*>(c);
                // The first window-less control to accept the Alt character stops the search.
                if (target && isChild(c) && !dynamic_cast<WinControl*>(c) &&
                    target->dialogChar(static_cast<wchar_t>(wp), alt))
                    return true;
            }
            return false;
        }
        default: return false;
    }
}

void installMouseRouter(FormWindow& window, WinControl& form) {
    HWND hwnd = window.hwnd();
    // A missing window or one that already has a router is left unchanged.
    if (!hwnd || GetPropW(hwnd, kInstalledProperty)) return;
    SetPropW(hwnd, kInstalledProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
    // The lambda holds a copy of the shared pointer, so the router lives as long as the window's
    // handler list.
    auto router = std::make_shared<MouseRouter>(form, hwnd);
    window.addMessageHandler(
        [router](UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) { return router->handle(msg, wp, lp, result); });
}

}  // namespace orb
