// What one frame of a slide-show transition costs at 1024 x 768, where the
// aim is a frame well inside 16.6 ms (60 frames a second). Every style is
// surveyed once over a whole transition; the slowest few and the fade are
// then timed properly, against memcpy of the frame's bytes ("x_copy").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "CopyRatio.h"
#include "graphics/Transitions.h"

using namespace orb;

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// Frames spread over the transition, so a style that is cheap early and dear late is seen whole.
constexpr int kFramesPerTransition = 20;

Bitmap32 picture(uint32_t salt) {
    Bitmap32 b = Bitmap32::create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) b.setPixel(x, y, argb(0xFF, x ^ salt, y + salt, (x + y) * salt));
    return b;
}

const Bitmap32& oldPicture() {
    static const Bitmap32 b = picture(3);
    return b;
}
const Bitmap32& newPicture() {
    static const Bitmap32 b = picture(11);
    return b;
}

double progressOf(int frame) { return (frame % kFramesPerTransition + 0.5) / kFramesPerTransition; }

void BM_TransitionFrame(benchmark::State& state, int style, RowPath path) {
    if (!rowPathAvailable(path)) return state.SkipWithError("row path not available on this processor");
    Bitmap32 out;
    int frame = 0;
    bench::timeAgainstCopy(state, size_t{kWidth} * kHeight * 4, [&] {
        renderTransition(oldPicture(), newPicture(), {style, 42}, progressOf(frame++), out, path);
        benchmark::DoNotOptimize(out.pixels().data());
    });
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(transitionStyleName(style)) + ", " + bench::rowPathName(static_cast<int>(path)));
}

// Milliseconds of thread time per frame over one whole transition.
double surveyMs(int style) {
    Bitmap32 out;
    renderTransition(oldPicture(), newPicture(), {style, 42}, 0.5, out);
    const double start = bench::threadSeconds();
    for (int frame = 0; frame < kFramesPerTransition; ++frame)
        renderTransition(oldPicture(), newPicture(), {style, 42}, progressOf(frame), out);
    return (bench::threadSeconds() - start) * 1000 / kFramesPerTransition;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<double, int>> survey;
    for (int style = 1; style <= kTransitionStyleCount; ++style) survey.emplace_back(surveyMs(style), style);
    std::sort(survey.rbegin(), survey.rend());
    double total = 0;
    for (const auto& s : survey) total += s.first;
    std::printf("Survey at %dx%d, ms per frame (mean of %d frames): all styles mean %.2f, slowest:\n", kWidth, kHeight,
                kFramesPerTransition, total / kTransitionStyleCount);
    for (size_t i = 0; i < 8; ++i)
        std::printf("  %3d %-55s %6.2f\n", survey[i].second, std::string(transitionStyleName(survey[i].second)).c_str(),
                    survey[i].first);
    std::printf("  fastest: %d %s %.2f\n", survey.back().second,
                std::string(transitionStyleName(survey.back().second)).c_str(), survey.back().first);

    std::vector<int> timed{kFadeStyle};
    for (size_t i = 0; i < 4; ++i)
        if (survey[i].second != kFadeStyle) timed.push_back(survey[i].second);
    for (int style : timed)
        for (RowPath path : {RowPath::plain, RowPath::sse2}) {
            if (style != kFadeStyle && path == RowPath::plain) continue;  // only the fade leans on the row path
            const std::string name = "BM_TransitionFrame/style:" + std::to_string(style) +
                                     "/sse2:" + std::to_string(path == RowPath::sse2 ? 1 : 0);
            benchmark::RegisterBenchmark(name.c_str(), BM_TransitionFrame, style, path)->Unit(benchmark::kMillisecond);
        }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
