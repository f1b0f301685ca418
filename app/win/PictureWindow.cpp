/*
 * Builds the bare, centred window a picture shows in, and the two ways a FadingPicture fades it.
 * PictureWindow sets up a custom form, gives it a FormWindow peer and centres it. It adds one
 * message handler that turns Escape, a click or closing into end(), as the style allows, and sets
 * the style's cursor. FadingPicture either drives a layered window's opacity or blends its picture
 * over a capture of the screen into a composite bitmap, which its own paint handler copies out.
 */
#include "app/win/PictureWindow.h"

#include "framework/Application.h"
#include "graphics/PictureRoutines.h"
#include "graphics/PixelRoutines.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbLayeredWindow.h"

namespace orb {

namespace {

constexpr int32_t kNoBorder = 0, kDialogBorder = 3;
constexpr Color kWhite = 0x00FFFFFF;

}  // namespace

PictureWindow::PictureWindow(const PictureWindowStyle& style, int width, int height) {
    form_.setBorderStyle(style.framed ? kDialogBorder : kNoBorder);
    form_.setCaption(style.caption);
    form_.setColor(kWhite);
    form_.keyPreview = true;
    form_.setVisible(false);
    form_.setClientWidth(width);
    form_.setClientHeight(height);
    auto window = std::make_unique<FormWindow>(form_, style.windowClass);
    window_ = window.get();
    form_.setPeer(std::move(window));
    // Centred by the whole window, frame and all.
    RECT outer{};
    GetWindowRect(hwnd(), &outer);
    const int outerW = outer.right - outer.left, outerH = outer.bottom - outer.top;
    form_.setLeft((GetSystemMetrics(SM_CXSCREEN) - outerW) / 2);
    form_.setTop((GetSystemMetrics(SM_CYSCREEN) - outerH) / 2);
    // The style is copied into the handler, since the one passed in may be a temporary that is
    // gone by the time messages arrive.
    window_->addMessageHandler([this, style](UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        // Closing the window is ending it, where the user may end it at all.
        const bool mayEnd = style.escapeEnds || style.clickEnds || style.framed;
        const bool ends = (msg == WM_KEYDOWN && wp == VK_ESCAPE && style.escapeEnds) ||
                          (msg == WM_LBUTTONUP && style.clickEnds) || (msg == WM_CLOSE && mayEnd);
        if (ends) {
            end();
            result = 0;
            return true;
        }
        // Only the client area takes the style's cursor; over a frame the usual cursor stays.
        if (msg == WM_SETCURSOR && LOWORD(lp) == HTCLIENT && style.cursor) {
            SetCursor(style.cursor);
            result = TRUE;
            return true;
        }
        return false;
    });
}

void PictureWindow::end() {
    // An onEnd handler takes the place of setting done, so done stays false unless the handler
    // sets it.
    if (onEnd)
        onEnd();
    else
        done = true;
}

void PictureWindow::showOnTop() {
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(hwnd());
    SetForegroundWindow(hwnd());
}

void PictureWindow::makeRealOffScreen() {
    const int left = form_.left(), top = form_.top();
    RECT outer{};
    GetWindowRect(hwnd(), &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    // Shown far off screen, the window becomes real without being seen. Hidden and moved back, it
    // sits at the centre the form already had.
    SetWindowPos(hwnd(), HWND_TOPMOST, -10000, -10000, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ShowWindow(hwnd(), SW_HIDE);
    SetWindowPos(hwnd(), nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

FadingPicture::FadingPicture(PictureWindow& window, const Graphic& graphic, int width, int height, bool shaped)
    : hwnd_(window.hwnd()), pixels_(size_t(width) * size_t(height)) {
    layered_ = shaped && LayeredUpdateAvailable() && AlphaPngToImage(graphic, alphaPicture_);
    if (layered_) {
        // The layered picture starts at opacity 0, invisible until the first show.
        UpdateLayered(alphaPicture_, hwnd_, 0);
        ready_ = true;
        return;
    }
    background_ = std::make_unique<OffscreenBitmap>(width, height);
    picture_ = std::make_unique<OffscreenBitmap>(width, height, 0xFFFFFF);
    composite_ = std::make_unique<OffscreenBitmap>(width, height);
    if (!background_->valid() || !picture_->valid() || !composite_->valid()) return;
    // The window is still hidden, so this captures what lies behind it. The composite starts as
    // that capture, so the first paint shows no picture.
    CaptureScreenRect(background_->dc(), GetVisibleWindowRect(hwnd_));
    BitBlt(composite_->dc(), 0, 0, width, height, background_->dc(), 0, 0, SRCCOPY);
    TileGraphic(picture_->dc(), RECT{0, 0, width, height}, graphic);
    if (shaped && HasOutline(graphic)) SetWindowRgn(hwnd_, RegionFromPicture(graphic).release(), FALSE);
    // The composite is the whole picture: nothing else paints here.
    window.window().addMessageHandler([this](UINT msg, WPARAM, LPARAM, LRESULT& result) {
        if (msg == WM_ERASEBKGND) {
            result = 1;
            return true;
        }
        if (msg != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        composite_->copyTo(dc, 0, 0);
        EndPaint(hwnd_, &ps);
        result = 0;
        return true;
    });
    ready_ = true;
}

void FadingPicture::show(uint8_t opacity) {
    if (!ready_) return;
    if (layered_) {
        UpdateLayered(alphaPicture_, hwnd_, opacity);
        return;
    }
    // Each call rebuilds the whole composite from the picture and the background at this opacity,
    // then repaints without erasing.
    blendRow(picture_->pixels(), background_->pixels(), composite_->pixels(), pixels_, opacity);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

bool HasOutline(const Graphic& graphic) {
    const std::string& kind = graphic.classInfo().name;
    return kind != "TJPEGImage" && kind != "TIcon";
}

std::unique_ptr<Graphic> CopyOfGraphic(const Graphic& graphic) {
    // Null when no class is registered under the name; otherwise a new graphic of the same class,
    // loaded from the same file bytes.
    auto copy = GraphicRegistry::instance().create(graphic.classInfo().name);
    if (copy) copy->setFileBytes(graphic.fileBytes());
    return copy;
}

void PumpMessages(DWORD ms) {
    // With no handles this waits only for input. MWMO_INPUTAVAILABLE also returns for input that
    // is already queued but was seen before.
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    Application::instance().processMessages();
}

}  // namespace orb
