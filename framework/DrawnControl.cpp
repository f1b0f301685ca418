#include "framework/DrawnControl.h"

#include <utility>

#include "framework/OffscreenBitmap.h"

namespace orb {

namespace {

RECT boundsOf(const Control& c) { return {c.left(), c.top(), c.left() + c.width(), c.top() + c.height()}; }

bool meets(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

DrawnPeer* drawnPeerOf(const Control* c) { return c ? dynamic_cast<DrawnPeer*>(c->peer()) : nullptr; }

bool isDrawnAndShowing(const Control* c) {
    return c && c->visible() && c->width() > 0 && c->height() > 0 && drawnPeerOf(c);
}

// While a parent composes its children, what lies behind the child being
// painted is exactly the composed picture so far: a copy of it stands in for
// painting the background and the earlier siblings all over again.
struct Composition {
    const WinControl* parent = nullptr;
    const Control* current = nullptr;
    HDC picture = nullptr;
};
thread_local Composition* t_composition = nullptr;

void paintOneInto(Control& control, HDC dc) {
    OffscreenBitmap own(control.width(), control.height());
    if (!own.valid()) return;
    try {
        drawnPeerOf(&control)->paintControl(own.dc());
    } catch (...) {
        return;  // a control that cannot paint leaves what lies behind it showing
    }
    own.copyTo(dc, control.left(), control.top());
}

}  // namespace

GraphicPeer::GraphicPeer(Control& control, HWND parentWindow) : control_(control), parent_(parentWindow) { remember(); }

void GraphicPeer::changed(ControlChange) {
    const RECT before = last_;
    InvalidateRect(parent_, &before, FALSE);
    remember();
    // Most changes leave the control where it was: one call to the window system, not two.
    if (!EqualRect(&before, &last_)) InvalidateRect(parent_, &last_, FALSE);
}

void GraphicPeer::remember() { last_ = boundsOf(control_); }

void PaintParentBackground(const Control& control, HDC dc) {
    const WinControl* parent = control.parent();
    if (!parent) return;
    if (Composition* c = t_composition; c && c->parent == parent && c->current == &control) {
        BitBlt(dc, 0, 0, control.width(), control.height(), c->picture, control.left(), control.top(), SRCCOPY);
        return;
    }
    auto* painter = dynamic_cast<BackgroundPainter*>(parent->peer());
    if (!painter) return;

    RECT area = boundsOf(control);
    int saved = SaveDC(dc);
    POINT origin;
    OffsetViewportOrgEx(dc, -control.left(), -control.top(), &origin);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    painter->paintBackground(dc);
    for (Control* sibling : parent->controls()) {
        if (sibling == &control) break;
        if (isDrawnAndShowing(sibling) && meets(boundsOf(*sibling), area)) paintOneInto(*sibling, dc);
    }
    RestoreDC(dc, saved);
}

void paintDrawnChildren(const WinControl& parent, HDC dc) {
    Composition composition{&parent, nullptr, dc};
    struct Scope {
        Composition* outer;
        explicit Scope(Composition* c) : outer(std::exchange(t_composition, c)) {}
        ~Scope() { t_composition = outer; }
    } scope(&composition);
    // Children outside the part being painted cost nothing: the clip region
    // may be a few rectangles far apart, not one around them.
    for (Control* child : parent.controls()) {
        if (!isDrawnAndShowing(child)) continue;
        const RECT bounds = boundsOf(*child);
        if (!RectVisible(dc, &bounds)) continue;
        composition.current = child;
        paintOneInto(*child, dc);
    }
}

}  // namespace orb
