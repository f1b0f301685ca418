#include "app/win/OrbSplash.h"

#include <memory>

#include "actions/OrbThreadTimer.h"
#include "controls/OrbImage.h"
#include "controls/win/DrawnPeers.h"
#include "core/Form.h"
#include "framework/Application.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/PictureRoutines.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbLayeredWindow.h"

namespace orb {

namespace {

constexpr int32_t kNoBorder = 0;
constexpr Color kWhite = 0x00FFFFFF;
constexpr uint32_t kFadeStepMs = 100;

// Waits for the next message, at most ms, and dispatches what came: the
// screen's time passes without keeping a processor busy.
void pumpMessages(DWORD ms) {
    MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    Application::instance().processMessages();
}

// A JPEG or an icon has no outline to take.
bool hasOutline(const Graphic& graphic) {
    const std::string& kind = graphic.classInfo().name;
    return kind != "TJPEGImage" && kind != "TIcon";
}

std::unique_ptr<Graphic> copyOf(const Graphic& graphic) {
    auto copy = GraphicRegistry::instance().create(graphic.classInfo().name);
    if (copy) copy->setFileBytes(graphic.fileBytes());
    return copy;
}

// The window both screens show in: borderless, white, top-most, centred, with
// the hourglass; ESC ends it when allowed.
class SplashWindow {
public:
    SplashWindow(const wchar_t* windowClass, int width, int height, bool skipWithEsc) {
        form_.setBorderStyle(kNoBorder);
        form_.setColor(kWhite);
        form_.keyPreview = true;
        form_.setVisible(false);
        form_.setClientWidth(width);
        form_.setClientHeight(height);
        form_.setLeft((GetSystemMetrics(SM_CXSCREEN) - width) / 2);
        form_.setTop((GetSystemMetrics(SM_CYSCREEN) - height) / 2);
        auto window = std::make_unique<FormWindow>(form_, windowClass);
        window_ = window.get();
        form_.setPeer(std::move(window));
        window_->addMessageHandler([this, skipWithEsc](UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
            if (msg == WM_KEYDOWN && wp == VK_ESCAPE && skipWithEsc) {
                done = true;
                result = 0;
                return true;
            }
            if (msg == WM_SETCURSOR && LOWORD(lp) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
                result = TRUE;
                return true;
            }
            return false;
        });
    }
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    HWND hwnd() const { return window_->hwnd(); }
    CustomForm& form() { return form_; }
    FormWindow& window() { return *window_; }
    void showOnTop() {
        SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        UpdateWindow(hwnd());
        SetForegroundWindow(hwnd());
    }

