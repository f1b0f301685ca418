// Hints: which side of the pointer the bubble opens to at the screen's edges,
// the bubble's shapes, when a hint shows and goes, and what comment showers show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actions/HintBubble.h"
#include "actions/HintTracker.h"
#include "app/OrbForm.h"
#include "controls/OrbButton.h"
#include "controls/OrbCommentShower.h"
#include "core/Picture.h"

using namespace orb;

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
using P = TOrbPosition;

const char* nameOf(P p) {
    switch (p) {
        case P::apsLeftTop: return "left-top";
        case P::apsLeftBottom: return "left-bottom";
        case P::apsRightTop: return "right-top";
        case P::apsRightBottom: return "right-bottom";
    }
    return "?";
}

}  // namespace

TEST(HintPlacement, TheBubbleOpensToThePreferredSideUnlessAnEdgeIsInTheWay) {
    struct Case {
        const char* where;
        P preferred;
        IntPoint pointer;
        P expected;
    };
    // A bubble of 200 x 60: it needs 200 pixels beside the pointer and 70 above or below it.
    const Case cases[] = {
        {"middle of the screen", P::apsLeftTop, {500, 400}, P::apsLeftTop},
        {"middle of the screen", P::apsLeftBottom, {500, 400}, P::apsLeftBottom},
        {"middle of the screen", P::apsRightTop, {500, 400}, P::apsRightTop},
        {"middle of the screen", P::apsRightBottom, {500, 400}, P::apsRightBottom},
        {"left edge", P::apsLeftTop, {199, 400}, P::apsRightTop},
        {"left edge, just room", P::apsLeftBottom, {200, 400}, P::apsLeftBottom},
        {"right edge", P::apsRightBottom, {825, 400}, P::apsLeftBottom},
        {"right edge, just room", P::apsRightTop, {824, 400}, P::apsRightTop},
        {"top edge", P::apsRightTop, {500, 69}, P::apsRightBottom},
        {"top edge, just room", P::apsLeftTop, {500, 70}, P::apsLeftTop},
        {"bottom edge", P::apsRightBottom, {500, 699}, P::apsRightTop},
        {"bottom edge, just room", P::apsLeftBottom, {500, 698}, P::apsLeftBottom},
        {"top-left corner", P::apsLeftTop, {5, 5}, P::apsRightBottom},
        {"bottom-right corner", P::apsRightBottom, {1020, 760}, P::apsLeftTop},
        {"top-right corner", P::apsLeftTop, {1020, 5}, P::apsLeftBottom},
        {"bottom-left corner", P::apsRightTop, {5, 760}, P::apsRightTop},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseHintDirection(c.preferred, c.pointer, 200, 60, kScreenW, kScreenH), c.expected)
            << c.where << ", preferring " << nameOf(c.preferred);
    }
}

TEST(HintPlacement, ABubbleTallerThanEitherRoomTakesTheLargerOne) {
    // 500 pixels high on a 768-pixel screen: it fits neither above nor below a pointer in the middle.
    EXPECT_EQ(ChooseHintDirection(P::apsRightTop, {300, 300}, 200, 500, kScreenW, kScreenH), P::apsRightBottom);
    EXPECT_EQ(ChooseHintDirection(P::apsRightBottom, {300, 500}, 200, 500, kScreenW, kScreenH), P::apsRightTop);
}

