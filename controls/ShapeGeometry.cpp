/*
 * Works out where a shape's figure and its shadow sit inside a w x h area and the outline each one
 * is drawn along. shapePasses splits the area into the two rectangles. shapeOutline turns a
 * rectangle and a pen width into a box, a rounded box, an ellipse or a list of polygon corners.
 * plainContour and antiAliasedContour turn that outline into a Contour of float points for the
 * plain and anti-aliased drawings. The anti-aliased path first calls shapeOutline on a rectangle
 * one pixel smaller on the right and bottom, then moves the points onto pixel centres.
 */
#include "controls/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orb {

ShapePasses shapePasses(int w, int h, int d, TOrbPosition position) {
    ShapePasses p;
    p.figure = {0, 0, w, h};
    // An offset below one means no shadow: hasShadow stays false and the figure keeps the whole
    // area.
    if (d < 1) return p;
    p.hasShadow = true;
    // Both rectangles shrink by d in each direction and sit in opposite corners. For example,
    // w=100, h=50, d=3 and right-bottom give shadow {3,3,100,50} and figure {0,0,97,47}. Any
    // unlisted position is treated as right-bottom.
    switch (position) {
        case TOrbPosition::apsLeftTop:
            p.shadow = {0, 0, w - d, h - d};
            p.figure = {d, d, w, h};
            break;
        case TOrbPosition::apsLeftBottom:
            p.shadow = {0, d, w - d, h};
            p.figure = {d, 0, w, h - d};
            break;
        case TOrbPosition::apsRightTop:
            p.shadow = {d, 0, w, h - d};
            p.figure = {0, d, w - d, h};
            break;
        case TOrbPosition::apsRightBottom:
        default:
            p.shadow = {d, d, w, h};
            p.figure = {0, 0, w - d, h - d};
            break;
    }
    return p;
}

bool alwaysPlain(TOrbShapeStyle style) {
    return style == TOrbShapeStyle::assRectangle || style == TOrbShapeStyle::assSquare;
}

bool isSquareFigure(TOrbShapeStyle style) {
    using enum TOrbShapeStyle;
    return style == assSquare || style == assRoundSquare || style == assCircle || style == assPolygon;
}

