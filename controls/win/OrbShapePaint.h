#pragma once
// The shape's look on the system's device contexts: shadow and figure, each
// drawn plainly by the system or smoothly by our own rasteriser.
#include "controls/OrbShape.h"
#include "framework/DrawnControl.h"

namespace orb {

class OffscreenBitmap;
struct IntRect;

class ShapePeer final : public DrawnPeer {
public:
    ShapePeer(TOrbShape& shape, HWND parentWindow) : DrawnPeer(shape, parentWindow), shape_(shape) {}
    void paintControl(HDC dc) override;

private:
    enum class Pass { Shadow, Figure };
    void plainPass(OffscreenBitmap& work, const IntRect& rect, Pass pass) const;
    void smoothPass(OffscreenBitmap& work, const IntRect& rect, Pass pass) const;
    void drawCaption(HDC dc, const IntRect& rect) const;

    TOrbShape& shape_;
};

}  // namespace orb
