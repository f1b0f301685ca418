/*
 * Bridges the portable picture routines and the system's drawing calls. Bitmaps are read into
 * top-down 32-bit pixel arrays with red and blue swapped into the routines' order, worked on, and
 * written back through device-independent bitmaps, while lists of rectangle runs become window
 * regions. Alpha images are premultiplied once into a section and drawn through a system blend, or
 * stretched directly when fully opaque; the one-shot drawBitmap32 calls build a fresh
 * PreparedImage each time. Keyed drawing builds a one-bit mask and combines it with the surface in
 * two passes.
 */
#include "graphics/win/OrbGraphics.h"

#include <algorithm>
#include <cstring>

#include "framework/Colors.h"
#include "framework/DrawnControl.h"
#include "framework/OffscreenBitmap.h"
#include "framework/SystemLibrary.h"
#include "graphics/PictureDecode.h"
#include "graphics/PictureRoutines.h"

namespace orb {

namespace {

// A negative height makes the DIB top-down, so pixel i lies at x = i % width, y = i / width, the
// order the routines use; 32 bits with BI_RGB means one uint32 per pixel and no row padding.
BITMAPINFO topDown32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// DIB pixels are 0x00RRGGBB; the routines work in 0x00BBGGRR.
Rgb swapRedBlue(uint32_t v) { return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF); }

}  // namespace

// The system converts any bitmap format into the 32-bit layout on the way out; the screen DC only
// supplies colour context for that conversion. On any failure both sizes are reset to 0 and the
// vector is empty, so callers can test either.
std::vector<Rgb> bitmapPixels(HBITMAP bitmap, int& width, int& height) {
    BITMAP info{};
    width = height = 0;
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return {};
    width = info.bmWidth;
    height = info.bmHeight;
    // The size_t product keeps large bitmaps from overflowing int before the allocation.
    std::vector<Rgb> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    BITMAPINFO bi = topDown32(width, height);
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // A partial read counts as failure: fewer rows than asked would leave the tail zeroed, so
    // everything is discarded.
    if (rows != height) {
        width = height = 0;
        return {};
    }
    // Example: a DIB pixel 0x00112233 (red 0x11) becomes 0x00332211.
    for (auto& p : pixels) p = swapRedBlue(p);
    return pixels;
}

// Each run is one rectangle and the result is their union. No runs yield the empty region created
// first; a batch the system refuses is skipped, leaving its rectangles out of the union.
RegionHandle regionFromRuns(const std::vector<IntRect>& runs) {
    RegionHandle result(CreateRectRgn(0, 0, 0, 0));
    // One region per run is slow for big shapes; batches of 2000 rectangles are not.
    constexpr size_t kBatch = 2000;
    // Sized once for a full batch and reused; the last, shorter batch is described by nCount, so
    // the unused tail is ignored.
    std::vector<uint8_t> buffer(sizeof(RGNDATAHEADER) + kBatch * sizeof(RECT));
    // Example: 4500 runs go in batches of 2000, 2000 and 500.
    for (size_t start = 0; start < runs.size(); start += kBatch) {
        size_t n = std::min(kBatch, runs.size() - start);
        auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = static_cast<DWORD>(n);
        data->rdh.nRgnSize = static_cast<DWORD>(n * sizeof(RECT));
        // Starts inverted so the first rectangle sets every edge; after the loop it bounds exactly
        // this batch.
        RECT bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        auto* rects = reinterpret_cast<RECT*>(data->Buffer);
        for (size_t i = 0; i < n; ++i) {
            const IntRect& r = runs[start + i];
            rects[i] = {r.left, r.top, r.right, r.bottom};
            bounds.left = std::min<LONG>(bounds.left, r.left);
            bounds.top = std::min<LONG>(bounds.top, r.top);
            bounds.right = std::max<LONG>(bounds.right, r.right);
            bounds.bottom = std::max<LONG>(bounds.bottom, r.bottom);
        }
        data->rdh.rcBound = bounds;
        RegionHandle batch(ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), data));
        // RGN_OR merges the batch into the running union in place; the batch handle is released at
        // the end of each pass.
        if (batch) CombineRgn(result.get(), result.get(), batch.get(), RGN_OR);
    }
    return result;
}

