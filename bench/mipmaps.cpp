// Building the full mipmap chain of a 2048 x 2048 A8R8G8B8 image (12 levels),
// and generating the 256-glyph sheet of a 16-pixel font.
//
// Chains: level 0 held (the source itself) or copied; every further level is
// resampled linearly from the one before. Bytes touched: each level's source
// read and its own samples written (and level 0 read and written when
// copied), 26.7 MiB or 58.7 MiB a chain. Each iteration first copies the
// source's 16 MiB with memcpy (32 MiB touched) and then builds the chain, so
// both see the same machine load; the chain's time is the benchmark's time.
// Counters: the chain's rate over its bytes touched (bytes_per_second),
// memcpy's rate over its own (memcpy_bytes_per_second), and x_memcpy = the
// chain's time per byte touched / memcpy's.
//
// Glyph sheets: 16 glyphs a row, cells of 16 pixels, DejaVu Sans Mono,
// anti-aliased and one bit per pixel; time per sheet.
#include "dataobjects/gdiplusbridges.h"
#include "dataobjects/mipmapchains.h"
#include "dataobjects/signaloperationsmanager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

using namespace quillomard;
using Clock = std::chrono::steady_clock;

constexpr unsigned int kSide = 2048;
constexpr std::size_t kLevel0Bytes = std::size_t{kSide} * kSide * 4;

struct Images
{
    Images()
        : source(e_sf_A8R8G8B8, kSide, kSide), copyFrom(new unsigned char[kLevel0Bytes]),
          copyTo(new unsigned char[kLevel0Bytes])
    {
        std::uint32_t state = 0x12345678;
        for (std::size_t i = 0; i < kLevel0Bytes; i += 4)
        {
            state = state * 1664525u + 1013904223u;
            std::memcpy(source.GetSamplesB() + i, &state, 4);
        }
        std::memset(copyFrom.get(), 1, kLevel0Bytes);
        std::memset(copyTo.get(), 0, kLevel0Bytes);
    }

    SignalOperationsManager registry;
    Image<Sample32> source;
    std::unique_ptr<unsigned char[]> copyFrom;
    std::unique_ptr<unsigned char[]> copyTo;
};

Images& TheImages()
{
    static Images images;
    return images;
}

// Level i - 1 read and level i written for every level from 1 on.
std::size_t BytesTouched(bool copyLevel0)
{
    std::size_t bytes = copyLevel0 ? 2 * kLevel0Bytes : 0;
    for (std::size_t level = kLevel0Bytes; level > 4; level /= 4)
        bytes += level + level / 4;
    return bytes;
}

void BuildChain(benchmark::State& state, bool copyLevel0)
{
    Images& images = TheImages();
    ImageMipmapChain chain(e_sf_A8R8G8B8);
    if (!chain.Build(images.source, copyLevel0) || chain.GetNumLevels() != 12)
    {
        state.SkipWithError("the chain was not built");
        return;
    }
    const std::size_t touched = BytesTouched(copyLevel0);
    double chainSeconds = 0.0;
    double memcpySeconds = 0.0;
    for (auto _ : state)
    {
        chain.Clear();
        const Clock::time_point start = Clock::now();
        std::memcpy(images.copyTo.get(), images.copyFrom.get(), kLevel0Bytes);
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        chain.Build(images.source, copyLevel0);
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        const double seconds = std::chrono::duration<double>(done - copied).count();
        memcpySeconds += std::chrono::duration<double>(copied - start).count();
        chainSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    const double memcpyRate = 2.0 * static_cast<double>(kLevel0Bytes) * iterations / memcpySeconds;
    const double chainRate = static_cast<double>(touched) * iterations / chainSeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(touched) * state.iterations());
    state.counters["memcpy_bytes_per_second"] = benchmark::Counter(memcpyRate);
    state.counters["x_memcpy"] = benchmark::Counter(memcpyRate / chainRate);
}

void BM_MipmapChain_2048_A8R8G8B8_Level0Held(benchmark::State& state)
{
    BuildChain(state, false);
}

void BM_MipmapChain_2048_A8R8G8B8_Level0Copied(benchmark::State& state)
{
    BuildChain(state, true);
}

void GlyphSheet(benchmark::State& state, bool antiAliased)
{
    SignalOperationsManager registry;
    Image<Sample32> sheet(e_sf_A8R8G8B8, 0, 0);
    for (auto _ : state)
    {
        if (!GenerateFontGlyphsAscii(sheet, 0, 255, "DejaVu Sans Mono", false, false, 16, 16, 1.0f,
                                     0.0f, 0.0f, 0.0f, 0.0f, antiAliased, false, false))
        {
            state.SkipWithError("no glyph sheet");
            return;
        }
        benchmark::ClobberMemory();
    }
}

void BM_GlyphSheet_256_16px_AntiAliased(benchmark::State& state)
{
    GlyphSheet(state, true);
}

void BM_GlyphSheet_256_16px_OneBit(benchmark::State& state)
{
    GlyphSheet(state, false);
}

BENCHMARK(BM_MipmapChain_2048_A8R8G8B8_Level0Held)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MipmapChain_2048_A8R8G8B8_Level0Copied)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphSheet_256_16px_AntiAliased)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphSheet_256_16px_OneBit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
