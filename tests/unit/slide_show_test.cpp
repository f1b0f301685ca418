/*
 * Checks the slide show parts: collecting picture files through a FolderLister, fitting and
 * composing each picture on the view, stepping a SlideShow through its pictures with scripted or
 * seeded draws, and mapping keys, clicks, menu state and timers to commands. The last tests follow
 * PictureFade's opacity steps. The two fakes replace the file system and the random draws, so each
 * listing and each draw is fixed by the test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "actions/PictureFade.h"
#include "actions/SlideShow.h"
#include "graphics/Transitions.h"

using namespace orb;

namespace {

// Serves listings from a map keyed by folder path with a trailing backslash, and an unknown folder
// lists nothing, which is how a missing folder is modelled.
class FakeFolders final : public FolderLister {
public:
    std::map<std::wstring, std::vector<FolderEntry>> folders;
    std::vector<FolderEntry> list(const std::wstring& folder) override {
        const auto it = folders.find(folder);
        return it == folders.end() ? std::vector<FolderEntry>{} : it->second;
    }
};

class ScriptedRandom final : public RandomSource {
public:
    // Values come out in the order given, and once they run out every draw is 0.
    explicit ScriptedRandom(std::deque<uint32_t> values = {}) : values(std::move(values)) {}
    uint32_t below(uint32_t bound) override {
        const uint32_t v = values.empty() ? 0 : values.front();
        if (!values.empty()) values.pop_front();
        // Reducing modulo the bound keeps each draw in range: a scripted 2 gives 2 with bound 3
        // but 0 with bound 2.
        return v % bound;
    }
    std::deque<uint32_t> values;
};

// Three pictures, all under E:\pics, the last one in a subfolder.
std::vector<std::wstring> threeFiles() { return {L"E:\\pics\\a.jpg", L"E:\\pics\\b.jpg", L"E:\\pics\\sub\\c.png"}; }

// The indices of the pictures the show loads, step by step, until it ends or after limit steps.
std::vector<int> shownOrder(SlideShow& show, int limit) {
    std::vector<int> order;
    while (static_cast<int>(order.size()) < limit) {
        const auto step = show.nextStep();
        if (!step) break;
        order.push_back(step->index);
        // Each step's transition is finished before the next step, so the show is always between
        // transitions when nextStep is called.
        show.transitionDone();
    }
    return order;
}

}  // namespace

TEST(SlideFiles, DotNamesAreSkippedAndSubFoldersOnlyWhenRecursive) {
    FakeFolders fs;
    // Entries marked true are folders, names that start with a dot are left out whether file or
    // folder, and b.txt is not a picture.
    fs.folders[L"D:\\show\\"] = {{L"a.JPG"}, {L"b.txt"}, {L".hidden.png"}, {L"sub", true}, {L".git", true}};
    fs.folders[L"D:\\show\\sub\\"] = {{L"c.png"}};
    fs.folders[L"D:\\show\\.git\\"] = {{L"d.png"}};
    // The folder is passed first without and then with its trailing backslash, and both calls read
    // the same listing.
    EXPECT_EQ(CollectSlideFiles(L"D:\\show", false, fs), std::vector<std::wstring>{L"D:\\show\\a.JPG"});
    EXPECT_EQ(CollectSlideFiles(L"D:\\show\\", true, fs),
              (std::vector<std::wstring>{L"D:\\show\\a.JPG", L"D:\\show\\sub\\c.png"}));
}

TEST(SlideFiles, OnlyPictureExtensionsInAnyCaseAndTheListSortedIgnoringCase) {
    FakeFolders fs;
    // Only the gif, jpeg, jpg, bmp, pcx and png names pass, in any case; f.tif, e.png.bak and a
    // bare jpg are left out.
    fs.folders[L"P\\"] = {{L"d.Pcx"}, {L"B.jpeg"}, {L"a.gif"}, {L"C.bmp"}, {L"e.png.bak"},
                          {L"jpg"},   {L"f.tif"},  {L"e.PNG"}, {L"ab.JPG"}};
    // Sorting ignores case, so a.gif and ab.JPG come before B.jpeg.
    EXPECT_EQ(CollectSlideFiles(L"P", false, fs), (std::vector<std::wstring>{L"P\\a.gif", L"P\\ab.JPG", L"P\\B.jpeg",
                                                                             L"P\\C.bmp", L"P\\d.Pcx", L"P\\e.PNG"}));
    EXPECT_TRUE(CollectSlideFiles(L"missing", true, fs).empty());
}

TEST(SlideFit, PicturesScaleIntoTheViewAndPadToThePreviousArea) {
    struct Case {
        const char* what;
        SlideSize view, picture, last;
        bool exactFit, enlarge;
        SlideSize canvas;
        IntRect drawn;
        SlideSize nextLast;
    };
    const SlideSize view{800, 600};
    // Each drawn rectangle is left, top, right, bottom. In the wide case, 1000 x 500 scaled by 0.8
    // is 800 x 400, with (600 - 400) / 2 = 100 rows above and below. With 501 rows the height is
    // 400.8, rounded to 401, and (600 - 401) / 2 = 99.5 is centred at 99.
    const Case cases[] = {
        {"large, same shape", view, {4000, 3000}, {}, false, false, view, {0, 0, 800, 600}, view},
        {"wide: bands above and below", view, {1000, 500}, {}, false, false, view, {0, 100, 800, 500}, view},
        {"high: bands beside", view, {300, 900}, {}, false, false, view, {300, 0, 500, 600}, view},
        {"small stays small", view, {100, 100}, {}, false, false, {100, 100}, {0, 0, 100, 100}, {100, 100}},
        {"small enlarged", view, {100, 100}, {}, false, true, view, {100, 0, 700, 600}, view},
        {"narrower only is not enlarged", view, {100, 600}, {}, false, true, {100, 600}, {0, 0, 100, 600}, {100, 600}},
        {"rounded to nearest, centred toward zero", view, {1000, 501}, {}, false, false, view, {0, 99, 800, 500}, view},
        {"exact fit stretches", view, {100, 50}, {}, true, false, view, {0, 0, 800, 600}, view},
        {"exact fit of the view's size", view, {800, 600}, {}, true, true, view, {0, 0, 800, 600}, view},
        {"padded to the last picture",
         view,
         {100, 100},
         {800, 600},
         false,
         false,
         view,
         {350, 250, 450, 350},
         {100, 100}},
        {"padded one way only", view, {100, 400}, {300, 200}, false, false, {300, 400}, {100, 0, 200, 400}, {100, 400}},
        {"larger than the last", view, {200, 200}, {100, 100}, false, false, {200, 200}, {0, 0, 200, 200}, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The canvas takes, on each side, the larger of the drawn size and the last size, and the
        // drawn size becomes the next last: 100 x 400 after 300 x 200 gives a 300 x 400 canvas. A
        // 100 x 600 picture already fills the height, so enlarging leaves it as it is.
        const SlideFit fit = fitSlide(c.view, c.picture, c.last, c.exactFit, c.enlarge);
        EXPECT_EQ(fit.canvas, c.canvas);
        EXPECT_EQ(fit.picture, c.drawn);
        EXPECT_EQ(fit.last, c.nextLast);
    }
}

TEST(SlideFit, TheComposedPictureSitsOnTheViewColour) {
    constexpr uint32_t kBack = 0xFF102030;
    Bitmap32 tiny = Bitmap32::create(2, 1);
    tiny.setPixel(0, 0, 0xFFAA0000);
    tiny.setPixel(1, 0, 0xFF00BB00);
    // Wider than the view's shape: enlarged to its width, a band above and below.
    const SlideFit fit = fitSlide({8, 6}, {2, 1}, {}, false, true);
    ASSERT_EQ(fit.picture, (IntRect{0, 1, 8, 5}));
    const Bitmap32 canvas = composeSlide(tiny, fit, kBack);
    ASSERT_EQ(canvas.width(), 8);
    ASSERT_EQ(canvas.height(), 6);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(canvas.pixel(x, 0), kBack);
        EXPECT_EQ(canvas.pixel(x, 5), kBack);
        // Each source pixel fills four columns, so x 0 to 3 take the first pixel and x 4 to 7 the
        // second.
        for (int y = 1; y < 5; ++y) EXPECT_EQ(canvas.pixel(x, y), x < 4 ? 0xFFAA0000u : 0xFF00BB00u) << x << "," << y;
    }
    // Without scaling, the 2 x 1 picture sits at (1,1) in a 4 x 3 frame, with the back colour all
    // around it.
    const Bitmap32 frame = centreOnView(tiny, {4, 3}, kBack);
    EXPECT_EQ(frame.pixel(1, 1), 0xFFAA0000u);
    EXPECT_EQ(frame.pixel(2, 1), 0xFF00BB00u);
    EXPECT_EQ(frame.pixel(0, 1), kBack);
    EXPECT_EQ(frame.pixel(1, 0), kBack);
    EXPECT_EQ(frame.pixel(3, 2), kBack);
}

TEST(SlideShowSteps, InOrderTheShowEndsAfterTheLastPictureUnlessItLoops) {
    ScriptedRandom random;
    // Default options step through the pictures in order, once.
    SlideShow once(threeFiles(), L"E:\\pics", {}, random);
    EXPECT_EQ(shownOrder(once, 10), (std::vector<int>{0, 1, 2}));
    SlideShow looping(threeFiles(), L"E:\\pics", {.loop = true}, random);
    EXPECT_EQ(shownOrder(looping, 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(SlideShowSteps, RandomDrawsAgainWhileItHitsThePictureJustShown) {
    // Start at 1; after it 1 again (drawn again), then 2; the style draws come between.
    ScriptedRandom random({1, 1, 2, 0, 2, 0, 0});
    SlideShow show(threeFiles(), L"E:\\pics", {.random = true}, random);
    // The first picture is drawn before any step, so the coming index can be read at once.
    EXPECT_EQ(show.nextIndex(), 1);
    ASSERT_TRUE(show.nextStep());
    EXPECT_EQ(show.shownIndex(), 1);
    EXPECT_EQ(show.nextIndex(), 2);
    ASSERT_TRUE(show.nextStep());
    EXPECT_EQ(show.shownIndex(), 2);
    EXPECT_EQ(show.nextIndex(), 0);
}

TEST(SlideShowSteps, RandomWithTwoPicturesAlternatesAndWithOneRepeats) {
    SeededRandom random(4);
    SlideShow two({L"x\\1.png", L"x\\2.png"}, L"x", {.random = true}, random);
    const std::vector<int> order = shownOrder(two, 8);
    ASSERT_EQ(order.size(), 8u);
    // A draw equal to the picture just shown is drawn again, so with two pictures the order must
    // alternate.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
    SlideShow one({L"x\\1.png"}, L"x", {.random = true}, random);
    // With one picture there is nothing else to draw, and the show repeats that picture.
    EXPECT_EQ(shownOrder(one, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(SlideShowSteps, EachStepAsksForAStyleFromTheEffects) {
    SeededRandom random(8);
    // The effects hold a single entry, so every step asks for the same style, 118.
    SlideShow show(threeFiles(), L"E:\\pics", {.loop = true, .effects = std::wstring{wchar_t(118 + 256)}}, random);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(show.nextStep()->style, 118);
}

TEST(SlideShowSteps, PreviousGoesBackOneAndDoesNothingOnTheFirstPicture) {
    ScriptedRandom random;
    SlideShow show(threeFiles(), L"E:\\pics", {.manual = true}, random);
    // In manual mode, picture 0 is shown and its transition finished, so there is nothing before
    // it to go back to.
    show.nextStep();
    show.transitionDone();
    EXPECT_FALSE(show.previous());
    EXPECT_EQ(show.nextIndex(), 1);
    show.nextStep();
    // Two more steps, with no transition finished, still advance the show to picture 2.
    show.nextStep();
    EXPECT_EQ(show.shownIndex(), 2);
    // Going back makes the picture before the shown one come next, and gotoPicture sets the coming
    // picture in the same way.
    EXPECT_TRUE(show.previous());
    EXPECT_EQ(show.nextStep()->index, 1);
    show.gotoPicture(0);
    EXPECT_EQ(show.nextStep()->index, 0);
}

TEST(SlideShowSteps, RandomPreviousPicksAnotherThanTheComingPicture) {
    // The first 0 picks the start; previous then draws 0 twice more, each equal to the coming
    // picture, before it accepts 2.
    ScriptedRandom random({0, 0, 0, 2});
    SlideShow show(threeFiles(), L"E:\\pics", {.random = true}, random);
    EXPECT_EQ(show.nextIndex(), 0);
    EXPECT_TRUE(show.previous());
    EXPECT_EQ(show.nextIndex(), 2);
}

TEST(SlideShowInfo, NameOrPathAndTheIndexWhenInOrder) {
    struct Case {
        SlideShowOptions options;
        std::wstring line;
    };
    const Case cases[] = {
        {{.fileNameOnly = true}, L"b.jpg [2/3]"},
        {{.fileNameOnly = false}, L"E:\\pics\\b.jpg [2/3]"},
        {{.showIndex = false}, L"b.jpg"},
        {{.random = true}, L"b.jpg"},
    };
    for (const Case& c : cases) {
        // A draw of 1 starts the random show at b.jpg, matching the ordered cases after
        // gotoPicture(1).
        ScriptedRandom random({1, 0, 0, 0});
        SlideShow show(threeFiles(), L"E:\\pics", c.options, random);
        if (!c.options.random) show.gotoPicture(1);
        // Before anything is shown there is no line; after that the index is 1-based and followed
        // by the count, and random order leaves the index out.
        EXPECT_EQ(show.infoLine(), L"");
        show.nextStep();
        EXPECT_EQ(show.infoLine(), c.line);
    }
}

TEST(SlideShowInput, KeysMoveOnlyByHandAndBetweenTransitions) {
    struct Case {
        SlideKey key;
        SlideCommand command;
    };
    const Case cases[] = {
        {SlideKey::enter, SlideCommand::next},    {SlideKey::space, SlideCommand::next},
        {SlideKey::pageDown, SlideCommand::next}, {SlideKey::right, SlideCommand::next},
        {SlideKey::down, SlideCommand::next},     {SlideKey::pageUp, SlideCommand::previous},
        {SlideKey::left, SlideCommand::previous}, {SlideKey::up, SlideCommand::previous},
        {SlideKey::escape, SlideCommand::close},  {SlideKey::other, SlideCommand::none},
    };
    ScriptedRandom random;
    SlideShow manual(threeFiles(), L"E:\\pics", {.manual = true}, random);
    SlideShow automatic(threeFiles(), L"E:\\pics", {}, random);
    // busy has a transition under way, since nextStep was called without transitionDone.
    SlideShow busy(threeFiles(), L"E:\\pics", {.manual = true}, random);
    busy.nextStep();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        EXPECT_EQ(manual.keyPressed(c.key), c.command);
        // Escape closes in every state, while any other key does something only when the show is
        // manual and between transitions.
        const SlideCommand otherwise = c.key == SlideKey::escape ? SlideCommand::close : SlideCommand::none;
        EXPECT_EQ(automatic.keyPressed(c.key), otherwise);
        EXPECT_EQ(busy.keyPressed(c.key), otherwise);
    }
}

// The press that closes the popup menu must not also advance the show.
TEST(SlideShowInput, AClickAdvancesOnlyAFullTenthOfASecondAfterThePopupClosed) {
    struct Case {
        uint32_t popupClosed, pressed;
        SlideCommand command;
    };
    // 1099 is 99 ms after the close and is ignored, while 1100 is exactly 100 ms and advances.
    // From 0xFFFFFFC0 to 60 is 64 + 60 = 124 ms, counted across the wrap.
    const Case cases[] = {
        {0, 5000, SlideCommand::next},    {1000, 1099, SlideCommand::none},      {1000, 1100, SlideCommand::next},
        {1000, 1000, SlideCommand::none}, {0xFFFFFFC0u, 60, SlideCommand::next},  // across the tick counter's wrap
    };
    ScriptedRandom random;
    for (const Case& c : cases) {
        SlideShow show(threeFiles(), L"E:\\pics", {.manual = true}, random);
        show.popupClosed(c.popupClosed);
        show.leftPressed(c.pressed);
        EXPECT_EQ(show.clicked(), c.command) << c.popupClosed << " then " << c.pressed;
    }
    SlideShow automatic(threeFiles(), L"E:\\pics", {}, random);
    // An automatic show ignores a single click, but a double click moves on.
    automatic.leftPressed(5000);
    EXPECT_EQ(automatic.clicked(), SlideCommand::none);
    EXPECT_EQ(automatic.doubleClicked(), SlideCommand::next);
    SlideShow busy(threeFiles(), L"E:\\pics", {.manual = true}, random);
    busy.nextStep();
    // While a transition runs, neither a click nor a double click does anything.
    busy.leftPressed(5000);
    EXPECT_EQ(busy.clicked(), SlideCommand::none);
    EXPECT_EQ(busy.doubleClicked(), SlideCommand::none);
}

TEST(SlideShowMenu, PlayPauseAndResumeFollowTheModeItsHistoryAndTheTimer) {
    ScriptedRandom random;
    // A pauseSeconds of 3 later gives the 3000 ms interval.
    SlideShow show(threeFiles(), L"E:\\pics", {.manual = true, .pauseSeconds = 3}, random);
    SlideMenu m = show.menu();
    EXPECT_TRUE(m.playVisible);
    EXPECT_FALSE(m.pauseVisible);
    EXPECT_FALSE(m.resumeVisible);
    // Into automatic between transitions: the next picture comes after half a second.
    SlideTimer timer = show.toggleMode();
    EXPECT_TRUE(timer.runs);
    EXPECT_EQ(timer.intervalMs, 500u);
    m = show.menu();
    EXPECT_FALSE(m.playVisible);
    EXPECT_TRUE(m.pauseVisible);
    EXPECT_FALSE(m.resumeVisible);
    show.nextStep();
    // Finishing a transition in automatic mode restarts the timer with the pause, 3 s = 3000 ms.
    timer = show.transitionDone();
    EXPECT_TRUE(timer.runs);
    EXPECT_EQ(timer.intervalMs, 3000u);
    // Switching back to manual stops the timer, and the menu now offers resume rather than play,
    // since the show has been automatic before.
    timer = show.toggleMode();
    EXPECT_FALSE(timer.runs);
    m = show.menu();
    EXPECT_FALSE(m.playVisible);
    EXPECT_FALSE(m.pauseVisible);
    EXPECT_TRUE(m.resumeVisible);
    // In manual mode, a finished transition starts no timer.
    EXPECT_FALSE(show.transitionDone().runs);
    // Back to automatic during a transition: the interval waits for its end.
    show.nextStep();
    timer = show.toggleMode();
    EXPECT_TRUE(timer.runs);
    EXPECT_FALSE(timer.intervalMs.has_value());
}

TEST(SlideShowMenu, PreviousNeedsOrderAndAPictureBeforeAndGotoListsPathsInsideTheFolder) {
    ScriptedRandom random;
    std::vector<std::wstring> files = threeFiles();
    files.push_back(L"F:\\elsewhere\\d.gif");
    // The folder is given in another case and with a trailing backslash, yet the first three paths
    // are still listed relative to it; d.gif lies outside it and keeps its full path.
    SlideShow show(files, L"e:\\PICS\\", {}, random);
    // Previous needs a picture before the shown one: it is off before the first step and while
    // picture 0 shows, and on once picture 1 shows.
    EXPECT_FALSE(show.menu().previousEnabled);
    show.nextStep();
    EXPECT_FALSE(show.menu().previousEnabled);
    show.nextStep();
    EXPECT_TRUE(show.menu().previousEnabled);
    EXPECT_EQ(show.menu().gotoItems,
              (std::vector<std::wstring>{L"a.jpg", L"b.jpg", L"sub\\c.png", L"F:\\elsewhere\\d.gif"}));
    // The show starts at 1 and then moves to 2, so a picture lies before the shown one, yet random
    // order keeps previous disabled.
    ScriptedRandom draws({1, 2, 0, 0, 0});
    SlideShow random3(threeFiles(), L"E:\\pics", {.random = true}, draws);
    random3.nextStep();
    random3.nextStep();
    EXPECT_GT(random3.shownIndex(), 0);
    EXPECT_FALSE(random3.menu().previousEnabled);
}

TEST(PictureFade, FadesInByStepsWaitsForTheUserAndFadesOutToClose) {
    PictureFade fade(1);  // ten steps each way
    EXPECT_EQ(fade.opacity(), 0);
    EXPECT_FALSE(fade.askToClose()) << "a click while fading in is not an ask";
    std::vector<int> in;
    PictureFade::Next next = PictureFade::Next::keepGoing;
    while (next == PictureFade::Next::keepGoing) {
        next = fade.step();
        in.push_back(fade.opacity());
    }
    EXPECT_EQ(next, PictureFade::Next::stopTimer);
    // Each opacity is 255 * k / 10 with the fraction dropped, so 25.5 gives 25 and 76.5 gives 76;
    // the tenth step reaches 255 and stops the timer.
    EXPECT_EQ(in, (std::vector<int>{25, 51, 76, 102, 127, 153, 178, 204, 229, 255}));
    // Once the picture is fully shown, the first ask starts the fade out and a second ask is
    // refused.
    ASSERT_TRUE(fade.askToClose());
    EXPECT_FALSE(fade.askToClose()) << "asked once is enough";
    int steps = 0;
    while (fade.step() == PictureFade::Next::keepGoing) ++steps;
    // Nine steps keep going, and the tenth ends the loop back at opacity 0.
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(fade.opacity(), 0);
}

TEST(PictureFade, NoFadeTimeShowsThePictureWholeAtOnce) {
    // A zero or negative time means no fade: one step jumps to 255, and the step after an ask
    // closes at once.
    for (int seconds : {0, -3}) {
        PictureFade fade(seconds);
        EXPECT_EQ(fade.step(), PictureFade::Next::stopTimer);
        EXPECT_EQ(fade.opacity(), 255);
        ASSERT_TRUE(fade.askToClose());
        EXPECT_EQ(fade.step(), PictureFade::Next::close);
    }
}
