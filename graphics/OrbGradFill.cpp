#include "graphics/OrbGradFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
// The 32-bit build targets processors that may lack SSE2: only the functions
// marked so use it, and only when the processor has it (see RowPath).
#define ORB_GRAD_SSE2 __attribute__((target("sse2")))
#endif

namespace orb {

RgbImage RgbImage::create(int width, int height, uint32_t fill) {
    RgbImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    return image;
}

uint32_t resolveColor(Color color, const SystemColorLookup& systemColor) {
    auto u = static_cast<uint32_t>(color);
    if ((u & 0xFF000000u) == 0xFF000000u) u = systemColor ? systemColor(static_cast<int>(u & 0xFF)) : 0;
    return u & 0x00FFFFFFu;
}

GradRamp makeGradRamp(uint32_t beginBgr, uint32_t endBgr) {
    GradRamp ramp;
    // Channel c of the colour, counting red as 0; int, so a falling channel
    // divides a negative product and truncates toward the begin value.
    auto channel = [](uint32_t bgr, int c) { return static_cast<int>((bgr >> (8 * c)) & 0xFF); };
    for (int i = 0; i < 256; ++i) {
        int rgb[3];
        for (int c = 0; c < 3; ++c) {
            int b = channel(beginBgr, c);
            rgb[c] = b + (channel(endBgr, c) - b) * i / 255;
        }
        ramp[static_cast<size_t>(i)] =
            rgbPixel(static_cast<uint32_t>(rgb[0]), static_cast<uint32_t>(rgb[1]), static_cast<uint32_t>(rgb[2]));
    }
    return ramp;
}

namespace {

using S = TOrbGradFillStyle;

// Distance from the middle of a 512-pixel axis whose two middle pixels are both 0.
constexpr int d256(int v) { return v <= 255 ? 255 - v : v - 256; }
// The same on a 362-pixel axis.
constexpr int d181(int v) { return v <= 180 ? 180 - v : v - 181; }

// Every radial style measures (dx, dy) with both in 0..180, so one table of
// rounded distances serves them all; it never changes once made. Row dy
// holds the distances of dx = 0..180 (the table is symmetric).
const uint8_t* radiusRows() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> r(181 * 181);
        for (int x = 0; x <= 180; ++x)
            for (int y = 0; y <= 180; ++y)
                r[static_cast<size_t>(x * 181 + y)] =
                    static_cast<uint8_t>(std::lround(std::sqrt(static_cast<double>(x * x + y * y))));
        return r;
    }();
    return table.data();
}

// idx(x, y) = max(across(x), down(y)): the bands and the nested rectangles.
// Kept apart from other shapes because a row of it is a fixed edge row with
// one colour over the middle, which needs no per-pixel arithmetic.
template <class Across, class Down>
struct MaxOf {
    Across across;
    Down down;
};
template <class A, class D>
MaxOf(A, D) -> MaxOf<A, D>;

S known(S style) { return style >= S::agsLinearH && style <= S::agsButterfly ? style : S::agsLinearH; }

// Calls paint with the style's MaxOf and answers true for the bands and
// rectangles, so their loops are compiled per style; false for the others.
template <class Paint>
bool withMaxOf(S style, Paint&& paint) {
    constexpr auto none = [](int) { return 0; };
    constexpr auto same = [](int v) { return v; };
    constexpr auto fromMiddle = [](int v) { return d256(v); };
    constexpr auto fromFar = [](int v) { return 255 - v; };
    switch (known(style)) {
        case S::agsLinearH: paint(MaxOf{none, same}); return true;
        case S::agsLinearV: paint(MaxOf{same, none}); return true;
        case S::agsReflectedH: paint(MaxOf{none, fromMiddle}); return true;
        case S::agsReflectedV: paint(MaxOf{fromMiddle, none}); return true;
        case S::agsRectangleC: paint(MaxOf{fromMiddle, fromMiddle}); return true;
        case S::agsRectangleL: paint(MaxOf{same, fromMiddle}); return true;
        case S::agsRectangleR: paint(MaxOf{fromFar, fromMiddle}); return true;
        case S::agsRectangleT: paint(MaxOf{fromMiddle, same}); return true;
        case S::agsRectangleB: paint(MaxOf{fromMiddle, fromFar}); return true;
        case S::agsRectangleLT: paint(MaxOf{same, same}); return true;
        case S::agsRectangleLB: paint(MaxOf{same, fromFar}); return true;
        case S::agsRectangleRT: paint(MaxOf{fromFar, same}); return true;
        case S::agsRectangleRB: paint(MaxOf{fromFar, fromFar}); return true;
        default: return false;
    }
}

