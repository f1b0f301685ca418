/*
 * Pure functions for the panel, with no drawing and no state. Text goes through withEllipses, then
 * bitmapTextWidth or placeBitmapText, which map each character to a font cell and a pen advance.
 * Slider values turn into thumb positions and background frames, and pointer positions back into
 * values. The rest format the time, the rates and the overlay texts.
 */
#include "media/PlayerPanelRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace orb {

namespace {

// The punctuation row, in cell order from 42, and the characters that borrow a neighbour's glyph.
constexpr std::wstring_view kPunctuation = L".:()-'!_+\\/[]^&%,=$#";
// Each borrower uses the glyph of the lender at the same index: '<' draws as '(', cell 44.
constexpr std::wstring_view kBorrowers = L"<>~`|;{}", kLenders = L"()-'!,[]";

int advanceOf(wchar_t c) {
    if (c == L'@') return 7;
    if (c == kEllipsis || c == L'/' || c == L'\\') return 6;
    return 5;
}

// Formats into a 64-byte narrow buffer and widens it byte by byte, which holds for the ASCII that
// these patterns produce.
std::wstring format(const char* pattern, int a, int b = 0, int c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

// Letters share cells regardless of case, digits take 31 to 40, and punctuation starts at 42 ('['
// is 53); any other character draws as '?' in cell 65.
int glyphCell(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return c - L'A';
    if (c >= L'a' && c <= L'z') return c - L'a';
    if (c >= L'0' && c <= L'9') return 31 + (c - L'0');
    switch (c) {
        case L'"': return 26;
        case L'@': return 27;
        case L' ': return 30;
        case kEllipsis: return 41;
        case L'?': return 65;
        case L'*': return 66;
        default: break;
    }
    if (size_t at = kPunctuation.find(c); at != std::wstring_view::npos) return 42 + static_cast<int>(at);
    if (size_t at = kBorrowers.find(c); at != std::wstring_view::npos) return glyphCell(kLenders[at]);
    return 65;
}

std::wstring withEllipses(std::wstring_view text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Taken left to right, so "...." becomes an ellipsis and a dot.
        if (text.substr(i, 3) == L"...") {
            out.push_back(kEllipsis);
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

int bitmapTextWidth(std::wstring_view text) {
    int width = 0;
    for (wchar_t c : text) width += advanceOf(c);
    return width;
}

std::vector<PlacedGlyph> placeBitmapText(std::wstring_view text, int maxWidth) {
    std::vector<PlacedGlyph> glyphs;
    int pen = 0;
    for (wchar_t c : text) {
        const int cell = glyphCell(c);
        PlacedGlyph g;
        // Cell 44 lies in the second row: x = 13 * 5 = 65, y = 6.
        g.sourceX = cell % kGlyphsPerRow * kGlyphWidth;
        g.sourceY = cell / kGlyphsPerRow * kGlyphHeight;
        if (c == L'@') {
            // The wide glyph starts a pixel into its cell.
            g.sourceX += 1;
            g.width = 7;
        }
        // Fit is tested on the glyph's drawn width, and the first glyph that does not fit ends the
        // line.
        if (pen + g.width > maxWidth) break;
        g.x = pen;
        glyphs.push_back(g);
        pen += advanceOf(c);
    }
    return glyphs;
}

bool needsSystemFont(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c > 126; });
}

uint32_t skinTextColor(const Bitmap32& font) {
    if (font.empty() || font.height() <= 3) return 0;
    // The bottom-right pixel counts as background; the first other colour on row 3 is the text
    // colour, with the top byte masked off.
    const uint32_t background = font.pixel(font.width() - 1, font.height() - 1) & 0xFFFFFF;
    for (int x = 0; x < font.width(); ++x)
        if (uint32_t p = font.pixel(x, 3) & 0xFFFFFF; p != background) return p;
    return 0;
}

std::array<int, 4> timeDigits(int32_t seconds) {
    // Negative times show as 0; 6001 seconds would be 100:01, so it shows 99:59.
    seconds = std::max(seconds, 0);
    int minutes = seconds / 60, rest = seconds % 60;
    if (minutes >= 100) minutes = 99, rest = 59;
    return {minutes / 10, minutes % 10, rest / 10, rest % 10};
}

std::wstring fixedWidthNumber(int32_t value, size_t width) {
    std::wstring digits = std::to_wstring(value);
    // 12345 in a width of 3 shows "345"; 64 shows " 64".
    if (digits.size() > width) return digits.substr(digits.size() - width);
    return std::wstring(width - digits.size(), L' ') + digits;
}

int playStateOffset(uint8_t state) { return state == 2 ? 0 : state == 1 ? 9 : 18; }

std::wstring marqueeStep(std::wstring_view text) {
    if (text.empty()) return {};
    std::wstring out(text.substr(1));
    out.push_back(text.front());
    return out;
}

int SliderGeometry::valueAt(int x, int grab) const {
    const int track = width - leftMargin - rightMargin - thumbWidth;
    // A track with no length yields min. Balance: track 38 - 14 = 24, and x = 20 with grab 7 gives
    // -50 + 13 * 100 / 24 = 4, which is inside the dead zone, so 0.
    int v = track > 0 ? min + (x - grab - leftMargin) * (max - min) / track : min;
    v = std::clamp(v, min, std::max(min, max));
    return std::abs(v) < deadZone ? 0 : v;
}

int SliderGeometry::thumbLeft(int value) const {
    if (max == min) return leftMargin;
    // Volume 100 puts the thumb at 51 * 100 / 100 = 51.
    return leftMargin + (width - leftMargin - rightMargin - thumbWidth) * (value - min) / (max - min);
}

int SliderGeometry::backgroundFrame(int value) const {
    if (max == min) return 0;
    // A range around 0 is measured from the centre: balance -50 is frame 27, and volume 50 is
    // frame 13.
    if (min < 0 && max > 0) return std::abs(value) * 27 / max;
    return std::abs(value) * 27 / (max - min);
}

int positionThumbX(int width, int value, int min, int max) {
    return max == min ? 0 : (width - 29) * (value - min) / (max - min);
}

int balanceAfterMove(int value, int min) { return value < 0 && value != -25 && value != min ? value + 1 : value; }

std::wstring volumeOverlay(int value) { return L"Volume: " + std::to_wstring(value) + L"%"; }

std::wstring balanceOverlay(int value) {
    if (value == 0) return L"Balance: Center";
    // Shown doubled as a percent: -25 reads "50% Left".
    if (value < 0) return L"Balance: " + std::to_wstring(-value * 2) + L"% Left";
    return L"Balance: " + std::to_wstring(value * 2) + L"% Right";
}

std::wstring clockText(int32_t s) {
    s = std::max(s, 0);
    // 59 seconds reads "00:59"; 3725 reads "1:02:05".
    if (s < 3600) return format("%.2d:%.2d", s / 60, s % 60);
    return format("%d:%.2d:%.2d", s / 3600, s / 60 % 60, s % 60);
}

std::wstring seekOverlay(int value, int max, int32_t duration) {
    // value / 10 gives a percent for the position bar's 0 to 1000 range: 250 with a 200-second
    // track reads "Seek To: 00:50/03:20 (25%)".
    const int32_t at = max > 0 ? static_cast<int32_t>(static_cast<double>(value) / max * duration) : 0;
    return L"Seek To: " + clockText(at) + L"/" + clockText(duration) + L" (" + std::to_wstring(value / 10) + L"%)";
}

}  // namespace orb
