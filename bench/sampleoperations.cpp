// Per-sample operations on signals of 16 M samples through the library's
// public operations, against memcpy of the larger side's bytes (64 MiB for
// the 4-byte signals, 32 MiB for the 2-byte ones) in the same run; see
// memcpyanchor.h for the counters. In-place operations run on an A8R8G8B8
// signal (the packed fills on A4R4G4B4 and A1R5G5B5 ones), the copies from
// one A8R8G8B8 signal into another.
#include "dataobjects/signaloperations.h"
#include "memcpyanchor.h"
#include "samplepattern.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

namespace
{

using namespace quillomard;
using quillomard::bench::FillPattern;
using quillomard::bench::LikeAnchor;
using quillomard::bench::RegisterAgainstMemcpy;

// 16u << 20 is 16,777,216 samples, the length of every signal here. The two byte counts below must
// stay derived from it, because they set how much memcpy the operations are measured against:
// 67,108,864 bytes at four per sample, 33,554,432 at two.
constexpr unsigned int kSamples = 16u << 20;
constexpr std::size_t kBytes32 = std::size_t{kSamples} * 4;
constexpr std::size_t kBytes16 = std::size_t{kSamples} * 2;

struct Signals
{
    Signals()
        : source(e_sf_A8R8G8B8, kSamples), argb(e_sf_A8R8G8B8, kSamples),
          argb4444(e_sf_A4R4G4B4, kSamples), argb1555(e_sf_A1R5G5B5, kSamples)
    {
        // Each call restarts the sequence from the same seed, so source and argb begin with
        // identical bytes. In the 16-bit signals one 4-byte word of the pattern spans two samples.
        FillPattern(source);
        FillPattern(argb);
        FillPattern(argb4444);
        FillPattern(argb1555);
    }

    // Declared first so that it is constructed before the signals and destroyed after them,
    // although the initializer list does not mention it.
    SignalOperationsManager registry;
    Signal<Sample32> source;
    Signal<Sample32> argb; // changed in place, or the copies' destination
    Signal<Sample16> argb4444;
    Signal<Sample16> argb1555;
};

// Built on the first call and then shared by all benchmarks. Nothing resets argb between them, so
// an operation works on whatever the previously run ones left there.
Signals& TheSignals()
{
    static Signals signals;
    return signals;
}

Signal<Sample32>& Argb()
{
    return TheSignals().argb;
}

// The constructor registers the benchmarks during static initialization. The lambdas capture
// nothing and reach the signals only when they run, so registering alone does not allocate the 192
// MiB of samples.
const struct Registration
{
    Registration()
    {
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_FlipByteOrder", kBytes32,
            [] { ProcessSamples_FlipByteOrder(Argb()); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_3BytesFlipByteOrder", kBytes32,
            [] { ProcessSamples_3BytesFlipByteOrder(Argb(), 0); }, LikeAnchor::inPlace);
        // Byte indexes follow memory order. A little-endian A8R8G8B8 sample is stored as blue,
        // green, red, alpha, so 1 and 3 name green and alpha.
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_SwapBytes", kBytes32, [] { ProcessSamples_SwapBytes(Argb(), 1, 3); },
            LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_Clear", kBytes32, [] { ProcessSamples_Clear(Argb()); },
            LikeAnchor::fill);
        // Anchored as inPlace, unlike the whole-sample fills, because only one byte of each four
        // is set and the others have to survive.
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_Fill1Byte", kBytes32,
            [] { ProcessSamples_Fill1Byte(Argb(), 3, 0x80); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_FillNBytes", kBytes32,
            [] { ProcessSamples_FillNBytes(Argb(), 0x80); }, LikeAnchor::fill);
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_Fill3Bytes", kBytes32,
            [] { ProcessSamples_Fill3Bytes(Argb(), 0, 1, 2, 3); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_AlphaFromColorKey", kBytes32,
            [] { ProcessSamples_AlphaFromColorKey(Argb(), color4b(255, 0, 255, 0), 0, 255); },
            LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_ThresholdSegmentation", kBytes32,
            [] { ThresholdSegmentation(Argb(), 1, 128, 0, 128, 255); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_ProcessSamples_BGRToA_ThresholdBGR", kBytes32,
            [] { ProcessSamples_BGRToA_ThresholdBGR(Argb()); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_FlipSamples", kBytes32, [] { FlipSamples(Argb()); }, LikeAnchor::inPlace);
        RegisterAgainstMemcpy(
            "BM_Fill_ARGB_A8R8G8B8", kBytes32, [] { Fill_ARGB(Argb(), color4b(10, 20, 30, 40)); },
            LikeAnchor::fill);
        // The 16-bit fills pass kBytes16; with kBytes32 they would be compared with a copy of
        // twice their data.
        RegisterAgainstMemcpy(
            "BM_Fill_ARGB_A4R4G4B4", kBytes16,
            [] { Fill_ARGB(TheSignals().argb4444, color4b(10, 20, 30, 40)); }, LikeAnchor::fill);
        RegisterAgainstMemcpy(
            "BM_Fill_ARGB_A1R5G5B5", kBytes16,
            [] { Fill_ARGB(TheSignals().argb1555, color4b(10, 20, 30, 200)); }, LikeAnchor::fill);
        // The copies leave out the LikeAnchor argument and take its default. Source is never
        // passed as a destination.
        RegisterAgainstMemcpy("BM_CopySamples", kBytes32,
                              [] { CopySamples(Argb(), TheSignals().source); });
        RegisterAgainstMemcpy("BM_CopySamples_NBytes_3To1", kBytes32,
                              [] { CopySamples_NBytes(Argb(), 1, TheSignals().source, 3, 1); });
        RegisterAgainstMemcpy("BM_CopySamples_FlippedByteOrder", kBytes32,
                              [] { CopySamples_FlippedByteOrder(Argb(), TheSignals().source); });
        RegisterAgainstMemcpy(
            "BM_CopySamples_3BytesFlippedByteOrder", kBytes32,
            [] { CopySamples_3BytesFlippedByteOrder(Argb(), 0, TheSignals().source, 0); });
        // Reads the colour bytes from index 0 and writes the result to index 3, the alpha byte.
        RegisterAgainstMemcpy(
            "BM_CopySamples_3BytesBGRTo1ByteL_IntoAlpha", kBytes32,
            [] { CopySamples_3BytesBGRTo1ByteL(Argb(), 3, TheSignals().source, 0); });
    }
} g_registration;

} // namespace

// The generated main runs after g_registration is constructed, so it finds the benchmarks already
// registered.
BENCHMARK_MAIN();
