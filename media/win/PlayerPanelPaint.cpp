/*
 * Window-side peers for the skinned player panel's controls. Each peer paints its control from the
 * skin's bitmap sheets. The face peer composes the whole display in memory and runs a 200 ms timer
 * for the track time and the scrolling title. The player window passes dropped files and folders
 * to the player. PlayerPeerFor and PlayerWindowFor pick a peer by the control's dynamic type.
 * ResourceSkinSheets supplies the sheets from PNG resources.
 */
#include "media/win/PlayerPanelPaint.h"

#include <algorithm>
#include <optional>

#include <shellapi.h>

#include "framework/Colors.h"
#include "framework/Handles.h"
#include "framework/UiTimer.h"
#include "graphics/win/OrbGraphics.h"
#include "graphics/win/OrbTextRender.h"
#include "media/OrbAudierePlayer.h"
#include "media/PlayerPanel.h"

namespace orb {

namespace {

// A w x h part of a sheet drawn at (x, y).
void drawPart(HDC dc, const Bitmap32& sheet, int sx, int sy, int w, int h, int x, int y) {
    // Nothing is drawn for an empty sheet or a non-positive size. The part is copied into its own
    // bitmap so drawBitmap32 gets exactly w by h pixels.
    if (sheet.empty() || w <= 0 || h <= 0) return;
    Bitmap32 part = Bitmap32::create(w, h, 0xFF000000u);
    copyPart(sheet, sx, sy, w, h, part, 0, 0);
    drawBitmap32(dc, x, y, part);
}

// Text in the bitmap font into an image at (x, y): glyph cells are opaque, so
// they are copied, not blended.
void composeBitmapText(Bitmap32& into, const Bitmap32& font, std::wstring_view text, int x, int y, int maxWidth) {
    // Glyph positions come from placeBitmapText relative to x; each glyph copies kGlyphHeight rows
    // from the font sheet.
    for (const PlacedGlyph& g : placeBitmapText(text, maxWidth))
        copyPart(font, g.sourceX, g.sourceY, g.width, kGlyphHeight, into, x + g.x, y);
}

// The same drawn at (x, y) as one image: one call to the system for a line,
// not one per character, as a scrolling title asks five times a second.
void drawBitmapText(HDC dc, const Bitmap32& font, std::wstring_view text, int x, int y, int maxWidth) {
    const std::vector<PlacedGlyph> glyphs = placeBitmapText(text, maxWidth);
    if (glyphs.empty() || font.empty()) return;
    // The line's width is the last placed glyph's right edge. For example, a last glyph at x 10
    // that is 5 wide gives a 15-pixel line.
    Bitmap32 line = Bitmap32::create(glyphs.back().x + glyphs.back().width, kGlyphHeight, 0xFF000000u);
    // Places the glyphs again with the same text and width, so their positions match the measured
    // line.
    composeBitmapText(line, font, text, 0, 0, maxWidth);
    drawBitmap32(dc, x, y, line);
}

// Titles beyond the bitmap font's characters: the system's small font, smoothed.
GdiObject titleFont() {
    LOGFONTW lf{};
    // A negative height asks GDI for a character height of 9 logical units rather than a cell
    // height.
    lf.lfHeight = -9;
    lf.lfQuality = ANTIALIASED_QUALITY;
    wcscpy_s(lf.lfFaceName, L"Tahoma");
    return GdiObject(CreateFontIndirectW(&lf));
}

class FacePeer final : public DrawnPeer {
public:
    FacePeer(TWA2PanelFace& face, HWND parent) : DrawnPeer(face, parent), face_(face), timer_([this] { tick(); }) {
        followMotion();
    }

    void changed(ControlChange what) override {
        const std::optional<IntRect>& part = face_.repaintAreaAsked();
        // Only a repaint with an asked area invalidates just that rectangle; everything else goes
        // to the base peer.
        if (what == ControlChange::Repaint && part)
            invalidatePart(RECT{part->left, part->top, part->right, part->bottom});
        else
            DrawnPeer::changed(what);
        // Each change may alter visibility or playback, so the timer is checked again.
        followMotion();
    }

