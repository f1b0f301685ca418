/*
 * Paints a scrolling-text control in a child window, driven by a timer. measure splits the text
 * into lines with cumulative tops and reports the total size to the control. rebuildBackground
 * renders the fill, the picture and the bevels once into background_, and again only after a
 * change marks it stale. Each tick, the control steps its offset. The area the text left or
 * entered is copied from background_ into work_, the visible lines are drawn there, and only that
 * rectangle is copied to the screen. A full paint uses drawFrame instead: background, then the
 * text clipped to the viewport.
 */
#include "hosts/win/OrbScrollTextPaint.h"

#include <algorithm>

#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "graphics/PictureDecode.h"
#include "graphics/win/GradFillWin.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"

namespace orb {

namespace {

UINT alignmentFlag(TAlignment a) {
    switch (a) {
        case TAlignment::taRightJustify: return DT_RIGHT;
        case TAlignment::taCenter: return DT_CENTER;
        // Any other alignment draws left-aligned.
        default: return DT_LEFT;
    }
}

void fill(HDC dc, const RECT& r, COLORREF color) {
    GdiObject brush(CreateSolidBrush(color));
    FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
}

// width lines of the panel's frame, top and left in one colour, bottom and
// right in the other; the rectangle shrinks by them.
void frame3D(HDC dc, RECT& r, COLORREF topLeft, COLORREF bottomRight, int width) {
    // Stops early if the rectangle collapses. Width 3 on a 4 by 4 rectangle draws two rings and
    // leaves it empty.
    for (int i = 0; i < width && r.right > r.left && r.bottom > r.top; ++i) {
        fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
        fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
        InflateRect(&r, -1, -1);
    }
}

void bevel(HDC dc, RECT& r, TPanelBevel kind, int width) {
    // bvNone leaves r as it is, so the next layer starts at the same edge.
    if (kind == TPanelBevel::bvNone) return;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    // Lowered puts the shadow colour on top and left. Any other kind puts the highlight there.
    if (kind == TPanelBevel::bvLowered)
        frame3D(dc, r, dark, light, width);
    else
        frame3D(dc, r, light, dark, width);
}

}  // namespace

ScrollTextPeer::ScrollTextPeer(TOrbScrollText& scroll, HWND parentWindow)
    : ChildWindow(scroll, parentWindow), scroll_(scroll), timer_([this] { tick(); }) {
    // Measuring first gives the control its text extent before the timer's first step.
    measure();
    followTimer();
}

void ScrollTextPeer::changed(ControlChange what) {
    ChildWindow::changed(what);
    // Cursor and hint changes do not alter the look, so the background is kept for them.
    if (what != ControlChange::Cursor && what != ControlChange::Hint) backgroundStale_ = true;
    if (!scroll_.textMeasured() || what == ControlChange::Font) measure();
    followTimer();
}

// The timer runs only while there is motion to show in a live, parented window. It restarts only
// when it is stopped or the interval changed.
void ScrollTextPeer::followTimer() {
    const bool wanted = scroll_.scrolls() && scroll_.visible() && scroll_.parent() && hwnd();
    if (!wanted) {
        timer_.stop();
        return;
    }
    if (timer_.running() && interval_ == scroll_.timerInterval()) return;
    interval_ = scroll_.timerInterval();
    timer_.start(interval_);
}

void ScrollTextPeer::measure() {
    font_ = createFont(scroll_.font());
    lines_.clear();
    const bool antiAlias = scroll_.textMode() == TOrbTextRenderMode::atmAntiAlias;
    const UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
    MemoryDc dc(CreateCompatibleDC(nullptr));
    int width = 0, height = 0;
    // With no DC or font, lines_ stays empty and the extent reported is 0 by 0.
    if (dc && font_) {
        SelectedObject selected(dc.get(), font_.get());
        // Line by line, as the text is drawn: each tick draws only the lines it can see.
        for (const std::wstring& line : scroll_.strings.lines) {
            int w = 0, h = 0;
            // An empty line is measured as a space to get its height, and its width is set to 0.
            MeasureText(dc.get(), line.empty() ? std::wstring_view(L" ") : std::wstring_view(line), antiAlias, flags, w,
                        h);
            if (line.empty()) w = 0;
            // Lines of height 16 and 18 get tops 0 and 16, for a total height of 34.
            lines_.push_back({line, height, h});
            width = std::max(width, w);
            height += h;
        }
    }
    scroll_.setTextExtent(width, height);
}

void ScrollTextPeer::rebuildBackground() {
    const int w = scroll_.width(), h = scroll_.height();
    // Both bitmaps are reallocated only when the size changes. They must match, because tick
    // copies between them at the same coordinates.
    if (!background_ || background_->width() != w || background_->height() != h) {
        background_ = std::make_unique<OffscreenBitmap>(w, h);
        work_ = std::make_unique<OffscreenBitmap>(w, h);
    }
    backgroundStale_ = false;
    if (!background_->valid()) return;
    HDC dc = background_->dc();
    if (scroll_.opacity() == 100) {
        paintFace(dc, w, h);
    } else {
        OffscreenBitmap beneath(w, h), face(w, h);
        if (beneath.valid() && face.valid()) {
            PaintParentBackground(scroll_, beneath.dc());
            paintFace(face.dc(), w, h);
            OffscreenBitmap::Released a(beneath), b(face);
            // The parent's background and the face are blended. Opacity 60 gives a factor of
            // 40*255/100 = 102.
            BlendBitmaps(beneath.bitmap(), face.bitmap(), dc, (100 - scroll_.opacity()) * 255 / 100);
        }
    }
    // The picture and the bevels go over the fill or the blend, so opacity never fades them.
    drawPicture(dc);
    drawBevels(dc, w, h);
}

void ScrollTextPeer::paintFace(HDC dc, int w, int h) {
    const RECT all{0, 0, w, h};
    // Transparency wins over any fill style.
    if (scroll_.transparent()) {
        PaintParentBackground(scroll_, dc);
    } else if (scroll_.fillStyle() == TOrbFillStyle::afsGradient) {
        GradFill(dc, all, scroll_.gradBeginColor(), scroll_.gradEndColor(), scroll_.gradStyle());
    } else if (scroll_.fillStyle() == TOrbFillStyle::afsGlyph && !scroll_.bgGlyph.empty()) {
        fill(dc, all, colorToRgb(scroll_.color()));  // under a tile's holes
        TileGraphic(dc, all, *scroll_.bgGlyph.graphic());
    } else {
        fill(dc, all, colorToRgb(scroll_.color()));
    }
}

void ScrollTextPeer::drawPicture(HDC dc) {
    const int pw = scroll_.pictureWidth(), ph = scroll_.pictureHeight();
    if (pw <= 0 || ph <= 0 || scroll_.picture.empty()) return;
    int x = 0, y = 0;
    scrollPictureOrigin(scroll_.width(), scroll_.height(), scroll_.frameWidth(), pw, ph, scroll_.glyphLayout(), x, y);
    const Graphic& graphic = *scroll_.picture.graphic();
    const DecodedPicture decoded = decodeGraphic(graphic);
    // A decoded raster picture is drawn at its own size, first frame only. Otherwise a metafile is
    // tried, stretched to pw by ph.
    if (decoded.ok()) {
        drawBitmap32(dc, x, y, decoded.frames[0].image);
        return;
    }
    int mw = 0, mh = 0;
    EnhMetafile meta = metafileFromBytes(graphic.fileBytes(), mw, mh);
    if (!meta) return;
    const RECT target{x, y, x + pw, y + ph};
    PlayEnhMetaFile(dc, meta.get(), &target);
}

void ScrollTextPeer::drawBevels(HDC dc, int w, int h) {
    RECT r{0, 0, w, h};
    // Each layer shrinks r. With bevel width 1 and border 2, the inner bevel starts 3 pixels in.
    bevel(dc, r, scroll_.bevelOuter(), scroll_.bevelWidth());
    frame3D(dc, r, colorToRgb(scroll_.color()), colorToRgb(scroll_.color()), scroll_.borderWidth());
    bevel(dc, r, scroll_.bevelInner(), scroll_.bevelWidth());
}

void ScrollTextPeer::drawFrame(HDC dc) {
    if (backgroundStale_ || !background_) rebuildBackground();
    // rebuildBackground always leaves background_ set, so a failed allocation ends the paint here.
    if (!background_->valid()) return;
    background_->copyTo(dc, 0, 0);
    const IntRect v = scroll_.viewport();
    drawText(dc, RECT{v.left, v.top, v.right, v.bottom});
}

RECT ScrollTextPeer::blockAt(ScrollOffset offset) const {
    const IntRect v = scroll_.viewport();
    // With a viewport at (10, 5), offset (0, -20) and text 100 by 300, the block is
    // {10,-15,110,285}.
    return {v.left + offset.x, v.top + offset.y, v.left + offset.x + scroll_.textWidth(),
            v.top + offset.y + scroll_.textHeight()};
}

void ScrollTextPeer::drawText(HDC dc, const RECT& area) {
    if (lines_.empty() || !font_) return;
    const RECT block = blockAt(scroll_.offset());
    RECT shown;
    // Between two rounds the block is out of sight: nothing to draw.
    if (!IntersectRect(&shown, &block, &area)) return;
    // Saving the DC lets one restore undo the clip, font, mode and colour changes.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    const TOrbCoolButtonTextStyle style = scroll_.textStyle();
    if (style != TOrbCoolButtonTextStyle::abtNormal) {
        // The shadow goes one pixel down and right for lowered text, up and left otherwise, and is
        // drawn before the text.
        const int d = style == TOrbCoolButtonTextStyle::abtLowered ? 1 : -1;
        SetTextColor(dc, colorToRgb(scroll_.textShadowColor()));
        RECT shadow = block;
        OffsetRect(&shadow, d, d);
        drawLines(dc, shadow, area);
    }
    SetTextColor(dc, colorToRgb(scroll_.font().color));
    drawLines(dc, block, area);
    RestoreDC(dc, saved);
}

void ScrollTextPeer::drawLines(HDC dc, const RECT& block, const RECT& area) {
    const bool antiAlias = scroll_.textMode() == TOrbTextRenderMode::atmAntiAlias;
    const UINT flags = alignmentFlag(scroll_.alignment()) | DT_EXPANDTABS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE;
    // Long credits cost no more per tick than the lines in sight.
    for (const Line& line : lines_) {
        const int top = block.top + line.top;
        // Lines above the area are skipped. Tops only grow, so the first line below it ends the
        // loop.
        if (top + line.height <= area.top) continue;
        if (top >= area.bottom) break;
        DrawTextInRect(dc, line.text, RECT{block.left, top, block.right, top + line.height}, flags, antiAlias);
    }
}

void ScrollTextPeer::paintWindow(HDC dc, int, int) { drawFrame(dc); }

void ScrollTextPeer::tick() {
    // Skipped while hidden or minimised, and the offset does not advance then.
    if (!scroll_.visible() || !scroll_.parent() || !IsWindowVisible(hwnd()) || IsIconic(GetAncestor(hwnd(), GA_ROOT)))
        return;
    if (interval_ != scroll_.timerInterval()) followTimer();
    // Taken before the step, so the old position is also repainted and the text leaves no trail.
    const RECT before = blockAt(scroll_.offset());
    scroll_.step();
    const bool whole = backgroundStale_ || !work_;
    if (whole) rebuildBackground();
    if (!work_->valid()) return;
    // Only where the text was or is now changes (its shadow one pixel around it).
    const IntRect v = scroll_.viewport();
    const RECT viewport{v.left, v.top, v.right, v.bottom};
    RECT moved, changed;
    const RECT after = blockAt(scroll_.offset());
    UnionRect(&moved, &before, &after);
    // One pixel wider than the union of the two blocks, for the shadow. Before {10,0,110,300} and
    // after {10,-1,110,299} give {9,-2,111,301}.
    InflateRect(&moved, 1, 1);
    if (whole) {
        changed = RECT{0, 0, scroll_.width(), scroll_.height()};
    } else if (!IntersectRect(&changed, &moved, &viewport)) {
        return;  // out of sight before and after
    }
    HDC work = work_->dc();
    // The text is put together off screen first: background, then text in work_. Only then is the
    // area copied to the screen.
    BitBlt(work, changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top,
           background_->dc(), changed.left, changed.top, SRCCOPY);
    RECT textArea;
    if (IntersectRect(&textArea, &changed, &viewport)) drawText(work, textArea);
    HDC screen = GetDC(hwnd());
    if (!screen) return;
    BitBlt(screen, changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top, work,
           changed.left, changed.top, SRCCOPY);
    ReleaseDC(hwnd(), screen);
}

}  // namespace orb
