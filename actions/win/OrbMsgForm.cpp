/*
 * Shows a modal message box with a picture frame. The text is measured in the system's message
 * font and laid out beside an icon, with an OK button under it. The frame image is stretched
 * nine-slice to the window's size, and its magenta pixels are cut from the window's shape.
 * TOKButton draws one of three pictures by state; the form's mouse handling moves it between them
 * and closes on a click. prepare must run before showing, because the window is created with no
 * size; ShowMessageBox does both and waits.
 */
#include "actions/win/OrbMsgForm.h"

#include <algorithm>
#include <cstddef>

#include "app/OrbForm.h"
#include "framework/CursorTable.h"
#include "framework/Fonts.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/ProgramIcon.h"

namespace orb {

namespace {

constexpr COLORREF kMessageColor = 0xE7FFFF;  // the frame picture's fill
// Pixels of this colour in the frame picture are left out of the window's region.
constexpr Rgb kCutAway = 0xFF00FF;
// Size of the frame's corners: corners are copied unstretched, and edges stretch along their
// length only.
constexpr int kFrameBorder = 16;
constexpr int kMinTextWidth = 40, kMinTextHeight = 32;
// The text's top-left corner in the window, to the right of the 32-by-32 icon at 16,16.
constexpr int kLabelLeft = 64, kLabelTop = 22;
constexpr RECT kIconRect{16, 16, 48, 48};
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

// The system's message-box font. The structure is asked for in its first,
// shortest form, which every system since the 9x family answers.
GdiObject messageBoxFont() {
    NONCLIENTMETRICSA metrics{};
    // The assertion proves that 340 bytes reach exactly through lfMessageFont, the last member
    // read here.
    static_assert(offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA) == 340);
    metrics.cbSize = 340;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
        if (HFONT font = CreateFontIndirectA(&metrics.lfMessageFont)) return GdiObject(font);
    // Without the metrics or the font, a font is made from the default description.
    return createFont(Font{});
}

// A 32-bit top-down DIB section holding the image's pixels.
GdiObject dibFrom(const Bitmap32& image) {
    BITMAPINFO bi{};
    // The negative height makes the section top-down, so the pixels copy over in one run, row
    // after row.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), image.width(), -image.height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    GdiObject section(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    // When the section cannot be made, the null object that comes back leaves paint without a
    // background.
    if (section && bits) std::copy(image.pixels().begin(), image.pixels().end(), static_cast<uint32_t*>(bits));
    return section;
}

// One piece of the nine: source rectangle stretched, nearest pixel, onto the destination rectangle.
void copyPiece(const Bitmap32& from, IntRect s, Bitmap32& to, IntRect d) {
    int sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
    // An empty piece is skipped: a window narrower than twice the border gives the middle column a
    // negative width.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    for (int y = 0; y < dh; ++y) {
        // Nearest pixel: a 32-pixel source on a 96-pixel destination reads source x = x * 32 / 96,
        // so each source pixel is used three times. The 64-bit product cannot overflow.
        const uint32_t* src = from.row(s.top + static_cast<int>(int64_t(y) * sh / dh));
        uint32_t* dst = to.row(d.top + y);
        for (int x = 0; x < dw; ++x) dst[d.left + x] = src[s.left + static_cast<int>(int64_t(x) * sw / dw)];
    }
}

}  // namespace

// ---- TOKButton ----

TOKButton::TOKButton()
    : normal_(LoadPngResource(L"MSGBTN_NORMAL")),
      hover_(LoadPngResource(L"MSGBTN_HOVER")),
      pressed_(LoadPngResource(L"MSGBTN_PRESSED")) {}

void TOKButton::setPosition(int left, int top) {
    left_ = left;
    top_ = top;
}

bool TOKButton::contains(POINT p) const {
    RECT r = bounds();
    return PtInRect(&r, p) != FALSE;
}

void TOKButton::setState(State s) {
    // Repaints only when the state really changes.
    if (s == state_) return;
    state_ = s;
    if (onRepaint) onRepaint();
}

// Coming back over the button while it is held shows it pressed; leaving while it is held shows
// the hover picture.
void TOKButton::mouseEnter(bool heldOnButton) { setState(heldOnButton ? stPressed : stHover); }
void TOKButton::mouseLeave(bool heldOnButton) { setState(heldOnButton ? stHover : stNormal); }
void TOKButton::mouseDown() { setState(stPressed); }

// The state always returns to normal; the answer, whether the release was over the button, decides
// the click.
bool TOKButton::mouseUp(bool over) {
    setState(stNormal);
    return over;
}

const Bitmap32& TOKButton::picture() const {
    switch (state_) {
        case stHover: return hover_;
        case stPressed: return pressed_;
        default: return normal_;
    }
}

