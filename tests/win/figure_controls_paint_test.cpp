// What the hot label, the shape and the skinned button leave on the page in
// each state: figures and their edges, shadows, state colours and skins.
#include <gtest/gtest.h>

#include <set>

#include "DibCanvas.h"
#include "app/OrbForm.h"
#include "controls/OrbCoolButton.h"
#include "controls/OrbHotLabel.h"
#include "controls/OrbShape.h"
#include "controls/win/DrawnPeers.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/FormWindow.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

constexpr Color kPage = 0x00008000;  // green
constexpr Color kRed = 0x000000FF, kBlue = 0x00FF0000, kBlack = 0, kYellow = 0x0000FFFF, kGrey = 0x00808080;
constexpr int kLeft = 10, kTop = 10;

// One control of kind T on a green page, painted as the window composes it.
template <class T>
struct Scene {
    Scene() {
        form.setColor(kPage);
        form.setClientWidth(300);
        form.setClientHeight(140);
        form.setPeer(std::make_unique<FormWindow>(form, L"TFigurePaintTest"));
        control.setParent(&form);
        control.setPeer(DrawnPeerFor(control, static_cast<FormWindow*>(form.peer())->hwnd()));
        control.setBounds(kLeft, kTop, control.width(), control.height());
    }
    ~Scene() { control.setParent(nullptr); }
    void paint() {
        static_cast<FormWindow*>(form.peer())->paintBackground(canvas.dc());
        paintDrawnChildren(form, canvas.dc());
    }
    // In the control's coordinates, as 0x00BBGGRR.
    Color at(int x, int y) const { return static_cast<Color>(canvas.colorRefAt(kLeft + x, kTop + y)); }
    // The colours found in the control's rectangle.
    std::set<Color> colours() const {
        std::set<Color> found;
        for (int y = 0; y < control.height(); ++y)
            for (int x = 0; x < control.width(); ++x) found.insert(at(x, y));
        return found;
    }
    int count(Color c) const {
        int n = 0;
        for (int y = 0; y < control.height(); ++y)
            for (int x = 0; x < control.width(); ++x) n += at(x, y) == c;
        return n;
    }

    TOrbForm form{nullptr};
    T control{nullptr};
    DibCanvas canvas{300, 140};
};

std::unique_ptr<Graphic> graphic(const char* kind, const test::Bytes& bytes) {
    auto g = GraphicRegistry::instance().create(kind);
    g->setFileBytes(bytes);
    return g;
}

}  // namespace

TEST(ShapePaint, EveryFigureFillsItsOutlineAndLeavesTheCornersToThePage) {
    using enum TOrbShapeStyle;
    struct Case {
        TOrbShapeStyle style;
        int cornersOfPage;  // of the four
    };
    for (bool antiAlias : {true, false})
        for (Case c : {Case{assRectangle, 0}, Case{assSquare, 0}, Case{assRoundRect, 4}, Case{assRoundSquare, 4},
                       Case{assEllipse, 4}, Case{assCircle, 4}, Case{assTriangleLeft, 2}, Case{assTriangleRight, 2},
                       Case{assTriangleUp, 2}, Case{assTriangleDown, 2}, Case{assDiamond, 4}, Case{assPolygon, 4}}) {
            Scene<TOrbShape> s;
            s.control.setBounds(kLeft, kTop, 80, 80);
            s.control.setShape(c.style);
            s.control.setColor(kRed);
            s.control.setBorderWidth(3);
            s.control.setAntiAlias(antiAlias);
            s.paint();
            SCOPED_TRACE(testing::Message() << int(c.style) << (antiAlias ? " smooth" : " plain"));
            EXPECT_EQ(s.at(40, 40), kRed);
            int corners = 0;
            for (auto [x, y] : {std::pair{1, 1}, {78, 1}, {1, 78}, {78, 78}}) corners += s.at(x, y) == kPage;
            EXPECT_EQ(corners, c.cornersOfPage);
            EXPECT_GT(s.count(kBlack), 100);  // the border
            // Plain edges have only the three colours; smooth slanted or curved ones mix them.
            bool mixed = s.colours().size() > 3;
            EXPECT_EQ(mixed, antiAlias && c.style != assRectangle && c.style != assSquare);
        }
}

