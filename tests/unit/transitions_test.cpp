/*
 * Checks the transition renderer by mixing two pictures whose blue byte names their source and
 * then counting each picture's share of a frame or of a box. Pictures renders frames from one
 * fixed old and new bitmap for a given style, progress and seed. newShare and share count the
 * tagged pixels, and styleLabel names the style in failure traces. The tests cover both ends and
 * the middle of every style, its direction and steady growth, exact frames for a few styles,
 * seeding, the plain and SSE2 row paths, the progress clock, and how a style is chosen from an
 * effects string through a RandomSource.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "graphics/OrbGradFill.h"
#include "graphics/Transitions.h"

using namespace orb;

namespace {

// The blue byte tells which picture a pixel came from, red and green where in
// it, so a frame can be read back even where a style moves or stretches the
// pictures.
constexpr uint8_t kOldTag = 0x20, kNewTag = 0xD0;

// Red and green follow x and y so neighbouring pixels differ and a moved or stretched pixel can be
// matched; pixel (2, 1), for example, gets red 15 and green 11, and blue is always the tag.
Bitmap32 picture(int width, int height, uint8_t tag) {
    Bitmap32 b = Bitmap32::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.setPixel(x, y, argb(0xFF, x * 7 + y, y * 11 + x / 3, tag));
    return b;
}

struct Pictures {
    Bitmap32 oldOne, newOne;
    Pictures(int width, int height)
        : oldOne(picture(width, height, kOldTag)), newOne(picture(width, height, kNewTag)) {}
    // Renders into a fresh bitmap on each call; seed defaults to 7, so seeded styles repeat for
    // the same progress unless a test passes another seed.
    Bitmap32 frame(int style, double progress, uint32_t seed = 7) const {
        Bitmap32 out;
        renderTransition(oldOne, newOne, {style, seed}, progress, out);
        return out;
    }
};

// Half-open, as newShare reads it: left and top are inside, right and bottom are not.
struct Box {
    int left, top, right, bottom;
};

// The share of pixels in box that came from the new picture.
double newShare(const Bitmap32& frame, Box box) {
    // An empty box counts nothing and yields 0 instead of dividing by zero.
    int found = 0, all = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x, ++all) found += blueOf(frame.pixel(x, y)) == kNewTag;
    return all ? double(found) / all : 0;
}
double share(const Bitmap32& frame, uint8_t tag) {
    int found = 0;
    // Only exact tag matches count, so a pixel mixed from both pictures, as in the fade, counts
    // for neither.
    for (uint32_t p : frame.pixels()) found += blueOf(p) == tag;
    return double(found) / static_cast<double>(frame.pixels().size());
}

std::string styleLabel(int style) { return std::to_string(style) + " " + std::string(transitionStyleName(style)); }

// The styles that overshoot and then settle; the steady-growth test skips them and the bounce test
// expects them to retake ground.
constexpr int kBounceStyles[] = {90, 91, 92, 93};
bool bounces(int style) {
    return std::find(std::begin(kBounceStyles), std::end(kBounceStyles), style) != std::end(kBounceStyles);
}

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<uint32_t> values) : values_(std::move(values)) {}
    // Hands out the scripted values in order, each reduced modulo bound, and 0 once the list is
    // used up; with {2, 0} and bound 3 it returns 2, then 0.
    uint32_t below(uint32_t bound) override {
        const uint32_t v = values_.empty() ? 0 : values_.front();
        if (!values_.empty()) values_.pop_front();
        return v % bound;
    }

private:
    std::deque<uint32_t> values_;
};

}  // namespace

TEST(TransitionStyles, OnlyOneToOneHundredFiftyAreStylesAndEachHasItsName) {
    // Only 1 through 150 are styles; 0, 151 and negatives are rejected and have empty names.
    EXPECT_FALSE(isTransitionStyle(0));
    EXPECT_FALSE(isTransitionStyle(151));
    EXPECT_FALSE(isTransitionStyle(-118));
    EXPECT_TRUE(isTransitionStyle(1));
    EXPECT_TRUE(isTransitionStyle(150));
    EXPECT_EQ(transitionStyleName(1), "Expand from right");
    EXPECT_EQ(transitionStyleName(76), "Unven shred from bottom");
    EXPECT_EQ(transitionStyleName(118), "Fade");
    EXPECT_EQ(transitionStyleName(134), "Push and sqeeze down");
    EXPECT_EQ(transitionStyleName(150), "Rotational star");
    EXPECT_EQ(transitionStyleName(0), "");
    EXPECT_EQ(transitionStyleName(151), "");
}

// Both ends bit for bit, on an odd size that splits nothing evenly and on an ordinary one.
TEST(TransitionFrames, EveryStyleStartsAtTheOldPictureAndEndsAtTheNew) {
    // 37 x 23 divides by neither 2 nor 8, so rounding at the splits is exercised as well as the
    // even 160 x 120.
    for (auto [w, h] : {std::pair{37, 23}, std::pair{160, 120}}) {
        const Pictures p(w, h);
        for (int style = 1; style <= kTransitionStyleCount; ++style) {
            SCOPED_TRACE(styleLabel(style) + " at " + std::to_string(w) + "x" + std::to_string(h));
            ASSERT_EQ(p.frame(style, 0.0).pixels(), p.oldOne.pixels());
            ASSERT_EQ(p.frame(style, 1.0).pixels(), p.newOne.pixels());
            // Progress below 0 or above 1 must render exactly like the nearest end.
            ASSERT_EQ(p.frame(style, -0.5).pixels(), p.oldOne.pixels());
            ASSERT_EQ(p.frame(style, 1.5).pixels(), p.newOne.pixels());
        }
    }
}

TEST(TransitionFrames, HalfwayEveryStyleShowsBothPictures) {
    for (auto [w, h] : {std::pair{37, 23}, std::pair{160, 120}}) {
        const Pictures p(w, h);
        for (int style = 1; style <= kTransitionStyleCount; ++style) {
            SCOPED_TRACE(styleLabel(style) + " at " + std::to_string(w) + "x" + std::to_string(h));
            const Bitmap32 f = p.frame(style, 0.5);
            ASSERT_EQ(f.width(), w);
            ASSERT_EQ(f.height(), h);
            EXPECT_NE(f.pixels(), p.oldOne.pixels());
            EXPECT_NE(f.pixels(), p.newOne.pixels());
            // The fade mixes every pixel, so no blue byte matches either tag; its halfway frame is
            // checked against blendRow instead.
            if (style == kFadeStyle) continue;  // every pixel a mix, checked on its own
            // Each picture must fill at least 2% of the halfway frame, so a style that has barely
            // started or already finished fails.
            EXPECT_GE(share(f, kOldTag), 0.02);
            EXPECT_GE(share(f, kNewTag), 0.02);
        }
    }
}

// Except in the styles that overshoot and come back, the new picture never loses ground.
TEST(TransitionFrames, TheNewPictureOnlyGainsGround) {
    const Pictures p(160, 120);
    for (int style = 1; style <= kTransitionStyleCount; ++style) {
        if (style == kFadeStyle || bounces(style)) continue;
        SCOPED_TRACE(styleLabel(style));
        double before = 0;
        for (double progress : {0.2, 0.4, 0.6, 0.8}) {
            const double now = share(p.frame(style, progress), kNewTag);
            // A drop of up to 0.01 is tolerated between the samples at 0.2, 0.4, 0.6 and 0.8.
            EXPECT_GE(now, before - 0.01) << "at " << progress;
            before = now;
        }
    }
}

// A pixel the bounce has given to the new picture goes back to the old one
// for a while; without the bounce it never does.
TEST(TransitionFrames, BounceGivesGroundBackBeforeItSettles) {
    const Pictures p(160, 120);
    // Steps through 39 frames at progress 1/40 to 39/40 and, in each frame, counts the pixels that
    // were new in some earlier frame but now show the old picture again.
    auto pixelsRetaken = [&](int style) {
        std::vector<bool> wasNew(160 * 120, false);
        int retaken = 0;
        for (int step = 1; step < 40; ++step) {
            const Bitmap32 f = p.frame(style, step / 40.0);
            for (size_t i = 0; i < wasNew.size(); ++i) {
                const bool isNew = blueOf(f.pixels()[i]) == kNewTag;
                retaken += wasNew[i] && !isNew;
                wasNew[i] = wasNew[i] || isNew;
            }
        }
        return retaken;
    };
    for (int style : kBounceStyles) EXPECT_GT(pixelsRetaken(style), 100) << styleLabel(style);
    // Style 89 does not bounce, so it must never give a pixel back.
    EXPECT_EQ(pixelsRetaken(89), 0);
}

// Where the new picture shows first: a box at the side a style starts from
// against one at the side it reaches last.
TEST(TransitionFrames, EachStyleStartsWhereItsNameSays) {
    constexpr int W = 160, H = 120;
    // With W = 160 and H = 120 each edge box is 20 columns or 15 rows deep, and each corner box is
    // 20 x 15.
    const Box L{0, 0, W / 8, H}, R{W - W / 8, 0, W, H}, T{0, 0, W, H / 8}, B{0, H - H / 8, W, H};
    // The central box spans x 60 to 100 and y 45 to 75.
    const Box C{W * 3 / 8, H * 3 / 8, W * 5 / 8, H * 5 / 8};
    const Box V{W * 7 / 16, 0, W * 9 / 16, H}, Hz{0, H * 7 / 16, W, H * 9 / 16};  // the middle lines
    const Box TL{0, 0, W / 8, H / 8}, TR{W - W / 8, 0, W, H / 8}, BL{0, H - H / 8, W / 8, H},
        BR{W - W / 8, H - H / 8, W, H};
    struct Case {
        int style;
        double progress;
        Box first, last;
    };
    // Each case names the box expected to turn new first and the box expected to turn new last, at
    // a progress chosen per style.
    const Case cases[] = {
        {1, 0.3, R, L},      {2, 0.3, L, R},      {3, 0.3, R, L},     {4, 0.3, L, R},     {5, 0.3, L, R},
        {6, 0.3, R, L},      {7, 0.3, R, L},      {8, 0.3, L, R},     {9, 0.3, L, C},     {10, 0.3, C, L},
        {11, 0.3, C, L},     {12, 0.3, R, C},     {13, 0.3, L, C},    {14, 0.3, L, R},    {15, 0.3, R, L},
        {16, 0.3, R, L},     {17, 0.3, L, R},     {18, 0.3, B, T},    {19, 0.3, T, B},    {20, 0.3, B, T},
        {21, 0.3, T, B},     {22, 0.3, T, B},     {23, 0.3, B, T},    {24, 0.3, B, T},    {25, 0.3, T, B},
        {26, 0.3, B, C},     {27, 0.3, C, T},     {28, 0.3, C, B},    {29, 0.3, T, C},    {30, 0.3, B, C},
        {31, 0.3, T, B},     {32, 0.3, B, T},     {35, 0.3, BR, TL},  {36, 0.3, TR, BL},  {37, 0.3, TL, BR},
        {38, 0.3, BL, TR},   {39, 0.3, BR, TL},   {40, 0.3, TR, BL},  {41, 0.3, TL, BR},  {42, 0.3, BL, TR},
        {43, 0.3, TL, BR},   {44, 0.3, BL, TR},   {45, 0.3, BR, TL},  {46, 0.3, TR, BL},  {47, 0.3, BR, TL},
        {48, 0.3, TR, BL},   {49, 0.3, TL, BR},   {50, 0.3, BL, TR},  {51, 0.3, TL, C},   {52, 0.3, C, TL},
        {53, 0.3, C, TL},    {54, 0.3, TL, C},    {55, 0.3, BR, C},   {56, 0.3, TR, C},   {57, 0.3, BL, C},
        {58, 0.3, L, R},     {59, 0.3, R, L},     {60, 0.4, R, L},    {61, 0.4, L, R},    {62, 0.3, L, R},
        {63, 0.3, R, L},     {65, 0.4, R, L},     {66, 0.4, L, R},    {67, 0.4, V, L},    {68, 0.5, L, V},
        {69, 0.3, T, B},     {70, 0.3, B, T},     {71, 0.4, B, T},    {72, 0.4, T, B},    {73, 0.3, T, B},
        {74, 0.3, B, T},     {76, 0.4, B, T},     {77, 0.4, T, B},    {78, 0.5, Hz, T},   {79, 0.5, B, Hz},
        {80, 0.3, TL, BR},   {81, 0.3, TR, BL},   {82, 0.3, BL, TR},  {83, 0.3, BR, TL},  {84, 0.3, C, TL},
        {85, 0.3, TL, C},    {86, 0.5, BR, TL},   {87, 0.5, TR, BL},  {88, 0.5, BL, TR},  {89, 0.5, TL, BR},
        {90, 0.5, TL, BR},   {91, 0.5, BL, TR},   {92, 0.5, TR, BL},  {93, 0.5, BR, TL},  {100, 0.4, BR, TL},
        {101, 0.4, TR, BL},  {102, 0.4, BL, TR},  {103, 0.4, TL, BR}, {108, 0.4, C, TL},  {109, 0.4, TL, C},
        {110, 0.3, TL, BR},  {111, 0.3, TR, BL},  {112, 0.3, BL, TR}, {113, 0.3, BR, TL}, {117, 0.4, BR, TL},
        {119, 0.75, T, L},   {120, 0.75, B, L},   {121, 0.75, T, R},  {122, 0.75, B, R},  {123, 0.4, R, L},
        {124, 0.4, L, R},    {125, 0.4, B, T},    {126, 0.4, T, B},   {128, 0.3, L, R},   {129, 0.3, R, L},
        {130, 0.3, L, R},    {131, 0.3, R, L},    {132, 0.3, T, B},   {133, 0.3, B, T},   {134, 0.3, T, B},
        {135, 0.3, B, T},    {138, 0.4, L, R},    {139, 0.4, R, L},   {140, 0.4, T, B},   {141, 0.4, B, T},
        {143, 0.25, TR, BL}, {144, 0.25, TL, BR}, {145, 0.4, L, R},   {146, 0.4, R, L},   {147, 0.4, T, B},
        {148, 0.4, B, T},
    };
    const Pictures p(W, H);
    for (const Case& c : cases) {
        SCOPED_TRACE(styleLabel(c.style));
        const Bitmap32 f = p.frame(c.style, c.progress);
        // The first box must lead by at least 0.4 of share, so 0.9 against 0.5 passes while 0.9
        // against 0.6 fails.
        EXPECT_GE(newShare(f, c.first) - newShare(f, c.last), 0.4);
    }
}

TEST(TransitionFrames, RevealFromLeftHalfwayShowsTheNewLeftHalfInPlace) {
    const Pictures p(64, 48);
    // At 0.5, style 5 shows the new picture in columns 0 to 31 and the old one in 32 to 63,
    // neither one moved.
    const Bitmap32 f = p.frame(5, 0.5);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(f.pixel(x, y), (x < 32 ? p.newOne : p.oldOne).pixel(x, y)) << x << "," << y;
}

TEST(TransitionFrames, FadeHalfwayIsTheRoundedAverageOfBlendRow) {
    const Pictures p(37, 23);
    const Bitmap32 f = p.frame(kFadeStyle, 0.5);
    std::vector<uint32_t> expected(37);
    for (int y = 0; y < 23; ++y) {
        // The new row goes first and the old row second, with weight 128; the fade's halfway frame
        // must equal this row for row, bit for bit.
        blendRow(p.newOne.row(y), p.oldOne.row(y), expected.data(), 37, 128);
        ASSERT_EQ(std::vector<uint32_t>(f.row(y), f.row(y) + 37), expected) << "row " << y;
    }
}

// The new picture's right half has come in from the left and the old one's
// left half has moved over to the right.
TEST(TransitionFrames, PushRightHalfwayMovesBothPicturesByHalfTheWidth) {
    const Pictures p(64, 48);
    // Column 0 shows new column 32 and column 32 shows old column 0, so both pictures have moved
    // right by 32.
    const Bitmap32 f = p.frame(128, 0.5);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(f.pixel(x, y), x < 32 ? p.newOne.pixel(x + 32, y) : p.oldOne.pixel(x - 32, y)) << x << "," << y;
}

// The whole new picture squeezed into the right half, nearest pixel, its
// first and last columns kept; the old picture untouched on the left.
TEST(TransitionFrames, ExpandFromRightHalfwaySqueezesTheWholeNewPictureIntoTheRightHalf) {
    const Pictures p(64, 48);
    const Bitmap32 f = p.frame(1, 0.5);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The right half's 32 columns sample all 64 new columns through stretchSource; the two
            // checks below pin the ends, 0 to 0 and 31 to 63.
            const uint32_t expected = x < 32 ? p.oldOne.pixel(x, y) : p.newOne.pixel(stretchSource(x - 32, 32, 64), y);
            ASSERT_EQ(f.pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(f.pixel(32, 5), p.newOne.pixel(0, 5));
    EXPECT_EQ(f.pixel(63, 5), p.newOne.pixel(63, 5));
}

TEST(TransitionFrames, RandomLookingStylesRepeatForOneSeedAndChangeWithAnother) {
    const Pictures p(160, 120);
    // These styles depend on the seed: the same seed must repeat the frame, and seeds 1 and 2 must
    // differ at progress 0.45.
    for (int style : {65, 78, 100, 109, 117, 123, 127, 138, 142}) {
        SCOPED_TRACE(styleLabel(style));
        EXPECT_EQ(p.frame(style, 0.45, 1).pixels(), p.frame(style, 0.45, 1).pixels());
        EXPECT_NE(p.frame(style, 0.45, 1).pixels(), p.frame(style, 0.45, 2).pixels());
    }
}

TEST(TransitionFrames, BothRowPathsRenderEveryStyleAlike) {
    // Without SSE2 only the plain path exists, so there is nothing to compare.
    if (!rowPathAvailable(RowPath::sse2)) GTEST_SKIP() << "no SSE2 on this processor";
    const Pictures p(37, 23);
    for (int style = 1; style <= kTransitionStyleCount; ++style) {
        SCOPED_TRACE(styleLabel(style));
        Bitmap32 plain, sse2;
        // The same style, seed 3 and odd progress 0.37 go through both row paths, and the frames
        // must match bit for bit.
        renderTransition(p.oldOne, p.newOne, {style, 3}, 0.37, plain, RowPath::plain);
        renderTransition(p.oldOne, p.newOne, {style, 3}, 0.37, sse2, RowPath::sse2);
        ASSERT_EQ(plain.pixels(), sse2.pixels());
    }
}

TEST(TransitionFrames, NoStyleRendersAsTheFadeAndUnequalSizesGiveTheNewPicture) {
    const Pictures p(37, 23);
    // Any out-of-range style, 0 or 151, renders exactly as the fade.
    EXPECT_EQ(p.frame(151, 0.3).pixels(), p.frame(kFadeStyle, 0.3).pixels());
    EXPECT_EQ(p.frame(0, 0.3).pixels(), p.frame(kFadeStyle, 0.3).pixels());
    Bitmap32 out;
    const Bitmap32 smaller = picture(20, 10, kOldTag);
    // When the two pictures differ in size, the output is the new picture unchanged, whatever the
    // style and progress.
    renderTransition(smaller, p.newOne, {5, 0}, 0.3, out);
    EXPECT_EQ(out.pixels(), p.newOne.pixels());
}

TEST(TransitionClock, ProgressIsTheElapsedShareOfTheDuration) {
    // Progress is elapsed over duration, capped at 1: 250 of 1000 gives 0.25, 4000 of 1000 gives
    // 1.0, and a zero duration gives 1.0 at once.
    EXPECT_EQ(transitionProgress(1000, 0), 0.0);
    EXPECT_EQ(transitionProgress(1000, 250), 0.25);
    EXPECT_EQ(transitionProgress(1000, 1000), 1.0);
    EXPECT_EQ(transitionProgress(1000, 4000), 1.0);
    EXPECT_EQ(transitionProgress(0, 0), 1.0);
}

TEST(TransitionChoice, EffectsLimitTheChoiceToTheirCodesModulo256) {
    SeededRandom random(12345);
    std::set<int> seen;
    // Each character of the effects string is a style code; 200 draws from {118, 136} must yield
    // both of them and nothing else.
    for (int i = 0; i < 200; ++i) seen.insert(chooseTransitionStyle(std::wstring{wchar_t(118), wchar_t(136)}, random));
    EXPECT_EQ(seen, (std::set<int>{118, 136}));
    // Codes are taken modulo 256, so 374 picks style 118.
    EXPECT_EQ(chooseTransitionStyle(std::wstring(1, wchar_t(118 + 256)), random), 118);
    // The character the random source points at decides.
    ScriptedRandom scripted({2, 0});
    const std::wstring effects{wchar_t(5), wchar_t(6), wchar_t(7)};
    // With three characters, the scripted values 2 and 0 pick the third character, 7, and then the
    // first, 5.
    EXPECT_EQ(chooseTransitionStyle(effects, scripted), 7);
    EXPECT_EQ(chooseTransitionStyle(effects, scripted), 5);
}

TEST(TransitionChoice, NoEffectsMeansAnyOfTheStyles) {
    SeededRandom random(99);
    std::set<int> seen;
    // An empty string draws from all styles; with this seed, 5000 draws must reach every one of
    // the 150.
    for (int i = 0; i < 5000; ++i) seen.insert(chooseTransitionStyle(L"", random));
    EXPECT_EQ(seen.size(), 150u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 150);
}
