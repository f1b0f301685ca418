/*
 * Paints the hot label in its current state. It draws a background for the style (a flat colour, a
 * gradient or the page), then the caption centred in the state colour with the style's underline,
 * outline or frame. The result is copied or blended over the page by opacity. fit sizes an
 * AutoSize label to its caption; it is called by the constructor, by changed for caption, font and
 * bounds changes, and at the start of each paint, and fitting_ stops the setBounds it makes from
 * fitting again.
 */
#include "controls/win/OrbHotLabelPaint.h"

#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/Handles.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/GradFillWin.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"

namespace orb {

namespace {

// The underline bit of the font style, mask value 4.
constexpr uint32_t kUnderline = 1u << 2;  // fsUnderline

bool framed(TOrbHotLabelStyle style) {
    // Only these two styles need a one-pixel rim around the text.
    return style == TOrbHotLabelStyle::aalOutLine || style == TOrbHotLabelStyle::aalFrame;
}

void fillRect(HDC dc, const RECT& r, Color color) {
    GdiObject brush(CreateSolidBrush(colorToRgb(color)));
    FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
}

}  // namespace

HotLabelPeer::HotLabelPeer(TOrbHotLabel& label, HWND parentWindow) : DrawnPeer(label, parentWindow), label_(label) {
    fit();
}

void HotLabelPeer::changed(ControlChange what) {
    DrawnPeer::changed(what);
    // The size set here comes back as a change of bounds, which must not measure
    // again; a new style or AutoSize is fitted by the paint that follows it.
    if (what == ControlChange::Caption || what == ControlChange::Font || what == ControlChange::Bounds) fit();
}

void HotLabelPeer::fit() {
    const TOrbHotLabel& label = label_;
    // Does nothing while a fit is under way or when AutoSize is off.
    if (fitting_ || !label.autoSize()) return;
    fitting_ = true;
    MemoryDc dc(CreateCompatibleDC(nullptr));
    GdiObject font = createFont(label.font());
    SelectedObject selected(dc.get(), font.get());
    int tw = 0, th = 0;
    MeasureText(dc.get(), label.displayedCaption(), label.textMode() == TOrbTextRenderMode::atmAntiAlias, DT_CENTER, tw,
                th);
    if (framed(label.style())) {
        // For example, a caption measuring 50x13 gives a 52x15 label in the outline or frame
        // style.
        tw += 2;
        th += 2;
    }
    // The position is kept, and bounds are set only when the size differs; the resulting change of
    // bounds reaches fit while fitting_ is still true.
    if (tw != label.width() || th != label.height()) label_.setBounds(label.left(), label.top(), tw, th);
    fitting_ = false;
}

void HotLabelPeer::paintControl(HDC target) {
    using enum TOrbHotLabelStyle;
    const TOrbHotLabel& label = label_;
    if (!label.visible()) return;
    // Fitting first makes w and h reflect a style or AutoSize change made since the last paint.
    fit();
    const int w = label.width(), h = label.height();
    OffscreenBitmap picture(w, h);
    if (!picture.valid()) return;
    HDC dc = picture.dc();
    const RECT all{0, 0, w, h};
    const bool hovered = label.mouseInside, pressed = label.pressed;

    switch (label.style()) {
        case aalBackground:
            // bgColor3 is for pressed, bgColor2 for hovered and bgColor1 at rest.
            fillRect(dc, all, pressed ? label.bgColor3() : hovered ? label.bgColor2() : label.bgColor1());
            break;
        case aalGradBackground:
            // Left to right at rest, reversed under the mouse.
            if (pressed)
                fillRect(dc, all, label.bgColor3());
            else if (hovered)
                GradFill(dc, all, label.bgColor2(), label.bgColor1(), TOrbGradFillStyle::agsLinearV);
            else
                GradFill(dc, all, label.bgColor1(), label.bgColor2(), TOrbGradFillStyle::agsLinearV);
            break;
        // Every other style shows the page beneath.
        default: PaintParentBackground(label, dc); break;
    }

    Font look;
    look.assign(label.font());
    // The underline style underlines only while hovered; at rest the underline is removed even if
    // the font has one.
    if (label.style() == aalUnderLine) look.style = hovered ? look.style | kUnderline : look.style & ~kUnderline;
    GdiObject font = createFont(look);
    SelectedObject selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    const std::wstring text = label.displayedCaption();
    const bool antiAlias = label.textMode() == TOrbTextRenderMode::atmAntiAlias;
    int tw = 0, th = 0;
    MeasureText(dc, text, antiAlias, DT_CENTER, tw, th);
    // The text is centred by halving the spare room: w 100 and tw 60 give x 20, and a caption
    // wider than the label gives a negative x.
    const int x = (w - tw) / 2, y = (h - th) / 2;
    constexpr UINT kCentredUnclipped = DT_CENTER | DT_NOCLIP;
    if (label.style() == aalOutLine && hovered) {
        SetTextColor(dc, colorToRgb(label.outLineColor()));
        // Four copies at one-pixel diagonal offsets form the outline; the caption drawn afterwards
        // covers their middle.
        for (auto [dx, dy] : {std::pair{-1, -1}, {1, 1}, {-1, 1}, {1, -1}})
            DrawTextInBox(dc, text, x + dx, y + dy, tw, th, kCentredUnclipped, antiAlias);
    }
    if (label.style() == aalFrame && (hovered || pressed)) {
        GdiObject brush(CreateSolidBrush(colorToRgb(label.outLineColor())));
        // A one-pixel frame around the whole label shows while it is hovered or pressed.
        FrameRect(dc, &all, static_cast<HBRUSH>(brush.get()));
    }
    SetTextColor(dc, colorToRgb(label.stateColor()));
    DrawTextInBox(dc, text, x, y, tw, th, kCentredUnclipped, antiAlias);

    // At 100 or above the picture is copied; below that it is blended with a fresh painting of the
    // page.
    if (label.opacity() >= 100) {
        picture.copyTo(target, 0, 0);
        return;
    }
    OffscreenBitmap background(w, h);
    if (!background.valid()) return;
    PaintParentBackground(label, background.dc());
    OffscreenBitmap::Released a(background), b(picture);
    BlendBitmaps(background.bitmap(), picture.bitmap(), target, (100 - label.opacity()) * 255 / 100);
}

}  // namespace orb
