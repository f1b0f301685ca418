// Where a cool label's turned text and its effect copies go, and which
// copies are drawn in which colours.
#include <gtest/gtest.h>

#include <vector>

#include "controls/OrbCoolLabel.h"
#include "graphics/PixelRoutines.h"

using namespace orb;

namespace {

constexpr Rgb kBlack = 0, kWhite = 0x00FFFFFF;

// Without effects, so that only the turn places the text.
CoolTextLayout plainLayout(int32_t angle, int32_t tw, int32_t th) {
    TOrbCoolLabel label(nullptr);
    label.setStyle(TOrbCoolLabelStyle::aclNormal);
    label.setAngle(angle);
    return label.layout(tw, th);
}

}  // namespace

// The origin is where the unturned text's top-left corner lands in the turned box. At 90 degrees
// the text reads upward, so it starts at the bottom-left, (0, 100). At 180 it starts at the
// bottom-right, (100, 20).
TEST(CoolLabelLayout, TheTurnedBoxAndWhereTheTextStarts) {
    // 100 x 20 text; sin 45 = cos 45 = 0.7071: 70.71 + 14.14 = 84.85.
    struct Case {
        int32_t angle;
        int32_t width, height, originX, originY;
    };
    const Case cases[] = {
        {0, 100, 20, 0, 0},      {45, 85, 85, 0, 71},   {90, 20, 100, 0, 100},  // reads upward from the bottom-left
                                                                                // corner
        {135, 85, 85, 71, 85},                                                  // 71 + 14
        {180, 100, 20, 100, 20}, {225, 85, 85, 85, 14}, {270, 20, 100, 20, 0}, {315, 85, 85, 14, 0},
    };
    for (const Case& c : cases) {
        // Each angle gets a fresh label, so nothing set for one case carries into the next.
        const CoolTextLayout l = plainLayout(c.angle, 100, 20);
        EXPECT_EQ(l.width(), c.width) << c.angle;
        EXPECT_EQ(l.height(), c.height) << c.angle;
        EXPECT_EQ(l.originX, c.originX) << c.angle;
        EXPECT_EQ(l.originY, c.originY) << c.angle;
    }
}

