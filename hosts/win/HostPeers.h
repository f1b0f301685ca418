#pragma once
// The Windows side of the hosted kinds that paint themselves: the scroll
// text's window and the text animator, with every drawn control below them.
#include <memory>

#include "framework/ControlPeers.h"
#include "framework/DrawnControl.h"

namespace orb {

// The drawn controls' peers, the text animator's among them.
std::unique_ptr<DrawnPeer> DrawnOrHostedPeerFor(Control& control, HWND parentWindow);
// The windows of windowed kinds with a look of their own; none for a plain child window.
std::unique_ptr<ChildWindow> HostedWindowFor(WinControl& control, HWND parentWindow);

}  // namespace orb
