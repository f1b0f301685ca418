/*
 * Picks, from the form's settings, which start-up and closing screens appear and with what
 * options, and works out a fading screen's opacity at each moment; the Windows layer shows the
 * screens these calls return.
 */
#include "app/OrbSplash.h"

#include <algorithm>
#include <cstdlib>

#include "app/OrbForm.h"
#include "graphics/PictureDecode.h"

namespace orb {

bool SplashWorthShowing(const Picture& picture, int32_t delaySeconds) {
    // A picture whose size cannot be read, or is zero in either direction, counts as nothing to
    // show, just as a zero or negative delay does.
    if (picture.empty() || delaySeconds <= 0) return false;
    int width = 0, height = 0;
    return graphicSize(*picture.graphic(), width, height) && width > 0 && height > 0;
}

std::optional<SplashScreen> StartupSplash(const TOrbForm& form) {
    if (!form.showSplash || !SplashWorthShowing(form.splash, form.splashDelay())) return std::nullopt;
    return SplashScreen{&form.splash, form.shapedShow, form.splashFade, form.splashSkipWithESC, form.splashDelay()};
}

std::optional<SplashScreen> ClosingScreen(const TOrbForm& form) {
    // The author chose the splash again: the end screen's own settings are not looked at.
    if (form.endScreenSameAsSplash) return StartupSplash(form);
    if (!form.showEndScreen || !SplashWorthShowing(form.endScreen, form.endScreenDelay())) return std::nullopt;
    return SplashScreen{&form.endScreen, form.endScreenShaped, form.endScreenFade, form.endScreenSkipWithESC,
                        form.endScreenDelay()};
}

int FadeAlpha(int32_t elapsedMs, int32_t totalMs) {
    if (totalMs <= 0) return 255;
    const int64_t t = totalMs, e = elapsedMs, half = t / 2;
    // With totalMs 1000: half is 500 and ramp 400, so elapsed 450 to 550 gives 255, elapsed 200
    // gives 200*255/400 = 127, and elapsed 900 gives n = 100 and so 63.
    if (std::llabs(e - half) <= t / 10) return 255;
    const int64_t n = e < half ? e : t - e;
    const int64_t ramp = t * 4 / 10;
    // Elapsed at or before zero, or at or past the total, makes n zero or negative and so gives 0.
    if (ramp <= 0 || n <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(n * 255 / ramp, 255));
}

}  // namespace orb
