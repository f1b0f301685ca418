// Hints on real windows: the bubble's face, outline, pointer and dithered
// shadow over what lies behind it, its opacity, the moment a hint comes and
// goes as the pointer moves, and the comment showers on their page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DibCanvas.h"
#include "actions/win/HintPresenter.h"
#include "actions/win/OrbHintWindow.h"
#include "app/HintAppearance.h"
#include "app/OrbForm.h"
#include "controls/OrbButton.h"
#include "controls/OrbCommentShower.h"
#include "controls/win/DrawnPeers.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/Application.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

constexpr uint32_t kFace = 0x00FFFF, kBorder = 0x0000FF, kShadow = 0x800000, kPage = 0xFFFFFF;

void pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    do {
        Application::instance().processMessages();
        Sleep(5);
    } while (GetTickCount() < end);
}

// A white page filling the top-left of the screen, for the hint to show over.
struct WhitePage {
    WhitePage() {
        form.setColor(kPage);
        form.setClientWidth(600);
        form.setClientHeight(400);
        auto window = std::make_unique<FormWindow>(form, L"THintTestPage");
        hwnd = window->hwnd();
        form.setPeer(std::move(window));
        SetWindowLongPtrW(hwnd, GWL_STYLE, WS_POPUP);
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 600, 400, SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        UpdateWindow(hwnd);
        pump(100);
    }
    TOrbForm form{nullptr};
    HWND hwnd = nullptr;
};

// The hint record set for a plain yellow bubble with a red outline.
void plainLook(int opacity, int shadow, TOrbPosition direction) {
    HintAppearance& a = hintAppearance();
    a.direction = direction;
    a.faceColor = kFace;
    a.borderColor = kBorder;
    a.shadowColor = kShadow;
    a.shadowOffset = shadow;
    a.backgroundStyle = TOrbFillStyle::afsNormal;
    a.opacity = opacity;
    a.font.name = "Arial";
    a.font.setSize(10);
    a.font.color = 0;
}

// The hint window as it shows on the screen.
struct Shot {
    explicit Shot(const HintWindow& w) {
        GetWindowRect(w.hwnd(), &rect);
        canvas = std::make_unique<DibCanvas>(rect.right - rect.left, rect.bottom - rect.top);
        HDC screen = GetDC(nullptr);
        BitBlt(canvas->dc(), 0, 0, canvas->width(), canvas->height(), screen, rect.left, rect.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    }
    uint32_t at(int x, int y) const { return canvas->colorRefAt(x, y); }
    RECT rect{};
    std::unique_ptr<DibCanvas> canvas;
};

}  // namespace

TEST(HintBubblePaint, FaceOutlinePointerAndShadow) {
    WhitePage page;
    plainLook(100, 4, TOrbPosition::apsRightBottom);
    TOrbHintWindow hint;
    hint.ActivateHint(POINT{200, 100}, L"Opens the read-me");
    pump(100);
    ASSERT_TRUE(hint.showing());
    EXPECT_EQ(hint.actualDirection(), TOrbPosition::apsRightBottom);
    Shot shot(hint);
    // Right-bottom: the pointer's tip at the window's top-left, ten pixels below the mouse.
    EXPECT_EQ(shot.rect.left, 200);
    EXPECT_EQ(shot.rect.top, 110);
    const int w = shot.canvas->width(), h = shot.canvas->height();
    const int bodyBottom = h - 4, bodyRight = w - 4, midY = (12 + bodyBottom) / 2;
    EXPECT_EQ(shot.at(3, midY), kFace);    // the face between the outline and the text
    EXPECT_EQ(shot.at(0, midY), kBorder);  // the left edge of the outline
    EXPECT_EQ(shot.at(bodyRight - 1, midY), kBorder);
    EXPECT_EQ(shot.at(w / 2, bodyBottom - 1), kBorder);
    EXPECT_EQ(shot.at(7, 6), kFace);       // inside the pointer
    EXPECT_EQ(shot.at(w - 10, 3), kPage);  // beside the pointer the page shows through
    // The shadow right of the body: every other pixel darkened by the shadow colour.
    const int x = bodyRight + 1, y = midY;
    const uint32_t even = shot.at((x + y) % 2 ? x + 1 : x, y), odd = shot.at((x + y) % 2 ? x : x + 1, y);
    EXPECT_EQ(even, kShadow & kPage);
    EXPECT_EQ(odd, kPage);
}

TEST(HintBubblePaint, WithoutShadowTheWindowIsTheBubblesSizeAndOpacityZeroShowsOnlyThePage) {
    WhitePage page;
    plainLook(100, 0, TOrbPosition::apsLeftTop);
    TOrbHintWindow hint;
    hint.ActivateHint(POINT{400, 300}, L"x");
    RECT r;
    GetWindowRect(hint.hwnd(), &r);
    // The text's size plus 16 and 24, above-left of the pointer: its tip at the bottom-right corner.
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 290);
    EXPECT_GT(r.right - r.left, 16);
    EXPECT_GT(r.bottom - r.top, 24);

    // As between two hints: the first goes, the screen settles for the short pause.
    hint.hide();
    pump(100);
    plainLook(0, 4, TOrbPosition::apsLeftTop);
    hint.ActivateHint(POINT{400, 300}, L"Invisible");
    pump(100);
    Shot shot(hint);
    for (int y = 0; y < shot.canvas->height(); y += 3)
        for (int x = 0; x < shot.canvas->width(); x += 3) ASSERT_EQ(shot.at(x, y), kPage) << x << "," << y;
}

