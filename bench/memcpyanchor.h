// Timing a library operation against memcpy in the same run. Each iteration
// first copies a reference block of bytes with memcpy and then runs the
// operation, so both see the same machine load; the operation's time is the
// benchmark's time. Counters: the operation's rate over the reference bytes
// (bytes_per_second), memcpy's rate (memcpy_bytes_per_second) and x_memcpy =
// the operation's time / memcpy's time. Run with --benchmark_repetitions=5 for
// medians (the _median rows).
//
// memcpy reads one block and writes another. An operation that changes its
// samples in place reads and writes the same bytes, and a fill only writes:
// both move less memory than memcpy, so x_memcpy flatters them. They also run
// a like anchor in the same iteration over the same number of bytes: a plain
// loop that changes every word of a block in place (x_in_place), or
// std::fill_n of a block (x_fill_n).
#pragma once

#include "instructionsetcontext.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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

    // Every 8-byte word of the first bytes (a multiple of 8) inverted in place.
    void Invert(std::size_t bytes)
    {
        auto* words = reinterpret_cast<std::uint64_t*>(m_to.get());
        for (std::size_t i = 0; i < bytes / 8; ++i)
            words[i] = ~words[i];
    }

    void Fill(std::size_t bytes)
    {
        std::fill_n(m_to.get(), bytes, static_cast<unsigned char>(0x5A));
    }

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

// The anchor like the operation, besides memcpy.
enum class LikeAnchor
{
    none,    // the operation reads one block and writes another, as memcpy does
    inPlace, // it changes its samples in place: against a plain in-place loop
    fill,    // it writes its samples without reading them: against std::fill_n
};

// operation once untimed (warming), then per iteration memcpy of
// referenceBytes, the like anchor over as many bytes, and the operation, each
// timed on its own.
inline void MeasureAgainstMemcpy(benchmark::State& state, std::size_t referenceBytes,
                                 const std::function<void()>& operation,
                                 LikeAnchor like = LikeAnchor::none)
{
    using Clock = std::chrono::steady_clock;
    MemcpyBlocks& blocks = TheMemcpyBlocks();
    blocks.Reserve(referenceBytes);
    operation();
    double operationSeconds = 0.0;
    double memcpySeconds = 0.0;
    double likeSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        blocks.Copy(referenceBytes);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        if (like == LikeAnchor::inPlace)
            blocks.Invert(referenceBytes);
        else if (like == LikeAnchor::fill)
            blocks.Fill(referenceBytes);
        benchmark::ClobberMemory();
        const Clock::time_point anchored = Clock::now();
        operation();
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        const double seconds = std::chrono::duration<double>(done - anchored).count();
        memcpySeconds += std::chrono::duration<double>(copied - start).count();
        likeSeconds += std::chrono::duration<double>(anchored - copied).count();
        operationSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(referenceBytes) * state.iterations());
    state.counters["memcpy_bytes_per_second"] =
        benchmark::Counter(static_cast<double>(referenceBytes) * iterations / memcpySeconds);
    state.counters["x_memcpy"] = benchmark::Counter(operationSeconds / memcpySeconds);
    if (like == LikeAnchor::inPlace)
        state.counters["x_in_place"] = benchmark::Counter(operationSeconds / likeSeconds);
    else if (like == LikeAnchor::fill)
        state.counters["x_fill_n"] = benchmark::Counter(operationSeconds / likeSeconds);
}

// Registers a benchmark of operation against memcpy of referenceBytes (and
// the like anchor).
inline void RegisterAgainstMemcpy(const std::string& name, std::size_t referenceBytes,
                                  std::function<void()> operation,
                                  LikeAnchor like = LikeAnchor::none)
{
    RecordInstructionSet();
    benchmark::RegisterBenchmark(name.c_str(),
                                 [referenceBytes, operation, like](benchmark::State& state)
                                 { MeasureAgainstMemcpy(state, referenceBytes, operation, like); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace quillomard::bench
