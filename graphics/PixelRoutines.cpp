/*
 * Implements the platform-free pixel arithmetic: the extension lookup, colour steps, row blends,
 * opaque runs, anti-aliased lines and arcs, icon choice and rectangle fitting. Each row blend has
 * a plain, an SSE2 and an AVX2 loop. rowPathAvailable checks the processor once, keeps the answers
 * in function statics and serves them to every later call, and fastestRowPath picks the widest
 * loop once. Each wide loop hands its leftover tail to the next narrower loop, ending in the plain
 * one, so any count works. The strokes draw through the abstract PixelSurface, mixing each pixel
 * with what it already holds.
 */
#include "graphics/PixelRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace orb {

namespace {

// Byte i of a colour: 0 is red, 1 green, 2 blue in the 0x00BBGGRR layout. makeRgb keeps only the
// low 8 bits of each value it is given.
int channel(Rgb c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }
Rgb makeRgb(int r, int g, int b) {
    return static_cast<Rgb>(r & 0xFF) | (static_cast<Rgb>(g & 0xFF) << 8) | (static_cast<Rgb>(b & 0xFF) << 16);
}

// background x weight + colour x (1 - weight), each product truncated on its own.
Rgb mixStroke(Rgb background, Rgb color, float backgroundWeight) {
    int c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<int>(static_cast<float>(channel(background, i)) * backgroundWeight) +
               static_cast<int>(static_cast<float>(channel(color, i)) * (1.0f - backgroundWeight));
    // Only the upper end needs capping, because both products are non-negative. Example:
    // background 200 and colour 100 at weight 0.25 give 50 + 75 = 125.
    return makeRgb(std::min(c[0], 255), std::min(c[1], 255), std::min(c[2], 255));
}

// Points off the surface are dropped, so strokes may run past its edges. Weight 0 paints the full
// colour and weight 1 leaves the pixel as it was.
void plot(PixelSurface& s, int x, int y, Rgb color, float backgroundWeight) {
    if (s.contains(x, y)) s.setPixel(x, y, mixStroke(s.pixel(x, y), color, backgroundWeight));
}

// The cast truncates toward zero, so the half is added or subtracted by sign first: 2.5 becomes 3
// and -2.5 becomes -3.
int roundHalfAway(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// Only ASCII A-Z is lowered, so ".PNG" and ".Png" both match ".png", while any other character
// must match exactly.
std::optional<std::string> GraphicClassForExtension(std::wstring_view ext) {
    std::wstring e(ext);
    for (auto& c : e)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    if (e == L".png") return "TPNGObject";
    if (e == L".jpg" || e == L".jpeg") return "TJPEGImage";
    if (e == L".gif") return "TGIFImage";
    if (e == L".bmp") return "TBitmap";
    if (e == L".pcx") return "TJvPcx";
    if (e == L".ico") return "TIcon";
    if (e == L".wmf" || e == L".emf") return "TMetafile";
    return std::nullopt;
}

// Step 0 gives c1 and step == steps gives c2. Example: red 0 to 255 at step 1 of 3 gives 85; red
// 255 to 0 gives 255 - 85 = 170.
Rgb BlendColor(Rgb c1, Rgb c2, int step, int steps) {
    if (steps == 0) steps = 1;
    int c[3];
    for (int i = 0; i < 3; ++i) {
        double a = channel(c1, i), b = channel(c2, i);
        c[i] = static_cast<int>(std::trunc(a + (b - a) * step / steps));
    }
    return makeRgb(c[0], c[1], c[2]);
}

namespace {

// Red and blue are blended together in one 32-bit value as two 16-bit lanes, and green is blended
// alone. Each lane sum is at most 255 * 255 + 128 = 65153, so nothing carries into the next lane
// when weight is within 0..255. The top byte of over and under is masked away, so every out
// pixel's top byte is zero.
void blendRowPlain(const Rgb* over, const Rgb* under, Rgb* out, size_t count, int weight) {
    for (size_t i = 0; i < count; ++i) {
        Rgb o = over[i], u = under[i];
        // Rounded 8-bit blend: exact at 0 and 255.
        Rgb rb =
            ((o & 0xFF00FF) * static_cast<Rgb>(weight) + (u & 0xFF00FF) * static_cast<Rgb>(255 - weight) + 0x800080);
        // Green sits at bits 8-15, so its sum spans bits 8-23 and is divided with the 0x00FF00
        // mask in the same way.
        Rgb g =
            ((o & 0x00FF00) * static_cast<Rgb>(weight) + (u & 0x00FF00) * static_cast<Rgb>(255 - weight) + 0x008000);
        // Divide each 16-bit lane by 255 as (x + (x >> 8)) >> 8.
        rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
        // Worked example: over 255, under 0, weight 128 gives 32640 + 128 = 32768, and (32768 +
        // 128) >> 8 = 128.
        g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
        out[i] = rb | g;
    }
}

// Luminance weights summing to 256: white is exactly 255.
uint32_t maskWeight(uint32_t m) { return ((m & 0xFF) * 29 + ((m >> 8) & 0xFF) * 150 + ((m >> 16) & 0xFF) * 77) >> 8; }

// Each non-black mask pixel gets a one-pixel plain blend with its own weight. The result's top
// byte is zero, while a skipped pixel keeps its top byte.
void maskedBlendRowPlain(const uint32_t* over, const uint32_t* mask, uint32_t* row, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t m = mask[i];
        if ((m & 0xFFFFFF) == 0) continue;  // most of a text mask
        blendRowPlain(&over[i], &row[i], &row[i], 1, static_cast<int>(maskWeight(m)));
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Marks that the SIMD loops exist. Off x86, rowPathAvailable reports only the plain path.
#define ORB_ROW_SSE2 1

// The 32-bit build targets processors that may lack SSE2, so only these
// functions are compiled for it, and only run when the processor has it.
#define ORB_SSE2 __attribute__((target("sse2")))

// The plain loop's arithmetic on eight 16-bit channel lanes:
// (o * w + u * (255 - w) + 128) / 255, dividing as (x + (x >> 8)) >> 8.
// For every x below 65536 that is (x * 257) >> 16, the high half of one
// unsigned multiply; x is at most 255 * 255 + 128.
ORB_SSE2 inline __m128i mixLanes(__m128i o, __m128i u, __m128i w, __m128i inverse) {
    // The sums fit unsigned 16 bits, so the low halves from mullo and an unsigned high multiply
    // are enough. Example: x = 32768 gives 32768 * 257 >> 16 = 128, as in the plain loop.
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(o, w), _mm_mullo_epi16(u, inverse));
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_mulhi_epu16(x, _mm_set1_epi16(257));
}

// Four pixels blended, each pair with its own weights (lanes w0 w0 w0 w0 w1 w1 w1 w1).
ORB_SSE2 inline __m128i blendFour(__m128i o, __m128i u, __m128i wLow, __m128i inverseLow, __m128i wHigh,
                                  __m128i inverseHigh) {
    const __m128i zero = _mm_setzero_si128();
    // The low unpack widens pixels 0 and 1 into eight 16-bit lanes and the high unpack widens
    // pixels 2 and 3. That is why wLow weights the first pair and wHigh the second. The final mask
    // zeroes the top byte, as the plain loop does.
    const __m128i low = mixLanes(_mm_unpacklo_epi8(o, zero), _mm_unpacklo_epi8(u, zero), wLow, inverseLow);
    const __m128i high = mixLanes(_mm_unpackhi_epi8(o, zero), _mm_unpackhi_epi8(u, zero), wHigh, inverseHigh);
    return _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF));
}

ORB_SSE2 void blendRowSse2(const Rgb* over, const Rgb* under, Rgb* out, size_t count, int weight) {
    // Weight is already clamped to 0..255 by blendRow, so the short casts keep it exact.
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - weight));
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blendFour(o, u, w, inverse, w, inverse));
    }
    // Hands the remaining zero to three pixels to the plain loop.
    blendRowPlain(over + i, under + i, out + i, count - i, weight);
}

