/*
 * Checks sizes, offsets and sample counts first, then picks a route that suits the layout. That is
 * a memset or memmove over the block, a sample_bytes or sample_rows routine working on raw
 * pointers, or the loops ApplyInPlace and ApplyDstSrc, which hand the samples to a small processor
 * object. Byte reordering of 2- and 4-byte samples goes through word maps, partial fills through a
 * bit pattern, and format conversions through the Convert template. Nothing is kept between calls;
 * the local flag ok carries the result of the checks, and a false value ends the operation before
 * a sample is touched.
 */
#include "dataobjects/sampleoperations.h"

#include "basetools/elementprocessors.h"
#include "dataobjects/bytelanes.h"
#include "dataobjects/copyconverters.h"
#include "dataobjects/inplaceprocessors.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/sampleprocessors.h"
#include "dataobjects/samplerows.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quillomard
{
namespace
{

using namespace element_processors;
using namespace sample_processors;
using namespace signal_walk;

// Copies numBytes bytes of each sample like memmove, for runs that overlap
// within the samples of one block.
class Move_N final : public ElementProcessorDstSrc<unsigned char, unsigned char>
{
public:
    explicit Move_N(unsigned int n) : m_n(n) {}
    // The run may overlap itself. With n = 2, source offset 0 and destination offset 1, the bytes
    // a b c become a a b; a plain forward byte copy could reread the byte just written and give a
    // a a.
    void Process(unsigned char* dst, unsigned char* src) override { std::memmove(dst, src, m_n); }

private:
    unsigned int m_n;
};

// p[3] = alphaIfKey where p[0..2] equal the key's blue, green, red.
class Process_AlphaFromColorKey_A8R8G8B8 final : public ElementProcessorInplace<unsigned char>
{
public:
    Process_AlphaFromColorKey_A8R8G8B8(color4b key, unsigned char alphaIfKey,
                                       unsigned char alphaOtherwise)
        : m_key(key), m_alphaIfKey(alphaIfKey), m_alphaOtherwise(alphaOtherwise)
    {
    }
    void Process(unsigned char* p) override
    {
        const bool isKey = p[0] == m_key.blue && p[1] == m_key.green && p[2] == m_key.red;
        p[3] = isKey ? m_alphaIfKey : m_alphaOtherwise;
    }

private:
    color4b m_key;
    unsigned char m_alphaIfKey;
    unsigned char m_alphaOtherwise;
};

// Byte maps of 4-byte words (sample_bytes::MapWordBytes).
using WordMap = std::array<signed char, 4>;
// Entry i names the source byte that lands in destination byte i, so the word 0x11223344 becomes
// 0x44332211.
constexpr WordMap c_reversed = {3, 2, 1, 0};
constexpr WordMap c_pairsReversed = {1, 0, 3, 2}; // two 2-byte samples

// Bytes a and b of a word exchanged.
WordMap Exchanged(unsigned int a, unsigned int b)
{
    // Begins with the map that changes nothing and swaps two entries: Exchanged(0, 2) gives {2, 1,
    // 0, 3}, so bytes 1 and 3 stay where they are. Equal arguments leave the identity map.
    WordMap from = {0, 1, 2, 3};
    std::swap(from[a], from[b]);
    return from;
}

// The words of destination (whole samples of 2 or 4 bytes) from those of
// source; an odd last 2-byte sample (c_pairsReversed) by itself.
void MapWordsOf(SignalBase& destination, const SignalBase& source, const WordMap& from)
{
    // The length comes from the destination alone, so callers must already have matched the sample
    // counts and made sure that both blocks are non-null.
    const std::size_t bytes = destination.GetTotalByteSize();
    // The division rounds down to whole words. Three 2-byte samples are 6 bytes: one word is
    // mapped here and the 2 bytes from offset 4 are left for the step below.
    sample_bytes::MapWordBytes(destination.GetSamplesB(), source.GetSamplesB(), bytes / 4,
                               from.data());
    // A remainder can only come from an odd number of 2-byte samples. The first two entries of the
    // map must then be 0 or 1, as in c_pairsReversed, or the reads would leave the last pair.
    if (bytes % 4 != 0)
    {
        unsigned char* const last = destination.GetSamplesB() + bytes - 2;
        const unsigned char* const pair = source.GetSamplesB() + bytes - 2;
        // Both bytes are read before either is written, because destination and source may be the
        // same block.
        const unsigned char low = pair[from[0]];
        const unsigned char high = pair[from[1]];
        last[0] = low;
        last[1] = high;
    }
}

// Every sample of the signal takes the pattern's bits.
void FillSamples(SignalBase& signal, const sample_rows::SamplePattern& pattern)
{
    if (unsigned char* const samples = SamplesToProcess(signal))
        sample_rows::Fill(samples, signal.GetNumSamples(), pattern);
}

sample_rows::SamplePattern PatternOf(const SignalBase& signal)
{
    // The pattern starts with its members zeroed apart from the sample size; callers then add the
    // bits to be written with SetBits.
    return sample_rows::SamplePattern{signal.GetSampleByteSize(), {}, {}};
}

// Used ahead of every copy that pairs samples by index, since the routines behind it take a single
// count for both sides.
#define QM_CHECK_SAMPLE_COUNTS(ok, destination, source)                                            \
    QM_CHECK_PRECONDITION(ok, (destination).CheckDimensionMatch(source), "Sample-count mismatch.")

// The two sample sizes of a converting copy.
bool CheckConverterSizes(const SignalBase& destination, unsigned int destinationSize,
                         const SignalBase& source, unsigned int sourceSize)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(ok, destination.GetSampleByteSize() == destinationSize,
                          "Invalid destination-sample-size.");
    QM_CHECK_PRECONDITION(ok, source.GetSampleByteSize() == sourceSize,
                          "Invalid source-sample-size.");
    return ok;
}

// Whole runs where the converter takes them (the sizes are its own, so the
// samples lie back to back), else sample by sample through the 1-D loop.
template <typename Converter>
void Convert(SignalBase& destination, unsigned int destinationSize, const SignalBase& source,
             unsigned int sourceSize)
{
    // The sizes have to be settled before anything else, because ProcessRun receives only two
    // pointers and a count and so relies on its own fixed sample sizes.
    if (!CheckConverterSizes(destination, destinationSize, source, sourceSize))
        return;
    Converter converter;
    // Decided at compile time for each converter: one without ProcessRun compiles to the loop
    // below alone.
    if constexpr (requires { converter.ProcessRun(nullptr, nullptr, 0u); })
    {
        // With a null block on either side, control falls through to the loop instead of handing
        // the converter a null pointer.
        if (destination.GetSamplesB() != nullptr && source.GetSamplesB() != nullptr)
            return converter.ProcessRun(destination.GetSamplesB(), source.GetSamplesB(),
                                        destination.GetNumSamples());
    }
    ApplyDstSrc(converter, destination, 0, source, 0);
}

} // namespace

