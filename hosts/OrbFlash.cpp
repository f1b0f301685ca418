#include "hosts/OrbFlash.h"

#include <memory>

namespace orb {

const EnumType& flashQualityType() {
    static const EnumType t{"TOrbFlashQuality", {"afqLow", "afqMedium", "afqHigh"}};
    return t;
}
const EnumType& flashScaleType() {
    static const EnumType t{"TOrbFlashScale", {"afsShowAll", "afsStretch", "afsNoScale"}};
    return t;
}

TOrbFlash::TOrbFlash(Component* owner) : WinControl(owner) { setBounds(left(), top(), 201, 121); }

void TOrbFlash::setMovie(const std::wstring& v) {
    // The player is never handed an empty movie name.
    movie_ = v.empty() ? std::wstring(L" ") : v;
    // A newly opened movie shows in its own colour; white stands for that until
    // the project sets a colour again.
    backgroundColor_ = kClWhite;
}

void TOrbFlash::setBackgroundColor(Color v) {
    backgroundColor_ = v;
    repaint();
}

void TOrbFlash::setBorderWidth(int32_t v) {
    v = v < 0 ? 0 : v;
    if (v == borderWidth_) return;
    borderWidth_ = v;
    // The movie moves inside the new frame.
    repaint();
}

void TOrbFlash::setBorderColor(Color v) {
    if (v == borderColor_) return;
    borderColor_ = v;
    repaint();
}

void TOrbFlash::setDesignMode(bool v) {
    if (v == designMode_) return;
    designMode_ = v;
    notify(ControlChange::Cursor);
}

const ClassInfo& TOrbFlash::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbFlash;
        ClassBuilder<C> b("TOrbFlash", &WinControl::staticClass());
        b.accessor("Movie", PropKind::WideString, &C::movie, &C::setMovie);
        b.accessor("BackgroundColor", PropKind::Integer, &C::backgroundColor, &C::setBackgroundColor, kClWhite);
        b.withIdents(colorIdents());
        b.enumeration("Quality", &C::quality, flashQualityType(), TOrbFlashQuality::afqHigh);
        b.enumeration("Scale", &C::scale, flashScaleType());
        b.boolean("Play", &C::play, true);
        b.boolean("Loop", &C::loop);
        b.boolean("ShowMenu", &C::showMenu, true);
        b.boolean("AutoPause", &C::autoPause);
        b.accessor("BorderWidth", PropKind::Integer, &C::borderWidth, &C::setBorderWidth, 1);
        b.accessor("BorderColor", PropKind::Integer, &C::borderColor, &C::setBorderColor, 0xFFCF90);
        b.withIdents(colorIdents());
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
