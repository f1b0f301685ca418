#include "graphics/Transitions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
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
    bool bounce = false;
    bool reverse = false;  // the old picture leaves the way the new one would arrive
    bool clockwise = false;
    uint8_t count = 0;  // strips, slats, grid columns, hands or points (below 64); 0: the family's own
    uint8_t rows = 0;   // grid rows (below 64), when not as many as the columns
};

// A style in 32 bits, so that the table of 150 stays small in the shipped program.
class PackedStyle {
public:
    // Implicit, so the table lists plain styles.
    constexpr PackedStyle(const Style& s)
        : bits_(uint32_t(s.family) | uint32_t(s.x) << 4 | uint32_t(s.y) << 7 | uint32_t(s.draw) << 10 |
                uint32_t(s.old) << 12 | uint32_t(s.timing) << 14 | uint32_t(s.bounce) << 17 |
                uint32_t(s.reverse) << 18 | uint32_t(s.clockwise) << 19 | uint32_t(s.count) << 20 |
                uint32_t(s.rows) << 26) {}
    Style unpacked() const {
        auto field = [this](int shift, int width) {
            return static_cast<uint8_t>(bits_ >> shift & ((1u << width) - 1));
        };
        return {Family(field(0, 4)),    Origin(field(4, 3)),  Origin(field(7, 3)), Draw(field(10, 2)),
                Displace(field(12, 2)), Timing(field(14, 3)), field(17, 1) != 0,   field(18, 1) != 0,
                field(19, 1) != 0,      field(20, 6),         field(26, 6)};
    }

private:
    uint32_t bits_;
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
    return {.family = Family::bands, .x = x, .y = y, .timing = T::interleaved, .bounce = bounce, .count = 10};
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
    return {.family = Family::wedges, .x = x, .y = y, .clockwise = clockwise, .count = hands};
}
constexpr Style diagonal(O x, O y) { return {.family = Family::diagonal, .x = x, .y = y}; }
constexpr Style spin(uint8_t points) { return {.family = Family::spin, .count = points}; }
constexpr Style pivot(O x, O y) { return {.family = Family::pivot, .x = x, .y = y}; }
// A few pixels a cell, whatever the size of the view (a count of 0).
constexpr Style dots(O x, O y) { return cells(Family::squares, x, y, T::unevenOrdered, 0); }

// Styles 1 to 150 in order. The list names 33 and 34 like 18 and 25, and they
// look alike.
// clang-format off
constexpr PackedStyle kStyles[] = {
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
    /* 149 */ spin(4), spin(5),
};
// clang-format on
static_assert(std::size(kStyles) == kTransitionStyleCount);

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

// The spans of one row, with room made once for the most a row can have.
class SpanList {
public:
    explicit SpanList(size_t capacity) : spans_(std::make_unique<Span[]>(capacity)) {}
    void clear() { count_ = 0; }
    void add(Span s) { spans_[count_++] = s; }
    Span* begin() { return spans_.get(); }
    Span* end() { return spans_.get() + count_; }

private:
    std::unique_ptr<Span[]> spans_;
    size_t count_ = 0;
};

// Inside where a * x + b * y + c >= 0, at pixel centres.
struct HalfPlane {
    double a, b, c;
};
// Where the new picture shows in place: inside up to four half-planes and,
// unless the radius is negative, inside a circle.
struct Region {
    std::array<HalfPlane, 4> planes{};
    int count = 0;
    double x = 0, y = 0, radius = -1;
};
struct Point {
    double x, y;
};

