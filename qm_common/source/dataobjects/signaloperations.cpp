/*
 * Allocates, copies, converts, resamples, fills and filters one-dimensional sample containers.
 * Transfers and most resampling go through templates shared with other container kinds, to which
 * SignalForm supplies the signal-specific steps. Fills and threshold filters first build a byte
 * pattern for one sample and then apply it to the whole signal in one pass. The colour fills find
 * the bits to write in constant tables keyed by sample format, so a format missing from a table is
 * refused before a sample is touched. Functions returning bool report an unsupported format or
 * filter with false, while bad ranges go through precondition checks that end the call early.
 */
#include "dataobjects/signaloperations.h"

#include "basetools/elementprocessors.h"
#include "dataobjects/bytelanes.h"
#include "dataobjects/containeroperations.h"
#include "dataobjects/inplaceprocessors.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/sampleprocessors.h"
#include "dataobjects/samplerows.h"
#include "mathtools/scalar.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace quillomard
{
namespace
{

using namespace container_operations;
using namespace element_processors;
using namespace sample_processors;
using namespace signal_walk;

// What the shared operations need of a one-dimensional container.
struct SignalForm
{
    using Container = SignalBase;
    using LinearBytes = LinearInterpolator1D_NBytes;
    using LinearFloats = LinearInterpolator1D_NComponents<float>;
    static constexpr const char* c_dimensionMismatch = "Sample-count mismatch.";

    // Takes over the count alone, so a destination of another format gets as many samples as the
    // source but keeps its own format.
    static void ReserveLike(SignalBase& destination, const SignalBase& source)
    {
        destination.ReserveSampleStorage(source.GetNumSamples());
    }

    static void Handle(SignalOperationsManager::TransferSamplesHandler& handler,
                       SignalBase& destination, const SignalBase& source)
    {
        handler.Handle(destination, source);
    }

    // Interpolates one component or one group of components. The offset shifts both start
    // pointers, while the stride stays a whole sample: offset 1 with 4-byte samples visits bytes
    // 1, 5, 9 and so on. The destination's sample size serves as the stride on both sides, so the
    // two containers must have samples of equal size.
    template <typename P>
    static void Linear(P& interpolator, SignalBase& destination, const SignalBase& source,
                       unsigned int byteOffset)
    {
        const auto stride = static_cast<std::int32_t>(destination.GetSampleByteSize());
        ResampleElements1D_Linear(interpolator, destination.GetSamplesB() + byteOffset, stride,
                                  destination.GetNumSamples(), source.GetSamplesB() + byteOffset,
                                  stride, source.GetNumSamples());
    }
};

// Where a colour component lives in the samples of one format.
struct ComponentPlace
{
    enum eKind
    {
        e_byte,
        e_highNibble,
        e_lowNibble,
        e_bits, // of the 16-bit word
    };

    // The key of the row. A table has at most one row per format, because the search stops at the
    // first match.
    eSampleFormat format;
    eKind kind;
    // Bytes count from the start of the sample in memory, so byte 0 of a 16-bit format is the low
    // byte of its word.
    unsigned short position; // byte offset, or bit shift for e_bits
    unsigned short mask;     // e_bits: the field's mask
    // Drops the low bits of an 8-bit value that the field has no room for: 3 for a 5-bit field, 7
    // for a 1-bit field.
    unsigned short narrow;   // e_bits: the value is shifted right by this
};

constexpr ComponentPlace g_luminance[] = {
    {e_sf_L8, ComponentPlace::e_byte, 0, 0, 0},
    {e_sf_A8L8, ComponentPlace::e_byte, 0, 0, 0},
};
// The single alpha bit of A1R5G5B5 is the value's top bit: 128 and above set it, 127 and below
// clear it. X8R8G8B8 has no row, so an alpha fill of it is refused.
constexpr ComponentPlace g_alpha[] = {
    {e_sf_A8, ComponentPlace::e_byte, 0, 0, 0},
    {e_sf_A8L8, ComponentPlace::e_byte, 1, 0, 0},
    {e_sf_A4R4G4B4, ComponentPlace::e_highNibble, 1, 0, 0},
    {e_sf_A1R5G5B5, ComponentPlace::e_bits, 15, 1, 7},
    {e_sf_A8R8G8B8, ComponentPlace::e_byte, 3, 0, 0},
};
// In the 4-byte formats blue, green and red are bytes 0, 1 and 2. In A4R4G4B4 two components share
// a byte, red with alpha in byte 1 and blue with green in byte 0, so their rows differ in the
// nibble.
constexpr ComponentPlace g_red[] = {
    {e_sf_A4R4G4B4, ComponentPlace::e_lowNibble, 1, 0, 0},
    {e_sf_A1R5G5B5, ComponentPlace::e_bits, 10, 31, 3},
    {e_sf_X8R8G8B8, ComponentPlace::e_byte, 2, 0, 0},
    {e_sf_A8R8G8B8, ComponentPlace::e_byte, 2, 0, 0},
};
constexpr ComponentPlace g_green[] = {
    {e_sf_A4R4G4B4, ComponentPlace::e_highNibble, 0, 0, 0},
    {e_sf_A1R5G5B5, ComponentPlace::e_bits, 5, 31, 3},
    {e_sf_X8R8G8B8, ComponentPlace::e_byte, 1, 0, 0},
    {e_sf_A8R8G8B8, ComponentPlace::e_byte, 1, 0, 0},
};
constexpr ComponentPlace g_blue[] = {
    {e_sf_A4R4G4B4, ComponentPlace::e_lowNibble, 0, 0, 0},
    {e_sf_A1R5G5B5, ComponentPlace::e_bits, 0, 31, 3},
    {e_sf_X8R8G8B8, ComponentPlace::e_byte, 0, 0, 0},
    {e_sf_A8R8G8B8, ComponentPlace::e_byte, 0, 0, 0},
};

// Adds the component's bits for value to the pattern; false when the
// signal's format has no such component. Packed fields take the value's top
// bits.
bool AddComponent(sample_rows::SamplePattern& pattern, const SignalBase& signal,
                  std::span<const ComponentPlace> places, unsigned char value)
{
    // A linear search is enough for tables this short. When no row matches, the pattern is left as
    // it came in.
    for (const ComponentPlace& place : places)
    {
        if (place.format != signal.GetSampleFormat())
            continue;
        switch (place.kind)
        {
        case ComponentPlace::e_byte:
            pattern.SetBits(place.position, value, 0xFF);
            break;
        // The last argument names the bits that belong to this component, so the neighbour in the
        // other nibble is not claimed. Value 0xAB gives 0xA0 under mask 0xF0 here, and 0x0A under
        // mask 0x0F for a low nibble.
        case ComponentPlace::e_highNibble:
            pattern.SetBits(place.position, static_cast<unsigned char>(value & 0xF0), 0xF0);
            break;
        case ComponentPlace::e_lowNibble:
            pattern.SetBits(place.position, static_cast<unsigned char>(value >> 4), 0x0F);
            break;
        case ComponentPlace::e_bits:
        {
            // A field of the little-endian 16-bit word, byte by byte.
            const unsigned int field = static_cast<unsigned int>(place.mask) << place.position;
            // Green 200 in A1R5G5B5: 200 >> 3 is 25, and 25 << 5 is 0x0320. The field is 31 << 5,
            // or 0x03E0, so byte 0 gets 0x20 under mask 0xE0 and byte 1 gets 0x03 under mask 0x03.
            const unsigned int bits =
                (static_cast<unsigned int>(value >> place.narrow) & place.mask) << place.position;
            for (unsigned int k = 0; k < 2; ++k)
                pattern.SetBits(k, static_cast<unsigned char>(bits >> (8 * k)),
                                static_cast<unsigned char>(field >> (8 * k)));
            break;
        }
        }
        return true;
    }
    return false;
}

// Stands in a rule for the outcome that leaves a byte as it is. The rules below are written in the
// order threshold, below, equal, above.
constexpr int c_kept = sample_rows::ThresholdRule::c_kept;

// The rule over numBytes bytes from byteOffset of every sample (a single
// byte's offset checked here).
void FilterBytes(SignalBase& signal, unsigned int byteOffset, unsigned int numBytes,
                 const sample_rows::ThresholdRule& rule)
{
    bool ok = true;
    // A longer run is not checked here: the caller must have made sure that it ends inside the
    // sample, as ThresholdSegmentationNBytes does.
    if (numBytes == 1)
        QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset, signal.GetSampleByteSize()),
                              "Byte-offset out of range.");
    if (!ok)
        return;
    sample_rows::SamplePattern bytes{signal.GetSampleByteSize(), {}, {}};
    // Marks the bytes the rule applies to: offset 1 with 2 bytes marks bytes 1 and 2 of a sample,
    // and the others stay unmarked.
    for (unsigned int k = byteOffset; k < byteOffset + numBytes; ++k)
        bytes.SetBits(k, 0, 0xFF);
    if (unsigned char* const samples = SamplesToProcess(signal))
        sample_rows::Threshold(samples, signal.GetNumSamples(), bytes, rule);
}

