#include "hosts/OrbMediaPlayer.h"

#include <memory>

namespace orb {

const EnumType& mediaPlayerControlBarStyleType() {
    static const EnumType t{"TOrbMediaPlayerControlBarStyle", {"ambFull", "ambMini", "ambNone"}};
    return t;
}

TOrbMediaPlayer::TOrbMediaPlayer(Component* owner) : WinControl(owner) { setBounds(left(), top(), 301, 241); }

void TOrbMediaPlayer::setDesignMode(bool v) {
    // No early return: every assignment reloads the player, even with the same value.
    designMode_ = v;
    // Back in run mode the media may auto-start once more.
    if (v) started = false;
    notify(ControlChange::Cursor);
}

const ClassInfo& TOrbMediaPlayer::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbMediaPlayer;
        ClassBuilder<C> b("TOrbMediaPlayer", &WinControl::staticClass());
        b.wide("URL", &C::url);
        b.boolean("AutoStart", &C::autoStart);
        b.boolean("AutoStartWhenShowing", &C::autoStartWhenShowing, true);
        b.boolean("AutoPause", &C::autoPause);
        b.boolean("AutoRewind", &C::autoRewind);
        b.enumeration("ControlBarStyle", &C::controlBarStyle, mediaPlayerControlBarStyleType());
        b.boolean("ShowMenu", &C::showMenu, true);
        b.boolean("StretchToFit", &C::stretchToFit);
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.wide("IAName", &C::iaName);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