// A grid of cells whose amounts (0..kOne) say how much of each shows the cover.
struct Cells {
    Family shape = Family::squares;
    int width = 0, height = 0, columns = 0, rows = 0;
    std::unique_ptr<int[]> amount;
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

// The base picture everywhere, the cover picture in place inside the regions
// and cells, then the layers in order; or one of the two whole-frame modes.
struct Scene {
    const Bitmap32* base = nullptr;
    const Bitmap32* cover = nullptr;
    // At most twelve: the starburst's hands.
    std::array<Region, 12> regions;
    int regionCount = 0;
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

void addRegion(Scene& scene, const Region& r) {
    if (scene.regionCount < static_cast<int>(scene.regions.size()))
        scene.regions[static_cast<size_t>(scene.regionCount++)] = r;
}

// The new picture in place inside r: a layer that copies it where it is.
void reveal(Scene& scene, const IntRect& r) {
    if (!empty(r)) scene.layers.push_back({scene.cover, r, r});
}

IntRect rectOn(bool alongX, Span along, Span across) {
    return alongX ? IntRect{along.from, across.from, along.to, across.to}
                  : IntRect{across.from, along.from, across.to, along.to};
}

// A convex polygon from its corners in either turning order.
Region polygonThrough(const Point* corners, int count) {
    double area = 0;
    for (int i = 0; i < count; ++i) {
        const Point p = corners[i], q = corners[(i + 1) % count];
        area += p.x * q.y - q.x * p.y;
    }
    const double side = area < 0 ? -1 : 1;
    Region polygon;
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
using Pieces = std::array<std::pair<Origin, Span>, 2>;
int axisPieces(Origin origin, Span axis, Pieces& pieces) {
    if (origin != O::edges) {
        pieces[0] = {origin, axis};
        return 1;
    }
    const int middle = (axis.from + axis.to) / 2;
    pieces[0] = {O::start, {axis.from, middle}};
    pieces[1] = {O::end, {middle, axis.to}};
    return 2;
}

void buildRect(const Style& style, const Frame& f, Scene& scene) {
    Pieces xs{}, ys{};
    const int nx = axisPieces(style.x, {0, f.width}, xs), ny = axisPieces(style.y, {0, f.height}, ys);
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
                reveal(scene, shown);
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
    reveal(scene, rectOn(alongX, shown, across));
    // The rolled band shows the back of the sheet: its own strip, mirrored and darker.
    if (band.to > band.from) {
        const IntRect r = rectOn(alongX, band, across);
        scene.layers.push_back({scene.cover, r, r, alongX, !alongX, true});
    }
}

// Strips across the motion (bands), or the motion axis cut into strips
// (slats), each moving from its origin on a timing of its own.
void addStrips(const Style& style, const Frame& f, bool alongX, bool slats, Scene& scene) {
    const Origin origin = alongX ? style.x : style.y;
    const int length = alongX ? f.width : f.height, breadth = alongX ? f.height : f.width;
    const int count = style.count ? style.count : std::max(1, breadth / 8);
    const int cut = slats ? length : breadth;
    for (int i = 0; i < count; ++i) {
        const Span strip{cut * i / count, cut * (i + 1) / count};
        const Span along = slats ? strip : Span{0, length}, across = slats ? Span{0, breadth} : strip;
        const bool odd = i % 2 != 0;
        // Slats open in turn from the origin side, bands from the top or the left.
        const int order = slats && origin == O::end ? count - 1 - i : i;
        const int random = static_cast<int>(chance(f.seed, alongX + 2 * slats, static_cast<uint32_t>(i)) >> 16);
        int u = within(windowFor(style.timing, order, count, random, odd), f.t);
        if (style.bounce) u = bounced(u);
        if (style.timing == T::oneByOne) u = u >= kOne / 2 ? kOne : 0;
        Origin own = origin;
        if (origin == O::alternate) own = odd ? O::end : O::start;
        if (origin == O::alternateReversed) own = odd ? O::start : O::end;
        Pieces pieces{};
        const int n = axisPieces(own, along, pieces);
        for (int k = 0; k < n; ++k) {
            const auto [o, piece] = pieces[static_cast<size_t>(k)];
            const AxisMove m = moveAlong(o, piece.from, piece.to - piece.from, u);
            const IntRect to = rectOn(alongX, m.shown, across);
            if (style.draw == D::slide)
                scene.layers.push_back({scene.cover, rectOn(alongX, m.slideFrom, across), to});
            else
                reveal(scene, to);
        }
    }
}

void buildStrips(const Style& style, const Frame& f, Scene& scene) {
    if (style.family == Family::slats) return addStrips(style, f, style.x != O::full, true, scene);
    if (style.x != O::full) addStrips(style, f, true, false, scene);
    if (style.y != O::full) addStrips(style, f, false, false, scene);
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
    c.amount = std::make_unique<int[]>(static_cast<size_t>(c.columns) * static_cast<size_t>(c.rows));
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
    Region circle;
    circle.x = x, circle.y = y, circle.radius = radius;
    addRegion(scene, circle);
}

// The wedge from angle start over sweep (negative: anticlockwise on screen),
// as triangles of at most a right angle whose far side lies beyond the frame.
void addWedge(Scene& scene, const Frame& f, Point apex, double start, double sweep) {
    const double reach = 2.0 * (f.width + f.height);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2))));
    for (int i = 0; i < pieces; ++i) {
        const Point corners[] = {apex, along(apex, start + sweep * i / pieces, reach),
                                 along(apex, start + sweep * (i + 1) / pieces, reach)};
        addRegion(scene, polygonThrough(corners, 3));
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
    Region p;
    p.planes[0] = {-sx / f.width, -sy / f.height, 2.0 * f.t / kOne + sx * cx / f.width + sy * cy / f.height};
    p.count = 1;
    addRegion(scene, p);
}