void ProcessSamples_FlipByteOrder(Signal<Sample16>& signal)
{
    // The cast selects the SignalBase overload. Without it the call would resolve to this same
    // function and recurse without end.
    ProcessSamples_FlipByteOrder(static_cast<SignalBase&>(signal));
}

void ProcessSamples_FlipByteOrder(Signal<Sample32>& signal)
{
    // The cast is needed here for the same reason: the exact match would otherwise be this
    // overload again.
    ProcessSamples_FlipByteOrder(static_cast<SignalBase&>(signal));
}

// Samples of 2 and 4 bytes a word at a time (a word holds two 2-byte ones).
void ProcessSamples_FlipByteOrder(SignalBase& signal)
{
    const unsigned int size = signal.GetSampleByteSize();
    // The signal is both source and destination, so the words are permuted in place. For 2-byte
    // samples one word map swaps the bytes of two neighbours at once, and MapWordsOf handles an
    // odd last sample.
    if ((size == 2 || size == 4) && signal.GetSamplesB() != nullptr)
        return MapWordsOf(signal, signal, size == 4 ? c_reversed : c_pairsReversed);
    // Takes the other sample sizes, and also null blocks, which the word route above must not see.
    ApplyInPlace(Process_FlipOrderN<unsigned char>(size), signal, 0);
}