// One table paired with the value to write. The span refers to the table without copying it, which
// holds because the tables are constants of static lifetime.
struct ComponentValue
{
    std::span<const ComponentPlace> places;
    unsigned char value;
};

// Writes all the components in one pass over the samples; nothing when the
// format lacks one of them.
bool FillComponents(SignalBase& signal, std::initializer_list<ComponentValue> components)
{
    sample_rows::SamplePattern pattern{signal.GetSampleByteSize(), {}, {}};
    for (const ComponentValue& component : components)
    {
        // The pattern is completed before any sample is written, so a missing component leaves the
        // signal unchanged even when earlier components were found.
        if (!AddComponent(pattern, signal, component.places, component.value))
            return false;
    }
    if (unsigned char* const samples = SamplesToProcess(signal))
        sample_rows::Fill(samples, signal.GetNumSamples(), pattern);
    // True speaks for the format alone: a signal that yields no samples to process also ends here.
    return true;
}

// Resample1D's packed forms: its checks have passed, so the packed checks are
// not made again.
template <typename Layout>
void ResampleLinearPacked(SignalBase& destination, const SignalBase& source)
{
    LinearInterpolator1D_PackedSample4<Layout> interpolator;
    SignalForm::Linear(interpolator, destination, source, 0);
}

} // namespace