// Pixels come out in the same 0x00BBGGRR order as key, so opaqueRuns compares matching channels.
RegionHandle RegionFromBitmap(HBITMAP bitmap, Rgb key, int tolerance) {
    int width, height;
    std::vector<Rgb> pixels = bitmapPixels(bitmap, width, height);
    return regionFromRuns(opaqueRuns(width, height, pixels.data(), key, tolerance));
}

// Works in the portable order and swaps back only at the end. When over cannot be read its sizes
// are 0, so nothing is blended and under is copied unchanged; when under cannot be read nothing is
// drawn.
void BlendBitmaps(HBITMAP over, HBITMAP under, HDC surface, int weight) {
    int ow, oh, uw, uh;
    std::vector<Rgb> top = bitmapPixels(over, ow, oh);
    std::vector<Rgb> bottom = bitmapPixels(under, uw, uh);
    if (bottom.empty()) return;
    // Over covers what it covers; the rest of under shows as it is.
    std::vector<Rgb> out = bottom;
    // Only the overlap is blended; each row is addressed with its own bitmap's width as stride,
    // since the two widths may differ.
    int w = std::min(ow, uw), h = std::min(oh, uh);
    for (int y = 0; y < h; ++y)
        blendRow(top.data() + static_cast<size_t>(y) * ow, bottom.data() + static_cast<size_t>(y) * uw,
                 out.data() + static_cast<size_t>(y) * uw, static_cast<size_t>(w), weight);
    for (auto& p : out) p = swapRedBlue(p);
    BITMAPINFO bi = topDown32(uw, uh);
    SetDIBitsToDevice(surface, 0, 0, static_cast<DWORD>(uw), static_cast<DWORD>(uh), 0, 0, 0, static_cast<UINT>(uh),
                      out.data(), &bi, DIB_RGB_COLORS);
}

// All three bitmaps have the control's full size, so rect serves both as the destination in dc and
// as the same spot in mixed; nothing is drawn if any bitmap cannot be made.
void BlendWithColor(HDC dc, const RECT& rect, const Control& control, Color color) {
    OffscreenBitmap background(control.width(), control.height());
    OffscreenBitmap tint(control.width(), control.height());
    OffscreenBitmap mixed(control.width(), control.height());
    if (!background.valid() || !tint.valid() || !mixed.valid()) return;
    PaintParentBackground(control, background.dc());
    COLORREF rgb = colorToRgb(color);
    // Packed in DIB order 0x00RRGGBB, the order bitmapPixels reads back.
    tint.fill((GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb));
    {
        // The Released guards last only for the blend, which reads both bitmaps by handle; weight
        // 128 of 255 gives roughly half of each.
        OffscreenBitmap::Released a(background), b(tint);
        BlendBitmaps(background.bitmap(), tint.bitmap(), mixed.dc(), 128);
    }
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, mixed.dc(), rect.left, rect.top,
           SRCCOPY);
}

// Only the first decoded frame is drawn, unscaled; a graphic that fails to decode draws nothing.
void DrawAlphaIcon(HDC dc, int x, int y, const Graphic& icon) {
    DecodedPicture decoded = decodeGraphic(icon);
    if (!decoded.frames.empty()) drawBitmap32(dc, x, y, decoded.frames[0].image);
}

void DottedFrame(HDC dc, int w, int h) {
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    // A one-pixel cosmetic pen with PS_ALTERNATE sets every other pixel, which gives the dotted
    // line; the null brush leaves the inside unpainted.
    GdiObject pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr));
    SelectedObject selectedPen(dc, pen.get());
    SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, w, h);
}