void ProcessSamples_3BytesFlipByteOrder(SignalBase& signal, unsigned int tripletOffset)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(tripletOffset, signal.GetSampleByteSize()),
                          "Triplet-offset out of range.");
    if (!ok)
        return;
    // In a 4-byte sample a triplet can start at byte 0 or 1, so the exchanged bytes are 0 and 2 or
    // 1 and 3. Both pairs fit in one word, and the other two bytes keep their places.
    if (signal.GetSampleByteSize() == 4 && signal.GetSamplesB() != nullptr)
        return MapWordsOf(signal, signal, Exchanged(tripletOffset, tripletOffset + 2));
    ApplyInPlace(Process_FlipOrder3<unsigned char>(), signal, tripletOffset);
}

void ProcessSamples_SwapBytes(SignalBase& signal, unsigned int byteOffset1,
                              unsigned int byteOffset2)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset1, signal.GetSampleByteSize()),
                          "Byte-offset-1 out of range.");
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset2, signal.GetSampleByteSize()),
                          "Byte-offset-2 out of range.");
    if (!ok)
        return;
    // The offsets may come in either order, but Process_Swap1 takes a distance upward from the
    // lower byte. Sorting them keeps the unsigned subtraction from wrapping: offsets 3 and 1 give
    // lower 1 and distance 2.
    const unsigned int lower = byteOffset1 < byteOffset2 ? byteOffset1 : byteOffset2;
    const unsigned int upper = byteOffset1 < byteOffset2 ? byteOffset2 : byteOffset1;
    if (signal.GetSampleByteSize() == 4 && signal.GetSamplesB() != nullptr)
        return MapWordsOf(signal, signal, Exchanged(lower, upper));
    ApplyInPlace(Process_Swap1<unsigned char>(upper - lower), signal, lower);
}

void ProcessSamples_Clear(SignalBase& signal)
{
    if (unsigned char* const samples = SamplesToProcess(signal))
        std::memset(samples, 0, signal.GetTotalByteSize());
}

void ProcessSamples_Fill1Byte(SignalBase& signal, unsigned int byteOffset, unsigned char value)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset, signal.GetSampleByteSize()),
                          "Byte-offset out of range.");
    // The pattern covers one byte of the sample; the remaining bytes keep their values.
    if (ok)
        FillSamples(signal, sample_rows::SamplePattern::Bytes(signal.GetSampleByteSize(),
                                                              byteOffset, &value, 1));
}

// Every byte of every sample, in one pass.
void ProcessSamples_FillNBytes(SignalBase& signal, unsigned char value)
{
    if (unsigned char* const samples = SamplesToProcess(signal))
        std::memset(samples, value, signal.GetTotalByteSize());
}

void ProcessSamples_Fill3Bytes(SignalBase& signal, unsigned int tripletOffset, unsigned char b0,
                               unsigned char b1, unsigned char b2)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(tripletOffset, signal.GetSampleByteSize()),
                          "Triplet-offset out of range.");
    // Stored in the order given, so b0 lands at tripletOffset and b2 two bytes further on.
    const unsigned char bytes[3] = {b0, b1, b2};
    if (ok)
        FillSamples(signal, sample_rows::SamplePattern::Bytes(signal.GetSampleByteSize(),
                                                              tripletOffset, bytes, 3));
}

void ProcessSamples_Fill1Nibble(SignalBase& signal, unsigned int byteOffset, bool highNibble,
                                unsigned char value)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, IsByteInSample(byteOffset, signal.GetSampleByteSize()),
                          "Byte-offset out of range.");
    if (!ok)
        return;
    // Only four bits of one byte go into the pattern, so the other nibble survives. Value 0x3C has
    // the low nibble 0xC; written as the high nibble over a byte 0x5A it gives 0xCA.
    sample_rows::SamplePattern pattern = PatternOf(signal);
    const auto nibble = static_cast<unsigned char>(value & 0x0F);
    if (highNibble)
        pattern.SetBits(byteOffset, static_cast<unsigned char>(nibble << 4), 0xF0);
    else
        pattern.SetBits(byteOffset, nibble, 0x0F);
    FillSamples(signal, pattern);
}