// Each side's margin is added to the text box, and the left and top margins shift the origin. So
// 60 x 24 text becomes 61 x 25 and starts at (1, 1).
TEST(CoolLabelLayout, TheEffectsTakeRoomOnTheirSides) {
    TOrbCoolLabel label(nullptr);  // a one-pixel highlight up and to the left
    CoolTextLayout l = label.layout(60, 24);
    EXPECT_EQ(l.width(), 61);
    EXPECT_EQ(l.height(), 25);
    EXPECT_EQ(l.originX, 1);
    EXPECT_EQ(l.originY, 1);

    // Each margin is the largest distance on its side, not their sum.
    label.setHighLightOffset(2);
    label.setShadowOffset(3);  // right and bottom
    l = label.layout(60, 24);
    EXPECT_EQ((std::vector<int32_t>{l.left, l.top, l.right, l.bottom}), (std::vector<int32_t>{2, 2, 3, 3}));
    // With the shadow at the bottom-left, the right side needs no room. The left side takes the
    // shadow's 3 over the highlight's 2.
    label.setShadowPosition(TOrbPosition::apsLeftBottom);
    l = label.layout(60, 24);
    EXPECT_EQ((std::vector<int32_t>{l.left, l.top, l.right, l.bottom}), (std::vector<int32_t>{3, 2, 0, 3}));

    label.setShadowOffset(0);
    // With no shadow and a zero-width outline every margin is 0, so the outline style leaves no
    // room for the highlight even though its offset is still 2.
    label.setStyle(TOrbCoolLabelStyle::aclOutLine);
    label.setOutLineWidth(0);
    l = label.layout(60, 24);
    EXPECT_EQ((std::vector<int32_t>{l.left, l.top, l.right, l.bottom}), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST(CoolLabelLayout, AutoSizeTakesTheSizeOfTextAndEffects) {
    TOrbCoolLabel label(nullptr);
    label.setAngle(90);
    label.setStyle(TOrbCoolLabelStyle::aclNormal);
    // fitTo gives the label the size of the turned box: 100 x 20 text at 90 degrees gives 20 x
    // 100.
    label.fitTo(label.layout(100, 20));
    EXPECT_EQ(label.width(), 20);
    EXPECT_EQ(label.height(), 100);

    TOrbCoolText text(nullptr);  // sized by the author
    // Without AutoSize, fitTo leaves a cool text at its starting 80 x 20.
    text.fitTo(text.layout(300, 14));
    EXPECT_EQ(text.width(), 80);
    EXPECT_EQ(text.height(), 20);
    // A cool text sized to its unwrapped caption never wraps.
    text.setAutoSize(true);
    // With AutoSize the text takes the 300 x 14 caption plus one highlight pixel on two sides,
    // giving 301 x 15.
    text.fitTo(text.layout(300, 14));
    EXPECT_EQ(text.width(), 301);
    EXPECT_EQ(text.height(), 15);
}

// effectCopies lists the copies drawn under the fill, in drawing order, each as an x offset, a y
// offset and a colour. An empty list means nothing is drawn under the fill.
TEST(CoolLabelEffects, TheCopiesUnderTheFillInTheirOrderAndColours) {
    // Passed as the system-colour lookup; it answers 0 for any index, so the expected colours come
    // from the label's own settings and defaults.
    const auto noSystemColours = [](int) -> uint32_t { return 0; };
    struct Case {
        const char* name;
        void (*setUp)(TOrbCoolLabel&);
        std::vector<EffectCopy> copies;
    };
    const Case cases[] = {
        {"a new label: the white highlight up and left", [](TOrbCoolLabel&) {}, {{-1, -1, kWhite}}},
        {"soft shadow: farthest first, fading toward white, then the highlight",
         [](TOrbCoolLabel& l) {
             // Colour 0 at offset 3 gives three copies, farthest first. They fade from black at
             // distance 1 toward white by a third per step, giving 0x55 at 2 and 0xAA at 3.
             l.setShadowColor(0);
             l.setShadowOffset(3);
             l.setShadowStyle(TOrbCoolLabelShadowStyle::acsSoft);
         },
         {{3, 3, 0x00AAAAAA}, {2, 2, 0x00555555}, {1, 1, kBlack}, {-1, -1, kWhite}}},
        {"extruded shadow toward the top right: every distance in one colour",
         [](TOrbCoolLabel& l) {
             l.setStyle(TOrbCoolLabelStyle::aclNormal);
             l.setShadowColor(0x000000FF);
             l.setShadowOffset(2);
             l.setShadowPosition(TOrbPosition::apsRightTop);
             // Right-top means positive x and negative y. An extruded shadow draws one copy for
             // each distance, 2 then 1, all in the shadow colour.
             l.setShadowStyle(TOrbCoolLabelShadowStyle::acsExtrude);
         },
         {{2, -2, 0x000000FF}, {1, -1, 0x000000FF}}},
        {"plain shadow: one copy",
         [](TOrbCoolLabel& l) {
             l.setStyle(TOrbCoolLabelStyle::aclNormal);
             // A plain shadow is one copy at the full offset, in the default grey.
             l.setShadowOffset(4);
         },
         {{4, 4, 0x00808080}}},
        {"outline: every offset of the square, columns first",
         [](TOrbCoolLabel& l) { l.setStyle(TOrbCoolLabelStyle::aclOutLine); },
         {{-1, -1, 0x0000FF00},
          {-1, 0, 0x0000FF00},
          {-1, 1, 0x0000FF00},
          {0, -1, 0x0000FF00},
          {0, 0, 0x0000FF00},
          {0, 1, 0x0000FF00},
          {1, -1, 0x0000FF00},
          {1, 0, 0x0000FF00},
          {1, 1, 0x0000FF00}}},
        {"outline of width 0: one copy under the fill",
         [](TOrbCoolLabel& l) {
             l.setStyle(TOrbCoolLabelStyle::aclOutLine);
             // A zero-width outline shrinks the square of offsets to (0, 0) alone.
             l.setOutLineWidth(0);
         },
         {{0, 0, 0x0000FF00}}},
        {"highlight of distance 0: none", [](TOrbCoolLabel& l) { l.setHighLightOffset(0); }, {}},
    };
    for (const Case& c : cases) {
        TOrbCoolLabel label(nullptr);
        c.setUp(label);
        EXPECT_EQ(label.effectCopies(noSystemColours), c.copies) << c.name;
    }
}

// filledGlyphs is false for the default fill and for afsGlyph, and true once a gradient fill is
// set.
TEST(CoolLabelEffects, GlyphsWithoutAPictureTakeTheFontColour) {
    TOrbCoolText text(nullptr);
    EXPECT_FALSE(text.filledGlyphs());
    text.setFillStyle(TOrbFillStyle::afsGradient);
    EXPECT_TRUE(text.filledGlyphs());
    text.setFillStyle(TOrbFillStyle::afsGlyph);
    EXPECT_FALSE(text.filledGlyphs());
}

TEST(MaskedBlend, TheMaskLuminanceWeighsTheFillOverTheRow) {
    const uint32_t fill[] = {0x00FF0000, 0x00FF0000, 0x00FF0000, 0x0000FF00};
    const uint32_t mask[] = {0x00FFFFFF, 0x00000000, 0x00808080, 0x00FF0000};
    uint32_t row[] = {0x000000FF, 0x000000FF, 0x000000FF, 0x00000000};
    // The mask decides how much of the fill covers the row. At mid grey 0x80, the fill's red comes
    // out as 0x80 and 0x7F of the row's blue stays.
    maskedBlendRow(fill, mask, row, 4);
    EXPECT_EQ(row[0], 0x00FF0000u);  // white: all fill
    EXPECT_EQ(row[1], 0x000000FFu);  // black: the row stays
    EXPECT_EQ(row[2], 0x0080007Fu);  // mid grey: half of each
    EXPECT_EQ(row[3], 0x00004C00u);  // pure red weighs 77 of 256: green at 76/255
}
