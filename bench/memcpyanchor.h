// Timing a library operation against memcpy in the same run. Each iteration
// first copies a reference block of bytes with memcpy and then runs the
// operation, so both see the same machine load; the operation's time is the
// benchmark's time. Counters: the operation's rate over the reference bytes
// (bytes_per_second), memcpy's rate (memcpy_bytes_per_second) and x_memcpy =
// the operation's time / memcpy's time. Run with --benchmark_repetitions=5 for
// medians (the _median rows).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace quillomard::bench
{

// The blocks memcpy copies: grown to the largest reference asked for, every
// page touched before anything is timed.
class MemcpyBlocks
{
public:
    void Reserve(std::size_t bytes)
    {
        if (bytes <= m_size)
            return;
        m_from.reset(new unsigned char[bytes]);
        m_to.reset(new unsigned char[bytes]);
        std::memset(m_from.get(), 1, bytes);
        std::memset(m_to.get(), 0, bytes);
        m_size = bytes;
    }

    void Copy(std::size_t bytes) { std::memcpy(m_to.get(), m_from.get(), bytes); }

private:
    std::unique_ptr<unsigned char[]> m_from;
    std::unique_ptr<unsigned char[]> m_to;
    std::size_t m_size = 0;
};

inline MemcpyBlocks& TheMemcpyBlocks()
{
    static MemcpyBlocks blocks;
    return blocks;
}

// operation once untimed (warming), then per iteration memcpy of
// referenceBytes and the operation, each timed on its own.
inline void MeasureAgainstMemcpy(benchmark::State& state, std::size_t referenceBytes,
                                 const std::function<void()>& operation)
{
    using Clock = std::chrono::steady_clock;
    MemcpyBlocks& blocks = TheMemcpyBlocks();
    blocks.Reserve(referenceBytes);
    operation();
    double operationSeconds = 0.0;
    double memcpySeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        blocks.Copy(referenceBytes);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        operation();
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        const double seconds = std::chrono::duration<double>(done - copied).count();
        memcpySeconds += std::chrono::duration<double>(copied - start).count();
        operationSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(referenceBytes) * state.iterations());
    state.counters["memcpy_bytes_per_second"] =
        benchmark::Counter(static_cast<double>(referenceBytes) * iterations / memcpySeconds);
    state.counters["x_memcpy"] = benchmark::Counter(operationSeconds / memcpySeconds);
}

// Registers a benchmark of operation against memcpy of referenceBytes.
inline void RegisterAgainstMemcpy(const std::string& name, std::size_t referenceBytes,
                                  std::function<void()> operation)
{
    benchmark::RegisterBenchmark(name.c_str(), [referenceBytes, operation](benchmark::State& state)
                                 { MeasureAgainstMemcpy(state, referenceBytes, operation); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace quillomard::bench
