#pragma once
// The splash and the end screen: a picture in the middle of the screen for a
// number of seconds, shaped by its outline or not, fading in and out or not,
// cut short by ESC when the author allows it. The caller waits while the
// screen shows; messages keep being dispatched meanwhile.
#include "app/OrbSplash.h"

namespace orb {

void ShowSplashScreen(const Picture& picture, bool shaped, bool fade, bool skipWithEsc, int32_t delaySeconds);
void ShowSplashScreen(const SplashScreen& screen);

}  // namespace orb