// A star as kites from the centre, turning as it grows; with four points and
// its inner corners on the lines between the tips it is a square. It is whole
// when its inner corners reach the frame's corners.
void buildSpin(const Style& style, const Frame& f, Scene& scene) {
    constexpr double pi = std::numbers::pi;
    const int points = style.count;
    const double t = double(f.t) / kOne, angle = (1 - t) * pi / 2, step = pi / points;
    const double ratio = points == 4 ? std::cos(step) : 0.5, inner = t * std::hypot(f.width, f.height) / 2;
    const Point centre{f.width / 2.0, f.height / 2.0};
    for (int k = 0; k < points; ++k) {
        const double tip = angle - pi / 2 + 2 * step * k;
        const Point kite[] = {centre, along(centre, tip - step, inner), along(centre, tip, inner / ratio),
                              along(centre, tip + step, inner)};
        addRegion(scene, polygonThrough(kite, 4));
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
        case Family::bands:
        case Family::slats: buildStrips(style, f, scene); break;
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

// A convex region meets a row in one span at most: one square root per row
// and region, none per pixel.
bool regionSpan(const Region& r, double y, int width, Span& span) {
    double low = 0, high = width;
    for (int i = 0; i < r.count; ++i) {
        const HalfPlane& h = r.planes[static_cast<size_t>(i)];
        const double v = h.b * y + h.c;
        if (h.a > 1e-12)
            low = std::max(low, -v / h.a);
        else if (h.a < -1e-12)
            high = std::min(high, -v / h.a);
        else if (v < 0)
            return false;
    }
    if (r.radius >= 0) {
        const double dy = y - r.y, left = r.radius * r.radius - dy * dy;
        if (left <= 0) return false;
        const double half = std::sqrt(left);
        low = std::max(low, r.x - half);
        high = std::min(high, r.x + half);
    }
    return spanBetween(low, high, width, span);
}

void cellSpans(const Cells& c, int y, int width, int height, SpanList& spans) {
    const int row = y / c.height, inCell = y - row * c.height;
    const int* amount = c.amount.get() + static_cast<size_t>(row) * static_cast<size_t>(c.columns);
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
                spans.add({left + (w - shownW) / 2, left + (w - shownW) / 2 + shownW});
                break;
            }
            case Family::triangles: {
                // Where x / width + y / height >= 2 (1 - amount) inside the cell.
                const double edge = 2.0 * (kOne - a) / kOne - (inCell + 0.5) / h;
                Span s;
                if (spanBetween(left + edge * w, left + w, left + w, s)) spans.add({std::max(s.from, left), s.to});
                break;
            }
            default:
                if (a >= kOne / 2) spans.add({left, left + w});
                break;
        }
    }
}

// A layer clipped to the frame. A stretched or mirrored one reads its source
// columns from a table shared by all layers, from firstColumn on.
struct PlacedLayer {
    const Layer* layer;
    int left, right, top, bottom;
    int firstColumn;  // -1: a straight copy
};

// Counts the columns of its table into columnsNeeded.
PlacedLayer place(const Layer& l, int width, int height, int& columnsNeeded) {
    PlacedLayer p{
        &l, std::max(l.to.left, 0), std::min(l.to.right, width), std::max(l.to.top, 0), std::min(l.to.bottom, height),
        -1};
    const bool straight = l.to.right - l.to.left == l.from.right - l.from.left && !l.mirrorX;
    if (!straight && p.right > p.left) {
        p.firstColumn = columnsNeeded;
        columnsNeeded += p.right - p.left;
    }
    return p;
}

void fillColumns(const PlacedLayer& p, int* columns) {
    const Layer& l = *p.layer;
    const int toW = l.to.right - l.to.left, fromW = l.from.right - l.from.left;
    for (int x = p.left; x < p.right; ++x) {
        const int k = stretchSource(x - l.to.left, toW, fromW);
        columns[p.firstColumn + x - p.left] = l.from.left + (l.mirrorX ? fromW - 1 - k : k);
    }
}

