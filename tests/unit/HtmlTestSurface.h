#pragma once
// Fixed metrics for the markup renderer, so that layout can be checked to the
// pixel: every character of a font is 6/11 of its character height wide (6
// pixels at 8 points), one more in bold, and text is that height plus 2 tall.
// The painter writes down what it is asked to draw.
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls/HtmlSurface.h"
#include "core/Text.h"

namespace orbtest {

class FixedMeasurer : public orb::HtmlMeasurer {
public:
    static int charWidth(const orb::HtmlFont& f) {
        return std::abs(f.height) * 6 / 11 + ((f.style & orb::kHtmlBold) ? 1 : 0);
    }
    static int lineHeight(const orb::HtmlFont& f) { return std::abs(f.height) + 2; }

    orb::TextExtent textExtent(const orb::HtmlFont& f, std::wstring_view text) override {
        ++measured;
        return {static_cast<int32_t>(text.size()) * charWidth(f), text.empty() ? 0 : lineHeight(f)};
    }
    bool fontInstalled(std::wstring_view face) override {
        ++facesAsked;
        std::wstring lower;
        for (wchar_t c : face) lower.push_back(c >= L'A' && c <= L'Z' ? wchar_t(c + 32) : c);
        return lower == L"arial" || lower == L"courier new" || lower == L"tahoma";
    }
    // Pictures come from the test's files by the path the renderer asks for.
    void loadPicture(orb::Picture& picture, const std::wstring& path) override {
        requested.push_back(path);
        auto found = files.find(path);
        if (found == files.end()) throw std::runtime_error("no such file");
        auto graphic = orb::GraphicRegistry::instance().create(found->second.first);
        graphic->setFileBytes(found->second.second);
        picture.setGraphic(std::move(graphic));
    }

    std::map<std::wstring, std::pair<std::string, std::vector<uint8_t>>> files;  // path: class, bytes
    std::vector<std::wstring> requested;
    int measured = 0, facesAsked = 0;
};

class RecordingPainter : public orb::HtmlPainter {
public:
    struct Text {
        std::wstring text;
        int x, y;
        orb::Color color, background;
        orb::HtmlFont font;
        bool clipped;
        int areaX, areaY;  // where the area it was drawn in starts
    };
    void fillRect(const orb::IntRect& r, orb::Color c) override { write(L"fill", r, c); }
    void frameRect(const orb::IntRect& r, orb::Color c) override { write(L"frame", r, c); }
    void drawText(const orb::HtmlFont& font, orb::Color color, orb::Color background, int32_t x, int32_t y,
                  std::wstring_view text, const orb::IntRect* clip) override {
        texts.push_back({std::wstring(text), x, y, color, background, font, clip != nullptr, areaX(), areaY()});
    }
    void drawTextCentred(const orb::HtmlFont&, orb::Color c, const orb::IntRect& box, std::wstring_view text) override {
        write(L"centred " + std::wstring(text), box, c);
    }
    void fillEllipse(const orb::IntRect& r, orb::Color c) override { write(L"ellipse", r, c); }
    void drawRule(const orb::IntRect& r, orb::Color c, bool solid) override {
        write(solid ? L"rule" : L"hollow rule", r, c);
    }
    void drawPicture(const orb::HtmlPicture& p, const orb::IntRect& r) override {
        write(L"picture " + std::to_wstring(p.width) + L"x" + std::to_wstring(p.height), r, 0);
    }
    void drawButton(const orb::IntRect& r, std::wstring_view caption) override {
        write(L"button " + std::wstring(caption), r, 0);
    }
    void drawCheckBox(const orb::IntRect& r, bool checked) override { write(checked ? L"checked box" : L"box", r, 0); }
    void enterArea(const orb::IntRect& r) override {
        write(L"area", r, 0);
        areas.push_back(r);
    }
    void leaveArea() override { areas.pop_back(); }

    // Everything but text, as "what l,t,r,b #colour" in the coordinates of the outermost surface.
    std::vector<std::wstring> log;
    std::vector<Text> texts;
    const Text* text(std::wstring_view word) const {
        for (const Text& t : texts)
            if (t.text == word) return &t;
        return nullptr;
    }
    bool has(const std::wstring& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }

private:
    int areaX() const {
        int x = 0;
        for (const auto& a : areas) x += a.left;
        return x;
    }
    int areaY() const {
        int y = 0;
        for (const auto& a : areas) y += a.top;
        return y;
    }
    void write(const std::wstring& what, const orb::IntRect& r, orb::Color c) {
        wchar_t colour[16];
        swprintf(colour, 16, L"#%06x", static_cast<unsigned>(c));
        log.push_back(what + L" " + std::to_wstring(r.left + areaX()) + L"," + std::to_wstring(r.top + areaY()) + L"," +
                      std::to_wstring(r.right + areaX()) + L"," + std::to_wstring(r.bottom + areaY()) + L" " + colour);
    }
    std::vector<orb::IntRect> areas;
};

}  // namespace orbtest
