/*
 * Turns polygon contours into an 8-bit anti-aliased coverage mask by the non-zero winding rule,
 * builds contours for strokes, ellipses and rounded rectangles, and blends a colour or an image
 * through a mask. edgesOf feeds both the rasterizer and contoursContain, so the two agree. Each
 * downward edge counts +1, each upward edge -1, and edges are half-open in y. Stroke pieces are
 * separate contours turned the same way, so rasterizing them together gives their union.
 */
#include "graphics/PolygonFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orb {

namespace {

// Sub-scanlines per pixel row; across a row the coverage is exact.
constexpr int kSubRows = 16;

struct Edge {
    // Edges are stored top-down whatever their direction, and winding keeps the direction.
    float top, bottom;    // top < bottom
    float xAtTop, slope;  // x per unit of y
    int winding;
};

std::vector<Edge> edgesOf(const std::vector<Contour>& contours) {
    std::vector<Edge> edges;
    for (const Contour& c : contours) {
        // Fewer than three points enclose nothing.
        if (c.size() < 3) continue;
        for (size_t i = 0; i < c.size(); ++i) {
            PointF a = c[i], b = c[(i + 1) % c.size()];
            // Horizontal edges never cross a sample line, and non-finite points would put NaN into
            // the crossings.
            if (a.y == b.y || !std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
                continue;
            int winding = b.y > a.y ? 1 : -1;
            if (winding < 0) std::swap(a, b);
            edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), winding});
        }
    }
    return edges;
}

// Shoelace sum in double. Its sign tells which way the contour turns, and orientPositive reverses
// a contour so the sign is non-negative.
float signedArea(const Contour& c) {
    double sum = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        const PointF &a = c[i], &b = c[(i + 1) % c.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return static_cast<float>(sum / 2);
}

// Pieces of a stroke must all turn the same way, or overlaps would cancel.
void orientPositive(Contour& c) {
    if (signedArea(c) < 0) std::reverse(c.begin(), c.end());
}

int segmentsFor(float rx, float ry) {
    // About one corner every two pixels of the rim keeps chords within a
    // quarter pixel of the curve for any radius met on a page.
    float rim = std::numbers::pi_v<float> * (std::fabs(rx) + std::fabs(ry));
    // Rim approximates the ellipse's perimeter. Example: rx = ry = 10 gives a rim of about 62.8
    // and 31 segments.
    return std::clamp(static_cast<int>(rim / 2), 12, 1024);
}

void addArc(Contour& out, float cx, float cy, float rx, float ry, float from, float to, int segments) {
    // Pushes segments + 1 points, both ends included. For a full turn the last point repeats the
    // first, and the callers pop it.
    for (int i = 0; i <= segments; ++i) {
        float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
}

}  // namespace

CoverageMask rasterizeContours(const std::vector<Contour>& contours, int width, int height) {
    CoverageMask mask;
    if (width <= 0 || height <= 0) return mask;
    mask.width = width;
    mask.height = height;
    // A zero mask of width x height is returned even when no edge survives. A non-positive size
    // gives an empty mask.
    mask.cover.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);

    std::vector<Edge> edges = edgesOf(contours);
    if (edges.empty()) return mask;
    // Sorting by top lets one forward cursor (next) activate the edges as the sample line moves
    // down.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    float lowest = edges.front().bottom;
    for (const Edge& e : edges) lowest = std::max(lowest, e.bottom);
    const int firstRow = std::clamp(static_cast<int>(std::floor(edges.front().top)), 0, height);
    const int endRow = std::clamp(static_cast<int>(std::ceil(lowest)), 0, height);

    // Per row: fractional coverage of the pixels a span ends in, and a running
    // count of the pixels spans cover whole.
    std::vector<float> partial(static_cast<size_t>(width) + 1), whole(static_cast<size_t>(width) + 1);
    std::vector<const Edge*> active;
    std::vector<std::pair<float, int>> crossings;
    size_t next = 0;
    const float w = static_cast<float>(width);
    for (int y = firstRow; y < endRow; ++y) {
        std::fill(partial.begin(), partial.end(), 0.f);
        std::fill(whole.begin(), whole.end(), 0.f);
        bool touched = false;
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSubRows;
            while (next < edges.size() && edges[next].top <= sy) active.push_back(&edges[next++]);
            // An edge is active for top <= sy < bottom, so a vertex shared by two edges is counted
            // once.
            std::erase_if(active, [sy](const Edge* e) { return e->bottom <= sy; });
            crossings.clear();
            for (const Edge* e : active)
                if (e->top <= sy) crossings.emplace_back(e->xAtTop + (sy - e->top) * e->slope, e->winding);
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            // A span between neighbouring crossings is filled where the running winding is
            // non-zero.
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                if (winding == 0) continue;
                float a = std::clamp(crossings[i].first, 0.f, w), b = std::clamp(crossings[i + 1].first, 0.f, w);
                if (b <= a) continue;
                touched = true;
                int ia = static_cast<int>(a), ib = static_cast<int>(b);
                // Example: a span from 2.25 to 5.5 adds 0.75 to pixel 2 and 0.5 to pixel 5, and
                // marks pixels 3 and 4 whole through +1 at 3 and -1 at 5.
                if (ia == ib) {
                    partial[ia] += b - a;
                    continue;
                }
                partial[ia] += static_cast<float>(ia + 1) - a;
                whole[ia + 1] += 1;
                whole[ib] -= 1;
                if (ib < width) partial[ib] += b - static_cast<float>(ib);
            }
        }
        // Rows no span reached stay zero.
        if (!touched) continue;
        uint8_t* row = &mask.at(0, y);
        float run = 0;
        for (int x = 0; x < width; ++x) {
            run += whole[x];
            // The running sum turns the difference marks into whole counts. Example: a pixel
            // covered fully in 8 of the 16 sub-rows gives 0.5, stored as 128.
            float v = std::min((partial[x] + run) / kSubRows, 1.f);
            row[x] = static_cast<uint8_t>(v * 255.f + 0.5f);
        }
    }
    return mask;
}

