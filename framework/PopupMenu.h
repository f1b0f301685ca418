#pragma once
// A popup menu of plain text items, shown until the user chooses one or leaves it.
#include <string>
#include <vector>

#include "framework/Win32.h"

namespace orb {

// Shows the captions at a screen point for the owner window; the chosen
// index, -1 when nothing was chosen.
int TrackTextMenu(HWND owner, POINT at, const std::vector<std::wstring>& captions);
// The same with captions shown as written ("&" no accelerator), empty ones
// as separators, and the item checked (-1 for none) with the check mark.
int TrackCheckedMenu(HWND owner, POINT at, const std::vector<std::wstring>& captions, int checked);

}  // namespace orb
