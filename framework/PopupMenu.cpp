/*
 * Shows a popup menu of captions at a point and returns the zero-based index of the chosen item.
 * It returns -1 when nothing is chosen, or when the menu or the owner is missing. Item ids are
 * indices plus one. TrackCheckedMenu also turns empty captions into separators, checks one item
 * and doubles ampersands so they show as text.
 */
#include "framework/PopupMenu.h"

#include "framework/Handles.h"

namespace orb {

namespace {

// Command 0 means "nothing chosen", so items count from 1.
int track(const MenuHandle& menu, HWND owner, POINT at) {
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND to the owner;
    // TPM_RIGHTBUTTON lets the right button choose too.
    auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    // The third item has id 3 and comes back as index 2.
    return chosen == 0 ? -1 : static_cast<int>(chosen - 1);
}

}  // namespace

int TrackTextMenu(HWND owner, POINT at, const std::vector<std::wstring>& captions) {
    MenuHandle menu(CreatePopupMenu());
    if (!menu || !owner) return -1;
    // Here ampersands in captions are left as they are, so they mark mnemonics.
    for (size_t i = 0; i < captions.size(); ++i) AppendMenuW(menu.get(), MF_STRING, i + 1, captions[i].c_str());
    return track(menu, owner, at);
}

int TrackCheckedMenu(HWND owner, POINT at, const std::vector<std::wstring>& captions, int checked) {
    MenuHandle menu(CreatePopupMenu());
    if (!menu || !owner) return -1;
    for (size_t i = 0; i < captions.size(); ++i) {
        if (captions[i].empty()) {
            // A separator still uses up its index: for captions {"A", "", "B"}, choosing B returns
            // 2.
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        std::wstring shown;
        for (wchar_t c : captions[i]) {
            shown += c;
            // A doubled ampersand shows as one: "R&D" is shown as written, with no underlined D.
            if (c == L'&') shown += L'&';
        }
        // A checked value of -1, or any index outside the list, checks nothing.
        const UINT flags = MF_STRING | (static_cast<int>(i) == checked ? MF_CHECKED : 0);
        AppendMenuW(menu.get(), flags, i + 1, shown.c_str());
    }
    return track(menu, owner, at);
}

}  // namespace orb
