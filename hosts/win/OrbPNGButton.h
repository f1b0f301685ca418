#pragma once
// A flat button showing one PNG picture: the browser bar's back, forward and
// go buttons. It tells its parent of a click by WM_COMMAND with its id.
#include "framework/Win32.h"
#include "graphics/Bitmap32.h"

namespace orb {

class TOrbPNGButton {
public:
    TOrbPNGButton(HWND parent, int id, Bitmap32 glyph);
    ~TOrbPNGButton();
    TOrbPNGButton(const TOrbPNGButton&) = delete;
    TOrbPNGButton& operator=(const TOrbPNGButton&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Assigning the picture copies it and repaints.
    void setPngGlyph(Bitmap32 glyph);
    void setEnabled(bool enabled);
    // Placed at (x, y, w, h), or hidden when w and h are both zero.
    void place(int x, int y, int w, int h);

    // The picture as a disabled button shows it: grey, its transparency kept.
    static Bitmap32 greyed(const Bitmap32& glyph);

private:
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);
    void paint(HDC dc, int w, int h);
    void setState(bool hovered, bool pressed);

    HWND hwnd_ = nullptr;
    int id_;
    Bitmap32 glyph_, grey_;
    bool hovered_ = false, pressed_ = false;
};

}  // namespace orb
