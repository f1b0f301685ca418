#pragma once
// Where a shape's figure and shadow lie and what outline each follows: the
// drawing on every renderer and the test of which points the figure covers
// come from here, so that a click lands exactly where the figure shows.
#include <vector>

#include "controls/OrbShape.h"
#include "graphics/PixelRoutines.h"
#include "graphics/PolygonFill.h"

namespace orb {

struct ShapePasses {
    bool hasShadow = false;
    IntRect shadow, figure;
};

// The figure and shadow rectangles of a w x h shape whose shadow lies offset
// pixels away in the given direction; without a shadow the figure fills all.
ShapePasses shapePasses(int width, int height, int offset, TOrbPosition position);

struct IntPoint {
    int x = 0, y = 0;
    bool operator==(const IntPoint&) const = default;
};

// A figure's outline in pixel coordinates, drawn with a pen of the given width.
struct ShapeOutline {
    enum class Kind { Box, RoundBox, Ellipse, Polygon };
    Kind kind = Kind::Box;
    // Box, RoundBox and Ellipse: the box from (x0, y0), iw x ih.
    int x0 = 0, y0 = 0, iw = 0, ih = 0;
    int diameter = 0;              // RoundBox: of the corners
    std::vector<IntPoint> points;  // Polygon, closed back to the first
};

ShapeOutline shapeOutline(const TOrbShape& shape, const IntRect& rect, int penWidth);

// The outline as the anti-aliased drawing takes it: one pixel less on the
// right and bottom, boxes one pixel narrower, corners of the box's size at
// most, and points on pixel centres.
Contour antiAliasedContour(const TOrbShape& shape, const IntRect& rect, int penWidth);
// The outline as the plain drawing traces it, on pixel centres.
Contour plainContour(const ShapeOutline& outline);

// Figures drawn with the plain renderer whatever AntiAlias says: their edges
// are straight and upright.
bool alwaysPlain(TOrbShapeStyle style);
// Figures whose larger side is cut to the smaller before drawing.
bool isSquareFigure(TOrbShapeStyle style);

}  // namespace orb
