#pragma once
// The music player a project places on a page: a skinned panel of fixed size
// wired to one music engine. A project sets its playlist, skin, volume and
// switches; control-interaction actions find it by IAName and drive its engine.
#include <cstdint>
#include <string>
#include <vector>

#include "actions/FolderEntry.h"
#include "actions/InteractionTarget.h"
#include "app/OrbData.h"
#include "core/Control.h"
#include "core/StringList.h"
#include "media/MusicEngine.h"
#include "media/PlayerPanel.h"

namespace orb {

// The title the panel shows for a track: its tag title, or its file name
// without folder and extension; the artist before it; its length after it.
std::wstring playerTrackTitle(const std::wstring& title, const std::wstring& artist, const std::wstring& fileName,
                              int32_t durationSeconds);
// Whether a dropped file is one the player takes (fewer kinds than the open dialog offers).
bool isDroppableMusicFile(const std::wstring& name);
// The skin menu's entries for the archive files of a skin folder: names
// without extension, sorted without regard to case; hidden files left out.
std::vector<std::wstring> skinMenuCaptions(const std::vector<std::wstring>& archiveFileNames);

// What a drop on the player plays: supported files as they are, the
// supported files of folders and their subfolders depth first in the order
// listed (a drive's root without its subfolders). Bounded, so that a folder
// linked into itself cannot hold the menu.
class ActionSystem;
std::vector<std::wstring> collectDroppedMusic(const std::vector<FolderEntry>& dropped, ActionSystem& folders);

class TOrbAudierePlayer : public TWA2SkinUI, public InteractionTarget {
public:
    explicit TOrbAudierePlayer(Component* owner);
    ~TOrbAudierePlayer() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    bool usesAudioLibrary() const override { return true; }
    // The main window shows for the first time: the playlist is loaded, and
    // played when AutoPlay says so.
    void formShown() override;

    // The engine, made at first need; none where no engine is installed.
    MusicEngine* engine();
    // The transport verbs of control-interaction actions, on the engine.
    void interact(std::wstring_view verb, const std::wstring& parameter) override;
    // While the engine plays: the time shown follows it, five times a second.
    bool wantsDisplayTicks() const { return engine_ && engine_->state() == PlayerState::Playing; }
    void displayTick();

    // The title buttons and the switches hold these settings themselves.
    bool enableBtnMin() const { return minimize.enabled(); }
    void setEnableBtnMin(bool v) { minimize.setEnabled(v); }
    bool enableBtnClose() const { return close.enabled(); }
    void setEnableBtnClose(bool v) { close.setEnabled(v); }
    int32_t volume() const { return volume_; }
    void setVolume(int32_t v);
    bool random() const { return shuffle.value(); }
    void setRandom(bool v);
    bool loop() const { return repeat.value(); }
    void setLoop(bool v);
    // What the playlist's order becomes: 0 in order, 1 shuffled, 2 repeating.
    // Shuffle wins when both switches are on.
    int32_t playMode() const { return random() ? 1 : loop() ? 2 : 0; }
    const std::wstring& idleTitle() const { return idleTitle_; }
    void setIdleTitle(const std::wstring& v);
    // A skin folder is what the options button offers, so it enables the button.
    const std::wstring& skinPath() const { return skinPath_; }
    void setSkinPath(const std::wstring& v) {
        store(skinPath_, v);
        options.setEnabled(optionsButtonEnabled());
    }
    bool optionsButtonEnabled() const { return !skinPath_.empty(); }

    // The owning main window's mode: the player keeps none of its own.
    bool designMode() const;
    void setDesignMode(bool v) override {
        acceptsDroppedFiles_ = !v;
        repaint();
    }
    // Files and folders dropped on the running menu go to the playlist.
    bool acceptsDroppedFiles() const { return acceptsDroppedFiles_; }
    // Paths dropped on the panel, each marked when it is a folder: what they
    // hold that the player takes is played from the start.
    void filesDropped(const std::vector<FolderEntry>& dropped);

    // The skins of the skin folder as a menu at the pointer, the project's
    // own first; nothing when the folder has no skin archives.
    void openSkinMenu();
    // The project's skin archive, or the built-in skin when it has none.
    void applySkinData();
    // The name of the skin chosen from the menu; empty for the project's.
    const std::wstring& currentSkinName() const { return currentSkin_; }
    // The open-file dialog: one file chosen plays at once, several replace the playlist.
    void openFiles();
    void panelPressed(MouseButton button) override;

    // The player moves its window when dragged by its bare surface.
    bool wmHandle = false;
    // One skin archive kept in the project; empty means the built-in skin.
    TCustomData skinData;
    // Tracks and playlist files loaded when the menu first shows.
    WideStringList playList;
    std::wstring iaName;
    bool autoPlay = false;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

private:
    void repaint() { notify(ControlChange::Repaint); }
    // What the panel shows of the engine's track, or the idle title when stopped.
    void showTrack();
    void wireElements();
    // The switches' settings reach the engine's playlist.
    void applyPlayMode();
    // The main window's actions, when the player stands on one.
    ActionSystem* actionSystem() const;
    void playFiles(const std::vector<std::wstring>& files);
    template <class T>
    void store(T& member, const T& value) {
        if (member == value) return;
        member = value;
        repaint();
    }

    int32_t volume_ = 100;
    std::wstring idleTitle_ = L"LUMORACRAFT";
    std::wstring skinPath_;
    std::wstring currentSkin_;
    bool acceptsDroppedFiles_ = true;
    std::unique_ptr<MusicEngine> engine_;
    bool engineTried_ = false;
};

}  // namespace orb
