#pragma once
// The HTML label on the system's device contexts: its renderer measures text
// on a memory device context and paints through GDI, over what lies behind
// the label, blended by its opacity.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/OrbHtmlLabel.h"
#include "framework/DrawnControl.h"
#include "framework/Handles.h"

namespace orb {

// GDI fonts for the renderer's fonts, the few most recent kept.
class HtmlFontCache {
public:
    HFONT fontFor(const HtmlFont& font);

private:
    static constexpr size_t kKept = 12;
    std::vector<std::pair<HtmlFont, GdiObject>> fonts_;
};

class GdiHtmlMeasurer final : public HtmlMeasurer {
public:
    GdiHtmlMeasurer();
    TextExtent textExtent(const HtmlFont& font, std::wstring_view text) override;
    bool fontInstalled(std::wstring_view face) override;
    bool pictureSize(const Graphic& graphic, int32_t& width, int32_t& height) override;

private:
    MemoryDc dc_;
    HtmlFontCache fonts_;
    std::vector<std::pair<std::wstring, bool>> faces_;
};

class GdiHtmlPainter final : public HtmlPainter {
public:
    explicit GdiHtmlPainter(HDC dc) : dc_(dc) {}
    void fillRect(const IntRect& rect, Color color) override;
    void frameRect(const IntRect& rect, Color color) override;
    void drawText(const HtmlFont& font, Color color, Color background, int32_t x, int32_t y, std::wstring_view text,
                  const IntRect* clip) override;
    void drawTextCentred(const HtmlFont& font, Color color, const IntRect& box, std::wstring_view text) override;
    void fillEllipse(const IntRect& box, Color color) override;
    void drawRule(const IntRect& rect, Color color, bool solid) override;
    void drawPicture(const HtmlPicture& picture, const IntRect& dest) override;
    void drawButton(const IntRect& box, std::wstring_view caption) override;
    void drawCheckBox(const IntRect& box, bool checked) override;
    void enterArea(const IntRect& area) override;
    void leaveArea() override;

private:
    HDC dc_;
    HtmlFontCache fonts_;
    std::vector<int> saved_;
};

class HtmlLabelPeer final : public DrawnPeer {
public:
    HtmlLabelPeer(TOrbHtmlLabel& label, HWND parentWindow);
    void paintControl(HDC dc) override;

private:
    TOrbHtmlLabel& label_;
};

}  // namespace orb
