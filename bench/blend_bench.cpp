// What a master-alpha blend of two pictures costs against the physical limit:
// a blend reads two surfaces and writes one, so it is set against memcpy of
// the same output bytes ("x_copy"), on the plain and on the SSE2 row path.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "CopyRatio.h"
#include "graphics/PixelRoutines.h"

using namespace orb;

namespace {

void BM_BlendRows(benchmark::State& state) {
    const auto width = static_cast<size_t>(state.range(0)), height = static_cast<size_t>(state.range(1));
    const auto path = static_cast<RowPath>(state.range(2));
    if (!rowPathAvailable(path)) return state.SkipWithError("row path not available on this processor");
    std::vector<Rgb> over(width * height, 0x00336699), under(width * height, 0x00CC9966), out(width * height);
    bench::timeAgainstCopy(state, width * height * 4, [&] {
        for (size_t y = 0; y < height; ++y)
            blendRow(over.data() + y * width, under.data() + y * width, out.data() + y * width, width, 128, path);
        benchmark::DoNotOptimize(out.data());
    });
    state.SetLabel(bench::rowPathName(state.range(2)));
}

// Text glyphs: a mask of mostly black with grey edges and white strokes.
void BM_MaskedBlendRows(benchmark::State& state) {
    const auto width = static_cast<size_t>(state.range(0)), height = static_cast<size_t>(state.range(1));
    const auto path = static_cast<RowPath>(state.range(2));
    if (!rowPathAvailable(path)) return state.SkipWithError("row path not available on this processor");
    std::vector<uint32_t> over(width * height, 0x00336699), mask(width * height), row(width * height, 0x00CC9966);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = i % 7 < 4 ? 0 : (i % 7 == 4 ? 0x808080 : 0xFFFFFF);
    bench::timeAgainstCopy(state, width * height * 4, [&] {
        for (size_t y = 0; y < height; ++y)
            maskedBlendRow(over.data() + y * width, mask.data() + y * width, row.data() + y * width, width, path);
        benchmark::DoNotOptimize(row.data());
    });
    state.SetLabel(bench::rowPathName(state.range(2)));
}

void BM_MemcpySameBytes(benchmark::State& state) {
    const auto bytes = static_cast<size_t>(state.range(0) * state.range(1) * 4);
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void blendArgs(benchmark::internal::Benchmark* b) {
    for (int64_t path : {0, 1, 2}) b->Args({800, 600, path})->Args({1920, 1080, path});
}

}  // namespace

BENCHMARK(BM_BlendRows)->Apply(blendArgs)->ArgNames({"w", "h", "path"});
BENCHMARK(BM_MaskedBlendRows)->Apply(blendArgs)->ArgNames({"w", "h", "path"});
BENCHMARK(BM_MemcpySameBytes)->Args({800, 600})->Args({1920, 1080});
BENCHMARK_MAIN();
