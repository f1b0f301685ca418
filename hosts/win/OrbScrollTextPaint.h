#pragma once
// The scroll text's window: the background computed once into an image, and on
// every tick of its timer that image, the text one pixel on, and one copy to
// the screen. The timer runs only while the text can move and be seen.
#include <memory>
#include <string>
#include <vector>

#include "framework/ControlPeers.h"
#include "framework/Handles.h"
#include "framework/OffscreenBitmap.h"
#include "framework/UiTimer.h"
#include "hosts/OrbScrollText.h"

namespace orb {

class ScrollTextPeer final : public ChildWindow {
public:
    ScrollTextPeer(TOrbScrollText& scroll, HWND parentWindow);
    void changed(ControlChange what) override;

    // What the timer runs: one pixel on, straight to the screen.
    void tick();
    bool timerRunning() const { return timer_.running(); }
    // The current frame (background and text) into dc, the control's size.
    void drawFrame(HDC dc);

protected:
    void paintWindow(HDC dc, int w, int h) override;

private:
    struct Line {
        std::wstring text;
        int top = 0, height = 0;
    };
    void measure();
    void followTimer();
    void rebuildBackground();
    void paintFace(HDC dc, int w, int h);
    void drawPicture(HDC dc);
    void drawBevels(HDC dc, int w, int h);
    // The text block where the offset puts it.
    RECT blockAt(ScrollOffset offset) const;
    // The text, drawn only where it meets area (inside the viewport).
    void drawText(HDC dc, const RECT& area);
    void drawLines(HDC dc, const RECT& block, const RECT& area);

    TOrbScrollText& scroll_;
    UiTimer timer_;
    uint32_t interval_ = 0;
    GdiObject font_;
    std::vector<Line> lines_;
    std::unique_ptr<OffscreenBitmap> background_, work_;
    bool backgroundStale_ = true;
};

}  // namespace orb
