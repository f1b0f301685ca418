// Cool labels and cool texts on a page, painted the way the window composes
// them: turned text stays inside its box, a soft shadow fades in steps, the
// glyph fill spans the control, and the opacity lets the page through.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "DibCanvas.h"
#include "app/OrbForm.h"
#include "controls/OrbCoolLabel.h"
#include "controls/win/DrawnPeers.h"
#include "fixtures/pictures/PictureFiles.h"
#include "framework/FormWindow.h"

using namespace orb;
using orb::test::DibCanvas;

namespace {

constexpr Color kPage = 0x00008000;  // green, as 0x00BBGGRR
constexpr int kLeft = 20, kTop = 20, kCanvas = 400;

// One control of kind C on a green 400 x 400 page, with a red 40-pixel Tahoma caption "HIH",
// placed at 20,20 with an 80 x 20 box and a drawn peer on the form's window.
template <class C>
struct Scene {
    Scene() {
        form.setColor(kPage);
        form.setClientWidth(kCanvas);
        form.setClientHeight(kCanvas);
        form.setPeer(std::make_unique<FormWindow>(form, L"TCoolLabelPaintTest"));
        control.font().name = "Tahoma";
        control.font().setHeight(-40);
        control.font().color = 0x000000FF;  // red
        control.setCaption(L"HIH");
        control.setParent(&form);
        control.setPeer(DrawnPeerFor(control, static_cast<FormWindow*>(form.peer())->hwnd()));
        control.setBounds(kLeft, kTop, 80, 20);
    }
    // Takes the control off the form before the members are destroyed.
    ~Scene() { control.setParent(nullptr); }
    void paint() {
        // Cleared first, then the page background and the drawn children, so each paint starts
        // from nothing left by the last.
        canvas.fill(0);
        static_cast<FormWindow*>(form.peer())->paintBackground(canvas.dc());
        paintDrawnChildren(form, canvas.dc());
    }
    // In the canvas's coordinates, as 0x00BBGGRR.
    Color at(int x, int y) const { return static_cast<Color>(canvas.colorRefAt(x, y)); }
    // The rectangle of everything that is not the page.
    RECT ink() const {
        // Starts inverted so the first pixel that is not the page sets all four sides; right and
        // bottom are exclusive through x + 1. If only the page is found the rectangle stays
        // inverted, which the first test catches with left < right.
        RECT r{kCanvas, kCanvas, -1, -1};
        for (int y = 0; y < kCanvas; ++y)
            for (int x = 0; x < kCanvas; ++x)
                if (at(x, y) != kPage)
                    r = {std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                         std::max<LONG>(r.bottom, y + 1)};
        return r;
    }
    // How often each colour shows inside the control.
    std::map<Color, int> colours() const {
        std::map<Color, int> seen;
        // Uses the control's current bounds, which can differ from the 80 x 20 set in Scene once
        // AutoSize has resized it.
        for (int y = control.top(); y < control.top() + control.height(); ++y)
            for (int x = control.left(); x < control.left() + control.width(); ++x) ++seen[at(x, y)];
        return seen;
    }

    TOrbForm form{nullptr};
    C control{nullptr};
    DibCanvas canvas{kCanvas, kCanvas};
};

// With colours as 0x00BBGGRR, red is the low byte and green the next.
int red(Color c) { return c & 0xFF; }
int green(Color c) { return (c >> 8) & 0xFF; }

}  // namespace

TEST(CoolLabelPaint, TurnedTextStaysInsideItsTurnedBox) {
    // At 0 degrees the ink must be more than twice as wide as high, at 90 more than twice as high
    // as wide, and at 45 width and height must differ by less than a quarter of the width; at
    // every angle it must cover at least half of each side of the box.
    for (int angle : {0, 45, 90}) {
        Scene<TOrbCoolLabel> s;
        s.control.setStyle(TOrbCoolLabelStyle::aclNormal);
        s.control.setFillStyle(TOrbFillStyle::afsNormal);
        s.control.setAngle(angle);
        s.paint();
        const RECT box{s.control.left(), s.control.top(), s.control.left() + s.control.width(),
                       s.control.top() + s.control.height()};
        const RECT ink = s.ink();
        // Asserted, since with no ink the bound checks below would mean nothing.
        ASSERT_LT(ink.left, ink.right) << angle << ": no text drawn";
        EXPECT_GE(ink.left, box.left) << angle;
        EXPECT_GE(ink.top, box.top) << angle;
        EXPECT_LE(ink.right, box.right) << angle;
        EXPECT_LE(ink.bottom, box.bottom) << angle;
        // The text fills its box rather than a corner of it.
        const int inkWidth = ink.right - ink.left, inkHeight = ink.bottom - ink.top;
        EXPECT_GE(inkWidth * 2, box.right - box.left) << angle;
        EXPECT_GE(inkHeight * 2, box.bottom - box.top) << angle;
        if (angle == 0) {
            EXPECT_GT(inkWidth, 2 * inkHeight);
        } else if (angle == 90) {
            EXPECT_GT(inkHeight, 2 * inkWidth);
        } else {
            EXPECT_LT(std::abs(inkWidth - inkHeight), inkWidth / 4);
        }
    }
}