// Pattern coordinates along one axis of a part, as stretchSource gives them:
// both of its cases are floor((a + b * i) / c), stepped here without a
// division per pixel.
class SourceSteps {
public:
    SourceSteps(int64_t from, int64_t dstLen, int srcLen) {
        int64_t a = 0, b = 0, c = 1;
        if (dstLen >= srcLen) {
            a = (2 * from + 1) * srcLen, b = 2 * int64_t{srcLen}, c = 2 * dstLen;
        } else if (dstLen != 1) {
            a = 2 * from * (srcLen - 1) + (dstLen - 1), b = 2 * int64_t{srcLen - 1}, c = 2 * (dstLen - 1);
        }
        quotient_ = a / c, remainder_ = a % c, wholeStep_ = b / c, partStep_ = b % c, divisor_ = c;
    }
    int operator*() const { return static_cast<int>(quotient_); }
    void next() {
        quotient_ += wholeStep_;
        remainder_ += partStep_;
        if (remainder_ >= divisor_) ++quotient_, remainder_ -= divisor_;
    }

private:
    int64_t quotient_, remainder_, wholeStep_, partStep_, divisor_;
};

// Where a part of the scaled image starts and how large it is; the part lies
// inside the scaled size.
struct Part {
    PatternSize pattern;
    int64_t dstWidth, dstHeight, fromX, fromY;
    int width, height;
    uint32_t* out;
    ptrdiff_t outStride;
};

// Calls makeRow(row, patternRow) for each target row whose pattern row has a
// row key not met before in the part; a row whose key was met is a copy of
// the last row made or copied with it. Growing repeats whole rows and many
// patterns mirror their upper half, so most rows are copies.
template <class RowKey, class MakeRow>
void forEachRow(const Part& p, int rowKeys, RowKey rowKey, MakeRow makeRow) {
    std::vector<int> lastWith(static_cast<size_t>(rowKeys), -1);  // target row per key
    const size_t rowBytes = static_cast<size_t>(p.width) * sizeof(uint32_t);
    SourceSteps sy(p.fromY, p.dstHeight, p.pattern.height);
    for (int y = 0; y < p.height; ++y, sy.next()) {
        uint32_t* row = p.out + static_cast<ptrdiff_t>(y) * p.outStride;
        int& last = lastWith[static_cast<size_t>(rowKey(*sy))];
        if (last >= 0)
            std::memcpy(row, p.out + static_cast<ptrdiff_t>(last) * p.outStride, rowBytes);
        else
            makeRow(row, *sy);
        last = y;
    }
}

// A row of a pattern seen as a table of colours read through one key per
// column: target columns that show the same key form runs, so a row can be
// filled run by run with one colour each.
class ColumnKeys {
public:
    template <class ColumnKey>
    ColumnKeys(const Part& p, ColumnKey columnKey) : width_(p.width), keyOf_(static_cast<size_t>(p.width)) {
        SourceSteps sx(p.fromX, p.dstWidth, p.pattern.width);
        for (int x = 0; x < width_; ++x, sx.next()) {
            const int key = columnKey(*sx);
            keyOf_[static_cast<size_t>(x)] = key;
            if (runs_.empty() || runs_.back().key != key) runs_.push_back({x, 0, key});
            ++runs_.back().length;
        }
        // Runs whose four-pixel stores, rounded up, stay inside the row.
        while (storable_ < runs_.size()) {
            const Run& r = runs_[storable_];
            if (r.start + (r.length + 3) / 4 * 4 > width_) break;
            ++storable_;
        }
    }

    void fill(uint32_t* row, const uint32_t* colours, RowPath path) const {
#ifdef ORB_GRAD_SSE2
        // Below three pixels a run on average, reading each pixel's colour
        // through its key is as fast as a store per run.
        if (path != RowPath::plain && runs_.size() * 3 <= static_cast<size_t>(width_)) return fillRunsSse2(row, colours);
#endif
        (void)path;
        const int* key = keyOf_.data();
        for (int x = 0; x < width_; ++x) row[x] = colours[key[x]];
    }

private:
    struct Run {
        int start, length, key;
    };

#ifdef ORB_GRAD_SSE2
    // Four pixels of the run's colour at a time; a store reaching past its run
    // is overwritten by the runs after it, and the last runs, whose stores
    // would leave the row, are filled pixel by pixel.
    ORB_GRAD_SSE2 void fillRunsSse2(uint32_t* row, const uint32_t* colours) const {
        for (size_t i = 0; i < storable_; ++i) {
            const Run& r = runs_[i];
            const __m128i colour = _mm_set1_epi32(static_cast<int>(colours[r.key]));
            uint32_t* at = row + r.start;
            for (int x = 0; x < r.length; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(at + x), colour);
        }
        for (size_t i = storable_; i < runs_.size(); ++i) {
            const Run& r = runs_[i];
            std::fill_n(row + r.start, r.length, colours[r.key]);
        }
    }
#endif