    void paintControl(HDC dc) override {
        const TWA2SkinUI& p = panel();
        const TWA2Skin& skin = p.skin();
        // Composed in memory and drawn once: the face repaints every second while a track plays.
        Bitmap32 face = Bitmap32::create(TWA2SkinUI::kWidth, TWA2SkinUI::kHeight, 0xFF000000u);
        copyPart(skin.main, 0, 0, skin.main.width(), skin.main.height(), face, 0, 0);
        // The play-state sheet holds 9-by-9 cells; playStateOffset picks the column, drawn at (26,
        // 28).
        copyPart(skin.playState, playStateOffset(p.playState()), 0, 9, 9, face, 26, 28);
        // A negative time leaves the digits out. Each digit d is taken from x = d*9 of the digit
        // sheet; digit 7, for example, comes from x 63.
        if (p.time() >= 0) {
            const std::array<int, 4> digits = timeDigits(p.time());
            const int xs[] = {48, 60, 78, 90};
            for (int i = 0; i < 4; ++i) copyPart(skin.digits, digits[i] * 9, 0, 9, 13, face, xs[i], 26);
        }
        // kbps is drawn as three characters within 15 pixels, and khz below as two within 10.
        if (p.kbps() >= 0) composeBitmapText(face, skin.font, fixedWidthNumber(p.kbps(), 3), 111, 43, 15);
        if (p.khz() >= 0) composeBitmapText(face, skin.font, fixedWidthNumber(p.khz(), 2), 156, 43, 10);
        drawBitmap32(dc, 0, 0, face);
    }

private:
    TWA2SkinUI& panel() const { return const_cast<TWA2SkinUI&>(face_.panel()); }
    bool playing() const {
        // Counts as playing only when the panel is an audio player that asks for display ticks.
        auto* player = dynamic_cast<const TOrbAudierePlayer*>(&face_.panel());
        return player && player->wantsDisplayTicks();
    }
    // The ticks run only while something moves: the time of a playing
    // track, or a title too wide for its bar.
    void followMotion() {
        // The timer runs only while the face is visible and the time or the title moves; 200 ms
        // gives five ticks a second.
        const bool wanted = face_.visible() && (playing() || panel().title.scrolls());
        if (wanted && !timer_.running())
            timer_.start(200);
        else if (!wanted && timer_.running())
            timer_.stop();
    }
    void tick() {
        // Advances the player's display, scrolls the title, then checks again so the timer stops
        // once nothing moves.
        if (auto* player = dynamic_cast<TOrbAudierePlayer*>(&panel())) player->displayTick();
        panel().title.scroll();
        followMotion();
    }

