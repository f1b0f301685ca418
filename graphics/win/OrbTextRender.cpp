/*
 * Measures and draws multi-line text on a device context, anti-aliased through the system's 2D
 * vector library when asked and available, and through the plain text calls otherwise. Text is
 * split into lines; each line is drawn alone and the next moved down by the measured height of the
 * one before. The library is loaded and started once in a process-wide VectorText, and each
 * measure or draw opens a short VectorSession built from the DC's current font and text colour. A
 * session that cannot be built falls back to the plain path.
 */
#include "graphics/win/OrbTextRender.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "framework/SystemLibrary.h"

namespace orb {

namespace {

// The few entry points of the system's 2D vector library that text needs,
// looked up at run time so that a system without it falls back to plain text.
struct GpGraphics;
struct GpFont;
struct GpStringFormat;
struct GpBrush;
struct RectF {
    float x, y, width, height;
};
// Version 1 input, with the background thread and external codecs left to the library.
struct StartupInput {
    UINT32 version = 1;
    void* debugCallback = nullptr;
    BOOL suppressBackgroundThread = FALSE;
    BOOL suppressExternalCodecs = FALSE;
};

constexpr int kNoWrap = 0x1000, kNoClip = 0x4000;
constexpr int kHotkeyShow = 1, kHotkeyNone = 0;
constexpr int kAlignNear = 0, kAlignCenter = 1, kAlignFar = 2;
constexpr int kHintAntiAlias = 4;

class VectorText {
public:
    // Created on first use, which is when the library is loaded and started; the function-local
    // static makes that happen once, even across threads.
    static VectorText& instance() {
        static VectorText v;
        return v;
    }
    bool ok() const { return ok_; }

