#include "graphics/Transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#include "graphics/OrbGradFill.h"

namespace orb {

namespace {

// Progress in fixed point: the whole way is kOne, so a frame's geometry is
// exact integer arithmetic and the same on every build.
constexpr int kOne = 1 << 16;

// A style is an entry of one family with a few settings; each family turns
// progress into the regions where the new picture shows in place and the
// rectangles into which either picture is drawn.
enum class Family : uint8_t {
    fade,
    rect,          // per piece of the frame, a rectangle growing from an edge, a corner or the middle
    unroll,        // a reveal whose edge carries a shaded rolled band
    bands,         // strips across the motion, each moving on its own timing
    slats,         // the motion axis cut into slats that open together or in turn
    squares,       // a grid of cells, each appearing whole
    growingRects,  // a grid of cells, each growing a rectangle from its centre
    triangles,     // a grid of cells, each filled by a diagonal edge
    disc,          // a circle growing from a point inside or beyond the frame
    wedges,        // hands sweeping around the centre or from two corners
    diagonal,      // a straight edge moving from a corner across the frame
    spin,          // a rectangle or a star growing while it turns
    pivot,         // the new picture swinging in around a corner
};

// Where the motion starts along one axis.
enum class Origin : uint8_t {
    full,               // no motion along this axis
    start,              // left or top
    end,                // right or bottom
    middle,             // the middle line, outward
    edges,              // both edges, inward
    alternate,          // strips by turns: even ones from the start, odd ones from the end
    alternateReversed,  // even ones from the end
};

// How the new picture fills its rectangle, and what becomes of the old one beside it.
enum class Draw : uint8_t { reveal, stretch, slide };
enum class Displace : uint8_t { stay, squeeze, push };

// When a strip, slat or cell moves, as a window of the whole progress.
enum class Timing : uint8_t {
    same,
    staggered,      // in order from the origin side, overlapping
    uneven,         // at random moments
    unevenOrdered,  // in order from the origin side, each a little late at random
    evenFirst,      // even strips in the first half, odd ones in the second
    interleaved,    // even strips lead, odd ones follow, overlapping
    oneByOne,       // each in a slot of its own, appearing whole
};

struct Style {
    Family family = Family::fade;
    Origin x = Origin::full, y = Origin::full;
    Draw draw = Draw::reveal;
    Displace old = Displace::stay;
    Timing timing = Timing::same;
    uint8_t count = 0;  // strips, slats, grid columns, rays or star points; 0: the family's own
    uint8_t rows = 0;   // grid rows, when not as many as the columns
    bool bounce = false;
    bool reverse = false;  // the old picture leaves the way the new one would arrive
    bool clockwise = false;
};

using O = Origin;
using D = Draw;
using T = Timing;
constexpr O F = O::full, S = O::start, E = O::end, M = O::middle, B = O::edges, A = O::alternate,
            R = O::alternateReversed;

constexpr Style fade() { return {}; }
constexpr Style grow(O x, O y, D draw, Displace old = Displace::stay) {
    return {.family = Family::rect, .x = x, .y = y, .draw = draw, .old = old};
}
constexpr Style shrink(O x, O y, D draw = D::stretch) {
    return {.family = Family::rect, .x = x, .y = y, .draw = draw, .reverse = true};
}
constexpr Style slideOver(O x, O y, Displace old) { return grow(x, y, D::slide, old); }
constexpr Style unroll(O x, O y) { return {.family = Family::unroll, .x = x, .y = y}; }
constexpr Style bars(O x, O y, T timing) {
    return {.family = Family::bands, .x = x, .y = y, .draw = D::slide, .timing = timing, .count = 12};
}
constexpr Style shred(O x, O y) { return {.family = Family::bands, .x = x, .y = y, .timing = T::uneven}; }
constexpr Style crissCross(O x, O y, bool bounce = false) {
    return {.family = Family::bands, .x = x, .y = y, .timing = T::interleaved, .count = 10, .bounce = bounce};
}
constexpr Style slats(O x, O y, T timing, uint8_t count) {
    return {.family = Family::slats, .x = x, .y = y, .timing = timing, .count = count};
}
constexpr Style cells(Family family, O x, O y, T timing, uint8_t columns, uint8_t rows = 0) {
    return {.family = family, .x = x, .y = y, .timing = timing, .count = columns, .rows = rows};
}
constexpr Style disc(O x, O y, bool reverse = false) {
    return {.family = Family::disc, .x = x, .y = y, .reverse = reverse};
}
constexpr Style wedges(O x, O y, uint8_t hands, bool clockwise) {
    return {.family = Family::wedges, .x = x, .y = y, .count = hands, .clockwise = clockwise};
}
constexpr Style diagonal(O x, O y) { return {.family = Family::diagonal, .x = x, .y = y}; }
constexpr Style spin(uint8_t points) { return {.family = Family::spin, .count = points}; }
constexpr Style pivot(O x, O y) { return {.family = Family::pivot, .x = x, .y = y}; }
// A few pixels a cell, whatever the size of the view (a count of 0).
constexpr Style dots(O x, O y) { return cells(Family::squares, x, y, T::unevenOrdered, 0); }

// Styles 1 to 150 in order. The list names 33 and 34 like 18 and 25, and they
// look alike.
// clang-format off
constexpr Style kStyles[] = {
    /*   1 */ grow(E, F, D::stretch), grow(S, F, D::stretch), grow(E, F, D::slide), grow(S, F, D::slide),
    /*   5 */ grow(S, F, D::reveal), grow(E, F, D::reveal),
    /*   7 */ grow(E, F, D::stretch, Displace::squeeze), grow(S, F, D::stretch, Displace::squeeze),
    /*   9 */ grow(B, F, D::stretch), grow(M, F, D::stretch), grow(M, F, D::reveal), grow(B, F, D::reveal),
    /*  13 */ grow(B, F, D::stretch, Displace::squeeze), unroll(S, F), unroll(E, F),
    /*  16 */ slats(E, F, T::oneByOne, 8), slats(S, F, T::oneByOne, 8),
    /*  18 */ grow(F, E, D::stretch), grow(F, S, D::stretch), grow(F, E, D::slide), grow(F, S, D::slide),
    /*  22 */ grow(F, S, D::reveal), grow(F, E, D::reveal),
    /*  24 */ grow(F, E, D::stretch, Displace::squeeze), grow(F, S, D::stretch, Displace::squeeze),
    /*  26 */ grow(F, B, D::stretch), grow(F, M, D::stretch), grow(F, M, D::reveal), grow(F, B, D::slide),
    /*  30 */ grow(F, B, D::stretch, Displace::squeeze), unroll(F, S), unroll(F, E),
    /*  33 */ grow(F, E, D::stretch), grow(F, S, D::stretch, Displace::squeeze),
    /*  35 */ grow(E, E, D::stretch), grow(E, S, D::stretch), grow(S, S, D::stretch), grow(S, E, D::stretch),
    /*  39 */ grow(E, E, D::slide), grow(E, S, D::slide), grow(S, S, D::slide), grow(S, E, D::slide),
    /*  43 */ grow(S, S, D::reveal), grow(S, E, D::reveal), grow(E, E, D::reveal), grow(E, S, D::reveal),
    /*  47 */ shrink(S, S), shrink(S, E), shrink(E, E), shrink(E, S), shrink(M, M),
    /*  52 */ grow(M, M, D::stretch), grow(M, M, D::reveal), shrink(M, M, D::reveal),
    /*  55 */ grow(B, B, D::reveal), grow(B, B, D::stretch), grow(B, B, D::slide),
    /*  58 */ disc(S, F), disc(E, F),
    /*  60 */ bars(E, F, T::staggered), bars(S, F, T::staggered), bars(A, F, T::evenFirst), bars(R, F, T::evenFirst),
    /*  64 */ bars(A, F, T::staggered),
    /*  65 */ shred(E, F), shred(S, F), shred(M, F), shred(B, F),
    /*  69 */ disc(F, S), disc(F, E),
    /*  71 */ bars(F, E, T::staggered), bars(F, S, T::staggered), bars(F, A, T::evenFirst), bars(F, R, T::evenFirst),
    /*  75 */ bars(F, A, T::staggered),
    /*  76 */ shred(F, E), shred(F, S), shred(F, M), shred(F, B),
    /*  80 */ disc(S, S), disc(E, S), disc(S, E), disc(E, E), disc(M, M), disc(M, M, true),
    /*  86 */ crissCross(E, E), crissCross(E, S), crissCross(S, E), crissCross(S, S),
    /*  90 */ crissCross(S, S, true), crissCross(S, E, true), crissCross(E, S, true), crissCross(E, E, true),
    /*  94 */ crissCross(E, A), crissCross(S, A), crissCross(A, E), crissCross(A, S), crissCross(A, A),
    /*  99 */ crissCross(A, R),
    /* 100 */ shred(E, E), shred(E, S), shred(S, E), shred(S, S), shred(E, M), shred(S, M),
    /* 106 */ shred(M, E), shred(M, S), shred(M, M), shred(B, B),
    /* 110 */ diagonal(S, S), diagonal(E, S), diagonal(S, E), diagonal(E, E),
    /* 114 */ wedges(S, S, 2, false), wedges(S, S, 2, true), wedges(M, M, 12, true),
    /* 117 */ cells(Family::triangles, E, E, T::unevenOrdered, 12), fade(),
    /* 119 */ pivot(S, S), pivot(S, E), pivot(E, S), pivot(E, E),
    /* 123 */ dots(E, F), dots(S, F), dots(F, E), dots(F, S),
    /* 127 */ cells(Family::squares, F, F, T::uneven, 16),
    /* 128 */ slideOver(S, F, Displace::push), slideOver(E, F, Displace::push),
    /* 130 */ slideOver(S, F, Displace::squeeze), slideOver(E, F, Displace::squeeze),
    /* 132 */ slideOver(F, S, Displace::push), slideOver(F, E, Displace::push),
    /* 134 */ slideOver(F, S, Displace::squeeze), slideOver(F, E, Displace::squeeze),
    /* 136 */ slats(S, F, T::same, 10), slats(F, S, T::same, 10),
    /* 138 */ slats(S, F, T::unevenOrdered, 12), slats(E, F, T::unevenOrdered, 12),
    /* 140 */ slats(F, S, T::unevenOrdered, 12), slats(F, E, T::unevenOrdered, 12),
    /* 142 */ cells(Family::squares, F, F, T::uneven, 6, 32),
    /* 143 */ wedges(M, M, 1, true), wedges(M, M, 1, false),
    /* 145 */ cells(Family::growingRects, S, F, T::staggered, 8), cells(Family::growingRects, E, F, T::staggered, 8),
    /* 147 */ cells(Family::growingRects, F, S, T::staggered, 8), cells(Family::growingRects, F, E, T::staggered, 8),
    /* 149 */ spin(0), spin(5),
};
// clang-format on
static_assert(std::size(kStyles) == kTransitionStyleCount);

// The names as the style list spells them, mistakes included: projects and
// their authors know the styles by these.
constexpr const char* kNames[] = {
    "Expand from right",
    "Expand from left",
    "Slide in from right",
    "Slide in from left",
    "Reveal from left",
    "Reveal from right",
    "Expand in from right",
    "Expand in from left",
    "Expand in to middle",
    "Expand out from middle",
    "Reveal out from middle",
    "Reveal in from sides",
    "Expand in from sides",
    "Unroll from left",
    "Unroll from right",
    "Build up from right",
    "Build up from left",
    "Expand from bottom",
    "Expand from top",
    "Slide in from bottom",
    "Slide in from top",
    "Reveal from top",
    "Reveal from bottom",
    "Expand in from bottom",
    "Expand in from top",
    "Expand in to middle (horiz)",
    "Expand out from middle (horiz)",
    "Reveal from middle (horiz)",
    "Slide in from top / bottom",
    "Expand in from top / bottom",
    "Unroll from top",
    "Unroll from bottom",
    "Expand from bottom",
    "Expand in from top",
    "Expand from bottom right",
    "Expand from top right",
    "Expand from top left",
    "Expand from bottom left",
    "Slide in from bottom right",
    "Slide in from top right",
    "Slide in from top left",
    "Slide in from bottom left",
    "Reveal from top left",
    "Reveal from bottom left",
    "Reveal from bottom right",
    "Reveal from top right",
    "Appear and Contract to top left",
    "Appear and Contract to bottom left",
    "Appear and Contract to bottom right",
    "Appear and Contract to top right",
    "Appear and Contract to middle",
    "Expand out from centre",
    "Reveal out from centre",
    "Reveal in to centre",
    "Quarters Reveal in to middle",
    "Quarters Expand to middle",
    "Quarters Slide in to middle",
    "Curved Reveal from left",
    "Curved Reveal from right",
    "Bars in from right",
    "Bars in from left",
    "Bars left then right",
    "Bars right then left",
    "Bars from both sides",
    "Uneven shred from right",
    "Uneven shred from left",
    "Uneven shred out from middle (horiz)",
    "Uneven shred in to middle (horiz)",
    "Curved Reveal from top",
    "Curved Reveal from bottom",
    "Bars from bottom",
    "Bars from top",
    "Bars top then bottom",
    "Bars bottom then top",
    "Bars from top and bottom",
    "Unven shred from bottom",
    "Uneven shred from top",
    "Uneven shred from horizon",
    "Uneven shred in to horizon",
    "Curved reveal from top left",
    "Curved reveal from top right",
    "Curved reveal from bottom left",
    "Curved reveal from bottom right",
    "Circular reveal from centre",
    "Circular reveal to centre",
    "Criss Cross reveal from bottom right",
    "Criss Cross reveal from top right",
    "Criss Cross reveal from bottom left",
    "Criss Cross reveal from top left",
    "Criss Cross reveal bounce from top left",
    "Criss Cross reveal bounce from bottom left",
    "Criss Cross reveal bounce from top right",
    "Criss Cross reveal bounce from bottom right",
    "Criss Cross reveal from right top and bottom",
    "Criss Cross reveal from left top and bottom",
    "Criss Cross reveal from left right and bottom",
    "Criss Cross reveal from left right and top",
    "Criss Cross reveal from top left right and bottom",
    "Criss Cross reveal from bottom left top right",
    "Uneven shred from bottom and right",
    "Uneven shred from top and right",
    "Uneven shred from bottom and left",
    "Uneven shred from top and left",
    "Uneven shred from horiz and right",
    "Uneven shred from horiz and left",
    "Uneven shred from bottom and vert middle",
    "Uneven shred from top and vert middle",
    "Uneven shred from centre",
    "Uneven shred to centre",
    "Reveal diagonal from top left",
    "Reveal diagonal from top right",
    "Reveal diagonal from bottom left",
    "Reveal diagonal from bottom right",
    "Diagonal sweep from top left bottom right anticlockwise",
    "Diagonal sweep from top left bottom right clockwise",
    "Starburst clockwise from center",
    "Triangular shred to top left",
    "Fade",
    "Pivot from top left",
    "Pivot from bottom left",
    "Pivot from top right",
    "Pivot from bottom right",
    "Speckle appear from right",
    "Speckle appear from left",
    "Speckle appear from bottom",
    "Speckle appear from top",
    "Random squares appear",
    "Push right",
    "Push left",
    "Push and squeeze right",
    "Push and squeeze left",
    "Push down",
    "Push up",
    "Push and sqeeze down",
    "Push and sqeeze up",
    "Blind vertically",
    "Blind horizontally",
    "Uneven blind from left",
    "Uneven blind from right",
    "Uneven blind from top",
    "Uneven blind from bottom",
    "Rectangular shred",
    "Sweep clockwise",
    "Sweep anticlockwise",
    "Rectangles apear from left and disapear to right",
    "Rectangles apear from right and disapear to left",
    "Rectangles apear from up and disapear to bottom",
    "Rectangles apear from bottom and disapear to up",
    "Rotational rectangle",
    "Rotational star",
};
static_assert(std::size(kNames) == kTransitionStyleCount);

// ---- progress arithmetic ----------------------------------------------------------

// length x t / kOne, rounded.
int scaledBy(int length, int t) { return static_cast<int>((int64_t{length} * t + kOne / 2) >> 16); }
int fraction(double f) { return static_cast<int>(std::lround(f * kOne)); }

// A well-mixed 32-bit number from the seed and two coordinates: the random
// styles ask it afresh each frame, so every frame of one request agrees.
uint32_t chance(uint32_t seed, uint32_t a, uint32_t b) {
    uint32_t x = seed ^ (a * 0x9E3779B1u) ^ (b * 0x85EBCA77u + 0x632BE5ABu);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

struct Window {
    int start, length;
};

// The window of one strip, slat or cell: index of count from the origin
// side, random in 0..kOne - 1. Every window closes by kOne.
Window windowFor(Timing timing, int index, int count, int random, bool odd) {
    const int order = count > 1 ? static_cast<int>(int64_t{index} * kOne / (count - 1)) : 0;
    switch (timing) {
        case T::same: break;
        case T::staggered: return {order / 2, kOne / 2};
        case T::uneven: return {random / 2, kOne / 2};
        case T::unevenOrdered: return {order / 2 + random / 5, kOne * 3 / 10};
        case T::evenFirst: return {odd ? kOne / 2 : 0, kOne / 2};
        case T::interleaved: return {odd ? fraction(0.35) : 0, fraction(0.65)};
        case T::oneByOne: return {static_cast<int>(int64_t{index} * kOne / count), kOne / count};
    }
    return {0, kOne};
}

// Progress inside the window, 0..kOne.
int within(Window w, int t) {
    if (t <= w.start) return 0;
    if (t >= w.start + w.length) return kOne;
    return static_cast<int>((int64_t{t - w.start} << 16) / w.length);
}

// A reveal cannot go beyond its end, so its bounce arrives early (at 0.6),
// falls back (to 0.82 at 0.8) and settles at 1.
int bounced(int u) {
    struct Key {
        int at, value;
    };
    static constexpr Key keys[] = {{0, 0}, {39322, kOne}, {52429, 53740}, {kOne, kOne}};
    for (size_t i = 1; i < std::size(keys); ++i) {
        const Key a = keys[i - 1], b = keys[i];
        if (u <= b.at) return a.value + static_cast<int>(int64_t{b.value - a.value} * (u - a.at) / (b.at - a.at));
    }
    return kOne;
}

// ---- what a frame shows ---------------------------------------------------------

struct Span {
    int from, to;
};

// Inside where a * x + b * y + c >= 0, at pixel centres.
struct HalfPlane {
    double a, b, c;
};
struct Polygon {
    std::array<HalfPlane, 4> planes{};
    int count = 0;
};
struct Disc {
    double x, y, radius;
};
struct Point {
    double x, y;
};

// A grid of cells whose amounts (0..kOne) say how much of each shows the cover.
struct Cells {
    Family shape = Family::squares;
    int width = 0, height = 0, columns = 0, rows = 0;
    std::vector<int> amount;
};

// A picture's from rectangle drawn stretched (nearest pixel) into to,
// optionally mirrored, optionally darkened.
struct Layer {
    const Bitmap32* picture;
    IntRect from, to;
    bool mirrorX = false, mirrorY = false, shaded = false;
};

struct PivotTurn {
    Point corner;
    double angle;  // radians, the new picture's turn about the corner
};

// The base picture everywhere, the cover picture in place inside the
// regions, then the layers in order; or one of the two whole-frame modes.
struct Scene {
    const Bitmap32* base = nullptr;
    const Bitmap32* cover = nullptr;
    std::vector<IntRect> rects;
    std::vector<Polygon> polygons;
    std::vector<Disc> discs;
    Cells cells;
    std::vector<Layer> layers;
    int fadeWeight = -1;
    bool turns = false;
    PivotTurn turn{};
};

struct Frame {
    int width, height, t;
    uint32_t seed;
};

bool empty(const IntRect& r) { return r.right <= r.left || r.bottom <= r.top; }

IntRect rectOn(bool alongX, Span along, Span across) {
    return alongX ? IntRect{along.from, across.from, along.to, across.to}
                  : IntRect{across.from, along.from, across.to, along.to};
}

// A convex polygon from its corners in either turning order.
Polygon polygonThrough(const Point* corners, int count) {
    double area = 0;
    for (int i = 0; i < count; ++i) {
        const Point p = corners[i], q = corners[(i + 1) % count];
        area += p.x * q.y - q.x * p.y;
    }
    const double side = area < 0 ? -1 : 1;
    Polygon polygon;
    for (int i = 0; i < count; ++i) {
        const Point p = corners[i], q = corners[(i + 1) % count];
        const double a = -(q.y - p.y), b = q.x - p.x;
        polygon.planes[static_cast<size_t>(polygon.count++)] = {side * a, side * b, -side * (a * p.x + b * p.y)};
    }
    return polygon;
}

Point along(Point from, double angle, double distance) {
    return {from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

// ---- the families -----------------------------------------------------------------

// One axis of a piece of the frame: where the new picture goes as the piece
// grows from its origin, where a slide takes it from, and the rest.
struct AxisMove {
    Span shown, slideFrom, rest, pushFrom;
    bool moves;
};

AxisMove moveAlong(Origin origin, int from, int length, int t) {
    const int s = scaledBy(length, t), to = from + length;
    switch (origin) {
        case O::start: return {{from, from + s}, {to - s, to}, {from + s, to}, {from, to - s}, true};
        case O::end: return {{to - s, to}, {from, from + s}, {from, to - s}, {from + s, to}, true};
        case O::middle: {
            const int low = from + (length - s) / 2;
            return {{low, low + s}, {low, low + s}, {0, 0}, {0, 0}, false};
        }
        default: return {{from, to}, {from, to}, {0, 0}, {0, 0}, false};
    }
}

// The pieces of one axis: from both edges, each half grows from its own edge.
int axisPieces(Origin origin, int length, std::array<std::pair<Origin, Span>, 2>& pieces) {
    if (origin != O::edges) {
        pieces[0] = {origin, {0, length}};
        return 1;
    }
    pieces[0] = {O::start, {0, length / 2}};
    pieces[1] = {O::end, {length / 2, length}};
    return 2;
}

void buildRect(const Style& style, const Frame& f, Scene& scene) {
    std::array<std::pair<Origin, Span>, 2> xs{}, ys{};
    const int nx = axisPieces(style.x, f.width, xs), ny = axisPieces(style.y, f.height, ys);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const auto [ox, px] = xs[static_cast<size_t>(i)];
            const auto [oy, py] = ys[static_cast<size_t>(j)];
            const AxisMove mx = moveAlong(ox, px.from, px.to - px.from, f.t);
            const AxisMove my = moveAlong(oy, py.from, py.to - py.from, f.t);
            const IntRect whole{px.from, py.from, px.to, py.to};
            const IntRect shown{mx.shown.from, my.shown.from, mx.shown.to, my.shown.to};
            if (style.old != Displace::stay && mx.moves != my.moves) {
                const bool alongX = mx.moves;
                const AxisMove& m = alongX ? mx : my;
                const Span across = alongX ? py : px;
                const IntRect rest = rectOn(alongX, m.rest, across);
                const IntRect from = style.old == Displace::squeeze ? whole : rectOn(alongX, m.pushFrom, across);
                if (!empty(rest)) scene.layers.push_back({scene.base, from, rest});
            }
            if (empty(shown)) continue;
            if (style.draw == D::reveal) {
                scene.rects.push_back(shown);
            } else {
                const IntRect from = style.draw == D::stretch ? whole
                                                              : IntRect{mx.slideFrom.from, my.slideFrom.from,
                                                                        mx.slideFrom.to, my.slideFrom.to};
                scene.layers.push_back({scene.cover, from, shown});
            }
        }
}

void buildUnroll(const Style& style, const Frame& f, Scene& scene) {
    const bool alongX = style.x != O::full;
    const bool fromStart = (alongX ? style.x : style.y) == O::start;
    const int length = alongX ? f.width : f.height;
    const Span across{0, alongX ? f.height : f.width};
    // The roll enters from beyond the edge and leaves beyond the far one.
    const int roll = std::max(1, length / 12);
    const int front = scaledBy(length + roll, f.t) - roll;
    Span shown{0, std::max(front, 0)}, band{std::max(front, 0), std::clamp(front + roll, 0, length)};
    if (!fromStart) {
        shown = {length - shown.to, length};
        band = {length - band.to, length - band.from};
    }
    if (shown.to > shown.from) scene.rects.push_back(rectOn(alongX, shown, across));
    // The rolled band shows the back of the sheet: its own strip, mirrored and darker.
    if (band.to > band.from) {
        const IntRect r = rectOn(alongX, band, across);
        scene.layers.push_back({scene.cover, r, r, alongX, !alongX, true});
    }
}

void addBands(const Style& style, const Frame& f, bool alongX, Scene& scene) {
    const Origin origin = alongX ? style.x : style.y;
    const int length = alongX ? f.width : f.height, breadth = alongX ? f.height : f.width;
    const int count = style.count ? style.count : std::max(1, breadth / 8);
    for (int i = 0; i < count; ++i) {
        const Span across{breadth * i / count, breadth * (i + 1) / count};
        if (across.to == across.from) continue;
        const bool odd = i % 2 != 0;
        const int random = static_cast<int>(chance(f.seed, alongX ? 1 : 2, static_cast<uint32_t>(i)) >> 16);
        int u = within(windowFor(style.timing, i, count, random, odd), f.t);
        if (style.bounce) u = bounced(u);
        Origin own = origin;
        if (origin == O::alternate) own = odd ? O::end : O::start;
        if (origin == O::alternateReversed) own = odd ? O::start : O::end;
        if (own == O::edges) {
            const int s = scaledBy(length, u), first = s / 2;
            scene.rects.push_back(rectOn(alongX, {0, first}, across));
            scene.rects.push_back(rectOn(alongX, {length - (s - first), length}, across));
            continue;
        }
        const AxisMove m = moveAlong(own, 0, length, u);
        if (m.shown.to == m.shown.from) continue;
        const IntRect to = rectOn(alongX, m.shown, across);
        if (style.draw == D::slide)
            scene.layers.push_back({scene.cover, rectOn(alongX, m.slideFrom, across), to});
        else
            scene.rects.push_back(to);
    }
}

void buildBands(const Style& style, const Frame& f, Scene& scene) {
    if (style.x != O::full) addBands(style, f, true, scene);
    if (style.y != O::full) addBands(style, f, false, scene);
}

void buildSlats(const Style& style, const Frame& f, Scene& scene) {
    const bool alongX = style.x != O::full;
    const Origin origin = alongX ? style.x : style.y;
    const int length = alongX ? f.width : f.height;
    const Span across{0, alongX ? f.height : f.width};
    const int count = style.count;
    for (int j = 0; j < count; ++j) {
        const int from = length * j / count, to = length * (j + 1) / count;
        const int order = origin == O::end ? count - 1 - j : j;
        const int random = static_cast<int>(chance(f.seed, 3, static_cast<uint32_t>(j)) >> 16);
        int u = within(windowFor(style.timing, order, count, random, false), f.t);
        if (style.timing == T::oneByOne) u = u >= kOne / 2 ? kOne : 0;
        const AxisMove m = moveAlong(origin, from, to - from, u);
        if (m.shown.to > m.shown.from) scene.rects.push_back(rectOn(alongX, m.shown, across));
    }
}

// Where a cell stands in the order of its style: its steps from the origin
// sides, out of how many there are.
int stepsFrom(Origin origin, int index, int count) {
    if (origin == O::start) return index;
    if (origin == O::end) return count - 1 - index;
    return 0;
}

void buildCells(const Style& style, const Frame& f, Scene& scene) {
    Cells& c = scene.cells;
    c.shape = style.family;
    if (style.count == 0) {
        // Dots of a few pixels, whatever the size of the view.
        c.width = c.height = std::max(2, (f.width + f.height) / 400);
    } else {
        const int rows = style.rows ? style.rows : style.count;
        c.width = std::max(1, (f.width + style.count - 1) / style.count);
        c.height = std::max(1, (f.height + rows - 1) / rows);
    }
    c.columns = (f.width + c.width - 1) / c.width;
    c.rows = (f.height + c.height - 1) / c.height;
    const bool acrossX = style.x != O::full, acrossY = style.y != O::full;
    const int count = (acrossX ? c.columns : 1) + (acrossY ? c.rows : 1) - 1;
    c.amount.resize(static_cast<size_t>(c.columns) * static_cast<size_t>(c.rows));
    for (int row = 0; row < c.rows; ++row)
        for (int column = 0; column < c.columns; ++column) {
            const int index = stepsFrom(style.x, column, c.columns) + stepsFrom(style.y, row, c.rows);
            const uint32_t random = chance(f.seed, static_cast<uint32_t>(column), static_cast<uint32_t>(row));
            const Window w = windowFor(style.timing, index, count, static_cast<int>(random >> 16), false);
            c.amount[static_cast<size_t>(row * c.columns + column)] = within(w, f.t);
        }
}

// One coordinate of a circle's centre: beyond the origin edge by offset, or in the middle.
double centreOn(Origin origin, int length, double offset) {
    if (origin == O::start) return -offset;
    if (origin == O::end) return length + offset;
    return length / 2.0;
}

void buildDisc(const Style& style, const Frame& f, Scene& scene) {
    const bool fromEdge = (style.x == O::full) != (style.y == O::full);
    // From an edge the centre lies as far beyond it as the frame is across, so
    // the edge is a gentle arc; from a corner or the centre it is on the point.
    const double offset = !fromEdge ? 0 : style.x != O::full ? f.height : f.width;
    const double x = centreOn(style.x, f.width, offset), y = centreOn(style.y, f.height, offset);
    double farthest = 0;
    for (double cx : {0.0, double(f.width)})
        for (double cy : {0.0, double(f.height)}) farthest = std::max(farthest, std::hypot(cx - x, cy - y));
    const double radius = offset + (farthest - offset) * f.t / kOne;
    scene.discs.push_back({x, y, radius});
}

// The wedge from angle start over sweep (negative: anticlockwise on screen),
// as triangles of at most a right angle whose far side lies beyond the frame.
void addWedge(Scene& scene, const Frame& f, Point apex, double start, double sweep) {
    const double reach = 2.0 * (f.width + f.height);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2))));
    for (int i = 0; i < pieces; ++i) {
        const Point corners[] = {apex, along(apex, start + sweep * i / pieces, reach),
                                 along(apex, start + sweep * (i + 1) / pieces, reach)};
        scene.polygons.push_back(polygonThrough(corners, 3));
    }
}

