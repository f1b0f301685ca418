#pragma once
// Pictures loaded from files and looked at: kind by extension, transparency,
// the 32-bit image a picture becomes, and the opaque part of it.
#include <string>
#include <vector>

#include "core/Picture.h"
#include "graphics/Bitmap32.h"
#include "graphics/PixelRoutines.h"

namespace orb {

// Replaces the picture's graphic by the file's, of the kind its extension names.
// Throws OrbError "Unknown picture file extension (.ext)" or the load's error;
// the picture then keeps what it had. fileName is project text.
void LoadPictureFromFile(Picture& picture, const std::wstring& fileName);

bool IsTransparentGif(const Picture& picture);
bool IsTransparentPng(const Picture& picture);  // a transparent colour or an alpha channel
bool IsAlphaPng(const Picture& picture);        // partial transparency only

// The graphic as straight-alpha ARGB: PNG and GIF with their transparency,
// every other kind opaque. Empty when the graphic is empty or not decodable here.
Bitmap32 PictureToRGBA(const Graphic& graphic);

// The picture as it shows on a per-pixel-alpha window: only a PNG with an
// alpha channel (grey or colour with alpha) and partial transparency gives
// one, straight alpha, colours as stored. False leaves image alone.
bool AlphaPngToImage(const Graphic& graphic, Bitmap32& image);

// The runs of pixels of an image that are not fully transparent.
std::vector<IntRect> visibleRuns(const Bitmap32& image);

// The opaque runs of a picture for a window region: transparent pixels of a GIF
// or PNG, or else every pixel of the top-left pixel's colour, are left out.
std::vector<IntRect> pictureRegionRuns(const Graphic& graphic);

}  // namespace orb