// Casts a ray to the right of (x, y) and sums the windings of the edges it crosses, with the same
// half-open rows as the rasterizer.
bool contoursContain(const std::vector<Contour>& contours, float x, float y) {
    int winding = 0;
    for (const Edge& e : edgesOf(contours))
        if (e.top <= y && y < e.bottom && e.xAtTop + (y - e.top) * e.slope > x) winding += e.winding;
    return winding != 0;
}

// Each edge, including the one closing the contour, becomes a rectangle `width` wide, and each
// vertex becomes a disc of radius half for round joins. A non-positive or NaN width gives no
// pieces.
std::vector<Contour> strokeContour(const Contour& contour, float width) {
    std::vector<Contour> pieces;
    if (!(width > 0) || contour.size() < 2) return pieces;
    const float half = width / 2;
    const int cornerSegments = std::clamp(static_cast<int>(half * 4), 8, 64);
    for (size_t i = 0; i < contour.size(); ++i) {
        PointF a = contour[i], b = contour[(i + 1) % contour.size()];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len > 0) {
            float nx = -dy / len * half, ny = dx / len * half;
            Contour quad{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
            orientPositive(quad);
            pieces.push_back(std::move(quad));
        }
        Contour corner;
        addArc(corner, a.x, a.y, half, half, 0, 2 * std::numbers::pi_v<float>, cornerSegments);
        // Drops the point that repeats the first.
        corner.pop_back();
        orientPositive(corner);
        pieces.push_back(std::move(corner));
    }
    return pieces;
}

Contour ellipseContour(float left, float top, float width, float height) {
    Contour c;
    const float rx = width / 2, ry = height / 2;
    const int n = segmentsFor(rx, ry);
    addArc(c, left + rx, top + ry, rx, ry, 0, 2 * std::numbers::pi_v<float>, n);
    c.pop_back();
    return c;
}

Contour roundRectContour(float left, float top, float width, float height, float diameter) {
    // The radius is at most half the shorter side. Four quarter arcs run from the top-right corner
    // round to the top-left, and the straight sides join one arc's end to the next arc's start.
    const float r = std::clamp(diameter, 0.f, std::min(width, height)) / 2;
    const float right = left + width, bottom = top + height;
    if (r <= 0) return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    Contour c;
    const int n = std::max(3, segmentsFor(r, r) / 4);
    constexpr float pi = std::numbers::pi_v<float>;
    addArc(c, right - r, top + r, r, r, -pi / 2, 0, n);
    addArc(c, right - r, bottom - r, r, r, 0, pi / 2, n);
    addArc(c, left + r, bottom - r, r, r, pi / 2, pi, n);
    addArc(c, left + r, top + r, r, r, pi, 3 * pi / 2, n);
    return c;
}

// Clears a checkerboard: even x on even rows, odd x on odd rows.
void checkerMask(CoverageMask& mask) {
    for (int y = 0; y < mask.height; ++y)
        for (int x = y % 2; x < mask.width; x += 2) mask.at(x, y) = 0;
}

namespace {

// Blends over onto under by coverage c, rounding with +127. Example: 255 over 0 at c = 128 gives
// 32767 / 255 = 128. The top byte is always zero.
inline uint32_t mix(uint32_t over, uint32_t under, uint32_t c) {
    if (c == 255) return over & 0xFFFFFF;
    const uint32_t k = 255 - c;
    auto channel = [&](int shift) {
        uint32_t v = (((over >> shift) & 0xFF) * c + ((under >> shift) & 0xFF) * k + 127) / 255;
        return v << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

template <class Source>
void fillThrough(PixelTarget target, const CoverageMask& mask, Source source) {
    // Clips to the smaller of target and mask. The stride counts pixels, and zero coverage leaves
    // a pixel untouched, top byte and all.
    const int w = std::min(target.width, mask.width), h = std::min(target.height, mask.height);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = target.pixels + y * target.stride;
        const uint8_t* cover = &mask.cover[static_cast<size_t>(y) * static_cast<size_t>(mask.width)];
        for (int x = 0; x < w; ++x)
            if (cover[x]) row[x] = mix(source(x, y), row[x], cover[x]);
    }
}

}  // namespace

void fillMask(PixelTarget target, const CoverageMask& mask, uint32_t rrggbb) {
    fillThrough(target, mask, [rrggbb](int, int) { return rrggbb; });
}

void fillMask(PixelTarget target, const CoverageMask& mask, const uint32_t* source, ptrdiff_t sourceStride) {
    // The source's origin lines up with the mask's, and its stride counts pixels.
    fillThrough(target, mask, [source, sourceStride](int x, int y) { return source[y * sourceStride + x]; });
}

}  // namespace orb
