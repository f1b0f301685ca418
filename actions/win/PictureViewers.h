#pragma once
// The two viewers an action opens over the menu: one picture, and a slide
// show of the pictures in a folder, each with the clicked control's settings.
#include <string>

namespace orb {

class TOrbActionControl;
class TOrbForm;

void ShowPicture(TOrbForm& form, const TOrbActionControl& control);
// False when the folder holds no picture to show: then no window opens.
bool RunSlideShow(TOrbForm& form, const TOrbActionControl& control, const std::wstring& folder);

}  // namespace orb
