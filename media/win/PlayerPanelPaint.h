#pragma once
// The skinned player panel on the system's device contexts: each element
// drawn from its part of the skin, the face with the play state, time and
// rates, and the title in the skin's bitmap font or the system's.
#include <memory>
#include <string>

#include "framework/ControlPeers.h"
#include "framework/DrawnControl.h"
#include "media/PlayerSkin.h"

namespace orb {

// The peer of a panel element; none for other controls.
std::unique_ptr<DrawnPeer> PlayerPeerFor(Control& control, HWND parentWindow);

// The window of a music player, which takes files dropped on it; none for other controls.
std::unique_ptr<ChildWindow> PlayerWindowFor(WinControl& control, HWND parentWindow);

// How wide the panel's system font draws a title.
int MeasureSystemTitle(const std::wstring& text);

// The built-in skin's sheets, from the program's resources.
SheetSource ResourceSkinSheets();

}  // namespace orb
