// HTML labels on a page, painted the way the window composes them and
// clicked through the window's messages: text shows where the renderer put
// it and nothing else covers the page, opacity lets the page through, links
// take a new link colour in cells too, and a click on a command link reaches
// the dispatcher while a click on plain text does nothing.
#include <gtest/gtest.h>

#include <map>

#include "DibCanvas.h"
#include "FakeActionSystem.h"
#include "app/OrbForm.h"
#include "controls/OrbHtmlLabel.h"
#include "controls/win/DrawnPeers.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

constexpr Color kPage = 0x00008000;  // green, as 0x00BBGGRR
constexpr Color kRed = 0x000000FF, kBlue = 0x00FF0000;
constexpr int kLeft = 20, kTop = 30, kCanvas = 320;

struct Scene {
    explicit Scene(std::vector<std::wstring> markup) {
        form.setColor(kPage);
        form.setClientWidth(kCanvas);
        form.setClientHeight(kCanvas);
        form.pageCount = 2;
        form.pages.lines = {L"Start", L"Second", L"Third"};
        auto window = std::make_unique<FormWindow>(form, L"THtmlLabelPaintTest");
        hwnd = window->hwnd();
        form.setPeer(std::move(window));
        label.setParent(&form);
        label.setBounds(kLeft, kTop, 260, 200);
        label.setHtml(std::move(markup));
        attachControlPeers(form, hwnd, &DrawnPeerFor);
    }
    ~Scene() { label.setParent(nullptr); }
    void paint() {
        canvas.fill(0);
        static_cast<FormWindow*>(form.peer())->paintBackground(canvas.dc());
        paintDrawnChildren(form, canvas.dc());
    }
    Color at(int x, int y) const { return static_cast<Color>(canvas.colorRefAt(x, y)); }
    // How often each colour shows inside the label.
    std::map<Color, int> colours() const {
        std::map<Color, int> seen;
        for (int y = label.top(); y < label.top() + label.height(); ++y)
            for (int x = label.left(); x < label.left() + label.width(); ++x) ++seen[at(x, y)];
        return seen;
    }
    int count(Color c) const {
        const auto seen = colours();
        return seen.count(c) ? seen.at(c) : 0;
    }
    // The word's box on the canvas.
    RECT boxOf(std::wstring_view word) const {
        for (const auto& e : label.renderer().Elements())
            if (auto* t = dynamic_cast<const aText*>(e.get()); t && t->word() == word)
                return RECT{kLeft + t->X, kTop + t->Y, kLeft + t->X + t->Width, kTop + t->Y + t->Height};
        ADD_FAILURE() << "no such word";
        return RECT{};
    }
    void clickAt(int x, int y) {
        SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    TOrbForm form{nullptr};
    orbtest::FakeActionSystem system{form};
    TOrbHtmlLabel label{&form};
    HWND hwnd = nullptr;
    DibCanvas canvas{kCanvas, kCanvas};
};

}  // namespace

TEST(HtmlLabelPaint, TextShowsInsideTheBoxesTheRendererGaveItAndThePageShowsElsewhere) {
    Scene s({L"<font size=24 color=#ff0000>HELLO</font>", L"<br><font size=24 color=#0000ff>WORLD</font>"});
    s.paint();
    // A glyph may reach a pixel or two past the extent the system measured.
    RECT hello = s.boxOf(L"HELLO"), world = s.boxOf(L"WORLD");
    ASSERT_GT(hello.right - hello.left, 40);
    EXPECT_GT(world.top, hello.bottom);
    InflateRect(&hello, 2, 2);
    InflateRect(&world, 2, 2);
    int redInside = 0, blueInside = 0;
    for (int y = s.label.top(); y < s.label.top() + s.label.height(); ++y)
        for (int x = s.label.left(); x < s.label.left() + s.label.width(); ++x) {
            const Color c = s.at(x, y);
            const POINT p{x, y};
            if (c == kRed) {
                EXPECT_TRUE(PtInRect(&hello, p)) << x << "," << y;
                ++redInside;
            } else if (c == kBlue) {
                EXPECT_TRUE(PtInRect(&world, p)) << x << "," << y;
                ++blueInside;
            } else if (!PtInRect(&hello, p) && !PtInRect(&world, p)) {
                EXPECT_EQ(c, kPage) << x << "," << y;
            }
        }
    EXPECT_GT(redInside, 40);
    EXPECT_GT(blueInside, 40);
}

TEST(HtmlLabelPaint, OpacityZeroShowsOnlyThePageAndHalfMixesIt) {
    Scene s({L"<body bgcolor=#ff0000>x</body>"});
    s.paint();
    EXPECT_GT(s.count(kRed), s.label.width() * s.label.height() * 9 / 10);
    s.label.setOpacity(0);
    s.paint();
    EXPECT_EQ(s.count(kPage), s.label.width() * s.label.height());
    s.label.setOpacity(50);
    s.paint();
    const Color mixed = s.at(kLeft + s.label.width() - 3, kTop + s.label.height() - 3);
    EXPECT_NEAR(mixed & 0xFF, 0xFF * 50 / 100, 3);
    EXPECT_NEAR((mixed >> 8) & 0xFF, 0x80 * 50 / 100, 3);
}

TEST(HtmlLabelPaint, LinksRepaintInANewLinkColourAlsoInsideCells) {
    Scene s({L"<a href=\"orb://page/Second\"><font size=24>LINK</font></a>",
             L"<table><tr><td><a href=\"orb://page/Third\"><font size=24>CELL</font></a></td></tr></table>"});
    s.paint();
    EXPECT_GT(s.count(kBlue), 60);  // the default link colour
    EXPECT_EQ(s.count(kRed), 0);
    s.label.setLinkColor(kRed);
    s.paint();
    EXPECT_EQ(s.count(kBlue), 0);
    // Both words, the cell's too: more red than the first word alone gives.
    const RECT link = s.boxOf(L"LINK");
    int redInLink = 0;
    for (int y = link.top; y < link.bottom; ++y)
        for (int x = link.left; x < link.right; ++x) redInLink += s.at(x, y) == kRed;
    EXPECT_GT(redInLink, 30);
    EXPECT_GT(s.count(kRed), redInLink + 30);
}

TEST(HtmlLabelPaint, AClickOnACommandLinkReachesTheDispatcherAndOnPlainTextDoesNothing) {
    Scene s({L"plain words <a href=\"orb://page/Second\">next page</a>"});
    s.paint();
    const RECT plain = s.boxOf(L"plain");
    s.clickAt(plain.left + 3, plain.top + 3);
    EXPECT_EQ(s.form.activePage(), 0);
    EXPECT_TRUE(s.system.log.empty());
    const RECT next = s.boxOf(L"next");
    s.clickAt(next.left + 3, next.top + 3);
    EXPECT_EQ(s.form.activePage(), 1);
}