// The caller owns the result and must test it for null, as CloneSignal and GradientFill do.
SignalBase* ManufactureSignal(eSampleFormat format, unsigned int numSamples)
{
    // New storage starts zeroed (SignalBase).
    return NewContainer<SignalBase, Signal>(format, numSamples);
}

SignalBase* CloneSignal(const SignalBase& source)
{
    SignalBase* const clone =
        NewContainer<SignalBase, Signal>(source.GetSampleFormat(), source.GetNumSamples());
    // CopySamples1D refuses an empty source, so an empty signal is cloned without calling it. The
    // count 0 passed below means the whole source.
    if (clone != nullptr && source.GetNumSamples() != 0)
        CopySamples1D(*clone, source, 0, 0, 0);
    return clone;
}

void CopySamples1D(SignalBase& destination, const SignalBase& source, unsigned int count,
                   unsigned int destinationOffset, unsigned int sourceOffset)
{
    // Zero stands for the full source count, not for what is left after sourceOffset. With 10
    // samples and a sourceOffset of 2 the count becomes 10, and 2 + 10 fails the range check
    // below.
    if (count == 0)
        count = source.GetNumSamples();
    // The byte size decides whether the copy goes ahead, since it determines how many bytes move.
    // The format is merely asserted and does not change ok.
    bool ok = destination.CheckSampleByteSizeMatch(source);
    ASSERT(destination.CheckSampleFormatMatch(source), "Sample-format mismatch.");
    QM_CHECK_PRECONDITION(ok, destination.GetNumSamples() != 0, "Destination is empty.");
    QM_CHECK_PRECONDITION(ok, source.GetNumSamples() != 0, "Source is empty.");
    // The sum is taken in 64 bits because it could wrap in 32: offset 4294967295 plus count 2
    // would become 1 and pass.
    QM_CHECK_PRECONDITION(ok,
                          std::uint64_t{destinationOffset} + count <= destination.GetNumSamples(),
                          "Destination-offset/count out of range.");
    QM_CHECK_PRECONDITION(ok, std::uint64_t{sourceOffset} + count <= source.GetNumSamples(),
                          "Source-offset/count out of range.");
    if (!ok || count == 0)
        return;
    // Runs of one container may overlap.
    std::memmove(destination.SampleB(destinationOffset), source.SampleB(sourceOffset),
                 std::size_t{count} * source.GetSampleByteSize());
}

