#pragma once
// Pixel work set against the physical limit: a plain memory copy of the bytes
// the work writes, timed in the same run just before the work, so both meet
// the same machine (its clock, its caches, whoever else shares it).
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace orb::bench {

// This thread's processor time: a busy machine shares out its cores, and the
// wall clock would count the time this thread waited for one.
inline double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds per memcpy of bytes, from warm buffers over about 20 ms.
inline double copySeconds(size_t bytes) {
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    std::memcpy(to.data(), from.data(), bytes);
    int copies = 0;
    const double start = threadSeconds();
    double elapsed = 0;
    do {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        ++copies;
        elapsed = threadSeconds() - start;
    } while (elapsed < 0.02);
    return elapsed / copies;
}

// Runs work once per iteration and reports "x_copy", its time over the
// copy's time for the same bytes (1 is memory speed), and its bytes per second.
template <class Work>
void timeAgainstCopy(benchmark::State& state, size_t bytes, Work work) {
    const double copy = copySeconds(bytes);
    const double start = threadSeconds();
    for (auto _ : state) {
        work();
        benchmark::ClobberMemory();
    }
    const double perIteration = (threadSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["x_copy"] = benchmark::Counter(perIteration / copy);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

inline const char* rowPathName(int64_t path) { return path == 0 ? "plain" : path == 1 ? "sse2" : "avx2"; }

}  // namespace orb::bench