void buildWedges(const Style& style, const Frame& f, Scene& scene) {
    constexpr double pi = std::numbers::pi;
    const double t = double(f.t) / kOne, turn = style.clockwise ? 1 : -1;
    if (style.x == O::middle) {
        // Hands start at twelve o'clock and spaced evenly; each sweeps its share.
        const int hands = std::max<int>(1, style.count);
        for (int k = 0; k < hands; ++k)
            addWedge(scene, f, {f.width / 2.0, f.height / 2.0}, -pi / 2 + 2 * pi * k / hands,
                     turn * 2 * pi * t / hands);
        return;
    }
    // Two hands, from the top left and the bottom right corners, each covering
    // its half of the frame by the diagonal between them.
    const double diagonalAngle = std::atan2(f.height, f.width);
    const Point topLeft{0, 0}, bottomRight{double(f.width), double(f.height)};
    if (style.clockwise) {
        addWedge(scene, f, topLeft, 0, diagonalAngle * t);
        addWedge(scene, f, bottomRight, pi, diagonalAngle * t);
    } else {
        addWedge(scene, f, topLeft, pi / 2, -(pi / 2 - diagonalAngle) * t);
        addWedge(scene, f, bottomRight, -pi / 2, -(pi / 2 - diagonalAngle) * t);
    }
}

