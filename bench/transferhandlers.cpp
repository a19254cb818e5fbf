// Every default transfer handler of the signal-operations registry, through
// TransferSamples1D on signals of 16 M samples, against memcpy of the larger
// side's bytes (the 4-byte signal of a pair: 64 MiB) in the same run; see
// memcpyanchor.h for the counters.
#include "dataobjects/signaloperations.h"
#include "memcpyanchor.h"
#include "samplepattern.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace
{

using namespace quillomard;

// The shift gives 16,777,216 samples, so a one-byte format takes 16 MiB a signal and a four-byte
// format 64 MiB.
constexpr unsigned int kSamples = 16u << 20;

// Used for both sides of a transfer, so the nine formats make 81 ordered pairs, including each
// format to itself.
const eSampleFormat g_formats[] = {e_sf_L8,       e_sf_A8,        e_sf_A8L8,
                                   e_sf_A4R4G4B4, e_sf_A1R5G5B5,  e_sf_X8R8G8B8,
                                   e_sf_A8R8G8B8, e_sf_FP32NormL, e_sf_FP32NormA};

std::string NameOf(eSampleFormat format)
{
    // The two float formats get their names here; the others go through the library's lookup.
    switch (format)
    {
    case e_sf_FP32NormL:
        return "FP32NormL";
    case e_sf_FP32NormA:
        return "FP32NormA";
    default:
        return sample_formats::MapSampleFormatToName(format);
    }
}

// Every sample different; the float formats hold values of 0 to 1.
void FillSamples(SignalBase& signal)
{
    quillomard::bench::FillPattern(signal);
    // Integer formats keep the raw pattern, since any bit pattern is a valid integer sample.
    if (signal.GetSampleFormat() != e_sf_FP32NormL && signal.GetSampleFormat() != e_sf_FP32NormA)
        return;
    unsigned char* const bytes = signal.GetSamplesB();
    for (std::size_t i = 0; i < signal.GetTotalByteSize(); i += 4)
    {
        std::uint32_t word;
        std::memcpy(&word, bytes + i, 4);
        // Dropping the low 8 bits leaves a 24-bit integer, which a float holds exactly. Dividing
        // by 2^24 - 1 maps 0xFFFFFFFF to 1.0 and 0x000000FF to 0.0, and cannot yield a NaN or
        // infinity as the raw bits could.
        const float value = static_cast<float>(word >> 8) / 16777215.0f;
        std::memcpy(bytes + i, &value, 4);
    }
}

// A source and a destination signal of each format, made on first use.
class Signals
{
public:
    const SignalBase& Source(eSampleFormat format) { return Get(m_sources, format, true); }
    SignalBase& Destination(eSampleFormat format) { return Get(m_destinations, format, false); }

private:
    SignalBase& Get(std::map<eSampleFormat, std::unique_ptr<SignalBase>>& signals,
                    eSampleFormat format, bool pattern)
    {
        // For a format not seen before, operator[] inserts a null pointer, which the test below
        // takes as the sign to create the signal.
        std::unique_ptr<SignalBase>& signal = signals[format];
        if (!signal)
        {
            signal.reset(ManufactureSignal(format, kSamples));
            // Destinations skip the pattern because the transfer overwrites them.
            if (pattern)
                FillSamples(*signal);
        }
        return *signal;
    }

    std::map<eSampleFormat, std::unique_ptr<SignalBase>> m_sources;
    std::map<eSampleFormat, std::unique_ptr<SignalBase>> m_destinations;
};

} // namespace

int main(int argc, char** argv)
{
    SignalOperationsManager registry;
    Signals signals;
    for (const eSampleFormat destination : g_formats)
    {
        for (const eSampleFormat source : g_formats)
        {
            if (registry.GetTransferHandler(destination, source) == nullptr)
                continue;
            // kSamples is widened to std::size_t before the multiplication. For L8 to A8R8G8B8 the
            // larger side is 16,777,216 * 4 = 67,108,864 bytes.
            const std::size_t largerSide =
                std::size_t{kSamples} * std::max(sample_formats::ExtractByteSize(destination),
                                                 sample_formats::ExtractByteSize(source));
            // The callback holds signals by reference, so that object must outlive the benchmark
            // run; the formats are copied because the loop variables do not.
            quillomard::bench::RegisterAgainstMemcpy(
                "BM_Transfer/" + NameOf(source) + "_To_" + NameOf(destination), largerSide,
                [&signals, destination, source] {
                    TransferSamples1D(signals.Destination(destination), signals.Source(source),
                                      false);
                });
        }
    }
    // Registration has to be complete by the time the benchmarks are run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
