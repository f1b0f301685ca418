#pragma once
// A caption whose characters pulse in size while their colours cycle between
// two colours, on a timer. It sizes itself to its text and shows what lies
// beneath it; a click runs its action like any label's.
#include <cstdint>
#include <string>
#include <vector>

#include "actions/OrbStaticActionControl.h"
#include "graphics/OrbTypes.h"
#include "hosts/TextAnimation.h"

namespace orb {

const EnumType& textAnimatorStyleType();

class TOrbTextAnimator : public TOrbStaticActionControl {
public:
    explicit TOrbTextAnimator(Component* owner);
    ~TOrbTextAnimator() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
    void loaded() override;
    // The control keeps the size of its text: a resize snaps back.
    void setBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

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

    // The characters' advances at the largest size and the height of a line,
    // which only the platform can measure: asked for again after the caption,
    // font, swing or text mode changed.
    bool measured() const { return measured_; }
    void setCharacterExtents(std::vector<int> widths, int lineHeight);
    const std::vector<int>& characterWidths() const { return widths_; }
    int totalWidth() const { return totalWidth_; }
    int lineHeight() const { return lineHeight_; }
    // The point size characters are measured at: the font's plus the swing, less one.
    int32_t largestSize() const { return font().size() + swing_ - 1; }
    // Size offsets in points, one per character of the caption.
    const std::vector<int>& offsets() const { return pulse_.offsets(); }
    // One tick of the timer: every character two points on.
    void step() { pulse_.step(swing_); }

protected:
    void captionChanged() override { prepare(true); }

private:
    void prepare(bool remeasure);
    void fitSize();

    SeededRandom random_;
    CharacterPulse pulse_;
    std::vector<int> widths_;
    int totalWidth_ = 0, lineHeight_ = 0;
    bool measured_ = false, fitting_ = false;

    TOrbTextAnimatorStyle style_ = TOrbTextAnimatorStyle::ataRandom;
    int32_t swing_ = 20, speed_ = 50;
    Color beginColor_ = 0x0000FFFF, endColor_ = 0x000000FF;
    int32_t opacity_ = 100;
    TOrbTextRenderMode textMode_ = TOrbTextRenderMode::atmSystemDefault;
};

}  // namespace orb
