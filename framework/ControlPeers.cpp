/*
 * Builds the Windows side of a control tree. attachControlPeers walks a windowed control's
 * children: windowed ones get a ChildWindow (the caller's or the plain one), which it then
 * recurses into with the new HWND; window-less ones get a drawn or plain graphic peer. A
 * ChildWindow passes each message to its subclass hook, then its MouseRouter, and paints itself
 * off-screen; the control reports changes back through changed.
 */
#include "framework/ControlPeers.h"

#include "framework/Colors.h"
#include "framework/DrawnControl.h"
#include "framework/FormWindow.h"
#include "framework/Handles.h"
#include "framework/InstanceWindowProc.h"
#include "framework/MouseRouter.h"
#include "framework/OffscreenBitmap.h"

namespace orb {

namespace {

constexpr wchar_t kChildClass[] = L"TOrbWinControl";

}  // namespace

ChildWindow::ChildWindow(WinControl& control, HWND parent) : control_(control) {
    registerWindowClass(kChildClass, &WindowProc::proc, CS_DBLCLKS);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (control.visible() ? WS_VISIBLE : 0);
    // The window is created with this as its creation parameter and with the control's bounds,
    // caption and visibility. The router is made afterwards, once hwnd_ exists.
    hwnd_ = CreateWindowExW(0, kChildClass, control.caption().c_str(), style, control.left(), control.top(),
                            control.width(), control.height(), parent, nullptr, GetModuleHandleW(nullptr), this);
    router_ = std::make_unique<MouseRouter>(control, hwnd_);
}

ChildWindow::~ChildWindow() { WindowProc::destroy(hwnd_); }

void ChildWindow::paintBackground(HDC dc) {
    RECT r;
    GetClientRect(hwnd_, &r);
    GdiObject brush(CreateSolidBrush(colorToRgb(control_.color())));
    FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
}

void ChildWindow::changed(ControlChange what) {
    switch (what) {
        case ControlChange::Bounds:
            SetWindowPos(hwnd_, nullptr, control_.left(), control_.top(), control_.width(), control_.height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        case ControlChange::Visible: ShowWindow(hwnd_, control_.visible() ? SW_SHOWNA : SW_HIDE); break;
        case ControlChange::Enabled: EnableWindow(hwnd_, control_.enabled()); break;
        case ControlChange::Caption: SetWindowTextW(hwnd_, control_.caption().c_str()); break;
        // Other changes only need a repaint. FALSE skips erasing, because the off-screen paint
        // covers the whole area.
        default: InvalidateRect(hwnd_, nullptr, FALSE); break;
    }
}

void ChildWindow::paintWindow(HDC dc, int, int) {
    paintBackground(dc);
    paintDrawnChildren(control_, dc);
}

LRESULT ChildWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    // A subclass's message hook sees every message first, then the mouse router, and only then the
    // built-in erase, paint and default handling.
    if (message(msg, wp, lp, result)) return result;
    if (router_ && router_->handle(msg, wp, lp, result)) return result;
    if (msg == WM_ERASEBKGND) return 1;  // painting covers everything, off-screen
    if (msg == WM_PAINT) {
        paint();
        return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

void ChildWindow::paint() {
    // Only what changed is painted: a ticking clock on a panel of twenty
    // buttons costs the clock, not the panel.
    RECT client;
    GetClientRect(hwnd_, &client);
    PaintChangedPart(hwnd_, [this, &client](HDC dc) { paintWindow(dc, client.right, client.bottom); });
}

void attachControlPeers(WinControl& parent, HWND parentWindow, DrawnPeerMaker drawn, WindowedPeerMaker windowed) {
    if (auto* form = dynamic_cast<FormWindow*>(parent.peer())) installMouseRouter(*form, parent);
    for (Control* control : parent.controls()) {
        // Controls that already have a peer are skipped, so a later call attaches only controls
        // added since.
        if (control->peer()) continue;
        if (auto* windowedControl = dynamic_cast<WinControl*>(control)) {
            // The caller's maker may return null, and then the plain ChildWindow is used.
            std::unique_ptr<ChildWindow> peer = windowed ? windowed(*windowedControl, parentWindow) : nullptr;
            if (!peer) peer = std::make_unique<ChildWindow>(*windowedControl, parentWindow);
            // The HWND is read before the peer moves into the control; it becomes the parent
            // window for this control's own children.
            HWND hwnd = peer->hwnd();
            windowedControl->setPeer(std::move(peer));
            attachControlPeers(*windowedControl, hwnd, drawn, windowed);
        } else if (std::unique_ptr<DrawnPeer> peer = drawn ? drawn(*control, parentWindow) : nullptr) {
            control->setPeer(std::move(peer));
        } else {
            control->setPeer(std::make_unique<GraphicPeer>(*control, parentWindow));
        }
    }
}

HWND windowOf(const Control& control) {
    // Window-less controls and controls without a peer give null.
    auto* child = dynamic_cast<ChildWindow*>(control.peer());
    return child ? child->hwnd() : nullptr;
}

}  // namespace orb
