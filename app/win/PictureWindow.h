#pragma once
// The window a picture shows in by itself, centred on the screen: the splash
// and end screens, and the picture viewer of a click. Its form is a plain
// custom form, so a picture control and the window's shaping work on it as
// on the main window.
#include <memory>
#include <string>

#include "core/Form.h"
#include "core/Picture.h"
#include "framework/FormWindow.h"
#include "framework/OffscreenBitmap.h"
#include "graphics/Bitmap32.h"

namespace orb {

struct PictureWindowStyle {
    const wchar_t* windowClass = nullptr;
    bool framed = false;  // a dialog frame with the caption; else no border
    std::wstring caption = {};
    HCURSOR cursor = nullptr;  // over the whole window
    bool escapeEnds = false;
    bool clickEnds = false;
};

class PictureWindow {
public:
    // width and height are the client's.
    PictureWindow(const PictureWindowStyle& style, int width, int height);
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    HWND hwnd() const { return window_->hwnd(); }
    CustomForm& form() { return form_; }
    FormWindow& window() { return *window_; }
    void showOnTop();
    // The handle made real off screen, top-most, then hidden and put back in
    // the middle: what a fading window does before its first frame.
    void makeRealOffScreen();

    // Set by Escape or a click when the style lets them end the window; the
    // owner of the window decides what ending means.
    bool done = false;
    std::function<void()> onEnd;

private:
    void end();
    CustomForm form_{nullptr};
    FormWindow* window_ = nullptr;  // owned by the form, as its peer
};

// What a fading picture window shows at each opacity: a PNG with soft edges
// on a shaped window through the layered window itself, anything else as
// frames of the picture blended over the screen that was behind the window,
// which then paints nothing but those frames. Made after makeRealOffScreen,
// while the window is hidden.
class FadingPicture {
public:
    FadingPicture(PictureWindow& window, const Graphic& graphic, int width, int height, bool shaped);
    FadingPicture(const FadingPicture&) = delete;
    FadingPicture& operator=(const FadingPicture&) = delete;

    // False when the frames could not be made: nothing to fade then.
    bool ready() const { return ready_; }
    void show(uint8_t opacity);

private:
    HWND hwnd_;
    size_t pixels_;
    bool layered_ = false, ready_ = false;
    Bitmap32 alphaPicture_;
    std::unique_ptr<OffscreenBitmap> background_, picture_, composite_;
};

// A JPEG or an icon has no outline to take.
bool HasOutline(const Graphic& graphic);
std::unique_ptr<Graphic> CopyOfGraphic(const Graphic& graphic);
// Waits for the next message, at most ms, and dispatches what came: the
// screen's time passes without keeping a processor busy.
void PumpMessages(DWORD ms);

}  // namespace orb
