#pragma once
// Window-less controls that draw themselves. The Windows side of such a
// control is its peer: it paints into an off-screen bitmap of the control's
// size that starts as a copy of what lies behind it, and the parent copies that
// bitmap into its own off-screen picture in control order.
#include <memory>

#include "core/Control.h"
#include "framework/Win32.h"

namespace orb {

// The peer of a window-less control: what changes is its rectangle on the parent's window.
class GraphicPeer : public ControlPeer {
public:
    GraphicPeer(Control& control, HWND parentWindow);
    void changed(ControlChange what) override;

protected:
    // Asks for a repaint of part of the control (its own coordinates) only.
    void invalidatePart(const RECT& part);

private:
    void remember();
    Control& control_;
    HWND parent_;
    RECT last_{};
};

// The peer of a window-less control that draws itself.
class DrawnPeer : public GraphicPeer {
public:
    using GraphicPeer::GraphicPeer;
    // dc is the control's own bitmap, (0, 0) at the control's top-left, its
    // content undefined: peers start with PaintParentBackground.
    virtual void paintControl(HDC dc) = 0;
};

// Makes the drawn peer of a window-less control whose kind a module above the
// framework draws; none for a control that draws nothing.
using DrawnPeerMaker = std::unique_ptr<DrawnPeer> (*)(Control& control, HWND parentWindow);

// What a windowed control shows behind its window-less children.
class BackgroundPainter {
public:
    virtual ~BackgroundPainter() = default;
    // Paints the background of the whole client area; dc may be offset and clipped.
    virtual void paintBackground(HDC dc) = 0;
};

// Paints into dc, at the control's offset, what its parent shows behind it:
// the parent's background, then every visible drawn sibling earlier in the
// parent's control order that meets the control. Nothing without a parent window.
void PaintParentBackground(const Control& control, HDC dc);

// Composes parent's drawn window-less children in control order onto dc, which
// holds the parent's background in parent coordinates over the whole client area.
void paintDrawnChildren(const WinControl& parent, HDC dc);

// While a window's batch is open, what its window-less children would have
// repainted one by one is gathered and asked for once when the batch closes:
// each request to the window system costs far more than composing the area.
// Batches of one window nest.
void BeginRepaintBatch(HWND window);
void EndRepaintBatch(HWND window);

}  // namespace orb
