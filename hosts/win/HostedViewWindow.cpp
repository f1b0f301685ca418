/*
 * Child window for a HostedView whose content comes from an ActiveXHost. The constructor attaches
 * the component to this window. For a web browser it also builds back, forward and go buttons and
 * an address edit box. For a PDF viewer it adds a placeholder window. layout places all of these
 * whenever the size or the control changes. If the component is absent or lost, component_ is
 * null. The window then paints its own frame and a centred red message. The message underlines
 * under the pointer, shows a hand cursor, and opens the download page on click.
 */
#include "hosts/win/HostedViewWindow.h"

#include <algorithm>

#include "core/Text.h"
#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "graphics/win/OrbGraphics.h"
#include "hosts/OrbFlash.h"
#include "hosts/OrbPDFViewer.h"
#include "hosts/OrbWebBrowser.h"
#include "hosts/win/ActiveXHost.h"
#include "hosts/win/OrbPNGButton.h"

namespace orb {

namespace {

// Child ids of the bar's windows, starting at 1. WM_COMMAND reports them in LOWORD(wParam).
enum BarId { kBack = 1, kForward, kGo, kAddress };

// The message's font comes from the program's string table, so a translated
// build may change it; these stand in where the table has none.
constexpr UINT kMessageFontNameId = 1001, kMessageFontSizeId = 1002;

// LoadStringW returns 0 when the id is missing, and then the fallback is used. At most 63
// characters fit the buffer.
std::wstring programString(UINT id, const wchar_t* fallback) {
    wchar_t buffer[64];
    int n = LoadStringW(GetModuleHandleW(nullptr), id, buffer, 64);
    return n > 0 ? std::wstring(buffer, static_cast<size_t>(n)) : std::wstring(fallback);
}

GdiObject tahoma(int points, bool underline) {
    Font font;
    font.name = utf16ToUtf8(programString(kMessageFontNameId, L"Tahoma"));
    font.setSize(points);
    font.style = underline ? (1u << 2) : 0;  // fsUnderline
    return createFont(font);
}

// Erasing is skipped because WM_PAINT fills the whole client area. The icon is loaded once, on the
// first paint. In a 200 by 100 client, a 32 by 32 icon lands at (84, 34).
LRESULT CALLBACK placeholderProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wp, lp);
    static const Bitmap32 icon = LoadPngResource(L"PDFICON");
    RECT client;
    GetClientRect(hwnd, &client);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!icon.empty()) drawBitmap32(dc, (client.right - icon.width()) / 2, (client.bottom - icon.height()) / 2, icon);
    EndPaint(hwnd, &ps);
    return 0;
}

// Created without WS_VISIBLE and at zero size, so it stays hidden until layout sizes it and shows
// it.
HWND makePlaceholder(HWND parent) {
    registerWindowClass(L"TOrbPDFPlaceholder", placeholderProc);
    return CreateWindowExW(0, L"TOrbPDFPlaceholder", L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Going through short keeps negative coordinates from the pointer left of or above the window. A
// LOWORD of 0xFFFB becomes -5.
POINT pointAt(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

// Enter in the address box goes like the go button.
LRESULT CALLBACK addressProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The edit box's own procedure was saved in this property by the constructor. It is put back
    // and the property removed on WM_NCDESTROY, the last message the window gets.
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, L"OrbEditProc"));
    if (msg == WM_KEYDOWN && wp == VK_RETURN) {
        // Sends the same WM_COMMAND id the go button sends, so message() handles both the same
        // way.
        SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(kGo, BN_CLICKED), 0);
        return 0;
    }
    if (msg == WM_CHAR && (wp == L'\r' || wp == L'\n')) return 0;  // no beep
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        RemovePropW(hwnd, L"OrbEditProc");
    }
    return CallWindowProcW(previous, hwnd, msg, wp, lp);
}

}  // namespace

// component_ is non-null only if the view hosts an ActiveXHost. browser_ is non-null only for a
// TOrbWebBrowser. The bar exists only when both are set, and layout relies on that.
HostedViewWindow::HostedViewWindow(HostedView& view, HWND parent)
    : ChildWindow(view, parent),
      view_(view),
      component_(dynamic_cast<ActiveXHost*>(view.hosted())),
      browser_(dynamic_cast<TOrbWebBrowser*>(&view)) {
    if (browser_ && component_) {
        back_ = std::make_unique<TOrbPNGButton>(hwnd(), kBack, LoadPngResource(L"IE_BACKWARD", RT_RCDATA));
        forward_ = std::make_unique<TOrbPNGButton>(hwnd(), kForward, LoadPngResource(L"IE_FORWARD", RT_RCDATA));
        go_ = std::make_unique<TOrbPNGButton>(hwnd(), kGo, LoadPngResource(L"IE_GO", RT_RCDATA));
        address_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, 0, 0, 0,
                                   0, hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(kAddress)),
                                   GetModuleHandleW(nullptr), nullptr);
        addressFont_ = tahoma(8, false);
        SendMessageW(address_, WM_SETFONT, reinterpret_cast<WPARAM>(addressFont_.get()), FALSE);
        // The old procedure is stored before the new one is installed, so addressProc finds it
        // from the first message on.
        SetPropW(address_, L"OrbEditProc", reinterpret_cast<HANDLE>(GetWindowLongPtrW(address_, GWLP_WNDPROC)));
        SetWindowLongPtrW(address_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&addressProc));
    }
    if (component_ && dynamic_cast<TOrbPDFViewer*>(&view)) placeholder_ = makePlaceholder(hwnd());
    // The component is attached before layout, so the first place() call reaches the attached
    // component.
    if (component_) component_->attach(hwnd());
    layout();
}

