/*
 * A label whose text colour follows its state: pressed, hovered, visited, or else the font's own
 * colour, checked in that order. Setters for state-dependent or optional properties repaint only
 * when the change can show. The class table publishes the colours, style, opacity and text mode
 * together with their defaults.
 */
#include "controls/OrbHotLabel.h"

namespace orb {

const EnumType& hotLabelStyleType() {
    static const EnumType t{
        "TOrbHotLabelStyle",
        {"aalNormal", "aalOutLine", "aalUnderLine", "aalFrame", "aalBackground", "aalGradBackground"}};
    return t;
}

// Starts at 67 x 16 with an 8-point bold Arial of its own, not the parent's font.
TOrbHotLabel::TOrbHotLabel(Component* owner) : TOrbActionControl(owner) {
    setBounds(left(), top(), 67, 16);
    font().name = "Arial";
    font().setSize(8);
    font().style = 1u << 0;  // fsBold
    font().color = 0;
    parentFont = false;
}

// The first state that holds wins: a label pressed while the mouse is over it uses DownColor, and
// a visited label under the mouse uses OverColor.
Color TOrbHotLabel::stateColor() const {
    if (pressed) return downColor_;
    if (mouseInside) return overColor_;
    if (visited) return visitedColor_;
    return font().color;
}

void TOrbHotLabel::setAutoSize(bool v) {
    // The value is always stored, but only turning AutoSize on repaints.
    autoSize_ = v;
    if (v) repaint();
}

void TOrbHotLabel::setVisitedColor(Color v) {
    visitedColor_ = v;
    // The visited colour shows only once the label has been visited, so otherwise no repaint is
    // needed.
    if (visited) repaint();
}

void TOrbHotLabel::setOpacity(int32_t v) {
    // Clamped before the comparison, so setting 120 while 100 is stored changes nothing and skips
    // the repaint.
    v = v < 0 ? 0 : v > 100 ? 100 : v;
    if (v == opacity_) return;
    opacity_ = v;
    repaint();
}

void TOrbHotLabel::setTextMode(TOrbTextRenderMode v) {
    if (v == textMode_) return;
    textMode_ = v;
    repaint();
}

const ClassInfo& TOrbHotLabel::staticClass() {
    // Built once, on the first call. The defaults given here are the ones the table publishes;
    // VisitedColor and TextMode are listed without one.
    static const ClassInfo info = [] {
        using C = TOrbHotLabel;
        ClassBuilder<C> b("TOrbHotLabel", &TOrbActionControl::staticClass());
        b.accessor("AutoSize", PropKind::Bool, &C::autoSize, &C::setAutoSize, true);
        b.accessor("DownColor", PropKind::Integer, &C::downColor, &C::setDownColor, 0x000000FF);
        b.withIdents(colorIdents());
        b.accessor("OutLineColor", PropKind::Integer, &C::outLineColor, &C::setOutLineColor, 0x0000FFFF);
        b.withIdents(colorIdents());
        b.accessor("OverColor", PropKind::Integer, &C::overColor, &C::setOverColor, 0x00FF0000);
        b.withIdents(colorIdents());
        b.accessor("VisitedColor", PropKind::Integer, &C::visitedColor, &C::setVisitedColor);
        b.withIdents(colorIdents());
        b.accessor("Style", PropKind::Enum, &C::style, &C::setStyle, TOrbHotLabelStyle::aalOutLine);
        b.withEnum(hotLabelStyleType());
        b.accessor("BGColor1", PropKind::Integer, &C::bgColor1, &C::setBGColor1, 0x00FFFF00);
        b.withIdents(colorIdents());
        b.accessor("BGColor2", PropKind::Integer, &C::bgColor2, &C::setBGColor2, 0x00FFFFFF);
        b.withIdents(colorIdents());
        b.accessor("BGColor3", PropKind::Integer, &C::bgColor3, &C::setBGColor3, 0x00FFFF7F);
        b.withIdents(colorIdents());
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.accessor("TextMode", PropKind::Enum, &C::textMode, &C::setTextMode);
        b.withEnum(textRenderModeType());
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