void ProcessSamples_Fill1Nibble_MapValueRange(SignalBase& signal, unsigned int byteOffset,
                                              bool highNibble, unsigned char value)
{
    // Dropping the low four bits scales 0-255 down to 0-15: value 200 (0xC8) becomes nibble 12.
    // The offset check is left to the function called.
    ProcessSamples_Fill1Nibble(signal, byteOffset, highNibble,
                               static_cast<unsigned char>(value >> 4));
}

void ProcessSamples_FillBits_UShort(SignalBase& signal, unsigned short value, unsigned short mask,
                                    unsigned short shift)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, signal.GetSampleByteSize() == 2, "Invalid target-sample-size.");
    if (!ok)
        return;
    // The field of the little-endian word, byte by byte (none past bit 15).
    const unsigned int field = shift < 16 ? static_cast<unsigned int>(mask) << shift : 0;
    // The mask is applied before the shift, so surplus bits of value cannot spill out of the
    // field: value 0x15, mask 0xF and shift 4 give bits 0x50 within field 0xF0. A shift of 16 or
    // more leaves both zero, so the samples stay as they are.
    const unsigned int bits = shift < 16 ? static_cast<unsigned int>(value & mask) << shift : 0;
    sample_rows::SamplePattern pattern = PatternOf(signal);
    // Byte 0 is the low half of the word. Mask 0xF with shift 6 makes field 0x3C0, which splits
    // into 0xC0 for byte 0 and 0x03 for byte 1. Field bits above 15 are lost here: mask 0xFF with
    // shift 12 leaves only 0xF0 in byte 1.
    for (unsigned int k = 0; k < 2; ++k)
        pattern.SetBits(k, static_cast<unsigned char>(bits >> (8 * k)),
                        static_cast<unsigned char>(field >> (8 * k)));
    FillSamples(signal, pattern);
}

void ProcessSamples_AlphaFromColorKey(SignalBase& signal, color4b key, unsigned char alphaIfKey,
                                      unsigned char alphaOtherwise)
{
    // Returns without raising a precondition message, unlike the size check in the function above.
    if (signal.GetSampleByteSize() != 4)
        return;
    // The key is passed as blue, green, red because that is the byte order of the little-endian
    // A8R8G8B8 word in memory.
    if (unsigned char* const samples = SamplesToProcess(signal))
        sample_bytes::AlphaFromColourKey(samples, signal.GetNumSamples(),
                                         {key.blue, key.green, key.red}, alphaIfKey,
                                         alphaOtherwise);
}

void CopySamples(SignalBase& destination, const SignalBase& source)
{
    // The destination's sample size sets how much is copied. A 4-byte source into 2-byte samples
    // gives the first two bytes of each, while a source with smaller samples fails the size check
    // and nothing is written.
    CopySamples_NBytes(destination, 0, source, 0, destination.GetSampleByteSize());
}