    int(WINAPI* createFromHdc)(HDC, GpGraphics**) = nullptr;
    int(WINAPI* createFontFromDc)(HDC, GpFont**) = nullptr;
    int(WINAPI* createStringFormat)(INT, LANGID, GpStringFormat**) = nullptr;
    int(WINAPI* setFormatFlags)(GpStringFormat*, INT) = nullptr;
    int(WINAPI* setHotkeyPrefix)(GpStringFormat*, INT) = nullptr;
    int(WINAPI* setAlign)(GpStringFormat*, INT) = nullptr;
    int(WINAPI* setTextHint)(GpGraphics*, INT) = nullptr;
    int(WINAPI* createSolidFill)(DWORD, GpBrush**) = nullptr;
    int(WINAPI* drawString)(GpGraphics*, const WCHAR*, INT, const GpFont*, const RectF*, const GpStringFormat*,
                            const GpBrush*) = nullptr;
    int(WINAPI* measureString)(GpGraphics*, const WCHAR*, INT, const GpFont*, const RectF*, const GpStringFormat*,
                               RectF*, INT*, INT*) = nullptr;
    int(WINAPI* deleteGraphics)(GpGraphics*) = nullptr;
    int(WINAPI* deleteFont)(GpFont*) = nullptr;
    int(WINAPI* deleteFormat)(GpStringFormat*) = nullptr;
    int(WINAPI* deleteBrush)(GpBrush*) = nullptr;

private:
    VectorText() {
        library_ = systemLibrary(L"gdiplus.dll");
        if (!library_) return;
        // Stores each entry point into its pointer by name and reports whether it was found.
        auto get = [this](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                reinterpret_cast<void*>(GetProcAddress(library_, name)));
            return fn != nullptr;
        };
        int(WINAPI * startup)(ULONG_PTR*, const StartupInput*, void*) = nullptr;
        // The && chain stops at the first missing entry point and leaves the rest null; ok_ then
        // stays false, so no pointer gets called.
        bool all = get(startup, "GdiplusStartup") && get(createFromHdc, "GdipCreateFromHDC") &&
                   get(createFontFromDc, "GdipCreateFontFromDC") && get(createStringFormat, "GdipCreateStringFormat") &&
                   get(setFormatFlags, "GdipSetStringFormatFlags") &&
                   get(setHotkeyPrefix, "GdipSetStringFormatHotkeyPrefix") &&
                   get(setAlign, "GdipSetStringFormatAlign") && get(setTextHint, "GdipSetTextRenderingHint") &&
                   get(createSolidFill, "GdipCreateSolidFill") && get(drawString, "GdipDrawString") &&
                   get(measureString, "GdipMeasureString") && get(deleteGraphics, "GdipDeleteGraphics") &&
                   get(deleteFont, "GdipDeleteFont") && get(deleteFormat, "GdipDeleteStringFormat") &&
                   get(deleteBrush, "GdipDeleteBrush");
        StartupInput input;
        // Startup returns 0 on success; token_ is kept but never handed to a shutdown, consistent
        // with the library staying loaded.
        ok_ = all && startup(&token_, &input, nullptr) == 0;
    }
    // The library stays loaded for the process: unloading it at exit races its own threads.
    HMODULE library_ = nullptr;
    ULONG_PTR token_ = 0;
    bool ok_ = false;
};

// One vector-library drawing session over a device context.
class VectorSession {
public:
    // Calls the pointers unchecked, so a session may only be made when vectorTextAvailable() is
    // true. Any object that fails to build leaves ok() false and the caller falls back.
    VectorSession(HDC dc, UINT flags, bool atPoint) : v_(VectorText::instance()) {
        v_.createFromHdc(dc, &graphics_);
        v_.createFontFromDc(dc, &font_);
        v_.createStringFormat(0, 0, &format_);
        if (!graphics_ || !font_ || !format_) return;
        int formatFlags = 0;
        // Wrapping follows DT_WORDBREAK; drawing at a point has no box to clip against, so
        // clipping is off there as with DT_NOCLIP.
        if (!(flags & DT_WORDBREAK)) formatFlags |= kNoWrap;
        if (atPoint || (flags & DT_NOCLIP)) formatFlags |= kNoClip;
        v_.setFormatFlags(format_, formatFlags);
        v_.setHotkeyPrefix(format_, (flags & DT_NOPREFIX) ? kHotkeyNone : kHotkeyShow);
        v_.setAlign(format_, (flags & DT_CENTER) ? kAlignCenter : (flags & DT_RIGHT) ? kAlignFar : kAlignNear);
        v_.setTextHint(graphics_, kHintAntiAlias);
        COLORREF c = GetTextColor(dc);
        // COLORREF is 0x00BBGGRR while the brush takes 0xAARRGGBB at full opacity: pure red
        // 0x000000FF becomes 0xFFFF0000.
        DWORD argb = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        v_.createSolidFill(argb, &brush_);
    }
    // Frees only what was created, in reverse order of creation.
    ~VectorSession() {
        if (brush_) v_.deleteBrush(brush_);
        if (format_) v_.deleteFormat(format_);
        if (font_) v_.deleteFont(font_);
        if (graphics_) v_.deleteGraphics(graphics_);
    }
    bool ok() const { return graphics_ && font_ && format_ && brush_; }
    void measure(std::wstring_view text, int& w, int& h) {
        // A zero-size layout box leaves the text unbounded; the measured box is rounded to whole
        // pixels.
        RectF layout{0, 0, 0, 0}, box{0, 0, 0, 0};
        v_.measureString(graphics_, text.data(), static_cast<INT>(text.size()), font_, &layout, format_, &box, nullptr,
                         nullptr);
        w = static_cast<int>(std::lround(box.width));
        h = static_cast<int>(std::lround(box.height));
    }
    void draw(std::wstring_view text, const RectF& layout) {
        v_.drawString(graphics_, text.data(), static_cast<INT>(text.size()), font_, &layout, format_, brush_);
    }

private:
    VectorText& v_;
    GpGraphics* graphics_ = nullptr;
    GpFont* font_ = nullptr;
    GpStringFormat* format_ = nullptr;
    GpBrush* brush_ = nullptr;
};

// CR, LF and CR LF each end one line, so "a\r\nb\n" gives "a", "b" and a final empty line;
// DT_SINGLELINE keeps the text whole. The views point into text, which must outlive them.
std::vector<std::wstring_view> linesOf(std::wstring_view text, UINT flags) {
    std::vector<std::wstring_view> lines;
    if (flags & DT_SINGLELINE) {
        lines.push_back(text);
        return lines;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

// An empty line is measured as a space so it still adds one line's height, then its width is set
// back to 0.
void measureLine(HDC dc, std::wstring_view line, bool antiAlias, UINT flags, int& w, int& h) {
    w = h = 0;
    if (antiAlias && vectorTextAvailable()) {
        VectorSession session(dc, flags, false);
        if (session.ok()) {
            // An empty line still has the height of one.
            session.measure(line.empty() ? std::wstring_view(L" ") : line, w, h);
            if (line.empty()) w = 0;
            return;
        }
    }
    RECT r{0, 0, 0, 0};
    std::wstring copy(line.empty() ? L" " : line);
    // DT_CALCRECT only computes the box, grown from a zero rectangle; nothing is drawn.
    DrawTextW(dc, copy.c_str(), static_cast<int>(copy.size()), &r, flags | DT_CALCRECT);
    w = line.empty() ? 0 : r.right;
    h = r.bottom;
}

void drawLine(HDC dc, std::wstring_view line, const RECT& r, UINT flags, bool antiAlias, bool atPoint) {
    // Empty lines draw nothing, though callers still move down by their measured height.
    if (line.empty()) return;
    if (antiAlias && vectorTextAvailable()) {
        VectorSession session(dc, flags, atPoint);
        if (session.ok()) {
            // At a point the layout has zero size, so the text starts at r's top-left without
            // wrapping or clipping.
            RectF layout{static_cast<float>(r.left), static_cast<float>(r.top),
                         atPoint ? 0.0f : static_cast<float>(r.right - r.left) + 0.5f,
                         atPoint ? 0.0f : static_cast<float>(r.bottom - r.top) + 0.5f};
            session.draw(line, layout);
            return;
        }
    }
    // Transparent background paints only the glyphs; the previous mode is restored after either
    // path.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    constexpr UINT kLayout = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM | DT_EXPANDTABS | DT_RTLREADING;
    // Any alignment, tab or right-to-left flag, or prefix processing, needs the formatted call.
    if (atPoint && (flags & DT_NOPREFIX) && !(flags & kLayout)) {
        // One line at a point with nothing to interpret: the plain output, without
        // the layout work of the formatted one (animations call this per character).
        TextOutW(dc, r.left, r.top, line.data(), static_cast<int>(line.size()));
    } else {
        RECT box = r;
        DrawTextW(dc, line.data(), static_cast<int>(line.size()), &box, flags);
    }
    SetBkMode(dc, oldMode);
}

}  // namespace

bool vectorTextAvailable() { return VectorText::instance().ok(); }

// Width is the widest line and height the sum of line heights; empty text measures 0 by 0.
void MeasureText(HDC dc, std::wstring_view text, bool antiAlias, UINT flags, int& width, int& height) {
    width = height = 0;
    if (text.empty()) return;
    for (std::wstring_view line : linesOf(text, flags)) {
        int w, h;
        measureLine(dc, line, antiAlias, flags, w, h);
        width = std::max(width, w);
        height += h;
    }
}

// Animations draw a line or a character many times a second: the height that
// moves the next line down is measured only when there is a next line.
void DrawTextAt(HDC dc, std::wstring_view text, int x, int y, UINT flags, bool antiAlias) {
    if (text.empty()) return;
    const std::vector<std::wstring_view> lines = linesOf(text, flags);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line is forced single-line and unclipped, starting at (x, y).
        drawLine(dc, lines[i], RECT{x, y, x + 100, y + 100}, flags | DT_SINGLELINE | DT_NOCLIP, antiAlias, true);
        if (i + 1 == lines.size()) break;
        int w, h;
        // The height of the line just drawn moves y down for the next one.
        measureLine(dc, lines[i], antiAlias, flags, w, h);
        y += h;
    }
}

void DrawTextInRect(HDC dc, std::wstring_view text, const RECT& rect, UINT flags, bool antiAlias) {
    if (text.empty()) return;
    RECT r = rect;
    const std::vector<std::wstring_view> lines = linesOf(text, flags);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line is laid out in r, whose top moves down by the line's measured height while its
        // bottom stays, so later lines get shorter boxes.
        drawLine(dc, lines[i], r, flags, antiAlias, false);
        if (i + 1 == lines.size()) break;
        int w, h;
        measureLine(dc, lines[i], antiAlias, flags, w, h);
        r.top += h;
    }
}

void DrawTextInBox(HDC dc, std::wstring_view text, int left, int top, int width, int height, UINT flags,
                   bool antiAlias) {
    // Width and height become the rectangle's right and bottom edges.
    DrawTextInRect(dc, text, RECT{left, top, left + width, top + height}, flags, antiAlias);
}

}  // namespace orb