void TOKButton::paint(HDC dc, HFONT font, COLORREF textColor) const {
    const Bitmap32& image = picture();
    if (!image.empty()) drawBitmap32(dc, IntRect{left_, top_, left_ + width(), top_ + height()}, image);
    SelectedObject selected(dc, font);
    static constexpr wchar_t kText[] = L"OK";
    SIZE extent{};
    GetTextExtentPoint32W(dc, kText, 2, &extent);
    int shift = state_ == stPressed ? 1 : 0;  // the sunken look moves the caption with it
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor);
    // The caption is centred in the picture: with a 75-by-23 button and a 15-by-13 caption, it
    // starts 30 right and 5 down.
    TextOutW(dc, left_ + (width() - extent.cx) / 2 + shift, top_ + (height() - extent.cy) / 2 + shift, kText, 2);
}

// ---- layout ----

int messageTextWidthLimit(int screenWidth) { return screenWidth < 560 ? screenWidth - 80 : 480; }

MessageLayout layoutMessage(SIZE measured, SIZE button, SIZE screen) {
    // Text smaller than 40 by 32 is laid out as 40 by 32, so a short or empty message still gets a
    // box of the minimum size.
    int w = std::max<int>(measured.cx, kMinTextWidth), h = std::max<int>(measured.cy, kMinTextHeight);
    MessageLayout l;
    l.label = {kLabelLeft, kLabelTop, kLabelLeft + w, kLabelTop + h};
    // Measured text of 200 by 48 gives a window of 280 by 125. On a 1024-by-768 screen it sits at
    // 372,321, with the label from 64,22 to 264,70 and the button's top at 86.
    int ww = w + 80, wh = h + 77;
    int x = (screen.cx - ww) / 2, y = (screen.cy - wh) / 2;
    l.window = {x, y, x + ww, y + wh};
    l.button = {(ww - button.cx) / 2, h + 38};
    return l;
}

Bitmap32 BuildMessageFrame(const Bitmap32& frame, int width, int height) {
    // When the image cannot be made it comes back empty; with no frame picture it comes back
    // unpainted, as created.
    Bitmap32 out = Bitmap32::create(width, height);
    if (out.empty() || frame.empty()) return out;
    const int b = kFrameBorder, fw = frame.width(), fh = frame.height();
    // Column and row edges of the nine pieces: corners keep their 16 pixels, and the edges and
    // centre stretch to fill the rest.
    const int sx[4] = {0, b, fw - b, fw}, sy[4] = {0, b, fh - b, fh};
    const int dx[4] = {0, b, width - b, width}, dy[4] = {0, b, height - b, height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            copyPiece(frame, {sx[col], sy[row], sx[col + 1], sy[row + 1]}, out,
                      {dx[col], dy[row], dx[col + 1], dy[row + 1]});
    return out;
}

// ---- TOrbMsgForm ----

TOrbMsgForm::TOrbMsgForm(Component* owner) : TOrbModalForm(owner) {
    setColor(kMessageColor);
    setFont(messageBoxFont());
    // Only the button's rectangle is invalidated and painted at once, so a state change shows
    // without redrawing the text or the frame.
    button_.onRepaint = [this] {
        if (!hwnd()) return;
        RECT r = button_.bounds();
        InvalidateRect(hwnd(), &r, FALSE);
        UpdateWindow(hwnd());
    };
    // Created without a size or position; prepare places and shapes it.
    createWindow(WS_POPUP | WS_CLIPCHILDREN, 0, L"", RECT{0, 0, 0, 0});
}

void TOrbMsgForm::chooseIcon(const Picture* given) {
    // When the owner is a form, its own icon data or the program icon is used and the icon passed
    // in is ignored.
    icon_ = nullptr;
    if (auto* form = dynamic_cast<const TOrbForm*>(owner())) {
        if (form->iconData.hasData()) {
            if (auto graphic = GraphicRegistry::instance().create(iconClass().name)) {
                graphic->setFileBytes(form->iconData.bytes());
                ownIcon_.setGraphic(std::move(graphic));
            }
        } else {
            LoadProgramIconPicture(ownIcon_);
        }
        if (!ownIcon_.empty()) icon_ = ownIcon_.graphic();
    } else if (given && !given->empty()) {
        // Only the pointer is kept, so the given picture must outlive the box.
        icon_ = given->graphic();
    }
}

void TOrbMsgForm::prepare(const std::wstring& text, const Picture* icon) {
    text_ = text;
    windowCursor_ = nullptr;
    button_.cursor = nullptr;
    // Custom cursors are set only for a form outside design mode. Otherwise both stay null and
    // WM_SETCURSOR leaves the cursor to the base class.
    if (auto* form = dynamic_cast<const TOrbForm*>(owner()); form && !form->designMode()) {
        windowCursor_ = CursorTable::screen().get(kCursorSlotNormal);
        button_.cursor = CursorTable::screen().get(kCursorSlotHot);
    }

    SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT measured{0, 0, messageTextWidthLimit(screen.cx), 0};
    {
        HDC dc = GetDC(hwnd());
        SelectedObject selected(dc, font());
        UINT format = DT_CALCRECT | kTextFormat;
        // Measured with the same reading direction that paint uses, so the wrapped size matches
        // what is drawn.
        if (GetWindowLongW(hwnd(), GWL_EXSTYLE) & WS_EX_RTLREADING) format |= DT_RTLREADING;
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured, format);
        ReleaseDC(hwnd(), dc);
    }
    layout_ = layoutMessage({measured.right - measured.left, measured.bottom - measured.top},
                            {button_.width(), button_.height()}, screen);
    button_.setPosition(layout_.button.x, layout_.button.y);
    chooseIcon(icon);

    const RECT& w = layout_.window;
    int width = w.right - w.left, height = w.bottom - w.top;
    // The frame is built at the window's size, so its picture and its region line up with the
    // window pixel for pixel.
    Bitmap32 frame = BuildMessageFrame(LoadPngResource(L"MSGBOX_FRAME"), width, height);
    background_ = dibFrom(frame);
    SetWindowPos(hwnd(), nullptr, w.left, w.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (background_) {
        RegionHandle region = RegionFromBitmap(static_cast<HBITMAP>(background_.get()), kCutAway, 0);
        // The window owns the region from here on.
        if (region && SetWindowRgn(hwnd(), region.get(), TRUE)) region.release();
    }
}

void TOrbMsgForm::paint(HDC dc, const RECT& client) {
    if (background_) {
        MemoryDc source(CreateCompatibleDC(dc));
        SelectedObject selected(source.get(), background_.get());
        BitBlt(dc, 0, 0, client.right, client.bottom, source.get(), 0, 0, SRCCOPY);
    }
    // The icon is stretched into the 32-by-32 square at 16,16.
    if (icon_) DrawIconBestFit(dc, kIconRect, *icon_, kFitStretch);
    SelectedObject selected(dc, font());
    SetBkMode(dc, TRANSPARENT);
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(dc, textColor);
    RECT label = layout_.label;
    UINT format = kTextFormat;
    if (GetWindowLongW(hwnd(), GWL_EXSTYLE) & WS_EX_RTLREADING) format |= DT_RTLREADING;
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &label, format);
    button_.paint(dc, font(), textColor);
}

