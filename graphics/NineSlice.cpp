/*
 * Maps a source image onto a face of another size as up to nine pieces and draws each piece by
 * scaling and compositing. nineSlice only computes rectangles. blendScaled does the pixel work for
 * one piece: it clips the destination to the target, samples the source part bilinearly without
 * crossing the part's edges, and lays the result over the target with straight alpha.
 */
#include "graphics/NineSlice.h"

#include <algorithm>
#include <cmath>

namespace orb {

std::vector<SlicePiece> nineSlice(int sw, int sh, int w, int h, int m) {
    // Example: with sw = 10 and m = 5, 2 * m = 10 is not below 10, so a single non-corner piece
    // carries the whole image.
    if (m <= 0 || 2 * m >= w || 2 * m >= h || 2 * m >= sw || 2 * m >= sh) return {{{0, 0, sw, sh}, {0, 0, w, h}}};
    // The four corners come first, then the four edges, then the centre; each corner's source and
    // destination are both m by m, so blendScaled draws them at scale 1.
    return {
        {{0, 0, m, m}, {0, 0, m, m}, true},
        {{sw - m, 0, sw, m}, {w - m, 0, w, m}, true},
        {{0, sh - m, m, sh}, {0, h - m, m, h}, true},
        {{sw - m, sh - m, sw, sh}, {w - m, h - m, w, h}, true},
        {{0, m, m, sh - m}, {0, m, m, h - m}},
        {{m, 0, sw - m, m}, {m, 0, w - m, m}},
        {{sw - m, m, sw, sh - m}, {w - m, m, w, h - m}},
        {{m, sh - m, sw - m, sh}, {m, h - m, w - m, h}},
        {{m, m, sw - m, sh - m}, {m, m, w - m, h - m}},
    };
}

namespace {

// One channel of p weighted, for the sums of the resampling.
inline float channel(uint32_t p, int shift) { return static_cast<float>((p >> shift) & 0xFF); }

}  // namespace

void blendScaled(Bitmap32& target, const IntRect& dest, const Bitmap32& source, const IntRect& part) {
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = part.right - part.left, sh = part.bottom - part.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // A part reaching outside the source draws nothing; only the destination is clipped, to the
    // target's bounds below.
    if (part.left < 0 || part.top < 0 || part.right > source.width() || part.bottom > source.height()) return;
    // These are source pixels per target pixel; a part 4 wide onto a destination 8 wide gives 0.5.
    const float sx = static_cast<float>(sw) / static_cast<float>(dw);
    const float sy = static_cast<float>(sh) / static_cast<float>(dh);
    const int y0 = std::max(dest.top, 0), y1 = std::min(dest.bottom, target.height());
    const int x0 = std::max(dest.left, 0), x1 = std::min(dest.right, target.width());
    for (int y = y0; y < y1; ++y) {
        // Sample centres mapped back into the part, kept inside it so that
        // no neighbouring piece bleeds in.
        float fy = std::clamp((static_cast<float>(y - dest.top) + 0.5f) * sy - 0.5f, 0.f, static_cast<float>(sh - 1));
        // Example: y - dest.top = 3 with sy = 0.5 gives fy = 3.5 * 0.5 - 0.5 = 1.25, so iy = 1,
        // iy2 = 2 and ty = 0.25.
        int iy = static_cast<int>(fy);
        int iy2 = std::min(iy + 1, sh - 1);
        float ty = fy - static_cast<float>(iy);
        const uint32_t* r1 = source.row(part.top + iy) + part.left;
        const uint32_t* r2 = source.row(part.top + iy2) + part.left;
        uint32_t* out = target.row(y);
        for (int x = x0; x < x1; ++x) {
            float fx =
                std::clamp((static_cast<float>(x - dest.left) + 0.5f) * sx - 0.5f, 0.f, static_cast<float>(sw - 1));
            int ix = static_cast<int>(fx);
            int ix2 = std::min(ix + 1, sw - 1);
            float tx = fx - static_cast<float>(ix);
            const uint32_t p[4] = {r1[ix], r1[ix2], r2[ix], r2[ix2]};
            // The four bilinear weights always sum to 1, so a stays within 0..255.
            const float wgt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
            // Colours weighed by their alpha, so transparent pixels lend no colour to their neighbours.
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                float wa = wgt[k] * channel(p[k], 24);
                a += wa;
                r += wa * channel(p[k], 16);
                g += wa * channel(p[k], 8);
                b += wa * channel(p[k], 0);
            }
            // When all four samples are transparent the target pixel is left as it was, and no
            // division by zero follows.
            if (a <= 0) continue;
            r /= a;
            g /= a;
            b /= a;
            const float alpha = a / 255.f, keep = 1 - alpha;
            const uint32_t under = out[x];
            auto mixed = [&](float over, int shift) {
                return static_cast<uint32_t>(std::lround(over * alpha + channel(under, shift) * keep)) & 0xFF;
            };
            const uint32_t underAlpha = under >> 24;
            // This is the over rule for alpha: the source alpha plus what remains of the target's
            // alpha.
            const uint32_t outAlpha =
                static_cast<uint32_t>(std::lround(a + static_cast<float>(underAlpha) * keep)) & 0xFF;
            out[x] = outAlpha << 24 | mixed(r, 16) << 16 | mixed(g, 8) << 8 | mixed(b, 0);
        }
    }
}

}  // namespace orb
