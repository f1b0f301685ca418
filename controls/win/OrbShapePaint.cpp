/*
 * Paints the shape control into an offscreen work bitmap that starts as a copy of the parent's
 * background: an optional shadow pass, the figure pass, then the caption, and finally a straight
 * copy or an opacity blend. Each pass takes one rectangle from shapePasses. plainPass turns the
 * outline into a GDI clip path and fills it, then strokes the border. smoothPass builds coverage
 * masks with the program's rasteriser and writes them into the bitmap's pixels. The shadow pass
 * outlines with a 1-pixel pen and never strokes a border; the figure pass uses the border width.
 */
#include "controls/win/OrbShapePaint.h"

#include "controls/ShapeGeometry.h"
#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/GradFillWin.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"

namespace orb {

namespace {

// Converts through COLORREF into the raw pixel format that fillMask writes into the bitmap.
uint32_t pixelOf(Color color) {
    COLORREF c = colorToRgb(color);
    return rgbPixel(GetRValue(c), GetGValue(c), GetBValue(c));
}

void fillRect(HDC dc, const RECT& r, Color color) {
    // The brush is released when brush goes out of scope, after the fill.
    GdiObject brush(CreateSolidBrush(colorToRgb(color)));
    FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
}

// Used twice by plainPass: once inside a path to build the clip, once with a pen to stroke the
// border.
void traceOutline(HDC dc, const ShapeOutline& o) {
    using Kind = ShapeOutline::Kind;
    switch (o.kind) {
        // Right and bottom are x0+iw and y0+ih: with x0 2 and iw 50, right is 52.
        case Kind::Box: Rectangle(dc, o.x0, o.y0, o.x0 + o.iw, o.y0 + o.ih); break;
        case Kind::RoundBox: RoundRect(dc, o.x0, o.y0, o.x0 + o.iw, o.y0 + o.ih, o.diameter, o.diameter); break;
        case Kind::Ellipse: Ellipse(dc, o.x0, o.y0, o.x0 + o.iw, o.y0 + o.ih); break;
        case Kind::Polygon: {
            std::vector<POINT> points;
            for (IntPoint p : o.points) points.push_back({p.x, p.y});
            if (!points.empty()) Polygon(dc, points.data(), static_cast<int>(points.size()));
            break;
        }
    }
}

}  // namespace

void ShapePeer::paintControl(HDC target) {
    TOrbShape& shape = shape_;
    if (!shape.visible()) return;
    // Called before the size is read, so w and h are taken afterwards.
    shape.fitSquare();
    const int w = shape.width(), h = shape.height();
    OffscreenBitmap work(w, h);
    if (!work.valid()) return;
    PaintParentBackground(shape, work.dc());

    const ShapePasses passes = shapePasses(w, h, shape.shadowOffset(), shape.shadowPosition());
    const bool smooth = shape.antiAlias();
    if (passes.hasShadow) {
        if (smooth)
            smoothPass(work, passes.shadow, Pass::Shadow);
        else
            plainPass(work, passes.shadow, Pass::Shadow);
    }
    // Shapes for which alwaysPlain holds draw their figure through GDI even with anti-aliasing on;
    // the shadow pass does not consult it.
    if (smooth && !alwaysPlain(shape.shape()))
        smoothPass(work, passes.figure, Pass::Figure);
    else
        plainPass(work, passes.figure, Pass::Figure);
    // The caption goes into work before blending, so it fades with the figure.
    drawCaption(work.dc(), passes.figure);

    if (shape.opacity() >= 100) {
        work.copyTo(target, 0, 0);
        return;
    }
    // A fresh background is painted because work already holds the figure over its own copy.
    // Opacity 40 gives 60*255/100 = 153.
    OffscreenBitmap background(w, h);
    if (!background.valid()) return;
    PaintParentBackground(shape, background.dc());
    OffscreenBitmap::Released a(background), b(work);
    BlendBitmaps(background.bitmap(), work.bitmap(), target, (100 - shape.opacity()) * 255 / 100);
}

void ShapePeer::plainPass(OffscreenBitmap& work, const IntRect& r, Pass pass) const {
    const TOrbShape& shape = shape_;
    HDC dc = work.dc();
    const bool shadow = pass == Pass::Shadow;
    const int pen = shadow ? 1 : shape.borderWidth();
    const ShapeOutline outline = shapeOutline(shape, r, pen);
    const RECT rect{r.left, r.top, r.right, r.bottom};

    BeginPath(dc);
    traceOutline(dc, outline);
    EndPath(dc);
    // The path becomes the clip, so the fills below, which cover the whole rectangle, land only
    // inside the outline.
    SelectClipPath(dc, RGN_COPY);
    if (shadow) {
        if (shape.shadowStyle() == TOrbShapeShadowStyle::astSemiTransparent)
            DitherRect(dc, rect, colorToRgb(shape.shadowColor()));
        else
            fillRect(dc, rect, shape.shadowColor());
    } else if (!shape.transparent()) {
        switch (shape.fillStyle()) {
            case TOrbFillStyle::afsGlyph:
                // A glyph fill with no picture falls back to the solid colour.
                if (shape.glyph.empty())
                    fillRect(dc, rect, shape.color());
                else
                    TileGraphic(dc, rect, *shape.glyph.graphic());
                break;
            case TOrbFillStyle::afsGradient:
                GradFill(dc, rect, shape.gradBeginColor(), shape.gradEndColor(), shape.gradStyle());
                break;
            default: fillRect(dc, rect, shape.color()); break;
        }
    }
    // The clip is removed before the border is stroked, so the pen is not confined to the filled
    // interior.
    SelectClipRgn(dc, nullptr);
    if (!shadow && pen > 0) {
        GdiObject gdiPen(CreatePen(PS_SOLID, pen, colorToRgb(shape.borderColor())));
        SelectedObject selectedPen(dc, gdiPen.get());
        // A null brush makes the second trace draw only the outline, leaving the fill as it is.
        SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
        traceOutline(dc, outline);
    }
}

void ShapePeer::smoothPass(OffscreenBitmap& work, const IntRect& r, Pass pass) const {
    const TOrbShape& shape = shape_;
    const int w = work.width(), h = work.height();
    const bool shadow = pass == Pass::Shadow;
    const int pen = shadow ? 1 : shape.borderWidth();
    const Contour outline = antiAliasedContour(shape, r, pen);
    // The mask spans the whole work bitmap, so contour coordinates are bitmap coordinates.
    CoverageMask mask = rasterizeContours({outline}, w, h);
    // Rows are packed with a stride of exactly w pixels.
    PixelTarget pixels{work.pixels(), w, h, w};

    if (shadow) {
        // The checker pattern thins the shadow's coverage; the shadow returns early and gets no
        // border.
        if (shape.shadowStyle() == TOrbShapeShadowStyle::astSemiTransparent) checkerMask(mask);
        fillMask(pixels, mask, pixelOf(shape.shadowColor()));
        return;
    }
    if (!shape.transparent()) {
        const bool glyph = shape.fillStyle() == TOrbFillStyle::afsGlyph && !shape.glyph.empty();
        const bool gradient = shape.fillStyle() == TOrbFillStyle::afsGradient;
        if (glyph || gradient) {
            // The texture over what lies there, so that a picture's own
            // transparency shows the page through the figure.
            OffscreenBitmap texture(w, h);
            // If the texture bitmap cannot be made, the glyph or gradient fill is skipped and the
            // interior keeps what was there.
            if (texture.valid()) {
                BitBlt(texture.dc(), 0, 0, w, h, work.dc(), 0, 0, SRCCOPY);
                // The glyph is tiled from the bitmap's corner, while the gradient spans only the
                // figure rectangle r.
                if (glyph)
                    TileGraphic(texture.dc(), RECT{0, 0, w, h}, *shape.glyph.graphic());
                else
                    GradFill(texture.dc(), RECT{r.left, r.top, r.right, r.bottom}, shape.gradBeginColor(),
                             shape.gradEndColor(), shape.gradStyle());
                fillMask(pixels, mask, texture.pixels(), w);
            }
        } else {
            fillMask(pixels, mask, pixelOf(shape.color()));
        }
    }
    // The border is a stroke of the outline, rasterised on its own and laid over the fill.
    if (pen > 0)
        fillMask(pixels, rasterizeContours(strokeContour(outline, float(pen)), w, h), pixelOf(shape.borderColor()));
}

void ShapePeer::drawCaption(HDC dc, const IntRect& r) const {
    const TOrbShape& shape = shape_;
    const std::wstring text = shape.displayedCaption();
    if (text.empty()) return;
    GdiObject font = createFont(shape.font());
    SelectedObject selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colorToRgb(shape.font().color));
    const bool antiAlias = shape.textMode() == TOrbTextRenderMode::atmAntiAlias;
    int tw = 0, th = 0;
    // Measured with the same anti-alias setting used to draw, so the box fits the drawn text.
    MeasureText(dc, text, antiAlias, DT_CENTER, tw, th);
    // Centred by default: with r from 0 to 100 and tw 40, left is 30.
    int left = r.left + (r.right - r.left - tw) / 2;
    UINT flags = DT_CENTER;
    if (shape.horizontalAlignment() == TOrbHorizontalAlignment::ahaLeft) {
        left = r.left + shape.horizontalMargin();
        flags = DT_LEFT;
    } else if (shape.horizontalAlignment() == TOrbHorizontalAlignment::ahaRight) {
        // Right alignment: with r.right 100, margin 5 and tw 40, left is 55.
        left = r.right - shape.horizontalMargin() - tw;
        flags = DT_RIGHT;
    }
    int top = r.top + (r.bottom - r.top - th) / 2;
    if (shape.verticalAlignment() == TOrbVerticalAlignment::avaTop)
        top = r.top + shape.verticalMargin();
    else if (shape.verticalAlignment() == TOrbVerticalAlignment::avaBottom)
        top = r.bottom - shape.verticalMargin() - th;
    const RECT box{left, top, left + tw, top + th};
    // The box is exactly the measured size, and DT_NOCLIP keeps text that renders slightly wider
    // from being cut.
    DrawTextInRect(dc, text, box, flags | DT_NOCLIP, antiAlias);
}

}  // namespace orb