    int width_;
    std::vector<int> keyOf_;  // per target column
    std::vector<Run> runs_;
    size_t storable_ = 0;
};

// The part of an image scaled, where the image's row sy is the colour table
// colours(sy, scratch) read at columnKey(sx); rows of equal rowKey are equal.
template <class ColumnKey, class RowKey, class Colours>
void scaleTable(const Part& p, ColumnKey columnKey, int rowKeys, RowKey rowKey, int scratchSize, Colours colours,
                RowPath path) {
    const ColumnKeys keys(p, columnKey);
    std::vector<uint32_t> scratch(static_cast<size_t>(scratchSize));
    forEachRow(p, rowKeys, rowKey, [&](uint32_t* row, int sy) { keys.fill(row, colours(sy, scratch.data()), path); });
}

// The same for max(across(x), down(y)): each target column's across value
// and colour once, then every row is the edge colour where across wins and
// the row's own colour elsewhere.
template <class Across, class Down>
void scaleMaxOf(const MaxOf<Across, Down>& idx, const GradRamp& ramp, const Part& p) {
    std::vector<int> across(static_cast<size_t>(p.width));
    std::vector<uint32_t> edge(static_cast<size_t>(p.width));
    SourceSteps sx(p.fromX, p.dstWidth, p.pattern.width);
    for (size_t x = 0; x < across.size(); ++x, sx.next()) {
        across[x] = idx.across(*sx);
        edge[x] = ramp[static_cast<size_t>(across[x])];
    }
    forEachRow(p, 256, idx.down, [&](uint32_t* row, int sy) {
        const int down = idx.down(sy);
        const uint32_t inner = ramp[static_cast<size_t>(down)];
        const int* a = across.data();
        const uint32_t* e = edge.data();
        const int n = p.width;  // a local: the row's stores might otherwise change an int
        for (int x = 0; x < n; ++x) {
            const uint32_t fromEdge = e[x];  // loaded either way, so the choice needs no branch
            row[x] = a[x] >= down ? fromEdge : inner;
        }
    });
}

// The ramp read forward, backward (entry i is ramp[255 - i]) and both ways
// from the end (entry i is ramp[|i - 255|]): every straight-band style's
// pattern row is a stretch of one of them, or two stretches split at the
// middle column.
struct Ramps {
    explicit Ramps(const GradRamp& ramp) : forward(ramp.data()) {
        for (int i = 0; i < 256; ++i) backward[static_cast<size_t>(i)] = ramp[static_cast<size_t>(255 - i)];
        for (int i = 0; i < 511; ++i) twoWay[static_cast<size_t>(i)] = ramp[static_cast<size_t>(std::abs(i - 255))];
    }
    const uint32_t* forward;
    std::array<uint32_t, 256> backward;
    std::array<uint32_t, 511> twoWay;
};

// A 256-column row whose colour k is left[leftFrom + k] for k < 128 and
// right[rightFrom + k] from 128 on.
const uint32_t* twoStretches(const uint32_t* left, int leftFrom, const uint32_t* right, int rightFrom,
                             uint32_t* scratch) {
    std::copy_n(left + leftFrom, 128, scratch);
    std::copy_n(right + rightFrom + 128, 128, scratch + 128);
    return scratch;
}

