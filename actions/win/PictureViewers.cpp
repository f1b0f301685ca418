#include "actions/win/PictureViewers.h"

namespace orb {

// The viewers' windows are not built yet: until they are, these actions show nothing.
void ShowPicture(TOrbForm&, const TOrbActionControl&) {}

void RunSlideShow(TOrbForm&, const TOrbActionControl&, const std::wstring&) {}

}  // namespace orb
