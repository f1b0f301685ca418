#pragma once
// The system a main window's actions work through on Windows: the shell and
// programs with the window as owner, the system's and the menu's message boxes,
// the password prompt, popup menus, the window itself, the wave player and the
// music values, and the picture viewers. Start-up makes one for the main window.
#include "actions/ActionSystem.h"
#include "framework/Win32.h"
#include "media/win/AudioPlayback.h"

namespace orb {

class TOrbForm;

class WinActionSystem : public ActionSystem {
public:
    // Becomes the form's action system for its lifetime.
    // playSound: how the system's sound player is called; replaceable to watch the calls.
    explicit WinActionSystem(TOrbForm& form, WavePlayer::PlaySoundFn playSound = nullptr);
    ~WinActionSystem() override;
    WinActionSystem(const WinActionSystem&) = delete;
    WinActionSystem& operator=(const WinActionSystem&) = delete;

    uint32_t windowsMajorVersion() const override;
    intptr_t shellExecute(const std::wstring& verb, const std::wstring& file, const std::wstring& parameters,
                          const std::wstring& directory, int showCommand) override;
    ElevatedLaunch shellExecuteElevated(const std::wstring& file, const std::wstring& parameters,
                                        const std::wstring& directory, int showCommand) override;
    bool launchProgram(const std::wstring& file, const std::wstring& parameters, int showCommand, bool wait) override;

    void systemMessage(const std::wstring& text, const std::wstring& title, uint32_t flags) override;
    void menuMessage(const std::wstring& text) override;
    void reportFailure(const std::wstring& text) override;
    bool askPassword(const std::wstring& title, const std::wstring& prompt, std::wstring& text) override;
    int showPopupMenu(const Control& control, const std::vector<std::wstring>& captions, bool atPointer) override;
    bool pointerInside(const Control& control) override;
    int chooseFromMenu(const Control& control, const std::vector<std::wstring>& captions, int checked) override;
    std::vector<std::wstring> chooseFiles(const std::wstring& filter, bool several) override;
    std::vector<FolderEntry> listFolder(const std::wstring& folder) override;

    void minimize() override;
    void close() override;
    void ejectDisc(wchar_t driveLetter) override;

    void playSound(const TWaveData& sound, bool wait) override;
    bool musicPlaying(TAudioData& music) override;
    void playMusic(TAudioData& music, bool loop) override;
    void stopMusic(TAudioData& music) override;

    void showPicture(const TOrbActionControl& control) override;
    bool runSlideShow(const TOrbActionControl& control, const std::wstring& folder) override;

protected:
    // The main window's handle; none before it has one.
    HWND window() const;
    // The operating system's message box over the main window, which system
    // messages and failures end in.
    virtual void messageBox(const std::wstring& text, const std::wstring& title, uint32_t flags);

private:
    TOrbForm& form_;
    WavePlayer waves_;
};

}  // namespace orb
