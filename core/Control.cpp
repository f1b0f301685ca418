/*
 * Describes controls to the component stream through class tables built once, and keeps a
 * control's parent link, bounds, visibility and look in step with its platform peer. Every setter
 * that changes a shown value ends in notify, which reaches the peer only when one is set, and most
 * setters return early on an unchanged value so the peer hears nothing. A WinControl lists its
 * children by pointer without owning them; setParent keeps that list and each child's parent_ in
 * step, and the two destructors undo the link in whichever order they run. Visibility changes
 * travel down to visible children through announceShowingChanged.
 */
#include "core/Control.h"

#include <algorithm>

#include "core/Errors.h"

namespace orb {

const ClassInfo& SizeConstraints::staticClass() {
    // Built on first call and kept for the program's life; the four limits go to the stream as
    // plain integers under the framework's names.
    static const ClassInfo info = [] {
        ClassBuilder<SizeConstraints> b("TSizeConstraints", &Persistent::staticClass());
        b.integer("MaxHeight", &SizeConstraints::maxHeight);
        b.integer("MaxWidth", &SizeConstraints::maxWidth);
        b.integer("MinHeight", &SizeConstraints::minHeight);
        b.integer("MinWidth", &SizeConstraints::minWidth);
        return b.build();
    }();
    return info;
}

Control::Control(Component* owner) : Component(owner) {
    // Edits to the font reach the peer as a Font change; the lambda holds this, which stays valid
    // because font_ is destroyed with the control.
    font_.onChange = [this] { notify(ControlChange::Font); };
}

Control::~Control() {
    // The peer goes first, so the Parent notice that setParent sends below reaches no peer of a
    // control being destroyed; setParent then takes the control out of its parent's list, or
    // returns early when the parent's destructor has already cleared parent_.
    peer_.reset();
    setParent(nullptr);
}

const ClassInfo& Control::staticClass() {
    static const ClassInfo info = [] {
        ClassBuilder<Control> b("TControl", &Component::staticClass());
        // Entries made with accessor go through the getters and setters, so a value read from a
        // stream notifies the peer like any other change; a trailing argument is the default
        // value.
        b.accessor("Left", PropKind::Integer, &Control::left, &Control::setLeft);
        b.accessor("Top", PropKind::Integer, &Control::top, &Control::setTop);
        b.accessor("Width", PropKind::Integer, &Control::width, &Control::setWidth);
        b.accessor("Height", PropKind::Integer, &Control::height, &Control::setHeight);
        b.accessor("Visible", PropKind::Bool, &Control::visible, &Control::setVisible, true);
        b.accessor("Enabled", PropKind::Bool, &Control::enabled, &Control::setEnabled, true);
        b.accessor("Caption", PropKind::WideString, &Control::caption, &Control::setCaption);
        b.accessor("Color", PropKind::Integer, &Control::color, &Control::setColor, kClBtnFace);
        b.withIdents(colorIdents());
        b.accessor("Hint", PropKind::WideString, &Control::hint, &Control::setHint);
        b.accessor("Cursor", PropKind::Integer, &Control::cursor, &Control::setCursor);
        b.withIdents(cursorIdents());
        b.object("Font", &Control::font_, Font::staticClass());
        // ShowHint is set through setShowHint, so reading it also clears parentShowHint.
        b.accessor("ShowHint", PropKind::Bool, &Control::getShowHint, &Control::setShowHint);
        b.boolean("ParentShowHint", &Control::parentShowHint, true);
        b.boolean("ParentFont", &Control::parentFont, true);
        b.boolean("ParentColor", &Control::parentColor, true);
        b.set("Anchors", &Control::anchors, anchorKindType(), 0b0011);
        b.object("Constraints", &Control::constraints, SizeConstraints::staticClass());
        b.enumeration("HelpType", &Control::helpType, helpTypeType(), 1);
        b.wide("HelpKeyword", &Control::helpKeyword);
        b.integer("HelpContext", &Control::helpContext);
        b.enumeration("Align", &Control::align, alignType());
        b.enumeration("BiDiMode", &Control::biDiMode, biDiModeType());
        b.boolean("ParentBiDiMode", &Control::parentBiDiMode, true);
        // The default -12 is crDrag in the cursor table passed with it.
        b.integer("DragCursor", &Control::dragCursor, -12, &cursorIdents());
        b.enumeration("DragKind", &Control::dragKind, dragKindType());
        b.enumeration("DragMode", &Control::dragMode, dragModeType());
        return b.build();
    }();
    return info;
}

bool Control::readDefinedProperty(std::string_view name, const Value& value) {
    // IsControl is checked to be a boolean and then dropped; returning true marks the name as
    // handled, so the base class never sees it.
    if (name == "IsControl") {
        if (value.tag != ValueTag::True && value.tag != ValueTag::False) throw ReadError(kInvalidPropertyValue);
        return true;
    }
    return Component::readDefinedProperty(name, value);
}

void Control::setParent(WinControl* parent) {
    // Setting the same parent again changes nothing and sends no notice.
    if (parent == parent_) return;
    if (parent_) {
        auto& list = parent_->controls_;
        // Erase-remove takes every copy of this pointer out of the old parent's list.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    // The control joins at the end of the new parent's list; with nullptr it only leaves the old
    // one, and the Parent notice goes out in both cases.
    if (parent_) parent_->controls_.push_back(this);
    notify(ControlChange::Parent);
}

void Control::setBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // One notice covers all four values, and none goes out when nothing moved.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(ControlChange::Bounds);
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    notify(ControlChange::Visible);
    // The peer hears of the change before the control and its visible children are told that their
    // showing may have changed.
    announceShowingChanged(*this);
}

// Walks up while a parent exists and checks each control's own flag, so the topmost control's flag
// is never read: a form with no parent reports true even while hidden, and a visible button inside
// a hidden panel reports false once the walk reaches the panel.
bool Control::showing() const {
    // The window itself (the form) is not asked: its controls show with it.
    for (const Control* c = this; c->parent_; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::announceShowingChanged(Control& control) {
    // Children that are hidden themselves are skipped, and so is everything inside them, since
    // their showing stays false either way.
    control.showingChanged();
    if (auto* win = dynamic_cast<WinControl*>(&control))
        for (Control* child : win->controls_)
            if (child->visible_) announceShowingChanged(*child);
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    notify(ControlChange::Enabled);
}

void Control::setCaption(const std::wstring& v) {
    if (v == caption_) return;
    caption_ = v;
    captionChanged();
    notify(ControlChange::Caption);
}

void Control::setColor(Color v) {
    if (v == color_) return;
    color_ = v;
    // An explicit colour stops following the parent's; setting the colour the control already has
    // returns before this and leaves parentColor as it was.
    parentColor = false;
    notify(ControlChange::Color);
}

void Control::setCursor(int32_t v) {
    if (v == cursor_) return;
    cursor_ = v;
    notify(ControlChange::Cursor);
}

// The old peer, if any, is destroyed here, and the new one is sent no notice of the current state.
void Control::setPeer(std::unique_ptr<ControlPeer> peer) { peer_ = std::move(peer); }

const ClassInfo& GraphicControl::staticClass() {
    // Only a class name and parent; the two empty lists give it no properties of its own.
    static const ClassInfo info{"TGraphicControl", &Control::staticClass(), {}, {}};
    return info;
}

WinControl::~WinControl() {
    // Children may outlive their parent (the owner destroys them later).
    for (Control* c : controls_) c->parent_ = nullptr;
    controls_.clear();
}

const ClassInfo& WinControl::staticClass() {
    static const ClassInfo info = [] {
        ClassBuilder<WinControl> b("TWinControl", &Control::staticClass());
        b.integer("TabOrder", &WinControl::tabOrder, -1);
        b.boolean("TabStop", &WinControl::tabStop);
        b.boolean("Ctl3D", &WinControl::ctl3D, true);
        b.boolean("ParentCtl3D", &WinControl::parentCtl3D, true);
        return b.build();
    }();
    return info;
}

bool WinControl::readDefinedProperty(std::string_view name, const Value& value) {
    // DesignSize must be a list of exactly two integers; it is checked and then discarded.
    if (name == "DesignSize") {
        if (value.tag != ValueTag::List || value.list.size() != 2 || !value.list[0].isInteger() ||
            !value.list[1].isInteger())
            throw ReadError(kInvalidPropertyValue);
        return true;
    }
    return Control::readDefinedProperty(name, value);
}

void WinControl::moveControl(Control* child, size_t position) {
    auto it = std::find(controls_.begin(), controls_.end(), child);
    // A control that is not a child is left alone.
    if (it == controls_.end()) return;
    controls_.erase(it);
    // The position is clamped after the erase, so an index past the end appends: with [a, b, c],
    // moving a to 5 clamps to 2 and gives [b, c, a].
    controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(std::min(position, controls_.size())), child);
}

}  // namespace orb