    bool done = false;

private:
    CustomForm form_{nullptr};
    FormWindow* window_ = nullptr;  // owned by the form, as its peer
};

void showPlain(const Graphic& graphic, int width, int height, bool shaped, bool skipWithEsc, int32_t delaySeconds) {
    SplashWindow splash(L"TSplashForm", width, height, skipWithEsc);
    // After the window: a control leaves its parent as it goes, before the window does.
    TOrbImage image(nullptr);
    image.setParent(&splash.form());
    image.setBounds(0, 0, width, height);
    image.pic.setGraphic(copyOf(graphic));
    image.setPeer(DrawnPeerFor(image, splash.hwnd()));

    if (shaped && hasOutline(graphic)) {
        if (LayeredUpdateAvailable() && ShowAlphaPngLayered(graphic, splash.hwnd(), 255)) {
            image.setVisible(false);
        } else {
            SetWindowRgn(splash.hwnd(), RegionFromPicture(graphic).release(), FALSE);
            // An animated picture keeps its outline frame by frame.
            int shapedFrame = 0;
            HWND hwnd = splash.hwnd();
            image.onAnimate = [hwnd, shapedFrame](TOrbImage& shown, const Bitmap32& frame) mutable {
                if (shown.frameIndex() == shapedFrame) return;
                shapedFrame = shown.frameIndex();
                SetWindowRgn(hwnd, regionFromRuns(visibleRuns(frame)).release(), TRUE);
            };
        }
    }
    splash.showOnTop();
    const DWORD start = GetTickCount(), total = static_cast<DWORD>(delaySeconds) * 1000;
    for (DWORD passed = 0; !splash.done && passed < total; passed = GetTickCount() - start)
        pumpMessages(total - passed);
}

void showFading(const Graphic& graphic, int width, int height, bool shaped, bool skipWithEsc, int32_t delaySeconds) {
    SplashWindow splash(L"TFadeSplashForm", width, height, skipWithEsc);
    HWND hwnd = splash.hwnd();
    // The handle made real off screen, then hidden and centred.
    const int left = splash.form().left(), top = splash.form().top();
    SetWindowPos(hwnd, HWND_TOPMOST, -10000, -10000, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    ShowWindow(hwnd, SW_HIDE);
    SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);

    Bitmap32 alphaPicture;
    const bool layered = shaped && LayeredUpdateAvailable() && AlphaPngToImage(graphic, alphaPicture);
    // The blended frames of a window that is not layered.
    const int frameWidth = layered ? 0 : width, frameHeight = layered ? 0 : height;
    OffscreenBitmap background(frameWidth, frameHeight), pictureLayer(frameWidth, frameHeight, 0xFFFFFF),
        composite(frameWidth, frameHeight);
    if (layered) {
        UpdateLayered(alphaPicture, hwnd, 0);
    } else {
        if (!background.valid() || !pictureLayer.valid() || !composite.valid()) return;
        RECT outer{};
        GetWindowRect(hwnd, &outer);
        CaptureScreenRect(background.dc(), outer);
        BitBlt(composite.dc(), 0, 0, width, height, background.dc(), 0, 0, SRCCOPY);
        TileGraphic(pictureLayer.dc(), RECT{0, 0, width, height}, graphic);
        if (shaped && hasOutline(graphic)) SetWindowRgn(hwnd, RegionFromPicture(graphic).release(), FALSE);
        // The composite is the whole picture: nothing else paints here.
        splash.window().addMessageHandler([&composite, hwnd](UINT msg, WPARAM, LPARAM, LRESULT& result) {
            if (msg == WM_ERASEBKGND) {
                result = 1;
                return true;
            }
            if (msg != WM_PAINT) return false;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            composite.copyTo(dc, 0, 0);
            EndPaint(hwnd, &ps);
            result = 0;
            return true;
        });
    }

    const int32_t total = delaySeconds * 1000;
    int32_t elapsed = 0;
    TOrbThreadTimer timer(nullptr);
    timer.setInterval(kFadeStepMs);
    timer.onTimer = [&](TOrbThreadTimer& t) {
        elapsed += static_cast<int32_t>(t.interval());
        if (elapsed >= total) {
            t.setEnabled(false);
            return;
        }
        const auto alpha = static_cast<uint8_t>(FadeAlpha(elapsed, total));
        if (layered) {
            UpdateLayered(alphaPicture, hwnd, alpha);
            return;
        }
        const uint32_t* over = pictureLayer.pixels();
        const uint32_t* under = background.pixels();
        uint32_t* out = composite.pixels();
        blendRow(over, under, out, size_t(width) * height, alpha);
        InvalidateRect(hwnd, nullptr, FALSE);
    };
    splash.showOnTop();
    timer.setEnabled(true);
    while (!splash.done && elapsed < total) pumpMessages(kFadeStepMs);
    timer.setEnabled(false);
    ShowWindow(hwnd, SW_HIDE);
}

}  // namespace

void ShowSplashScreen(const Picture& picture, bool shaped, bool fade, bool skipWithEsc, int32_t delaySeconds) {
    if (!SplashWorthShowing(picture, delaySeconds)) return;
    const Graphic& graphic = *picture.graphic();
    int width = 0, height = 0;
    graphicSize(graphic, width, height);
    if (fade)
        showFading(graphic, width, height, shaped, skipWithEsc, delaySeconds);
    else
        showPlain(graphic, width, height, shaped, skipWithEsc, delaySeconds);
}

void ShowSplashScreen(const SplashScreen& screen) {
    if (!screen.picture) return;
    ShowSplashScreen(*screen.picture, screen.shaped, screen.fade, screen.skipWithEsc, screen.delaySeconds);
}

}  // namespace orb
