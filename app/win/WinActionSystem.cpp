/*
 * Carries out a main window's actions on Windows by handing each request to a shell, dialog, menu,
 * media or viewer helper, with the form's window as owner. The constructor registers the object
 * with the form and the destructor withdraws it, so actions reach it only while it exists.
 * window() is looked up on every call, so requests made before the form has a window get a null
 * owner. Window-less controls are placed through their parent's window, in that window's client
 * coordinates.
 */
#include "app/win/WinActionSystem.h"

#include <commdlg.h>

#include "actions/win/OrbAction.h"
#include "actions/win/OrbMsgForm.h"
#include "actions/win/OrbUtils.h"
#include "actions/win/PictureViewers.h"
#include "actions/win/SlideShowForm.h"
#include "app/OrbForm.h"
#include "app/win/OrbModalForm.h"
#include "framework/Application.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"
#include "framework/PopupMenu.h"
#include "framework/SystemLibrary.h"

namespace orb {

namespace {

// The window a window-less control is drawn on.
HWND windowOfParent(const Control& control) {
    // A control without a parent yields null, which each caller turns into -1 or false.
    const WinControl* parent = control.parent();
    return parent ? windowOfComponent(parent) : nullptr;
}

}  // namespace

WinActionSystem::WinActionSystem(TOrbForm& form, WavePlayer::PlaySoundFn playSound) : form_(form), waves_(playSound) {
    form_.setActionSystem(this);
}

WinActionSystem::~WinActionSystem() {
    // Cleared only while the form still points here, so an action system set on the form after
    // this one is left in place.
    if (form_.actionSystem() == this) form_.setActionSystem(nullptr);
}

HWND WinActionSystem::window() const { return windowOfComponent(&form_); }

uint32_t WinActionSystem::windowsMajorVersion() const { return orb::windowsMajorVersion(); }

intptr_t WinActionSystem::shellExecute(const std::wstring& verb, const std::wstring& file,
                                       const std::wstring& parameters, const std::wstring& directory, int showCommand) {
    return ShellExecuteOwned(window(), verb, file, parameters, directory, showCommand);
}

ElevatedLaunch WinActionSystem::shellExecuteElevated(const std::wstring& file, const std::wstring& parameters,
                                                     const std::wstring& directory, int showCommand) {
    return ShellExecuteElevated(window(), file, parameters, directory, showCommand);
}

bool WinActionSystem::launchProgram(const std::wstring& file, const std::wstring& parameters, int showCommand,
                                    bool wait) {
    return StartProgram(file, parameters, showCommand, wait);
}

// Both systemMessage and reportFailure end here, so overriding this one method catches both; the
// box's answer is dropped.
void WinActionSystem::messageBox(const std::wstring& text, const std::wstring& title, uint32_t flags) {
    MessageBoxW(window(), text.c_str(), title.c_str(), flags);
}

void WinActionSystem::systemMessage(const std::wstring& text, const std::wstring& title, uint32_t flags) {
    messageBox(text, title, flags);
}

void WinActionSystem::menuMessage(const std::wstring& text) { ShowMessageBox(&form_, text); }

void WinActionSystem::reportFailure(const std::wstring& text) {
    messageBox(text, Application::instance().title(), MB_ICONERROR);
}

bool WinActionSystem::askPassword(const std::wstring& title, const std::wstring& prompt, std::wstring& text) {
    return InputDialog(&form_, title, prompt, true, text);
}

int WinActionSystem::showPopupMenu(const Control& control, const std::vector<std::wstring>& captions, bool atPointer) {
    HWND owner = windowOfParent(control);
    if (!owner) return -1;
    // The default anchor is the control's bottom-left corner in the parent's client area, e.g.
    // left 10, top 20, height 15 gives (10, 35), which is then converted to screen coordinates;
    // atPointer takes the cursor's screen position instead.
    POINT at{control.left(), control.top() + control.height()};
    if (atPointer)
        GetCursorPos(&at);
    else
        ClientToScreen(owner, &at);
    return TrackTextMenu(owner, at, captions);
}

bool WinActionSystem::pointerInside(const Control& control) {
    HWND owner = windowOfParent(control);
    POINT p;
    if (!owner || !GetCursorPos(&p) || !ScreenToClient(owner, &p)) return false;
    // Half-open on both axes: with left 10 and width 30, x from 10 to 39 is inside and 40 is not.
    return p.x >= control.left() && p.x < control.left() + control.width() && p.y >= control.top() &&
           p.y < control.top() + control.height();
}

int WinActionSystem::chooseFromMenu(const Control& control, const std::vector<std::wstring>& captions, int checked) {
    HWND owner = windowOfParent(control);
    POINT at;
    // Always opens at the pointer; checked is handed to the menu helper to mark that entry.
    if (!owner || !GetCursorPos(&at)) return -1;
    return TrackCheckedMenu(owner, at, captions, checked);
}

std::vector<std::wstring> WinActionSystem::chooseFiles(const std::wstring& filter, bool several) {
    // The dialog's library is not one the program imports: it comes from the system folder when asked for.
    using OpenFn = BOOL(WINAPI*)(OPENFILENAMEW*);
    // Static, so the lookup happens once per process; if it fails, every later call returns no
    // files.
    static const auto open = systemFunction<OpenFn>(L"comdlg32.dll", "GetOpenFileNameW");
    if (!open) return {};
    std::wstring pairs = filter;
    // The filter puts '|' between descriptions and patterns, e.g. "Text|*.txt|All|*.*"; the dialog
    // wants null separators and a list ended by two nulls, which the appended pair provides.
    for (wchar_t& c : pairs)
        if (c == L'|') c = L'\0';
    pairs.append(2, L'\0');
    // Zero-filled, so the dialog proposes no name and the parse below stops at the first empty
    // string; several files get a far larger buffer to hold the folder and every name.
    std::vector<wchar_t> names(several ? 65519 : MAX_PATH, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = window();
    ofn.lpstrFilter = pairs.c_str();
    ofn.lpstrFile = names.data();
    ofn.nMaxFile = static_cast<DWORD>(names.size());
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING |
                (several ? OFN_ALLOWMULTISELECT : 0);
    // Cancel or any dialog failure gives an empty list.
    if (!open(&ofn)) return {};
    // One file: its whole path. Several: the folder, then each name, each ended by a null.
    std::vector<std::wstring> parts;
    // Stops at the empty string that ends the list, or at the buffer's end.
    for (const wchar_t* p = names.data(); p < names.data() + names.size() && *p; p += wcslen(p) + 1)
        parts.emplace_back(p);
    // One part is a single full path, which multi-select also gives when only one file was picked.
    if (parts.size() <= 1) return parts;
    std::wstring folder = parts.front();
    if (folder.back() != L'\\') folder += L'\\';
    std::vector<std::wstring> files;
    for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
    return files;
}

std::vector<FolderEntry> WinActionSystem::listFolder(const std::wstring& folder) {
    return SystemFolderLister().list(folder);
}

void WinActionSystem::minimize() {
    // Sent, not posted: the window is minimized by the time this returns, unlike close.
    if (HWND w = window()) SendMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

// Posted, so that the control that was clicked finishes its click before the
// window and its children go; the eject program waits for the run mutex, not
// for the window.
void WinActionSystem::close() {
    if (HWND w = window()) PostMessageW(w, WM_CLOSE, 0, 0);
}

void WinActionSystem::ejectDisc(wchar_t driveLetter) {
    try {
        EjectDisc(driveLetter);
    } catch (...) {
        // The menu is closing: there is no one left to tell.
    }
}

void WinActionSystem::playSound(const TWaveData& sound, bool wait) { waves_.play(sound, wait); }

// Each music value's playback is reached through playbackOf; these three calls only query, start
// or stop it.
bool WinActionSystem::musicPlaying(TAudioData& music) { return playbackOf(music).isPlaying(); }

void WinActionSystem::playMusic(TAudioData& music, bool loop) { playbackOf(music).play(loop); }

void WinActionSystem::stopMusic(TAudioData& music) { playbackOf(music).stop(); }

void WinActionSystem::showPicture(const TOrbActionControl& control) { ShowPicture(form_, control); }

bool WinActionSystem::runSlideShow(const TOrbActionControl& control, const std::wstring& folder) {
    return RunSlideShow(form_, control, folder);
}

}  // namespace orb
