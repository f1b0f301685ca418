/*
 * Keeps the label's markup, size and colours in step with its renderer. The constructor wires the
 * string list's onChange to reload, and setMeasurer and a change of size call reload as well.
 * reload lays the markup out again only once a measurer is set, at the label's current width, and
 * then repaints. Each colour setter reads the renderer's three colours, changes one and writes all
 * three back through setColors. The pointer position stored by the MouseTarget handlers decides
 * which link a click hands to the form.
 */
#include "controls/OrbHtmlLabel.h"

#include <algorithm>

#include "actions/ActionDispatch.h"
#include "actions/OrbMacros.h"
#include "app/OrbForm.h"

namespace orb {

TOrbHtmlLabel::TOrbHtmlLabel(Component* owner) : GraphicControl(owner) {
    // Markup names its pictures relative to the project's folder; without one it shows none.
    const std::wstring& projectDir = processMacroValues().cdrom;
    if (!projectDir.empty()) renderer_.BasePath = projectDir + L"\\";
    // This class's own setBounds runs here, so the size change goes through reload; with no
    // measurer yet that only repaints.
    setBounds(left(), top(), 201, 121);
    // Wired after the size is set; from here on every change of the list lays the markup out
    // again.
    html_.onChange = [this] { reload(); };
}

// Cleared first, so the list cannot call back into this label once its destruction has begun.
TOrbHtmlLabel::~TOrbHtmlLabel() { html_.onChange = nullptr; }

void TOrbHtmlLabel::setHtml(const std::vector<std::wstring>& lines) {
    html_.lines = lines;
    // Goes through the list's hook rather than calling reload directly, so it takes the same path
    // as any other change of the list.
    if (html_.onChange) html_.onChange();
}

void TOrbHtmlLabel::setMeasurer(std::shared_ptr<HtmlMeasurer> measurer) {
    measurer_.target = std::move(measurer);
    reload();
}

void TOrbHtmlLabel::setBounds(int32_t l, int32_t t, int32_t w, int32_t h) {
    // Checked before the base stores the new bounds. A pure move keeps the layout; 201 x 121 to
    // 201 x 150 reloads.
    const bool resized = w != width() || h != height();
    GraphicControl::setBounds(l, t, w, h);
    if (resized) reload();
}

void TOrbHtmlLabel::reload() {
    // Without a measurer the renderer cannot size text, so layout waits; the label still repaints.
    if (measurer_.target) {
        renderer_.Width = width();
        renderer_.LoadHtml(html_.lines);
    }
    repaint();
}

void TOrbHtmlLabel::setColors(const HtmlColors& colors) {
    renderer_.SetColors(colors.link, colors.highlightBack, colors.highlightText);
    repaint();
}

void TOrbHtmlLabel::setLinkColor(Color v) {
    // An unchanged colour returns before any repaint.
    if (v == linkColor()) return;
    HtmlColors c = colors();
    c.link = v;
    setColors(c);
}

void TOrbHtmlLabel::setHLBackColor(Color v) {
    if (v == hlBackColor()) return;
    HtmlColors c = colors();
    c.highlightBack = v;
    setColors(c);
}

void TOrbHtmlLabel::setHLForeColor(Color v) {
    if (v == hlForeColor()) return;
    HtmlColors c = colors();
    c.highlightText = v;
    setColors(c);
}

void TOrbHtmlLabel::setOpacity(int32_t v) {
    // Compared before clamping: 150 over a stored 100 still asks for a repaint.
    if (v == opacity_) return;
    opacity_ = std::clamp(v, 0, 100);
    repaint();
}

std::optional<int32_t> TOrbHtmlLabel::cursorAt(int32_t x, int32_t y) const {
    if (!renderer_.IsLinkAt(x, y)) return std::nullopt;
    const auto* form = dynamic_cast<const TOrbForm*>(parent());
    // The hand shows over links only; a form with its own hot cursor makes the label ask for that
    // slot instead.
    return form && !form->orbHotCursor.isEmpty() ? kSlotHotCursor : kCrHandPoint;
}

void TOrbHtmlLabel::click() {
    // Uses the last position seen by mouseDown or mouseMove, which is (-1, -1) before either has
    // run.
    const std::wstring link = renderer_.LinkAt(pointer_.x, pointer_.y);
    if (link.empty()) return;
    // The markup is the project's own: its command links run like a popup menu's.
    auto* form = dynamic_cast<TOrbForm*>(parent());
    // Falls back to the owner when the parent is not a form.
    if (!form) form = dynamic_cast<TOrbForm*>(owner());
    if (form) HandleLink(*form, link, LinkOrigin::Menu);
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