void CopySamples_NBytes(SignalBase& destination, unsigned int destinationByteOffset,
                        const SignalBase& source, unsigned int sourceByteOffset,
                        unsigned int numBytes)
{
    const unsigned int destinationSize = destination.GetSampleByteSize();
    const unsigned int sourceSize = source.GetSampleByteSize();
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    // The run length is checked by itself before offset and length are checked together, once for
    // each side.
    QM_CHECK_PRECONDITION(ok, numBytes <= destinationSize, "Num-bytes-per-sample out of range.");
    QM_CHECK_PRECONDITION(ok, IsRunInSample(destinationByteOffset, numBytes, destinationSize),
                          "Destination-byte-offset out of range.");
    QM_CHECK_PRECONDITION(ok, numBytes <= sourceSize, "Num-bytes-per-sample out of range.");
    QM_CHECK_PRECONDITION(ok, IsRunInSample(sourceByteOffset, numBytes, sourceSize),
                          "Source-byte-offset out of range.");
    if (!ok)
        return;

    unsigned char* const to = destination.GetSamplesB();
    const unsigned char* const from = source.GetSamplesB();
    // Both sizes equal to numBytes also means both offsets are 0, since the run could not fit its
    // sample otherwise. The two blocks then have the same length and can move as one.
    if (numBytes == destinationSize && numBytes == sourceSize)
    {
        // Whole samples: one block move (the blocks may be one and the same).
        if (to != nullptr && from != nullptr)
            std::memmove(to, from, source.GetTotalByteSize());
        return;
    }
    // Only runs in the same block can overlap here, and they do when each starts before the other
    // ends. Two bytes at offsets 0 and 1 overlap (0 < 3 and 1 < 2); at offsets 0 and 2 they do not
    // (2 < 2 fails).
    const bool overlapping = to == from && destinationByteOffset < sourceByteOffset + numBytes &&
                             sourceByteOffset < destinationByteOffset + numBytes;
    // Tested before the other routes so that they only get runs that are apart; the order of these
    // branches matters.
    if (overlapping)
        ApplyDstSrc(Move_N(numBytes), destination, destinationByteOffset, source, sourceByteOffset);
    else if (numBytes == 1 && to != nullptr && from != nullptr)
        sample_bytes::CopyByte(to + destinationByteOffset, destinationSize, from + sourceByteOffset,
                               sourceSize, destination.GetNumSamples());
    else if (numBytes == 1)
        ApplyDstSrc(Copy_1<unsigned char>(), destination, destinationByteOffset, source,
                    sourceByteOffset);
    else
        ApplyDstSrc(Copy_N<unsigned char>(numBytes), destination, destinationByteOffset, source,
                    sourceByteOffset);
}

void CopySamples_FlippedByteOrder(Signal<Sample16>& destination, const Signal<Sample16>& source)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    // The parameter types already fix the sample size, so only the counts needed a check. Null
    // blocks go to the loop in the next branch.
    if (ok && destination.GetSamplesB() != nullptr && source.GetSamplesB() != nullptr)
        MapWordsOf(destination, source, c_pairsReversed);
    else if (ok)
        ApplyDstSrc(Copy_FlippedOrder2<unsigned char>(), destination, 0, source, 0);
}

void CopySamples_FlippedByteOrder(Signal<Sample32>& destination, const Signal<Sample32>& source)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    // Four-byte samples fill whole words, so MapWordsOf has no remainder to deal with here.
    if (ok && destination.GetSamplesB() != nullptr && source.GetSamplesB() != nullptr)
        MapWordsOf(destination, source, c_reversed);
    else if (ok)
        ApplyDstSrc(Copy_FlippedOrder4<unsigned char>(), destination, 0, source, 0);
}

void CopySamples_3BytesFlippedByteOrder(SignalBase& destination,
                                        unsigned int destinationTripletOffset,
                                        const SignalBase& source, unsigned int sourceTripletOffset)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(
        ok, IsTripletInSample(destinationTripletOffset, destination.GetSampleByteSize()),
        "Destination-triplet-offset out of range.");
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(sourceTripletOffset, source.GetSampleByteSize()),
                          "Source-triplet-offset out of range.");
    if (!ok)
        return;
    // Triplets at the start of 4-byte samples of distinct signals: byte 3 stays.
    if (destination.GetSampleByteSize() == 4 && source.GetSampleByteSize() == 4 &&
        destinationTripletOffset == 0 && sourceTripletOffset == 0 &&
        destination.GetSamplesB() != source.GetSamplesB() && destination.GetSamplesB() != nullptr &&
        source.GetSamplesB() != nullptr)
        return MapWordsOf(destination, source, WordMap{2, 1, 0, -1});
    // Covers what the word map does not: other offsets or sample sizes, null blocks, and a signal
    // copied onto itself.
    ApplyDstSrc(Copy_FlippedOrder3<unsigned char>(), destination, destinationTripletOffset, source,
                sourceTripletOffset);
}