// The handler is looked up by the pair of formats, destination first. Without one the result is
// false and the destination is neither resized nor written.
bool TransferSamples1D(SignalBase& destination, const SignalBase& source, bool resizeDestination)
{
    SignalOperationsManager::TransferSamplesHandler* const handler =
        SignalOperationsManager::Instance().GetTransferHandler(destination.GetSampleFormat(),
                                                               source.GetSampleFormat());
    if (handler == nullptr)
        return false;
    return TransferThrough<SignalForm>(destination, source, *handler, resizeDestination);
}

void TransferSamples1D(SignalBase& destination, const SignalBase& source,
                       SignalOperationsManager::TransferSamplesHandler& handler,
                       bool resizeDestination)
{
    TransferThrough<SignalForm>(destination, source, handler, resizeDestination);
}

// Converts in place. Each false return comes before the handler runs, so a refused conversion
// leaves samples and format as they were.
bool ConvertSamples(SignalBase& signal, eSampleFormat newFormat)
{
    if (newFormat == signal.GetSampleFormat())
        return true;
    if (!signal.IsValidSampleFormat(newFormat))
        return false;
    SignalOperationsManager::ConvertSamplesHandler* const handler =
        SignalOperationsManager::Instance().GetConvertHandler(newFormat, signal.GetSampleFormat());
    if (handler == nullptr)
        return false;
    // The handler must run while the signal still carries its old format, which tells how to read
    // the samples. Setting the new format first would label unconverted data with it.
    handler->Handle(signal, newFormat);
    signal.SetSampleFormat(newFormat);
    return true;
}

bool Resample1D(SignalBase& destination, const SignalBase& source, eResampleFilter filter)
{
    if (!CheckResampling<SignalForm>(destination, source))
        return false;
    // Nearest is handled before the switch over formats, so it is not limited to the formats
    // listed there.
    if (filter == e_rf_nearest)
    {
        ResampleNearest<SignalForm>(destination, source);
        return true;
    }
    if (filter != e_rf_linear)
        return false;
    const eSampleFormat format = destination.GetSampleFormat();
    switch (format)
    {
    case e_sf_L8:
    case e_sf_A8:
    case e_sf_A8L8:
    case e_sf_A8R8G8B8:
        // In these formats every component fills a whole byte, so the bytes of a sample can be
        // interpolated independently of one another.
        ResampleLinearBytes<SignalForm>(destination, source, 0, destination.GetSampleByteSize());
        return true;
    case e_sf_X8R8G8B8:
        // Three bytes cover blue, green and red. Byte 3 carries no component in this format and is
        // left out.
        ResampleLinearBytes<SignalForm>(destination, source, 0, 3);
        return true;
    case e_sf_A4R4G4B4:
        // Components here are narrower than a byte, so bytewise interpolation would carry between
        // neighbouring fields. The layout type tells the interpolator how to take them apart.
        ResampleLinearPacked<sample_formats::PackedSample4_UShort4444>(destination, source);
        return true;
    case e_sf_A1R5G5B5:
        ResampleLinearPacked<sample_formats::PackedSample4_UShort1555>(destination, source);
        return true;
    default:
        break;
    }
    if (format > 0x04001000u && format < 0x04001003u)
    {
        ResampleLinearFloats<SignalForm>(destination, source, 0,
                                         destination.GetSampleByteSize() / 4);
        return true;
    }
    return false;
}

void Resample1D_Nearest(SignalBase& destination, const SignalBase& source)
{
    Resample_Nearest<SignalForm>(destination, source);
}