ORB_SSE2 void maskedBlendRowSse2(const uint32_t* over, const uint32_t* mask, uint32_t* row, size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i channels = _mm_set1_epi32(0x00FFFFFF);
    // maskWeight: blue * 29 + red * 77 from the lanes 0x00RR00BB, green * 150.
    const __m128i blueRed = _mm_set1_epi32(0x00FF00FF), blueRedFactors = _mm_set1_epi32(77 << 16 | 29);
    const __m128i greenFactor = _mm_set1_epi32(150);
    const __m128i full = _mm_set1_epi16(255);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        // Green is isolated in the low 16 bits of each pixel's lane, so its madd with 150 (high
        // factor 0) is green * 150.
        const __m128i green = _mm_and_si128(_mm_srli_epi32(m, 8), _mm_set1_epi32(0xFF));
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(_mm_and_si128(m, blueRed), blueRedFactors),
                                          _mm_madd_epi16(green, greenFactor));
        __m128i a = _mm_srli_epi32(sum, 8);  // one weight per 32-bit lane, at most 255
        // The weight is copied into both 16-bit halves, then each 32-bit unpack doubles it, giving
        // the lanes w0 w0 w0 w0 w1 w1 w1 w1 that blendFour expects.
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i wLow = _mm_unpacklo_epi32(a, a), wHigh = _mm_unpackhi_epi32(a, a);
        const __m128i blended = blendFour(o, u, wLow, _mm_sub_epi16(full, wLow), wHigh, _mm_sub_epi16(full, wHigh));
        // Where the mask is black the row pixel stays, top byte and all.
        const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(m, channels), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                         _mm_or_si128(_mm_and_si128(keep, u), _mm_andnot_si128(keep, blended)));
    }
    // The zero to three pixels left over go through the plain loop.
    maskedBlendRowPlain(over + i, mask + i, row + i, count - i);
}

