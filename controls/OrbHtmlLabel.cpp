#include "controls/OrbHtmlLabel.h"

#include <algorithm>

namespace orb {

TOrbHtmlLabel::TOrbHtmlLabel(Component* owner) : GraphicControl(owner) {
    setBounds(left(), top(), 201, 121);
    // New markup must be laid out again before it shows.
    html_.onChange = [this] { repaint(); };
}

TOrbHtmlLabel::~TOrbHtmlLabel() { html_.onChange = nullptr; }

void TOrbHtmlLabel::setHtml(const std::vector<std::wstring>& lines) {
    html_.lines = lines;
    if (html_.onChange) html_.onChange();
}

void TOrbHtmlLabel::setColors(const HtmlColors& colors) {
    colors_ = colors;
    repaint();
}

void TOrbHtmlLabel::setLinkColor(Color v) {
    if (v == colors_.link) return;
    HtmlColors c = colors_;
    c.link = v;
    setColors(c);
}

void TOrbHtmlLabel::setHLBackColor(Color v) {
    if (v == colors_.highlightBack) return;
    HtmlColors c = colors_;
    c.highlightBack = v;
    setColors(c);
}

void TOrbHtmlLabel::setHLForeColor(Color v) {
    if (v == colors_.highlightText) return;
    HtmlColors c = colors_;
    c.highlightText = v;
    setColors(c);
}

void TOrbHtmlLabel::setOpacity(int32_t v) {
    // Compared before clamping: 150 over a stored 100 still asks for a repaint.
    if (v == opacity_) return;
    opacity_ = std::clamp(v, 0, 100);
    repaint();
}

const ClassInfo& TOrbHtmlLabel::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbHtmlLabel;
        ClassBuilder<C> b("TOrbHtmlLabel", &GraphicControl::staticClass());
        b.object("Html", &C::html_, WideStringList::staticClass());
        b.accessor("LinkColor", PropKind::Integer, &C::linkColor, &C::setLinkColor, 0x00FF0000)
            .withIdents(colorIdents());
        b.accessor("HLBackColor", PropKind::Integer, &C::hlBackColor, &C::setHLBackColor, 0x00FF0000)
            .withIdents(colorIdents());
        b.accessor("HLForeColor", PropKind::Integer, &C::hlForeColor, &C::setHLForeColor, 0x00FFFFFF)
            .withIdents(colorIdents());
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
