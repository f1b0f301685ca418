/*
 * Works out, in plain integers, the geometry of a scrolling text panel: how thick its frame is,
 * the rectangle left for the text once a picture takes one side, where that picture sits, and
 * where the block of text stands on each tick. scrollStart places the block just outside the
 * viewport on the side it enters from. scrollStep moves it one pixel per call and falls back to
 * scrollStart once it has gone entirely, so a caller only keeps the last offset and hands it back
 * on the next tick. No state is kept between calls.
 */
#include "hosts/ScrollTextMotion.h"

namespace orb {

// Example: bevels of 2 around a border of 1 give a frame of 5.
int scrollFrameWidth(int bevelWidth, int borderWidth) { return bevelWidth * 2 + borderWidth; }

IntRect scrollViewport(int width, int height, int frame, int pictureWidth, int pictureHeight, TOrbGlyphLayout side) {
    // Each edge lies frame + 2 pixels in from the panel's edge; a 100 by 40 panel with frame 5
    // leaves 7 to 93 across and 7 to 33 down.
    IntRect v{frame + 2, frame + 2, width - frame - 2, height - frame - 2};
    // A picture with either size zero or negative counts as none, and the text keeps the whole
    // rectangle.
    if (pictureWidth <= 0 || pictureHeight <= 0) return v;
    // The gap keeps the text clear of the picture's edge.
    switch (side) {
        // Example: a 16 pixel wide picture on the left moves the text's left edge from 7 to 7 + 16
        // + 6 = 29.
        case TOrbGlyphLayout::aglGlyphLeft: v.left += pictureWidth + 6; break;
        case TOrbGlyphLayout::aglGlyphRight: v.right -= pictureWidth + 6; break;
        case TOrbGlyphLayout::aglGlyphTop: v.top += pictureHeight + 6; break;
        case TOrbGlyphLayout::aglGlyphBottom: v.bottom -= pictureHeight + 6; break;
    }
    return v;
}

void scrollPictureOrigin(int width, int height, int frame, int pictureWidth, int pictureHeight, TOrbGlyphLayout side,
                         int& x, int& y) {
    // The picture sits two pixels further in than the text would, so between its far edge (frame +
    // 4 + width) and the text (frame + 2 + width + 6) four pixels stay clear; across the other
    // axis it is centred, e.g. height 40 and picture 16 give y = 12.
    const int inset = frame + 4;
    switch (side) {
        case TOrbGlyphLayout::aglGlyphLeft:
            x = inset;
            y = (height - pictureHeight) / 2;
            break;
        case TOrbGlyphLayout::aglGlyphRight:
            x = width - inset - pictureWidth;
            y = (height - pictureHeight) / 2;
            break;
        case TOrbGlyphLayout::aglGlyphTop:
            x = (width - pictureWidth) / 2;
            y = inset;
            break;
        case TOrbGlyphLayout::aglGlyphBottom:
            x = (width - pictureWidth) / 2;
            y = height - inset - pictureHeight;
            break;
    }
}

ScrollOffset scrollStart(TOrbScrollTextDirection direction, TAlignment alignment, int viewWidth, int viewHeight,
                         int textWidth, int textHeight) {
    // Any other alignment leaves the block at 0; right justification goes negative when the text
    // is wider than the view; centring 50 in 80 gives 15.
    int across = 0;
    if (alignment == TAlignment::taRightJustify) across = viewWidth - textWidth;
    if (alignment == TAlignment::taCenter) across = (viewWidth - textWidth) / 2;
    switch (direction) {
        // Vertical motion starts with the top edge at the viewport's bottom, or the bottom edge at
        // its top; horizontal motion ignores the alignment and keeps y at 0.
        case TOrbScrollTextDirection::asdBottomToTop: return {across, viewHeight};
        case TOrbScrollTextDirection::asdTopToBottom: return {across, -textHeight};
        case TOrbScrollTextDirection::asdRightToLeft: return {viewWidth, 0};
        case TOrbScrollTextDirection::asdLeftToRight: return {-textWidth, 0};
    }
    // Reached only by a direction outside the four listed, and gives the offset 0, 0.
    return {};
}

ScrollOffset scrollStep(ScrollOffset at, TOrbScrollTextDirection direction, TAlignment alignment, int viewWidth,
                        int viewHeight, int textWidth, int textHeight) {
    // The block still counts as inside while any part could overlap; the step that would leave it
    // wholly outside restarts it instead. Example: text 20 high in a view 40 high starts at y =
    // 40, reaches -20 after 60 steps, and the next call returns 40 again.
    bool inside = false;
    switch (direction) {
        case TOrbScrollTextDirection::asdBottomToTop:
            if ((inside = at.y > -textHeight)) --at.y;
            break;
        case TOrbScrollTextDirection::asdTopToBottom:
            if ((inside = at.y < viewHeight)) ++at.y;
            break;
        case TOrbScrollTextDirection::asdRightToLeft:
            if ((inside = at.x > -textWidth)) --at.x;
            break;
        case TOrbScrollTextDirection::asdLeftToRight:
            if ((inside = at.x < viewWidth)) ++at.x;
            break;
    }
    // The start is worked out afresh, so a change of alignment or size takes effect at the wrap.
    return inside ? at : scrollStart(direction, alignment, viewWidth, viewHeight, textWidth, textHeight);
}

}  // namespace orb
