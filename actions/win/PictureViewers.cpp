#include "actions/win/PictureViewers.h"

#include "actions/ActionSystem.h"
#include "actions/OrbActionControl.h"
#include "actions/win/SlideShowForm.h"
#include "app/OrbForm.h"

namespace orb {

// The single picture's viewers are not built yet: until they are, this action shows nothing.
void ShowPicture(TOrbForm&, const TOrbActionControl&) {}

bool RunSlideShow(TOrbForm& form, const TOrbActionControl& control, const std::wstring& folder) {
    SystemFolderLister lister;
    std::wstring root = folder;
    if (root.empty() || root.back() != L'\\') root += L'\\';
    std::vector<std::wstring> files = CollectSlideFiles(root, control.ssRecursive, lister);
    if (files.empty()) return false;
    ActionSystem* system = form.actionSystem();
    // The music plays on through the show whatever the project says about looping.
    if (control.ssPlayBGMusic && system) system->playMusic(form.startupSound, true);
    {
        TfrmSlideShow show(form, std::move(files), root, control);
        show.run();
    }
    if (control.ssStopBGMusic && system) system->stopMusic(form.startupSound);
    return true;
}

}  // namespace orb