// Each pattern row of the radial, diagonal and chevron styles as a colour
// table. The comments give each style's ramp index idx(x, y) of pattern pixel
// (x, y); the radial ones are the rounded distance from the style's centre.
void scaleRows(S style, const GradRamp& ramp, const Part& p, RowPath path) {
    const Ramps r(ramp);
    auto table = [&](auto columnKey, int rowKeys, auto rowKey, auto colours) {
        scaleTable(p, columnKey, rowKeys, rowKey, 256, colours, path);
    };
    constexpr auto same = [](int v) { return v; };
    constexpr auto fromMiddle = [](int v) { return d181(v); };
    constexpr auto fromFar = [](int v) { return 180 - v; };
    constexpr auto mirrored = [](int y) { return y <= 127 ? y : 255 - y; };  // the rows of a pattern 256 high
    // A radial row: the rounded distances of the row dy, through the ramp.
    auto radial = [&](auto columnKey, auto rowDistance) {
        const uint8_t* radii = radiusRows();
        table(columnKey, 181, rowDistance, [&, rowDistance](int sy, uint32_t* scratch) {
            const uint8_t* distance = radii + rowDistance(sy) * 181;
            for (int k = 0; k < 181; ++k) scratch[k] = ramp[distance[k]];
            return static_cast<const uint32_t*>(scratch);
        });
    };
    auto stretch = [&](const uint32_t* from, int rowKeys, auto rowKey, auto offset) {
        table(same, rowKeys, rowKey, [=](int sy, uint32_t*) { return from + offset(sy); });
    };
    switch (known(style)) {
        case S::agsRadialC: return radial(fromMiddle, fromMiddle);
        case S::agsRadialL: return radial(same, fromMiddle);
        case S::agsRadialR: return radial(fromFar, fromMiddle);
        case S::agsRadialT: return radial(fromMiddle, same);
        case S::agsRadialB: return radial(fromMiddle, fromFar);
        case S::agsRadialLT: return radial(same, same);
        case S::agsRadialLB: return radial(same, fromFar);
        case S::agsRadialRT: return radial(fromFar, same);
        case S::agsRadialRB: return radial(fromFar, fromFar);
        // y - x + 127, x + y, |x - y|, |x + y - 255|
        case S::agsDiagonalLF: return stretch(r.backward.data(), 129, same, [](int y) { return 128 - y; });
        case S::agsDiagonalLB: return stretch(r.forward, 129, same, same);
        case S::agsDiagonalRF: return stretch(r.twoWay.data(), 256, same, [](int y) { return 255 - y; });
        case S::agsDiagonalRB: return stretch(r.twoWay.data(), 256, same, same);
        // Upper half 255 - (x + y) and x - y + 127, the lower half their mirror.
        case S::agsArrowL: return stretch(r.backward.data(), 256, mirrored, mirrored);
        case S::agsArrowR: return stretch(r.forward, 256, mirrored, [=](int y) { return 127 - mirrored(y); });
        case S::agsArrowU:  // left 255 - (x + y), right x - y
            return table(same, 129, same, [&](int y, uint32_t* scratch) {
                return twoStretches(r.backward.data(), y, r.forward, -y, scratch);
            });
        case S::agsArrowD:  // left y - x + 127, right x + y - 128
            return table(same, 129, same, [&](int y, uint32_t* scratch) {
                return twoStretches(r.backward.data(), 128 - y, r.forward, y - 128, scratch);
            });
        case S::agsDiamond:  // the upper half as agsArrowU, the lower half its mirror
            return table(same, 256, mirrored, [&](int y, uint32_t* scratch) {
                return twoStretches(r.backward.data(), mirrored(y), r.forward, -mirrored(y), scratch);
            });
        case S::agsButterfly:  // upper x - y + 128 and 383 - (x + y), lower x + y - 128 and y - x + 128
            return table(same, 256, same, [&](int y, uint32_t* scratch) {
                if (y <= 127) return twoStretches(r.forward, 128 - y, r.backward.data(), y - 128, scratch);
                return twoStretches(r.forward, y - 128, r.backward.data(), 127 - y, scratch);
            });
        default: break;  // the bands and rectangles go through scaleMaxOf
    }
}

}  // namespace

PatternSize gradPatternSize(TOrbGradFillStyle style) {
    switch (known(style)) {
        case S::agsLinearH: return {1, 256};
        case S::agsLinearV: return {256, 1};
        case S::agsReflectedH: return {1, 512};
        case S::agsReflectedV: return {512, 1};
        case S::agsRectangleC: return {512, 512};
        case S::agsRectangleL:
        case S::agsRectangleR: return {256, 512};
        case S::agsRectangleT:
        case S::agsRectangleB: return {512, 256};
        case S::agsRectangleLT:
        case S::agsRectangleLB:
        case S::agsRectangleRT:
        case S::agsRectangleRB: return {256, 256};
        case S::agsRadialC: return {362, 362};
        case S::agsRadialL:
        case S::agsRadialR: return {181, 362};
        case S::agsRadialT:
        case S::agsRadialB: return {362, 181};
        case S::agsRadialLT:
        case S::agsRadialLB:
        case S::agsRadialRT:
        case S::agsRadialRB: return {181, 181};
        case S::agsDiagonalLF:
        case S::agsDiagonalLB: return {128, 129};
        case S::agsDiagonalRF:
        case S::agsDiagonalRB: return {256, 256};
        case S::agsArrowL:
        case S::agsArrowR: return {129, 256};
        case S::agsArrowU:
        case S::agsArrowD: return {256, 129};
        case S::agsDiamond:
        case S::agsButterfly: return {256, 256};
    }
    return {1, 256};
}

