#pragma once
// Anti-aliased filling of closed outlines into 32-bit pixels, without the
// system: the figures of drawn controls come out the same on every system,
// with or without a 2D vector library, and can be checked natively.
//
// Outlines are closed contours of points in pixel coordinates, where pixel
// (x, y) covers the square from (x, y) to (x + 1, y + 1). Overlapping contours
// add up under the nonzero rule, so a stroke made of many pieces covers each
// pixel once.
#include <cstdint>
#include <vector>

#include "graphics/OrbGradFill.h"

namespace orb {

struct PointF {
    float x = 0, y = 0;
};
using Contour = std::vector<PointF>;

// How much of each pixel the outlines cover, 0..255.
struct CoverageMask {
    int width = 0, height = 0;
    std::vector<uint8_t> cover;  // rows top to bottom

    uint8_t at(int x, int y) const { return cover[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
    uint8_t& at(int x, int y) { return cover[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

// The union of the contours over a width x height area; parts outside it are cut.
CoverageMask rasterizeContours(const std::vector<Contour>& contours, int width, int height);

// Whether a point lies inside the union of the contours (nonzero rule).
bool contoursContain(const std::vector<Contour>& contours, float x, float y);

// The band of the given width centred on a closed contour, with round corners,
// as contours to rasterise: one piece per edge and one per corner.
std::vector<Contour> strokeContour(const Contour& contour, float width);

// An ellipse inscribed in the box, and a box with rounded corners of the given
// diameter, as polygons fine enough that no facet shows.
Contour ellipseContour(float left, float top, float width, float height);
Contour roundRectContour(float left, float top, float width, float height, float diameter);

// Every second pixel of the mask left out (x + y even), as the dithered
// shadow of the plain drawing leaves them: a half-covering shadow.
void checkerMask(CoverageMask& mask);

// Paints through the mask onto target (same size, 0x00RRGGBB): a colour, or
// the pixel of source at the same place (source as large as target).
void fillMask(PixelTarget target, const CoverageMask& mask, uint32_t rrggbb);
void fillMask(PixelTarget target, const CoverageMask& mask, const uint32_t* source, ptrdiff_t sourceStride);

}  // namespace orb