namespace {

// The compositor's window attribute query, found once as the program starts
// and only in a library something else loaded: asking must not load it.
using WindowAttributeQuery = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
// Runs once during static initialisation; GetModuleHandleW only finds a library already in the
// process, so without one the pointer stays null and every call takes the plain-rectangle path.
const WindowAttributeQuery kWindowAttribute = [] {
    HMODULE dwm = GetModuleHandleW(L"Dwmapi.dll");
    return dwm ? reinterpret_cast<WindowAttributeQuery>(
                     reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")))
               : nullptr;
}();
constexpr DWORD kExtendedFrameBounds = 9;

}  // namespace

RECT GetVisibleWindowRect(HWND window) {
    RECT r{};
    // r is used only when the compositor call succeeds; otherwise the plain window rectangle
    // replaces it.
    if (kWindowAttribute && SUCCEEDED(kWindowAttribute(window, kExtendedFrameBounds, &r, sizeof r))) return r;
    GetWindowRect(window, &r);
    return r;
}

void CaptureScreenRect(HDC dest, const RECT& r) {
    HDC screen = GetDC(nullptr);
    // CAPTUREBLT includes layered windows in the copy, so translucent windows over the area appear
    // as they are seen on screen.
    BitBlt(dest, 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, screen);
}

void DitherRect(HDC dc, const RECT& rect, Rgb brushColor) {
    // Rows alternate 0xAA and 0x55; white where set, the brush colour elsewhere, ANDed in.
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    // Each WORD holds one padded row of the 8x8 one-bit pattern.
    GdiObject pattern(CreateBitmap(8, 8, 1, 1, rows));
    GdiObject brush(CreatePatternBrush(static_cast<HBITMAP>(pattern.get())));
    // In a one-bit pattern brush set bits take the text colour and clear bits the background
    // colour, which is why both are set here and restored after.
    COLORREF oldText = SetTextColor(dc, RGB(255, 255, 255));
    COLORREF oldBack = SetBkColor(dc, brushColor);
    // Anchoring the brush at the DC origin keeps the checkerboard fixed to the DC, whatever rect
    // is filled.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    SelectedObject selected(dc, brush.get());
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0x00A000C9);  // DPa
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

// An empty image leaves section_ null so draw does nothing, while the sizes are still recorded.
PreparedImage::PreparedImage(const Bitmap32& image) : width_(image.width()), height_(image.height()) {
    if (image.empty()) return;
    // One scan decides the path for every later draw: fully opaque images skip premultiplication
    // and the blend.
    opaque_ = std::all_of(image.pixels().begin(), image.pixels().end(), [](uint32_t p) { return alphaOf(p) == 255; });
    BITMAPINFO bi = topDown32(width_, height_);
    void* bits = nullptr;
    section_.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section_) return;
    auto* out = static_cast<uint32_t*>(bits);
    bits_ = out;
    // The system blends premultiplied pixels only.
    for (size_t i = 0; i < image.pixels().size(); ++i) {
        uint32_t p = image.pixels()[i];
        // For opaque images alpha is forced to 255 and colours pass unchanged; otherwise each
        // channel is scaled, e.g. red 200 at alpha 128 becomes 200 * 128 / 255 = 100.
        uint32_t a = opaque_ ? 255 : alphaOf(p);
        out[i] = a << 24 | (redOf(p) * a / 255) << 16 | (greenOf(p) * a / 255) << 8 | (blueOf(p) * a / 255);
    }
}

