#pragma once
// Controls as the component stream sees them: bounds, visibility, page tag,
// font, colour, hint, cursor and caption, plus the framework's standard
// published properties that an authoring tool writes. What a control looks like
// on screen is its peer's business (the Windows layer).
#include <memory>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Font.h"
#include "core/Identifiers.h"

namespace orb {

class WinControl;
class Control;

enum class ControlChange { Bounds, Visible, Enabled, Caption, Color, Font, Parent, Cursor, Hint, Repaint };

// Which of the project's cursors the main window gives a control when the menu runs.
enum class CursorRole {
    Normal,    // the project's normal cursor
    Action,    // the hot cursor: the control does something when clicked
    Edit,      // the edit cursor
    RichText,  // the edit cursor when the project has an edit or hot cursor, else the default one
};

// The platform side of a control; the core calls it after every change that shows.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void changed(ControlChange what) = 0;
    // Around many children's changes at once (a page switch): the platform
    // side may gather what they would repaint and ask for it once at the end.
    virtual void childChangesBegin() {}
    virtual void childChangesEnd() {}
};

// Holds a control's peer in childChangesBegin for the scope.
class ChildChangeBatch {
public:
    explicit ChildChangeBatch(ControlPeer* peer) : peer_(peer) {
        if (peer_) peer_->childChangesBegin();
    }
    ~ChildChangeBatch() {
        if (peer_) peer_->childChangesEnd();
    }
    ChildChangeBatch(const ChildChangeBatch&) = delete;
    ChildChangeBatch& operator=(const ChildChangeBatch&) = delete;

private:
    ControlPeer* peer_;
};

class SizeConstraints final : public Persistent {
public:
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
    int32_t maxHeight = 0, maxWidth = 0, minHeight = 0, minWidth = 0;
};

class Control : public Component {
public:
    explicit Control(Component* owner);
    ~Control() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
    bool readDefinedProperty(std::string_view name, const Value& value) override;

    WinControl* parent() const { return parent_; }
    void setParent(WinControl* parent);

    int32_t left() const { return left_; }
    int32_t top() const { return top_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    void setLeft(int32_t v) { setBounds(v, top_, width_, height_); }
    void setTop(int32_t v) { setBounds(left_, v, width_, height_); }
    virtual void setWidth(int32_t v) { setBounds(left_, top_, v, height_); }
    virtual void setHeight(int32_t v) { setBounds(left_, top_, width_, v); }
    virtual void setBounds(int32_t left, int32_t top, int32_t width, int32_t height);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    const std::wstring& caption() const { return caption_; }
    void setCaption(const std::wstring& v);
    Color color() const { return color_; }
    void setColor(Color v);
    const std::wstring& hint() const { return hint_; }
    void setHint(const std::wstring& v) { hint_ = v; }
    int32_t cursor() const { return cursor_; }
    void setCursor(int32_t v);
    Font& font() { return font_; }
    const Font& font() const { return font_; }

    ControlPeer* peer() const { return peer_.get(); }
    void setPeer(std::unique_ptr<ControlPeer> peer);

    bool showHint = false, parentShowHint = true, parentFont = true, parentColor = true;
    // As the framework has it: a control told whether to show hints stops following its parent.
    bool getShowHint() const { return showHint; }
    void setShowHint(bool v) {
        showHint = v;
        parentShowHint = false;
    }
    uint32_t anchors = 0b0011;  // akLeft, akTop
    int32_t helpType = 1, helpContext = 0;
    std::wstring helpKeyword;
    SizeConstraints constraints;
    int32_t align = 0;
    int32_t biDiMode = 0;
    bool parentBiDiMode = true;
    int32_t dragCursor = -12, dragKind = 0, dragMode = 0;
    // Kept for the classes that re-publish the framework's popup menu and its
    // drag, dock and context events (publishDragEvents, publishDockEvents).
    Component* popupMenu = nullptr;
    std::string onDragDropName, onDragOverName, onEndDragName, onStartDragName;
    std::string onContextPopupName, onEndDockName, onStartDockName;

    // What lies behind the control changed: see-through controls must repaint.
    void parentBackgroundChanged() { notify(ControlChange::Color); }

    // What the main window tells its controls; controls without the setting ignore it.
    // The authoring view (true) or the running menu (false).
    virtual void setDesignMode(bool) {}
    virtual CursorRole cursorRole() const { return CursorRole::Normal; }
    // The menu shows for the first time: controls load and start their content.
    virtual void formShown() {}
    // Plays through the audio library loaded at run time (the music player), which may be missing.
    virtual bool usesAudioLibrary() const { return false; }
    // Whether the control and every control around it up to the window are visible.
    bool showing() const;

protected:
    void notify(ControlChange what) {
        if (peer_) peer_->changed(what);
    }
    // The caption is new; before the platform side hears of it.
    virtual void captionChanged() {}
    // The control came into view or left it, by its own visibility or a parent's (a page switch).
    virtual void showingChanged() {}

private:
    friend class WinControl;
    // Tells the control and the visible controls inside it.
    static void announceShowingChanged(Control& control);

    WinControl* parent_ = nullptr;
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true, enabled_ = true;
    std::wstring caption_, hint_;
    Color color_ = kClBtnFace;
    int32_t cursor_ = kCrDefault;
    Font font_;
    std::unique_ptr<ControlPeer> peer_;
};

// The framework's popup menu, for a class that re-publishes it.
template <class C>
void publishPopupMenu(ClassBuilder<C>& b) {
    b.field("PopupMenu", PropKind::ComponentRef, static_cast<Component * C::*>(&Control::popupMenu));
}

// The drag events, for a class that re-publishes them.
template <class C>
void publishDragEvents(ClassBuilder<C>& b) {
    b.event("OnDragDrop", static_cast<std::string C::*>(&Control::onDragDropName));
    b.event("OnDragOver", static_cast<std::string C::*>(&Control::onDragOverName));
    b.event("OnEndDrag", static_cast<std::string C::*>(&Control::onEndDragName));
    b.event("OnStartDrag", static_cast<std::string C::*>(&Control::onStartDragName));
}

// The context and dock events, for a class that re-publishes them.
template <class C>
void publishDockEvents(ClassBuilder<C>& b) {
    b.event("OnContextPopup", static_cast<std::string C::*>(&Control::onContextPopupName));
    b.event("OnEndDock", static_cast<std::string C::*>(&Control::onEndDockName));
    b.event("OnStartDock", static_cast<std::string C::*>(&Control::onStartDockName));
}

// A control drawn by the program on its parent, without a window of its own.
class GraphicControl : public Control {
public:
    using Control::Control;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
};

// A control with a window of its own, which can hold child controls.
class WinControl : public Control {
public:
    explicit WinControl(Component* owner) : Control(owner) {}
    ~WinControl() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();
    bool readDefinedProperty(std::string_view name, const Value& value) override;

    const std::vector<Control*>& controls() const { return controls_; }
    void moveControl(Control* child, size_t position);

    int32_t tabOrder = -1;
    bool tabStop = false;
    bool ctl3D = true, parentCtl3D = true;

private:
    friend class Control;
    std::vector<Control*> controls_;  // not owned: the owner (the main window) destroys them
};

}  // namespace orb
