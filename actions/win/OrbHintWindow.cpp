/*
 * Draws each hint once into an offscreen image and shows it in a top-most pop-up that copies the
 * image when painted and lets the pointer through. The bubble measures the wrapped text and asks
 * the bubble helpers for its size, direction and layout. It then captures the screen behind its
 * rectangle and paints the shadow, face, outline and text over that capture, blending with the
 * capture when opacity is under 100. The system box paints the information colours and a frame
 * below the pointer.
 */
#include "actions/win/OrbHintWindow.h"

#include <algorithm>

#include "app/HintAppearance.h"
#include "core/Picture.h"
#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/Handles.h"
#include "graphics/win/GradFillWin.h"
#include "graphics/win/OrbGraphics.h"

namespace orb {

namespace {

constexpr wchar_t kHintClass[] = L"TOrbHintWindow";

RECT toRect(const IntRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The rounded body and its pointer as one region.
GdiObject bubbleRegion(const IntRect& round, int ellipse, const std::array<IntPoint, 3>& pointer) {
    // If either region cannot be made, the rounded body is returned as it was made, without the
    // pointer.
    GdiObject shape(CreateRoundRectRgn(round.left, round.top, round.right, round.bottom, ellipse, ellipse));
    const POINT corners[3] = {{pointer[0].x, pointer[0].y}, {pointer[1].x, pointer[1].y}, {pointer[2].x, pointer[2].y}};
    GdiObject triangle(CreatePolygonRgn(corners, 3, WINDING));
    if (shape && triangle)
        CombineRgn(static_cast<HRGN>(shape.get()), static_cast<HRGN>(shape.get()), static_cast<HRGN>(triangle.get()),
                   RGN_OR);
    return shape;
}

// The text's size in the hint font, wrapped at the width limit.
SIZE measureWrapped(HDC dc, const std::wstring& text, int widthLimit) {
    // DT_CALCRECT wraps at the given width and sets the bottom to the text's height; the width is
    // at least 1, so a zero or negative limit still measures.
    RECT r{0, 0, std::max(widthLimit, 1), 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return {r.right, r.bottom};
}

std::unique_ptr<Graphic> hintPicture(const HintAppearance& a) {
    if (a.pictureBytes.empty()) return nullptr;
    // No picture when there are no bytes or the registry makes no graphic for the class name.
    auto graphic = GraphicRegistry::instance().create(a.pictureClass);
    if (graphic) graphic->setFileBytes(a.pictureBytes);
    return graphic;
}

}  // namespace

HintWindow::HintWindow() {
    registerWindowClass(kHintClass, &WindowProc::proc);
    // This object is passed as the creation parameter. hwnd_ is checked afterwards because
    // creation can fail, and hide, showing and showImage then leave the window alone.
    CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kHintClass, L"", WS_POPUP, -10000, -10000, 1,
                    1, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    // Shown once where nobody sees it, so that the first real hint does not flicker.
    if (hwnd_) {
        SetWindowPos(hwnd_, HWND_TOPMOST, -10000, -10000, 1, 1, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        ShowWindow(hwnd_, SW_HIDE);
    }
}

HintWindow::~HintWindow() { WindowProc::destroy(hwnd_); }

void HintWindow::hide() {
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void HintWindow::showImage(std::unique_ptr<OffscreenBitmap> image, const RECT& rect) {
    // The image is stored before the window moves, so the paint forced below draws the new hint
    // and not the previous one.
    image_ = std::move(image);
    if (!hwnd_) return;
    SetWindowPos(hwnd_, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // Invalidating without erasing and then updating at once paints the image before this returns.
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

LRESULT HintWindow::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Each image is as large as the window, so erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        // A click does not activate the hint, so the focus stays where it was.
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return HTTRANSPARENT;  // the pointer belongs to what lies below
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            if (image_ && image_->valid()) image_->copyTo(dc, 0, 0);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        default: return DefWindowProcW(hwnd_, msg, wp, lp);
    }
}

void TOrbHintWindow::ActivateHint(POINT pointer, const std::wstring& text) {
    const HintAppearance& look = hintAppearance();
    // The font and the measuring context are made for each hint; without either, no hint is shown.
    GdiObject font = createFont(look.font);
    MemoryDc measuring(CreateCompatibleDC(nullptr));
    if (!measuring || !font) return;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    SIZE extent;
    {
        SelectedObject selected(measuring.get(), font.get());
        extent = measureWrapped(measuring.get(), text, hintTextWidthLimit(screenW));
    }
    int w = 0, h = 0;
    // hintBubbleSize turns the text's extent into the bubble's size. The direction is then chosen
    // from the appearance's direction, the pointer and the screen, and the window rectangle
    // includes the shadow.
    hintBubbleSize(extent.cx, extent.cy, w, h);
    const int shadow = std::max(look.shadowOffset, 0);
    direction_ = ChooseHintDirection(look.direction, {pointer.x, pointer.y}, w, h, screenW, screenH);
    const RECT rect = toRect(hintWindowRect(direction_, {pointer.x, pointer.y}, w, h, shadow));
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;

    // What lies behind the window: outside the bubble it shows through. A hint
    // still showing there must be gone from the screen first, not only hidden.
    if (showing()) {
        hide();
        RedrawWindow(nullptr, &rect, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    OffscreenBitmap background(width, height);
    auto drawing = std::make_unique<OffscreenBitmap>(width, height);
    if (!background.valid() || !drawing->valid()) return;
    CaptureScreenRect(background.dc(), rect);
    // The capture is copied into the drawing, so every pixel outside the painted regions keeps the
    // screen's look.
    background.copyTo(drawing->dc(), 0, 0);
    HDC dc = drawing->dc();
    const HintBubbleLayout l = hintBubbleLayout(direction_, width, height, shadow);
    const RECT all{0, 0, width, height};

    // The shadow is painted before the face, so the face covers the overlap. The dither is clipped
    // to the shadow's region, grown by one pixel on the right and bottom.
    if (l.shadow) {
        GdiObject shape = bubbleRegion(
            {l.shadowRoundRect.left, l.shadowRoundRect.top, l.shadowRoundRect.right + 1, l.shadowRoundRect.bottom + 1},
            8, l.shadowPointer);
        SelectClipRgn(dc, static_cast<HRGN>(shape.get()));
        DitherRect(dc, all, colorToRgb(look.shadowColor));
        SelectClipRgn(dc, nullptr);
    }
    {
        GdiObject shape = bubbleRegion(l.roundRect, 10, l.pointer);
        SelectClipRgn(dc, static_cast<HRGN>(shape.get()));
        // The gradient spans the body and the pointer's room, so the pointer is filled too.
        RECT face = toRect(l.body);
        // With the pointer's tip above the body, for example a tip at y 0 and a body top at 12,
        // the face starts at 0.
        face.top = std::min<LONG>(face.top, l.pointer[2].y);
        face.bottom = std::max<LONG>(face.bottom, l.pointer[2].y);
        const std::unique_ptr<Graphic> picture = hintPicture(look);
        GdiObject brush(CreateSolidBrush(colorToRgb(look.faceColor)));
        if (look.backgroundStyle == TOrbFillStyle::afsGradient) {
            GradFill(dc, face, look.gradientBegin, look.gradientEnd, look.gradientStyle);
        } else {
            // Plain and tiled faces fill the whole image; the clip region keeps them to the
            // bubble.
            FillRect(dc, &all, static_cast<HBRUSH>(brush.get()));
            if (look.backgroundStyle == TOrbFillStyle::afsGlyph && picture && !picture->empty())
                TileGraphic(dc, all, *picture);
        }
        SelectClipRgn(dc, nullptr);
    }
    const Rgb border = colorToRgb(look.borderColor);
    // The outline is drawn after the clip is removed, over the edges of the face.
    for (const HintLine& line : l.outline) AALine(dc, line.from.x, line.from.y, line.to.x, line.to.y, border);
    for (const HintArc& arc : l.corners)
        AAArc(dc, arc.box.left, arc.box.top, arc.box.right, arc.box.bottom, arc.startAngle, arc.endAngle, border);
    {
        SelectedObject selected(dc, font.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colorToRgb(look.font.color));
        RECT textRect = toRect(l.textRect);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_WORDBREAK | DT_NOPREFIX);
    }

    const int opacity = std::clamp(look.opacity, 0, 100);
    if (opacity < 100) {
        auto blended = std::make_unique<OffscreenBitmap>(width, height);
        // If the blend image cannot be made, nothing is shown for this hint.
        if (!blended->valid()) return;
        {
            OffscreenBitmap::Released a(background), b(*drawing);
            // The weight given to the background: opacity 70 gives (100 - 70) * 255 / 100 = 76 of
            // 255.
            BlendBitmaps(background.bitmap(), drawing->bitmap(), blended->dc(), (100 - opacity) * 255 / 100);
        }
        drawing = std::move(blended);
    }
    showImage(std::move(drawing), rect);
}

void SystemHintWindow::ActivateHint(POINT pointer, const std::wstring& text) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    // The status font from the system's metrics; when it cannot be had, the stock GUI font is
    // selected instead.
    GdiObject font(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
                       ? CreateFontIndirectW(&metrics.lfStatusFont)
                       : nullptr);
    MemoryDc measuring(CreateCompatibleDC(nullptr));
    if (!measuring) return;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    SIZE extent;
    {
        SelectedObject selected(measuring.get(), font ? font.get() : GetStockObject(DEFAULT_GUI_FONT));
        extent = measureWrapped(measuring.get(), text, hintTextWidthLimit(screenW));
    }
    // Four pixels of room on each side of the text and two above and below it.
    const int width = extent.cx + 8, height = extent.cy + 4;
    // Below the pointer's arrow, kept on the screen.
    const int x = std::clamp<int>(pointer.x, 0, std::max(0, screenW - width));
    int y = pointer.y + GetSystemMetrics(SM_CYCURSOR) * 3 / 4;
    // If the box would pass the bottom below the pointer, it goes above the pointer instead, 4
    // pixels clear.
    if (y + height > screenH) y = pointer.y - height - 4;
    auto image = std::make_unique<OffscreenBitmap>(width, height);
    if (!image->valid()) return;
    HDC dc = image->dc();
    const RECT all{0, 0, width, height};
    GdiObject face(CreateSolidBrush(GetSysColor(COLOR_INFOBK)));
    FillRect(dc, &all, static_cast<HBRUSH>(face.get()));
    FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectedObject selected(dc, font ? font.get() : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    RECT textRect{4, 2, width - 4, height - 2};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_WORDBREAK | DT_NOPREFIX);
    showImage(std::move(image), RECT{x, y, x + width, y + height});
}

}  // namespace orb
