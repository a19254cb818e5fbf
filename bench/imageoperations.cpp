// Image operations on a 4096 x 4096 A8R8G8B8 image through the library's
// public operations, against memcpy of the image's bytes (64 MiB; for
// resampling to double size the 8192 x 8192 result's 256 MiB, the larger
// side) in the same run; see memcpyanchor.h for the counters.
//
// Resampling (Resample2D, linear and nearest) to half, the same and double
// size, linearly also of X8R8G8B8 (whose fourth byte each sample keeps);
// mirroring rows and columns in place; filling one byte of every sample
// (FillBlock), the colour components (Fill_ARGB) and checkerboards of bytes
// and of colours with 8 x 8 cells.
#include "dataobjects/imageoperations.h"
#include "dataobjects/signaloperationsmanager.h"
#include "memcpyanchor.h"
#include "samplepattern.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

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
          work(e_sf_A8R8G8B8, kSide, kSide), same(e_sf_A8R8G8B8, kSide, kSide),
          sameX(e_sf_X8R8G8B8, kSide, kSide), half(e_sf_A8R8G8B8, kSide / 2, kSide / 2),
          halfX(e_sf_X8R8G8B8, kSide / 2, kSide / 2), twice(e_sf_A8R8G8B8, kSide * 2, kSide * 2),
          twiceX(e_sf_X8R8G8B8, kSide * 2, kSide * 2)
    {
        FillPattern(source);
        FillPattern(sourceX);
        FillPattern(work);
    }

    SignalOperationsManager registry;
    Image<Sample32> source;
    Image<Sample32> sourceX;
    Image<Sample32> work; // changed in place
    Image<Sample32> same;
    Image<Sample32> sameX;
    Image<Sample32> half;
    Image<Sample32> halfX;
    Image<Sample32> twice;
    Image<Sample32> twiceX;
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
        const struct
        {
            const char* name;
            eResampleFilter filter;
        } filters[] = {{"Linear", e_rf_linear}, {"Nearest", e_rf_nearest}};
        for (const auto& f : filters)
        {
            const eResampleFilter filter = f.filter;
            const std::string name = std::string("BM_Resample2D_") + f.name;
            RegisterAgainstMemcpy(name + "_Half", kImageBytes,
                                  [filter]
                                  { Resample(TheImages().half, TheImages().source, filter); });
            RegisterAgainstMemcpy(name + "_Same", kImageBytes,
                                  [filter]
                                  { Resample(TheImages().same, TheImages().source, filter); });
            RegisterAgainstMemcpy(name + "_Double", 4 * kImageBytes,
                                  [filter]
                                  { Resample(TheImages().twice, TheImages().source, filter); });
        }
        RegisterAgainstMemcpy("BM_Resample2D_Linear_Half_X8R8G8B8", kImageBytes,
                              []
                              { Resample(TheImages().halfX, TheImages().sourceX, e_rf_linear); });
        RegisterAgainstMemcpy("BM_Resample2D_Linear_Same_X8R8G8B8", kImageBytes,
                              []
                              { Resample(TheImages().sameX, TheImages().sourceX, e_rf_linear); });
        RegisterAgainstMemcpy("BM_Resample2D_Linear_Double_X8R8G8B8", 4 * kImageBytes,
                              []
                              { Resample(TheImages().twiceX, TheImages().sourceX, e_rf_linear); });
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
