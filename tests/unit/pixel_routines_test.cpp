/*
 * Tests the pixel routines: picking a graphic class by extension, colour blending, run extraction,
 * anti-aliased lines and arcs, icon choice and fitting into a rectangle. Surface is an in-memory
 * PixelSurface that the line and arc routines paint into. The two row-blend tests run every vector
 * RowPath that rowPathAvailable reports against RowPath::plain on the same random data. The plain
 * loop is the reference result, and the tests skip when no vector path is available.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "graphics/PixelRoutines.h"

using namespace orb;

namespace {

class Surface final : public PixelSurface {
public:
    // Pixels are stored row by row at index y*w+x. pixel and setPixel index without a bounds
    // check, and contains is the only range test.
    Surface(int w, int h, Rgb fill) : w_(w), h_(h), pixels_(static_cast<size_t>(w * h), fill) {}
    bool contains(int x, int y) const override { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgb pixel(int x, int y) const override { return pixels_[static_cast<size_t>(y * w_ + x)]; }
    void setPixel(int x, int y, Rgb c) override { pixels_[static_cast<size_t>(y * w_ + x)] = c; }
    int w_, h_;
    std::vector<Rgb> pixels_;
};

constexpr Rgb kWhite = 0xFFFFFF, kRed = 0x0000FF;

// The vector paths this processor can run, each to be set against the plain loop.
std::vector<RowPath> widePaths() {
    std::vector<RowPath> paths;
    // Keeps only the paths this processor can run; an empty result makes the blend tests skip.
    for (RowPath path : {RowPath::sse2, RowPath::avx2})
        if (rowPathAvailable(path)) paths.push_back(path);
    return paths;
}

// Anything other than sse2 is named avx2, which fits because widePaths yields only these two.
std::string pathName(RowPath path) { return path == RowPath::sse2 ? "sse2" : "avx2"; }

}  // namespace

TEST(PixelRoutines, GraphicKindsByExtension) {
    // Extension case is ignored, and .jpg and .jpeg both map to one class; an unknown or empty
    // extension gives nullopt.
    EXPECT_EQ(GraphicClassForExtension(L".JPEG"), "TJPEGImage");
    EXPECT_EQ(GraphicClassForExtension(L".jpg"), "TJPEGImage");
    EXPECT_EQ(GraphicClassForExtension(L".Png"), "TPNGObject");
    EXPECT_EQ(GraphicClassForExtension(L".pcx"), "TJvPcx");
    EXPECT_EQ(GraphicClassForExtension(L".emf"), "TMetafile");
    EXPECT_EQ(GraphicClassForExtension(L".txt"), std::nullopt);
    EXPECT_EQ(GraphicClassForExtension(L""), std::nullopt);
}

TEST(PixelRoutines, BlendColorTruncatesPerChannel) {
    // Per channel, 255*1/2 is 127.5, truncated to 0x7F, so the result is 0x7F7F7F rather than
    // 0x808080.
    EXPECT_EQ(BlendColor(0x000000, 0xFFFFFF, 1, 2), 0x7F7F7Fu);
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 0, 4), 0x0000FFu);
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 4, 4), 0xFF0000u);
    EXPECT_EQ(BlendColor(0x000010, 0x000020, 1, 0), 0x000020u);  // no steps counts as one
}

TEST(PixelRoutines, MasterAlphaBlendEndsAreExactAndMiddleMixes) {
    const Rgb over[] = {0x102030, 0xFFFFFF, 0x000000};
    const Rgb under[] = {0xA0B0C0, 0x000000, 0xFFFFFF};
    Rgb out[3];
    // Weight 0 must give under exactly and weight 255 over exactly, with no rounding drift at
    // either end.
    blendRow(over, under, out, 3, 0);
    EXPECT_EQ(std::vector<Rgb>(out, out + 3), std::vector<Rgb>(under, under + 3));
    blendRow(over, under, out, 3, 255);
    EXPECT_EQ(std::vector<Rgb>(out, out + 3), std::vector<Rgb>(over, over + 3));
    blendRow(over, under, out, 3, 128);
    // At weight 128, white over black gives 255*128/255 = 0x80 per channel, but black over white
    // gives 255*127/255 = 0x7F, so the mix is not symmetric.
    EXPECT_EQ(out[1], 0x808080u);
    EXPECT_EQ(out[2], 0x7F7F7Fu);
}

// The vector rows against the plain ones: random pixels (top bytes too), every
// length up to a few vectors and one long row, starts off the 16-byte grid,
// every weight and a few outside 0..255, out apart from under and in place.
TEST(PixelRoutines, EveryRowPathBlendsEveryWeightAndLengthAlike) {
    const std::vector<RowPath> paths = widePaths();
    if (paths.empty()) GTEST_SKIP() << "no vector path on this processor";
    // A fixed seed keeps the random pixels the same on every run, so a failure can be repeated.
    std::mt19937 random(20240613);
    std::vector<Rgb> over(1100), under(1100);
    for (Rgb& p : over) p = random();
    for (Rgb& p : under) p = random();
    // -7, 256 and 1000 lie outside 0..255; the vector paths must treat them exactly as the plain
    // loop does.
    std::vector<int> weights{-7, 256, 1000};
    for (int w = 0; w <= 255; ++w) weights.push_back(w);
    // 1001 is the long row; 0 to 35 covers the empty row and every remainder around a few vector
    // widths.
    std::vector<size_t> counts{1001};
    for (size_t n = 0; n <= 35; ++n) counts.push_back(n);
    for (RowPath path : paths)
        for (int weight : weights)
            for (size_t count : counts)
                for (size_t start : {0, 1, 3}) {
                    SCOPED_TRACE(pathName(path) + " weight " + std::to_string(weight) + " count " +
                                 std::to_string(count) + " start " + std::to_string(start));
                    std::vector<Rgb> plain(count), wide(count);
                    // under is read two elements further along than over, so the two inputs start
                    // at different offsets from the vector grid.
                    blendRow(&over[start], &under[start + 2], plain.data(), count, weight, RowPath::plain);
                    blendRow(&over[start], &under[start + 2], wide.data(), count, weight, path);
                    ASSERT_EQ(wide, plain);
                    const auto from = under.begin() + static_cast<ptrdiff_t>(start + 2);
                    std::vector<Rgb> inPlace(from, from + static_cast<ptrdiff_t>(count));
                    // Writing out over under in place must give the same result as separate
                    // buffers.
                    blendRow(&over[start], inPlace.data(), inPlace.data(), count, weight, path);
                    ASSERT_EQ(inPlace, plain);
                }
}

TEST(PixelRoutines, EveryRowPathBlendsThroughAMaskAlike) {
    const std::vector<RowPath> paths = widePaths();
    if (paths.empty()) GTEST_SKIP() << "no vector path on this processor";
    std::mt19937 random(7);
    const size_t size = 4000;
    std::vector<uint32_t> over(size), mask(size), row(size);
    for (uint32_t& p : over) p = random();
    for (uint32_t& p : row) p = random();
    // Every grey level, black with and without a top byte, and random colours.
    for (size_t i = 0; i < size; ++i) {
        // The grey level steps once every four elements, so the 4000 entries cover all 256 levels
        // several times. Index i%4 == 0 takes grey, 1 takes black with a random top byte, and the
        // rest take random colours.
        const uint32_t grey = static_cast<uint32_t>(i / 4 % 256) * 0x010101;
        switch (i % 4) {
            case 0: mask[i] = grey; break;
            case 1: mask[i] = random() & 0xFF000000; break;
            default: mask[i] = random(); break;
        }
    }
    for (RowPath path : paths)
        for (size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{6}, size_t{13}, size_t{3997}})
            for (size_t start : {0, 1, 2}) {
                SCOPED_TRACE(pathName(path) + " count " + std::to_string(count) + " start " + std::to_string(start));
                const auto from = row.begin() + static_cast<ptrdiff_t>(start);
                // plain and wide start from the same copy of row because maskedBlendRow blends
                // into its destination.
                std::vector<uint32_t> plain(from, from + static_cast<ptrdiff_t>(count)), wide = plain;
                maskedBlendRow(&over[start], &mask[start], plain.data(), count, RowPath::plain);
                maskedBlendRow(&over[start], &mask[start], wide.data(), count, path);
                ASSERT_EQ(wide, plain);
            }
}

TEST(PixelRoutines, OpaqueRunsLeaveOutTheKeyColour) {
    const Rgb oneRow[] = {kWhite, kRed, kWhite};
    // White is the key, so only red at x=1 forms a run; runs are half-open {left, top, right,
    // bottom}.
    EXPECT_EQ(opaqueRuns(3, 1, oneRow, kWhite, 0), (std::vector<IntRect>{{1, 0, 2, 1}}));
    const Rgb shape[] = {kRed,   kRed,   kWhite, kRed,    //
                         kWhite, kWhite, kWhite, kWhite,  //
                         kWhite, kRed,   kRed,   kRed};
    EXPECT_EQ(opaqueRuns(4, 3, shape, kWhite, 0), (std::vector<IntRect>{{0, 0, 2, 1}, {3, 0, 4, 1}, {1, 2, 4, 3}}));
    // Red's low byte 0xFF is 0x0F from the key's 0xF0, within the tolerance of 0x10, so red is
    // dropped and the two white pixels remain as separate runs.
    EXPECT_TRUE(opaqueRuns(3, 1, oneRow, 0x0000F0, 0x10).size() == 2);  // red lies within key + tolerance
    const Rgb allKey[] = {kWhite, kWhite};
    EXPECT_TRUE(opaqueRuns(2, 1, allKey, kWhite, 0).empty());
}

TEST(PixelRoutines, HorizontalLineCoversItsRowOnlyInEitherDirection) {
    // Both directions must paint the same pixels, endpoints included, and nothing outside row 0.
    for (auto [x1, x2] : {std::pair{0, 10}, std::pair{10, 0}}) {
        Surface s(12, 3, kWhite);
        AALine(s, x1, 0, x2, 0, kRed);
        for (int x = 0; x <= 10; ++x) EXPECT_EQ(s.pixel(x, 0), kRed) << x;
        EXPECT_EQ(s.pixel(11, 0), kWhite);
        for (int x = 0; x < 12; ++x) EXPECT_EQ(s.pixel(x, 1), kWhite) << x;
    }
}

TEST(PixelRoutines, SlopedLineSharesCoverageBetweenTwoPixels) {
    Surface s(5, 5, kWhite);
    // Black at half coverage over white leaves half of 0xFF per channel, truncated to 0x7F.
    AALine(s, 0, 0, 4, 2, 0x000000);  // slope one half: x = 1 sits half way between rows 0 and 1
    EXPECT_EQ(s.pixel(1, 0), 0x7F7F7Fu);
    EXPECT_EQ(s.pixel(1, 1), 0x7F7F7Fu);
    EXPECT_EQ(s.pixel(2, 1), 0x000000u);  // exactly on row 1
    EXPECT_EQ(s.pixel(2, 2), 0xFFFFFFu);
}

TEST(PixelRoutines, QuarterArcStaysInItsQuarter) {
    Surface s(12, 12, kWhite);
    // The box runs from (0,0) to (10,10). Every marked pixel must lie at x<=5 and y<=5, and at
    // least one must be marked, so an empty drawing fails too.
    AAArc(s, 0, 0, 10, 10, 180.0f, 270.0f, kRed);
    bool any = false;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (s.pixel(x, y) != kWhite) {
                any = true;
                EXPECT_LE(x, 5) << x << "," << y;
                EXPECT_LE(y, 5) << x << "," << y;
            }
    EXPECT_TRUE(any);
}

TEST(PixelRoutines, IconImageChoice) {
    const std::vector<IconImageInfo> images = {{16, 16, 32}, {32, 32, 32}, {48, 48, 32}};
    // For a 40x40 request, the false flag picks the 32 image, which is not larger than the
    // request, and the true flag picks the 48 one, which is not smaller.
    EXPECT_EQ(chooseIconImage(images, 40, 40, 32, false), 1u);
    EXPECT_EQ(chooseIconImage(images, 40, 40, 32, true), 2u);
    EXPECT_EQ(chooseIconImage(images, 8, 8, 32, false), 0u);  // none fits: the first
    const std::vector<IconImageInfo> depths = {{32, 32, 4}, {32, 32, 32}, {32, 32, 8}};
    EXPECT_EQ(chooseIconImage(depths, 32, 32, 32, false), 1u);  // equal size: the deepest
    EXPECT_EQ(chooseIconImage(depths, 32, 32, 8, false), 2u);   // but not deeper than the display
    // An empty list still returns 0, so a caller must check the size before indexing with the
    // result.
    EXPECT_EQ(chooseIconImage({}, 32, 32, 32, true), 0u);
}

TEST(PixelRoutines, FittingAPictureIntoARectangle) {
    const IntRect target{10, 20, 110, 70};  // 100 x 50
    // Flags 0 keep the 40x40 size at the target's top-left. Centring gives 10+(100-40)/2 = 40 and
    // 20+(50-40)/2 = 25.
    EXPECT_EQ(fitImage(target, 40, 40, 0), (IntRect{10, 20, 50, 60}));
    EXPECT_EQ(fitImage(target, 40, 40, kFitCentre), (IntRect{40, 25, 80, 65}));
    EXPECT_EQ(fitImage(target, 40, 40, kFitStretch), target);
    // Keeping aspect scales 40x40 to the height of 50, so it is 50 wide and centred at
    // 10+(100-50)/2 = 35.
    EXPECT_EQ(fitImage(target, 40, 40, kFitStretch | kFitKeepAspect), (IntRect{35, 20, 85, 70}));
    // 400x100 scaled to the width of 100 is 25 high and centred at 20+(50-25)/2 = 32, where 12.5
    // is truncated to 12.
    EXPECT_EQ(fitImage(target, 400, 100, kFitStretch | kFitKeepAspect), (IntRect{10, 32, 110, 57}));
}
