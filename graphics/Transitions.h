#pragma once
// The animated change from one picture to the next in the slide show: 150
// numbered styles, each rendered as one frame for a progress between 0 (the
// old picture, bit for bit) and 1 (the new one, bit for bit).
//
// Pixels are copied as they are, top byte and all; where a style mixes two
// pixels (the fade, the shaded roll of an unroll) the mix comes from blendRow
// and its top byte is zero, which a plain blit to the screen ignores.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/RandomSource.h"
#include "graphics/Bitmap32.h"
#include "graphics/PixelRoutines.h"

namespace orb {

inline constexpr int kTransitionStyleCount = 150;
inline constexpr int kFadeStyle = 118;

// A style the view knows; the view keeps its previous style for any other number.
bool isTransitionStyle(int style);
// The style's English name; empty for a number that is no style.
std::string_view transitionStyleName(int style);

// The style of one step: a random one of the 150 when effects is empty, else
// the code, modulo 256, of a randomly chosen character of effects (which may
// name no style; the view then keeps its previous one).
int chooseTransitionStyle(const std::wstring& effects, RandomSource& random);

struct TransitionRequest {
    int style = kFadeStyle;
    // The styles that look random (shreds, dots, squares) draw from it, so
    // one request gives the same frames every time.
    uint32_t seed = 0;
};

// How far a transition of durationMs has come after elapsedMs: 0 to 1; a
// transition of no duration is complete at once.
double transitionProgress(uint32_t durationMs, uint32_t elapsedMs);

// One frame of the change from oldPicture to newPicture, both the size of the
// view. out takes that size. A style that is no style renders as the fade, and
// pictures of different sizes give the new picture.
void renderTransition(const Bitmap32& oldPicture, const Bitmap32& newPicture, const TransitionRequest& request,
                      double progress, Bitmap32& out);
void renderTransition(const Bitmap32& oldPicture, const Bitmap32& newPicture, const TransitionRequest& request,
                      double progress, Bitmap32& out, RowPath path);

}  // namespace orb
