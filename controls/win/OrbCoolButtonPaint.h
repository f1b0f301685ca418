#pragma once
// The skinned button's look on the system's device contexts: the state image
// of the skin over the page, scaled whole or as a nine-slice, with its alpha
// or key colour, and the caption-and-icon block on top.
#include <memory>

#include "controls/OrbCoolButton.h"
#include "framework/DrawnControl.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/Bitmap32.h"

namespace orb {

class CoolButtonPeer final : public DrawnPeer {
public:
    CoolButtonPeer(TOrbCoolButton& button, HWND parentWindow) : DrawnPeer(button, parentWindow), button_(button) {}
    void paintControl(HDC dc) override;

private:
    // The skin drawn once per change of the picture.
    struct Skin {
        uint32_t version = 0;
        bool made = false;
        int width = 0, height = 0;
        bool alpha = false;                       // a PNG or GIF with transparency: blended by its alpha
        Bitmap32 rgba;                            // for blending
        std::unique_ptr<OffscreenBitmap> bitmap;  // for the system's stretching
    };
    const Skin& skin();
    void skinFace(OffscreenBitmap& face, const Skin& skin) const;

    TOrbCoolButton& button_;
    Skin skin_;
};

}  // namespace orb
