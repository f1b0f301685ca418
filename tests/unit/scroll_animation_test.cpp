// Frame by frame: where a scroll text's block stands after each tick in every
// direction, and how the text animator's characters pulse, its colours cycle
// and its size follows the text.
#include <gtest/gtest.h>

#include <vector>

#include "core/RandomSource.h"
#include "hosts/OrbScrollText.h"
#include "hosts/OrbTextAnimator.h"
#include "hosts/ScrollTextMotion.h"

using namespace orb;

namespace {

// A 201 x 137 scroll text with one bevel pixel on each side: frame 2, so the
// viewport is (4, 4) to (197, 133), 193 x 129.
struct Scroll {
    explicit Scroll(TOrbScrollTextDirection direction, TAlignment alignment = TAlignment::taLeftJustify) {
        scroll.strings.lines = {L"one line"};
        scroll.setScrollDirection(direction);
        scroll.setAlignment(alignment);
        scroll.setTextExtent(50, 20);
    }
    ScrollOffset after(int ticks) {
        for (int i = 0; i < ticks; ++i) scroll.step();
        return scroll.offset();
    }
    TOrbScrollText scroll{nullptr};
};

}  // namespace

TEST(ScrollTextMotion, EachTickMovesOnePixelAndTheBlockComesRoundAgain) {
    using D = TOrbScrollTextDirection;
    struct Case {
        const char* name;
        D direction;
        TAlignment alignment;
        ScrollOffset start, afterOne, lastInside;
        int ticksToLeave;  // ticks until the block has just left the viewport
    };
    // Viewport 193 x 129, text 50 x 20.
    const Case cases[] = {
        {"up, left aligned", D::asdBottomToTop, TAlignment::taLeftJustify, {0, 129}, {0, 128}, {0, -20}, 149},
        {"up, centred", D::asdBottomToTop, TAlignment::taCenter, {71, 129}, {71, 128}, {71, -20}, 149},
        {"down, right aligned", D::asdTopToBottom, TAlignment::taRightJustify, {143, -20}, {143, -19}, {143, 129}, 149},
        {"to the left", D::asdRightToLeft, TAlignment::taCenter, {193, 0}, {192, 0}, {-50, 0}, 243},
        {"to the right", D::asdLeftToRight, TAlignment::taLeftJustify, {-50, 0}, {-49, 0}, {193, 0}, 243},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scroll s(c.direction, c.alignment);
        EXPECT_EQ(s.scroll.offset(), c.start);
        EXPECT_EQ(s.after(1), c.afterOne);
        EXPECT_EQ(s.after(c.ticksToLeave - 1), c.lastInside);
        // The tick after that starts again instead of moving on.
        EXPECT_EQ(s.after(1), c.start);
        EXPECT_EQ(s.after(1), c.afterOne);
    }
}

