#pragma once
// What the splash and the end screen show and how a fading screen's opacity
// runs over its time; the windows themselves are the Windows layer's.
#include <cstdint>
#include <optional>

#include "core/Picture.h"

namespace orb {

class TOrbForm;

// One showing of a picture in the middle of the screen.
struct SplashScreen {
    const Picture* picture = nullptr;
    bool shaped = false, fade = false, skipWithEsc = false;
    int32_t delaySeconds = 0;
};

// Whether there is anything to show: a picture of some size, for some time.
bool SplashWorthShowing(const Picture& picture, int32_t delaySeconds);

// The splash at start-up, when the project asks for one that can show.
std::optional<SplashScreen> StartupSplash(const TOrbForm& form);
// The screen after the window hides: the splash again or the end screen.
std::optional<SplashScreen> ClosingScreen(const TOrbForm& form);

// The opacity (0..255) of a fading screen elapsedMs into totalMs: it fades in
// over the first 40 per cent, stays opaque for the middle 20 per cent and
// fades out over the last 40 per cent.
int FadeAlpha(int32_t elapsedMs, int32_t totalMs);

}  // namespace orb