// Empty or inverted destinations, or a section that failed, draw nothing.
void PreparedImage::draw(HDC dc, const IntRect& dest) const {
    if (!section_ || dest.right <= dest.left || dest.bottom <= dest.top) return;
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    // Opaque images are stretched straight from the section's bits with HALFTONE averaging; the
    // brush origin is reset because halftone stretching uses it, and the stretch mode is restored
    // after.
    if (opaque_) {
        BITMAPINFO bi = topDown32(width_, height_);
        int oldMode = SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, dest.left, dest.top, dw, dh, 0, 0, width_, height_, bits_, &bi, DIB_RGB_COLORS, SRCCOPY);
        SetStretchBltMode(dc, oldMode);
        return;
    }
    // The section is selected into a temporary memory DC because the system blend takes a source
    // DC, not bits.
    MemoryDc source(CreateCompatibleDC(dc));
    SelectedObject selected(source.get(), section_.get());
    // Constant alpha 255 with AC_SRC_ALPHA blends by each pixel's premultiplied alpha alone.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
    // Looked up once per process; when the library or its entry point is missing, non-opaque
    // images draw nothing.
    static const auto alphaBlend = systemFunction<AlphaBlendFn>(L"msimg32.dll", "AlphaBlend");
    if (alphaBlend) alphaBlend(dc, dest.left, dest.top, dw, dh, source.get(), 0, 0, width_, height_, blend);
}

// Builds and discards a section on every call; an image drawn repeatedly is better kept in a
// PreparedImage.
void drawBitmap32(HDC dc, const IntRect& dest, const Bitmap32& image) { PreparedImage(image).draw(dc, dest); }

void drawBitmap32(HDC dc, int x, int y, const Bitmap32& image) {
    drawBitmap32(dc, IntRect{x, y, x + image.width(), y + image.height()}, image);
}

// Icon files go through their directory so that the image suiting the target size and the dc's
// colour depth is decoded; anything without a directory decodes as a plain picture. fitImage then
// places the result inside rect by flags.
void DrawIconBestFit(HDC dc, const RECT& rect, const Graphic& graphic, int flags) {
    IntRect target{rect.left, rect.top, rect.right, rect.bottom};
    Bitmap32 image;
    std::vector<IconEntry> entries = readIconDirectory(graphic.fileBytes());
    if (!entries.empty()) {
        std::vector<IconImageInfo> infos(entries.begin(), entries.end());
        size_t chosen = chooseIconImage(infos, target.right - target.left, target.bottom - target.top,
                                        GetDeviceCaps(dc, BITSPIXEL), (flags & kFitStretch) != 0);
        DecodedPicture d = decodeIconImage(graphic.fileBytes(), chosen);
        // A chosen entry that fails to decode leaves image empty, and nothing is drawn.
        if (d.ok()) image = std::move(d.frames.front().image);
    } else {
        image = PictureToRGBA(graphic);
    }
    if (image.empty()) return;
    drawBitmap32(dc, fitImage(target, image.width(), image.height(), flags), image);
}

// Sizes are 0 and the handle empty on every failure path; metafileRecordsInside screens the bytes
// before any system parse.
EnhMetafile metafileFromBytes(const std::vector<uint8_t>& bytes, int& width, int& height) {
    width = height = 0;
    EnhMetafile meta;
    if (!metafileRecordsInside(bytes)) return meta;
    // The enhanced format is recognised by its signature at byte offset 40; anything else is taken
    // as an older metafile.
    bool enhanced = bytes.size() >= 44 && std::memcmp(bytes.data() + 40, " EMF", 4) == 0;
    if (enhanced) {
        meta.reset(SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data()));
    } else {
        // A placeable header of 22 bytes may stand before the metafile itself.
        size_t skip =
            bytes.size() >= 22 && bytes[0] == 0xD7 && bytes[1] == 0xCD && bytes[2] == 0xC6 && bytes[3] == 0x9A ? 22 : 0;
        // The skip is 22 only when the four leading signature bytes match; the conversion then
        // receives the bytes after that header.
        if (bytes.size() > skip)
            meta.reset(
                SetWinMetaFileBits(static_cast<UINT>(bytes.size() - skip), bytes.data() + skip, nullptr, nullptr));
    }
    if (!meta) return meta;
    ENHMETAHEADER header{};
    if (GetEnhMetaFileHeader(meta.get(), sizeof header, &header)) {
        // Bounds are inclusive, hence + 1: bounds 0..99 give a width of 100.
        width = header.rclBounds.right - header.rclBounds.left + 1;
        height = header.rclBounds.bottom - header.rclBounds.top + 1;
    }
    return meta;
}

