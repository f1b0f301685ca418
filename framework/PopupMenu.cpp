#include "framework/PopupMenu.h"

#include "framework/Handles.h"

namespace orb {

int TrackTextMenu(HWND owner, POINT at, const std::vector<std::wstring>& captions) {
    MenuHandle menu(CreatePopupMenu());
    if (!menu || !owner) return -1;
    // Command 0 means "nothing chosen", so items count from 1.
    for (size_t i = 0; i < captions.size(); ++i) AppendMenuW(menu.get(), MF_STRING, i + 1, captions[i].c_str());
    auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    return chosen == 0 ? -1 : static_cast<int>(chosen - 1);
}

}  // namespace orb
