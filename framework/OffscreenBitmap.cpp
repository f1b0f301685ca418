#include "framework/OffscreenBitmap.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orb {

namespace {

// Enough for every size a page's controls use at once, and for the window's
// own composition, without holding on to more than a few screens' worth.
constexpr size_t kKeptSurfaces = 24;
constexpr uint64_t kKeptBytes = 16ull << 20;

uint64_t bytesOf(const OffscreenBitmap::Surface& s) { return uint64_t(s.width) * uint64_t(s.height) * 4; }

class SurfaceCache {
public:
    OffscreenBitmap::Surface take(int w, int h) {
        // The most recently kept of that size: likely the one the same control just gave back.
        for (size_t i = kept_.size(); i-- > 0;) {
            if (kept_[i].width == w && kept_[i].height == h) {
                OffscreenBitmap::Surface s = std::move(kept_[i]);
                kept_.erase(kept_.begin() + static_cast<ptrdiff_t>(i));
                bytes_ -= bytesOf(s);
                return s;
            }
        }
        return make(w, h);
    }

    void giveBack(OffscreenBitmap::Surface s) {
        if (!s.pixels || bytesOf(s) > kKeptBytes / 2) return;
        // Whatever the last user selected or set goes: fonts, clipping, origins, modes.
        if (!RestoreDC(s.dc.get(), s.savedState)) return;
        s.savedState = SaveDC(s.dc.get());
        if (!s.savedState) return;
        bytes_ += bytesOf(s);
        kept_.push_back(std::move(s));
        while (kept_.size() > kKeptSurfaces || bytes_ > kKeptBytes) {
            bytes_ -= bytesOf(kept_.front());
            kept_.erase(kept_.begin());
        }
    }

private:
    static OffscreenBitmap::Surface make(int w, int h) {
        OffscreenBitmap::Surface s;
        s.width = w;
        s.height = h;
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w ? w : 1, -(h ? h : 1), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        s.bitmap.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        s.dc.reset(CreateCompatibleDC(nullptr));
        if (!s.bitmap || !s.dc) return {};
        s.pixels = static_cast<uint32_t*>(bits);
        s.old = SelectObject(s.dc.get(), s.bitmap.get());
        s.savedState = SaveDC(s.dc.get());
        return s;
    }

    std::vector<OffscreenBitmap::Surface> kept_;
    uint64_t bytes_ = 0;
};

// GDI objects belong to the thread that paints with them.
thread_local SurfaceCache t_surfaces;

}  // namespace

OffscreenBitmap::OffscreenBitmap(int w, int h, uint32_t fillRrggbb)
    : width_(w > 0 ? w : 0), height_(h > 0 ? h : 0), surface_(t_surfaces.take(width_, height_)) {
    pixels_ = surface_.pixels;
    fill(fillRrggbb);
}

OffscreenBitmap::~OffscreenBitmap() {
    if (!surface_.dc) return;
    GdiFlush();
    t_surfaces.giveBack(std::move(surface_));
}

void PaintChangedPart(HWND window, const std::function<void(HDC dc)>& paint) {
    GdiObject changed(CreateRectRgn(0, 0, 0, 0));
    const bool regionKnown = changed && GetUpdateRgn(window, static_cast<HRGN>(changed.get()), FALSE) > NULLREGION;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT area = ps.rcPaint;
    if (IsRectEmpty(&area)) GetClientRect(window, &area);
    OffscreenBitmap picture(area.right - area.left, area.bottom - area.top);
    if (picture.valid() && !IsRectEmpty(&area)) {
        if (regionKnown) {
            // Clip regions are in the bitmap's own pixels.
            OffsetRgn(static_cast<HRGN>(changed.get()), -area.left, -area.top);
            SelectClipRgn(picture.dc(), static_cast<HRGN>(changed.get()));
        }
        SetViewportOrgEx(picture.dc(), -area.left, -area.top, nullptr);
        paint(picture.dc());
        SetViewportOrgEx(picture.dc(), 0, 0, nullptr);
        SelectClipRgn(picture.dc(), nullptr);
        picture.copyTo(dc, area.left, area.top);
    }
    EndPaint(window, &ps);
}

}  // namespace orb
