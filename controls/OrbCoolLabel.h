#pragma once
// Display text with effects: a highlight copy, an outline, a shadow (one copy,
// extruded or fading), glyphs filled by a gradient or a tiled picture, and an
// opacity. The cool label is one line that may be rotated; the cool text wraps
// inside the control. Both can carry an action, but neither changes its look
// under the mouse.
#include <cstdint>
#include <vector>

#include "actions/OrbStaticActionControl.h"
#include "core/Picture.h"
#include "graphics/OrbGradFill.h"
#include "graphics/OrbTypes.h"
#include "graphics/PixelRoutines.h"

namespace orb {

enum class TOrbCoolLabelShadowStyle : int32_t { acsNormal, acsExtrude, acsSoft };
enum class TOrbCoolLabelStyle : int32_t { aclNormal, aclHighLight, aclOutLine };

const EnumType& coolLabelShadowStyleType();
const EnumType& coolLabelStyleType();

// Where the text goes in the control, for a caption that measures tw x th
// before any turn.
struct CoolTextLayout {
    int32_t boxWidth = 0, boxHeight = 0;               // the text's box, turned
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // room the effects take beside it
    int32_t originX = 0, originY = 0;                  // the unturned text's top-left corner
    int32_t width() const { return boxWidth + left + right; }
    int32_t height() const { return boxHeight + top + bottom; }
};

// One copy of the caption drawn under the fill, offset from the text's origin.
struct EffectCopy {
    int32_t dx = 0, dy = 0;
    Rgb color = 0;
    bool operator==(const EffectCopy&) const = default;
};

// What the label and the text share. A setter ignores its current value and
// repaints only when the property shows in the present look: gradient settings
// while the glyphs are gradient-filled, highlight and outline settings with
// their style, shadow settings while there is a shadow.
class CoolTextControl : public TOrbStaticActionControl {
public:
    ~CoolTextControl() override;

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    TOrbFillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(TOrbFillStyle v);
    Color gradBeginColor() const { return gradBeginColor_; }
    void setGradBeginColor(Color v);
    Color gradEndColor() const { return gradEndColor_; }
    void setGradEndColor(Color v);
    TOrbGradFillStyle gradStyle() const { return gradStyle_; }
    void setGradStyle(TOrbGradFillStyle v);
    Color highLightColor() const { return highLightColor_; }
    void setHighLightColor(Color v);
    int32_t highLightOffset() const { return highLightOffset_; }
    void setHighLightOffset(int32_t v);  // negative is 0
    TOrbPosition highLightPosition() const { return highLightPosition_; }
    void setHighLightPosition(TOrbPosition v);
    Color outLineColor() const { return outLineColor_; }
    void setOutLineColor(Color v);
    int32_t outLineWidth() const { return outLineWidth_; }
    void setOutLineWidth(int32_t v);  // negative is 0
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color v);
    int32_t shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(int32_t v);  // negative is 0; 0 is no shadow
    TOrbPosition shadowPosition() const { return shadowPosition_; }
    void setShadowPosition(TOrbPosition v);
    TOrbCoolLabelShadowStyle shadowStyle() const { return shadowStyle_; }
    void setShadowStyle(TOrbCoolLabelShadowStyle v);
    TOrbCoolLabelStyle style() const { return style_; }
    void setStyle(TOrbCoolLabelStyle v);
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);  // 0..100

    // The picture of afsGlyph.
    Picture glyph;

    // The counter-clockwise turn of the text in degrees; only the label turns.
    virtual int32_t textAngle() const { return 0; }
    CoolTextLayout layout(int32_t textWidth, int32_t textHeight) const;
    // With AutoSize the control takes the size of the text and its effects.
    void fitTo(const CoolTextLayout& layout);
    // The shadow, highlight and outline copies in the order they are drawn.
    std::vector<EffectCopy> effectCopies(const SystemColorLookup& systemColor) const;
    // Whether the glyphs are filled by a gradient or picture rather than the font's colour.
    bool filledGlyphs() const;

    // Where a new label and a new text differ.
    struct Initial {
        bool autoSize;
        TOrbFillStyle fillStyle;
        Color outLineColor;
    };

protected:
    CoolTextControl(Component* owner, const Initial& initial);

    // Stores a changed value; repaints when the property shows now.
    template <class T>
    void store(T& member, T value, bool shows) {
        if (member == value) return;
        member = value;
        if (shows) repaint();
    }

private:
    bool autoSize_;
    TOrbFillStyle fillStyle_;
    Color gradBeginColor_ = 0x0000FFFF, gradEndColor_ = 0x000000FF;
    TOrbGradFillStyle gradStyle_ = TOrbGradFillStyle::agsLinearH;
    Color highLightColor_ = 0x00FFFFFF;
    int32_t highLightOffset_ = 1;
    TOrbPosition highLightPosition_ = TOrbPosition::apsLeftTop;
    Color outLineColor_;
    int32_t outLineWidth_ = 1;
    Color shadowColor_ = 0x00808080;
    int32_t shadowOffset_ = 0;
    TOrbPosition shadowPosition_ = TOrbPosition::apsRightBottom;
    TOrbCoolLabelShadowStyle shadowStyle_ = TOrbCoolLabelShadowStyle::acsNormal;
    TOrbCoolLabelStyle style_ = TOrbCoolLabelStyle::aclHighLight;
    int32_t opacity_ = 100;
};

// One line of large display text, turned counter-clockwise by Angle; dragging
// it can move the main window.
class TOrbCoolLabel : public CoolTextControl {
public:
    explicit TOrbCoolLabel(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    int32_t angle() const { return angle_; }
    void setAngle(int32_t degrees);  // kept in 0..359
    int32_t textAngle() const override { return angle_; }

    // With WMHandle on the main window, the left button drags the window.
    void mouseDown(MouseButton button, const MouseState& state, int32_t x, int32_t y) override;

    bool wmHandle = false;

private:
    int32_t angle_ = 0;
};

// A block of text wrapped inside the control. Its captions show "&" as
// written, so the accelerator key is off.
class TOrbCoolText : public CoolTextControl {
public:
    explicit TOrbCoolText(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);

private:
    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool wordWrap_ = true;
};

}  // namespace orb
