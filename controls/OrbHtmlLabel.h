#pragma once
// A short piece of HTML-like markup shown see-through on the page, whose links
// are its actions. Not an action control: no action, sounds or password of its
// own. The markup's layout and painting belong to its renderer.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Control.h"
#include "core/StringList.h"

namespace orb {

// The renderer's colours, which the label's colour properties read and write.
struct HtmlColors {
    Color link = 0x00FF0000;
    Color highlightBack = 0x00FF0000;
    Color highlightText = 0x00FFFFFF;
};

class TOrbHtmlLabel : public GraphicControl {
public:
    explicit TOrbHtmlLabel(Component* owner);
    ~TOrbHtmlLabel() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // The markup, one entry per line.
    const WideStringList& html() const { return html_; }
    void setHtml(const std::vector<std::wstring>& lines);

    Color linkColor() const { return colors_.link; }
    void setLinkColor(Color v);
    Color hlBackColor() const { return colors_.highlightBack; }
    void setHLBackColor(Color v);
    Color hlForeColor() const { return colors_.highlightText; }
    void setHLForeColor(Color v);
    const HtmlColors& colors() const { return colors_; }

    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);

    // Authoring data the menu keeps without using.
    bool locked = false;
    uint32_t groupIndex = 0;

private:
    void repaint() { notify(ControlChange::Repaint); }
    void setColors(const HtmlColors& colors);

    WideStringList html_;
    HtmlColors colors_;
    int32_t opacity_ = 100;
};

}  // namespace orb
