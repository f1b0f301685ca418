#pragma once
// The hint bubble's geometry: which side of the pointer it opens to, the
// window's rectangle, and the shapes of body, pointer, shadow and outline in
// the window's own coordinates.
#include <array>
#include <vector>

#include "graphics/OrbTypes.h"
#include "graphics/PixelRoutines.h"

namespace orb {

struct IntPoint {
    int x = 0, y = 0;
    bool operator==(const IntPoint&) const = default;
};

// The text may take half the screen's width, less the bubble's margins.
int hintTextWidthLimit(int screenWidth);
// The bubble around text of that size: margins and the pointer's room.
void hintBubbleSize(int textWidth, int textHeight, int& width, int& height);

// The preferred side when the bubble fits there, else the other one. When it
// fits on neither side (a text taller than the room above and below), the
// side with more room.
TOrbPosition ChooseHintDirection(TOrbPosition preferred, IntPoint pointer, int width, int height, int screenWidth,
                                 int screenHeight);
// The window on the screen: its pointer's tip at the corner nearest the
// mouse, ten pixels above or below it, widened by the shadow to the right
// (and downward when it opens below).
IntRect hintWindowRect(TOrbPosition direction, IntPoint pointer, int width, int height, int shadowOffset);

struct HintArc {
    IntRect box;
    float startAngle = 0, endAngle = 0;
};
struct HintLine {
    IntPoint from, to;
};

struct HintBubbleLayout {
    // The body's rectangle without the pointer's room, and the rectangle the
    // rounded corners (ellipse 10 x 10) are cut from.
    IntRect body, roundRect;
    // The pointer: its two corners on the body's edge, then its tip.
    std::array<IntPoint, 3> pointer;
    // The shadow's shape (none when the offset is 0): ellipse 8 x 8.
    bool shadow = false;
    IntRect shadowRoundRect;
    std::array<IntPoint, 3> shadowPointer;
    IntRect textRect;
    std::vector<HintLine> outline;
    std::vector<HintArc> corners;
};

// The layout inside a window of width x height opening to direction.
HintBubbleLayout hintBubbleLayout(TOrbPosition direction, int width, int height, int shadowOffset);

}  // namespace orb
