#pragma once
// The arithmetic of the skinned player panel, apart from any drawing: which
// cell of the skin's bitmap font a character takes and how far the pen moves,
// the skin's text colour, the time and rate fields, the sliders' values and
// thumbs, and the overlay texts shown while a slider is dragged.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Bitmap32.h"

namespace orb {

// The bitmap font: 5 x 6 cells in rows of 31.
constexpr int kGlyphWidth = 5, kGlyphHeight = 6, kGlyphsPerRow = 31;
// Stands for "..." in text drawn in the bitmap font.
constexpr wchar_t kEllipsis = 0x2026;

struct PlacedGlyph {
    int sourceX = 0, sourceY = 0, width = kGlyphWidth;  // in the font sheet
    int x = 0;                                          // pen position, from the text's start
};

// The cell a character takes.
int glyphCell(wchar_t c);
// Every "..." made one ellipsis.
std::wstring withEllipses(std::wstring_view text);
// The width of text (ellipses already made) in the bitmap font.
int bitmapTextWidth(std::wstring_view text);
// The glyphs of text (ellipses already made) that fit within maxWidth.
std::vector<PlacedGlyph> placeBitmapText(std::wstring_view text, int maxWidth);
// Whether text needs the system's font: any character beyond plain ASCII.
bool needsSystemFont(std::wstring_view text);

// The colour titles take from the font sheet, 0x00RRGGBB; 0 when none can be told.
uint32_t skinTextColor(const Bitmap32& font);

// Minutes and seconds as four digits, 99:59 at most.
std::array<int, 4> timeDigits(int32_t seconds);
// A number in a field of the given width: blanks before it, or its last digits.
std::wstring fixedWidthNumber(int32_t value, size_t width);
// The play-state glyph's offset in its sheet: playing, paused, stopped.
int playStateOffset(uint8_t state);

// The separator a title too wide for the bar scrolls with.
inline constexpr wchar_t kMarqueeSeparator[] = L"   ***   ";
// One step of the scrolling title: its first character moved to its end.
std::wstring marqueeStep(std::wstring_view text);

struct SliderGeometry {
    int min = 0, max = 100;
    int width = 0, leftMargin = 0, rightMargin = 0, thumbWidth = 0;
    int deadZone = 0;

    // The value under the pointer held grab pixels into the thumb.
    int valueAt(int x, int grab) const;
    int thumbLeft(int value) const;
    // The background frame of a volume or balance slider, 0..27.
    int backgroundFrame(int value) const;
};
// The position bar's thumb, 29 wide, across a bar of the given width.
int positionThumbX(int width, int value, int min, int max);
// After a dragged move has been told, a negative balance other than -25 or
// the minimum moves one step toward 0, to even out the truncations.
int balanceAfterMove(int value, int min);

std::wstring volumeOverlay(int value);
std::wstring balanceOverlay(int value);
// "mm:ss" below an hour, "h:mm:ss" from one on.
std::wstring clockText(int32_t seconds);
std::wstring seekOverlay(int value, int max, int32_t duration);

}  // namespace orb
