#pragma once
// The button's look on the system's device contexts.
#include "controls/OrbButton.h"
#include "framework/DrawnControl.h"

namespace orb {

// A raised one-pixel frame on the outermost pixels, sunken while pressed.
void drawButtonBevel(HDC dc, int width, int height, bool sunken);

class ButtonPeer final : public DrawnPeer {
public:
    ButtonPeer(TOrbButton& button, HWND parentWindow) : DrawnPeer(button, parentWindow), button_(button) {}
    void paintControl(HDC dc) override;

private:
    const TOrbButton& button_;
};

}  // namespace orb