// The same arithmetic on 32 bytes at a time, for processors that have AVX2:
// the unpacks and the pack work within each 16-byte half, so pixels keep
// their places as in the SSE2 loop.
#define ORB_AVX2 __attribute__((target("avx2")))
#define ORB_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

ORB_AVX2_INLINE __m256i mixLanes8(__m256i o, __m256i u, __m256i w, __m256i inverse) {
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(o, w), _mm256_mullo_epi16(u, inverse));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

ORB_AVX2_INLINE __m256i blendEight(__m256i o, __m256i u, __m256i wLow, __m256i inverseLow, __m256i wHigh,
                                   __m256i inverseHigh) {
    const __m256i zero = _mm256_setzero_si256();
    // The unpacks work within each 16-byte half, so the low unpack holds pixels 0, 1, 4 and 5 and
    // the high unpack holds pixels 2, 3, 6 and 7.
    const __m256i low = mixLanes8(_mm256_unpacklo_epi8(o, zero), _mm256_unpacklo_epi8(u, zero), wLow, inverseLow);
    const __m256i high = mixLanes8(_mm256_unpackhi_epi8(o, zero), _mm256_unpackhi_epi8(u, zero), wHigh, inverseHigh);
    return _mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(0x00FFFFFF));
}

ORB_AVX2 void blendRowAvx2(const Rgb* over, const Rgb* under, Rgb* out, size_t count, int weight) {
    const __m256i w = _mm256_set1_epi16(static_cast<short>(weight));
    const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - weight));
    size_t i = 0;
    // Takes eight pixels per step. The up to seven left go to the SSE2 loop, which takes four of
    // them and passes the rest to the plain loop.
    for (; i + 8 <= count; i += 8) {
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i));
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), blendEight(o, u, w, inverse, w, inverse));
    }
    // The wide registers' upper halves are cleared by hand: left dirty, they
    // slow every SSE instruction after them, and the compiler does not always
    // clear them before a tail call.
    _mm256_zeroupper();
    blendRowSse2(over + i, under + i, out + i, count - i, weight);
}

ORB_AVX2 void maskedBlendRowAvx2(const uint32_t* over, const uint32_t* mask, uint32_t* row, size_t count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i channels = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i blueRed = _mm256_set1_epi32(0x00FF00FF), blueRedFactors = _mm256_set1_epi32(77 << 16 | 29);
    const __m256i greenFactor = _mm256_set1_epi32(150);
    const __m256i full = _mm256_set1_epi16(255);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i));
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        const __m256i green = _mm256_and_si256(_mm256_srli_epi32(m, 8), _mm256_set1_epi32(0xFF));
        const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(_mm256_and_si256(m, blueRed), blueRedFactors),
                                             _mm256_madd_epi16(green, greenFactor));
        __m256i a = _mm256_srli_epi32(sum, 8);
        a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        // The 32-bit unpacks also stay within each half, so wLow weights pixels 0, 1, 4 and 5 and
        // wHigh weights pixels 2, 3, 6 and 7, matching blendEight.
        const __m256i wLow = _mm256_unpacklo_epi32(a, a), wHigh = _mm256_unpackhi_epi32(a, a);
        const __m256i blended =
            blendEight(o, u, wLow, _mm256_sub_epi16(full, wLow), wHigh, _mm256_sub_epi16(full, wHigh));
        const __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(m, channels), zero);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i),
                            _mm256_or_si256(_mm256_and_si256(keep, u), _mm256_andnot_si256(keep, blended)));
    }
    _mm256_zeroupper();
    // Up to seven pixels remain. The SSE2 loop takes four and passes the rest to the plain loop.
    maskedBlendRowSse2(over + i, mask + i, row + i, count - i);
}