void buildDiagonal(const Style& style, const Frame& f, Scene& scene) {
    // |x - corner x| / width + |y - corner y| / height below twice the progress.
    const double sx = style.x == O::start ? 1 : -1, sy = style.y == O::start ? 1 : -1;
    const double cx = style.x == O::start ? 0 : f.width, cy = style.y == O::start ? 0 : f.height;
    Polygon p;
    p.planes[0] = {-sx / f.width, -sy / f.height, 2.0 * f.t / kOne + sx * cx / f.width + sy * cy / f.height};
    p.count = 1;
    scene.polygons.push_back(p);
}

void buildSpin(const Style& style, const Frame& f, Scene& scene) {
    const double t = double(f.t) / kOne, angle = (1 - t) * std::numbers::pi / 2;
    const Point centre{f.width / 2.0, f.height / 2.0};
    if (style.count == 0) {
        const double c = std::cos(angle), s = std::sin(angle), hw = t * f.width / 2, hh = t * f.height / 2;
        Point corners[4];
        const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const double dx = signs[i][0] * hw, dy = signs[i][1] * hh;
            corners[i] = {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
        }
        scene.polygons.push_back(polygonThrough(corners, 4));
        return;
    }
    // A star as kites from the centre; its inner corners reach the frame's
    // corners when it is whole.
    const int points = style.count;
    const double outer = t * std::hypot(f.width, f.height), inner = outer / 2, step = std::numbers::pi / points;
    for (int k = 0; k < points; ++k) {
        const double tip = angle - std::numbers::pi / 2 + 2 * step * k;
        const Point kite[] = {centre, along(centre, tip - step, inner), along(centre, tip, outer),
                              along(centre, tip + step, inner)};
        scene.polygons.push_back(polygonThrough(kite, 4));
    }
}