    TWA2PanelFace& face_;
    UiTimer timer_;
};

class ButtonPeer final : public DrawnPeer {
public:
    ButtonPeer(TWA2Button& button, HWND parent) : DrawnPeer(button, parent), button_(button) {}
    void paintControl(HDC dc) override {
        drawPart(dc, button_.image(), 0, button_.imageRow(), button_.width(), button_.height(), 0, 0);
    }

private:
    TWA2Button& button_;
};

class IndicatorPeer final : public DrawnPeer {
public:
    IndicatorPeer(TWA2Indicator& lamp, HWND parent) : DrawnPeer(lamp, parent), lamp_(lamp) {}
    void paintControl(HDC dc) override {
        PaintParentBackground(lamp_, dc);
        const Bitmap32& image = lamp_.image();
        // The image holds two stacked halves, lit on top and unlit below, each clipped to the
        // control. For a 20-row image, the unlit half starts at row 10.
        const int h = std::min(image.height() / 2, lamp_.height());
        drawPart(dc, image, 0, lamp_.lit() ? 0 : image.height() / 2, std::min(image.width(), lamp_.width()), h, 0, 0);
    }

private:
    TWA2Indicator& lamp_;
};

// Volume and balance: one of 28 background frames, the thumb over it.
class SliderPeer final : public DrawnPeer {
public:
    SliderPeer(TWA2Volume& slider, HWND parent) : DrawnPeer(slider, parent), slider_(slider) {}
    void paintControl(HDC dc) override {
        PaintParentBackground(slider_, dc);
        const Bitmap32& sheet = slider_.sheet();
        const int w = slider_.width(), h = slider_.height();
        constexpr int kSpacing = 2, kThumbW = 14, kThumbH = 11, kGap = 1, kThumbYExtra = 2;
        // Frames are stacked in rows h plus 2 pixels apart. With h 13, frame 5 starts at y 75.
        const int frame = slider_.geometry().backgroundFrame(slider_.value());
        drawPart(dc, sheet, slider_.backgroundX(), frame * (h + kSpacing), w, h, 0, 0);
        const int thumbX = slider_.dragging() ? 0 : kThumbW + kGap;
        // The thumbs sit below the 28 frames: with h 13 they are at y 15*28+2 = 422. The dragged
        // thumb is at x 0, the normal one at x 15, and both are centred at (13-11)/2 = 1.
        drawPart(dc, sheet, thumbX, (h + kSpacing) * 28 + kThumbYExtra, kThumbW, kThumbH, slider_.thumbLeft(),
                 (h - kThumbH) / 2);
    }

private:
    TWA2Volume& slider_;
};

class PosBarPeer final : public DrawnPeer {
public:
    PosBarPeer(TWA2PosBar& bar, HWND parent) : DrawnPeer(bar, parent), bar_(bar) {}
    void paintControl(HDC dc) override {
        PaintParentBackground(bar_, dc);
        const Bitmap32& sheet = bar_.panel().skin().posbar;
        const int w = bar_.width(), h = bar_.height();
        drawPart(dc, sheet, 0, 0, w, h, 0, 0);
        // The 29-wide thumb comes from right of the bar's own image: at x w normally, or w+30
        // while dragging.
        drawPart(dc, sheet, bar_.dragging() ? w + 30 : w, 0, 29, h,
                 positionThumbX(w, bar_.value(), bar_.min(), bar_.max()), 0);
    }

private:
    TWA2PosBar& bar_;
};

class InfoBarPeer final : public DrawnPeer {
public:
    InfoBarPeer(TWA2InfoBar& bar, HWND parent) : DrawnPeer(bar, parent), bar_(bar) {}
    void paintControl(HDC dc) override {
        PaintParentBackground(bar_, dc);
        const TWA2SkinUI& p = bar_.panel();
        // Text that is not unicode uses the skin's bitmap font with ellipses; otherwise the system
        // font is drawn with GDI.
        if (!bar_.unicode()) {
            drawBitmapText(dc, p.skin().font, withEllipses(bar_.text()), 0, 2, bar_.width());
            return;
        }
        GdiObject font = titleFont();
        SelectedObject selected(dc, font.get());
        SetBkMode(dc, TRANSPARENT);
        const uint32_t c = p.textColor();
        // textColor holds red in bits 16 to 23, green in 8 to 15 and blue in the low byte, so
        // 0xFF8000 gives RGB(255, 128, 0).
        SetTextColor(dc, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        DrawTextAt(dc, bar_.text(), 0, 0, DT_LEFT | DT_NOPREFIX, true);
    }

private:
    TWA2InfoBar& bar_;
};

// The player's window: files and folders dropped on it go to the player,
// while the main window is not being designed.
class PlayerWindow final : public ChildWindow {
public:
    PlayerWindow(TOrbAudierePlayer& player, HWND parent) : ChildWindow(player, parent), player_(player) {
        followDesignMode();
    }
    void changed(ControlChange what) override {
        ChildWindow::changed(what);
        followDesignMode();
    }

protected:
    bool message(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
        if (msg != WM_DROPFILES) return false;
        auto drop = reinterpret_cast<HDROP>(wp);
        std::vector<FolderEntry> dropped;
        // Index 0xFFFFFFFF asks for the number of dropped files.
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The length excludes the terminator, so the buffer size passed is one more. The
            // wstring's own terminator slot takes it.
            std::wstring name(DragQueryFileW(drop, i, nullptr, 0), L'\0');
            if (name.empty()) continue;
            DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
            const DWORD attributes = GetFileAttributesW(name.c_str());
            // A path whose attributes cannot be read is treated as a file.
            dropped.push_back(
                {name, attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        }
        // The drop is finished before the files play: the player may take its time opening them.
        DragFinish(drop);
        player_.filesDropped(dropped);
        result = 0;
        return true;
    }

private:
    void followDesignMode() {
        const bool accepts = player_.acceptsDroppedFiles();
        // accepting_ starts empty, so the first call always registers; later calls only act on a
        // change.
        if (accepts == accepting_) return;
        accepting_ = accepts;
        DragAcceptFiles(hwnd(), accepts);
    }

    TOrbAudierePlayer& player_;
    std::optional<bool> accepting_;
};

}  // namespace

std::unique_ptr<ChildWindow> PlayerWindowFor(WinControl& control, HWND parentWindow) {
    // Controls that are not audio players get no window.
    auto* player = dynamic_cast<TOrbAudierePlayer*>(&control);
    return player ? std::make_unique<PlayerWindow>(*player, parentWindow) : nullptr;
}

std::unique_ptr<DrawnPeer> PlayerPeerFor(Control& control, HWND parentWindow) {
    // Types are tried in this order; a control of none of them gets null.
    if (auto* face = dynamic_cast<TWA2PanelFace*>(&control)) return std::make_unique<FacePeer>(*face, parentWindow);
    if (auto* button = dynamic_cast<TWA2Button*>(&control)) return std::make_unique<ButtonPeer>(*button, parentWindow);
    if (auto* lamp = dynamic_cast<TWA2Indicator*>(&control))
        return std::make_unique<IndicatorPeer>(*lamp, parentWindow);
    if (auto* bar = dynamic_cast<TWA2InfoBar*>(&control)) return std::make_unique<InfoBarPeer>(*bar, parentWindow);
    if (auto* slider = dynamic_cast<TWA2Volume*>(&control)) return std::make_unique<SliderPeer>(*slider, parentWindow);
    if (auto* bar = dynamic_cast<TWA2PosBar*>(&control)) return std::make_unique<PosBarPeer>(*bar, parentWindow);
    return nullptr;
}

int MeasureSystemTitle(const std::wstring& text) {
    MemoryDc dc(CreateCompatibleDC(nullptr));
    GdiObject font = titleFont();
    // Without a DC or font, the width is estimated as the character count times kGlyphWidth.
    if (!dc.get() || !font) return static_cast<int>(text.size()) * kGlyphWidth;
    SelectedObject selected(dc.get(), font.get());
    int width = 0, height = 0;
    MeasureText(dc.get(), text, true, DT_LEFT | DT_NOPREFIX, width, height);
    return width;
}

SheetSource ResourceSkinSheets() {
    return [](const std::string& name) -> std::optional<Bitmap32> {
        // The resource name is WA2_ followed by the upper-cased sheet name, so "main" becomes
        // WA2_MAIN, looked up under type WA2SKIN.
        std::wstring resource = L"WA2_";
        for (char c : name) resource += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c)));
        Bitmap32 sheet = LoadPngResource(resource.c_str(), L"WA2SKIN");
        // A missing or undecodable resource gives no sheet.
        if (sheet.empty()) return std::nullopt;
        // The top byte of every pixel is forced to the same 0xFF000000 value the composed images
        // here start from.
        for (uint32_t& px : sheet.pixels()) px |= 0xFF000000u;
        return sheet;
    };
}

}  // namespace orb