bool processorHasSse2() {
#if defined(__x86_64__)
    // SSE2 is part of the x86-64 architecture, so no check is needed.
    return true;
#else
    __builtin_cpu_init();  // may run before the constructors that would call it
    return __builtin_cpu_supports("sse2");
#endif
}

// The check includes the system saving the wide registers on a task switch.
bool processorHasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif

}  // namespace

bool rowPathAvailable(RowPath path) {
#ifdef ORB_ROW_SSE2
    static const bool sse2 = processorHasSse2();
    // AVX2 is only asked about when SSE2 is present. Both statics are initialized once, so later
    // calls only read them.
    static const bool avx2 = sse2 && processorHasAvx2();
    return path == RowPath::plain || (path == RowPath::sse2 && sse2) || (path == RowPath::avx2 && avx2);
#else
    return path == RowPath::plain;
#endif
}

RowPath fastestRowPath() {
    // Chosen on the first call and reused by every blend without a named path.
    static const RowPath fastest = rowPathAvailable(RowPath::avx2)   ? RowPath::avx2
                                   : rowPathAvailable(RowPath::sse2) ? RowPath::sse2
                                                                     : RowPath::plain;
    return fastest;
}

void blendRow(const Rgb* over, const Rgb* under, Rgb* out, size_t count, int weight, RowPath path) {
    // Keeps the 16-bit lanes from overflowing and 255 - weight non-negative. For example, 300 acts
    // as 255 and gives over exactly.
    weight = std::clamp(weight, 0, 255);
#ifdef ORB_ROW_SSE2
    // A requested path the processor lacks falls through to the plain loop, so naming avx2 on any
    // machine still blends.
    if (rowPathAvailable(path)) {
        if (path == RowPath::avx2) return blendRowAvx2(over, under, out, count, weight);
        if (path == RowPath::sse2) return blendRowSse2(over, under, out, count, weight);
    }
#endif
    blendRowPlain(over, under, out, count, weight);
}

void blendRow(const Rgb* over, const Rgb* under, Rgb* out, size_t count, int weight) {
    blendRow(over, under, out, count, weight, fastestRowPath());
}

void maskedBlendRow(const uint32_t* over, const uint32_t* mask, uint32_t* row, size_t count, RowPath path) {
#ifdef ORB_ROW_SSE2
    // No weight needs clamping here, because maskWeight never exceeds 255.
    if (rowPathAvailable(path)) {
        if (path == RowPath::avx2) return maskedBlendRowAvx2(over, mask, row, count);
        if (path == RowPath::sse2) return maskedBlendRowSse2(over, mask, row, count);
    }
#endif
    maskedBlendRowPlain(over, mask, row, count);
}

void maskedBlendRow(const uint32_t* over, const uint32_t* mask, uint32_t* row, size_t count) {
    maskedBlendRow(over, mask, row, count, fastestRowPath());
}