void buildPivot(const Style& style, const Frame& f, Scene& scene) {
    // Turned a quarter about its corner the picture lies wholly outside the
    // frame; the turn's sense for each corner makes it so.
    const bool left = style.x == O::start, top = style.y == O::start;
    const double sense = left == top ? -1 : 1;
    scene.turns = true;
    scene.turn = {{left ? 0.0 : double(f.width), top ? 0.0 : double(f.height)},
                  sense * std::numbers::pi / 2 * (kOne - f.t) / kOne};
}

void buildScene(const Style& style, const Frame& f, Scene& scene) {
    switch (style.family) {
        case Family::fade: scene.fadeWeight = (f.t * 255 + kOne / 2) >> 16; break;
        case Family::rect: buildRect(style, f, scene); break;
        case Family::unroll: buildUnroll(style, f, scene); break;
        case Family::bands: buildBands(style, f, scene); break;
        case Family::slats: buildSlats(style, f, scene); break;
        case Family::squares:
        case Family::growingRects:
        case Family::triangles: buildCells(style, f, scene); break;
        case Family::disc: buildDisc(style, f, scene); break;
        case Family::wedges: buildWedges(style, f, scene); break;
        case Family::diagonal: buildDiagonal(style, f, scene); break;
        case Family::spin: buildSpin(style, f, scene); break;
        case Family::pivot: buildPivot(style, f, scene); break;
    }
}

