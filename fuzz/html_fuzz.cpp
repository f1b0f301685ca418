// Arbitrary markup through the mini HTML renderer: reading, layout at a
// width the first byte picks, painting and link look-ups at points across the
// result. Every input must end in a laid-out list without a crash, and no
// picture may be asked for outside the project's folder.
//
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DORB_FUZZ=ON -DORB_BENCH=OFF -DORB_TESTS=OFF
//   cmake --build build/fuzz --target html_fuzz
//   build/fuzz/fuzz/html_fuzz -dict=fuzz/html.dict -max_total_time=120 -rss_limit_mb=2048 -max_len=65536
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "controls/HtmlPictures.h"
#include "controls/WyMiniHtml2.h"

using namespace orb;

namespace {

constexpr std::wstring_view kFolder = L"E:\\menu\\";

// Fixed metrics, and no file ever read: a picture request only checks where it points.
class Measurer final : public HtmlMeasurer {
public:
    TextExtent textExtent(const HtmlFont& font, std::wstring_view text) override {
        const int32_t h = font.height < 0 ? -font.height : font.height;
        return {static_cast<int32_t>(text.size()) * (h / 2 + 1), text.empty() ? 0 : h + 2};
    }
    bool fontInstalled(std::wstring_view face) override { return face == L"arial" || face == L"tahoma"; }
    void loadPicture(Picture&, const std::wstring& path) override {
        // Inside the folder, and no step of the path ends in a dot (as "..", "..." and ". " do).
        if (path.compare(0, kFolder.size(), kFolder) != 0 || path.find(L".\\") != std::wstring::npos ||
            path.back() == L'.')
            std::abort();
        throw std::runtime_error("no files here");
    }
};

class Painter final : public HtmlPainter {
public:
    void fillRect(const IntRect&, Color) override {}
    void frameRect(const IntRect&, Color) override {}
    void drawText(const HtmlFont&, Color, Color, int32_t, int32_t, std::wstring_view, const IntRect*) override {}
    void drawTextCentred(const HtmlFont&, Color, const IntRect&, std::wstring_view) override {}
    void fillEllipse(const IntRect&, Color) override {}
    void drawRule(const IntRect&, Color, bool) override {}
    void drawPicture(const HtmlPicture&, const IntRect&) override {}
    void drawButton(const IntRect&, std::wstring_view) override {}
    void drawCheckBox(const IntRect&, bool) override {}
    void enterArea(const IntRect&) override { ++depth; }
    void leaveArea() override {
        if (--depth < 0) std::abort();
    }
    int depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t mode = data[0];
    std::wstring text;
    // Bytes as characters reach the markup's ASCII quickly; pairs reach CJK and the rest of UTF-16.
    if (mode & 1)
        for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
    else
        for (size_t i = 1; i < size; ++i) text.push_back(static_cast<wchar_t>(data[i]));

    Measurer measurer;
    TWyMiniHtml2 renderer(measurer);
    renderer.BasePath = std::wstring(kFolder);
    renderer.Width = (mode >> 1) * 4 - 40;  // narrow, wide and negative widths
    renderer.Height = 200;
    renderer.loadText(text);
    Painter painter;
    renderer.PaintElements(painter);
    if (painter.depth != 0) std::abort();
    for (int y = -5; y < 400; y += 23)
        for (int x = -5; x < 600; x += 37)
            if (renderer.IsLinkAt(x, y) != !renderer.LinkAt(x, y).empty()) std::abort();
    return 0;
}
