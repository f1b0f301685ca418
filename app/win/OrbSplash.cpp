#include "app/win/OrbSplash.h"

#include "app/win/PictureWindow.h"

#include <memory>

#include "actions/OrbThreadTimer.h"
#include "controls/OrbImage.h"
#include "controls/win/DrawnPeers.h"
#include "core/Form.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/PictureRoutines.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbLayeredWindow.h"

namespace orb {

namespace {

constexpr uint32_t kFadeStepMs = 100;

PictureWindowStyle splashStyle(const wchar_t* windowClass, bool skipWithEsc) {
    PictureWindowStyle style{windowClass};
    style.cursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
    style.escapeEnds = skipWithEsc;
    return style;
}

void showPlain(const Graphic& graphic, int width, int height, bool shaped, bool skipWithEsc, int32_t delaySeconds) {
    PictureWindow splash(splashStyle(L"TSplashForm", skipWithEsc), width, height);
    // After the window: a control leaves its parent as it goes, before the window does.
    TOrbImage image(nullptr);
    image.setParent(&splash.form());
    image.setBounds(0, 0, width, height);
    image.pic.setGraphic(CopyOfGraphic(graphic));
    image.setPeer(DrawnPeerFor(image, splash.hwnd()));

    if (shaped && HasOutline(graphic)) {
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
        PumpMessages(total - passed);
}

void showFading(const Graphic& graphic, int width, int height, bool shaped, bool skipWithEsc, int32_t delaySeconds) {
    PictureWindow splash(splashStyle(L"TFadeSplashForm", skipWithEsc), width, height);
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
        CaptureScreenRect(background.dc(), GetVisibleWindowRect(hwnd));
        BitBlt(composite.dc(), 0, 0, width, height, background.dc(), 0, 0, SRCCOPY);
        TileGraphic(pictureLayer.dc(), RECT{0, 0, width, height}, graphic);
        if (shaped && HasOutline(graphic)) SetWindowRgn(hwnd, RegionFromPicture(graphic).release(), FALSE);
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
    while (!splash.done && elapsed < total) PumpMessages(kFadeStepMs);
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
