// Building the full mipmap chain of a 2048 x 2048 A8R8G8B8 image (12 levels),
// and generating the 256-glyph sheet of a 16-pixel font.
//
// Chains: level 0 held (the source itself) or copied; every further level is
// resampled linearly from the one before. Against memcpy of level 0's bytes
// (16 MiB) in the same run; see memcpyanchor.h for the counters.
//
// Glyph sheets: 16 glyphs a row, cells of 16 pixels, DejaVu Sans Mono,
// anti-aliased and one bit per pixel; time per sheet.
#include "dataobjects/gdiplusbridges.h"
#include "dataobjects/mipmapchains.h"
#include "dataobjects/signaloperationsmanager.h"
#include "memcpyanchor.h"
#include "samplepattern.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace
{

using namespace quillomard;

constexpr unsigned int kSide = 2048;
constexpr std::size_t kLevel0Bytes = std::size_t{kSide} * kSide * 4;

struct Images
{
    Images() : source(e_sf_A8R8G8B8, kSide, kSide) { quillomard::bench::FillPattern(source); }

    SignalOperationsManager registry;
    Image<Sample32> source;
};

Images& TheImages()
{
    static Images images;
    return images;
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
    quillomard::bench::MeasureAgainstMemcpy(state, kLevel0Bytes,
                                            [&]
                                            {
                                                chain.Clear();
                                                chain.Build(images.source, copyLevel0);
                                            });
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
