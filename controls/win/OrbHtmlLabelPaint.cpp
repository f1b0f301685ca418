/*
 * Connects the HTML label's markup renderer to the system's drawing. GdiHtmlMeasurer measures
 * text, checks for installed fonts and sizes metafile pictures on its own memory DC, and
 * GdiHtmlPainter carries out the renderer's drawing calls on a given DC. Both take fonts from a
 * small HtmlFontCache. HtmlLabelPeer installs a new measurer on the label when it is built. Each
 * paint sets the renderer's width and height, lets it paint into an offscreen bitmap over the
 * page, and copies or blends the result by opacity.
 */
#include "controls/win/OrbHtmlLabelPaint.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

namespace {

RECT toRect(const IntRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

GdiObject makeFont(const HtmlFont& font) {
    LOGFONTW lf{};
    // The height goes to the system unchanged, with its usual meaning: negative for a character
    // height, positive for a cell height.
    lf.lfHeight = font.height;
    lf.lfWeight = (font.style & kHtmlBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.style & kHtmlItalic) ? TRUE : FALSE;
    lf.lfUnderline = (font.style & kHtmlUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (font.style & kHtmlStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    // Names are cut to 31 characters; the zero-initialised LOGFONTW keeps the final terminator.
    wcsncpy(lf.lfFaceName, font.face.substr(0, LF_FACESIZE - 1).c_str(), LF_FACESIZE - 1);
    return GdiObject(CreateFontIndirectW(&lf));
}

// The system's text calls take an int count; a word longer than that shows its start.
int lengthOf(std::wstring_view text) { return static_cast<int>(std::min<size_t>(text.size(), INT_MAX / 2)); }

}  // namespace

HFONT HtmlFontCache::fontFor(const HtmlFont& font) {
    // The cache is searched linearly by whole font description.
    for (auto& [known, handle] : fonts_)
        if (known == font) return static_cast<HFONT>(handle.get());
    // When kKept fonts are held, the oldest added is dropped whatever its use, so a handle
    // returned earlier lasts only until it is evicted.
    if (fonts_.size() >= kKept) fonts_.erase(fonts_.begin());
    fonts_.emplace_back(font, makeFont(font));
    return static_cast<HFONT>(fonts_.back().second.get());
}

GdiHtmlMeasurer::GdiHtmlMeasurer() : dc_(CreateCompatibleDC(nullptr)) {}

TextExtent GdiHtmlMeasurer::textExtent(const HtmlFont& font, std::wstring_view text) {
    // Empty text or a failed DC gives a zero extent.
    if (text.empty() || !dc_) return {};
    SelectedObject selected(dc_.get(), fonts_.fontFor(font));
    SIZE size{};
    if (!GetTextExtentPoint32W(dc_.get(), text.data(), lengthOf(text), &size)) return {};
    return {size.cx, size.cy};
}

bool GdiHtmlMeasurer::fontInstalled(std::wstring_view face) {
    // A face name too long for LOGFONTW is reported as not installed.
    if (face.size() >= LF_FACESIZE) return false;
    // Markup names the same faces again and again; the system is asked once for each.
    for (const auto& [name, installed] : faces_)
        if (name == face) return installed;
    const bool installed = screenFontInstalled(std::wstring(face).c_str());
    // At most 256 answers are kept; beyond that, each question goes to the system again.
    if (faces_.size() < 256) faces_.emplace_back(std::wstring(face), installed);
    return installed;
}

bool GdiHtmlMeasurer::pictureSize(const Graphic& graphic, int32_t& width, int32_t& height) {
    // The base class is asked first; only if it fails is the picture tried as a metafile, and the
    // sizes are written only on success.
    if (HtmlMeasurer::pictureSize(graphic, width, height)) return true;
    int w = 0, h = 0;
    if (!metafileFromBytes(graphic.fileBytes(), w, h)) return false;
    width = w;
    height = h;
    return true;
}

void GdiHtmlPainter::fillRect(const IntRect& rect, Color color) {
    GdiObject brush(CreateSolidBrush(colorToRgb(color)));
    const RECT r = toRect(rect);
    FillRect(dc_, &r, static_cast<HBRUSH>(brush.get()));
}

void GdiHtmlPainter::frameRect(const IntRect& rect, Color color) {
    GdiObject brush(CreateSolidBrush(colorToRgb(color)));
    const RECT r = toRect(rect);
    FrameRect(dc_, &r, static_cast<HBRUSH>(brush.get()));
}

void GdiHtmlPainter::drawText(const HtmlFont& font, Color color, Color background, int32_t x, int32_t y,
                              std::wstring_view text, const IntRect* clip) {
    // Saving and restoring the DC undoes the clip, font, colours, mode and alignment, so no call
    // leaves its state behind for the next one.
    const int saved = SaveDC(dc_);
    if (clip) IntersectClipRect(dc_, clip->left, clip->top, clip->right, clip->bottom);
    SelectObject(dc_, fonts_.fontFor(font));
    SetTextColor(dc_, colorToRgb(color));
    // kClNone as the background colour means no cell background is painted.
    if (background == kClNone) {
        SetBkMode(dc_, TRANSPARENT);
    } else {
        SetBkMode(dc_, OPAQUE);
        SetBkColor(dc_, colorToRgb(background));
    }
    // Top-left alignment makes x,y the top-left corner of the text.
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    TextOutW(dc_, x, y, text.data(), lengthOf(text));
    RestoreDC(dc_, saved);
}

void GdiHtmlPainter::drawTextCentred(const HtmlFont& font, Color color, const IntRect& box, std::wstring_view text) {
    const int saved = SaveDC(dc_);
    SelectObject(dc_, fonts_.fontFor(font));
    SetTextColor(dc_, colorToRgb(color));
    SetBkMode(dc_, TRANSPARENT);
    RECT r = toRect(box);
    // DT_VCENTER works only together with DT_SINGLELINE, so the caption is kept to one line.
    DrawTextW(dc_, text.data(), lengthOf(text), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc_, saved);
}

void GdiHtmlPainter::fillEllipse(const IntRect& box, Color color) {
    GdiObject pen(CreatePen(PS_SOLID, 1, colorToRgb(color)));
    GdiObject brush(CreateSolidBrush(colorToRgb(color)));
    // Pen and brush share a colour, so the outline matches the fill.
    SelectedObject p(dc_, pen.get()), b(dc_, brush.get());
    Ellipse(dc_, box.left, box.top, box.right, box.bottom);
}

void GdiHtmlPainter::drawRule(const IntRect& rect, Color color, bool solid) {
    GdiObject pen(CreatePen(PS_SOLID, 1, colorToRgb(color)));
    // A hollow rule gets no brush of its own and selects the stock null brush, leaving the inside
    // untouched.
    GdiObject brush(solid ? CreateSolidBrush(colorToRgb(color)) : nullptr);
    SelectedObject p(dc_, pen.get()), b(dc_, solid ? brush.get() : GetStockObject(NULL_BRUSH));
    Rectangle(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void GdiHtmlPainter::drawPicture(const HtmlPicture& picture, const IntRect& dest) {
    if (!picture.image.empty()) {
        // Decoded pixels are drawn first; without them the picture is tried as a metafile, and if
        // neither works nothing is drawn.
        drawBitmap32(dc_, dest, picture.image);
        return;
    }
    if (const Graphic* graphic = picture.picture.graphic()) {
        int w = 0, h = 0;
        EnhMetafile meta = metafileFromBytes(graphic->fileBytes(), w, h);
        const RECT r = toRect(dest);
        if (meta) PlayEnhMetaFile(dc_, meta.get(), &r);
    }
}

void GdiHtmlPainter::drawButton(const IntRect& box, std::wstring_view caption) {
    RECT r = toRect(box);
    FillRect(dc_, &r, GetSysColorBrush(COLOR_BTNFACE));
    // BF_ADJUST shrinks r, but the caption is centred on the original box.
    DrawEdge(dc_, &r, EDGE_RAISED, BF_RECT | BF_FLAT | BF_ADJUST);
    const HtmlFont font;  // black 8-point Tahoma
    const int saved = SaveDC(dc_);
    SelectObject(dc_, fonts_.fontFor(font));
    SIZE size{};
    GetTextExtentPoint32W(dc_, caption.data(), lengthOf(caption), &size);
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkMode(dc_, TRANSPARENT);
    // The caption is centred on its measured size; one wider than the box starts left of it.
    TextOutW(dc_, box.left + (box.right - box.left - size.cx) / 2, box.top + (box.bottom - box.top - size.cy) / 2,
             caption.data(), lengthOf(caption));
    RestoreDC(dc_, saved);
}

void GdiHtmlPainter::drawCheckBox(const IntRect& box, bool checked) {
    RECT r = toRect(box);
    DrawFrameControl(dc_, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0));
}

void GdiHtmlPainter::enterArea(const IntRect& area) {
    // Each enterArea pushes one saved state for its matching leaveArea. The clip is set before the
    // origin moves, so it is in outer coordinates, while the drawing inside uses coordinates
    // relative to the area.
    saved_.push_back(SaveDC(dc_));
    IntersectClipRect(dc_, area.left, area.top, area.right, area.bottom);
    OffsetViewportOrgEx(dc_, area.left, area.top, nullptr);
}

void GdiHtmlPainter::leaveArea() {
    // A leaveArea with no matching enterArea is ignored.
    if (saved_.empty()) return;
    RestoreDC(dc_, saved_.back());
    saved_.pop_back();
}

HtmlLabelPeer::HtmlLabelPeer(TOrbHtmlLabel& label, HWND parentWindow) : DrawnPeer(label, parentWindow), label_(label) {
    // Each peer gives its label a new measurer with its own memory DC.
    label_.setMeasurer(std::make_shared<GdiHtmlMeasurer>());
}

void HtmlLabelPeer::paintControl(HDC dc) {
    const int w = label_.width(), h = label_.height();
    OffscreenBitmap work(w, h);
    if (!work.valid()) return;
    // See-through where the markup paints nothing.
    PaintParentBackground(label_, work.dc());
    TWyMiniHtml2& renderer = label_.renderer();
    // The renderer gets the current size before every paint, so it lays out for the size the
    // control has now.
    renderer.Width = w;
    renderer.Height = h;
    {
        // The painter is scoped so it is finished with work's DC before the copy or blend.
        GdiHtmlPainter painter(work.dc());
        renderer.PaintElements(painter);
    }
    if (label_.opacity() == 100) {
        work.copyTo(dc, 0, 0);
        return;
    }
    OffscreenBitmap background(w, h);
    // If the second bitmap cannot be made, the work is shown at full opacity rather than not at
    // all.
    if (!background.valid()) {
        work.copyTo(dc, 0, 0);
        return;
    }
    PaintParentBackground(label_, background.dc());
    OffscreenBitmap::Released a(background), b(work);
    BlendBitmaps(background.bitmap(), work.bitmap(), dc, (100 - label_.opacity()) * 255 / 100);
}

}  // namespace orb
