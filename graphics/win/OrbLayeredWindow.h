#pragma once
// Windows whose every pixel has its own opacity: the shaped splash and the
// picture viewer show PNGs with soft edges this way.
#include <cstdint>

#include "core/Picture.h"
#include "framework/Win32.h"
#include "graphics/Bitmap32.h"

namespace orb {

// Whether the system can update a layered window from an image; looked up
// once, since systems before the layered update lack it.
bool LayeredUpdateAvailable();

// Makes the window layered and shows the straight-alpha image on it at the
// window's place, every pixel's alpha scaled by alpha (0..255).
void UpdateLayered(const Bitmap32& image, HWND window, uint8_t alpha);

// The picture on the layered window when it is a PNG with partial
// transparency; false, and the window untouched, otherwise.
bool ShowAlphaPngLayered(const Graphic& graphic, HWND window, uint8_t alpha);

}  // namespace orb
