#include "media/win/PlayerPanelPaint.h"

#include <algorithm>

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
    if (sheet.empty() || w <= 0 || h <= 0) return;
    Bitmap32 part = Bitmap32::create(w, h, 0xFF000000u);
    copyPart(sheet, sx, sy, w, h, part, 0, 0);
    drawBitmap32(dc, x, y, part);
}

void drawBitmapText(HDC dc, const Bitmap32& font, std::wstring_view text, int x, int y, int maxWidth) {
    for (const PlacedGlyph& g : placeBitmapText(text, maxWidth))
        drawPart(dc, font, g.sourceX, g.sourceY, g.width, kGlyphHeight, x + g.x, y);
}

class FacePeer final : public DrawnPeer {
public:
    FacePeer(TWA2PanelFace& face, HWND parent) : DrawnPeer(face, parent), face_(face), timer_([this] { tick(); }) {}

    void changed(ControlChange what) override {
        DrawnPeer::changed(what);
        // The ticks run only while something moves: the time of a playing
        // track, or a title too wide for its bar.
        const bool wanted = face_.visible() && (playing() || panel().title.scrolls());
        if (wanted && !timer_.running())
            timer_.start(200);
        else if (!wanted && timer_.running())
            timer_.stop();
    }

    void paintControl(HDC dc) override {
        const TWA2SkinUI& p = panel();
        const TWA2Skin& skin = p.skin();
        if (!skin.main.empty()) drawBitmap32(dc, 0, 0, skin.main);
        drawPart(dc, skin.playState, playStateOffset(p.playState()), 0, 9, 9, 26, 28);
        if (p.time() >= 0) {
            const std::array<int, 4> digits = timeDigits(p.time());
            const int xs[] = {48, 60, 78, 90};
            for (int i = 0; i < 4; ++i) drawPart(dc, skin.digits, digits[i] * 9, 0, 9, 13, xs[i], 26);
        }
        if (p.kbps() >= 0) drawBitmapText(dc, skin.font, fixedWidthNumber(p.kbps(), 3), 111, 43, 15);
        if (p.khz() >= 0) drawBitmapText(dc, skin.font, fixedWidthNumber(p.khz(), 2), 156, 43, 10);
    }

private:
    TWA2SkinUI& panel() const { return const_cast<TWA2SkinUI&>(face_.panel()); }
    bool playing() const {
        auto* player = dynamic_cast<const TOrbAudierePlayer*>(&face_.panel());
        return player && player->wantsDisplayTicks();
    }
    void tick() {
        if (auto* player = dynamic_cast<TOrbAudierePlayer*>(&panel())) player->displayTick();
        panel().title.scroll();
        changed(ControlChange::Repaint);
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
        const int h = std::min(image.height() / 2, lamp_.height());
        drawPart(dc, image, 0, lamp_.lit() ? 0 : image.height() / 2, std::min(image.width(), lamp_.width()), h, 0, 0);
    }

private:
    TWA2Indicator& lamp_;
};

class InfoBarPeer final : public DrawnPeer {
public:
    InfoBarPeer(TWA2InfoBar& bar, HWND parent) : DrawnPeer(bar, parent), bar_(bar) {}
    void paintControl(HDC dc) override {
        PaintParentBackground(bar_, dc);
        const TWA2SkinUI& p = bar_.panel();
        if (!bar_.unicode()) {
            drawBitmapText(dc, p.skin().font, withEllipses(bar_.text()), 0, 2, bar_.width());
            return;
        }
        LOGFONTW lf{};
        lf.lfHeight = -9;
        lf.lfQuality = ANTIALIASED_QUALITY;
        wcscpy_s(lf.lfFaceName, L"Tahoma");
        GdiObject font(CreateFontIndirectW(&lf));
        SelectedObject selected(dc, font.get());
        SetBkMode(dc, TRANSPARENT);
        const uint32_t c = p.textColor();
        SetTextColor(dc, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        DrawTextAt(dc, bar_.text(), 0, 0, DT_LEFT | DT_NOPREFIX, true);
    }

private:
    TWA2InfoBar& bar_;
};

}  // namespace

std::unique_ptr<DrawnPeer> PlayerPeerFor(Control& control, HWND parentWindow) {
    if (auto* face = dynamic_cast<TWA2PanelFace*>(&control)) return std::make_unique<FacePeer>(*face, parentWindow);
    if (auto* button = dynamic_cast<TWA2Button*>(&control)) return std::make_unique<ButtonPeer>(*button, parentWindow);
    if (auto* lamp = dynamic_cast<TWA2Indicator*>(&control))
        return std::make_unique<IndicatorPeer>(*lamp, parentWindow);
    if (auto* bar = dynamic_cast<TWA2InfoBar*>(&control)) return std::make_unique<InfoBarPeer>(*bar, parentWindow);
    return nullptr;
}

SheetSource ResourceSkinSheets() {
    return [](const std::string& name) -> std::optional<Bitmap32> {
        std::wstring resource = L"WA2_";
        for (char c : name) resource += static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(c)));
        Bitmap32 sheet = LoadPngResource(resource.c_str(), L"WA2SKIN");
        if (sheet.empty()) return std::nullopt;
        for (uint32_t& px : sheet.pixels()) px |= 0xFF000000u;
        return sheet;
    };
}

}  // namespace orb