ShapeOutline shapeOutline(const TOrbShape& shape, const IntRect& r, int p) {
    using enum TOrbShapeStyle;
    using Kind = ShapeOutline::Kind;
    ShapeOutline o;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The pen is centred on the outline, so the inner box loses the pen width less one. For
    // example, r={0,0,100,50} and p=3 give half 1, iw 98, ih 48, x0=y0=1 and a far corner at
    // (98,48).
    const int half = p / 2;
    o.iw = w - p + 1;
    o.ih = h - p + 1;
    o.x0 = r.left + half;
    o.y0 = r.top + half;
    const int x0 = o.x0, y0 = o.y0, x1 = x0 + o.iw - 1, y1 = y0 + o.ih - 1;
    // The midpoints come from the rectangle itself, not the inset box: xm=50 and ym=25 in that
    // example.
    const int xm = r.left + w / 2, ym = r.top + h / 2;
    auto polygon = [&o](std::initializer_list<IntPoint> points) {
        o.kind = Kind::Polygon;
        o.points = points;
    };
    switch (shape.shape()) {
        case assRectangle:
        case assSquare: o.kind = Kind::Box; break;
        case assRoundRect:
        case assRoundSquare:
            o.kind = Kind::RoundBox;
            // The corner diameter is twice the radius, capped by the box's inner sides and never
            // negative. In the example, radius 10 gives min(20, 97, 47) = 20.
            o.diameter = std::max(0, std::min({2 * shape.roundRadius(), w - p, h - p}));
            break;
        case assEllipse:
        case assCircle: o.kind = Kind::Ellipse; break;
        case assTriangleLeft: polygon({{x0, ym}, {x1, y0}, {x1, y1}}); break;
        case assTriangleRight: polygon({{x0, y0}, {x1, ym}, {x0, y1}}); break;
        case assTriangleUp: polygon({{xm, y0}, {x1, y1}, {x0, y1}}); break;
        case assTriangleDown: polygon({{x0, y0}, {x1, y0}, {xm, y1}}); break;
        case assDiamond: polygon({{xm, y0}, {x1, ym}, {xm, y1}, {x0, ym}}); break;
        case assPolygon: {
            o.kind = Kind::Polygon;
            const int n = shape.vectors();
            // The vertices lie on a circle of half the inner width less one (48 in the example),
            // centred at (xm, ym). A vector count of zero or less gives no points.
            const float radius = static_cast<float>(o.iw / 2 - 1);
            // Indentation makes a star only with an even vertex count: every odd vertex moves to
            // the inner radius, so a 25 percent indent turns 48 into 36.
            const bool star = shape.indentPersent() > 0 && n % 2 == 0;
            const float inner = radius * static_cast<float>(100 - shape.indentPersent()) / 100.f;
            const float start = static_cast<float>(shape.startAngle()) * std::numbers::pi_v<float> / 180.f;
            for (int k = 0; k < n; ++k) {
                // Single precision, rounded half to even, as the figures were always drawn.
                float theta = start + static_cast<float>(k) * 2 * std::numbers::pi_v<float> / static_cast<float>(n);
                float rho = star && k % 2 == 1 ? inner : radius;
                // Screen y grows downward, so the sine is subtracted and angles turn
                // counter-clockwise from the start angle.
                o.points.push_back({xm + static_cast<int>(std::nearbyint(rho * std::cos(theta))),
                                    static_cast<int>(std::nearbyint(static_cast<float>(ym) - rho * std::sin(theta)))});
            }
            break;
        }
    }
    return o;
}

Contour plainContour(const ShapeOutline& o) {
    using Kind = ShapeOutline::Kind;
    const float x = static_cast<float>(o.x0), y = static_cast<float>(o.y0);
    const float w = static_cast<float>(o.iw), h = static_cast<float>(o.ih);
    switch (o.kind) {
        case Kind::Box: return roundRectContour(x, y, w, h, 0);
        case Kind::RoundBox: return roundRectContour(x, y, w, h, static_cast<float>(o.diameter));
        case Kind::Ellipse: return ellipseContour(x, y, w, h);
        case Kind::Polygon: break;
    }
    Contour c;
    // Polygon corners are whole pixels; adding 0.5 puts each one on its pixel centre.
    for (IntPoint p : o.points) c.push_back({static_cast<float>(p.x) + 0.5f, static_cast<float>(p.y) + 0.5f});
    return c;
}

Contour antiAliasedContour(const TOrbShape& shape, const IntRect& rect, int p) {
    using Kind = ShapeOutline::Kind;
    // The rectangle loses one pixel on the right and bottom, and the box taken from shapeOutline
    // then loses one more pixel in width and height below.
    const IntRect r{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
    const ShapeOutline o = shapeOutline(shape, r, p);
    // Vector paths put pixel centres on whole numbers; ours have them at halves.
    const float x = static_cast<float>(o.x0) + 0.5f, y = static_cast<float>(o.y0) + 0.5f;
    const float w = static_cast<float>(std::max(o.iw - 1, 0)), h = static_cast<float>(std::max(o.ih - 1, 0));
    switch (o.kind) {
        case Kind::Box: return roundRectContour(x, y, w, h, 0);
        case Kind::RoundBox:
            return roundRectContour(x, y, w, h,
                                    static_cast<float>(std::min({2 * shape.roundRadius(), o.iw - 1, o.ih - 1})));
        case Kind::Ellipse: return ellipseContour(x, y, w, h);
        // Polygon corners come from the reduced rectangle and go onto pixel centres exactly as in
        // the plain drawing.
        case Kind::Polygon: return plainContour(o);
    }
    return {};
}

}  // namespace orb
