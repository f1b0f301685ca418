#include "hosts/OrbTextAnimator.h"

#include <algorithm>

namespace orb {

const EnumType& textAnimatorStyleType() {
    static const EnumType t{"TOrbTextAnimatorStyle", {"ataAll", "ataRandom", "ataWave", "ataWind"}};
    return t;
}

TOrbTextAnimator::TOrbTextAnimator(Component* owner) : TOrbStaticActionControl(owner) {
    font().name = "Times New Roman";
    font().setSize(10);
    font().style = 1u << 0;  // fsBold
    parentFont = false;
}

void TOrbTextAnimator::setStyle(TOrbTextAnimatorStyle v) {
    if (v == style_) return;
    style_ = v;
    repaint();
}

void TOrbTextAnimator::setSwing(int32_t v) {
    // Below five points the pulse would barely show.
    if (v == swing_) return;
    swing_ = std::max(v, 5);
    repaint();
}

void TOrbTextAnimator::setSpeed(int32_t v) {
    // The next frame picks up the interval; nothing to repaint.
    if (v == speed_) return;
    speed_ = std::clamp(v, 1, 100);
}

void TOrbTextAnimator::setBeginColor(Color v) {
    // The colour cycle carries the change into the following frames.
    beginColor_ = v;
}

void TOrbTextAnimator::setEndColor(Color v) { endColor_ = v; }

void TOrbTextAnimator::setOpacity(int32_t v) {
    if (v == opacity_) return;
    opacity_ = std::clamp(v, 0, 100);
    repaint();
}

void TOrbTextAnimator::setTextMode(TOrbTextRenderMode v) {
    if (v == textMode_) return;
    textMode_ = v;
    repaint();
}

const ClassInfo& TOrbTextAnimator::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbTextAnimator;
        ClassBuilder<C> b("TOrbTextAnimator", &TOrbStaticActionControl::staticClass());
        b.accessor("Style", PropKind::Enum, &C::style, &C::setStyle, TOrbTextAnimatorStyle::ataRandom)
            .withEnum(textAnimatorStyleType());
        b.accessor("Swing", PropKind::Integer, &C::swing, &C::setSwing, 20);
        b.accessor("Speed", PropKind::Integer, &C::speed, &C::setSpeed, 50);
        b.accessor("BeginColor", PropKind::Integer, &C::beginColor, &C::setBeginColor, 0x0000FFFF)
            .withIdents(colorIdents());
        b.accessor("EndColor", PropKind::Integer, &C::endColor, &C::setEndColor, 0x000000FF).withIdents(colorIdents());
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.accessor("TextMode", PropKind::Enum, &C::textMode, &C::setTextMode).withEnum(textRenderModeType());
        publishPopupMenu(b);
        publishDragEvents(b);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
