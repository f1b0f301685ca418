// The button's look on the system's device contexts.
#include "controls/win/OrbButtonPaint.h"

#include "controls/win/CaptionBlock.h"

#include <vector>

#include "framework/Colors.h"
#include "framework/Fonts.h"
#include "framework/OffscreenBitmap.h"
#include "framework/SystemLibrary.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"
#include "graphics/PictureDecode.h"
#include "graphics/PictureRoutines.h"

namespace orb {

namespace {

// The visual-style calls, looked up once: older systems have no theme library.
class ButtonTheme {
public:
    // A function-local static, built on the first call, so uxtheme is looked up once for the whole
    // process.
    static ButtonTheme& instance() {
        static ButtonTheme theme;
        return theme;
    }
    // False unless the theme library has all four entry points and IsThemeActive reports true;
    // paintControl checks this before it calls drawPushButton, which uses open_ without a null
    // check.
    bool active() const { return isThemeActive_ && isThemeActive_() && open_ && draw_ && close_; }
    // partState: 1 normal, 2 hot, 3 pressed, 4 disabled.
    bool drawPushButton(HDC dc, const RECT& r, int state) const {
        // The theme is opened with no window and closed again after each draw, so no theme handle
        // outlives the call; if it cannot be opened the caller falls back to the plain face.
        HANDLE theme = open_(nullptr, L"BUTTON");
        if (!theme) return false;
        // Part 1 is the push-button part; the result is true only when DrawThemeBackground reports
        // success.
        bool ok = SUCCEEDED(draw_(theme, dc, 1 /* BP_PUSHBUTTON */, state, &r, nullptr));
        close_(theme);
        return ok;
    }

private:
    using IsThemeActiveFn = BOOL(WINAPI*)();
    using OpenFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using DrawFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
    using CloseFn = HRESULT(WINAPI*)(HANDLE);
    // If uxtheme.dll cannot be loaded, every pointer stays null and active() is always false.
    ButtonTheme() {
        library_ = systemLibrary(L"uxtheme.dll");
        if (!library_) return;
        // GetProcAddress gives a generic procedure address, so it is cast through void* to each
        // exact signature.
        isThemeActive_ =
            reinterpret_cast<IsThemeActiveFn>(reinterpret_cast<void*>(GetProcAddress(library_, "IsThemeActive")));
        open_ = reinterpret_cast<OpenFn>(reinterpret_cast<void*>(GetProcAddress(library_, "OpenThemeData")));
        draw_ = reinterpret_cast<DrawFn>(reinterpret_cast<void*>(GetProcAddress(library_, "DrawThemeBackground")));
        close_ = reinterpret_cast<CloseFn>(reinterpret_cast<void*>(GetProcAddress(library_, "CloseThemeData")));
    }
    HMODULE library_ = nullptr;
    IsThemeActiveFn isThemeActive_ = nullptr;
    OpenFn open_ = nullptr;
    DrawFn draw_ = nullptr;
    CloseFn close_ = nullptr;
};

// The brush belongs to the GdiObject and is released when the call returns.
void fillRect(HDC dc, const RECT& r, Color color) {
    GdiObject brush(CreateSolidBrush(colorToRgb(color)));
    FillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
}

// The pen is selected only for the move and the line. LineTo leaves out its end point, which
// drawButtonBevel relies on to meet its corners without overlap.
void line(HDC dc, int x1, int y1, int x2, int y2, COLORREF rgb) {
    GdiObject pen(CreatePen(PS_SOLID, 1, rgb));
    SelectedObject selected(dc, pen.get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}  // namespace

// Light top and left, dark right and bottom (swapped when sunken).
void drawButtonBevel(HDC dc, int w, int h, bool sunken) {
    // Trace for w 10, h 5: the left line covers (0,4) to (0,1), the top covers x 0 to 9 on row 0,
    // the right covers (9,0) to (9,4), and the bottom covers x 0 to 8 on row 4, so every edge
    // pixel is drawn exactly once.
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    if (sunken) std::swap(light, dark);
    line(dc, 0, h - 1, 0, 0, light);
    line(dc, 0, 0, w, 0, light);
    line(dc, w - 1, 0, w - 1, h, dark);
    line(dc, 0, h - 1, w - 1, h - 1, dark);
}

// The look is built in order (page, face, caption and icon, frame) in an offscreen bitmap, which
// reaches the target in one copy or one blend.
void ButtonPeer::paintControl(HDC target) {
    const TOrbButton& button = button_;
    using enum TOrbButtonStyle;
    if (!button.visible()) return;
    const int w = button.width(), h = button.height();
    OffscreenBitmap picture(w, h);
    // If the bitmap cannot be made, nothing at all is painted.
    if (!picture.valid()) return;
    HDC dc = picture.dc();
    // The page goes down first, so styles that leave the face unpainted show what lies beneath.
    PaintParentBackground(button, dc);
    const RECT all{0, 0, w, h};

    // Face.
    bool themed = false;
    if (button.xpThemesSupport && ButtonTheme::instance().active()) {
        // Disabled outranks pressed, and pressed outranks hot; for example, a disabled button
        // under a pressed mouse still gets state 4.
        int state = !button.enabled() ? 4 : button.pressed ? 3 : button.mouseInside ? 2 : 1;
        themed = ButtonTheme::instance().drawPushButton(dc, all, state);
    }
    if (!themed) {
        // Pressed outranks hover for the face colour, just as in the themed state.
        Color face = button.pressed ? button.downColor : button.mouseInside ? button.overColor : button.color();
        // The one-pixel border left around the inner rectangle is where the bevel or flat frame is
        // drawn later.
        const RECT inner{1, 1, w - 1, h - 1};
        switch (button.style) {
            case absWindows: {
                RECT r = all;
                // DrawFrameControl draws the whole face and its own edge, which is why the frame
                // step below skips absWindows.
                DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (button.pressed ? DFCS_PUSHED : 0));
                break;
            }
            case absNormal:
            case absFlat: fillRect(dc, inner, face); break;
            case absSolid:
                // A solid button shows its face colour only while pressed or hovered; at rest the
                // page stays visible.
                if (button.pressed || button.mouseInside) fillRect(dc, inner, face);
                break;
            case absSemiTransparent: BlendWithColor(dc, all, button, face); break;
            // Any other style, absHotSpot among them, keeps the bare page.
            default: break;
        }
    }

    // Caption and icon.
    if (button.style != absHotSpot) {
        CaptionBlock block;
        block.text = button.displayedCaption();
        block.font = &button.font();
        block.antiAlias = button.textMode == TOrbTextRenderMode::atmAntiAlias;
        block.icon = &button.imgIcon;
        block.iconKey = button.transparentColor;
        block.layout = button.layout;
        block.horizontal = button.horizontalAlignment;
        block.vertical = button.verticalAlignment;
        block.horizontalMargin = button.horizontalMargin;
        block.verticalMargin = button.verticalMargin;
        block.glyphMargin = button.glyphMargin;
        block.pressed = button.pressed;
        block.hovered = button.mouseInside;
        block.enabled = button.enabled();
        // The themed face gets no press offset for the caption; the plain faces get 1.
        block.pressShift = themed ? 0 : 1;
        block.downFontColor = button.downFontColor;
        block.overFontColor = button.overFontColor;
        block.shadowColor = button.shadowColor;
        block.textStyle = button.textStyle;
        drawCaptionBlock(dc, w, h, block);
    }

    // Frame.
    if (!themed && button.style != absWindows) {
        if (!button.showsFrame()) {
            // A frameless button is outlined with dots only in design mode.
            if (button.designMode()) DottedFrame(dc, w, h);
        } else if (button.pressed) {
            drawButtonBevel(dc, w, h, true);
        } else if (button.mouseInside || button.style != absFlat) {
            drawButtonBevel(dc, w, h, false);
        } else {
            // A flat button at rest gets a one-pixel outline in borderColor; the null brush leaves
            // the face inside untouched.
            GdiObject pen(CreatePen(PS_SOLID, 1, colorToRgb(button.borderColor)));
            SelectedObject selectedPen(dc, pen.get());
            SelectedObject selectedBrush(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, 0, 0, w, h);
        }
    }

    // At 100 or above the picture is copied as it is, with no second bitmap.
    if (button.opacity() >= 100) {
        picture.copyTo(target, 0, 0);
        return;
    }
    // Below 100 the page is painted again into a second bitmap. For example, opacity 60 gives (100
    // - 60) * 255 / 100 = 102 for the blend, opacity 0 gives 255 and opacity 100 would give 0.
    OffscreenBitmap background(w, h);
    if (!background.valid()) return;
    PaintParentBackground(button, background.dc());
    OffscreenBitmap::Released a(background), b(picture);
    BlendBitmaps(background.bitmap(), picture.bitmap(), target, (100 - button.opacity()) * 255 / 100);
}

}  // namespace orb