void CopySamples_3BytesBGRTo1ByteL(SignalBase& destination, unsigned int destinationLOffset,
                                   const SignalBase& source, unsigned int sourceBGROffset)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(ok, IsByteInSample(destinationLOffset, destination.GetSampleByteSize()),
                          "Destination-L-offset out of range.");
    QM_CHECK_PRECONDITION(ok, IsTripletInSample(sourceBGROffset, source.GetSampleByteSize()),
                          "Source-BGR-offset out of range.");
    if (!ok)
        return;
    // The fast route needs blue, green and red at the start of 4-byte samples. The destination is
    // free in both size and offset, since its sample size is passed along as the step between
    // luminance bytes.
    if (source.GetSampleByteSize() == 4 && sourceBGROffset == 0 && source.GetSamplesB() != nullptr)
        sample_bytes::Luminance(destination.GetSamplesB() + destinationLOffset,
                                destination.GetSampleByteSize(), source.GetSamplesB(),
                                destination.GetNumSamples());
    else
        ApplyDstSrc(CopyConverter_B8G8R8_To_L8(), destination, destinationLOffset, source,
                    sourceBGROffset);
}

void CopySamples_1ByteLTo3BytesBGR(SignalBase& destination, unsigned int destinationBGROffset,
                                   const SignalBase& source, unsigned int sourceLOffset)
{
    bool ok = true;
    QM_CHECK_SAMPLE_COUNTS(ok, destination, source);
    QM_CHECK_PRECONDITION(ok, IsByteInSample(sourceLOffset, source.GetSampleByteSize()),
                          "Source-L-offset out of range.");
    QM_CHECK_PRECONDITION(ok,
                          IsTripletInSample(destinationBGROffset, destination.GetSampleByteSize()),
                          "Destination-BGR-offset out of range.");
    if (!ok)
        return;
    // The mirror case of the luminance copy: here the destination must hold its triplet at the
    // start of 4-byte samples, while the source byte may sit at any offset and is stepped by the
    // source's sample size.
    if (destination.GetSampleByteSize() == 4 && destinationBGROffset == 0 &&
        destination.GetSamplesB() != nullptr && source.GetSamplesB() != nullptr)
        sample_bytes::SpreadByte(destination.GetSamplesB(), source.GetSamplesB() + sourceLOffset,
                                 source.GetSampleByteSize(), destination.GetNumSamples());
    else
        ApplyDstSrc(CopyConverter_L8_To_B8G8R8(), destination, destinationBGROffset, source,
                    sourceLOffset);
}

void CopySamples_UInt8888_To_UShort4444(SignalBase& destination, const SignalBase& source)
{
    // The sizes are given destination first, then source, so the reverse conversion below passes 4
    // and 2. A signal of another size is refused before the converter runs.
    Convert<CopyConverter_UInt8888_To_UShort4444>(destination, 2, source, 4);
}

void CopySamples_UShort4444_To_UInt8888(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_UShort4444_To_UInt8888>(destination, 4, source, 2);
}

void CopySamples_UInt8888_To_UShort1555(SignalBase& destination, const SignalBase& source)
{
    // Same sizes as the 4444 conversion, so the checks cannot tell the two 16-bit layouts apart;
    // the caller has to pick the function that matches the data.
    Convert<CopyConverter_UInt8888_To_UShort1555>(destination, 2, source, 4);
}

void CopySamples_UShort1555_To_UInt8888(SignalBase& destination, const SignalBase& source)
{
    Convert<CopyConverter_UShort1555_To_UInt8888>(destination, 4, source, 2);
}

void CopySamples_FP32Norm_To_UInt8(SignalBase& destination, const SignalBase& source)
{
    // Each source sample is one 4-byte float and each destination sample one byte, so a signal
    // with several floats per sample is refused.
    Convert<CopyConverter_FP32Norm_To_UInt8>(destination, 1, source, 4);
}

void CopySamples_UInt8_To_FP32Norm(SignalBase& destination, const SignalBase& source)
{
    // The destination needs four times the bytes of the source and must already have that sample
    // size; nothing is resized here.
    Convert<CopyConverter_UInt8_To_FP32Norm>(destination, 4, source, 1);
}

} // namespace quillomard
