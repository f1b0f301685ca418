/*
 * Paints the cool label and the cool text. The caption is measured, which also sizes an AutoSize
 * control through fitTo, and is drawn once for each effect copy at its offset and colour. It is
 * then drawn in the font colour, or filled with a gradient or tiled picture through a white text
 * mask, and finally copied or blended with the page by opacity. changed measures again for most
 * changes, and fitting_ keeps the bounds change made by fitTo from measuring again. dynamic_cast
 * to TOrbCoolText tells the text from the label: the label gets no DrawText flags and is drawn on
 * one line at a point.
 */
#include "controls/win/OrbCoolLabelPaint.h"

#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/GradFillWin.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"

namespace orb {

namespace {

// Adapts GetSysColor to the plain function pointer that effectCopies takes.
uint32_t systemColor(int index) { return GetSysColor(index); }

// Left and any other alignment map to DT_LEFT.
UINT alignmentFlag(TAlignment a) {
    switch (a) {
        case TAlignment::taRightJustify: return DT_RIGHT;
        case TAlignment::taCenter: return DT_CENTER;
        default: return DT_LEFT;
    }
}

}  // namespace

CoolTextPeer::CoolTextPeer(CoolTextControl& control, HWND parentWindow)
    : DrawnPeer(control, parentWindow), control_(control) {
    // Measuring once as if the font had changed sizes the control before its first paint.
    changed(ControlChange::Font);
}

void CoolTextPeer::changed(ControlChange what) {
    DrawnPeer::changed(what);
    // A new caption, font or effect may change the size AutoSize gives; the
    // size set here comes back as a change of bounds, which must not measure again.
    if (fitting_ || what == ControlChange::Visible || what == ControlChange::Cursor || what == ControlChange::Hint)
        return;
    fitting_ = true;
    // Measuring uses a memory DC compatible with the screen, with the working font selected into
    // it.
    MemoryDc dc(CreateCompatibleDC(nullptr));
    GdiObject font = workingFont();
    {
        // The inner scope deselects the font before fitting_ is cleared.
        SelectedObject selected(dc.get(), font.get());
        measure(dc.get());
    }
    fitting_ = false;
}

GdiObject CoolTextPeer::workingFont() const {
    const int32_t angle = control_.textAngle();
    // A turned font gets the angle times ten: textAngle 45 becomes 450.
    return angle != 0 ? createTurnedFont(control_.font(), angle * 10) : createFont(control_.font());
}

CoolTextLayout CoolTextPeer::measure(HDC dc) {
    int tw = 0, th = 0;
    // The unwrapped size: a cool text sized to it never wraps.
    MeasureText(dc, control_.caption(), false, textFlags() & ~DT_WORDBREAK, tw, th);
    // fitTo may change the control's size, and that change comes back through changed.
    const CoolTextLayout layout = control_.layout(tw, th);
    control_.fitTo(layout);
    return layout;
}

UINT CoolTextPeer::textFlags() const {
    // Only a TOrbCoolText gets alignment, tab, reading-order and wrap flags.
    auto* text = dynamic_cast<const TOrbCoolText*>(&control_);
    if (!text) return 0;  // the label: one line, "&" marks its accelerator
    return alignmentFlag(text->alignment()) | DT_EXPANDTABS | DT_NOPREFIX |
           (control_.biDiMode != 0 ? DT_RTLREADING : 0) | (text->wordWrap() ? DT_WORDBREAK : 0);
}

void CoolTextPeer::drawCaption(HDC dc, int x, int y) const {
    if (!dynamic_cast<const TOrbCoolText*>(&control_)) {
        DrawTextAt(dc, control_.caption(), x, y, 0, false);
        return;
    }
    // The drawing rectangle has the control's size but starts at x,y, so an effect offset moves
    // the whole rectangle.
    DrawTextInRect(dc, control_.caption(), RECT{x, y, x + control_.width(), y + control_.height()}, textFlags(), false);
}

void CoolTextPeer::paintControl(HDC dc) {
    const int w = control_.width(), h = control_.height();
    OffscreenBitmap background(w, h);
    OffscreenBitmap work(w, h);
    if (!background.valid() || !work.valid()) return;
    PaintParentBackground(control_, background.dc());
    // The work bitmap starts as a copy of the page, so the transparent text mode shows the page
    // between glyphs, and the blend below mixes it with the same page.
    BitBlt(work.dc(), 0, 0, w, h, background.dc(), 0, 0, SRCCOPY);

    GdiObject font = workingFont();
    CoolTextLayout layout;
    {
        SelectedObject selected(work.dc(), font.get());
        SetBkMode(work.dc(), TRANSPARENT);
        fitting_ = true;  // a size AutoSize sets now shows at the next paint
        layout = measure(work.dc());
        fitting_ = false;
        // The effect copies are drawn before the caption, so the caption lies on top of them.
        for (const EffectCopy& copy : control_.effectCopies(&systemColor)) {
            SetTextColor(work.dc(), copy.color);
            drawCaption(work.dc(), layout.originX + copy.dx, layout.originY + copy.dy);
        }
        // With filled glyphs, the caption is not drawn in the font colour; fillGlyphs paints it
        // instead.
        if (!control_.filledGlyphs()) {
            SetTextColor(work.dc(), colorToRgb(control_.font().color));
            drawCaption(work.dc(), layout.originX, layout.originY);
        }
    }
    // This runs after the scope, so the font is no longer selected into work's DC.
    if (control_.filledGlyphs()) fillGlyphs(work, font.get(), layout);

    // Only exactly 100 is copied directly; any other value is blended with the untouched
    // background copy.
    if (control_.opacity() == 100) {
        work.copyTo(dc, 0, 0);
    } else {
        OffscreenBitmap::Released a(background), b(work);
        BlendBitmaps(background.bitmap(), work.bitmap(), dc, (100 - control_.opacity()) * 255 / 100);
    }
    if (control_.designMode()) DottedFrame(dc, w, h);
}

void CoolTextPeer::fillGlyphs(OffscreenBitmap& work, HGDIOBJ font, const CoolTextLayout& layout) const {
    const int w = work.width(), h = work.height();
    OffscreenBitmap fill(w, h), mask(w, h);
    // If either helper bitmap cannot be made, the glyphs stay unfilled.
    if (!fill.valid() || !mask.valid()) return;
    // The gradient spans the whole control; the glyphs show the part they cover.
    if (control_.fillStyle() == TOrbFillStyle::afsGradient)
        GradFill(fill.dc(), RECT{0, 0, w, h}, control_.gradBeginColor(), control_.gradEndColor(), control_.gradStyle());
    else
        TileGraphic(fill.dc(), RECT{0, 0, w, h}, *control_.glyph.graphic());
    {
        SelectedObject selected(mask.dc(), font);
        SetBkMode(mask.dc(), TRANSPARENT);
        // The mask holds the glyphs in white at the same layout origin as the caption, so its
        // shape lines up with the fill.
        SetTextColor(mask.dc(), RGB(255, 255, 255));
        drawCaption(mask.dc(), layout.originX, layout.originY);
    }
    const uint32_t* over = fill.pixels();
    const uint32_t* shape = mask.pixels();
    uint32_t* row = work.pixels();
    // Each row of the fill is combined into the work bitmap where the mask row shows glyphs.
    for (int y = 0; y < h; ++y)
        maskedBlendRow(over + size_t(y) * w, shape + size_t(y) * w, row + size_t(y) * w, static_cast<size_t>(w));
}

}  // namespace orb