TEST(HintPlacement, TheWindowSitsBesideThePointerWithRoomForTheShadow) {
    struct Case {
        P direction;
        IntRect window;
    };
    // Pointer (500, 400), bubble 200 x 60, shadow 4.
    const Case cases[] = {
        {P::apsLeftTop, {300, 330, 504, 390}},
        {P::apsLeftBottom, {300, 410, 504, 474}},
        {P::apsRightTop, {500, 330, 704, 390}},
        {P::apsRightBottom, {500, 410, 704, 474}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hintWindowRect(c.direction, {500, 400}, 200, 60, 4), c.window) << nameOf(c.direction);
    int w = 0, h = 0;
    hintBubbleSize(100, 30, w, h);
    EXPECT_EQ(w, 116);
    EXPECT_EQ(h, 54);
    EXPECT_EQ(hintTextWidthLimit(1024), 496);
}

TEST(HintBubbleShape, ThePointersTipIsTheWindowCornerNearestTheMouse) {
    struct Case {
        P direction;
        IntPoint tip;  // in the window, 200 x 60 plus a shadow of 4
        IntRect body;
    };
    const Case cases[] = {
        {P::apsLeftTop, {200, 60}, {0, 0, 200, 48}},
        {P::apsLeftBottom, {200, 0}, {0, 12, 200, 60}},
        {P::apsRightTop, {0, 60}, {0, 0, 200, 48}},
        {P::apsRightBottom, {0, 0}, {0, 12, 200, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.direction));
        const int height = c.direction == P::apsLeftTop || c.direction == P::apsRightTop ? 60 : 64;
        const HintBubbleLayout l = hintBubbleLayout(c.direction, 204, height, 4);
        EXPECT_EQ(l.pointer[2], c.tip);
        EXPECT_EQ(l.body, c.body);
        EXPECT_EQ(l.roundRect, (IntRect{c.body.left, c.body.top, c.body.right + 1, c.body.bottom + 1}));
        EXPECT_EQ(l.textRect, (IntRect{8, c.body.top + 6, 192, c.body.bottom}));
        // The pointer's foot stands on the body's edge, 8 pixels wide.
        EXPECT_EQ(l.pointer[1].x - l.pointer[0].x, 8);
        EXPECT_EQ(l.pointer[0].y, l.pointer[1].y);
        EXPECT_TRUE(l.pointer[0].y == l.body.top || l.pointer[0].y == l.body.bottom - 1);
        // The shadow lies 4 pixels down and right of the body.
        ASSERT_TRUE(l.shadow);
        EXPECT_EQ(l.shadowRoundRect.left, 4);
        EXPECT_EQ(l.shadowRoundRect.right, 204);
        EXPECT_EQ(l.shadowRoundRect.top, l.body.top + 4);
        EXPECT_EQ(l.shadowRoundRect.bottom, l.body.bottom + 4);
    }
}

TEST(HintBubbleShape, TheOutlineLeavesAGapWhereThePointerStands) {
    const HintBubbleLayout l = hintBubbleLayout(P::apsRightTop, 100, 50, 0);
    EXPECT_FALSE(l.shadow);
    // Body (0, 0, 100, 38); pointer (10, 37), (18, 37), tip (0, 50).
    const std::vector<std::pair<IntPoint, IntPoint>> expected = {
        {{0, 5}, {0, 32}},    {{99, 5}, {99, 32}}, {{5, 0}, {94, 0}},   {{5, 37}, {9, 37}},
        {{18, 37}, {94, 37}}, {{10, 37}, {0, 50}}, {{18, 37}, {0, 50}},
    };
    ASSERT_EQ(l.outline.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(l.outline[i].from, expected[i].first) << i;
        EXPECT_EQ(l.outline[i].to, expected[i].second) << i;
    }
    ASSERT_EQ(l.corners.size(), 4u);
    EXPECT_EQ(l.corners[3].box, (IntRect{89, 27, 99, 37}));  // the bottom-right box ends one pixel inside
}

namespace {

// Records what the tracker asks for; the test plays the clock.
struct FakeDisplay final : HintDisplay {
    void showHint(const Control& c, const std::wstring& text) override {
        shown = &c;
        this->text = text;
        ++shows;
    }
    void hideHint() override {
        shown = nullptr;
        ++hides;
    }
    void startCountdown(int32_t ms) override { countdown = ms; }
    void stopCountdown() override { countdown = 0; }
    int32_t elapse() {  // the countdown runs out
        int32_t was = countdown;
        countdown = 0;
        return was;
    }
    const Control* shown = nullptr;
    std::wstring text;
    int shows = 0, hides = 0;
    int32_t countdown = 0;
};

struct Page {
    Page() {
        for (auto* b : {&first, &second, &silent}) b->setParent(&form);
        first.setHint(L"Opens the read-me|The read-me opens beside the menu");
        second.setHint(L"Plays music");
        first.setShowHint(true);
        second.setShowHint(true);
        silent.setHint(L"Never shown");
        silent.setShowHint(false);
    }
    ~Page() {
        for (auto* b : {&first, &second, &silent}) b->setParent(nullptr);
    }
    TOrbForm form{nullptr};
    TOrbButton first{nullptr}, second{nullptr}, silent{nullptr};
};

}  // namespace

TEST(HintTiming, AHintComesAfterThePauseAndGoesWhenThePointerMovesAway) {
    Page page;
    FakeDisplay display;
    HintTracker tracker(display, HintPauses{500, 2500, 100});

    tracker.pointerOver(&page.first);
    EXPECT_EQ(display.countdown, 500);
    EXPECT_EQ(display.shows, 0);
    tracker.pointerOver(&page.first);  // moving within the control changes nothing
    EXPECT_EQ(display.elapse(), 500);
    tracker.countdownElapsed();
    EXPECT_EQ(display.shown, &page.first);
    EXPECT_EQ(display.text, L"Opens the read-me");  // the short part
    EXPECT_EQ(display.countdown, 2500);

    // Straight to the next control: the hint goes, the next comes after the short pause.
    tracker.pointerOver(&page.second);
    EXPECT_EQ(display.shown, nullptr);
    EXPECT_EQ(display.hides, 1);
    EXPECT_EQ(display.countdown, 100);
    tracker.countdownElapsed();
    EXPECT_EQ(display.shown, &page.second);

    // The hide pause ends it; it does not come back while the pointer stays.
    tracker.countdownElapsed();
    EXPECT_EQ(display.shown, nullptr);
    tracker.pointerOver(&page.second);
    EXPECT_EQ(display.countdown, 0);

    // Off our windows, then back: the full pause again.
    tracker.pointerOver(nullptr);
    tracker.pointerOver(&page.first);
    EXPECT_EQ(display.countdown, 500);
}

TEST(HintTiming, PressingEndsTheHintAndControlsWithoutHintsShowNone) {
    Page page;
    FakeDisplay display;
    HintTracker tracker(display, HintPauses{500, 2500, 100});
    tracker.pointerOver(&page.first);
    tracker.pressed();  // a click before the pause is over: no hint at all
    EXPECT_EQ(display.countdown, 0);
    tracker.countdownElapsed();
    EXPECT_EQ(display.shows, 0);

    tracker.pointerOver(&page.silent);  // ShowHint off
    EXPECT_EQ(display.countdown, 0);
    EXPECT_EQ(tracker.target(), nullptr);
    tracker.pointerOver(&page.form);  // the page itself has no hint
    EXPECT_EQ(tracker.target(), nullptr);

    // A pause of 0 shows at once.
    HintTracker eager(display, HintPauses{0, 2500, 100});
    eager.pointerOver(&page.second);
    EXPECT_EQ(display.shown, &page.second);
    eager.forget(&page.second);
    EXPECT_EQ(display.shown, nullptr);
}

TEST(HintTiming, ControlsFollowTheirParentsSettingUntilToldTheirOwn) {
    Page page;
    TOrbButton follower(nullptr);
    follower.setParent(&page.form);
    follower.setHint(L"From the page");
    EXPECT_TRUE(follower.parentShowHint);
    page.form.setShowHint(false);
    EXPECT_EQ(hintControlFor(&follower), nullptr);
    page.form.setShowHint(true);
    EXPECT_EQ(hintControlFor(&follower), &follower);
    follower.setShowHint(false);  // its own word now
    EXPECT_FALSE(follower.parentShowHint);
    EXPECT_EQ(hintControlFor(&follower), nullptr);
    follower.setParent(nullptr);

    EXPECT_EQ(shortHintOf(L"short|long"), L"short");
    EXPECT_EQ(longHintOf(L"short|long"), L"long");
    EXPECT_EQ(longHintOf(L"only"), L"only");
}

TEST(HintTiming, ThePointFindsTheTopmostVisibleControlDisabledOnesToo) {
    Page page;
    page.first.setBounds(10, 10, 100, 40);
    page.second.setBounds(50, 20, 100, 40);  // later in order: on top where they meet
    page.silent.setBounds(300, 10, 50, 50);
    page.silent.setEnabled(false);
    EXPECT_EQ(controlAtPoint(page.form, 20, 15), &page.first);
    EXPECT_EQ(controlAtPoint(page.form, 60, 30), &page.second);
    EXPECT_EQ(controlAtPoint(page.form, 310, 20), &page.silent);
    page.second.setVisible(false);
    EXPECT_EQ(controlAtPoint(page.form, 60, 30), &page.first);
    EXPECT_EQ(controlAtPoint(page.form, 500, 300), &page.form);
}

namespace {

std::unique_ptr<Graphic> bitmapOf(const char* bytes) {
    auto g = GraphicRegistry::instance().create("TBitmap");
    g->setFileBytes(std::vector<uint8_t>(bytes, bytes + std::strlen(bytes)));
    return g;
}

// Showers and controls as a stream makes them: owned by the form, on it.
struct ShowerPage {
    template <class T>
    T& add() {
        auto& c = static_cast<T&>(form.insertComponent(std::make_unique<T>(&form)));
        c.setParent(&form);
        return c;
    }
    TOrbForm form{nullptr};
};

}  // namespace

TEST(CommentShowers, ShowTheHoveredControlsLongHintAndGraphicComment) {
    ShowerPage page;
    auto& text1 = page.add<TOrbCommentShower>();
    auto& pictures = page.add<TOrbGraphicCommentShower>();
    auto& text2 = page.add<TOrbCommentShower>();
    auto& hidden = page.add<TOrbCommentShower>();
    hidden.setVisible(false);
    auto& button = page.add<TOrbButton>();
    button.setHint(L"Read me|Opens the read-me file");
    button.graphicComment.setGraphic(bitmapOf("BM the comment"));
    auto& plain = page.add<TOrbButton>();
    plain.setHint(L"No picture");

    UpdateCommentShowers(page.form, &button);
    EXPECT_EQ(text1.caption(), L"Opens the read-me file");
    EXPECT_EQ(text2.caption(), L"Opens the read-me file");
    EXPECT_EQ(hidden.caption(), L"");
    ASSERT_FALSE(pictures.pic.empty());
    EXPECT_EQ(pictures.pic.graphic()->fileBytes(), button.graphicComment.graphic()->fileBytes());

    UpdateCommentShowers(page.form, &plain);  // a control without a graphic comment empties the picture
    EXPECT_EQ(text1.caption(), L"No picture");
    EXPECT_TRUE(pictures.pic.empty());

    UpdateCommentShowers(page.form, &button);
    UpdateCommentShowers(page.form, nullptr);  // off the menu: nothing to say
    EXPECT_EQ(text1.caption(), L"");
    EXPECT_TRUE(pictures.pic.empty());

    // A control on another parent counts for nothing.
    TOrbForm elsewhere(nullptr);
    TOrbButton stranger(nullptr);
    stranger.setParent(&elsewhere);
    stranger.setHint(L"Elsewhere");
    UpdateCommentShowers(page.form, &stranger);
    EXPECT_EQ(text1.caption(), L"");
    stranger.setParent(nullptr);
}