void drawLayerRow(const PlacedLayer& p, int y, uint32_t* row, const int* columns, const uint32_t* black, RowPath path) {
    const Layer& l = *p.layer;
    const int toH = l.to.bottom - l.to.top, fromH = l.from.bottom - l.from.top;
    const int k = toH == fromH ? y - l.to.top : stretchSource(y - l.to.top, toH, fromH);
    const uint32_t* source = l.picture->row(l.from.top + (l.mirrorY ? fromH - 1 - k : k));
    uint32_t* out = row + p.left;
    const int n = p.right - p.left;
    if (p.firstColumn < 0) {
        std::memcpy(out, source + l.from.left + (p.left - l.to.left), static_cast<size_t>(n) * sizeof(uint32_t));
    } else {
        const int* column = columns + p.firstColumn;
        for (int i = 0; i < n; ++i) out[i] = source[column[i]];
    }
    if (l.shaded) blendRow(out, black, out, static_cast<size_t>(n), 176, path);
}

// Writes one row: the base picture outside the spans, the cover inside them.
void composeRow(const uint32_t* base, const uint32_t* cover, SpanList& spans, int width, uint32_t* out) {
    // Cells come in order and regions are few: an insertion sort is all it takes.
    for (Span* i = spans.begin(); i != spans.end(); ++i)
        for (Span* j = i; j != spans.begin() && j->from < (j - 1)->from; --j) std::swap(*j, *(j - 1));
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
    // Source positions in 16.16 fixed point, stepped along the row without trigonometry.
    const auto fixed = [](double v) { return static_cast<int64_t>(std::floor(v * 65536.0)); };
    const int64_t stepX = fixed(c), stepY = fixed(-s), right = int64_t{width} << 16, bottom = int64_t{height} << 16;
    for (int y = 0; y < height; ++y) {
        const double dx = 0.5 - turn.corner.x, dy = y + 0.5 - turn.corner.y;
        int64_t sx = fixed(turn.corner.x + dx * c + dy * s), sy = fixed(turn.corner.y - dx * s + dy * c);
        uint32_t* row = out.row(y);
        const uint32_t* base = scene.base->row(y);
        for (int x = 0; x < width; ++x, sx += stepX, sy += stepY) {
            const bool inside = sx >= 0 && sy >= 0 && sx < right && sy < bottom;
            row[x] = inside ? scene.cover->pixel(static_cast<int>(sx >> 16), static_cast<int>(sy >> 16)) : base[x];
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
    const size_t layerCount = scene.layers.size();
    const auto layers = std::make_unique<PlacedLayer[]>(layerCount);
    int columnsNeeded = 0;
    bool shaded = false;
    for (size_t i = 0; i < layerCount; ++i) {
        layers[i] = place(scene.layers[i], width, height, columnsNeeded);
        shaded = shaded || scene.layers[i].shaded;
    }
    const auto columns = std::make_unique<int[]>(static_cast<size_t>(columnsNeeded));
    for (size_t i = 0; i < layerCount; ++i)
        if (layers[i].firstColumn >= 0) fillColumns(layers[i], columns.get());
    const auto black = std::make_unique<uint32_t[]>(shaded ? static_cast<size_t>(width) : 0);
    SpanList spans(scene.regions.size() + static_cast<size_t>(scene.cells.columns));
    for (int y = 0; y < height; ++y) {
        spans.clear();
        Span s;
        for (int i = 0; i < scene.regionCount; ++i)
            if (regionSpan(scene.regions[static_cast<size_t>(i)], y + 0.5, width, s)) spans.add(s);
        if (scene.cells.columns > 0) cellSpans(scene.cells, y, width, height, spans);
        uint32_t* row = out.row(y);
        composeRow(scene.base->row(y), scene.cover->row(y), spans, width, row);
        for (size_t i = 0; i < layerCount; ++i) {
            const PlacedLayer& p = layers[i];
            if (y >= p.top && y < p.bottom && p.right > p.left)
                drawLayerRow(p, y, row, columns.get(), black.get(), path);
        }
    }
}

}  // namespace

bool isTransitionStyle(int style) { return style >= 1 && style <= kTransitionStyleCount; }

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
    const Style style =
        kStyles[static_cast<size_t>(isTransitionStyle(request.style) ? request.style : kFadeStyle) - 1].unpacked();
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
