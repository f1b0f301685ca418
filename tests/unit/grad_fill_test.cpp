/*
 * Tests the gradient fill. makeGradRamp turns two 0x00BBGGRR colours into 256 pixels, and
 * makeGradPattern lays those entries out in a fixed-size pattern for each of the 32 styles.
 * gradFill, paintGradPart and stretchImage then scale a pattern onto a target, with stretchSource
 * mapping each target column and row to a pattern one. The checks hold the fast fills against two
 * plain definitions, on every row path the machine has: scaledPixel for the scaling, and
 * plainIndex for each style's geometry. A black-to-white ramp makes each pixel's low byte its ramp
 * index, which most checks read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/OrbGradFill.h"

using namespace orb;
using S = TOrbGradFillStyle;

namespace {

// The number of styles; the geometry test asserts that it has one case per style.
constexpr int kStyles = 32;
// Styles are walked by integer value, 0 to kStyles - 1.
S styleAt(int i) { return static_cast<S>(i); }
// Labels failures with the style's name from the enumeration's type info.
std::string nameOf(S s) { return gradFillStyleType().names.at(static_cast<size_t>(s)); }

// Black to white makes ramp entry i the grey level i, so a pattern pixel's
// blue byte is its ramp index.
RgbImage greyPattern(S style) { return makeGradPattern(style, makeGradRamp(0x000000, 0xFFFFFF)); }
// The low byte of a grey pattern pixel is its ramp index.
int idx(const RgbImage& image, int x, int y) { return static_cast<int>(image.at(x, y) & 0xFF); }
// In the black-to-white ramp, entry level is exactly this pixel.
uint32_t grey(int level) { return rgbPixel(level, level, level); }

struct XY {
    int x, y;
};

// The plain definition of the scaled pattern, pixel by pixel, to hold the
// row-copying and column-sharing fill against.
uint32_t scaledPixel(const RgbImage& pattern, int64_t width, int64_t height, int64_t x, int64_t y) {
    // Target column x of a width-wide target shows source column stretchSource(x, width, pattern
    // width), and rows work the same way. The fills must equal this at every pixel.
    return pattern.at(stretchSource(x, width, pattern.width), stretchSource(y, height, pattern.height));
}

// A filled target of the given size, black to white.
RgbImage filled(S style, int width, int height) {
    // The starting colour is not a grey, so any pixel the fill skips would stand out.
    RgbImage image = RgbImage::create(width, height, 0x00ABCDEF);
    // The null lookup is enough because no system colour is used in these fills.
    gradFill(PixelTarget::of(image), {0, 0, width, height}, 0x000000, 0xFFFFFF, style, nullptr);
    return image;
}

}  // namespace

// ---- the ramp -------------------------------------------------------------------

TEST(GradRamp, EndsAreExactlyTheTwoColoursInPixelOrder) {
    // Colours come in as 0x00BBGGRR and leave as 0x00RRGGBB.
    const uint32_t pairs[][2] = {
        {0x000000, 0xFFFFFF}, {0x332211, 0xCCDDEE}, {0xFFFFFF, 0x000001}, {0x0000FF, 0xFF0000}};
    for (auto [b, e] : pairs) {
        GradRamp r = makeGradRamp(b, e);
        // The begin colour's low byte is red and becomes the pixel's first channel, so 0x332211
        // becomes rgbPixel(0x11, 0x22, 0x33).
        EXPECT_EQ(r[0], rgbPixel(b & 0xFF, b >> 8 & 0xFF, b >> 16)) << std::hex << b;
        EXPECT_EQ(r[255], rgbPixel(e & 0xFF, e >> 8 & 0xFF, e >> 16)) << std::hex << e;
    }
}

// The cases fit begin + (end - begin) * entry / 255, with the fraction dropped toward begin. From
// 0 to 100, entry 128 is 50.2, which becomes 50. From 100 to 0, entry 128 is 49.8, which also
// becomes 50, and entry 1 stays at 100.
TEST(GradRamp, EachChannelTruncatesTowardItsBeginValue) {
    struct Case {
        int begin, end, entry, expected;
    };
    const Case cases[] = {
        {0, 100, 128, 50}, {0, 100, 255, 100}, {0, 100, 254, 99}, {0, 100, 3, 1},
        {100, 0, 128, 50}, {100, 0, 3, 99},    {100, 0, 1, 100},  {100, 0, 254, 1},
        {255, 0, 77, 178}, {10, 11, 254, 10},  {11, 10, 254, 11}, {200, 200, 128, 200},
    };
    for (const Case& c : cases) {
        // The same steps on red, green and blue, each on its own.
        for (int shift : {0, 8, 16}) {
            // Shift 0 puts the value in red, 8 in green and 16 in blue of the 0x00BBGGRR input.
            auto u = [&](int v) { return static_cast<uint32_t>(v) << shift; };
            GradRamp r = makeGradRamp(u(c.begin), u(c.end));
            uint32_t expected = shift == 0   ? rgbPixel(c.expected, 0, 0)
                                : shift == 8 ? rgbPixel(0, c.expected, 0)
                                             : rgbPixel(0, 0, c.expected);
            EXPECT_EQ(r[static_cast<size_t>(c.entry)], expected)
                << c.begin << " to " << c.end << " entry " << c.entry << " shift " << shift;
        }
    }
}

// 255 * i / 255 is exact, so every entry steps down by one with no truncation.
TEST(GradRamp, FullRedDownToNothingCountsDownOnePerEntry) {
    GradRamp r = makeGradRamp(0x0000FF, 0x000000);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(r[static_cast<size_t>(i)], rgbPixel(255 - i, 0, 0)) << i;
}

TEST(GradRamp, SystemColoursAreLookedUpAndOtherHighBytesDropped) {
    std::vector<int> asked;
    SystemColorLookup lookup = [&](int index) {
        asked.push_back(index);
        return index == 15 ? 0x00302010u : 0x00FFFFFFu;
    };
    // A high byte of 0xFF marks a system colour, and the low byte, 15 here, is passed to the
    // lookup.
    EXPECT_EQ(resolveColor(static_cast<Color>(0xFF00000F), lookup), 0x302010u);
    EXPECT_EQ(asked, std::vector<int>{15});
    // kClNone resolves to white without a lookup call, as the unchanged count below shows.
    EXPECT_EQ(resolveColor(kClNone, lookup), 0xFFFFFFu);
    // Any other high byte is simply masked off.
    EXPECT_EQ(resolveColor(0x02123456, lookup), 0x123456u);
    EXPECT_EQ(asked.size(), 1u);
    // With no lookup, a system colour resolves to 0.
    EXPECT_EQ(resolveColor(static_cast<Color>(0xFF000005), nullptr), 0u);

    // And through the whole routine: a button-face begin colour, resolved first.
    RgbImage image = RgbImage::create(1, 2);
    // The lookup gives 0x302010 only for index 15. The first row shows that kClBtnFace was looked
    // up under that index, then turned into pixel order.
    gradFill(PixelTarget::of(image), {0, 0, 1, 2}, kClBtnFace, 0x000000, S::agsLinearH, lookup);
    EXPECT_EQ(image.at(0, 0), rgbPixel(0x10, 0x20, 0x30));
    // With two rows, the second row maps to the pattern's last row, entry 255, which is the black
    // end colour.
    EXPECT_EQ(image.at(0, 1), 0u);
}

// ---- pattern geometry -----------------------------------------------------------

TEST(GradPattern, SizeWhereBeginAndEndLieAndHowOftenTheDarkestShows) {
    struct Case {
        S style;
        int width, height;
        std::vector<XY> darkest;  // every pixel of the lowest index
        int lowest;
        std::vector<XY> brightest;  // some pixels of index 255
    };
    // Linear patterns are 256 long, and reflected or centred ones have two 256 halves. Radial
    // patterns use 181 and 362 because the farthest corner lies sqrt(180^2 + 180^2) = 254.6 from
    // the centre, which rounds to 255. DiagonalLF uses 128 x 129 so that y - x + 127 runs from 0
    // to 255.
    const Case cases[] = {
        {S::agsLinearH, 1, 256, {{0, 0}}, 0, {{0, 255}}},
        {S::agsLinearV, 256, 1, {{0, 0}}, 0, {{255, 0}}},
        {S::agsReflectedH, 1, 512, {{0, 255}, {0, 256}}, 0, {{0, 0}, {0, 511}}},
        {S::agsReflectedV, 512, 1, {{255, 0}, {256, 0}}, 0, {{0, 0}, {511, 0}}},
        {S::agsRectangleC,
         512,
         512,
         {{255, 255}, {256, 255}, {255, 256}, {256, 256}},
         0,
         {{0, 0}, {511, 511}, {0, 300}, {300, 511}}},
        {S::agsRectangleL, 256, 512, {{0, 255}, {0, 256}}, 0, {{255, 256}, {0, 0}, {0, 511}}},
        {S::agsRectangleR, 256, 512, {{255, 255}, {255, 256}}, 0, {{0, 255}, {255, 0}, {255, 511}}},
        {S::agsRectangleT, 512, 256, {{255, 0}, {256, 0}}, 0, {{255, 255}, {0, 0}, {511, 0}}},
        {S::agsRectangleB, 512, 256, {{255, 255}, {256, 255}}, 0, {{255, 0}, {0, 255}, {511, 255}}},
        {S::agsRectangleLT, 256, 256, {{0, 0}}, 0, {{255, 0}, {0, 255}, {255, 255}}},
        {S::agsRectangleLB, 256, 256, {{0, 255}}, 0, {{0, 0}, {255, 255}}},
        {S::agsRectangleRT, 256, 256, {{255, 0}}, 0, {{0, 0}, {255, 255}}},
        {S::agsRectangleRB, 256, 256, {{255, 255}}, 0, {{0, 0}, {255, 0}, {0, 255}}},
        {S::agsRadialC,
         362,
         362,
         {{180, 180}, {181, 180}, {180, 181}, {181, 181}},
         0,
         {{0, 0}, {361, 0}, {0, 361}, {361, 361}}},
        {S::agsRadialL, 181, 362, {{0, 180}, {0, 181}}, 0, {{180, 0}, {180, 361}}},
        {S::agsRadialR, 181, 362, {{180, 180}, {180, 181}}, 0, {{0, 0}, {0, 361}}},
        {S::agsRadialT, 362, 181, {{180, 0}, {181, 0}}, 0, {{0, 180}, {361, 180}}},
        {S::agsRadialB, 362, 181, {{180, 180}, {181, 180}}, 0, {{0, 0}, {361, 0}}},
        {S::agsRadialLT, 181, 181, {{0, 0}}, 0, {{180, 180}}},
        {S::agsRadialLB, 181, 181, {{0, 180}}, 0, {{180, 0}}},
        {S::agsRadialRT, 181, 181, {{180, 0}}, 0, {{0, 180}}},
        {S::agsRadialRB, 181, 181, {{180, 180}}, 0, {{0, 0}}},
        {S::agsDiagonalLF, 128, 129, {{127, 0}}, 0, {{0, 128}}},
        {S::agsDiagonalLB, 128, 129, {{0, 0}}, 0, {{127, 128}}},
        {S::agsDiagonalRF, 256, 256, {}, 0, {{255, 0}, {0, 255}}},  // the whole diagonal, checked below
        {S::agsDiagonalRB, 256, 256, {}, 0, {{0, 0}, {255, 255}}},
        {S::agsArrowL, 129, 256, {{128, 127}, {128, 128}}, 0, {{0, 0}, {0, 255}}},
        {S::agsArrowR, 129, 256, {{0, 127}, {0, 128}}, 0, {{128, 0}, {128, 255}}},
        {S::agsArrowU, 256, 129, {{127, 128}, {128, 128}}, 0, {{0, 0}, {255, 0}}},
        {S::agsArrowD, 256, 129, {{127, 0}, {128, 0}}, 0, {{0, 128}, {255, 128}}},
        {S::agsDiamond,
         256,
         256,
         {{127, 127}, {128, 127}, {127, 128}, {128, 128}},
         1,
         {{0, 0}, {255, 0}, {0, 255}, {255, 255}}},
        {S::agsButterfly, 256, 256, {{0, 128}}, 0, {{127, 0}, {128, 0}, {128, 255}}},
    };
    // Asserts one case per style.
    ASSERT_EQ(std::size(cases), size_t{kStyles});
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.style));
        EXPECT_EQ(gradPatternSize(c.style).width, c.width);
        EXPECT_EQ(gradPatternSize(c.style).height, c.height);
        RgbImage p = greyPattern(c.style);
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);

        int lowest = 255, highest = 0, lowestCount = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                int i = idx(p, x, y);
                // A lower index resets the count to 0, and the next line then counts this pixel as
                // the first.
                if (i < lowest) lowest = i, lowestCount = 0;
                if (i == lowest) ++lowestCount;
                highest = std::max(highest, i);
            }
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, 255);
        // The diagonal styles leave darkest empty; the next test counts their whole diagonals.
        if (!c.darkest.empty()) {
            EXPECT_EQ(lowestCount, static_cast<int>(c.darkest.size()));
        }
        for (XY d : c.darkest) EXPECT_EQ(idx(p, d.x, d.y), c.lowest) << d.x << "," << d.y;
        for (XY b : c.brightest) EXPECT_EQ(idx(p, b.x, b.y), 255) << b.x << "," << b.y;
    }
}

// RF is |x - y|, which is 0 along the main diagonal. RB is |x + y - 255|, which is 0 along the
// other diagonal. Each diagonal has 256 pixels.
TEST(GradPattern, DiagonalBandsHaveTheirBeginColourAlongAWholeDiagonal) {
    RgbImage forward = greyPattern(S::agsDiagonalRF), backward = greyPattern(S::agsDiagonalRB);
    int onForward = 0, onBackward = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            onForward += idx(forward, x, y) == 0;
            onBackward += idx(backward, x, y) == 0;
        }
    EXPECT_EQ(onForward, 256);
    EXPECT_EQ(onBackward, 256);
    for (int i : {0, 77, 255}) {
        EXPECT_EQ(idx(forward, i, i), 0);
        EXPECT_EQ(idx(backward, i, 255 - i), 0);
    }
}

// Each expected index follows plainIndex below. For example, RectangleC at (10, 300) takes max(255
// - 10, 300 - 256) = 245, and ArrowL at (10, 200), in its lower half, takes 200 - 10 = 190.
TEST(GradPattern, ChosenPixelsOfEachFamily) {
    struct Case {
        S style;
        int x, y, index;
    };
    const Case cases[] = {
        // Nested rectangles: the larger of the two axis distances.
        {S::agsRectangleC, 10, 300, 245},
        {S::agsRectangleC, 300, 260, 44},
        {S::agsRectangleL, 100, 400, 144},
        {S::agsRectangleB, 400, 200, 144},
        {S::agsRectangleRT, 200, 30, 55},
        // Circles: rounded to the nearest, not truncated (2.83 -> 3, 9.90 -> 10).
        {S::agsRadialLT, 2, 2, 3},
        {S::agsRadialLT, 7, 7, 10},
        {S::agsRadialLT, 1, 1, 1},
        {S::agsRadialLT, 30, 40, 50},
        {S::agsRadialLT, 100, 100, 141},
        {S::agsRadialC, 100, 50, 153},
        {S::agsRadialC, 0, 180, 180},
        {S::agsRadialC, 361, 181, 180},
        {S::agsRadialR, 90, 181, 90},
        {S::agsRadialB, 181, 0, 180},
        {S::agsRadialRB, 170, 100, 81},
        // Straight bands.
        {S::agsReflectedH, 0, 100, 155},
        {S::agsReflectedH, 0, 400, 144},
        {S::agsDiagonalLF, 50, 60, 137},
        {S::agsDiagonalLB, 50, 60, 110},
        {S::agsDiagonalRB, 10, 20, 225},
        {S::agsDiagonalRF, 10, 200, 190},
        // Chevrons: each half has its own formula.
        {S::agsArrowL, 10, 20, 225},
        {S::agsArrowL, 10, 200, 190},
        {S::agsArrowR, 10, 20, 117},
        {S::agsArrowR, 10, 200, 82},
        {S::agsArrowU, 20, 10, 225},
        {S::agsArrowU, 200, 10, 190},
        {S::agsArrowD, 20, 10, 117},
        {S::agsArrowD, 200, 10, 82},
        // Four quadrants each.
        {S::agsDiamond, 10, 20, 225},
        {S::agsDiamond, 200, 20, 180},
        {S::agsDiamond, 20, 200, 180},
        {S::agsDiamond, 200, 200, 145},
        {S::agsButterfly, 10, 20, 118},
        {S::agsButterfly, 200, 20, 163},
        {S::agsButterfly, 20, 200, 92},
        {S::agsButterfly, 200, 200, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(idx(greyPattern(c.style), c.x, c.y), c.index) << nameOf(c.style) << " at " << c.x << "," << c.y;
}

TEST(GradPattern, MiddlesAreOffCentreTheWayTheIntegerGeometryMakesThem) {
    // The diamond's four middle pixels take entry 1; entry 0 never shows.
    RgbImage diamond = greyPattern(S::agsDiamond);
    // At the diamond's middle the top-left formula gives 255 - (127 + 127) = 1.
    for (XY m : {XY{127, 127}, XY{128, 127}, XY{127, 128}, XY{128, 128}}) EXPECT_EQ(idx(diamond, m.x, m.y), 1);

    // The butterfly: exact black only at the left edge's middle, grey 1 at the
    // right's; the centre and the corners take 127 or 128.
    RgbImage b = greyPattern(S::agsButterfly);
    struct Case {
        int x, y, index;
    };
    for (Case c :
         {Case{0, 128, 0}, Case{0, 127, 1}, Case{255, 127, 1}, Case{255, 128, 1}, Case{127, 0, 255}, Case{128, 0, 255},
          Case{127, 255, 254}, Case{128, 255, 255}, Case{127, 127, 128}, Case{128, 127, 128}, Case{127, 128, 127},
          Case{128, 128, 128}, Case{0, 0, 128}, Case{255, 0, 128}, Case{0, 255, 127}, Case{255, 255, 128}})
        EXPECT_EQ(idx(b, c.x, c.y), c.index) << c.x << "," << c.y;

    // Reflected and centred styles: the middle two rows are both the begin colour.
    RgbImage r = greyPattern(S::agsReflectedH);
    // Rows 255 and 256 both take entry 0, so both rows next to them take entry 1.
    EXPECT_EQ(idx(r, 0, 254), 1);
    EXPECT_EQ(idx(r, 0, 257), 1);
}

// Equal begin and end colours make all 256 ramp entries the same. Every style then paints one flat
// colour over the whole target, replacing the starting colour.
TEST(GradPattern, EqualColoursGiveOneFlatColourForEveryStyle) {
    // 0x00BBGGRR input, so the painted pixel holds the channels in reverse order.
    const uint32_t colour = 0x00336699;  // 0x00BBGGRR
    const uint32_t pixel = rgbPixel(0x99, 0x66, 0x33);
    for (int s = 0; s < kStyles; ++s) {
        RgbImage image = RgbImage::create(37, 23, 0x00ABCDEF);
        gradFill(PixelTarget::of(image), {0, 0, 37, 23}, colour, colour, styleAt(s), nullptr);
        EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [&](uint32_t p) { return p == pixel; }))
            << nameOf(styleAt(s));
    }
}

// 99 is past the last style; its pattern is expected to match agsLinearH in size and pixels.
TEST(GradPattern, AStyleOutsideTheEnumerationDrawsAsTheFirst) {
    RgbImage odd = greyPattern(static_cast<S>(99)), first = greyPattern(S::agsLinearH);
    EXPECT_EQ(odd.width, first.width);
    EXPECT_EQ(odd.pixels, first.pixels);
}

// ---- scaling ----------------------------------------------------------------------

TEST(GradStretch, EvenlyRepeatsWhenGrowingAndEvenlyDropsWhenShrinking) {
    struct Case {
        int src, dst;
    };
    const Case cases[] = {{1, 1},     {1, 5},   {5, 1},      {256, 256},  {256, 512}, {256, 800}, {256, 3000},
                          {512, 100}, {512, 2}, {512, 3},    {362, 1000}, {129, 5},   {129, 130}, {130, 129},
                          {3, 10},    {10, 3},  {181, 4000}, {2, 3},      {3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.src) + " onto " + std::to_string(c.dst));
        std::vector<int> map(static_cast<size_t>(c.dst));
        // The source pixel each target pixel maps to, for one axis.
        for (int d = 0; d < c.dst; ++d) map[static_cast<size_t>(d)] = stretchSource(d, c.dst, c.src);
        EXPECT_EQ(map.front(), 0);
        // A one-pixel target shows only the near edge. Otherwise the last target pixel takes the
        // last source pixel, so 256 onto 512 maps 511 to 255.
        EXPECT_EQ(map.back(), c.dst == 1 ? 0 : c.src - 1);  // the far edge keeps the far edge
        EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
        if (c.dst >= c.src) {
            // Every source pixel shows, each as often as the others give or take one.
            std::vector<int> count(static_cast<size_t>(c.src));
            for (int s : map) ++count[static_cast<size_t>(s)];
            auto [lo, hi] = std::minmax_element(count.begin(), count.end());
            // Growing 256 onto 800 shows every source pixel 800 / 256 = 3 or 4 times.
            EXPECT_GE(*lo, c.dst / c.src);
            EXPECT_LE(*hi - *lo, 1);
        } else if (c.dst > 1) {
            // No source pixel twice, and the skipped ones spread evenly.
            std::vector<int> steps;
            // When shrinking, each step is at least 1, so no source pixel shows twice, and steps
            // differ by at most one. For 512 onto 100, 99 steps cover 511, so the steps are 5 or
            // 6.
            for (size_t d = 1; d < map.size(); ++d) steps.push_back(map[d] - map[d - 1]);
            auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
            EXPECT_GE(*lo, 1);
            EXPECT_LE(*hi - *lo, 1);
        }
    }
}

TEST(GradStretch, TargetCornersTakeThePatternCorners) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {2, 2}, {3, 5}, {127, 128}, {128, 129}, {100, 7}, {511, 513}, {2000, 1}, {1, 2000}};
    // Styles whose four corners all differ, or differ in one place.
    for (S style : {S::agsDiagonalLB, S::agsButterfly, S::agsArrowR, S::agsRadialLT}) {
        RgbImage p = greyPattern(style);
        for (Size s : sizes) {
            SCOPED_TRACE(nameOf(style) + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            RgbImage t = filled(style, s.w, s.h);
            // A one-pixel-wide or one-pixel-high target maps its only column or row to 0, not to
            // the pattern's far edge.
            int farX = s.w == 1 ? 0 : p.width - 1, farY = s.h == 1 ? 0 : p.height - 1;
            EXPECT_EQ(t.at(0, 0), p.at(0, 0));
            EXPECT_EQ(t.at(s.w - 1, 0), p.at(farX, 0));
            EXPECT_EQ(t.at(0, s.h - 1), p.at(0, farY));
            EXPECT_EQ(t.at(s.w - 1, s.h - 1), p.at(farX, farY));
        }
    }
}

TEST(GradFill, VerticalLinearOn256RowsIsOneGreyPerRowAndOn512RowsTwoRowsEach) {
    RgbImage single = filled(S::agsLinearH, 7, 256);
    RgbImage twice = filled(S::agsLinearH, 7, 512);
    for (int y = 0; y < 256; ++y)
        for (int x : {0, 3, 6}) {
            // 256 rows map one to one onto LinearH's 256 entries, and 512 rows show each entry on
            // two rows.
            ASSERT_EQ(single.at(x, y), grey(y)) << x << "," << y;
            ASSERT_EQ(twice.at(x, 2 * y), grey(y)) << x << "," << 2 * y;
            ASSERT_EQ(twice.at(x, 2 * y + 1), grey(y)) << x << "," << 2 * y + 1;
        }
}

TEST(GradFill, WideTargetsShowEveryRampEntryAsABandInOrder) {
    struct Case {
        S style;
        int width, height;
        int narrowest, widest;
    };
    // 800 / 256 = 3.1 and 3000 / 256 = 11.7 pixels a band.
    for (Case c : {Case{S::agsLinearV, 800, 3, 3, 4}, Case{S::agsLinearV, 3000, 1, 11, 12}}) {
        RgbImage t = filled(c.style, c.width, c.height);
        std::vector<int> bandWidth(256);
        int last = 0;
        for (int x = 0; x < c.width; ++x) {
            // Reads the bottom row; the next check shows that the top row matches, since LinearV
            // varies only with x.
            int level = static_cast<int>(t.at(x, c.height - 1) & 0xFF);
            ASSERT_GE(level, last) << x;
            ASSERT_EQ(t.at(x, 0), t.at(x, c.height - 1)) << x;
            last = level;
            ++bandWidth[static_cast<size_t>(level)];
        }
        auto [lo, hi] = std::minmax_element(bandWidth.begin(), bandWidth.end());
        EXPECT_EQ(*lo, c.narrowest) << c.width;
        EXPECT_EQ(*hi, c.widest) << c.width;
    }
}

TEST(GradFill, OneLineTargetsShowTheFirstRowOrColumnOfThePattern) {
    struct Case {
        S style;
        int width, height;
        uint32_t everywhere;
    };
    // A one-pixel-high target maps every row to pattern row 0, and a one-pixel-wide one maps every
    // column to column 0. For RectangleC, row 0 is max(255, ...) = 255. For RadialC, (0, 0) lies
    // 254.6 from the centre, which rounds to 255. For DiagonalLF, (0, 0) is 0 - 0 + 127.
    const Case cases[] = {
        {S::agsRectangleC, 3000, 1, grey(255)},  // the top row of nested rectangles is all edge
        {S::agsLinearV, 1, 3000, grey(0)},       // the first column of vertical bands
        {S::agsLinearH, 3000, 1, grey(0)},
        {S::agsRadialC, 1, 1, grey(255)},  // a single pixel is the top-left corner
        {S::agsDiagonalLF, 1, 1, grey(127)},
    };
    for (const Case& c : cases) {
        RgbImage t = filled(c.style, c.width, c.height);
        EXPECT_TRUE(std::all_of(t.pixels.begin(), t.pixels.end(), [&](uint32_t p) { return p == c.everywhere; }))
            << nameOf(c.style) << " " << c.width << "x" << c.height;
    }
    // A tall one-pixel column of horizontal bands still shows every grey.
    RgbImage column = filled(S::agsLinearH, 1, 3000);
    EXPECT_EQ(column.at(0, 0), grey(0));
    EXPECT_EQ(column.at(0, 2999), grey(255));
    EXPECT_EQ(column.at(0, 1500), grey(128));
}

TEST(GradFill, EmptyInvertedOrMissedRectanglesLeaveTheTargetAlone) {
    const uint32_t untouched = 0x00ABCDEF;
    // Covers zero width, zero height, inverted edges, rectangles wholly outside the 100 x 80
    // target, and the fully inverted int extremes.
    const GradRect rects[] = {{10, 10, 10, 50}, {10, 10, 50, 10}, {50, 10, 10, 50},
                              {10, 50, 50, 10}, {0, 0, 0, 0},     {100, 0, 200, 80},
                              {-50, 0, 0, 80},  {0, 80, 100, 90}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}};
    // A spread of four styles, including the first and the last.
    for (int s : {0, 4, 13, 31})
        for (const GradRect& r : rects) {
            RgbImage image = RgbImage::create(100, 80, untouched);
            gradFill(PixelTarget::of(image), r, 0, 0xFFFFFF, styleAt(s), nullptr);
            EXPECT_TRUE(
                std::all_of(image.pixels.begin(), image.pixels.end(), [&](uint32_t p) { return p == untouched; }))
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        }
    // No pixels to draw on at all.
    gradFill(PixelTarget{}, {0, 0, 10, 10}, 0, 0xFFFFFF, S::agsRadialC, nullptr);
    // A zero or negative target size gives an empty image.
    EXPECT_TRUE(stretchImage(greyPattern(S::agsRadialC), 0, 5).pixels.empty());
    EXPECT_TRUE(stretchImage(greyPattern(S::agsRadialC), 5, -1).pixels.empty());
}

// The pattern is scaled to the whole rectangle, and only the part that falls inside the target is
// written. Pixel (x, y) therefore takes the scaled pixel at its offset from the rectangle's
// top-left, not from the target's.
TEST(GradFill, AClippedRectangleShowsThePartOfTheWholeFill) {
    struct Case {
        S style;
        GradRect rect;
    };
    const Case cases[] = {
        {S::agsRadialC, {-50, -30, 250, 170}},  // larger than the target on all sides
        {S::agsButterfly, {10, 20, 60, 50}},    // inside: the rest stays as it was
        {S::agsArrowD, {70, 60, 1070, 1060}},   // hanging off the bottom right
        {S::agsReflectedV, {-400, 5, 30, 25}},  // shrunk horizontally, grown vertically
    };
    const uint32_t untouched = 0x00ABCDEF;
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.style));
        RgbImage target = RgbImage::create(100, 80, untouched);
        gradFill(PixelTarget::of(target), c.rect, 0, 0xFFFFFF, c.style, nullptr);
        const RgbImage pattern = greyPattern(c.style);
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                // Every x and y here is inside the target, so only the rectangle's bounds decide.
                bool inside = x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
                uint32_t expected = inside ? scaledPixel(pattern, c.rect.right - c.rect.left,
                                                         c.rect.bottom - c.rect.top, x - c.rect.left, y - c.rect.top)
                                           : untouched;
                ASSERT_EQ(target.at(x, y), expected) << x << "," << y;
            }
    }
}

TEST(GradFill, ARectangleSpanningTheWholeIntRangeShowsItsMiddle) {
    RgbImage image = RgbImage::create(4, 3, 0x00ABCDEF);
    // The width, INT_MAX - INT_MIN, does not fit in an int, and every target pixel still takes
    // band 128 of the vertical linear pattern.
    gradFill(PixelTarget::of(image), {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0xFFFFFF, S::agsLinearV, nullptr);
    // Pixel 0 lies 2^31 into a 2^32 - 1 wide rectangle: the middle band.
    for (uint32_t p : image.pixels) EXPECT_EQ(p, grey(128));
}

TEST(GradFill, EveryStyleAndSizeGivesThePatternPixelEachTargetPixelMapsTo) {
    struct Size {
        int w, h;
    };
    // Shrinking, growing, one of each, equal, one pixel more than the pattern, single lines.
    const Size sizes[] = {{5, 3},     {37, 600},  {700, 41}, {600, 530}, {256, 256},
                          {257, 130}, {129, 363}, {1, 700},  {700, 1}};
    for (int s = 0; s < kStyles; ++s) {
        const RgbImage pattern = greyPattern(styleAt(s));
        for (Size z : sizes) {
            SCOPED_TRACE(nameOf(styleAt(s)) + " " + std::to_string(z.w) + "x" + std::to_string(z.h));
            RgbImage fill = filled(styleAt(s), z.w, z.h);
            // stretchImage of the pattern must give the same pixels as filling the target
            // directly.
            RgbImage stretched = stretchImage(pattern, z.w, z.h);
            for (int y = 0; y < z.h; ++y)
                for (int x = 0; x < z.w; ++x) {
                    uint32_t expected = scaledPixel(pattern, z.w, z.h, x, y);
                    ASSERT_EQ(fill.at(x, y), expected) << x << "," << y;
                    ASSERT_EQ(stretched.at(x, y), expected) << x << "," << y;
                }
        }
    }
}

// ---- the row-by-row fill against the plain formulas --------------------------

namespace {

// Distance from the middle of 512 rows. Rows 255 and 256 are both 0, and rows 0 and 511 are both
// 255.
int fromMiddle512(int v) { return v <= 255 ? 255 - v : v - 256; }
// The same for 362: 180 and 181 give 0, and both edges give 180.
int fromMiddle362(int v) { return v <= 180 ? 180 - v : v - 181; }
// Rounds to the nearest rather than truncating, so (2, 2) gives 2.83, which becomes 3, and (7, 7)
// gives 9.90, which becomes 10.
int distance(int dx, int dy) { return static_cast<int>(std::lround(std::sqrt(double(dx * dx + dy * dy)))); }

// Each style's ramp index at pattern pixel (x, y), straight from its
// geometry, with a square root per pixel: what the fill's tables must give.
int plainIndex(S style, int x, int y) {
    switch (style) {
        case S::agsLinearH: return y;
        case S::agsLinearV: return x;
        case S::agsReflectedH: return fromMiddle512(y);
        case S::agsReflectedV: return fromMiddle512(x);
        case S::agsRectangleC: return std::max(fromMiddle512(x), fromMiddle512(y));
        case S::agsRectangleL: return std::max(x, fromMiddle512(y));
        case S::agsRectangleR: return std::max(255 - x, fromMiddle512(y));
        case S::agsRectangleT: return std::max(fromMiddle512(x), y);
        case S::agsRectangleB: return std::max(fromMiddle512(x), 255 - y);
        case S::agsRectangleLT: return std::max(x, y);
        case S::agsRectangleLB: return std::max(x, 255 - y);
        case S::agsRectangleRT: return std::max(255 - x, y);
        case S::agsRectangleRB: return std::max(255 - x, 255 - y);
        case S::agsRadialC: return distance(fromMiddle362(x), fromMiddle362(y));
        case S::agsRadialL: return distance(x, fromMiddle362(y));
        case S::agsRadialR: return distance(180 - x, fromMiddle362(y));
        case S::agsRadialT: return distance(fromMiddle362(x), y);
        case S::agsRadialB: return distance(fromMiddle362(x), 180 - y);
        case S::agsRadialLT: return distance(x, y);
        case S::agsRadialLB: return distance(x, 180 - y);
        case S::agsRadialRT: return distance(180 - x, y);
        case S::agsRadialRB: return distance(180 - x, 180 - y);
        // Runs from 0 at (127, 0) to 255 at (0, 128) on the 128 x 129 pattern.
        case S::agsDiagonalLF: return y - x + 127;
        case S::agsDiagonalLB: return x + y;
        case S::agsDiagonalRF: return std::abs(x - y);
        case S::agsDiagonalRB: return std::abs(x + y - 255);
        // Arrows have one formula per half. ArrowL at (10, 20) is in its top half and gives 255 -
        // 30 = 225.
        case S::agsArrowL: return y <= 127 ? 255 - (x + y) : y - x;
        case S::agsArrowR: return y <= 127 ? x - y + 127 : x + y - 128;
        case S::agsArrowU: return x <= 127 ? 255 - (x + y) : x - y;
        case S::agsArrowD: return x <= 127 ? y - x + 127 : x + y - 128;
        // The diamond has one formula per quadrant. It reaches 255 at all four corners and its
        // lowest, 1, at the four middle pixels.
        case S::agsDiamond:
            if (y <= 127) return x <= 127 ? 255 - (x + y) : x - y;
            return x <= 127 ? y - x : x + y - 255;
        case S::agsButterfly:
            // At (0, 128) the lower-left formula gives 0 + 128 - 128 = 0, the pattern's only black
            // pixel.
            if (y <= 127) return x <= 127 ? x - y + 128 : 383 - (x + y);
            return x <= 127 ? x + y - 128 : y - x + 128;
    }
    // Reached only for a value outside the enumeration, which these tests never pass here.
    return -1;
}

// A ramp whose entries all differ in every channel's combination, so a
// wrong index cannot hide behind an equal colour.
GradRamp telltaleRamp() { return makeGradRamp(0x00FF2000, 0x000080FF); }

// Builds a pattern one pixel at a time from plainIndex, using no tables or row copies.
RgbImage plainPattern(S style, const GradRamp& ramp) {
    const PatternSize size = gradPatternSize(style);
    RgbImage image = RgbImage::create(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            image.pixels[static_cast<size_t>(y * size.width + x)] =
                ramp.at(static_cast<size_t>(plainIndex(style, x, y)));
    return image;
}

// Tests skip any row path that rowPathAvailable reports the machine cannot run.
const RowPath kRowPaths[] = {RowPath::plain, RowPath::sse2, RowPath::avx2};
std::string pathName(RowPath path) {
    return path == RowPath::plain ? "plain" : path == RowPath::sse2 ? "sse2" : "avx2";
}

}  // namespace

TEST(GradFill, EveryStyleOnEitherRowPathMatchesThePlainFormulasAtManySizes) {
    const GradRamp ramp = telltaleRamp();
    // Checks every pair of entries, so any wrong index gives a wrong colour.
    for (int e = 0; e < 256; ++e)
        for (int f = 0; f < e; ++f) ASSERT_NE(ramp[size_t(e)], ramp[size_t(f)]) << e << " " << f;
    // A width x height window starting at (fromX, fromY) of a target dstWidth x dstHeight in size;
    // only the window is painted.
    struct Part {
        int64_t dstWidth, dstHeight, fromX, fromY;
        int width, height;
    };
    // Whole targets shrunk, grown, equal to and one off the pattern sizes, odd
    // growth factors, and parts of large targets starting at odd places.
    const Part parts[] = {
        {1, 1, 0, 0, 1, 1},
        {3, 2, 0, 0, 3, 2},
        {13, 900, 0, 0, 13, 900},
        {900, 13, 0, 0, 900, 13},
        {181, 181, 0, 0, 181, 181},
        {182, 363, 0, 0, 182, 363},
        {361, 129, 0, 0, 361, 129},
        {513, 257, 0, 0, 513, 257},
        {130, 511, 0, 0, 130, 511},
        {400, 300, 0, 0, 400, 300},
        {1030, 7, 0, 0, 1030, 7},
        {801, 33, 0, 0, 801, 33},
        {1000, 700, 333, 111, 301, 57},
        {5000, 3000, 4321, 1234, 679, 9},
        {300, 3000, 17, 2990, 283, 10},
    };
    for (RowPath path : kRowPaths) {
        if (!rowPathAvailable(path)) continue;
        for (int s = 0; s < kStyles; ++s) {
            const RgbImage pattern = plainPattern(styleAt(s), ramp);
            {
                SCOPED_TRACE(nameOf(styleAt(s)) + " pattern");
                // The table-built pattern must equal the per-pixel formulas before any scaling is
                // checked.
                ASSERT_EQ(makeGradPattern(styleAt(s), ramp).pixels, pattern.pixels);
            }
            for (const Part& p : parts) {
                SCOPED_TRACE(nameOf(styleAt(s)) + " " + pathName(path) + " " + std::to_string(p.dstWidth) + "x" +
                             std::to_string(p.dstHeight) + " from " + std::to_string(p.fromX) + "," +
                             std::to_string(p.fromY));
                // A stride wider than the part: nothing may land between rows.
                const int stride = p.width + 3;
                // The fill value marks pixels the paint must not touch, including the three after
                // each row.
                std::vector<uint32_t> out(static_cast<size_t>(stride) * static_cast<size_t>(p.height), 0xDEADBEEF);
                paintGradPart(styleAt(s), ramp, p.dstWidth, p.dstHeight, p.fromX, p.fromY, p.width, p.height,
                              out.data(), stride, path);
                for (int y = 0; y < p.height; ++y) {
                    for (int x = 0; x < p.width; ++x)
                        ASSERT_EQ(out[size_t(y * stride + x)],
                                  scaledPixel(pattern, p.dstWidth, p.dstHeight, p.fromX + x, p.fromY + y))
                            << x << "," << y;
                    for (int x = p.width; x < stride; ++x) ASSERT_EQ(out[size_t(y * stride + x)], 0xDEADBEEF);
                }
            }
        }
    }
}

TEST(GradStretch, BothRowPathsScaleAnyImageAsTheMappingSays) {
    RgbImage image = RgbImage::create(37, 23);
    // Index times an odd constant, wrapping in 32 bits, gives every pixel a different value, so
    // any wrong mapping shows.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    struct Size {
        int w, h;
    };
    for (RowPath path : kRowPaths) {
        if (!rowPathAvailable(path)) continue;
        // Sizes one below, equal to and one above the image, factors near two, and strongly
        // stretched shapes.
        for (Size z : {Size{1, 1}, Size{36, 22}, Size{37, 23}, Size{38, 24}, Size{75, 47}, Size{150, 5}, Size{9, 90},
                       Size{203, 61}}) {
            SCOPED_TRACE(pathName(path) + " " + std::to_string(z.w) + "x" + std::to_string(z.h));
            const RgbImage out = stretchImage(image, z.w, z.h, path);
            for (int y = 0; y < z.h; ++y)
                for (int x = 0; x < z.w; ++x)
                    ASSERT_EQ(out.at(x, y), scaledPixel(image, z.w, z.h, x, y)) << x << "," << y;
        }
    }
}