TEST(ScrollTextMotion, APictureBesideTheTextNarrowsTheViewport) {
    using L = TOrbGlyphLayout;
    struct Case {
        L side;
        IntRect viewport;
        int pictureX, pictureY;
    };
    // 201 x 137, frame 2, picture 30 x 20: it takes 36 or 26 pixels off its side.
    const Case cases[] = {
        {L::aglGlyphLeft, {40, 4, 197, 133}, 6, 58},
        {L::aglGlyphRight, {4, 4, 161, 133}, 165, 58},
        {L::aglGlyphTop, {4, 30, 197, 133}, 85, 6},
        {L::aglGlyphBottom, {4, 4, 197, 107}, 85, 111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        EXPECT_EQ(scrollViewport(201, 137, 2, 30, 20, c.side), c.viewport);
        int x = 0, y = 0;
        scrollPictureOrigin(201, 137, 2, 30, 20, c.side, x, y);
        EXPECT_EQ(x, c.pictureX);
        EXPECT_EQ(y, c.pictureY);
    }
    // No picture, or one without size, leaves the whole inside to the text.
    EXPECT_EQ(scrollViewport(201, 137, 2, 0, 20, L::aglGlyphLeft), (IntRect{4, 4, 197, 133}));
    // Bevels on both sides of a border: 2 x 3 + 4.
    EXPECT_EQ(scrollViewport(100, 50, scrollFrameWidth(3, 4), 0, 0, L::aglGlyphLeft), (IntRect{12, 12, 88, 38}));
}

TEST(ScrollTextMotion, ChangesThatMoveTheViewportOrTheTextStartTheBlockAgain) {
    Scroll s(TOrbScrollTextDirection::asdRightToLeft);
    const ScrollOffset start = s.scroll.offset();
    s.after(10);
    s.scroll.setBounds(0, 0, 301, 137);  // wider: it enters from the new right edge
    EXPECT_EQ(s.scroll.offset(), (ScrollOffset{293, 0}));
    s.after(10);
    s.scroll.setBounds(5, 5, 301, 137);  // moved, not resized: it keeps going
    EXPECT_EQ(s.scroll.offset(), (ScrollOffset{283, 0}));
    s.scroll.setBounds(0, 0, 201, 137);
    s.after(10);
    s.scroll.strings.setText(L"another text");
    EXPECT_EQ(s.scroll.offset(), start);
    EXPECT_FALSE(s.scroll.textMeasured());  // the new text is measured before it shows
    s.after(10);
    s.scroll.setTextExtent(80, 20);
    EXPECT_EQ(s.scroll.offset(), start);
}

TEST(ScrollTextMotion, TheTimerRunsOnlyWithTextAndWhileActive) {
    TOrbScrollText scroll(nullptr);
    EXPECT_FALSE(scroll.scrolls());  // no lines yet
    scroll.strings.lines = {L"x"};
    EXPECT_TRUE(scroll.scrolls());
    scroll.setActive(false);
    EXPECT_FALSE(scroll.scrolls());
    struct Case {
        int speed;
        uint32_t interval;
    };
    for (Case c : {Case{100, 1}, Case{60, 41}, Case{1, 100}, Case{0, 100}, Case{-5, 100}}) {
        scroll.setSpeed(c.speed);
        EXPECT_EQ(scroll.timerInterval(), c.interval) << c.speed;
    }
}

TEST(TextAnimatorMotion, StartingOffsetsFollowTheStyle) {
    SeededRandom random(7);
    CharacterPulse pulse;
    pulse.start(TOrbTextAnimatorStyle::ataWave, 8, 20, random);
    EXPECT_EQ(pulse.offsets(), (std::vector<int>{0, 7, 14, 18, 20, 18, 14, 7}));
    pulse.start(TOrbTextAnimatorStyle::ataWind, 8, 20, random);
    EXPECT_EQ(pulse.offsets(), (std::vector<int>{0, 2, 5, 7, 10, 12, 15, 17}));
    pulse.start(TOrbTextAnimatorStyle::ataAll, 3, 20, random);
    EXPECT_EQ(pulse.offsets(), (std::vector<int>{0, 0, 0}));
    pulse.start(TOrbTextAnimatorStyle::ataRandom, 200, 5, random);
    bool reachesSwing = false;
    for (int o : pulse.offsets()) {
        EXPECT_GE(o, 0);
        EXPECT_LE(o, 5);
        reachesSwing |= o == 5;
    }
    EXPECT_TRUE(reachesSwing);
    EXPECT_EQ(pulse.directions(), std::vector<int>(200, 1));
    pulse.start(TOrbTextAnimatorStyle::ataWave, 0, 20, random);  // an empty caption
    EXPECT_TRUE(pulse.offsets().empty());
}

TEST(TextAnimatorMotion, EveryTickSwingsTwoPointsAndTurnsAtTheEnds) {
    SeededRandom random(1);
    CharacterPulse pulse;
    pulse.start(TOrbTextAnimatorStyle::ataWind, 4, 5, random);  // 0, 1, 2, 3
    const std::vector<std::vector<int>> frames = {
        {2, 3, 4, 5}, {4, 5, 4, 3}, {4, 3, 2, 1}, {2, 1, 0, 1}, {0, 1, 2, 3}, {2, 3, 4, 5},
    };
    for (size_t tick = 0; tick < frames.size(); ++tick) {
        pulse.step(5);
        EXPECT_EQ(pulse.offsets(), frames[tick]) << "tick " << tick + 1;
    }
}

TEST(TextAnimatorMotion, TheColourRunsToTheEndColourAndBack) {
    ColourCycle cycle;
    cycle.setColours(0x000000, 0xFFFFFF);
    std::vector<Rgb> seen;
    for (int i = 0; i < 520; ++i) seen.push_back(cycle.next());
    EXPECT_EQ(seen[0], 0x000000u);
    EXPECT_EQ(seen[1], 0x010101u);
    EXPECT_EQ(seen[255], 0xFFFFFFu);  // reverses here
    EXPECT_EQ(seen[256], 0xFEFEFEu);
    EXPECT_EQ(seen[510], 0x000000u);  // and here
    EXPECT_EQ(seen[511], 0x010101u);

    // A channel with less to go arrives early and waits for the others.
    cycle.setColours(0x000010, 0x0000FF00 | 0x12);
    for (int i = 0; i < 3; ++i) cycle.next();
    EXPECT_EQ(cycle.next(), 0x00000312u);  // step 3: red done (+2), green at 3
    cycle.setColours(0x123456, 0x123456);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(cycle.next(), 0x123456u);
}

TEST(TextAnimatorModel, SizesItselfToItsMeasuredTextAndSnapsBack) {
    TOrbTextAnimator animator(nullptr);
    animator.setCaption(L"Hello");
    EXPECT_FALSE(animator.measured());
    EXPECT_EQ(animator.offsets().size(), 5u);
    animator.setBounds(10, 20, 300, 100);
    animator.setCharacterExtents({12, 10, 6, 6, 11}, 27);
    EXPECT_EQ(animator.totalWidth(), 45);
    EXPECT_EQ(animator.width(), 45);
    EXPECT_EQ(animator.height(), 27);
    EXPECT_EQ(animator.left(), 10);
    animator.setBounds(30, 40, 200, 200);  // a resize snaps back, the move stays
    EXPECT_EQ(animator.width(), 45);
    EXPECT_EQ(animator.height(), 27);
    EXPECT_EQ(animator.left(), 30);

    animator.setStyle(TOrbTextAnimatorStyle::ataWave);
    EXPECT_TRUE(animator.measured());  // the sizes stay what they were
    EXPECT_EQ(animator.offsets(), (std::vector<int>{0, 11, 19, 19, 11}));
    for (auto change :
         {+[](TOrbTextAnimator& a) { a.setSwing(30); },
          +[](TOrbTextAnimator& a) { a.setTextMode(TOrbTextRenderMode::atmAntiAlias); },
          +[](TOrbTextAnimator& a) { a.font().setSize(14); }, +[](TOrbTextAnimator& a) { a.setCaption(L"Other"); }}) {
        animator.setCharacterExtents({1, 1, 1, 1, 1}, 10);
        change(animator);
        EXPECT_FALSE(animator.measured());
    }
    EXPECT_EQ(animator.largestSize(), 14 + 30 - 1);

    animator.setCaption(L"");
    animator.setCharacterExtents({}, 27);
    EXPECT_EQ(animator.width(), 0);
    EXPECT_EQ(animator.height(), 0);
}
