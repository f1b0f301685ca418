#pragma once
// What the markup renderer needs of a drawing system: text measured in a font,
// installed font faces and picture files while it lays out, and a handful of
// drawing operations while it paints. The Windows layer answers with GDI; the
// tests answer with fixed metrics, so that layout is checked to the pixel.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Identifiers.h"
#include "core/Picture.h"
#include "graphics/Bitmap32.h"
#include "graphics/PixelRoutines.h"

namespace orb {

// The bits of the framework's font style set, in its order.
inline constexpr uint8_t kHtmlBold = 1, kHtmlItalic = 2, kHtmlUnderline = 4, kHtmlStrikeOut = 8;

struct HtmlFont {
    std::wstring face = L"Tahoma";
    // As the framework keeps it: negative is the character height in pixels.
    int32_t height = -11;
    uint8_t style = 0;
    bool operator==(const HtmlFont&) const = default;
};

// Markup gives sizes in points; the menu is laid out at 96 pixels per inch.
int32_t htmlFontHeightForPoints(int32_t points);

struct TextExtent {
    int32_t width = 0, height = 0;
};

// A picture named by the markup, decoded once and shared by every element
// that shows the same file.
struct HtmlPicture {
    Picture picture;
    Bitmap32 image;  // empty for kinds the system draws itself (metafiles)
    int32_t width = 0, height = 0;
    bool icon = false;
};

class HtmlMeasurer {
public:
    virtual ~HtmlMeasurer() = default;
    virtual TextExtent textExtent(const HtmlFont& font, std::wstring_view text) = 0;
    virtual bool fontInstalled(std::wstring_view face) = 0;
    // Reads a picture file; throws, as LoadPictureFromFile does, when it cannot.
    virtual void loadPicture(Picture& picture, const std::wstring& path);
    // The natural size of a graphic; false when it cannot be had here.
    virtual bool pictureSize(const Graphic& graphic, int32_t& width, int32_t& height);
};

class HtmlPainter {
public:
    virtual ~HtmlPainter() = default;
    virtual void fillRect(const IntRect& rect, Color color) = 0;
    // A one-pixel outline, nothing inside.
    virtual void frameRect(const IntRect& rect, Color color) = 0;
    // The text's top-left at (x, y); background kClNone leaves what lies
    // behind; clip, when given, bounds what is drawn.
    virtual void drawText(const HtmlFont& font, Color color, Color background, int32_t x, int32_t y,
                          std::wstring_view text, const IntRect* clip) = 0;
    // On one line, centred both ways in box, on what lies behind.
    virtual void drawTextCentred(const HtmlFont& font, Color color, const IntRect& box, std::wstring_view text) = 0;
    virtual void fillEllipse(const IntRect& box, Color color) = 0;
    // Outlined in color, filled with it when solid.
    virtual void drawRule(const IntRect& rect, Color color, bool solid) = 0;
    virtual void drawPicture(const HtmlPicture& picture, const IntRect& dest) = 0;
    // An input box of type submit or button, caption as shown.
    virtual void drawButton(const IntRect& box, std::wstring_view caption) = 0;
    virtual void drawCheckBox(const IntRect& box, bool checked) = 0;
    // A table cell paints into an area of its own: until the matching
    // leaveArea, everything is clipped to area and drawn with (0, 0) at
    // (area.left, area.top).
    virtual void enterArea(const IntRect& area) = 0;
    virtual void leaveArea() = 0;
};

}  // namespace orb
