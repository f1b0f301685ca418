#include "controls/win/DrawnPeers.h"

#include "controls/win/OrbButtonPaint.h"

namespace orb {

std::unique_ptr<DrawnPeer> DrawnPeerFor(Control& control, HWND parentWindow) {
    if (auto* button = dynamic_cast<TOrbButton*>(&control)) return std::make_unique<ButtonPeer>(*button, parentWindow);
    return nullptr;
}

}  // namespace orb
