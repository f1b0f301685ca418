#pragma once
// A short piece of HTML-like markup shown see-through on the page, whose links
// are its actions. Not an action control: no action, sounds or password of its
// own. The markup's layout and painting belong to its renderer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/WyMiniHtml2.h"
#include "core/Control.h"
#include "core/MouseTarget.h"
#include "core/StringList.h"

namespace orb {

// The renderer's colours, which the label's colour properties read and write.
struct HtmlColors {
    Color link = 0x00FF0000;
    Color highlightBack = 0x00FF0000;
    Color highlightText = 0x00FFFFFF;
};

class TOrbHtmlLabel : public GraphicControl, public MouseTarget {
public:
    explicit TOrbHtmlLabel(Component* owner);
    ~TOrbHtmlLabel() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    // The markup, one entry per line.
    const WideStringList& html() const { return html_; }
    void setHtml(const std::vector<std::wstring>& lines);

    Color linkColor() const { return renderer_.linkColor(); }
    void setLinkColor(Color v);
    Color hlBackColor() const { return renderer_.highlightBackColor(); }
    void setHLBackColor(Color v);
    Color hlForeColor() const { return renderer_.highlightTextColor(); }
    void setHLForeColor(Color v);
    HtmlColors colors() const { return {linkColor(), hlBackColor(), hlForeColor()}; }

    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);

    // Text is measured the way the label will be painted: the markup is laid
    // out once the label has a measurer, and again at every change of markup or size.
    void setMeasurer(std::shared_ptr<HtmlMeasurer> measurer);
    TWyMiniHtml2& renderer() { return renderer_; }
    const TWyMiniHtml2& renderer() const { return renderer_; }
    void setBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;

    // MouseTarget: links show the hand cursor, and a click hands the link under the pointer on.
    void mouseEnter(bool) override {}
    void mouseLeave(bool) override {}
    void mouseDown(MouseButton, const MouseState&, int32_t x, int32_t y) override { pointer_ = {x, y}; }
    void mouseMove(const MouseState&, int32_t x, int32_t y) override { pointer_ = {x, y}; }
    void mouseUp(MouseButton, const MouseState&, int32_t, int32_t) override {}
    void click() override;
    void doubleClick() override {}
    std::optional<int32_t> cursorAt(int32_t x, int32_t y) const override;

    // Authoring data the menu keeps without using.
    bool locked = false;
    uint32_t groupIndex = 0;

private:
    // Forwards to the measurer the label has been given; the renderer keeps this one for its lifetime.
    class MeasurerSlot final : public HtmlMeasurer {
    public:
        TextExtent textExtent(const HtmlFont& font, std::wstring_view text) override {
            return target ? target->textExtent(font, text) : TextExtent{};
        }
        bool fontInstalled(std::wstring_view face) override { return target && target->fontInstalled(face); }
        void loadPicture(Picture& picture, const std::wstring& path) override {
            if (target) target->loadPicture(picture, path);
        }
        bool pictureSize(const Graphic& graphic, int32_t& width, int32_t& height) override {
            return target && target->pictureSize(graphic, width, height);
        }
        std::shared_ptr<HtmlMeasurer> target;
    };

    void repaint() { notify(ControlChange::Repaint); }
    void reload();
    void setColors(const HtmlColors& colors);

    WideStringList html_;
    MeasurerSlot measurer_;
    TWyMiniHtml2 renderer_{measurer_};
    int32_t opacity_ = 100;
    struct Point {
        int32_t x = -1, y = -1;
    } pointer_;
};

}  // namespace orb
