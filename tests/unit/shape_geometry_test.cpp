/*
 * Checks the coverage rasterizer, which turns float contours into a per-pixel 0 to 255 mask under
 * the nonzero rule, along with the helpers that build contours (strokes, ellipses, rounded boxes)
 * and paint through a mask. It then checks the shape geometry that splits a control into shadow
 * and figure rectangles, turns each style into outline points and answers hit tests. Masks are
 * read pixel by pixel through at() or summed with coverSum, and a sum divided by 255 is the
 * covered area in pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

#include "controls/OrbShape.h"
#include "controls/ShapeGeometry.h"
#include "graphics/PolygonFill.h"

using namespace orb;

namespace {

// Corners run left-top, right-top, right-bottom, left-bottom, so every box turns the same way, and
// reversing its points flips that turn.
Contour box(float l, float t, float r, float b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

// Adds up every cover byte, so 16 full pixels sum to 16 * 255 = 4080.
int coverSum(const CoverageMask& m) { return std::accumulate(m.cover.begin(), m.cover.end(), 0); }

}  // namespace

TEST(PolygonFill, WholePixelsAreFullAndEdgesCoverTheirShare) {
    // A box on whole-pixel bounds from 2 to 6 fills pixels 2 to 5 each way, and the exact sum
    // shows that no pixel outside got partial cover.
    CoverageMask m = rasterizeContours({box(2, 2, 6, 6)}, 8, 8);
    EXPECT_EQ(m.at(2, 2), 255);
    EXPECT_EQ(m.at(5, 5), 255);
    EXPECT_EQ(m.at(1, 3), 0);
    EXPECT_EQ(m.at(6, 3), 0);
    EXPECT_EQ(coverSum(m), 16 * 255);

    // Edges through pixel middles cover half of them, corners a quarter.
    CoverageMask h = rasterizeContours({box(1.5f, 1.5f, 3.5f, 3.5f)}, 5, 5);
    // Half of 255 is 127.5 and a quarter is 63.75, so a tolerance of 1 allows for rounding either
    // way.
    EXPECT_NEAR(h.at(1, 2), 128, 1);
    EXPECT_NEAR(h.at(1, 1), 64, 1);
    EXPECT_EQ(h.at(2, 2), 255);
}

TEST(PolygonFill, OverlapsCountOnceWhicheverWayTheContoursTurn) {
    // a spans x 0 to 6 and b spans x 2 to 8, so columns 2 to 5 lie in both, column 9 lies in
    // neither, and columns 1 and 7 each lie in only one.
    Contour a = box(0, 0, 6, 4), b = box(2, 0, 8, 4);
    Contour reversed(b.rbegin(), b.rend());
    for (bool same : {true, false}) {
        CoverageMask m = rasterizeContours({a, same ? b : reversed}, 10, 4);
        // Nonzero: the same turn unites; the opposite turn cancels where both lie.
        EXPECT_EQ(m.at(4, 1), same ? 255 : 0);
        EXPECT_EQ(m.at(1, 1), 255);
        EXPECT_EQ(m.at(7, 1), 255);
        EXPECT_EQ(m.at(9, 1), 0);
    }
    // A stroke's pieces all turn alike, so where they meet nothing cancels.
    std::vector<Contour> ring = strokeContour(box(2, 2, 12, 12), 2);
    CoverageMask r = rasterizeContours(ring, 14, 14);
    for (auto [x, y] : {std::pair{1, 7}, {2, 7}, {7, 1}, {7, 12}, {12, 7}}) EXPECT_EQ(r.at(x, y), 255) << x << "," << y;
    // Corners are round.
    EXPECT_GT(r.at(1, 1), 0);
    EXPECT_LT(r.at(1, 1), 255);
    EXPECT_EQ(r.at(7, 7), 0);
    EXPECT_EQ(r.at(4, 7), 0);
}

TEST(PolygonFill, CurvesCoverTheirArea) {
    // An ellipse and a rounded box of radius 10 cover their areas within half a percent.
    constexpr float pi = std::numbers::pi_v<float>;
    // The ellipse fits a 40 x 20 box from (5,5), so its semi-axes are 20 and 10 and its area is pi
    // * 20 * 10, about 628.3, with 0.5 percent (about 3.1) allowed.
    CoverageMask e = rasterizeContours({ellipseContour(5, 5, 40, 20)}, 50, 30);
    EXPECT_NEAR(coverSum(e) / 255.0, pi * 20 * 10, pi * 20 * 10 * 0.005);
    CoverageMask r = rasterizeContours({roundRectContour(0, 0, 40, 30, 20)}, 40, 30);
    // Each corner loses r^2 - pi r^2 / 4 with r = 10, so the four lose (4 - pi) * 100, about 85.8,
    // which leaves about 1114.2 of the 1200.
    EXPECT_NEAR(coverSum(r) / 255.0, 40 * 30 - (4 - pi) * 100, 6);
    // The corner pixel lies wholly in the cut-away part, while the middle of the top edge is
    // untouched.
    EXPECT_EQ(r.at(0, 0), 0);
    EXPECT_EQ(r.at(20, 0), 255);
}

TEST(PolygonFill, OutlinesBeyondTheAreaAndBrokenPointsAreCut) {
    // Bounds far outside the 6 x 4 mask are clipped to it: the right edge at 3 fills columns 0 to
    // 2 on every row, down to the bottom.
    CoverageMask m = rasterizeContours({box(-100, -100, 3, 1e9f)}, 6, 4);
    EXPECT_EQ(m.at(0, 3), 255);
    EXPECT_EQ(m.at(3, 0), 0);
    // Neither the contour with a NaN vertex nor the single-point contour gives any pixel cover.
    CoverageMask n = rasterizeContours({{{0, 0}, {NAN, 2}, {4, 4}}, {{1, 1}}}, 4, 4);
    EXPECT_EQ(coverSum(n), 0);
    // A mask of zero width has no pixels at all.
    EXPECT_TRUE(rasterizeContours({box(0, 0, 1, 1)}, 0, 5).cover.empty());
}

TEST(PolygonFill, PaintingThroughTheMaskMixesByCoverageAndCheckerLeavesHalf) {
    // Pixel 0 is fully covered and pixel 1 only half, since the box ends at x 1.5.
    CoverageMask m = rasterizeContours({box(0, 0, 1.5f, 2)}, 2, 2);
    std::vector<uint32_t> pixels(4, 0x000000);
    fillMask(PixelTarget{pixels.data(), 2, 2, 2}, m, 0xFF8040);
    EXPECT_EQ(pixels[0], 0xFF8040u);
    // At half coverage over black, each channel halves: FF to 80, 80 to 40 and 40 to 20.
    EXPECT_EQ(pixels[1], 0x804020u);

    CoverageMask all = rasterizeContours({box(0, 0, 4, 4)}, 4, 4);
    checkerMask(all);
    // Kept where x + y is odd, as the dithered shadow of the plain drawing.
    EXPECT_EQ(all.at(0, 0), 0);
    EXPECT_EQ(all.at(1, 0), 255);
    EXPECT_EQ(all.at(0, 1), 255);
    EXPECT_EQ(all.at(1, 1), 0);
}

TEST(ShapeGeometry, ShadowAndFigureRectanglesByDirection) {
    struct Case {
        TOrbPosition position;
        IntRect shadow, figure;
    };
    for (const Case& c : {Case{TOrbPosition::apsRightBottom, {5, 5, 100, 100}, {0, 0, 95, 95}},
                          Case{TOrbPosition::apsLeftTop, {0, 0, 95, 95}, {5, 5, 100, 100}},
                          Case{TOrbPosition::apsLeftBottom, {0, 5, 95, 100}, {5, 0, 100, 95}},
                          Case{TOrbPosition::apsRightTop, {5, 0, 100, 95}, {0, 5, 95, 100}}}) {
        // With offset 5 in a 100 x 100 control, the shadow and the figure sit in opposite corners,
        // each shifted 5 from the other along both axes.
        ShapePasses p = shapePasses(100, 100, 5, c.position);
        EXPECT_TRUE(p.hasShadow);
        EXPECT_EQ(p.shadow, c.shadow) << int(c.position);
        EXPECT_EQ(p.figure, c.figure) << int(c.position);
    }
    // An offset of 0 gives no shadow pass, and the figure then spans the whole control.
    ShapePasses none = shapePasses(100, 60, 0, TOrbPosition::apsRightBottom);
    EXPECT_FALSE(none.hasShadow);
    EXPECT_EQ(none.figure, (IntRect{0, 0, 100, 60}));
}

TEST(ShapeGeometry, OutlinePoints) {
    TOrbShape shape(nullptr);
    using enum TOrbShapeStyle;
    using P = std::vector<IntPoint>;
    struct Case {
        TOrbShapeStyle style;
        int pen;
        P points;
    };
    // A 41 x 21 rectangle: x0 = y0 = pen div 2, x1 = x0 + (41 - pen), y1 likewise, middle (20, 10).
    for (const Case& c :
         {Case{assTriangleLeft, 1, P{{0, 10}, {40, 0}, {40, 20}}},
          Case{assTriangleRight, 1, P{{0, 0}, {40, 10}, {0, 20}}},
          Case{assTriangleUp, 3, P{{20, 1}, {39, 19}, {1, 19}}}, Case{assTriangleDown, 1, P{{0, 0}, {40, 0}, {20, 20}}},
          Case{assDiamond, 1, P{{20, 0}, {40, 10}, {20, 20}, {0, 10}}}}) {
        shape.setShape(c.style);
        // With pen 3, x0 = y0 = 1, x1 = 1 + 38 = 39 and y1 = 1 + 18 = 19, so the up triangle has
        // its apex at (20,1) and its base corners at (39,19) and (1,19).
        ShapeOutline o = shapeOutline(shape, IntRect{0, 0, 41, 21}, c.pen);
        EXPECT_EQ(o.kind, ShapeOutline::Kind::Polygon);
        EXPECT_EQ(o.points, c.points) << int(c.style);
    }

    // The new shape's star: ten points, the first straight up, every second halfway in.
    shape.setShape(assPolygon);
    ShapeOutline star = shapeOutline(shape, IntRect{0, 0, 33, 33}, 1);
    ASSERT_EQ(star.points.size(), 10u);
    EXPECT_EQ(star.points[0], (IntPoint{16, 1}));
    EXPECT_EQ(star.points[1], (IntPoint{12, 10}));
    // An odd number of corners is never indented: a plain pentagon.
    shape.setVectors(5);
    ShapeOutline pentagon = shapeOutline(shape, IntRect{0, 0, 101, 101}, 1);
    ASSERT_EQ(pentagon.points.size(), 5u);
    // Every corner lies about 49 from the centre (50,50), within integer rounding.
    for (IntPoint p : pentagon.points) EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), 49, 0.8);

    shape.setShape(assRoundRect);
    shape.setRoundRadius(30);
    // A radius of 30 would need 60 across, more than the box's 40 rows; the outline reports 38,
    // the height less the pen of 2.
    EXPECT_EQ(shapeOutline(shape, IntRect{0, 0, 80, 40}, 2).diameter, 38);
}

TEST(ShapeGeometry, OnlyTheFigureTakesTheMouse) {
    TOrbShape shape(nullptr);
    // The bounds stay 100 x 100 for every case, so the same points are tested against each style.
    shape.setBounds(0, 0, 100, 100);
    using enum TOrbShapeStyle;
    struct Case {
        TOrbShapeStyle style;
        bool antiAlias;
        std::vector<std::pair<int, int>> in, out;
    };
    for (const Case& c : {
             // A rectangle fills its bounds, so even the corner pixels hit.
             Case{assRectangle, true, {{0, 0}, {99, 99}, {50, 50}}, {}},
             Case{assEllipse, true, {{50, 50}, {1, 50}, {50, 98}}, {{3, 3}, {96, 96}, {99, 0}}},
             Case{assEllipse, false, {{50, 50}, {1, 50}}, {{3, 3}, {96, 96}}},
             Case{assPolygon, true, {{49, 50}, {49, 2}}, {{5, 5}, {94, 94}, {49, 95}}},
             Case{assTriangleUp, false, {{50, 90}, {50, 2}}, {{5, 5}, {94, 5}}},
             Case{assRoundRect, true, {{50, 0}, {0, 50}}, {{0, 0}, {99, 99}}},
         }) {
        shape.setShape(c.style);
        shape.setAntiAlias(c.antiAlias);
        for (auto [x, y] : c.in) EXPECT_TRUE(shape.hitTest(x, y)) << int(c.style) << " " << x << "," << y;
        for (auto [x, y] : c.out) EXPECT_FALSE(shape.hitTest(x, y)) << int(c.style) << " " << x << "," << y;
    }
    // The shadow shows but does not take the mouse.
    shape.setShape(assRectangle);
    // (5,5) still lies in the figure, while (95,95) lies only in the shadow.
    shape.setShadowOffset(10);
    EXPECT_TRUE(shape.hitTest(5, 5));
    EXPECT_FALSE(shape.hitTest(95, 95));
}