void TOrbMsgForm::mouseMove(POINT p, bool leftDown) {
    bool over = button_.contains(p);
    if (over != overButton_) {
        overButton_ = over;
        // The button counts as held only while it has the capture and the left button is down.
        bool held = buttonCaptured_ && leftDown;
        if (over)
            button_.mouseEnter(held);
        else
            button_.mouseLeave(held);
    }
    // Leave tracking is armed once; WM_MOUSELEAVE clears the flag, so the next entry arms it
    // again.
    if (over && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
}

// As if the caption had been grabbed: the system moves the window with the mouse.
void TOrbMsgForm::beginWindowMove() {
    ReleaseCapture();
    SendMessageW(hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

LRESULT TOrbMsgForm::handleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Client coordinates are read as signed values, since a captured mouse can report points left
    // of or above the window.
    POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
        case WM_KEYDOWN:
            if (wp == VK_ESCAPE || wp == VK_RETURN || wp == VK_SPACE) {
                // Escape cancels; Enter and Space accept, as the button does.
                close(wp == VK_ESCAPE ? mrCancel : mrOk);
                return 0;
            }
            break;
        case WM_MOUSEMOVE: mouseMove(p, (wp & MK_LBUTTON) != 0); return 0;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            // While the button holds the capture, leaving the window changes nothing; the release
            // decides.
            if (overButton_ && !buttonCaptured_) {
                overButton_ = false;
                button_.mouseLeave(false);
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (button_.contains(p)) {
                // Captured so that the release reaches this window even off it; a press anywhere
                // else drags the window.
                SetCapture(hwnd());
                buttonCaptured_ = true;
                overButton_ = true;
                button_.mouseDown();
            } else {
                beginWindowMove();
            }
            return 0;
        case WM_LBUTTONUP:
            if (buttonCaptured_) {
                buttonCaptured_ = false;
                // Released first: the WM_CAPTURECHANGED this causes finds buttonCaptured_ already
                // false and does nothing.
                ReleaseCapture();
                bool over = button_.contains(p);
                overButton_ = over;
                // A release over the button is a click and closes with OK; a release elsewhere
                // returns the button to normal with no click.
                if (button_.mouseUp(over))
                    close(mrOk);
                else if (!over)
                    button_.mouseLeave(false);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (buttonCaptured_) {  // taken away while pressed: no click
                buttonCaptured_ = false;
                button_.mouseUp(false);
            }
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lp) == HTCLIENT) {
                POINT at;
                GetCursorPos(&at);
                ScreenToClient(hwnd(), &at);
                // Over the button, its own cursor if one is set, else the window's; with neither,
                // the base class sets the cursor.
                HCURSOR cursor = button_.contains(at) && button_.cursor ? button_.cursor : windowCursor_;
                if (cursor) {
                    SetCursor(cursor);
                    return TRUE;
                }
            }
            break;
        default: break;
    }
    return TOrbModalForm::handleMessage(msg, wp, lp);
}

void ShowMessageBox(Component* owner, const std::wstring& text, const Picture* icon) {
    // The form lives only for this call; showModal returns when it closes.
    TOrbMsgForm form(owner);
    form.prepare(text, icon);
    form.showModal();
}

}  // namespace orb
