// Which screen shows at start and at close, and how a fading screen's
// opacity runs over its time.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/OrbForm.h"
#include "app/OrbSplash.h"
#include "fixtures/pictures/PictureFiles.h"

using namespace orb;

namespace {

// Builds a registered TBitmap from an in-memory bitmap file of w by h pixels, all one colour, so
// tests get a picture that has a real size.
std::unique_ptr<Graphic> bitmap(int w, int h) {
    auto g = GraphicRegistry::instance().create("TBitmap");
    g->setFileBytes(test::bmpFile(w, h, [](int, int) { return 0xFF0000; }));
    return g;
}

}  // namespace

// FadeAlpha rises over the first 40% of the total and falls over the last 40%, truncating. With
// 3000 ms the rise lasts 1200 ms, so 300 gives 255*300/1200 = 63.75, which becomes 63. At 1900,
// 1100 of the final 1200 ms remain, giving 233. 1199 of 3000 and 601 of 1000 fall just short of
// full opacity at 254.
TEST(Splash, FadeInOverFortyPerCentOpaqueForTwentyFadeOutOverForty) {
    struct Case {
        int32_t elapsed, total, alpha;
    };
    const Case cases[] = {
        {0, 3000, 0},      {300, 3000, 63},   {1199, 3000, 254}, {1200, 3000, 255}, {1500, 3000, 255},
        {1800, 3000, 255}, {1900, 3000, 233}, {2700, 3000, 63},  {3000, 3000, 0},   {399, 1000, 254},
        {400, 1000, 255},  {600, 1000, 255},  {601, 1000, 254},
    };
    for (const Case& c : cases) EXPECT_EQ(FadeAlpha(c.elapsed, c.total), c.alpha) << c.elapsed << " of " << c.total;
}

// A picture is worth showing only when it has a graphic with a size and the delay is above zero. A
// TBitmap created without file bytes counts as having no size.
TEST(Splash, OnlyAPictureOfSomeSizeForSomeTimeShows) {
    Picture none, empty, sized;
    empty.setGraphic(GraphicRegistry::instance().create("TBitmap"));
    sized.setGraphic(bitmap(4, 3));
    EXPECT_FALSE(SplashWorthShowing(none, 3));
    EXPECT_FALSE(SplashWorthShowing(empty, 3));
    EXPECT_FALSE(SplashWorthShowing(sized, 0));
    EXPECT_TRUE(SplashWorthShowing(sized, 1));
}

TEST(Splash, TheSplashAtStartAndTheSplashOrEndScreenAtClose) {
    enum Shows { Nothing, TheSplash, TheEndScreen };
    struct Case {
        const char* name;
        bool showSplash, splashPicture, sameAsSplash, showEndScreen, endPicture;
        Shows atStart, atClose;
    };
    // The close reuses the splash only when the splash itself would show, so asking for it without
    // a splash gives nothing at close. A splash that has no picture does not stop a separate end
    // screen from showing.
    const Case cases[] = {
        {"nothing asked", false, true, false, false, true, Nothing, Nothing},
        {"a splash only", true, true, false, false, true, TheSplash, Nothing},
        {"an end screen only", false, true, false, true, true, Nothing, TheEndScreen},
        {"the splash again at close", true, true, true, true, true, TheSplash, TheSplash},
        {"the splash again, but there is no splash", false, true, true, true, true, Nothing, Nothing},
        {"a splash without a picture", true, false, false, true, true, Nothing, TheEndScreen},
        {"an end screen without a picture", false, true, false, true, false, Nothing, Nothing},
    };
    for (const Case& c : cases) {
        auto form = orbtest::newMainWindow();
        form->showSplash = c.showSplash;
        if (c.splashPicture) form->splash.setGraphic(bitmap(8, 8));
        form->splashFade = true;
        form->setSplashDelay(5);
        form->endScreenSameAsSplash = c.sameAsSplash;
        form->showEndScreen = c.showEndScreen;
        if (c.endPicture) form->endScreen.setGraphic(bitmap(8, 8));
        form->endScreenSkipWithESC = true;
        const auto which = [&](const std::optional<SplashScreen>& s) {
            // Tells the screens apart by address: a result whose picture points at the form's
            // splash is the splash, and any other picture is the end screen.
            return !s ? Nothing : s->picture == &form->splash ? TheSplash : TheEndScreen;
        };
        const auto atStart = StartupSplash(*form), atClose = ClosingScreen(*form);
        EXPECT_EQ(which(atStart), c.atStart) << c.name;
        EXPECT_EQ(which(atClose), c.atClose) << c.name;
        // Each picture comes with its own settings.
        if (which(atClose) == TheSplash) {
            // The splash shown at close keeps its own fade and its five-second delay, and it
            // ignores the end screen's ESC setting.
            EXPECT_TRUE(atClose->fade && atClose->delaySeconds == 5 && !atClose->skipWithEsc);
        }
        if (which(atClose) == TheEndScreen) {
            // The end screen gets no fade, skips with ESC and has a delay of 3, a value this test
            // never sets on the form.
            EXPECT_TRUE(!atClose->fade && atClose->delaySeconds == 3 && atClose->skipWithEsc);
        }
    }
}
