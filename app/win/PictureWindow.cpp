#include "app/win/PictureWindow.h"

#include "framework/Application.h"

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
        if (msg == WM_SETCURSOR && LOWORD(lp) == HTCLIENT && style.cursor) {
            SetCursor(style.cursor);
            result = TRUE;
            return true;
        }
        return false;
    });
}

void PictureWindow::end() {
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

bool HasOutline(const Graphic& graphic) {
    const std::string& kind = graphic.classInfo().name;
    return kind != "TJPEGImage" && kind != "TIcon";
}

std::unique_ptr<Graphic> CopyOfGraphic(const Graphic& graphic) {
    auto copy = GraphicRegistry::instance().create(graphic.classInfo().name);
    if (copy) copy->setFileBytes(graphic.fileBytes());
    return copy;
}

void PumpMessages(DWORD ms) {
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    Application::instance().processMessages();
}

}  // namespace orb
