// What a gradient fill costs against the physical limit: writing the same
// number of bytes with memcpy ("x_copy", 1 is memory speed), on the plain and
// on the SSE2 row path. Every style is timed at 800 x 600, the heaviest ones
// at 1920 x 1080 too; each fill starts from the two colours, as every paint does.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "CopyRatio.h"
#include "graphics/OrbGradFill.h"

using namespace orb;
using S = TOrbGradFillStyle;

namespace {

void setBytes(benchmark::State& state, int width, int height) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * 4);
}

void BM_GradFill(benchmark::State& state) {
    const auto style = static_cast<S>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    const auto path = static_cast<RowPath>(state.range(3));
    if (!rowPathAvailable(path)) return state.SkipWithError("row path not available on this processor");
    RgbImage target = RgbImage::create(width, height);
    bench::timeAgainstCopy(state, target.pixels.size() * 4, [&] {
        gradFill(PixelTarget::of(target), {0, 0, width, height}, 0x00203040, 0x00F0E0D0, style, nullptr, path);
        benchmark::DoNotOptimize(target.pixels.data());
    });
    state.SetLabel(gradFillStyleType().names.at(static_cast<size_t>(style)) + " " + bench::rowPathName(state.range(3)));
}

void BM_Memcpy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    setBytes(state, width, height);
}

// The pattern alone, the part that does not grow with the target.
void BM_GradPattern(benchmark::State& state) {
    const auto style = static_cast<S>(state.range(0));
    const GradRamp ramp = makeGradRamp(0x00203040, 0x00F0E0D0);
    for (auto _ : state) benchmark::DoNotOptimize(makeGradPattern(style, ramp));
    state.SetLabel(gradFillStyleType().names.at(static_cast<size_t>(style)));
}

// Cheapest pattern, largest pattern, most distances, and a diagonal that
// shows a different colour every few target columns.
const S kLargeStyles[] = {S::agsLinearV, S::agsRectangleC, S::agsRadialC, S::agsDiagonalLB};
const int kSizes[][2] = {{800, 600}, {1920, 1080}};

void gradFillArgs(benchmark::internal::Benchmark* b) {
    for (int64_t path : {0, 1}) {
        // The radial style first: the one that was furthest from memory speed.
        b->Args({static_cast<int64_t>(S::agsRadialC), 800, 600, path});
        for (int64_t style = 0; style < 32; ++style)
            if (style != static_cast<int64_t>(S::agsRadialC)) b->Args({style, 800, 600, path});
        for (S style : kLargeStyles) b->Args({static_cast<int64_t>(style), 1920, 1080, path});
    }
}
void memcpyArgs(benchmark::internal::Benchmark* b) {
    for (auto size : kSizes) b->Args({size[0], size[1]});
}
void patternArgs(benchmark::internal::Benchmark* b) {
    for (S style : kLargeStyles) b->Arg(static_cast<int64_t>(style));
}

}  // namespace

BENCHMARK(BM_GradFill)->Apply(gradFillArgs)->ArgNames({"style", "w", "h", "sse2"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Apply(memcpyArgs)->ArgNames({"w", "h"})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GradPattern)->Apply(patternArgs)->ArgNames({"style"})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
