#include "hosts/OrbTextAnimator.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace orb {

const EnumType& textAnimatorStyleType() {
    static const EnumType t{"TOrbTextAnimatorStyle", {"ataAll", "ataRandom", "ataWave", "ataWind"}};
    return t;
}

namespace {
// Each animator pulses in its own way from the moment it is made.
uint32_t clockSeed() { return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()); }
}  // namespace

TOrbTextAnimator::TOrbTextAnimator(Component* owner) : TOrbStaticActionControl(owner), random_(clockSeed()) {
    font().name = "Times New Roman";
    font().setSize(10);
    font().style = 1u << 0;  // fsBold
    parentFont = false;
    font().onChange = [this] { prepare(true); };
    prepare(true);
}

TOrbTextAnimator::~TOrbTextAnimator() {
    // The timer goes with the peer, before the characters it steps.
    setPeer(nullptr);
    font().onChange = nullptr;
}

void TOrbTextAnimator::prepare(bool remeasure) {
    pulse_.start(style_, caption().size(), swing_, random_);
    if (remeasure) {
        measured_ = false;
        notify(ControlChange::Font);  // the platform side measures again
    }
    repaint();
}

void TOrbTextAnimator::setCharacterExtents(std::vector<int> widths, int lineHeight) {
    widths_ = std::move(widths);
    widths_.resize(caption().size(), 0);
    totalWidth_ = std::accumulate(widths_.begin(), widths_.end(), 0);
    // Nothing to show has no height either.
    lineHeight_ = caption().empty() ? 0 : lineHeight;
    measured_ = true;
    fitSize();
}

void TOrbTextAnimator::fitSize() {
    if (loading() || !measured_ || fitting_) return;
    fitting_ = true;
    TOrbStaticActionControl::setBounds(left(), top(), totalWidth_, lineHeight_);
    fitting_ = false;
}

void TOrbTextAnimator::setBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TOrbStaticActionControl::setBounds(left, top, width, height);
    fitSize();
}

void TOrbTextAnimator::loaded() {
    TOrbStaticActionControl::loaded();
    fitSize();
}

void TOrbTextAnimator::setStyle(TOrbTextAnimatorStyle v) {
    // The sizes stay: only where the characters start their pulse changes.
    if (v == style_) return;
    style_ = v;
    prepare(false);
}

void TOrbTextAnimator::setSwing(int32_t v) {
    // Below five points the pulse would barely show.
    if (v == swing_) return;
    swing_ = std::max(v, 5);
    prepare(true);
}

void TOrbTextAnimator::setSpeed(int32_t v) {
    // The next frame picks up the interval; nothing to repaint.
    if (v == speed_) return;
    speed_ = std::clamp(v, 1, 100);
}

// The platform side starts its colour cycle again when the pair changes.
void TOrbTextAnimator::setBeginColor(Color v) { beginColor_ = v; }

void TOrbTextAnimator::setEndColor(Color v) { endColor_ = v; }

void TOrbTextAnimator::setOpacity(int32_t v) {
    if (v == opacity_) return;
    opacity_ = std::clamp(v, 0, 100);
    repaint();
}

void TOrbTextAnimator::setTextMode(TOrbTextRenderMode v) {
    if (v == textMode_) return;
    textMode_ = v;
    prepare(true);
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
