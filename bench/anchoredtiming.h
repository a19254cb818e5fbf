// Times an operation against its anchor in the same iterations: each
// iteration runs the anchor, then the operation, each on its own clock, and
// reports the operation's time as the iteration's manual time. allocations is
// the program's allocation count (allocationcounter.h), read around the
// operation alone, so a benchmark can fail an operation that allocates.
// settle, when given, runs untimed after each side (work both leave behind,
// such as waiting for a renderer to finish).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

struct AnchoredTimes
{
    double operationSeconds = 0.0;
    double anchorSeconds = 0.0;
    // The most heap allocations one run of the operation made.
    long mostAllocations = 0;
};

template <class Operation, class Anchor, class Settle>
AnchoredTimes TimeAgainstAnchor(benchmark::State& state, Operation&& operation, Anchor&& anchor,
                                const long& allocations, Settle&& settle)
{
    using Clock = std::chrono::steady_clock;
    AnchoredTimes times;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        anchor();
        const Clock::time_point anchored = Clock::now();
        settle();
        const long before = allocations;
        const Clock::time_point begun = Clock::now();
        operation();
        const Clock::time_point done = Clock::now();
        times.mostAllocations = std::max(times.mostAllocations, allocations - before);
        settle();
        const double seconds = std::chrono::duration<double>(done - begun).count();
        times.operationSeconds += seconds;
        times.anchorSeconds += std::chrono::duration<double>(anchored - start).count();
        state.SetIterationTime(seconds);
    }
    return times;
}

template <class Operation, class Anchor>
AnchoredTimes TimeAgainstAnchor(benchmark::State& state, Operation&& operation, Anchor&& anchor,
                                const long& allocations)
{
    return TimeAgainstAnchor(state, operation, anchor, allocations, [] {});
}