void Resample1D_Linear_NBytes(SignalBase& destination, const SignalBase& source,
                              unsigned int byteOffset, unsigned int numBytes)
{
    Resample_Linear_NBytes<SignalForm>(destination, source, byteOffset, numBytes);
}

void Resample1D_Linear_NFloats(SignalBase& destination, const SignalBase& source,
                               unsigned int componentOffset, unsigned int numComponents)
{
    Resample_Linear_NFloats<SignalForm>(destination, source, componentOffset, numComponents);
}

// Unlike the branch in Resample1D, this entry point has had no checks made for it, so it goes
// through the function that makes the packed checks itself. The 1555 form below does the same.
void Resample1D_Linear_PackedSample_UShort4444(SignalBase& destination, const SignalBase& source)
{
    LinearInterpolator1D_PackedSample4<sample_formats::PackedSample4_UShort4444> interpolator;
    ResamplePackedSamples1D_Linear(interpolator, destination, source);
}

void Resample1D_Linear_PackedSample_UShort1555(SignalBase& destination, const SignalBase& source)
{
    LinearInterpolator1D_PackedSample4<sample_formats::PackedSample4_UShort1555> interpolator;
    ResamplePackedSamples1D_Linear(interpolator, destination, source);
}

void FlipSamples(SignalBase& signal)
{
    // A signal's samples lie along the column axis, so mirroring that axis reverses their order.
    sample_rows::Mirror(SampleBlockOf(signal), sample_rows::eAxis::e_columns);
}

bool Fill_Luminance(SignalBase& signal, unsigned char value)
{
    return FillComponents(signal, {{g_luminance, value}});
}

bool Fill_Alpha(SignalBase& signal, unsigned char value)
{
    return FillComponents(signal, {{g_alpha, value}});
}

bool Fill_Red(SignalBase& signal, unsigned char value)
{
    return FillComponents(signal, {{g_red, value}});
}

bool Fill_Green(SignalBase& signal, unsigned char value)
{
    return FillComponents(signal, {{g_green, value}});
}

bool Fill_Blue(SignalBase& signal, unsigned char value)
{
    return FillComponents(signal, {{g_blue, value}});
}

// The formats with red, green and blue have them in the tables.
bool Fill_RGB(SignalBase& signal, color4b colour)
{
    return FillComponents(signal,
                          {{g_red, colour.red}, {g_green, colour.green}, {g_blue, colour.blue}});
}

// X8R8G8B8 has no alpha to fill; the other formats with colours have.
bool Fill_ARGB(SignalBase& signal, color4b colour)
{
    return FillComponents(signal, {{g_red, colour.red},
                                   {g_green, colour.green},
                                   {g_blue, colour.blue},
                                   {g_alpha, colour.alpha}});
}

bool GradientFill(SignalBase& signal, const color4f& from, const color4f& to,
                  unsigned int startIndex, unsigned int endIndex)
{
    const unsigned int numSamples = signal.GetNumSamples();
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, numSamples != 0, "Signal is empty.");
    QM_CHECK_PRECONDITION(ok, startIndex < numSamples, "Start-index out of range.");
    QM_CHECK_PRECONDITION(ok, endIndex < numSamples, "End-index out of range.");
    QM_CHECK_PRECONDITION(ok, endIndex >= startIndex, "End-index preceds start-index.");
    if (!ok)
        return false;

    // Both indices are inclusive: 2 to 5 gives 4 samples.
    const unsigned int count = Max(endIndex - startIndex + 1, 1u);
    // Dividing by the count puts the first sample at from and the last one step before to: 0 to 1
    // over 4 samples gives 0, 0.25, 0.5 and 0.75.
    const color4f step = (to - from) / static_cast<float>(count);
    Signal<Sample32> run(e_sf_A8R8G8B8, count);
    color4f colour = from;
    for (unsigned int k = 0; k < count; ++k)
    {
        const color4b bytes(colour);
        // The bytes are copied as they lie in memory, so color4b must store them in the order of
        // A8R8G8B8: blue, green, red, alpha.
        std::memcpy(run.GetSamples()[k].bytes, bytes.ToPtr(), 4);
        colour += step;
    }

    if (signal.GetSampleFormat() == e_sf_A8R8G8B8)
    {
        CopySamples1D(signal, run, count, startIndex, 0);
        return true;
    }
    // Starts with no samples, as the transfer below resizes it to the run. Converting into this
    // temporary means the signal is not touched when no handler exists for its format.
    const std::unique_ptr<SignalBase> converted(ManufactureSignal(signal.GetSampleFormat(), 0));
    if (converted == nullptr || !TransferSamples1D(*converted, run, true))
        return false;
    // The count is at least 1, so it cannot be taken for the zero that means the whole source.
    CopySamples1D(signal, *converted, count, startIndex, 0);
    return true;
}

