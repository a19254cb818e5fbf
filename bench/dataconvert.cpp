// Sample conversions and resampling of a 4096 x 4096 A8R8G8B8 image against
// memcpy. Each iteration copies the reference bytes with memcpy and then runs
// the operation, so both see the same machine load; the operation's time is
// the benchmark's time. Reference bytes: the A8R8G8B8 image (64 MiB) for the
// conversions and for halving, the 8192 x 8192 result (256 MiB) for doubling.
// Counters: the operation's rate (bytes_per_second), memcpy's rate over the
// same bytes (memcpy_bytes_per_second) and x_memcpy = time / memcpy time
// (the target is 3 or less for every conversion).
#include "basetools/elementprocessors.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/sampleprocessors.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace
{

using namespace quillomard;
using Clock = std::chrono::steady_clock;

// Both sides of the square source image. Every other size is derived from it: half is 2048 x 2048,
// twice is 8192 x 8192, and the byte counts below start with a std::size_t cast so the products
// are computed in that type.
constexpr unsigned int kSide = 4096;

// Every sample different, alpha included.
void FillPattern(Image<Sample32>& image)
{
    // A fixed start value gives the same image on every run. The multiplier is 1 modulo 4 and the
    // increment is odd, so the 32-bit state runs through all its values before repeating, and the
    // 16,777,216 samples written here can't collide.
    std::uint32_t state = 0x12345678;
    auto* words = reinterpret_cast<std::uint32_t*>(image.GetSamplesB());
    for (unsigned int i = 0; i < image.GetNumSamples(); ++i)
    {
        state = state * 1664525u + 1013904223u;
        words[i] = state;
    }
}

// Holds roughly 1 GiB of sample data and copy buffers, most of it in twice (256 MiB) and the two
// 256 MiB memcpy buffers. Members are built in the order they are declared.
struct Images
{
    Images()
        : argb(e_sf_A8R8G8B8, kSide, kSide), xrgb(e_sf_X8R8G8B8, kSide, kSide),
          argb4444(e_sf_A4R4G4B4, kSide, kSide), argb1555(e_sf_A1R5G5B5, kSide, kSide),
          back(e_sf_A8R8G8B8, kSide, kSide), half(e_sf_A8R8G8B8, kSide / 2, kSide / 2),
          twice(e_sf_A8R8G8B8, kSide * 2, kSide * 2), copyFrom(new unsigned char[kBigBytes]),
          copyTo(new unsigned char[kBigBytes])
    {
        FillPattern(argb);
        // Touch every destination page before timing anything.
        for (SignalBase* image :
             {static_cast<SignalBase*>(&xrgb), static_cast<SignalBase*>(&back),
              static_cast<SignalBase*>(&argb4444), static_cast<SignalBase*>(&argb1555),
              static_cast<SignalBase*>(&half), static_cast<SignalBase*>(&twice)})
            std::memset(image->GetSamplesB(), 0, image->GetTotalByteSize());
        // new leaves these bytes uninitialised. Writing to both buffers makes the system supply
        // their pages here, so the first timed memcpy doesn't pay for page faults.
        std::memset(copyFrom.get(), 1, kBigBytes);
        std::memset(copyTo.get(), 0, kBigBytes);
    }

    // 8192 x 8192 x 4 = 268,435,456 bytes, the largest count passed to Measure. A larger count
    // would run past both copy buffers.
    static constexpr std::size_t kBigBytes = std::size_t{kSide} * 2 * kSide * 2 * 4;

    Image<Sample32> argb;
    Image<Sample32> xrgb;
    Image<Sample16> argb4444;
    Image<Sample16> argb1555;
    Image<Sample32> back;
    Image<Sample32> half;
    Image<Sample32> twice;
    std::unique_ptr<unsigned char[]> copyFrom;
    std::unique_ptr<unsigned char[]> copyTo;
};

// Built on the first call and shared by all benchmarks afterwards, so the contents one benchmark
// writes are what a later one finds.
Images& TheImages()
{
    static Images images;
    return images;
}

template <typename P>
void Convert(P processor, SignalBase& dst, const SignalBase& src)
{
    // The image is walked as one run of samples, with each side advancing by its own sample size,
    // for example 2 bytes for the destination and 4 for the source when packing to A4R4G4B4. The
    // count comes from dst, so src must have at least as many samples. The const_cast is there
    // only because the source goes in as a non-const pointer.
    ApplyElementProcessor1D(processor, dst.GetNumSamples(),
                            {dst.GetSamplesB(), static_cast<std::int32_t>(dst.GetSampleByteSize())},
                            {const_cast<unsigned char*>(src.GetSamplesB()),
                             static_cast<std::int32_t>(src.GetSampleByteSize())});
}

void ResampleLinear(ImageBase& dst, const ImageBase& src)
{
    // The 4 here and in the call's sample strides ties this helper to images of four bytes per
    // sample. Row strides and dimensions come from the images, so the same call halves or doubles.
    sample_processors::LinearInterpolator2D_NBytes interpolator(4);
    ResampleElements2D_Linear(
        interpolator, dst.GetSamplesB(), static_cast<std::int32_t>(dst.GetRowByteSize()), 4,
        dst.GetNumRows(), dst.GetNumColumns(), src.GetSamplesB(),
        static_cast<std::int32_t>(src.GetRowByteSize()), 4, src.GetNumRows(), src.GetNumColumns());
}

void Measure(benchmark::State& state, std::size_t bytes, const std::function<void()>& operation)
{
    Images& images = TheImages();
    // An untimed run first, so one-time costs of the operation stay out of the figures.
    operation(); // warm
    double operationSeconds = 0.0;
    double memcpySeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        std::memcpy(images.copyTo.get(), images.copyFrom.get(), bytes);
        // Makes the compiler treat the copied bytes as observed, so it can't drop the memcpy,
        // whose result is never read, or move its writes past the next clock reading.
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();
        operation();
        benchmark::ClobberMemory();
        const Clock::time_point done = Clock::now();
        // The reading named copied ends the memcpy span and starts the operation's span, so no
        // time falls between the two.
        const double seconds = std::chrono::duration<double>(done - copied).count();
        memcpySeconds += std::chrono::duration<double>(copied - start).count();
        operationSeconds += seconds;
        // Only the operation's span is reported. The library uses this value because every
        // registration below asks for manual time.
        state.SetIterationTime(seconds);
    }
    // The iteration count is read after the loop, when it covers all iterations run.
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["memcpy_bytes_per_second"] =
        benchmark::Counter(static_cast<double>(bytes) * iterations / memcpySeconds);
    // A ratio of summed times, not a mean of per-iteration ratios: 240 ms of operation against 80
    // ms of memcpy gives 3.
    state.counters["x_memcpy"] = benchmark::Counter(operationSeconds / memcpySeconds);
}

