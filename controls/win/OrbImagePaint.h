#pragma once
// The image's look on the system's device contexts, and the timer that steps
// an animated GIF through its frames while the image shows.
#include <memory>
#include <vector>

#include "controls/OrbImage.h"
#include "framework/DrawnControl.h"
#include "framework/UiTimer.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

class ImagePeer final : public DrawnPeer {
public:
    ImagePeer(TOrbImage& image, HWND parentWindow);
    void paintControl(HDC dc) override;
    void changed(ControlChange what) override;

private:
    void drawContent(HDC dc, HDC background);
    void drawFrame(HDC dc, size_t index);
    // Frame index made ready for the system once per picture, not once per paint.
    const PreparedImage& prepared(size_t index);
    void drawStill(HDC dc);
    // Runs the animation exactly while it can be seen.
    void followAnimation();
    void step();

    TOrbImage& image_;
    HWND parent_;
    UiTimer animation_;
    std::vector<std::unique_ptr<PreparedImage>> prepared_;
    const DecodedPicture* preparedFor_ = nullptr;
    bool preparedTransparent_ = false;
};

}  // namespace orb