TEST(ShapePaint, SquareFiguresCutTheirLongerSide) {
    Scene<TOrbShape> s;
    s.control.setBounds(kLeft, kTop, 100, 60);
    s.control.setShape(TOrbShapeStyle::assCircle);
    s.paint();
    EXPECT_EQ(s.control.width(), 60);
    EXPECT_EQ(s.control.height(), 60);
}

TEST(ShapePaint, ShadowsSolidOrHalfCoveringAndUnderAnUnfilledFigure) {
    Scene<TOrbShape> s;
    s.control.setBounds(kLeft, kTop, 100, 100);
    s.control.setColor(kRed);
    s.control.setShadowColor(kBlue);
    s.control.setShadowOffset(5);
    s.paint();
    // Figure in (0, 0, 95, 95), shadow in (5, 5, 100, 100).
    EXPECT_EQ(s.at(50, 50), kRed);
    EXPECT_EQ(s.at(97, 97), kBlue);
    EXPECT_EQ(s.at(97, 2), kPage);

    s.control.setShadowStyle(TOrbShapeShadowStyle::astSemiTransparent);
    s.paint();
    EXPECT_NE(s.at(97, 97), s.at(98, 97));
    EXPECT_EQ(s.at(97, 97) == kBlue ? s.at(98, 97) : s.at(97, 97), kPage);

    // Without a fill the shadow's whole figure shows through the border.
    s.control.setShadowStyle(TOrbShapeShadowStyle::astSolid);
    s.control.setTransparent(true);
    s.paint();
    EXPECT_EQ(s.at(50, 50), kBlue);
    EXPECT_EQ(s.at(0, 0), kBlack);
    EXPECT_EQ(s.at(2, 2), kPage);
}

TEST(ShapePaint, GradientFillBorderWidthAndOpacity) {
    Scene<TOrbShape> s;
    s.control.setBounds(kLeft, kTop, 100, 60);
    s.control.setShape(TOrbShapeStyle::assEllipse);
    s.control.setFillStyle(TOrbFillStyle::afsGradient);
    s.control.setBorderWidth(0);
    s.paint();
    // Yellow to red from top to bottom, inside the ellipse only; no border.
    EXPECT_NE(s.at(50, 8), s.at(50, 52));
    EXPECT_EQ(s.at(1, 1), kPage);
    EXPECT_EQ(s.count(kBlack), 0);

    s.control.setBorderWidth(5);
    s.control.setBorderColor(kBlue);
    s.paint();
    EXPECT_EQ(s.at(50, 2), kBlue);
    EXPECT_EQ(s.at(3, 30), kBlue);

    s.control.setOpacity(0);
    s.paint();
    EXPECT_EQ(s.colours(), std::set<Color>{kPage});
}

