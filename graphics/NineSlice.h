#pragma once
// Scaling a picture onto a larger or smaller face with its corners kept: the
// corners are copied, the edges stretched along, the centre both ways.
#include <vector>

#include "graphics/Bitmap32.h"
#include "graphics/PixelRoutines.h"

namespace orb {

struct SlicePiece {
    IntRect source, dest;  // right and bottom exclusive
    bool corner = false;   // copied, not scaled
};

// The pieces that carry a sw x sh image onto a w x h face with corners of
// margin m; one piece, the whole image scaled, when the margin is 0 or twice
// it does not fit inside both the image and the face.
std::vector<SlicePiece> nineSlice(int sw, int sh, int w, int h, int m);

// Scales the source part onto the target part with linear resampling and
// lays it over what the target holds by the source's alpha. Parts reaching
// outside either image are cut.
void blendScaled(Bitmap32& target, const IntRect& dest, const Bitmap32& source, const IntRect& part);

}  // namespace orb