// Pixels are read row-major with a stride of width. A pixel is transparent only when every channel
// lies in [key, key + tolerance], so tolerance 0 means an exact match. Example: with key red 200
// and tolerance 10, a red of 205 can be transparent but 211 cannot. Runs are half-open in x and
// one row high, and each run extends as far as it can.
std::vector<IntRect> opaqueRuns(int width, int height, const Rgb* pixels, Rgb key, int tolerance) {
    std::vector<IntRect> runs;
    auto transparent = [&](Rgb p) {
        for (int i = 0; i < 3; ++i) {
            int v = channel(p, i), k = channel(key, i);
            if (v < k || v > k + tolerance) return false;
        }
        return true;
    };
    for (int y = 0; y < height; ++y) {
        const Rgb* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        int x = 0;
        while (x < width) {
            while (x < width && transparent(row[x])) ++x;
            int start = x;
            while (x < width && !transparent(row[x])) ++x;
            // A row that ends in transparent pixels leaves an empty last run, which is not kept.
            if (x > start) runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

// Both endpoints get the full colour. Every column (or row, for steep lines) between them splits
// the colour over the two pixels around the ideal position. Example: y = 3.25 gives row 3 a
// background weight of 0.25 (75% colour) and row 4 a weight of 0.75 (25% colour). Equal endpoints
// paint one pixel, and |dx| == |dy| takes the steep branch.
void AALine(PixelSurface& s, int x1, int y1, int x2, int y2, Rgb color) {
    if (s.contains(x1, y1)) s.setPixel(x1, y1, color);
    if (s.contains(x2, y2)) s.setPixel(x2, y2, color);
    int dx = x2 - x1, dy = y2 - y1;
    if (std::abs(dx) > std::abs(dy)) {
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        float g = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
        // Starts one step in, because the endpoints are already painted.
        float y = static_cast<float>(y1) + g;
        for (int x = x1 + 1; x < x2; ++x) {
            int t = static_cast<int>(y);
            float f = y - static_cast<float>(t);
            plot(s, x, t, color, f);
            plot(s, x, t + 1, color, 1.0f - f);
            y += g;
        }
    } else if (dy != 0) {
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        float g = static_cast<float>(x2 - x1) / static_cast<float>(y2 - y1);
        float x = static_cast<float>(x1) + g;
        for (int y = y1 + 1; y < y2; ++y) {
            int t = static_cast<int>(x);
            float f = x - static_cast<float>(t);
            plot(s, t, y, color, f);
            plot(s, t + 1, y, color, 1.0f - f);
            x += g;
        }
    }
}

namespace {

// Draws the arc from start to end degrees on the ellipse around (cx, cy) in two passes. The x pass
// steps x and computes y = ry * sqrt(1 - x^2 / rx^2); the y pass does the same with the axes
// swapped. The |previous - t| < 2 test drops steps where the computed coordinate jumps two or more
// pixels, so each pass draws only where the curve moves slowly across its stepping axis.
void arcSegment(PixelSurface& s, int cx, int cy, int rx, int ry, double start, double end, Rgb color) {
    constexpr double kDegree = 3.1415 / 180;
    int x0 = roundHalfAway(rx * std::cos(start * kDegree));
    int x1 = static_cast<int>(rx * std::cos(end * kDegree));
    int y0 = roundHalfAway(ry * std::sin(start * kDegree));
    int y1 = static_cast<int>(ry * std::sin(end * kDegree));
    int sx = sign(x1 - x0), sy = sign(y1 - y0);
    bool upper = sx >= 0;
    if (sx != 0 && rx != 0) {
        int previous = y0;
        for (int n = x0; n != x1; n += sx) {
            // A negative q is raised to 0 before sqrt, which avoids NaN when n slightly exceeds
            // rx.
            double q = 1.0 - static_cast<double>(n) * n / (static_cast<double>(rx) * rx);
            double p = ry * std::sqrt(std::max(0.0, q));
            int t = static_cast<int>(p);
            float f = static_cast<float>(p - t);
            if (std::abs(previous - t) < 2) {
                // The x pass draws above the centre when x increases or stays, and below it when x
                // decreases.
                int dir = upper ? -1 : 1;
                plot(s, cx + n, cy + dir * t, color, f);
                plot(s, cx + n, cy + dir * (t + 1), color, 1.0f - f);
            }
            previous = t;
        }
    }
    if (sy != 0 && ry != 0) {
        int previous = x0;
        for (int m = y0; m != y1; m += sy) {
            double q = 1.0 - static_cast<double>(m) * m / (static_cast<double>(ry) * ry);
            double p = rx * std::sqrt(std::max(0.0, q));
            int t = static_cast<int>(p);
            float f = static_cast<float>(p - t);
            if (std::abs(previous - t) < 2) {
                // The y pass draws right of the centre when y increases and left of it when y
                // decreases.
                int dir = sy > 0 ? 1 : -1;
                plot(s, cx + dir * t, cy + m, color, f);
                plot(s, cx + dir * (t + 1), cy + m, color, 1.0f - f);
            }
            previous = t;
        }
    }
}

}  // namespace

// The ellipse fills the bounding box, with the centre and radii found by integer division; x1 = 0
// and x2 = 11 give cx = 5 and rx = 5. The angle range is split at multiples of 90 degrees, so each
// segment stays in one quadrant. Example: 30 to 200 draws 30-90, 90-180 and 180-200.
void AAArc(PixelSurface& s, int x1, int y1, int x2, int y2, float startAngle, float endAngle, Rgb color) {
    int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    int rx = std::abs(x2 - x1) / 2, ry = std::abs(y2 - y1) / 2;
    double q = 0;
    while (q + 90 < startAngle) q += 90;
    double start = startAngle;
    while (q < endAngle) {
        arcSegment(s, cx, cy, rx, ry, start, std::min<double>(endAngle, q + 90), color);
        start = q + 90;
        q += 90;
    }
}

size_t chooseIconImage(const std::vector<IconImageInfo>& images, int w, int h, int depth, bool stretch) {
    // Returns 0 even though no image 0 exists.
    if (images.empty()) return 0;
    std::optional<size_t> choice;
    IconImageInfo best{0, 0, 0};
    for (size_t i = 0; i < images.size(); ++i) {
        const auto& im = images[i];
        // The first pass keeps the largest image that fits both w x h and the depth. A candidate
        // must be strictly larger in both dimensions, or the same size and deeper. When nothing
        // fits, image 0 is chosen.
        if (im.width > w || im.height > h || im.bitsPerPixel > depth) continue;
        bool larger = im.width > best.width && im.height > best.height;
        bool deeper = im.width == best.width && im.height == best.height && im.bitsPerPixel > best.bitsPerPixel;
        if (larger || deeper) {
            choice = i;
            best = im;
        }
    }
    size_t chosen = choice.value_or(0);
    // Example: images of 16, 32 and 48 square at 32 bits, a target of 24 x 24 and depth 32. The
    // first pass picks 16. The stretch pass takes 32 because 16 is too small, then keeps 32
    // because 48 is not smaller.
    if (stretch) {
        // The smallest image that still covers the target.
        for (size_t i = 0; i < images.size(); ++i) {
            const auto& im = images[i];
            const auto& cur = images[chosen];
            if (!((im.width > w || im.height > h) && im.bitsPerPixel <= depth)) continue;
            bool currentTooSmall = cur.width < w || cur.height < h;
            bool smaller = im.width < cur.width && im.height < cur.height;
            bool deeper = im.width == cur.width && im.height == cur.height && im.bitsPerPixel > cur.bitsPerPixel;
            if (currentTooSmall || smaller || deeper) chosen = i;
        }
    }
    return chosen;
}

// With stretch alone the image fills the target. With keep-aspect it scales to the tighter
// dimension and is centred in the other. Example: target 100 x 50 and image 40 x 40 give width 50
// at left 25, that is {25, 0, 75, 50}. Centring keeps the natural size and may overhang the
// target. Without flags the image sits at the top-left at its natural size.
IntRect fitImage(const IntRect& r, int iw, int ih, int flags) {
    int w = r.right - r.left, h = r.bottom - r.top;
    if (flags & kFitStretch) {
        if (!(flags & kFitKeepAspect) || iw <= 0 || ih <= 0 || w <= 0 || h <= 0) return r;
        auto mulDiv = [](int a, int b, int c) { return static_cast<int>(std::lround(static_cast<double>(a) * b / c)); };
        if (static_cast<double>(ih) / h >= static_cast<double>(iw) / w) {
            int fw = mulDiv(iw, h, ih);
            int left = r.left + (w - fw) / 2;
            return {left, r.top, left + fw, r.top + h};
        }
        int fh = mulDiv(ih, w, iw);
        int top = r.top + (h - fh) / 2;
        return {r.left, top, r.left + w, top + fh};
    }
    if (flags & kFitCentre) {
        int left = r.left + (w - iw) / 2, top = r.top + (h - ih) / 2;
        return {left, top, left + iw, top + ih};
    }
    return {r.left, r.top, r.left + iw, r.top + ih};
}

}  // namespace orb
