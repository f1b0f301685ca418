#pragma once
// The Windows side of every drawn control kind, chosen by the control's class.
#include <memory>

#include "framework/DrawnControl.h"

namespace orb {

// The peer that draws the control; none for a kind that draws nothing (yet).
std::unique_ptr<DrawnPeer> DrawnPeerFor(Control& control, HWND parentWindow);

}  // namespace orb
