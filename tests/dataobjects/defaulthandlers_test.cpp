/*
 * Checks the sample handlers that are available without any registration by the test, through
 * TransferSamples1D and ConvertSamples. One table of exact source and destination bytes drives the
 * transfer test, and the same table tells the next test which format pairs must be refused, so a
 * new handler needs a new row and new counts. Transfers write into a second signal and may leave
 * some destination bytes alone; conversions change the format label of a signal in place. The
 * remaining tests cover refused conversions and images.
 */
#include "checkmessages.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/signaloperations.h"
#include "samplebytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::Bytes;
using testing_support::BytesOf;
using testing_support::CheckMessages;
using testing_support::MakeSignal;
using testing_support::Repeated;

// Serves as both axes of the search for unsupported pairs, so a format missing here is not
// searched.
constexpr eSampleFormat kNamedFormats[] = {
    e_sf_L8,       e_sf_A8,       e_sf_A8L8,      e_sf_A4R4G4B4,  e_sf_A1R5G5B5,
    e_sf_X8R8G8B8, e_sf_A8R8G8B8, e_sf_FP32NormL, e_sf_FP32NormA,
};

// Used as the fill of the destination before a transfer; where it appears in an expected sample,
// the handler must not have written that byte.
constexpr unsigned char U = 0xEE; // a destination byte the handler must leave alone

// One sample of the source as it lies in memory, and the destination sample
// the default handler makes of it over a destination filled with U.
struct TransferCase
{
    // The destination comes first, as in the calls to TransferSamples1D and the registry.
    eSampleFormat destination;
    eSampleFormat source;
    Bytes sourceSample;
    Bytes expected;
};

