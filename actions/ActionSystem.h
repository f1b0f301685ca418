#pragma once
// What the actions of one main window need from the system: the shell and the
// programs it starts, messages, the password prompt, the popup menu and the
// pointer, the open-file dialog and folders, the window itself, sounds and music, and the picture viewers. The
// main window holds one (TOrbForm::actionSystem); the Windows layer gives the
// real one, tests give a fake that writes the calls down.
#include <cstdint>
#include <string>
#include <vector>

#include "actions/FolderEntry.h"

namespace orb {

class Control;
class TAudioData;
class TOrbActionControl;
class TWaveData;

struct ElevatedLaunch {
    bool started = false;
    intptr_t instance = 0;   // the shell's result value; 32 or less is an error code
    uint32_t lastError = 0;  // 1223: the user cancelled the elevation prompt
};

class ActionSystem {
public:
    virtual ~ActionSystem() = default;

    virtual uint32_t windowsMajorVersion() const = 0;
    // The shell's execute with the main window as owner; an empty verb is the
    // default verb. The result is an error code when it is 32 or less.
    virtual intptr_t shellExecute(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                                  const std::wstring& directory, int showCommand) = 0;
    virtual ElevatedLaunch shellExecuteElevated(const std::wstring& file, const std::wstring& parameters,
                                                const std::wstring& directory, int showCommand) = 0;
    // Starts a program in the current folder, owned by no window; true when it
    // started. With wait, returns when it has ended: the menu keeps painting
    // meanwhile, clicks and keys wait.
    virtual bool launchProgram(const std::wstring& file, const std::wstring& parameters, int showCommand,
                               bool wait) = 0;

    // The operating system's message box; flags 0x30 warning, 0x40 information.
    virtual void systemMessage(const std::wstring& text, const std::wstring& title, uint32_t flags) = 0;
    // The menu's own skinned message box.
    virtual void menuMessage(const std::wstring& text) = 0;
    // An error that ends an action, shown the way the program shows unexpected failures.
    virtual void reportFailure(const std::wstring& text) = 0;
    // The masked password prompt; false when the user cancelled. text is the
    // initial text going in and what was typed coming out.
    virtual bool askPassword(const std::wstring& title, const std::wstring& prompt, std::wstring& text) = 0;
    // The captions as a menu below the control, or at the pointer; the chosen
    // index, -1 when none was chosen.
    virtual int showPopupMenu(const Control& control, const std::vector<std::wstring>& captions, bool atPointer) = 0;
    virtual bool pointerInside(const Control& control) = 0;
    // A menu at the pointer whose captions show as written (an "&" is no
    // accelerator); an empty caption is a separator, checked the item with
    // the check mark or -1. The chosen index, -1 when none was chosen.
    virtual int chooseFromMenu(const Control& control, const std::vector<std::wstring>& captions, int checked) = 0;
    // The system's open-file dialog over the window. filter is pairs of a
    // text and its patterns, all joined by "|"; the chosen files, in the
    // dialog's order, none when cancelled.
    virtual std::vector<std::wstring> chooseFiles(const std::wstring& filter, bool several) = 0;
    // The entries of a folder ("\"-terminated) as the file system lists them; none for no folder.
    virtual std::vector<FolderEntry> listFolder(const std::wstring& folder) = 0;

    virtual void minimize() = 0;
    // Closes the main window once the click that asked for it has finished.
    virtual void close() = 0;
    // Ejects the disc in the drive once menuhost has ended; nothing for a drive that is no CD.
    virtual void ejectDisc(wchar_t driveLetter) = 0;

    // A wave sound from memory; with wait, returns when it has finished.
    virtual void playSound(const TWaveData& sound, bool wait) = 0;
    virtual bool musicPlaying(TAudioData& music) = 0;
    // Music that is still playing is not restarted.
    virtual void playMusic(TAudioData& music, bool loop) = 0;
    virtual void stopMusic(TAudioData& music) = 0;

    // The picture viewer with the control's SP_ settings.
    virtual void showPicture(const TOrbActionControl& control) = 0;
    // The slide show of the pictures in folder with the control's SS_ settings;
    // false when the folder holds none to show, and nothing was shown.
    virtual bool runSlideShow(const TOrbActionControl& control, const std::wstring& folder) = 0;
};

}  // namespace orb
