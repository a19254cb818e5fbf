// Image operations on a 4096 x 4096 A8R8G8B8 image through the library's
// public operations, against memcpy of the image's bytes (64 MiB; for
// resampling to a larger size the result's bytes, the larger side) in the
// same run; see memcpyanchor.h for the counters.
//
// Resampling (Resample2D, linear and nearest) to half, the same and double
// size, linearly also to three quarters and three halves of it and of
// X8R8G8B8 (whose fourth byte each sample keeps); mirroring rows and
// columns in place; filling one byte of every sample (FillBlock), the
// colour components (Fill_ARGB) and checkerboards of bytes and of colours
// with 8 x 8 cells.
#include "dataobjects/imageoperations.h"
#include "dataobjects/signaloperationsmanager.h"
#include "memcpyanchor.h"
#include "samplepattern.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace
{

using namespace quillomard;
using quillomard::bench::FillPattern;
using quillomard::bench::LikeAnchor;
using quillomard::bench::RegisterAgainstMemcpy;

constexpr unsigned int kSide = 4096;
constexpr std::size_t kImageBytes = std::size_t{kSide} * kSide * 4;

struct Images
{
    Images()
        : source(e_sf_A8R8G8B8, kSide, kSide), sourceX(e_sf_X8R8G8B8, kSide, kSide),
          work(e_sf_A8R8G8B8, kSide, kSide)
    {
        FillPattern(source);
        FillPattern(sourceX);
        FillPattern(work);
    }

    const Image<Sample32>& SourceOf(eSampleFormat format) const
    {
        return format == e_sf_X8R8G8B8 ? sourceX : source;
    }

    // A destination of side x side samples, made at its first use (which
    // is untimed).
    Image<Sample32>& Destination(eSampleFormat format, unsigned int side)
    {
        std::unique_ptr<Image<Sample32>>& image = destinations[{format, side}];
        if (!image)
            image = std::make_unique<Image<Sample32>>(format, side, side);
        return *image;
    }

    SignalOperationsManager registry;
    Image<Sample32> source;
    Image<Sample32> sourceX;
    Image<Sample32> work; // changed in place
    std::map<std::pair<eSampleFormat, unsigned int>, std::unique_ptr<Image<Sample32>>> destinations;
};

Images& TheImages()
{
    static Images images;
    return images;
}

void Resample(ImageBase& destination, const ImageBase& source, eResampleFilter filter)
{
    if (!Resample2D(destination, source, filter))
        std::abort();
}

const struct Registration
{
    Registration()
    {
        // The sizes from half to double: nearest resampling to three of them.
        const struct
        {
            const char* name;
            unsigned int side;
            bool nearest;
        } sizes[] = {{"Half", kSide / 2, true},
                     {"ThreeQuarters", kSide * 3 / 4, false},
                     {"Same", kSide, true},
                     {"ThreeHalves", kSide * 3 / 2, false},
                     {"Double", kSide * 2, true}};
        const struct
        {
            const char* suffix;
            eSampleFormat format;
            eResampleFilter filter;
        } kinds[] = {{"Linear_", e_sf_A8R8G8B8, e_rf_linear},
                     {"Nearest_", e_sf_A8R8G8B8, e_rf_nearest},
                     {"Linear_", e_sf_X8R8G8B8, e_rf_linear}};
        for (const auto& kind : kinds)
        {
            for (const auto& size : sizes)
            {
                if (kind.filter == e_rf_nearest && !size.nearest)
                    continue;
                const std::string name = std::string("BM_Resample2D_") + kind.suffix + size.name +
                                         (kind.format == e_sf_X8R8G8B8 ? "_X8R8G8B8" : "");
                const std::size_t bytes =
                    std::max(kImageBytes, std::size_t{size.side} * size.side * 4);
                RegisterAgainstMemcpy(name, bytes,
                                      [format = kind.format, filter = kind.filter, side = size.side]
                                      {
                                          Resample(TheImages().Destination(format, side),
                                                   TheImages().SourceOf(format), filter);
                                      });
            }
        }
        // In place; a byte of each sample written, the others kept, is
        // changed in place too.
        RegisterAgainstMemcpy(
            "BM_FlipRows", kImageBytes, [] { FlipRows(TheImages().work); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_FlipColumns", kImageBytes, [] { FlipColumns(TheImages().work); },
            LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_FillBlock_Byte3", kImageBytes,
            [] { FillBlock(TheImages().work, 3, 0x80, 0, kSide, 0, kSide); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_Fill_ARGB", kImageBytes,
            [] { Fill_ARGB(TheImages().work, color4b(10, 20, 30, 40)); }, LikeAnchor::fill);
        RegisterAgainstMemcpy(
            "BM_GenerateCheckerboard_Byte3", kImageBytes,
            [] { GenerateCheckerboard(TheImages().work, 3, 0x00, 0xFF, 8, 8); },
            LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_GenerateCheckerboard_Colours", kImageBytes,
            []
            {
                GenerateCheckerboard(TheImages().work, 0, color4b(255, 255, 255, 255),
                                     color4b(128, 128, 128, 255), 8, 8);
            },
            LikeAnchor::fill);
    }
} g_registration;

} // namespace

BENCHMARK_MAIN();