RgbImage makeGradPattern(TOrbGradFillStyle style, const GradRamp& ramp) {
    const PatternSize size = gradPatternSize(style);
    RgbImage image = RgbImage::create(size.width, size.height);
    paintGradPart(style, ramp, size.width, size.height, 0, 0, size.width, size.height, image.pixels.data(), size.width);
    return image;
}

void paintGradPart(TOrbGradFillStyle style, const GradRamp& ramp, int64_t dstWidth, int64_t dstHeight, int64_t fromX,
                   int64_t fromY, int width, int height, uint32_t* out, ptrdiff_t outStride, RowPath path) {
    if (width <= 0 || height <= 0) return;
    if (!rowPathAvailable(path)) path = RowPath::plain;
    const Part part{gradPatternSize(style), dstWidth, dstHeight, fromX, fromY, width, height, out, outStride};
    if (!withMaxOf(style, [&](auto idx) { scaleMaxOf(idx, ramp, part); })) scaleRows(style, ramp, part, path);
}

void paintGradPart(TOrbGradFillStyle style, const GradRamp& ramp, int64_t dstWidth, int64_t dstHeight, int64_t fromX,
                   int64_t fromY, int width, int height, uint32_t* out, ptrdiff_t outStride) {
    paintGradPart(style, ramp, dstWidth, dstHeight, fromX, fromY, width, height, out, outStride, fastestRowPath());
}

int stretchSource(int64_t dst, int64_t dstLen, int srcLen) {
    if (dstLen >= srcLen) {
        // The source pixel under the target pixel's centre.
        return static_cast<int>((2 * dst + 1) * srcLen / (2 * dstLen));
    }
    if (dstLen == 1) return 0;
    // Evenly from the first source pixel to the last, rounded to the nearest.
    return static_cast<int>((2 * dst * (srcLen - 1) + (dstLen - 1)) / (2 * (dstLen - 1)));
}

RgbImage stretchImage(const RgbImage& src, int width, int height, RowPath path) {
    RgbImage out = RgbImage::create(width, height);
    if (out.pixels.empty() || src.pixels.empty()) return out;
    if (!rowPathAvailable(path)) path = RowPath::plain;
    const Part part{{src.width, src.height}, width, height, 0, 0, width, height, out.pixels.data(), width};
    scaleTable(
        part, [](int sx) { return sx; }, src.height, [](int sy) { return sy; }, 0,
        [&](int sy, uint32_t*) { return src.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(src.width); },
        path);
    return out;
}

RgbImage stretchImage(const RgbImage& src, int width, int height) {
    return stretchImage(src, width, height, fastestRowPath());
}

void gradFill(PixelTarget target, const GradRect& rect, Color beginColor, Color endColor, TOrbGradFillStyle style,
              const SystemColorLookup& systemColor, RowPath path) {
    // 64 bits: a rectangle spanning most of the int range is still a size.
    const int64_t width = int64_t{rect.right} - rect.left;
    const int64_t height = int64_t{rect.bottom} - rect.top;
    if (width <= 0 || height <= 0 || !target.pixels) return;
    const int64_t x0 = std::max<int64_t>(rect.left, 0), x1 = std::min<int64_t>(rect.right, target.width);
    const int64_t y0 = std::max<int64_t>(rect.top, 0), y1 = std::min<int64_t>(rect.bottom, target.height);
    if (x0 >= x1 || y0 >= y1) return;

    const GradRamp ramp = makeGradRamp(resolveColor(beginColor, systemColor), resolveColor(endColor, systemColor));
    paintGradPart(style, ramp, width, height, x0 - rect.left, y0 - rect.top, static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0), target.pixels + y0 * target.stride + x0, target.stride, path);
}

void gradFill(PixelTarget target, const GradRect& rect, Color beginColor, Color endColor, TOrbGradFillStyle style,
              const SystemColorLookup& systemColor) {
    gradFill(target, rect, beginColor, endColor, style, systemColor, fastestRowPath());
}

}  // namespace orb
