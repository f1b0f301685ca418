#pragma once
// Peers for the controls a stream puts on a form: windowed controls get a
// child window, window-less ones repaint their area of the parent.
#include <memory>

#include "core/Control.h"
#include "framework/DrawnControl.h"
#include "framework/InstanceWindowProc.h"
#include "framework/Win32.h"

namespace orb {

class MouseRouter;

// The child window behind a windowed control. It paints off-screen and copies
// once: by default the control's colour and its window-less children; kinds
// with a look of their own paint the whole picture themselves.
class ChildWindow : public ControlPeer, public BackgroundPainter {
public:
    ChildWindow(WinControl& control, HWND parent);
    ~ChildWindow() override;
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;
    HWND hwnd() const { return hwnd_; }

    void paintBackground(HDC dc) override;
    void changed(ControlChange what) override;

protected:
    // The whole client area (w x h) into dc, an off-screen picture that is
    // copied to the window in one step.
    virtual void paintWindow(HDC dc, int w, int h);
    // A message of the window before the default handling; true when taken,
    // with what the window answers.
    virtual bool message(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        (void)msg, (void)wp, (void)lp, (void)result;
        return false;
    }

private:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void paint();

    WinControl& control_;
    HWND hwnd_ = nullptr;
    std::unique_ptr<MouseRouter> router_;  // the window-less controls inside

    using WindowProc = InstanceWindowProc<ChildWindow, &ChildWindow::hwnd_, &ChildWindow::handle>;
};

// Makes the window of a windowed control whose kind a module above the
// framework paints; none for the plain child window.
using WindowedPeerMaker = std::unique_ptr<ChildWindow> (*)(WinControl& control, HWND parentWindow);

// Gives every control below parent (recursively) its peer; parentWindow is the
// parent's HWND. Window-less controls that draw themselves get theirs from
// drawn, windowed ones with a look of their own from windowed.
void attachControlPeers(WinControl& parent, HWND parentWindow, DrawnPeerMaker drawn,
                        WindowedPeerMaker windowed = nullptr);

// The child window behind a windowed control, if it has one.
HWND windowOf(const Control& control);

}  // namespace orb