void TileGraphic(HDC dc, const RECT& rect, const Graphic& graphic) {
    // Metafiles are played into cells rather than decoded to pixels; everything else is decoded to
    // RGBA and drawn unscaled.
    if (graphic.classInfo().name == "TMetafile") {
        int w, h;
        EnhMetafile meta = metafileFromBytes(graphic.fileBytes(), w, h);
        if (!meta || w <= 0 || h <= 0) return;
        // Each cell has the metafile's own size, so tiles step by w and h, and the last row and
        // column overrun rect.
        for (int y = rect.top; y < rect.bottom; y += h)
            for (int x = rect.left; x < rect.right; x += w) {
                RECT cell{x, y, x + w, y + h};
                PlayEnhMetaFile(dc, meta.get(), &cell);
            }
        return;
    }
    Bitmap32 image = PictureToRGBA(graphic);
    // A zero-size image would keep the loops from advancing, so it returns first.
    if (image.empty() || image.width() <= 0 || image.height() <= 0) return;
    for (int y = rect.top; y < rect.bottom; y += image.height())
        for (int x = rect.left; x < rect.right; x += image.width()) drawBitmap32(dc, x, y, image);
}

RegionHandle RegionFromPicture(const Graphic& graphic) { return regionFromRuns(pictureRegionRuns(graphic)); }

// Three memory DCs hold the source bitmap, a one-bit mask of its key pixels, and a copy with those
// pixels blackened; the surface is then ANDed with the mask and ORed with the copy. The surface's
// colours, brush origin and stretch mode are restored afterwards.
void StretchBltKeyed(HDC surface, HBITMAP bitmap, const RECT& source, int destX, int destY, int destWidth,
                     int destHeight, Rgb key) {
    int sw = source.right - source.left, sh = source.bottom - source.top;
    // Empty source or destination rectangles draw nothing.
    if (sw <= 0 || sh <= 0 || destWidth <= 0 || destHeight <= 0) return;
    MemoryDc sourceDc(CreateCompatibleDC(surface));
    SelectedObject sourceSelected(sourceDc.get(), bitmap);
    // One bit per pixel: set where the source has the key colour.
    GdiObject maskBitmap(CreateBitmap(sw, sh, 1, 1, nullptr));
    MemoryDc maskDc(CreateCompatibleDC(surface));
    SelectedObject maskSelected(maskDc.get(), maskBitmap.get());
    COLORREF oldBack = SetBkColor(sourceDc.get(), key);
    // Copying colour into a one-bit bitmap sets a bit where the source pixel equals the source
    // DC's background colour, here the key, and clears it elsewhere.
    BitBlt(maskDc.get(), 0, 0, sw, sh, sourceDc.get(), source.left, source.top, SRCCOPY);
    SetBkColor(sourceDc.get(), oldBack);
    // The source with its key pixels black, so that adding it changes nothing there.
    GdiObject cleanBitmap(CreateCompatibleBitmap(surface, sw, sh));
    MemoryDc cleanDc(CreateCompatibleDC(surface));
    SelectedObject cleanSelected(cleanDc.get(), cleanBitmap.get());
    BitBlt(cleanDc.get(), 0, 0, sw, sh, sourceDc.get(), source.left, source.top, SRCCOPY);
    // With black text and white background the mask expands to white at key pixels and black
    // elsewhere, so DSna, dest AND NOT mask, blackens exactly the key pixels.
    COLORREF oldText = SetTextColor(cleanDc.get(), RGB(0, 0, 0));
    oldBack = SetBkColor(cleanDc.get(), RGB(255, 255, 255));
    BitBlt(cleanDc.get(), 0, 0, sw, sh, maskDc.get(), 0, 0, 0x00220326);  // DSna: blacken the key pixels
    SetTextColor(cleanDc.get(), oldText);
    SetBkColor(cleanDc.get(), oldBack);
    int oldMode = SetStretchBltMode(surface, HALFTONE);
    POINT oldOrigin;
    SetBrushOrgEx(surface, 0, 0, &oldOrigin);
    // Same expansion on the surface: SRCAND keeps the surface only under key pixels, and SRCPAINT
    // then ORs in the blackened copy.
    COLORREF surfaceText = SetTextColor(surface, RGB(0, 0, 0));
    COLORREF surfaceBack = SetBkColor(surface, RGB(255, 255, 255));
    StretchBlt(surface, destX, destY, destWidth, destHeight, maskDc.get(), 0, 0, sw, sh,
               SRCAND);  // clear the opaque part
    StretchBlt(surface, destX, destY, destWidth, destHeight, cleanDc.get(), 0, 0, sw, sh, SRCPAINT);  // add the source
    SetTextColor(surface, surfaceText);
    SetBkColor(surface, surfaceBack);
    SetBrushOrgEx(surface, oldOrigin.x, oldOrigin.y, nullptr);
    SetStretchBltMode(surface, oldMode);
}

