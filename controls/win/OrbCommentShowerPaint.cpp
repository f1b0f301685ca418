/*
 * Paints the comment shower's caption over the parent's background. At exactly full opacity it
 * draws straight into the target; otherwise it draws onto a copy of the background and blends that
 * copy with the background. drawText turns the control's wrap, alignment and reading-order
 * settings into DrawText flags.
 */
#include "controls/win/OrbCommentShowerPaint.h"

#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/Handles.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"

namespace orb {

void CommentShowerPeer::drawText(HDC dc) const {
    // An empty caption draws no text, but the background is still painted.
    if (shower_.caption().empty()) return;
    UINT flags = DT_NOPREFIX | DT_EXPANDTABS;
    if (shower_.wordWrap()) flags |= DT_WORDBREAK;
    if (shower_.alignment() == TAlignment::taRightJustify) flags |= DT_RIGHT;
    if (shower_.alignment() == TAlignment::taCenter) flags |= DT_CENTER;
    if (shower_.biDiMode != 0) flags |= DT_RTLREADING;
    GdiObject font = createFont(shower_.font());
    SelectedObject selected(dc, font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colorToRgb(shower_.font().color));
    DrawTextInRect(dc, shower_.caption(), RECT{0, 0, shower_.width(), shower_.height()}, flags,
                   shower_.textMode() == TOrbTextRenderMode::atmAntiAlias);
}

void CommentShowerPeer::paintControl(HDC dc) {
    const int w = shower_.width(), h = shower_.height();
    // Only exactly 100 takes the direct path; any other value goes through the two offscreen
    // bitmaps and the blend.
    if (shower_.opacity() == 100) {
        PaintParentBackground(shower_, dc);
        drawText(dc);
    } else {
        OffscreenBitmap beneath(w, h), drawing(w, h);
        if (!beneath.valid() || !drawing.valid()) return;
        PaintParentBackground(shower_, beneath.dc());
        // The drawing starts as a copy of the background, so the transparent text mode leaves the
        // page showing between the glyphs.
        BitBlt(drawing.dc(), 0, 0, w, h, beneath.dc(), 0, 0, SRCCOPY);
        drawText(drawing.dc());
        OffscreenBitmap::Released a(beneath), b(drawing);
        BlendBitmaps(beneath.bitmap(), drawing.bitmap(), dc, (100 - shower_.opacity()) * 255 / 100);
    }
    // The dotted design frame is drawn after the blend, so it shows at full strength whatever the
    // opacity.
    if (shower_.designMode()) DottedFrame(dc, w, h);
}

}  // namespace orb