// Bytes above the threshold stay. The parameters name the equal value before the below value,
// while the rule wants below first. With threshold 100, a 30 becomes valueIfBelow, a 100 becomes
// valueIfEqual and a 200 is kept.
void HighPassFilter(SignalBase& signal, unsigned int byteOffset, unsigned char threshold,
                    unsigned char valueIfEqual, unsigned char valueIfBelow)
{
    FilterBytes(signal, byteOffset, 1, {threshold, valueIfBelow, valueIfEqual, c_kept});
}

// The counterpart of HighPassFilter: bytes below the threshold stay, and those equal or above are
// replaced.
void LowPassFilter(SignalBase& signal, unsigned int byteOffset, unsigned char threshold,
                   unsigned char valueIfEqual, unsigned char valueIfAbove)
{
    FilterBytes(signal, byteOffset, 1, {threshold, c_kept, valueIfEqual, valueIfAbove});
}

void ThresholdSegmentation(SignalBase& signal, unsigned int byteOffset, unsigned char threshold,
                           unsigned char valueIfBelow, unsigned char valueIfEqual,
                           unsigned char valueIfAbove)
{
    FilterBytes(signal, byteOffset, 1, {threshold, valueIfBelow, valueIfEqual, valueIfAbove});
}

// One pass over all the bytes: each byte is filtered by itself.
void ThresholdSegmentationNBytes(SignalBase& signal, unsigned int byteOffset, unsigned int numBytes,
                                 unsigned char threshold, unsigned char valueIfBelow,
                                 unsigned char valueIfEqual, unsigned char valueIfAbove)
{
    const unsigned int sampleByteSize = signal.GetSampleByteSize();
    bool ok = true;
    // The start must lie inside the sample even when numBytes is 0, which otherwise does nothing.
    // In a 4-byte sample, offset 2 with 3 bytes is refused because the run would end past the
    // sample.
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset, sampleByteSize),
                          "Byte-offset out of range.");
    QM_CHECK_PRECONDITION(ok, IsRunInSample(byteOffset, numBytes, sampleByteSize),
                          "Num-bytes-per-sample out of range.");
    if (ok && numBytes != 0)
        FilterBytes(signal, byteOffset, numBytes,
                    {threshold, valueIfBelow, valueIfEqual, valueIfAbove});
}

// Puts the luminance of the first three bytes into byte 3, then turns those three into a mask: 0
// stays 0 and anything else becomes 255. Bytes 0, 40, 200 end as 0, 255, 255.
void ProcessSamples_BGRToA_ThresholdBGR(SignalBase& signal)
{
    // Byte 3 receives the luminance, so smaller samples are left unchanged.
    if (signal.GetSampleByteSize() < 4)
        return;
    if (signal.GetSampleByteSize() == 4 && signal.GetSamplesB() != nullptr)
        return sample_bytes::LuminanceIntoAlphaColourMask(signal.GetSamplesB(),
                                                          signal.GetNumSamples());
    InCachedRuns(signal, signal,
                 [](SignalBase& samples, const SignalBase&)
                 {
                     // The luminance has to be taken first, because the threshold overwrites the
                     // colours it is computed from.
                     CopySamples_3BytesBGRTo1ByteL(samples, 3, samples, 0);
                     // With threshold 0 the below case cannot occur for unsigned bytes, so the
                     // equal and above values decide the result.
                     ThresholdSegmentationNBytes(samples, 0, 3, 0, 0, 0, 255);
                 });
}

} // namespace quillomard
