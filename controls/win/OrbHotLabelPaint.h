#pragma once
// The hot label's look on the system's device contexts: the caption centred
// in the colour of the present state, with the style's outline, underline,
// frame or background.
#include "controls/OrbHotLabel.h"
#include "framework/DrawnControl.h"

namespace orb {

class HotLabelPeer final : public DrawnPeer {
public:
    HotLabelPeer(TOrbHotLabel& label, HWND parentWindow);
    void paintControl(HDC dc) override;
    void changed(ControlChange what) override;

private:
    // With AutoSize: the caption's size, and room for the outline or frame.
    void fit();

    TOrbHotLabel& label_;
    bool fitting_ = false;
};

}  // namespace orb