// Bytes stand in memory order, so a 32-bit pixel reads B, G, R, A. An X8R8G8B8 source gives A8 its
// luminance, while A8R8G8B8 gives its alpha. For the 5-bit case, 3F 8E is the word 0x8E3F: alpha
// 1, R 3, G 17, B 31. Narrowing 30 20 10 FF to A1R5G5B5 gives B 6, G 4, R 2 and alpha 1, the word
// 0x8886. Floats scale by 255 with rounding: 0.5 gives 127.5 and so 128.
const TransferCase kTransfers[] = {
    {e_sf_L8, e_sf_L8, {0x5A}, {0x5A}},
    {e_sf_L8, e_sf_A8, {0xC8}, {0xC8}},
    {e_sf_A8, e_sf_L8, {0x5A}, {0x5A}},
    {e_sf_A8, e_sf_A8, {0xC8}, {0xC8}},
    {e_sf_L8, e_sf_A8L8, {0x5A, 0x80}, {0x5A}},
    {e_sf_A8, e_sf_A8L8, {0x5A, 0x80}, {0x80}},
    {e_sf_A8L8, e_sf_L8, {0x5A}, {0x5A, U}},
    {e_sf_A8L8, e_sf_A8, {0xC8}, {U, 0xC8}},
    {e_sf_A8L8, e_sf_A8L8, {0x5A, 0x80}, {0x5A, 0x80}},
    {e_sf_A4R4G4B4, e_sf_A4R4G4B4, {0x23, 0xF1}, {0x23, 0xF1}},
    // Luminance Round(B x 0.114 + G x 0.587 + R x 0.299).
    {e_sf_L8, e_sf_X8R8G8B8, {10, 20, 30, 0x7F}, {22}},
    {e_sf_L8, e_sf_A8R8G8B8, {255, 0, 0, 0x80}, {29}},
    {e_sf_A8, e_sf_X8R8G8B8, {10, 20, 30, 0x7F}, {22}},
    {e_sf_A8, e_sf_A8R8G8B8, {255, 0, 0, 0x80}, {0x80}},
    {e_sf_X8R8G8B8, e_sf_L8, {0x5A}, {0x5A, 0x5A, 0x5A, U}},
    {e_sf_X8R8G8B8, e_sf_A8, {200}, {200, 200, 200, U}},
    {e_sf_A8R8G8B8, e_sf_L8, {0x5A}, {0x5A, 0x5A, 0x5A, U}},
    {e_sf_A8R8G8B8, e_sf_A8, {0xC8}, {U, U, U, 0xC8}},
    {e_sf_A8L8, e_sf_X8R8G8B8, {10, 20, 30, 0x7F}, {22, U}},
    {e_sf_A8L8, e_sf_A8R8G8B8, {255, 0, 0, 0x80}, {29, 0x80}},
    // Narrowing keeps the top bits; byte 3 of X8R8G8B8 counts as alpha.
    {e_sf_A4R4G4B4, e_sf_X8R8G8B8, {0x30, 0x20, 0x10, 0xFF}, {0x23, 0xF1}},
    {e_sf_A4R4G4B4, e_sf_A8R8G8B8, {0x01, 0x7F, 0xFF, 0x80}, {0x70, 0x8F}},
    {e_sf_A1R5G5B5, e_sf_X8R8G8B8, {0x30, 0x20, 0x10, 0xFF}, {0x86, 0x88}},
    {e_sf_A1R5G5B5, e_sf_A8R8G8B8, {0xFF, 0xFF, 0xFF, 0x7F}, {0xFF, 0x7F}},
    {e_sf_X8R8G8B8, e_sf_A8L8, {0x5A, 0x80}, {0x5A, 0x5A, 0x5A, U}},
    // Widening scales with rounding: 4 bits c x 17; 5 bits 3 -> 25, 17 -> 140.
    {e_sf_X8R8G8B8, e_sf_A4R4G4B4, {0x23, 0xF1}, {0x33, 0x22, 0x11, 0xFF}},
    {e_sf_X8R8G8B8, e_sf_A1R5G5B5, {0x3F, 0x8E}, {255, 140, 25, 255}},
    {e_sf_A8R8G8B8, e_sf_A8L8, {0x5A, 0x80}, {0x5A, 0x5A, 0x5A, 0x80}},
    {e_sf_A8R8G8B8, e_sf_A4R4G4B4, {0x70, 0x8F}, {0x00, 0x77, 0xFF, 0x88}},
    {e_sf_A8R8G8B8, e_sf_A1R5G5B5, {0xFF, 0x7F}, {255, 255, 255, 0}},
    {e_sf_X8R8G8B8, e_sf_X8R8G8B8, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {e_sf_X8R8G8B8, e_sf_A8R8G8B8, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {e_sf_A8R8G8B8, e_sf_X8R8G8B8, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {e_sf_A8R8G8B8, e_sf_A8R8G8B8, {1, 2, 3, 4}, {1, 2, 3, 4}},
    // Floats little-endian: 0.5f, 0.25f, 1.0f and 128 x 0x3B808081.
    {e_sf_L8, e_sf_FP32NormL, {0x00, 0x00, 0x00, 0x3F}, {128}},
    {e_sf_L8, e_sf_FP32NormA, {0x00, 0x00, 0x80, 0x3E}, {64}},
    {e_sf_FP32NormL, e_sf_L8, {255}, {0x00, 0x00, 0x80, 0x3F}},
    {e_sf_FP32NormA, e_sf_L8, {128}, {0x81, 0x80, 0x00, 0x3F}},
};

// Adds the numeric values to the names, so a format can still be told apart in a failure trace if
// its name is not distinctive.
std::string Describe(eSampleFormat destination, eSampleFormat source)
{
    return sample_formats::MapSampleFormatToName(destination) + " <- " +
           sample_formats::MapSampleFormatToName(source) + " (" + std::to_string(destination) +
           ", " + std::to_string(source) + ")";
}

class DefaultHandlers : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so the handler registered in one test goes
    // into that test's own manager.
    SignalOperationsManager m_registry;
};

TEST_F(DefaultHandlers, EveryTransferHandlerGivesItsExactSamples)
{
    // A set, so that a pair listed twice counts once and the final check proves 38 different
    // pairs.
    std::set<std::pair<eSampleFormat, eSampleFormat>> pairs;
    for (const TransferCase& c : kTransfers)
    {
        SCOPED_TRACE(Describe(c.destination, c.source));
        pairs.insert({c.destination, c.source});
        // Three samples, so that every step of the walk is seen.
        const auto source = MakeSignal(c.source, Repeated(c.sourceSample, 3));
        // Sized for three samples beforehand, since the transfer is called with false and so is
        // not asked to resize.
        const auto destination =
            MakeSignal(c.destination, Bytes(3 * sample_formats::ExtractByteSize(c.destination), U));
        // The transfer must succeed and also raise no check message on the way.
        EXPECT_TRUE(
            CheckMessages([&] { EXPECT_TRUE(TransferSamples1D(*destination, *source, false)); })
                .empty());
        EXPECT_EQ(BytesOf(*destination), Repeated(c.expected, 3));
        EXPECT_EQ(BytesOf(*source), Repeated(c.sourceSample, 3));
        EXPECT_EQ(destination->GetSampleFormat(), c.destination);
    }
    EXPECT_EQ(pairs.size(), 38u);
}

// Walks the full grid of 9 destinations and 10 sources and tests the pairs that the transfer table
// does not list.
TEST_F(DefaultHandlers, PairsWithoutHandlerAreReportedAndLeftAlone)
{
    std::set<std::pair<eSampleFormat, eSampleFormat>> handled;
    for (const TransferCase& c : kTransfers)
        handled.insert({c.destination, c.source});
    std::vector<eSampleFormat> sources(std::begin(kNamedFormats), std::end(kNamedFormats));
    // An unnamed 4-byte format as an additional source: having the same size as the 32-bit formats
    // must not be enough to find a handler.
    sources.push_back(testing_support::Raw(4));
    unsigned int missing = 0;
    for (const eSampleFormat destinationFormat : kNamedFormats)
    {
        for (const eSampleFormat sourceFormat : sources)
        {
            if (handled.count({destinationFormat, sourceFormat}) != 0)
                continue;
            SCOPED_TRACE(Describe(destinationFormat, sourceFormat));
            ++missing;
            const auto source = MakeSignal(
                sourceFormat, Bytes(2 * sample_formats::ExtractByteSize(sourceFormat), 0x11));
            // One sample against two in the source, so a resize would be visible in the sample
            // count.
            const auto destination = MakeSignal(
                destinationFormat, Bytes(sample_formats::ExtractByteSize(destinationFormat), U));
            const Bytes before = BytesOf(*destination);
            EXPECT_FALSE(m_registry.IsTransferSupported(destinationFormat, sourceFormat));
            // Not even the asked-for resize happens.
            EXPECT_FALSE(TransferSamples1D(*destination, *source, true));
            EXPECT_EQ(destination->GetNumSamples(), 1u);
            EXPECT_EQ(BytesOf(*destination), before);
        }
    }
    // 90 pairs less the 38 handled ones leaves 52. This catches a table row whose formats lie
    // outside the grid, which would otherwise go unnoticed.
    EXPECT_EQ(missing, 9u * 10u - 38u);
}

TEST_F(DefaultHandlers, ConvertHandlersOnlyRelabel)
{
    const struct
    {
        eSampleFormat from;
        eSampleFormat to;
        Bytes bytes;
    } cases[] = {
        {e_sf_L8, e_sf_A8, {0x00, 0x7F, 0xFF}},
        {e_sf_A8, e_sf_L8, {0x12, 0x34}},
        {e_sf_A8R8G8B8, e_sf_X8R8G8B8, {1, 2, 3, 4, 0xFF, 0xFE, 0xFD, 0x80}},
        {e_sf_X8R8G8B8, e_sf_A8R8G8B8, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Describe(c.to, c.from));
        EXPECT_TRUE(m_registry.IsConversionSupported(c.to, c.from));
        const auto signal = MakeSignal(c.from, c.bytes);
        // Remembered to show that the conversion works in place: the same buffer, with the same
        // bytes, under a new format.
        const unsigned char* const block = signal->GetSamplesB();
        EXPECT_TRUE(ConvertSamples(*signal, c.to));
        EXPECT_EQ(signal->GetSampleFormat(), c.to);
        EXPECT_EQ(signal->GetSamplesB(), block);
        EXPECT_EQ(BytesOf(*signal), c.bytes);
    }
}

// A refusal must leave both the format and the bytes as they were, whether the sizes differ or
// merely no handler exists.
TEST_F(DefaultHandlers, ConversionsOutsideTheTableAreRefused)
{
    const struct
    {
        eSampleFormat from;
        eSampleFormat to;
    } cases[] = {
        {e_sf_L8, e_sf_A8L8},           // other byte size: the registry is not asked
        {e_sf_A8R8G8B8, e_sf_L8},       // the same
        {e_sf_A4R4G4B4, e_sf_A1R5G5B5}, // same size, no handler
        {e_sf_A8L8, e_sf_A4R4G4B4},
        {e_sf_A8R8G8B8, e_sf_FP32NormL},
        {e_sf_FP32NormL, e_sf_FP32NormA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Describe(c.to, c.from));
        const Bytes bytes(2 * sample_formats::ExtractByteSize(c.from), 0x3C);
        const auto signal = MakeSignal(c.from, bytes);
        EXPECT_FALSE(ConvertSamples(*signal, c.to));
        EXPECT_EQ(signal->GetSampleFormat(), c.from);
        EXPECT_EQ(BytesOf(*signal), bytes);
    }

    // A registered handler for a pair of another byte size is never used.
    SignalOperationsManager::ConvertSamplesHandler anything;
    // Widening L8 to A8L8 would need 2 bytes per sample where the buffer has 1, so the size check
    // must win over the registration.
    m_registry.RegisterConvertHandler(e_sf_A8L8, e_sf_L8, anything);
    const auto signal = MakeSignal(e_sf_L8, {1, 2});
    EXPECT_FALSE(ConvertSamples(*signal, e_sf_A8L8));
    EXPECT_EQ(signal->GetSampleFormat(), e_sf_L8);
}

// A 2 x 2 image is handled as one run of four samples, with no regard to rows.
TEST_F(DefaultHandlers, ImagesAreTransferredAsRunsOfSamples)
{
    Image<Sample32> destination(e_sf_A8R8G8B8, 2, 2);
    Image<Sample8> source(e_sf_L8, 2, 2);
    // The temporary byte array lives until the end of this statement, long enough for the copy.
    std::memcpy(source.GetSamplesB(), Bytes{10, 20, 30, 40}.data(), 4);
    // 4 pixels of 4 bytes. The fill shows up again as alpha, because L8 writes just the three
    // colour bytes.
    std::memset(destination.GetSamplesB(), 0x77, 16);
    EXPECT_TRUE(TransferSamples1D(destination, source, false));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(BytesOf(destination),
              (Bytes{10, 10, 10, 0x77, 20, 20, 20, 0x77, 30, 30, 30, 0x77, 40, 40, 40, 0x77}));
}

} // namespace
} // namespace quillomard