TEST(HotLabelPaint, EachStyleInEachState) {
    using enum TOrbHotLabelStyle;
    struct Case {
        TOrbHotLabelStyle style;
        bool hovered, pressed;
        Color textColour;  // kGrey: not checked
        Color corner;      // the top-left pixel
        bool outline;      // yellow copies of the caption around it
    };
    constexpr Color kBg1 = 0x00FFFF00, kBg2 = 0x00FFFFFF, kBg3 = 0x00FFFF7F;
    for (Case c :
         {Case{aalOutLine, false, false, kBlack, kPage, false}, Case{aalOutLine, true, false, kBlue, kPage, true},
          Case{aalOutLine, true, true, kRed, kPage, true}, Case{aalNormal, true, false, kBlue, kPage, false},
          Case{aalFrame, false, false, kBlack, kPage, false}, Case{aalFrame, true, false, kBlue, kYellow, false},
          Case{aalFrame, false, true, kRed, kYellow, false}, Case{aalBackground, false, false, kBlack, kBg1, false},
          Case{aalBackground, true, false, kBlue, kBg2, false}, Case{aalBackground, true, true, kRed, kBg3, false},
          Case{aalGradBackground, true, true, kRed, kBg3, false}}) {
        Scene<TOrbHotLabel> s;
        s.control.setCaption(L"Visit us");
        s.control.setStyle(c.style);
        s.control.mouseInside = c.hovered;
        s.control.pressed = c.pressed;
        s.paint();
        SCOPED_TRACE(testing::Message() << int(c.style) << " hovered " << c.hovered << " pressed " << c.pressed);
        EXPECT_GT(s.count(c.textColour), 10);
        EXPECT_EQ(s.at(0, 0), c.corner);
        EXPECT_EQ(s.count(kYellow) > 40, c.outline || c.corner == kYellow);
    }
}

TEST(HotLabelPaint, SizeFollowsTheCaptionAndTheVisitedColourStays) {
    Scene<TOrbHotLabel> s;
    s.control.setCaption(L"Visit us");
    s.control.setStyle(TOrbHotLabelStyle::aalNormal);
    s.paint();
    const int w = s.control.width(), h = s.control.height();
    EXPECT_GT(w, 20);
    // Outline and frame take a pixel on each side.
    s.control.setStyle(TOrbHotLabelStyle::aalFrame);
    s.paint();
    EXPECT_EQ(s.control.width(), w + 2);
    EXPECT_EQ(s.control.height(), h + 2);
    // Underlined only under the mouse, and no larger for it.
    s.control.setStyle(TOrbHotLabelStyle::aalUnderLine);
    s.control.setOverColor(kRed);
    s.paint();
    const int plain = s.count(kBlack);
    s.control.mouseInside = true;
    s.paint();
    EXPECT_GT(s.count(kRed), plain);
    EXPECT_EQ(s.control.width(), w);

    s.control.mouseInside = false;
    s.control.visited = true;
    s.control.setVisitedColor(kBlue);
    s.paint();
    EXPECT_GT(s.count(kBlue), 10);
    EXPECT_EQ(s.count(kBlack), 0);
}

namespace {

constexpr uint32_t kSkinCorner = 0xFFFF00, kSkinEdge = 0x00FFFF, kSkinKey = 0xFF00FF;
// 100 x 30 state images stacked, centre red, green and blue from the top;
// each with 8-pixel yellow corners, cyan edges and a magenta spot in the middle.
test::Bytes skinFile(int states = 3) {
    return test::bmpFile(100, 30 * states, [](int x, int y) -> uint32_t {
        const int state = y / 30, sy = y % 30;
        const bool nearX = x < 8 || x >= 92, nearY = sy < 8 || sy >= 22;
        if (nearX && nearY) return kSkinCorner;
        if (nearX || nearY) return kSkinEdge;
        if (x >= 45 && x < 55 && sy >= 12 && sy < 18) return kSkinKey;
        return state == 0 ? 0xFF0000 : state == 1 ? 0x00FF00 : 0x0000FF;
    });
}

// 0x00RRGGBB of the skin file as the page reads it, 0x00BBGGRR.
constexpr Color bgr(uint32_t rgb) { return Color(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF)); }

}  // namespace