namespace {

// A page with a button that has a hint, a text shower and a graphic shower,
// and the hints of the program watching it.
struct HintedPage {
    HintedPage() {
        form.setColor(kPage);
        form.setClientWidth(600);
        form.setClientHeight(400);
        auto window = std::make_unique<FormWindow>(form, L"THintTestForm");
        hwnd = window->hwnd();
        form.setPeer(std::move(window));
        SetWindowLongPtrW(hwnd, GWL_STYLE, WS_POPUP);
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 600, 400, SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        button.setBounds(50, 50, 120, 40);
        button.setHint(L"Read me|Opens the read-me beside the menu");
        button.setShowHint(true);
        button.graphicComment.setGraphic([] {
            auto g = GraphicRegistry::instance().create("TBitmap");
            g->setFileBytes(test::bmpFile(30, 30, [](int, int) { return 0xFF0000; }));  // red
            return g;
        }());
        shower.setBounds(300, 50, 250, 60);
        shower.font().color = 0;
        shower.font().setSize(14);
        pictures.setAutoSize(false);
        pictures.setBounds(300, 200, 100, 100);
        attachControlPeers(form, hwnd, &DrawnPeerFor);
        UpdateWindow(hwnd);
    }
    ~HintedPage() { presenter.reset(); }
    // Owned by the form and on it, as a stream makes them: the showers are found among its components.
    template <class T>
    T& add() {
        auto& c = static_cast<T&>(form.insertComponent(std::make_unique<T>(&form)));
        c.setParent(&form);
        return c;
    }
    void startHints(HintPauses pauses) { presenter = std::make_unique<HintPresenter>(form, hwnd, true, pauses, &feed); }
    // The pointer to a client point, as the user would move it.
    void moveTo(int x, int y) {
        SetCursorPos(x, y);  // the window sits at the screen's origin
        PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Application::instance().processMessages();
    }
    bool hintShowing() const { return presenter->window() && presenter->window()->showing(); }

    TOrbForm form{nullptr};
    HWND hwnd = nullptr;
    TOrbButton& button = add<TOrbButton>();
    TOrbCommentShower& shower = add<TOrbCommentShower>();
    TOrbGraphicCommentShower& pictures = add<TOrbGraphicCommentShower>();
    CommentShowerFeed feed{form};
    std::unique_ptr<HintPresenter> presenter;
};

}  // namespace

TEST(HintTimingOnWindows, AHintComesAfterTheDelayAndGoesOnTheNextMoveAway) {
    HintedPage page;
    plainLook(100, 4, TOrbPosition::apsRightBottom);
    page.startHints(HintPauses{400, 10000, 100});
    page.moveTo(100, 70);
    pump(150);
    EXPECT_FALSE(page.hintShowing());  // not before the delay
    const DWORD start = GetTickCount();
    while (!page.hintShowing() && GetTickCount() - start < 3000) pump(20);
    ASSERT_TRUE(page.hintShowing());
    RECT r;
    GetWindowRect(page.presenter->window()->hwnd(), &r);
    EXPECT_EQ(r.left, 100);  // beside the pointer, where the rules put it
    EXPECT_EQ(r.top, 80);

    page.moveTo(110, 75);  // within the button: it stays
    pump(50);
    EXPECT_TRUE(page.hintShowing());
    page.moveTo(250, 300);  // away from it
    pump(50);
    EXPECT_FALSE(page.hintShowing());
}

TEST(HintTimingOnWindows, CommentShowersShowWhatThePointerRestsOn) {
    HintedPage page;
    page.startHints(HintPauses{5000, 10000, 100});
    page.moveTo(100, 70);
    pump(50);
    EXPECT_EQ(page.shower.caption(), L"Opens the read-me beside the menu");
    ASSERT_FALSE(page.pictures.pic.empty());

    // Painted on the page: dark text in the shower, the red picture in the graphic shower.
    UpdateWindow(page.hwnd);
    DibCanvas canvas(600, 400);
    static_cast<FormWindow*>(page.form.peer())->paintBackground(canvas.dc());
    paintDrawnChildren(page.form, canvas.dc());
    int ink = 0;
    for (int y = 50; y < 110; ++y)
        for (int x = 300; x < 550; ++x) ink += canvas.colorRefAt(x, y) == 0;
    EXPECT_GT(ink, 20);
    EXPECT_EQ(canvas.colorRefAt(310, 210), 0x0000FFu);

    page.moveTo(250, 300);  // the page itself: no hint to show
    pump(50);
    EXPECT_EQ(page.shower.caption(), L"");
    EXPECT_TRUE(page.pictures.pic.empty());
}
