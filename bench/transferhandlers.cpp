// The default transfer handlers of the signal-operations registry on signals
// of 16 M samples, through TransferSamples1D, against memcpy. Each iteration
// copies the reference bytes with memcpy and then runs the transfer, so both
// see the same machine load; the transfer's time is the benchmark's time.
// Reference bytes: the 32-bit signal of the pair (64 MiB), the larger block
// each transfer reads or writes. Counters: the transfer's rate over those
// bytes (bytes_per_second), memcpy's rate over the same bytes
// (memcpy_bytes_per_second) and x_memcpy = time / memcpy time (target: 3 or
// less).
#include "dataobjects/signaloperations.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

using namespace quillomard;
using Clock = std::chrono::steady_clock;

constexpr unsigned int kSamples = 16u << 20;
constexpr std::size_t kReferenceBytes = std::size_t{kSamples} * 4;

// Every sample different, alpha included.
void FillPattern(SignalBase& signal)
{
    std::uint32_t state = 0x12345678;
    unsigned char* const bytes = signal.GetSamplesB();
    for (unsigned int i = 0; i < signal.GetTotalByteSize(); i += 4)
    {
        state = state * 1664525u + 1013904223u;
        std::memcpy(bytes + i, &state, 4);
    }
}

struct Signals
{
    Signals()
        : registry(), argb(e_sf_A8R8G8B8, kSamples), xrgb(e_sf_X8R8G8B8, kSamples),
          back(e_sf_A8R8G8B8, kSamples), luminance(e_sf_L8, kSamples),
          copyFrom(new unsigned char[kReferenceBytes]), copyTo(new unsigned char[kReferenceBytes])
    {
        FillPattern(argb);
        FillPattern(luminance);
        // Touch every destination page before timing anything.
        std::memset(xrgb.GetSamplesB(), 0, xrgb.GetTotalByteSize());
        std::memset(back.GetSamplesB(), 0, back.GetTotalByteSize());
        std::memset(copyFrom.get(), 1, kReferenceBytes);
        std::memset(copyTo.get(), 0, kReferenceBytes);
    }

    SignalOperationsManager registry;
    Signal<Sample32> argb;
    Signal<Sample32> xrgb;
    Signal<Sample32> back;
    Signal<Sample8> luminance;
    std::unique_ptr<unsigned char[]> copyFrom;
    std::unique_ptr<unsigned char[]> copyTo;
};

Signals& TheSignals()
{
    static Signals signals;
    return signals;
}

void Measure(benchmark::State& state, SignalBase& destination, const SignalBase& source)
{
    Signals& signals = TheSignals();
    if (!TransferSamples1D(destination, source, false)) // warm
    {
        state.SkipWithError("no transfer handler");
        return;
    }
    double transferSeconds = 0.0;
    double memcpySeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        std::memcpy(signals.copyTo.get(), signals.copyFrom.get(), kReferenceBytes);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        TransferSamples1D(destination, source, false);
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        const double seconds = std::chrono::duration<double>(done - copied).count();
        memcpySeconds += std::chrono::duration<double>(copied - start).count();
        transferSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(kReferenceBytes) * state.iterations());
    state.counters["memcpy_bytes_per_second"] =
        benchmark::Counter(static_cast<double>(kReferenceBytes) * iterations / memcpySeconds);
    state.counters["x_memcpy"] = benchmark::Counter(transferSeconds / memcpySeconds);
}

void BM_A8R8G8B8_To_X8R8G8B8(benchmark::State& state)
{
    Measure(state, TheSignals().xrgb, TheSignals().argb);
}

void BM_X8R8G8B8_To_A8R8G8B8(benchmark::State& state)
{
    Measure(state, TheSignals().back, TheSignals().xrgb);
}

void BM_L8_To_A8R8G8B8(benchmark::State& state)
{
    Measure(state, TheSignals().back, TheSignals().luminance);
}

void BM_A8R8G8B8_To_L8(benchmark::State& state)
{
    Measure(state, TheSignals().luminance, TheSignals().argb);
}

BENCHMARK(BM_A8R8G8B8_To_X8R8G8B8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X8R8G8B8_To_A8R8G8B8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_L8_To_A8R8G8B8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A8R8G8B8_To_L8)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
