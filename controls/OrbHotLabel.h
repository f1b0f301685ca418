#pragma once
// A hyperlink-like caption centred in its rectangle: its colour, underline,
// outline, frame or background follow the mouse, and once its action has run
// it keeps a visited colour.
#include <cstdint>
#include <string>

#include "actions/OrbActionControl.h"
#include "graphics/OrbTypes.h"

namespace orb {

enum class TOrbHotLabelStyle : int32_t {
    aalNormal,
    aalOutLine,
    aalUnderLine,
    aalFrame,
    aalBackground,
    aalGradBackground
};
const EnumType& hotLabelStyleType();

class TOrbHotLabel : public TOrbActionControl {
public:
    explicit TOrbHotLabel(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // The visited colour shows once the action has run.
    void AfterAction() override { repaint(); }

    // The text colour of the present state: pressed, then hovered, then visited, then the font's own.
    Color stateColor() const;

    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);  // the size follows the caption at the next paint
    Color downColor() const { return downColor_; }
    void setDownColor(Color v) { storeAndShow(downColor_, v); }
    Color outLineColor() const { return outLineColor_; }
    void setOutLineColor(Color v) { storeAndShow(outLineColor_, v); }
    Color overColor() const { return overColor_; }
    void setOverColor(Color v) { storeAndShow(overColor_, v); }
    Color visitedColor() const { return visitedColor_; }
    void setVisitedColor(Color v);
    TOrbHotLabelStyle style() const { return style_; }
    void setStyle(TOrbHotLabelStyle v) { storeAndShow(style_, v); }
    Color bgColor1() const { return bgColor1_; }
    void setBGColor1(Color v) { storeAndShow(bgColor1_, v); }
    Color bgColor2() const { return bgColor2_; }
    void setBGColor2(Color v) { storeAndShow(bgColor2_, v); }
    Color bgColor3() const { return bgColor3_; }
    void setBGColor3(Color v) { storeAndShow(bgColor3_, v); }
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);  // 0..100
    TOrbTextRenderMode textMode() const { return textMode_; }
    void setTextMode(TOrbTextRenderMode v);

private:
    // The look's colours and style repaint on every setting, changed or not.
    template <class T>
    void storeAndShow(T& member, T value) {
        member = value;
        repaint();
    }

    bool autoSize_ = true;
    Color downColor_ = 0x000000FF, outLineColor_ = 0x0000FFFF, overColor_ = 0x00FF0000, visitedColor_ = 0;
    TOrbHotLabelStyle style_ = TOrbHotLabelStyle::aalOutLine;
    Color bgColor1_ = 0x00FFFF00, bgColor2_ = 0x00FFFFFF, bgColor3_ = 0x00FFFF7F;
    int32_t opacity_ = 100;
    TOrbTextRenderMode textMode_ = TOrbTextRenderMode::atmSystemDefault;
};

}  // namespace orb
