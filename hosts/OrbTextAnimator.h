#pragma once
// A caption whose characters pulse in size while their colours cycle between
// two colours, on a timer. It sizes itself to its text and shows what lies
// beneath it; a click runs its action like any label's.
#include <cstdint>
#include <string>

#include "actions/OrbStaticActionControl.h"
#include "graphics/OrbTypes.h"

namespace orb {

// How the characters' size offsets start.
enum class TOrbTextAnimatorStyle : int32_t { ataAll, ataRandom, ataWave, ataWind };

const EnumType& textAnimatorStyleType();

class TOrbTextAnimator : public TOrbStaticActionControl {
public:
    explicit TOrbTextAnimator(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    TOrbTextAnimatorStyle style() const { return style_; }
    void setStyle(TOrbTextAnimatorStyle v);
    int32_t swing() const { return swing_; }
    void setSwing(int32_t v);
    int32_t speed() const { return speed_; }
    void setSpeed(int32_t v);
    Color beginColor() const { return beginColor_; }
    void setBeginColor(Color v);
    Color endColor() const { return endColor_; }
    void setEndColor(Color v);
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);
    TOrbTextRenderMode textMode() const { return textMode_; }
    void setTextMode(TOrbTextRenderMode v);

    // Milliseconds between two frames: faster speeds tick sooner.
    int32_t timerInterval() const { return 201 - 2 * speed_; }

private:
    TOrbTextAnimatorStyle style_ = TOrbTextAnimatorStyle::ataRandom;
    int32_t swing_ = 20, speed_ = 50;
    Color beginColor_ = 0x0000FFFF, endColor_ = 0x000000FF;
    int32_t opacity_ = 100;
    TOrbTextRenderMode textMode_ = TOrbTextRenderMode::atmSystemDefault;
};

}  // namespace orb
