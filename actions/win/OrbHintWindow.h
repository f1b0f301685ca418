#pragma once
// The windows hints show in: the program's speech bubble (when the project
// asks for its customised hints) and a plain system-style box. Both are
// top-most pop-ups that never take the focus; each hint is drawn once into an
// image that the window copies when it paints.
#include <memory>
#include <string>

#include "actions/HintBubble.h"
#include "framework/InstanceWindowProc.h"
#include "framework/OffscreenBitmap.h"
#include "framework/Win32.h"

namespace orb {

class HintWindow {
public:
    HintWindow();
    virtual ~HintWindow();
    HintWindow(const HintWindow&) = delete;
    HintWindow& operator=(const HintWindow&) = delete;

    // Shows text beside the mouse pointer at pointer (screen coordinates).
    virtual void ActivateHint(POINT pointer, const std::wstring& text) = 0;
    void hide();
    HWND hwnd() const { return hwnd_; }
    bool showing() const { return hwnd_ && IsWindowVisible(hwnd_); }

protected:
    // The image becomes the window's look at rect (screen coordinates).
    void showImage(std::unique_ptr<OffscreenBitmap> image, const RECT& rect);

private:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    std::unique_ptr<OffscreenBitmap> image_;
    using WindowProc = InstanceWindowProc<HintWindow, &HintWindow::hwnd_, &HintWindow::handle>;
};

// The speech bubble: rounded, with a pointer toward the mouse, a dithered
// shadow, a plain, gradient or tiled face, an anti-aliased outline and an
// opacity over what lies behind it, as the hint appearance record says.
class TOrbHintWindow final : public HintWindow {
public:
    void ActivateHint(POINT pointer, const std::wstring& text) override;
    TOrbPosition actualDirection() const { return direction_; }

private:
    TOrbPosition direction_ = TOrbPosition::apsLeftTop;
};

// The system's look: the information colours in a thin frame below the pointer.
class SystemHintWindow final : public HintWindow {
public:
    void ActivateHint(POINT pointer, const std::wstring& text) override;
};

}  // namespace orb
