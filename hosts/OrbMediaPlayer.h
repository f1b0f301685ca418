#pragma once
// A page control that plays audio and video through the system's media player
// control. Control-interaction actions find it by its IAName and open, play,
// pause and stop the media.
#include <cstdint>
#include <string>

#include "core/Control.h"

namespace orb {

enum class TOrbMediaPlayerControlBarStyle : int32_t { ambFull, ambMini, ambNone };
const EnumType& mediaPlayerControlBarStyleType();

class TOrbMediaPlayer : public WinControl {
public:
    explicit TOrbMediaPlayer(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override;

    // A file or address with macros; "[AUDIO CD]" in any letter case means the disc's tracks.
    std::wstring url;
    bool autoStart = false;
    // With AutoStart: wait until the control's page is first shown.
    bool autoStartWhenShowing = true;
    bool autoPause = false;
    // Repeat the media (up to 999 plays) instead of playing it once.
    bool autoRewind = false;
    TOrbMediaPlayerControlBarStyle controlBarStyle = TOrbMediaPlayerControlBarStyle::ambFull;
    bool showMenu = true, stretchToFit = false;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

    // Run-time state: auto-start has happened; the preparation at form show is running.
    bool started = false, preparing = false;

private:
    bool designMode_ = false;
};

}  // namespace orb