TEST(CoolButtonPaint, TheStateImageOfTheSkinFollowsTheMouse) {
    struct Case {
        int glyphs;
        bool hovered, pressed;
        uint32_t centre;
    };
    for (Case c : {Case{3, false, false, 0xFF0000}, Case{3, true, false, 0x00FF00}, Case{3, true, true, 0x0000FF},
                   Case{2, true, false, 0xFF0000}, Case{2, false, true, 0x00FF00}, Case{1, true, true, 0xFF0000}}) {
        Scene<TOrbCoolButton> s;
        s.control.picture.setGraphic(graphic("TBitmap", skinFile(c.glyphs)));
        s.control.setGlyphNumber(c.glyphs);
        // The button takes the size of one state image.
        ASSERT_EQ(s.control.width(), 100);
        ASSERT_EQ(s.control.height(), 30);
        s.control.mouseInside = c.hovered;
        s.control.pressed = c.pressed;
        s.paint();
        EXPECT_EQ(s.at(20, 15), bgr(c.centre)) << c.glyphs << " " << c.hovered << c.pressed;
    }
}

TEST(CoolButtonPaint, NineSliceKeepsTheCornersAndTheKeyColourShowsThePage) {
    Scene<TOrbCoolButton> s;
    s.control.picture.setGraphic(graphic("TBitmap", skinFile()));
    s.control.setBounds(kLeft, kTop, 200, 60);
    s.paint();
    // Corners stay 8 x 8; the top edge piece stretches along the whole top.
    EXPECT_EQ(s.at(0, 0), bgr(kSkinCorner));
    EXPECT_EQ(s.at(7, 7), bgr(kSkinCorner));
    EXPECT_EQ(s.at(8, 2), bgr(kSkinEdge));
    EXPECT_EQ(s.at(192, 52), bgr(kSkinCorner));
    EXPECT_EQ(s.at(100, 2), bgr(kSkinEdge));
    EXPECT_EQ(s.at(30, 30), bgr(0xFF0000));
    EXPECT_EQ(s.at(12, 12), bgr(0xFF0000));
    EXPECT_GT(s.count(bgr(kSkinKey)), 0);

    s.control.transparentColor = bgr(kSkinKey);
    s.paint();
    EXPECT_EQ(s.count(bgr(kSkinKey)), 0);
    EXPECT_EQ(s.at(100, 30), kPage);

    // A margin too wide for the state image scales the whole image.
    s.control.setStretchMargin(20);
    s.paint();
    EXPECT_EQ(s.at(12, 12), bgr(kSkinCorner));
}

TEST(CoolButtonPaint, ATransparentSkinBlendsOverThePageAndAFlatOneFallsBack) {
    Scene<TOrbCoolButton> s;
    // Blue frame around a transparent middle; the fourth colour of the table is left out.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) pixels.push_back(x < 2 || x >= 10 || y < 2 || y >= 10 ? 2 : 3);
    s.control.picture.setGraphic(graphic("TGIFImage", test::gifFile(12, 12, {{pixels, 0}}, 0, 0, 3)));
    s.control.setGlyphNumber(1);
    s.control.setStretchMargin(2);
    s.control.setBounds(kLeft, kTop, 60, 40);
    s.control.setCaption(L"");
    s.paint();
    EXPECT_EQ(s.at(0, 0), kBlue);
    EXPECT_EQ(s.at(59, 20), kBlue);
    EXPECT_EQ(s.at(30, 20), kPage);

    // State images 3 pixels high: the plain raised face, its caption with a white shadow up and left.
    Scene<TOrbCoolButton> flat;
    flat.control.picture.setGraphic(graphic("TBitmap", test::bmpFile(40, 9, [](int, int) { return 0xFF0000u; })));
    flat.control.setBounds(kLeft, kTop, 121, 33);
    flat.control.setCaption(L"OK");
    flat.paint();
    EXPECT_EQ(flat.at(60, 3), Color(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(flat.at(0, 0), Color(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(flat.at(120, 32), Color(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_GT(flat.count(kBlack), 5);
    // The caption's first pixel has its white copy up and to the left.
    for (int y = 2, found = 0; y < 31 && !found; ++y)
        for (int x = 2; x < 119 && !found; ++x)
            if (flat.at(x, y) == kBlack) {
                found = 1;
                EXPECT_EQ(flat.at(x - 1, y - 1), Color(0x00FFFFFF));
            }
}