TEST(CoolLabelPaint, ASoftShadowFadesInStepsWhereAPlainOneIsOneColour) {
    // Four copies of black toward white: 191, 127, 63 and 0 per channel.
    const Color steps[] = {0x00BFBFBF, 0x007F7F7F, 0x003F3F3F};
    for (auto style : {TOrbCoolLabelShadowStyle::acsSoft, TOrbCoolLabelShadowStyle::acsNormal}) {
        Scene<TOrbCoolLabel> s;
        s.control.setStyle(TOrbCoolLabelStyle::aclNormal);
        s.control.setFillStyle(TOrbFillStyle::afsNormal);
        s.control.setShadowColor(0);
        s.control.setShadowOffset(4);
        s.control.setShadowStyle(style);
        s.paint();
        const std::map<Color, int> seen = s.colours();
        // Shadow colour 0 gives pure black in both styles; the font is red and the page green, so
        // any grey step can only come from the shadow.
        EXPECT_GT(seen.count(0) ? seen.at(0) : 0, 10);
        for (Color step : steps) {
            const int count = seen.count(step) ? seen.at(step) : 0;
            if (style == TOrbCoolLabelShadowStyle::acsSoft)
                EXPECT_GT(count, 10) << std::hex << step;
            else
                EXPECT_EQ(count, 0) << std::hex << step;
        }
    }
}

TEST(CoolLabelPaint, AGradientFillSpansTheControlAndAPictureFillTiles) {
    {
        // A new label: yellow at the top turning to red at the bottom.
        Scene<TOrbCoolLabel> s;
        s.control.setStyle(TOrbCoolLabelStyle::aclNormal);
        s.paint();
        // Only pixels of full red are sampled, which skips the page and the edges; yellow has
        // green 255 and red none. Starting at 0 and 255, a band without such a pixel fails its
        // check.
        int topGreen = 0, bottomGreen = 255;
        const RECT ink = s.ink();
        // Compares the top and bottom quarters of the ink's height.
        const int band = (ink.bottom - ink.top) / 4;
        for (int x = ink.left; x < ink.right; ++x) {
            for (int y = ink.top; y < ink.top + band; ++y)
                if (red(s.at(x, y)) == 255) topGreen = std::max(topGreen, green(s.at(x, y)));
            for (int y = ink.bottom - band; y < ink.bottom; ++y)
                if (red(s.at(x, y)) == 255) bottomGreen = std::min(bottomGreen, green(s.at(x, y)));
        }
        EXPECT_GT(topGreen, 150);
        EXPECT_LT(bottomGreen, 100);
    }
    {
        Scene<TOrbCoolText> s;
        s.control.setStyle(TOrbCoolLabelStyle::aclNormal);
        s.control.setAutoSize(true);
        s.control.setFillStyle(TOrbFillStyle::afsGlyph);
        auto blue = GraphicRegistry::instance().create("TBitmap");
        // bmpFile takes 0x00RRGGBB, so 0x0000FF is blue and shows on the page as 0x00FF0000.
        blue->setFileBytes(test::bmpFile(4, 4, [](int, int) { return 0x0000FF; }));
        s.control.glyph.setGraphic(std::move(blue));
        s.paint();
        const std::map<Color, int> seen = s.colours();
        EXPECT_GT(seen.count(0x00FF0000) ? seen.at(0x00FF0000) : 0, 50) << "blue glyphs";
        EXPECT_EQ(seen.count(0x000000FF), 0u) << "no red of the font";
    }
}

TEST(CoolLabelPaint, OpacityLetsThePageThrough) {
    Scene<TOrbCoolText> s;
    s.control.setStyle(TOrbCoolLabelStyle::aclNormal);
    s.control.setAutoSize(true);
    s.control.setOpacity(50);
    s.paint();
    // Red glyphs half over the green page: 0x80 of red, 0x40 of the green.
    const std::map<Color, int> seen = s.colours();
    EXPECT_EQ(seen.count(0x000000FF), 0u);
    // More than 50 pixels of the exact half mix are expected; edge pixels may mix differently.
    EXPECT_GT(seen.count(0x00004080) ? seen.at(0x00004080) : 0, 50);
}
