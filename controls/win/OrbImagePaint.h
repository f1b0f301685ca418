#pragma once
// The image's look on the system's device contexts, and the timer that steps
// an animated GIF through its frames while the image shows.
#include "controls/OrbImage.h"
#include "framework/DrawnControl.h"
#include "framework/UiTimer.h"

namespace orb {

class ImagePeer final : public DrawnPeer {
public:
    ImagePeer(TOrbImage& image, HWND parentWindow);
    void paintControl(HDC dc) override;
    void changed(ControlChange what) override;

private:
    void drawContent(HDC dc, HDC background);
    void drawFrame(HDC dc, const Bitmap32& frame);
    void drawStill(HDC dc);
    // Runs the animation exactly while it can be seen.
    void followAnimation();
    void step();

    TOrbImage& image_;
    HWND parent_;
    UiTimer animation_;
};

}  // namespace orb
