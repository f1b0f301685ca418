/*
 * Shows a picture in its own centred, top-most window and holds the caller until the delay runs
 * out or the window is ended. ShowSplashScreen picks one of two paths. The plain path puts an
 * image control on a PictureWindow, shapes the window by a region or a layered update, and waits
 * by the tick count. The fading path prepares a FadingPicture off screen and drives its opacity
 * from a timer in 100 ms steps. Both paths keep dispatching messages through PumpMessages while
 * they wait.
 */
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
        // The layered update shows the picture at full opacity by itself, so the image control is
        // hidden.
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
    // Unsigned subtraction keeps passed right across a tick-count wrap. Each pump waits at most
    // the time left: with 5 s the total is 5000, and after 1200 ms the pump waits up to 3800 ms.
    for (DWORD passed = 0; !splash.done && passed < total; passed = GetTickCount() - start)
        PumpMessages(total - passed);
}

void showFading(const Graphic& graphic, int width, int height, bool shaped, bool skipWithEsc, int32_t delaySeconds) {
    PictureWindow splash(splashStyle(L"TFadeSplashForm", skipWithEsc), width, height);
    splash.makeRealOffScreen();
    FadingPicture picture(splash, graphic, width, height, shaped);
    // Without ready frames nothing is shown, and the call returns at once.
    if (!picture.ready()) return;

    const int32_t total = delaySeconds * 1000;
    int32_t elapsed = 0;
    TOrbThreadTimer timer(nullptr);
    timer.setInterval(kFadeStepMs);
    // With 3 s the total is 3000. On the 30th tick elapsed reaches 3000, so the timer stops
    // without drawing, and the wait loop below ends.
    timer.onTimer = [&](TOrbThreadTimer& t) {
        elapsed += static_cast<int32_t>(t.interval());
        if (elapsed >= total) {
            t.setEnabled(false);
            return;
        }
        picture.show(static_cast<uint8_t>(FadeAlpha(elapsed, total)));
    };
    splash.showOnTop();
    timer.setEnabled(true);
    while (!splash.done && elapsed < total) PumpMessages(kFadeStepMs);
    // The timer stops before the window hides, so no frame is drawn after it.
    timer.setEnabled(false);
    ShowWindow(splash.hwnd(), SW_HIDE);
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
