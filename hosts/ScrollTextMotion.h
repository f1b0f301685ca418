#pragma once
// Where a scroll text's block of text stands: the area it shows through, where
// it enters, and where each tick moves it. Pure arithmetic, so that every
// frame can be checked without a window.
#include "core/Identifiers.h"
#include "graphics/OrbTypes.h"
#include "graphics/PixelRoutines.h"

namespace orb {

enum class TOrbScrollTextDirection : int32_t { asdBottomToTop, asdTopToBottom, asdRightToLeft, asdLeftToRight };

struct ScrollOffset {
    int x = 0, y = 0;
    bool operator==(const ScrollOffset&) const = default;
};

// The panel's frame: bevels of bevelWidth on both sides of a border.
int scrollFrameWidth(int bevelWidth, int borderWidth);

// The rectangle the text is clipped to; a picture of positive size takes its
// side (plus a gap) away from it.
IntRect scrollViewport(int width, int height, int frame, int pictureWidth, int pictureHeight, TOrbGlyphLayout side);

// Where the picture beside the text goes.
void scrollPictureOrigin(int width, int height, int frame, int pictureWidth, int pictureHeight, TOrbGlyphLayout side,
                         int& x, int& y);

// Just outside the viewport, on the side the text comes in from; across the
// motion the alignment places the block.
ScrollOffset scrollStart(TOrbScrollTextDirection direction, TAlignment alignment, int viewWidth, int viewHeight,
                         int textWidth, int textHeight);

// One pixel on; once the block has left the viewport entirely, the start again.
ScrollOffset scrollStep(ScrollOffset at, TOrbScrollTextDirection direction, TAlignment alignment, int viewWidth,
                        int viewHeight, int textWidth, int textHeight);

}  // namespace orb