// ---- rows -------------------------------------------------------------------------

// The pixels whose centres x + 0.5 lie in [low, high), within the row.
bool spanBetween(double low, double high, int width, Span& span) {
    span.from = static_cast<int>(std::clamp(std::ceil(low - 0.5), 0.0, double(width)));
    span.to = static_cast<int>(std::clamp(std::ceil(high - 0.5), 0.0, double(width)));
    return span.to > span.from;
}

bool polygonSpan(const Polygon& p, double y, int width, Span& span) {
    double low = 0, high = width;
    for (int i = 0; i < p.count; ++i) {
        const HalfPlane& h = p.planes[static_cast<size_t>(i)];
        const double v = h.b * y + h.c;
        if (h.a > 1e-12)
            low = std::max(low, -v / h.a);
        else if (h.a < -1e-12)
            high = std::min(high, -v / h.a);
        else if (v < 0)
            return false;
    }
    return spanBetween(low, high, width, span);
}

bool discSpan(const Disc& d, double y, int width, Span& span) {
    const double dy = y - d.y, left = d.radius * d.radius - dy * dy;
    if (left <= 0) return false;
    const double half = std::sqrt(left);
    return spanBetween(d.x - half, d.x + half, width, span);
}

void cellSpans(const Cells& c, int y, int width, int height, std::vector<Span>& spans) {
    const int row = y / c.height, inCell = y - row * c.height;
    const int* amount = c.amount.data() + static_cast<size_t>(row) * static_cast<size_t>(c.columns);
    for (int column = 0; column < c.columns; ++column) {
        const int a = amount[column];
        if (a == 0) continue;
        const int left = column * c.width, w = std::min(c.width, width - left);
        const int h = std::min(c.height, height - row * c.height);
        switch (c.shape) {
            case Family::growingRects: {
                const int shownH = scaledBy(h, a), top = (h - shownH) / 2;
                if (inCell < top || inCell >= top + shownH) break;
                const int shownW = scaledBy(w, a);
                spans.push_back({left + (w - shownW) / 2, left + (w - shownW) / 2 + shownW});
                break;
            }
            case Family::triangles: {
                // Where x / width + y / height >= 2 (1 - amount) inside the cell.
                const double edge = 2.0 * (kOne - a) / kOne - (inCell + 0.5) / h;
                Span s;
                if (spanBetween(left + edge * w, left + w, left + w, s))
                    spans.push_back({std::max(s.from, left), s.to});
                break;
            }
            default:
                if (a >= kOne / 2) spans.push_back({left, left + w});
                break;
        }
    }
}

