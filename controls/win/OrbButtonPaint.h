#pragma once
// The button's look on the system's device contexts.
#include "controls/OrbButton.h"
#include "framework/DrawnControl.h"

namespace orb {

class ButtonPeer final : public DrawnPeer {
public:
    ButtonPeer(TOrbButton& button, HWND parentWindow) : DrawnPeer(button, parentWindow), button_(button) {}
    void paintControl(HDC dc) override;

private:
    const TOrbButton& button_;
};

}  // namespace orb
