/*
 * A self-drawn child button showing one 32-bit picture, or a grey copy of it when disabled. Mouse
 * messages drive two flags, hovered_ and pressed_, through setState, which repaints only on
 * change. paint draws the sunken or raised edge from those flags and the enabled state. A release
 * while both flags hold counts as a click. The click is reported to the parent as WM_COMMAND with
 * the button's id and BN_CLICKED.
 */
#include "hosts/win/OrbPNGButton.h"

#include "framework/InstanceWindowProc.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

namespace {
constexpr wchar_t kClass[] = L"TOrbPNGButton";
}

// this is passed as the creation parameter for Proc, which is built over hwnd_ and handle. The
// window starts hidden and at zero size until place is called.
TOrbPNGButton::TOrbPNGButton(HWND parent, int id, Bitmap32 glyph) : id_(id) {
    using Proc = InstanceWindowProc<TOrbPNGButton, &TOrbPNGButton::hwnd_, &TOrbPNGButton::handle>;
    registerWindowClass(kClass, &Proc::proc);
    CreateWindowExW(0, kClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), this);
    // Set after the window exists, so the repaint request has a window to go to.
    setPngGlyph(std::move(glyph));
}

TOrbPNGButton::~TOrbPNGButton() {
    using Proc = InstanceWindowProc<TOrbPNGButton, &TOrbPNGButton::hwnd_, &TOrbPNGButton::handle>;
    Proc::destroy(hwnd_);
}

Bitmap32 TOrbPNGButton::greyed(const Bitmap32& glyph) {
    Bitmap32 grey = glyph;
    for (uint32_t& p : grey.pixels()) {
        uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // The weights sum to 256, so the shift divides by it. White stays 255, and pure red 255
        // gives 255*77>>8 = 76.
        uint32_t y = (r * 77 + g * 151 + b * 28) >> 8;
        // The top byte, alpha, is kept, so transparent pixels stay transparent.
        p = (p & 0xFF000000u) | (y << 16) | (y << 8) | y;
    }
    return grey;
}

void TOrbPNGButton::setPngGlyph(Bitmap32 glyph) {
    glyph_ = std::move(glyph);
    grey_ = greyed(glyph_);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void TOrbPNGButton::setEnabled(bool enabled) {
    if (static_cast<bool>(IsWindowEnabled(hwnd_)) == enabled) return;
    EnableWindow(hwnd_, enabled);
    // Clearing hover and press keeps a re-enabled button from showing an old state.
    if (!enabled) setState(false, false);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void TOrbPNGButton::place(int x, int y, int w, int h) {
    // Hidden only when neither size is positive, so (0, 0) or negative sizes hide the button.
    const bool shown = w > 0 || h > 0;
    SetWindowPos(hwnd_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TOrbPNGButton::setState(bool hovered, bool pressed) {
    if (hovered == hovered_ && pressed == pressed_) return;
    hovered_ = hovered;
    pressed_ = pressed;
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void TOrbPNGButton::paint(HDC dc, int w, int h) {
    RECT r{0, 0, w, h};
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    const bool enabled = IsWindowEnabled(hwnd_);
    // Pressed but dragged off the button shows raised, not sunken. Releasing there does not click.
    const bool down = enabled && pressed_ && hovered_;
    if (down)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (enabled && (hovered_ || pressed_))
        DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    if (glyph_.empty()) return;
    const int offset = down ? 1 : 0;
    // The glyph is centred and nudged one pixel right and down while held.
    drawBitmap32(dc, (w - glyph_.width()) / 2 + offset, (h - glyph_.height()) / 2 + offset, enabled ? glyph_ : grey_);
}

LRESULT TOrbPNGButton::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Paint fills the whole client, so erasing would only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            RECT client;
            GetClientRect(hwnd_, &client);
            PaintChangedPart(hwnd_, [&](HDC dc) { paint(dc, client.right, client.bottom); });
            return 0;
        }
        case WM_MOUSEMOVE: {
            // Leave tracking is asked for on the first move inside, so WM_MOUSELEAVE clears the
            // hover later.
            if (!hovered_) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
                TrackMouseEvent(&track);
            }
            RECT client;
            GetClientRect(hwnd_, &client);
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            // Under capture, moves arrive from outside too. The hit test keeps hovered_ true only
            // inside the client area.
            setState(PtInRect(&client, p) != 0, pressed_);
            return 0;
        }
        case WM_MOUSELEAVE: setState(false, pressed_); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Capture makes the button-up arrive here even if the pointer left the button.
            SetCapture(hwnd_);
            setState(true, true);
            return 0;
        case WM_LBUTTONUP: {
            // Read before ReleaseCapture, which sends WM_CAPTURECHANGED and clears pressed_.
            const bool clicked = pressed_ && hovered_;
            ReleaseCapture();
            setState(hovered_, false);
            if (clicked)
                SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED),
                             reinterpret_cast<LPARAM>(hwnd_));
            return 0;
        }
        // Losing capture any other way cancels the press without a click.
        case WM_CAPTURECHANGED: setState(hovered_, false); return 0;
        default: return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

}  // namespace orb
