// What profiling costs: one block entered and left through the profiler
// (ProfileBlock inside a root block) against the least any block timing
// needs, a bare pair of clock reads. Both run in the same loop, batch by
// batch, so they see the same machine load; the counters give the time of
// each and block/clock_pair, their ratio. Argument siblings: the number of
// distinct block names entered in turn under the root (the child search
// starts at the hint, so it should not matter).
#include "basetools/profiler.h"
#include "basetools/highresolutiontimer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kBlocksPerBatch = 1000;

double ProfiledBatch(quillomard::Profiler& profiler, const std::vector<std::string>& names)
{
    const Clock::time_point start = Clock::now();
    {
        quillomard::ProfileRootBlock root(profiler);
        for (int i = 0; i < kBlocksPerBatch; ++i)
        {
            quillomard::ProfileBlock block(profiler, names[i % names.size()].c_str());
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ClockPairBatch(const quillomard::HighResolutionTimer& timer, double& sink)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kBlocksPerBatch; ++i)
    {
        const double entered = timer.GetElapsedSeconds();
        const double left = timer.GetElapsedSeconds();
        sink += left - entered;
        benchmark::DoNotOptimize(sink);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ProfileBlock(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < state.range(0); ++i)
        names.push_back("Block" + std::to_string(i));

    quillomard::Profiler profiler;
    profiler.Enable(true);
    quillomard::HighResolutionTimer timer;
    double sink = 0.0;
    double profiledSeconds = 0.0, clockSeconds = 0.0;
    long long batches = 0;
    for (auto _ : state)
    {
        profiledSeconds += ProfiledBatch(profiler, names);
        clockSeconds += ClockPairBatch(timer, sink);
        ++batches;
    }

    const double blocks = static_cast<double>(batches) * kBlocksPerBatch;
    const double blockNs = blocks > 0 ? profiledSeconds / blocks * 1e9 : 0.0;
    const double pairNs = blocks > 0 ? clockSeconds / blocks * 1e9 : 0.0;
    state.counters["block_ns"] = blockNs;
    state.counters["clock_pair_ns"] = pairNs;
    state.counters["block/clock_pair"] = pairNs > 0 ? blockNs / pairNs : 0.0;
}

BENCHMARK(BM_ProfileBlock)->ArgName("siblings")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
