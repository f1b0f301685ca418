#include "media/OrbAudierePlayer.h"

#include "app/OrbForm.h"

namespace orb {

TOrbAudierePlayer::TOrbAudierePlayer(Component* owner) : WinControl(owner) {
    setBounds(left(), top(), kWidth, kHeight);
}

void TOrbAudierePlayer::setBounds(int32_t left, int32_t top, int32_t, int32_t) {
    WinControl::setBounds(left, top, kWidth, kHeight);
}

bool TOrbAudierePlayer::designMode() const {
    auto* form = dynamic_cast<const TOrbForm*>(owner());
    return form && form->designMode();
}

const ClassInfo& TOrbAudierePlayer::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbAudierePlayer;
        ClassBuilder<C> b("TOrbAudierePlayer", &WinControl::staticClass());
        b.boolean("WMHandle", &C::wmHandle);
        b.accessor("EnableBtnMin", PropKind::Bool, &C::enableBtnMin, &C::setEnableBtnMin);
        b.accessor("EnableBtnClose", PropKind::Bool, &C::enableBtnClose, &C::setEnableBtnClose);
        b.accessor("Volume", PropKind::Integer, &C::volume, &C::setVolume, 100);
        b.accessor("Random", PropKind::Bool, &C::random, &C::setRandom);
        b.accessor("Loop", PropKind::Bool, &C::loop, &C::setLoop);
        b.accessor("IdleTitle", PropKind::WideString, &C::idleTitle, &C::setIdleTitle, L"LUMORACRAFT");
        b.accessor("SkinPath", PropKind::WideString, &C::skinPath, &C::setSkinPath);
        b.object("SkinData", &C::skinData, TCustomData::staticClass());
        b.object("PlayList", &C::playList, WideStringList::staticClass());
        b.wide("IAName", &C::iaName);
        b.boolean("AutoPlay", &C::autoPlay);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