// A layer clipped to the frame, with its source column per target column
// when it is stretched or mirrored.
struct PlacedLayer {
    const Layer* layer;
    int left, right, top, bottom;
    bool straight;
    std::vector<int> columns;
};

PlacedLayer place(const Layer& l, int width, int height) {
    PlacedLayer p{&l,
                  std::max(l.to.left, 0),
                  std::min(l.to.right, width),
                  std::max(l.to.top, 0),
                  std::min(l.to.bottom, height),
                  false,
                  {}};
    const int toW = l.to.right - l.to.left, fromW = l.from.right - l.from.left;
    p.straight = toW == fromW && !l.mirrorX;
    if (!p.straight && p.right > p.left) {
        p.columns.resize(static_cast<size_t>(p.right - p.left));
        for (int x = p.left; x < p.right; ++x) {
            const int k = stretchSource(x - l.to.left, toW, fromW);
            p.columns[static_cast<size_t>(x - p.left)] = l.from.left + (l.mirrorX ? fromW - 1 - k : k);
        }
    }
    return p;
}

void drawLayerRow(const PlacedLayer& p, int y, uint32_t* row, const uint32_t* black, RowPath path) {
    const Layer& l = *p.layer;
    const int toH = l.to.bottom - l.to.top, fromH = l.from.bottom - l.from.top;
    const int k = toH == fromH ? y - l.to.top : stretchSource(y - l.to.top, toH, fromH);
    const uint32_t* source = l.picture->row(l.from.top + (l.mirrorY ? fromH - 1 - k : k));
    uint32_t* out = row + p.left;
    const int n = p.right - p.left;
    if (p.straight) {
        std::memcpy(out, source + l.from.left + (p.left - l.to.left), static_cast<size_t>(n) * sizeof(uint32_t));
    } else {
        const int* column = p.columns.data();
        for (int i = 0; i < n; ++i) out[i] = source[column[i]];
    }
    if (l.shaded) blendRow(out, black, out, static_cast<size_t>(n), 176, path);
}

