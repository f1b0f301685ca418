#pragma once
// A 32-bit top-down DIB section selected into its own memory DC: what drawn
// controls paint into before one copy reaches the screen, with direct access
// to the pixels for blending and for reading back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "framework/Handles.h"

namespace orb {

class OffscreenBitmap {
public:
    OffscreenBitmap(int w, int h, uint32_t fillRrggbb = 0);
    ~OffscreenBitmap();
    OffscreenBitmap(const OffscreenBitmap&) = delete;
    OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

    bool valid() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    HDC dc() const { return surface_.dc.get(); }
    HBITMAP bitmap() const { return static_cast<HBITMAP>(surface_.bitmap.get()); }
    // Lets the bitmap go from the DC for the scope, for routines that read bitmaps held by no DC.
    class Released {
    public:
        explicit Released(OffscreenBitmap& c) : c_(c) { SelectObject(c_.dc(), c_.surface_.old); }
        ~Released() { SelectObject(c_.dc(), c_.bitmap()); }

    private:
        OffscreenBitmap& c_;
    };

    void fill(uint32_t rrggbb) {
        if (!pixels_) return;
        GdiFlush();
        std::fill_n(pixels_, size_t(width_) * size_t(height_), rrggbb & 0xFFFFFF);
    }
    // Rows of 0x00RRGGBB pixels, top-down, once GDI has finished drawing.
    uint32_t* pixels() {
        GdiFlush();
        return pixels_;
    }
    void set(int x, int y, uint32_t rrggbb) { pixels_[y * width_ + x] = rrggbb; }
    uint32_t rgbAt(int x, int y) const {  // 0x00RRGGBB
        GdiFlush();
        return pixels_[y * width_ + x] & 0xFFFFFF;
    }
    uint32_t colorRefAt(int x, int y) const {  // 0x00BBGGRR, as project colours are
        uint32_t v = rgbAt(x, y);
        return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
    }
    // Copies the whole bitmap to dc at (x, y).
    void copyTo(HDC dc, int x, int y) const { BitBlt(dc, x, y, width_, height_, this->dc(), 0, 0, SRCCOPY); }

    // A DIB section and its DC, kept for the next bitmap of the same size:
    // composing a page makes and drops a few per control, and making them is
    // most of the cost of painting small controls.
    struct Surface {
        GdiObject bitmap;
        MemoryDc dc;
        HGDIOBJ old = nullptr;
        uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        int savedState = 0;  // the DC as it was made, restored before the next user
    };

private:
    int width_, height_;
    Surface surface_;
    uint32_t* pixels_ = nullptr;
};

// Answers WM_PAINT: composes off-screen only what the window's update
// region holds, in client coordinates (paint draws the whole client area into
// dc, clipped), and copies it to the screen in one step.
void PaintChangedPart(HWND window, const std::function<void(HDC dc)>& paint);

}  // namespace orb