HostedViewWindow::~HostedViewWindow() {
    // The component outlives this window a moment; it must not go down with it.
    if (component_) component_->attach(nullptr);
}

void HostedViewWindow::changed(ControlChange what) {
    ChildWindow::changed(what);
    // component_ is never set again here. Once the view's hosted object differs, the window stays
    // in its missing-component state.
    if (view_.hosted() != component_) component_ = nullptr;  // it failed to come back, and is gone
    if (what == ControlChange::Caption) {
        // The message was translated: measured and centred again at the next paint.
        messageFont_ = GdiObject();
        messageRect_.reset();
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    // Both changes go through layout, so the address text and the back and forward enabled states
    // are refreshed too.
    if (what == ControlChange::Bounds || what == ControlChange::Repaint) layout();
}

void HostedViewWindow::layout() {
    RECT client;
    GetClientRect(hwnd(), &client);
    const int w = client.right, h = client.bottom;
    // Without a component there is nothing to place. The buttons and edit box exist only with one,
    // so they are left alone too.
    if (!component_) return;
    if (auto* flash = dynamic_cast<TOrbFlash*>(&view_)) {
        const int b = flash->borderWidth();
        // The component is inset by the border width on every side. With w=100, h=50 and b=2 it
        // gets {2,2,98,48}. The max keeps the rectangle from turning inside out: with w=3 the
        // right edge stays at 2.
        component_->place(RECT{b, b, std::max(b, w - b), std::max(b, h - b)});
        return;
    }
    if (placeholder_) {
        // placeholder_ is created only when the view is a TOrbPDFViewer, which this cast relies
        // on.
        auto* pdf = static_cast<TOrbPDFViewer*>(&view_);
        SetWindowPos(placeholder_, HWND_TOP, 0, 0, w, h,
                     SWP_NOACTIVATE | (pdf->placeholderShown() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    if (!browser_) {
        component_->place(RECT{0, 0, w, h});
        return;
    }
    // If no DC is available, tm stays zero and the address box comes out 8 pixels high.
    TEXTMETRICW tm{};
    if (HDC dc = GetDC(address_)) {
        HGDIOBJ old = SelectObject(dc, addressFont_.get());
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(address_, dc);
    }
    // Font height plus room for the client edge. A 13-pixel font gives 21.
    const int addressHeight = tm.tmHeight + 8;
    WebBrowserLayout l = layoutWebBrowser(browser_->controlBarStyle(), w, h, addressHeight);
    back_->place(l.back.x, l.back.y, l.back.w, l.back.h);
    forward_->place(l.forward.x, l.forward.y, l.forward.w, l.forward.h);
    go_->place(l.go.x, l.go.y, l.go.w, l.go.h);
    SetWindowPos(address_, nullptr, l.address.x, l.address.y, l.address.w, l.address.h,
                 SWP_NOZORDER | SWP_NOACTIVATE | (l.address.shown() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    back_->setEnabled(browser_->canGoBack());
    forward_->setEnabled(browser_->canGoForward());
    // The box is rewritten only when the browser's address changes, so text being typed is not
    // overwritten at every layout.
    if (browser_->shownAddress() != shownAddress_) {
        shownAddress_ = browser_->shownAddress();
        SetWindowTextW(address_, shownAddress_.c_str());
    }
    // layoutWebBrowser gives x, y, w and h. The component wants left, top, right and bottom.
    component_->place(RECT{l.page.x, l.page.y, l.page.x + l.page.w, l.page.y + l.page.h});
}

HFONT HostedViewWindow::messageFont() {
    if (!messageFont_) {
        // _wtoi gives 0 for a missing or non-numeric size, so the size falls back to 10 points.
        int points = _wtoi(programString(kMessageFontSizeId, L"10").c_str());
        // The font is underlined while the pointer is over the message. It is rebuilt when
        // hovered_ changes, because that change resets messageFont_.
        messageFont_ = tahoma(points > 0 ? points : 10, hovered_);
    }
    return static_cast<HFONT>(messageFont_.get());
}

RECT HostedViewWindow::messageRect() {
    // Measured once per size and text: the pointer asks at every move.
    if (messageRect_) return *messageRect_;
    RECT client;
    GetClientRect(hwnd(), &client);
    // Starts with zero height at full client width, so DT_CALCRECT fills in the text's real
    // extent.
    RECT text{0, 0, client.right, 0};
    const std::wstring message = view_.missingMessage();
    if (HDC dc = GetDC(hwnd())) {
        HGDIOBJ old = SelectObject(dc, messageFont());
        DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &text, DT_CALCRECT | DT_CENTER | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(hwnd(), dc);
    }
    const int tw = text.right - text.left, th = text.bottom - text.top;
    // Centred: in a 300 by 200 client, text 120 by 16 goes at (90, 92).
    const int x = (client.right - tw) / 2, y = (client.bottom - th) / 2;
    // The cache is cleared by WM_SIZE and by caption changes, the two things that move or resize
    // the text.
    messageRect_ = RECT{x, y, x + tw, y + th};
    return *messageRect_;
}

void HostedViewWindow::paintMessage(HDC dc) {
    // Drawn in the same rectangle used for hit testing, so the clickable area matches the visible
    // text.
    RECT where = messageRect();
    const std::wstring message = view_.missingMessage();
    HGDIOBJ old = SelectObject(dc, messageFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colorToRgb(0xFF0000));
    DrawTextW(dc, message.c_str(), static_cast<int>(message.size()), &where, DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, old);
}

void HostedViewWindow::paintFlashFrame(HDC dc, int w, int h, const TOrbFlash& flash) {
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int b = flash.borderWidth();
    if (b == 0) return;
    // The pen is centred on the rectangle's edge; moved in by half, it lies inside the control.
    GdiObject pen(CreatePen(PS_INSIDEFRAME, b, colorToRgb(flash.borderColor())));
    HGDIOBJ oldPen = SelectObject(dc, pen.get());
    // A null brush makes Rectangle draw only the outline, so the white fill stays.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, w, h);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void HostedViewWindow::paintWindow(HDC dc, int w, int h) {
    RECT all{0, 0, w, h};
    // A Flash view always gets its frame. The message is still drawn over it when the component is
    // missing.
    if (auto* flash = dynamic_cast<TOrbFlash*>(&view_)) {
        paintFlashFrame(dc, w, h, *flash);
    } else if (!component_) {
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        GdiObject frame(CreateSolidBrush(colorToRgb(0xFF0000)));
        FrameRect(dc, &all, static_cast<HBRUSH>(frame.get()));
    } else if (!view_.coversBackground()) {
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (!component_) paintMessage(dc);
}

// WM_SETCURSOR carries no position, so the cursor is read and mapped into client coordinates.
POINT HostedViewWindow::pointer() const {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd(), &p);
    return p;
}

bool HostedViewWindow::overMessage(POINT client) {
    RECT r = messageRect();
    return PtInRect(&r, client) != 0;
}

void HostedViewWindow::addressEntered() {
    const int n = GetWindowTextLengthW(address_);
    // One extra character for the terminator GetWindowTextW writes. The resize then drops it and
    // anything not copied.
    std::wstring typed(static_cast<size_t>(n) + 1, L'\0');
    typed.resize(static_cast<size_t>(GetWindowTextW(address_, typed.data(), n + 1)));
    browser_->go(typed);
}

bool HostedViewWindow::message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case kReleaseFocusMessage:
            // The page keeps no keyboard focus inside the component.
            SetFocus(nullptr);
            return true;
        // Returns false after layout, so the base class still sees the size change.
        case WM_SIZE:
            messageRect_.reset();
            layout();
            return false;
        case WM_COMMAND:
            if (!browser_) return false;
            switch (LOWORD(wp)) {
                case kBack: browser_->back(); return true;
                case kForward: browser_->forward(); return true;
                case kGo: addressEntered(); return true;
                default: return false;
            }
        case WM_SETCURSOR:
            // In design mode the address box shows an arrow rather than a text cursor.
            if (reinterpret_cast<HWND>(wp) == address_ && address_ && view_.designMode()) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
                result = TRUE;
                return true;
            }
            // The hand appears only over the message, with no component and outside design mode.
            if (!component_ && reinterpret_cast<HWND>(wp) == hwnd() && !view_.designMode() && overMessage(pointer())) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
                result = TRUE;
                return true;
            }
            return false;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE: {
            if (component_) return false;
            // A leave message always counts as not over.
            const bool over = msg == WM_MOUSEMOVE && !view_.designMode() && overMessage(pointAt(lp));
            if (over && !hovered_) {
                // TME_LEAVE fires once, so it is requested again each time the pointer enters the
                // message.
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
                TrackMouseEvent(&track);
            }
            if (over != hovered_) {
                hovered_ = over;
                messageFont_ = GdiObject();  // underlined while the pointer is over it
                InvalidateRect(hwnd(), nullptr, FALSE);
            }
            return false;
        }
        case WM_LBUTTONUP:
            // The link is the message rectangle itself, so a click elsewhere in the window does
            // nothing.
            if (!component_ && overMessage(pointAt(lp))) view_.openDownloadPage();
            return false;
        default: return false;
    }
}

}  // namespace orb