// Decodes the graphic and stretches the source rectangle into the given one, with the colour of
// its top-left pixel as the key; a graphic that fails to decode or to get a section draws nothing.
void StretchDrawKeyed(HDC surface, int x, int y, int width, int height, const Graphic& graphic, const RECT& source) {
    Bitmap32 image = PictureToRGBA(graphic);
    if (image.empty()) return;
    BITMAPINFO bi = topDown32(image.width(), image.height());
    void* bits = nullptr;
    GdiObject section(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section) return;
    auto* out = static_cast<uint32_t*>(bits);
    // Clearing the alpha byte ignores partial transparency; only the key colour is left out.
    for (size_t i = 0; i < image.pixels().size(); ++i) out[i] = image.pixels()[i] & 0x00FFFFFFu;
    // The key is rebuilt as 0x00BBGGRR to match the COLORREF order the source DC compares in.
    uint32_t corner = image.pixel(0, 0);
    Rgb key = static_cast<Rgb>(redOf(corner)) | static_cast<Rgb>(greenOf(corner)) << 8 |
              static_cast<Rgb>(blueOf(corner)) << 16;
    StretchBltKeyed(surface, static_cast<HBITMAP>(section.get()), source, x, y, width, height, key);
}

namespace {

// Pixels of a device context as the stroke routines see them.
class DcSurface final : public PixelSurface {
public:
    // Wraps the DC without owning it; the DC must outlive the surface.
    explicit DcSurface(HDC dc) : dc_(dc) {}
    // Points outside the DC's clipping region count as outside, so strokes skip them.
    bool contains(int x, int y) const override { return PtVisible(dc_, x, y) != FALSE; }
    Rgb pixel(int x, int y) const override { return GetPixel(dc_, x, y) & 0xFFFFFF; }
    void setPixel(int x, int y, Rgb color) override { SetPixelV(dc_, x, y, color); }

private:
    HDC dc_;
};

}  // namespace

// Adapts the DC to the portable stroke routines, which read and write it one pixel at a time.
void AALine(HDC dc, int x1, int y1, int x2, int y2, Rgb color) {
    DcSurface surface(dc);
    AALine(surface, x1, y1, x2, y2, color);
}

void AAArc(HDC dc, int x1, int y1, int x2, int y2, float startAngle, float endAngle, Rgb color) {
    DcSurface surface(dc);
    AAArc(surface, x1, y1, x2, y2, startAngle, endAngle, color);
}

// A null module means the running executable. The locked data belongs to the module and is not
// freed here; decoding reads SizeofResource bytes in place.
Bitmap32 LoadPngResource(const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (!found) return {};
    auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, found)));
    if (!data) return {};
    DecodedPicture d = decodePicture(std::span<const uint8_t>(data, SizeofResource(nullptr, found)));
    return d.ok() ? std::move(d.frames.front().image) : Bitmap32{};
}

}  // namespace orb
