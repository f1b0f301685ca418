// An image on a page, painted the way the window composes it: where the
// picture lands, what transparency and opacity leave of the page, the chess
// board, and the frame an animated GIF is on.
#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "app/OrbForm.h"
#include "controls/OrbImage.h"
#include "controls/win/DrawnPeers.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/FormWindow.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

constexpr Color kPage = 0x00008000;  // green, as 0x00BBGGRR
constexpr int kLeft = 10, kTop = 10;

std::unique_ptr<Graphic> graphic(const char* kind, const test::Bytes& bytes) {
    auto g = GraphicRegistry::instance().create(kind);
    g->setFileBytes(bytes);
    return g;
}

// 20 x 10: a blue frame one pixel wide around red.
test::Bytes framedRed() {
    return test::bmpFile(20, 10,
                         [](int x, int y) { return x == 0 || y == 0 || x == 19 || y == 9 ? 0x0000FF : 0xFF0000; });
}

struct Scene {
    Scene() {
        form.setColor(kPage);
        form.setClientWidth(300);
        form.setClientHeight(260);
        form.setPeer(std::make_unique<FormWindow>(form, L"TImagePaintTest"));
        image.setParent(&form);
        image.setPeer(DrawnPeerFor(image, static_cast<FormWindow*>(form.peer())->hwnd()));
        image.setBounds(kLeft, kTop, 105, 105);
    }
    ~Scene() { image.setParent(nullptr); }
    void paint() {
        static_cast<FormWindow*>(form.peer())->paintBackground(canvas.dc());
        paintDrawnChildren(form, canvas.dc());
    }
    // In the image's coordinates, as 0x00BBGGRR.
    Color at(int x, int y) const { return static_cast<Color>(canvas.colorRefAt(kLeft + x, kTop + y)); }

    TOrbForm form{nullptr};
    TOrbImage image{nullptr};
    DibCanvas canvas{300, 260};
};

constexpr Color kRed = 0x000000FF, kBlue = 0x00FF0000;

}  // namespace

TEST(ImagePaint, ThePictureLandsWhereTheModeSays) {
    struct Case {
        const char* name;
        bool stretch, keepAspect, center;
        POINT red, page;  // a pixel of the picture's inside, one of the page
    };
    const Case cases[] = {
        {"at the margin", false, false, false, {12, 12}, {5, 5}},
        {"centred", false, false, true, {59, 59}, {12, 12}},
        {"stretched", true, false, false, {60, 60}, {5, 5}},
        {"stretched keeping the proportions: the width fills", true, true, false, {60, 55}, {60, 25}},
    };
    for (const Case& c : cases) {
        Scene s;
        s.image.setAutoSize(false);
        s.image.setBounds(kLeft, kTop, 120, 120);
        s.image.setMargin(10);
        s.image.setStretch(c.stretch);
        s.image.setKeepAspectRatio(c.keepAspect);
        s.image.setCenter(c.center);
        s.image.pic.setGraphic(graphic("TBitmap", framedRed()));
        s.paint();
        EXPECT_EQ(s.at(c.red.x, c.red.y), kRed) << c.name;
        EXPECT_EQ(s.at(c.page.x, c.page.y), kPage) << c.name;
    }
}

TEST(ImagePaint, AutoSizeTilingAndTheColourKey) {
    Scene s;
    s.image.setMargin(3);
    s.image.pic.setGraphic(graphic("TBitmap", framedRed()));
    EXPECT_EQ(s.image.width(), 26);
    EXPECT_EQ(s.image.height(), 16);
    s.paint();
    EXPECT_EQ(s.at(3, 3), kBlue);
    EXPECT_EQ(s.at(1, 1), kPage);

    // The top-left pixel's colour (the blue frame) is left out.
    s.image.setTransparent(true);
    s.paint();
    EXPECT_EQ(s.at(3, 3), kPage);
    EXPECT_EQ(s.at(8, 8), kRed);

    // Tiled from the control's corner, ignoring the margin.
    s.image.setTransparent(false);
    s.image.setAutoSize(false);
    s.image.setBounds(kLeft, kTop, 60, 30);
    s.image.setTile(true);
    s.paint();
    EXPECT_EQ(s.at(0, 0), kBlue);
    EXPECT_EQ(s.at(20, 10), kBlue);  // the second copy's corner
    EXPECT_EQ(s.at(45, 25), kRed);
}

TEST(ImagePaint, OpacityMixesThePictureWithThePage) {
    Scene s;
    s.image.pic.setGraphic(graphic("TBitmap", test::bmpFile(20, 10, [](int, int) { return 0xFF0000; })));
    s.image.setOpacity(0);
    s.paint();
    EXPECT_EQ(s.at(5, 5), kPage);
    s.image.setOpacity(50);
    s.paint();
    const Color mixed = s.at(5, 5);
    // Half red, half page green, give or take the rounding of the weight.
    EXPECT_NEAR(int(mixed & 0xFF), 0xFF / 2, 2);
    EXPECT_NEAR(int((mixed >> 8) & 0xFF), 0x80 / 2, 2);
    s.image.setOpacity(100);
    s.paint();
    EXPECT_EQ(s.at(5, 5), kRed);
}

TEST(ImagePaint, TheChessBoardShowsThroughAGifsHoles) {
    Scene s;
    // 2 x 1: red, then the transparent colour.
    s.image.pic.setGraphic(graphic("TGIFImage", test::gifFile(2, 1, {{{0, 3}, 0}}, 0, 0, 3)));
    s.image.setAutoSize(false);
    s.image.setStretch(true);
    s.image.setBounds(kLeft, kTop, 40, 20);
    ASSERT_TRUE(s.image.transparent());
    s.paint();
    EXPECT_EQ(s.at(5, 10), kRed);
    EXPECT_EQ(s.at(35, 10), kPage);
    s.image.setShowChessBoard(true);
    s.paint();
    const Color hole = s.at(35, 10);
    EXPECT_TRUE(hole == 0x00FFFFFF || hole == 0x00CCCCCC) << std::hex << hole;
}

TEST(ImagePaint, AnAnimatedGifShowsItsCurrentFrame) {
    Scene s;
    // Three frames: red, green, blue.
    s.image.pic.setGraphic(graphic("TGIFImage", test::gifFile(1, 1, {{{0}, 10}, {{1}, 10}, {{2}, 10}})));
    s.image.setAutoSize(false);
    s.image.setStretch(true);
    s.image.setBounds(kLeft, kTop, 20, 20);
    int animated = 0;
    s.image.onAnimate = [&](TOrbImage&, const Bitmap32& frame) { animated += frame.width() == 1; };
    const Color expected[] = {kRed, 0x0000FF00, kBlue, kRed};
    for (Color colour : expected) {
        s.paint();
        EXPECT_EQ(s.at(10, 10), colour);
        s.image.advanceFrame();
    }
    EXPECT_EQ(animated, 4);
}
