#pragma once
// Panels that explain what the pointer rests on: the text shower shows the
// hint of the control under the pointer, the graphic shower the picture that
// an action control carries as its graphic comment.
#include <cstdint>
#include <string>

#include "actions/HintTracker.h"
#include "controls/OrbImage.h"
#include "core/Control.h"
#include "core/Identifiers.h"
#include "graphics/OrbTypes.h"

namespace orb {

// The hint text as an opaque panel: aligned, optionally wrapped, with an opacity.
class TOrbCommentShower : public GraphicControl {
public:
    explicit TOrbCommentShower(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    TAlignment alignment() const { return alignment_; }
    void setAlignment(TAlignment v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    // The authoring view marks the panel with a dotted frame.
    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override;
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v);  // 0..100
    TOrbTextRenderMode textMode() const { return textMode_; }
    void setTextMode(TOrbTextRenderMode v);

    // Authoring data without effect when the menu runs.
    bool locked = false;
    uint32_t groupIndex = 0;
    std::string onClickName, onDblClickName, onMouseDownName, onMouseMoveName, onMouseUpName;

private:
    void repaint() { notify(ControlChange::Repaint); }
    template <class T>
    void storeAndShow(T& member, T value) {
        if (member == value) return;
        member = value;
        repaint();
    }

    TAlignment alignment_ = TAlignment::taLeftJustify;
    bool wordWrap_ = false, designMode_ = false;
    int32_t opacity_ = 100;
    TOrbTextRenderMode textMode_ = TOrbTextRenderMode::atmSystemDefault;
};

// The graphic comment of the action control under the pointer, shown as an image.
class TOrbGraphicCommentShower : public TOrbImage {
public:
    explicit TOrbGraphicCommentShower(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
};

// Tells every comment shower that owner holds, in the order they were made,
// what the pointer now rests on (none: nothing of ours). Only controls beside
// the first shower, on the same parent, count: text showers show such a
// control's long hint, graphic showers the graphic comment of such an action
// control. Invisible showers show nothing.
void UpdateCommentShowers(const Component& owner, const Control* underPointer);

// Keeps the comment showers of the main window in step with the pointer.
class CommentShowerFeed final : public HintListener {
public:
    explicit CommentShowerFeed(const Component& owner) : owner_(owner) {}
    void pointerRestsOn(const Control* control) override { UpdateCommentShowers(owner_, control); }

private:
    const Component& owner_;
};

}  // namespace orb