// Writes one row: the base picture outside the spans, the cover inside them.
void composeRow(const uint32_t* base, const uint32_t* cover, std::vector<Span>& spans, int width, uint32_t* out) {
    if (!std::is_sorted(spans.begin(), spans.end(), [](Span a, Span b) { return a.from < b.from; }))
        std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.from < b.from; });
    int x = 0;
    auto copy = [&](const uint32_t* from, int a, int b) {
        if (b > a) std::memcpy(out + a, from + a, static_cast<size_t>(b - a) * sizeof(uint32_t));
    };
    for (const Span& s : spans) {
        const int from = std::max(s.from, x);
        if (s.to <= from) continue;
        copy(base, x, from);
        copy(cover, from, s.to);
        x = s.to;
    }
    copy(base, x, width);
}

void renderTurn(const Scene& scene, int width, int height, Bitmap32& out) {
    const PivotTurn& turn = scene.turn;
    const double c = std::cos(turn.angle), s = std::sin(turn.angle);
    // Where the turned picture lies, for the span of each row.
    Point corners[4];
    const Point frame[4] = {{0, 0}, {double(width), 0}, {double(width), double(height)}, {0, double(height)}};
    for (int i = 0; i < 4; ++i) {
        const double dx = frame[i].x - turn.corner.x, dy = frame[i].y - turn.corner.y;
        corners[i] = {turn.corner.x + dx * c - dy * s, turn.corner.y + dx * s + dy * c};
    }
    const Polygon shape = polygonThrough(corners, 4);
    // Source positions in 16.16 fixed point, stepped along the row without trigonometry.
    const auto fixed = [](double v) { return static_cast<int64_t>(std::floor(v * 65536.0)); };
    const int64_t stepX = fixed(c), stepY = fixed(-s);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = out.row(y);
        const uint32_t* base = scene.base->row(y);
        Span span{0, 0};
        if (!polygonSpan(shape, y + 0.5, width, span)) {
            std::memcpy(row, base, static_cast<size_t>(width) * sizeof(uint32_t));
            continue;
        }
        std::memcpy(row, base, static_cast<size_t>(span.from) * sizeof(uint32_t));
        std::memcpy(row + span.to, base + span.to, static_cast<size_t>(width - span.to) * sizeof(uint32_t));
        const double dx = span.from + 0.5 - turn.corner.x, dy = y + 0.5 - turn.corner.y;
        int64_t sx = fixed(turn.corner.x + dx * c + dy * s), sy = fixed(turn.corner.y - dx * s + dy * c);
        for (int x = span.from; x < span.to; ++x, sx += stepX, sy += stepY) {
            const int px = std::clamp(static_cast<int>(sx >> 16), 0, width - 1);
            const int py = std::clamp(static_cast<int>(sy >> 16), 0, height - 1);
            row[x] = scene.cover->pixel(px, py);
        }
    }
}

