#include "framework/DrawnControl.h"

#include <utility>
#include <vector>

#include "framework/Handles.h"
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

struct RepaintBatch {
    HWND window = nullptr;
    int depth = 0;
    std::vector<RECT> areas;
};
thread_local std::vector<RepaintBatch> t_batches;

RepaintBatch* batchOf(HWND window) {
    for (RepaintBatch& b : t_batches)
        if (b.window == window) return &b;
    return nullptr;
}

void invalidate(HWND window, const RECT& area) {
    if (IsRectEmpty(&area)) return;
    if (RepaintBatch* batch = batchOf(window)) {
        batch->areas.push_back(area);
        return;
    }
    InvalidateRect(window, &area, FALSE);
}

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
    invalidate(parent_, before);
    remember();
    // Most changes leave the control where it was: one call to the window system, not two.
    if (!EqualRect(&before, &last_)) invalidate(parent_, last_);
}

void BeginRepaintBatch(HWND window) {
    if (RepaintBatch* batch = batchOf(window))
        ++batch->depth;
    else
        t_batches.push_back({window, 1, {}});
}

void EndRepaintBatch(HWND window) {
    RepaintBatch* batch = batchOf(window);
    if (!batch || --batch->depth > 0) return;
    const std::vector<RECT> areas = std::move(batch->areas);
    t_batches.erase(t_batches.begin() + (batch - t_batches.data()));
    if (areas.empty()) return;
    if (areas.size() == 1) {
        InvalidateRect(window, &areas.front(), FALSE);
        return;
    }
    GdiObject all(CreateRectRgn(0, 0, 0, 0));
    for (const RECT& area : areas) {
        GdiObject one(CreateRectRgnIndirect(&area));
        if (!all || !one ||
            CombineRgn(static_cast<HRGN>(all.get()), static_cast<HRGN>(all.get()), static_cast<HRGN>(one.get()),
                       RGN_OR) == ERROR) {
            InvalidateRect(window, nullptr, FALSE);  // no region to be had: everything, rather than too little
            return;
        }
    }
    InvalidateRgn(window, static_cast<HRGN>(all.get()), FALSE);
}

void GraphicPeer::remember() { last_ = boundsOf(control_); }

void GraphicPeer::invalidatePart(const RECT& part) {
    RECT area = part;
    OffsetRect(&area, control_.left(), control_.top());
    RECT within;
    if (IntersectRect(&within, &area, &last_)) invalidate(parent_, within);
}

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