// 4096 x 4096 x 4 = 67,108,864 bytes. The conversions to and from 16-bit formats use it too, so
// their rates count the 32-bit side, not the 32 MiB side.
constexpr std::size_t kImageBytes = std::size_t{kSide} * kSide * 4;

void BM_A8R8G8B8_To_X8R8G8B8(benchmark::State& state)
{
    Images& i = TheImages();
    Measure(state, kImageBytes,
            [&] { Convert(element_processors::Copy_1<unsigned int>(), i.xrgb, i.argb); });
}

void BM_X8R8G8B8_To_A8R8G8B8(benchmark::State& state)
{
    Images& i = TheImages();
    // Reads whatever xrgb holds: the result of the previous benchmark, or the zeros from the
    // constructor when a filter leaves that one out. The two unpacking benchmarks depend on their
    // packing counterparts in the same way.
    Measure(state, kImageBytes,
            [&] { Convert(element_processors::Copy_1<unsigned int>(), i.back, i.xrgb); });
}

void BM_A8R8G8B8_To_A4R4G4B4(benchmark::State& state)
{
    Images& i = TheImages();
    Measure(state, kImageBytes,
            [&] {
                Convert(sample_processors::CopyConverter_UInt8888_To_UShort4444(), i.argb4444,
                        i.argb);
            });
}

void BM_A4R4G4B4_To_A8R8G8B8(benchmark::State& state)
{
    Images& i = TheImages();
    Measure(state, kImageBytes,
            [&] {
                Convert(sample_processors::CopyConverter_UShort4444_To_UInt8888(), i.back,
                        i.argb4444);
            });
}

void BM_A8R8G8B8_To_A1R5G5B5(benchmark::State& state)
{
    Images& i = TheImages();
    Measure(state, kImageBytes,
            [&] {
                Convert(sample_processors::CopyConverter_UInt8888_To_UShort1555(), i.argb1555,
                        i.argb);
            });
}

void BM_A1R5G5B5_To_A8R8G8B8(benchmark::State& state)
{
    Images& i = TheImages();
    Measure(state, kImageBytes,
            [&] {
                Convert(sample_processors::CopyConverter_UShort1555_To_UInt8888(), i.back,
                        i.argb1555);
            });
}

void BM_ResampleLinear_Half(benchmark::State& state)
{
    Images& i = TheImages();
    // Counted by the source, since the 2048 x 2048 result is only 16 MiB.
    Measure(state, kImageBytes, [&] { ResampleLinear(i.half, i.argb); });
}

void BM_ResampleLinear_Double(benchmark::State& state)
{
    Images& i = TheImages();
    // Counted by the result, which is four times the source, so memcpy moves as many bytes as the
    // operation writes.
    Measure(state, Images::kBigBytes, [&] { ResampleLinear(i.twice, i.argb); });
}

} // namespace

// Manual time keeps the memcpy in each iteration out of the reported time. Benchmarks run in
// registration order, which puts each packing step before the unpacking step that reads its
// output.
BENCHMARK(BM_A8R8G8B8_To_X8R8G8B8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_X8R8G8B8_To_A8R8G8B8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A8R8G8B8_To_A4R4G4B4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A4R4G4B4_To_A8R8G8B8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A8R8G8B8_To_A1R5G5B5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A1R5G5B5_To_A8R8G8B8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleLinear_Half)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleLinear_Double)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