void renderScene(const Scene& scene, int width, int height, Bitmap32& out, RowPath path) {
    if (scene.fadeWeight >= 0) {
        for (int y = 0; y < height; ++y)
            blendRow(scene.cover->row(y), scene.base->row(y), out.row(y), static_cast<size_t>(width), scene.fadeWeight,
                     path);
        return;
    }
    if (scene.turns) return renderTurn(scene, width, height, out);
    std::vector<PlacedLayer> layers;
    bool shaded = false;
    for (const Layer& l : scene.layers) {
        if (empty(l.to) || empty(l.from)) continue;
        layers.push_back(place(l, width, height));
        shaded = shaded || l.shaded;
    }
    const std::vector<uint32_t> black(shaded ? static_cast<size_t>(width) : 0, 0);
    std::vector<Span> spans;
    for (int y = 0; y < height; ++y) {
        spans.clear();
        for (const IntRect& r : scene.rects)
            if (y >= r.top && y < r.bottom) spans.push_back({std::max(r.left, 0), std::min(r.right, width)});
        const double centre = y + 0.5;
        Span s;
        for (const Polygon& p : scene.polygons)
            if (polygonSpan(p, centre, width, s)) spans.push_back(s);
        for (const Disc& d : scene.discs)
            if (discSpan(d, centre, width, s)) spans.push_back(s);
        if (scene.cells.columns > 0) cellSpans(scene.cells, y, width, height, spans);
        uint32_t* row = out.row(y);
        composeRow(scene.base->row(y), scene.cover->row(y), spans, width, row);
        for (const PlacedLayer& p : layers)
            if (y >= p.top && y < p.bottom && p.right > p.left) drawLayerRow(p, y, row, black.data(), path);
    }
}

}  // namespace

bool isTransitionStyle(int style) { return style >= 1 && style <= kTransitionStyleCount; }

std::string_view transitionStyleName(int style) {
    return isTransitionStyle(style) ? kNames[static_cast<size_t>(style - 1)] : std::string_view{};
}

int chooseTransitionStyle(const std::wstring& effects, RandomSource& random) {
    if (effects.empty()) return 1 + static_cast<int>(random.below(kTransitionStyleCount));
    const auto code = static_cast<uint32_t>(effects[random.below(static_cast<uint32_t>(effects.size()))]);
    return static_cast<int>(code % 256);
}

double transitionProgress(uint32_t durationMs, uint32_t elapsedMs) {
    if (durationMs == 0 || elapsedMs >= durationMs) return 1.0;
    return static_cast<double>(elapsedMs) / durationMs;
}

void renderTransition(const Bitmap32& oldPicture, const Bitmap32& newPicture, const TransitionRequest& request,
                      double progress, Bitmap32& out, RowPath path) {
    const int width = newPicture.width(), height = newPicture.height();
    int t = progress <= 0 ? 0 : progress >= 1 ? kOne : std::clamp(fraction(progress), 0, kOne);
    if (oldPicture.width() != width || oldPicture.height() != height) t = kOne;
    if (t == 0 || t == kOne) {
        out = t == 0 ? oldPicture : newPicture;
        return;
    }
    if (out.width() != width || out.height() != height) out = Bitmap32::create(width, height);
    if (!rowPathAvailable(path)) path = RowPath::plain;
    const Style& style =
        kStyles[static_cast<size_t>(isTransitionStyle(request.style) ? request.style : kFadeStyle) - 1];
    Scene scene;
    scene.base = &oldPicture;
    scene.cover = &newPicture;
    if (style.reverse) {
        std::swap(scene.base, scene.cover);
        t = kOne - t;
    }
    buildScene(style, {width, height, t, request.seed}, scene);
    renderScene(scene, width, height, out, path);
}

void renderTransition(const Bitmap32& oldPicture, const Bitmap32& newPicture, const TransitionRequest& request,
                      double progress, Bitmap32& out) {
    renderTransition(oldPicture, newPicture, request, progress, out, fastestRowPath());
}

}  // namespace orb
