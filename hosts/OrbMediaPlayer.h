#pragma once
// A page control that plays audio and video through the system's media player
// control (the current one, or else the older 6.4 one). Control-interaction
// actions find it by its IAName and open, play, pause and stop the media.
#include <cstdint>
#include <string>

#include "core/Control.h"
#include "hosts/HostedView.h"

namespace orb {

enum class TOrbMediaPlayerControlBarStyle : int32_t { ambFull, ambMini, ambNone };
const EnumType& mediaPlayerControlBarStyleType();

class TOrbMediaPlayer : public HostedView {
public:
    explicit TOrbMediaPlayer(Component* owner);
    ~TOrbMediaPlayer() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    bool designMode() const override { return designMode_; }
    // Every assignment reloads the player, even with the same value.
    void setDesignMode(bool v) override;
    TOrbMediaPlayerControlBarStyle controlBarStyle() const { return controlBarStyle_; }
    void setControlBarStyle(TOrbMediaPlayerControlBarStyle v);
    bool stretchToFit() const { return stretchToFit_; }
    void setStretchToFit(bool v);
    // The older 6.4 player is the one in use.
    bool olderPlayer() const { return kind_ == HostedKind::MediaPlayer6; }
    bool coversBackground() const override { return hosted() && !olderPlayer(); }

    // What control-interaction actions ask; nothing happens without a player.
    void open(const std::wstring& address);
    void play();
    void pause();
    void toggle();
    void stop();
    void fullScreen();
    void interact(std::wstring_view verb, const std::wstring& parameter) override;
    void formShown() override;

    // A file or address with macros; "[AUDIO CD]" in any letter case means the disc's tracks.
    std::wstring url;
    bool autoStart = false;
    // With AutoStart: wait until the control's page is first shown.
    bool autoStartWhenShowing = true;
    bool autoPause = false;
    // Repeat the media (up to 999 plays) instead of playing it once.
    bool autoRewind = false;
    bool showMenu = true;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

    // Run-time state: auto-start has happened; the preparation at form show is running.
    bool started = false, preparing = false;

protected:
    TextId missingTextId() const override { return TextId::NoWMPMessage; }
    const wchar_t* downloadAddress() const override;
    void showingChanged() override;

private:
    void applyControlBarStyle();
    void selectDiscPlaylist();
    int32_t playState();
    bool pausedState(int32_t state) const { return state == (olderPlayer() ? 1 : 2); }
    bool playingState(int32_t state) const { return state == (olderPlayer() ? 2 : 3); }
    // A method of the current player's transport ("controls"), guarded.
    void transport(std::string_view method);

    HostedKind kind_ = HostedKind::MediaPlayer7;
    TOrbMediaPlayerControlBarStyle controlBarStyle_ = TOrbMediaPlayerControlBarStyle::ambFull;
    bool stretchToFit_ = false;
    bool designMode_ = false;
};

}  // namespace orb
