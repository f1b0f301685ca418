// Reading and laying out an HTML label's markup of about 100 KB, with text
// measured at fixed metrics so that the renderer's own work is what is timed:
// paragraphs of formatted words and links, lists and a table, at the width of
// a label and at the width of a window.
#include <benchmark/benchmark.h>

#include <string>

#include "controls/WyMiniHtml2.h"

using namespace orb;

namespace {

class FixedMeasurer final : public HtmlMeasurer {
public:
    TextExtent textExtent(const HtmlFont& font, std::wstring_view text) override {
        const int32_t h = font.height < 0 ? -font.height : font.height;
        return {static_cast<int32_t>(text.size()) * (h * 6 / 11), h + 2};
    }
    bool fontInstalled(std::wstring_view face) override { return face == L"arial"; }
};

std::wstring document(size_t bytes) {
    static const wchar_t* const kWords[] = {L"menu",   L"disc",   L"install", L"the", L"program",
                                            L"readme", L"extras", L"of",      L"and", L"video"};
    std::wstring text;
    unsigned n = 0;
    while (text.size() * sizeof(char16_t) < bytes) {
        text += L"<p align=justify><font face=arial size=+1><b>Section</b></font> ";
        for (int w = 0; w < 60; ++w) {
            text += kWords[n++ % 10];
            text += (w % 17 == 3) ? L" <a href=\"orb://page/Extras\">more</a> " : (w % 11 == 5 ? L" <i>x</i> " : L" ");
        }
        text += L"</p><ul><li>one</li><li>two</li></ul>";
        text +=
            L"<table width=90%><tr><td>name</td><td><a href=\"orb://run/setup.exe\">setup</a></td></tr>"
            L"<tr><td>size</td><td>12&nbsp;MB</td></tr></table>\r\n";
    }
    return text;
}

void BM_HtmlLayout(benchmark::State& state) {
    const std::wstring text = document(100 * 1024);
    FixedMeasurer measurer;
    TWyMiniHtml2 renderer(measurer);
    renderer.Width = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        renderer.loadText(text);
        benchmark::DoNotOptimize(renderer.contentBottom());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
    state.counters["elements"] = static_cast<double>(renderer.Elements().size());
}
BENCHMARK(BM_HtmlLayout)->Arg(201)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
