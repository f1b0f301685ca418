/*
 * Shows a straight-alpha image on a window through the system's layered-window update, each pixel
 * with its own opacity and a master opacity over all. The update entry point is resolved once and
 * cached; UpdateLayered premultiplies the pixels into a top-down section and pushes them at the
 * window's current screen position, and ShowAlphaPngLayered feeds it a decoded PNG.
 */
#include "graphics/win/OrbLayeredWindow.h"

#include "framework/Handles.h"
#include "framework/SystemLibrary.h"
#include "graphics/PictureRoutines.h"

namespace orb {

namespace {

using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

UpdateLayeredWindowFn layeredUpdate() {
    // A function-local static, resolved on the first call and reused; null when user32 lacks the
    // entry point.
    static const UpdateLayeredWindowFn fn = systemFunction<UpdateLayeredWindowFn>(L"user32.dll", "UpdateLayeredWindow");
    return fn;
}

}  // namespace

bool LayeredUpdateAvailable() { return layeredUpdate() != nullptr; }

void UpdateLayered(const Bitmap32& image, HWND window, uint8_t alpha) {
    UpdateLayeredWindowFn update = layeredUpdate();
    if (!update || !window || image.width() <= 0 || image.height() <= 0) return;
    // The layered style is set before the update, which works only on layered windows.
    SetWindowLongPtrW(window, GWL_EXSTYLE, GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);

    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), image.width(), -image.height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    GdiObject bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return;
    // The system adds the window's pixels to what lies behind, so colours go
    // in multiplied by their alpha; straight colours would glow where the
    // picture is see-through.
    auto* out = static_cast<uint32_t*>(bits);
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = image.row(y);
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = row[x], a = alphaOf(p);
            // Rounded to nearest: red 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            out[size_t(y) * image.width() + x] =
                argb(a, (redOf(p) * a + 127) / 255, (greenOf(p) * a + 127) / 255, (blueOf(p) * a + 127) / 255);
        }
    }
    MemoryDc source(CreateCompatibleDC(nullptr));
    SelectedObject selected(source.get(), bitmap.get());
    RECT placed{};
    GetWindowRect(window, &placed);
    // The window keeps its position and takes the image's size; alpha is the constant opacity
    // applied over each pixel's own.
    POINT destination{placed.left, placed.top}, origin{0, 0};
    SIZE size{image.width(), image.height()};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    HDC screen = GetDC(nullptr);
    update(window, screen, &destination, &size, source.get(), &origin, 0, &blend, ULW_ALPHA);
    ReleaseDC(nullptr, screen);
}

bool ShowAlphaPngLayered(const Graphic& graphic, HWND window, uint8_t alpha) {
    Bitmap32 image;
    if (!AlphaPngToImage(graphic, image)) return false;
    UpdateLayered(image, window, alpha);
    // True once the PNG decodes, even when the layered update is unavailable and nothing is shown.
    return true;
}

}  // namespace orb
