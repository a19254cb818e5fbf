// The operations with faster paths (whole-row copies, vector lanes, versions
// for newer instruction sets) give exactly the results of the plain
// per-sample arithmetic, on every instruction-set path the processor offers:
// each test runs once per path and compares every byte with a reference
// worked out sample by sample here. Domains that are small are run whole;
// the others on large random images of many shapes.
#include "blockbytes.h"
#include "dataobjects/inplaceprocessors.h"
#include "dataobjects/mipmapchains.h"
#include "dataobjects/sampleprocessors.h"
#include "dataobjects/signaloperationsmanager.h"
#include "support/instructionpaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using namespace testing_support;
using sample_formats::ExtractByteSize;

// Every TEST_P below belongs to this fixture, so its base sets up the instruction path for a test
// before the member below is built, and the member is destroyed before the base is torn down.
class SamplePaths : public InstructionPathTest
{
protected:
    // No test names this member. It is built anew for every test and lives until that test ends,
    // so an operation called in a test body runs while it exists.
    SignalOperationsManager m_registry;
};

// A TEST_P added to the suite is picked up here without further registration and runs once for
// each value of EveryInstructionPath. InstructionPathName makes the suffix of the test name, so a
// failure report tells which path went wrong.
INSTANTIATE_TEST_SUITE_P(EachPath, SamplePaths, EveryInstructionPath(), InstructionPathName);

// One generator serves every helper and test of the process and is never seeded again. The data a
// test sees therefore depends on the draws made before it: two paths of the same test get
// different bytes, and a test run alone gets other bytes than in a full run. A failure is best
// repeated with the same selection of tests in the same order.
std::mt19937& Random()
{
    // The fixed seed makes the sequence of the generator the same in every run. How
    // uniform_int_distribution turns it into bytes is left to the standard library, so the bytes
    // may differ between platforms.
    static std::mt19937 random(20240611);
    return random;
}

// Random bytes; with few values, so that blends often fall on halves.
Bytes RandomBytes(std::size_t count, unsigned int values = 256)
{
    // The bounds are inclusive, so 256 values give 0 to 255 and 2 values give 0 and 1. A count of
    // values from 1 to 256 is expected, since 0 - 1 would wrap to the largest unsigned int. The
    // distribution draws unsigned int because the standard does not allow character types here,
    // and each draw is cut to a byte below.
    std::uniform_int_distribution<unsigned int> byte(0, values - 1);
    Bytes bytes(count);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(byte(Random()));
    return bytes;
}

std::unique_ptr<ImageBase> RandomImage(eSampleFormat format, unsigned int rows,
                                       unsigned int columns, unsigned int values = 256)
{
    const unsigned int size = sample_formats::ExtractByteSize(format);
    // The product is worked out in size_t from its first factor on, so large shapes do not
    // overflow unsigned int. The buffer holds the rows one after the other without padding.
    return MakeImage(format, rows, columns,
                     RandomBytes(std::size_t{rows} * columns * size, values));
}

// ---- Linear resampling -------------------------------------------------------------

// The byte blend, sample by sample: exact products and their sum in double
// precision, rounded to single precision, + 0.5 and cut.
class ReferenceBytes2D final : public LinearInterpolator2D<unsigned char, unsigned char>
{
public:
    // The count is the number of consecutive bytes blended in each sample. It may be smaller than
    // the sample, and the bytes beyond it are not touched.
    explicit ReferenceBytes2D(unsigned int count) : m_count(count) {}
    void Process(unsigned char* dst, const unsigned char* s00, float w00, const unsigned char* s01,
                 float w01, const unsigned char* s10, float w10, const unsigned char* s11,
                 float w11) override
    {
        for (unsigned int k = 0; k < m_count; ++k)
        {
            // A byte has 8 significant bits and a float 24, so a product needs at most 32 of the
            // 53 bits of a double and is exact. With float products, or with the weights combined
            // first, roundings would enter here that the reference must not have.
            double sum = s00[k] * static_cast<double>(w00);
            sum += s01[k] * static_cast<double>(w01);
            sum += s10[k] * static_cast<double>(w10);
            sum += s11[k] * static_cast<double>(w11);
            // The order of the roundings decides the result. A sum of 25.4999991 becomes 25.5 as a
            // float, because floats between 16 and 32 lie about 0.0000019 apart; adding 0.5 gives
            // 26.0 and the cut gives 26. Without the inner cast the sum would be 25.9999991 and be
            // cut to 25. The 0.5 is added in double so that the addition does not round once more.
            dst[k] = static_cast<unsigned char>(
                static_cast<int>(static_cast<double>(static_cast<float>(sum)) + 0.5));
        }
    }

private:
    unsigned int m_count;
};

// The destination as the loop with the reference blend leaves it.
Bytes ReferenceLinear2D(const ImageBase& destination, const ImageBase& source,
                        unsigned int byteOffset, unsigned int numBytes)
{
    // The reference works on a copy, so the destination passed in stays as it is and can be given
    // to the tested operation afterwards. Bytes outside the blended run keep the destination's
    // values in the copy, which makes a stray write by the operation show up in the comparison.
    std::unique_ptr<ImageBase> expected(CloneImage(destination));
    ReferenceBytes2D blend(numBytes);
    // The strides step by whole rows and whole samples while the blend covers numBytes of each
    // sample. The same byteOffset is added on both sides, so byte k of a source sample only ever
    // reaches byte k of a destination sample. byteOffset + numBytes must not exceed the sample
    // size, or the last sample would run past the end of the block.
    ResampleElements2D_Linear(blend, expected->GetSamplesB() + byteOffset,
                              static_cast<std::int32_t>(expected->GetRowByteSize()),
                              static_cast<std::int32_t>(expected->GetSampleByteSize()),
                              expected->GetNumRows(), expected->GetNumColumns(),
                              source.GetSamplesB() + byteOffset,
                              static_cast<std::int32_t>(source.GetRowByteSize()),
                              static_cast<std::int32_t>(source.GetSampleByteSize()),
                              source.GetNumRows(), source.GetNumColumns());
    return BytesOf(*expected);
}

struct Shape
{
    // The source size comes first, then the destination size, each as rows and columns: {3, 4097,
    // 2, 2049} reduces 3 rows of 4097 samples to 2 rows of 2049.
    unsigned int sourceRows, sourceColumns, rows, columns;
};

// Halving, doubling, the same size, odd sizes, single rows and columns, a
// row wider than the columns worked out at a time, rows of every ratio from
// half to double (the neighbours of 16 columns lie within 32 source samples
// from just above half; nearer half they do not), and sizes one below a
// power of two, whose weights are multiples of small powers of two (their
// blends are whole numbers of 2^-24, often exactly on a half), and a size
// just below half, whose whole blends include some that rounding to single
// precision lifts onto a half (on AVX2 too, whose weights are whole at
// 2^-23).
const Shape g_shapes[] = {
    {64, 64, 32, 32},     {37, 53, 19, 101},    {1, 300, 1, 7},     {300, 1, 5, 1},
    {50, 70, 50, 70},     {20, 30, 40, 60},     {2, 2, 1, 1},       {5, 3, 1, 1},
    {3, 4097, 2, 2049},   {256, 256, 128, 128}, {9, 1500, 7, 1500}, {6, 517, 11, 270},
    {5, 1000, 5, 510},    {7, 300, 13, 417},    {4, 100, 9, 197},   {3, 2000, 3, 1111},
    {3, 33, 3, 17},       {17, 40, 31, 63},     {40, 90, 63, 127},  {2, 8191, 3, 16385},
    {3, 16383, 3, 16383}, {3, 600, 3, 295}};

TEST_P(SamplePaths, LinearResamplingOfImagesBlendsAsSampleBySample)
{
    // With two values the bytes are 0 and 1, so a blend with equal weights is often exactly 0.5
    // and must become 1. With 256 values the products cover the whole range of a byte. Each format
    // appears with the range that suits it, and the four-byte ones with both.
    const struct
    {
        eSampleFormat format;
        unsigned int values;
    } kinds[] = {{e_sf_A8R8G8B8, 256}, {e_sf_A8R8G8B8, 2}, {e_sf_X8R8G8B8, 256}, {e_sf_X8R8G8B8, 2},
                 {e_sf_L8, 256},       {e_sf_A8L8, 3},     {e_sf_A8, 256}};
    for (const auto& kind : kinds)
    {
        for (const Shape& shape : g_shapes)
        {
            // The trace is attached to every failure in this scope, which is needed because the
            // same assertions run for all formats and shapes.
            SCOPED_TRACE(sample_formats::MapSampleFormatToName(kind.format) + " " +
                         std::to_string(shape.sourceRows) + "x" +
                         std::to_string(shape.sourceColumns) + " to " + std::to_string(shape.rows) +
                         "x" + std::to_string(shape.columns));
            const auto source =
                RandomImage(kind.format, shape.sourceRows, shape.sourceColumns, kind.values);
            const auto destination = RandomImage(kind.format, shape.rows, shape.columns);
            // Of X8R8G8B8 only the first three bytes are blended. The fourth is expected to keep
            // the random value it had in the destination, so an operation that wrote all four
            // bytes would fail here.
            const unsigned int numBytes =
                kind.format == e_sf_X8R8G8B8 ? 3 : sample_formats::ExtractByteSize(kind.format);
            // The expectation has to be made before the resampling, because it starts from the
            // destination's old bytes and the next call overwrites them.
            const Bytes expected = ReferenceLinear2D(*destination, *source, 0, numBytes);
            // ASSERT_TRUE leaves the test at once when no resampling took place, so the remaining
            // shapes and formats are not run after such a failure.
            ASSERT_TRUE(Resample2D(*destination, *source, e_rf_linear));
            EXPECT_EQ(BytesOf(*destination), expected);
        }
    }
}

// Blends a hair below a half that rounding to single precision lifts onto
// it, so the byte rounds up. From 2 x 9 to 2 x 10 samples, the second row
// reads source row 1 alone and the first columns' weights are multiples of
// 2^-24: sums of whole numbers are exact there, and must still be rounded
// as single precision rounds them. Each byte of the pairs below blends to
// k + 0.4999990 or so (25.4999991 for 39 and 6).
TEST_P(SamplePaths, LinearBlendsRoundedToSinglePrecisionFirst)
{
    // Each entry names a source column, a byte within the sample, and the values of that byte in
    // this column and in the next one, the two neighbours that are blended.
    const struct
    {
        unsigned int column, byte, first, second;
    } pairs[] = {{0, 0, 39, 6}, {2, 1, 9, 20}, {3, 3, 215, 160}, {5, 2, 195, 184}};
    // Two rows of 9 samples of 4 bytes, 72 bytes in all. Everything except the pairs stays 0, so
    // each pair is blended undisturbed by other values.
    Bytes samples(2 * 9 * 4, 0);
    for (const auto& pair : pairs)
    {
        // The 9 skips source row 0. The pair {0, 0, 39, 6} sets bytes 36 and 40, and {2, 1, 9, 20}
        // sets bytes 45 and 49. Pairs whose columns touch, such as those at columns 2 and 3, use
        // different bytes of the sample and so do not overwrite each other.
        samples[(9 + pair.column) * 4 + pair.byte] = static_cast<unsigned char>(pair.first);
        samples[(9 + pair.column + 1) * 4 + pair.byte] = static_cast<unsigned char>(pair.second);
    }
    const auto source = MakeImage(e_sf_A8R8G8B8, 2, 9, samples);
    const auto destination = RandomImage(e_sf_A8R8G8B8, 2, 10);
    const Bytes expected = ReferenceLinear2D(*destination, *source, 0, 4);
    ASSERT_TRUE(Resample2D(*destination, *source, e_rf_linear));
    // The comparison with the reference would still pass if both sides left out the rounding to
    // single precision. The literal 26 checked after it does not depend on the reference.
    EXPECT_EQ(BytesOf(*destination), expected);
    // Destination column 0 of row 1: 39 and 6 blend to 26, not 25.
    EXPECT_EQ(BytesOf(*destination)[10 * 4], 26);
}

// Runs of bytes inside the samples leave the others as they were.
TEST_P(SamplePaths, LinearResamplingOfByteRunsKeepsTheOtherBytes)
{
    // Each pair is the first byte of the run and its length, and their sum stays within the 4
    // bytes of a sample. The runs start at the beginning, inside and at the last byte, and one
    // covers the whole sample.
    for (const auto& [offset, count] : {std::pair{0u, 3u}, std::pair{1u, 3u}, std::pair{1u, 2u},
                                        std::pair{3u, 1u}, std::pair{0u, 4u}})
    {
        SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(count));
        const auto source = RandomImage(e_sf_A8R8G8B8, 41, 67);
        const auto destination = RandomImage(e_sf_A8R8G8B8, 23, 29);
        const Bytes expected = ReferenceLinear2D(*destination, *source, offset, count);
        // This calls the byte-run function directly instead of Resample2D, because here the test
        // chooses the run and not the format.
        Resample2D_Linear_NBytes(*destination, *source, offset, count);
        EXPECT_EQ(BytesOf(*destination), expected);
    }
}

// A mipmap level is the linear reduction of the level before; bytes the blend
// leaves alone (the fourth of X8R8G8B8) read 0xFF. Random samples, and
// samples of two values, whose blends often fall near a rounding boundary.
TEST_P(SamplePaths, MipmapLevelsAreLinearReductionsOfTheLevelBefore)
{
    for (const auto& [format, values] :
         {std::pair{e_sf_A8R8G8B8, 256u}, std::pair{e_sf_X8R8G8B8, 256u},
          std::pair{e_sf_X8R8G8B8, 2u}, std::pair{e_sf_L8, 256u}})
    {
        SCOPED_TRACE(sample_formats::MapSampleFormatToName(format) + " " + std::to_string(values));
        // The rows and columns are powers of two but differ, so the levels run 64x128, 32x64, and
        // so on down to 1x2 and 1x1. That makes the 8 levels asserted below, and the last step
        // halves the columns while the single row stays.
        const auto source = RandomImage(format, 64, 128, values);
        ImageMipmapChain chain(format);
        ASSERT_TRUE(chain.Build(*source, false));
        ASSERT_EQ(chain.GetNumLevels(), 8u);
        const unsigned int numBytes = format == e_sf_X8R8G8B8 ? 3 : ExtractByteSize(format);
        // Level 0 has no level before it, so the comparison starts at 1. Each expectation is
        // worked out from the chain's own previous level and not from a reference chain, so a
        // wrong level is reported where it arises and does not spoil the checks of the levels
        // after it.
        for (unsigned int level = 1; level < chain.GetNumLevels(); ++level)
        {
            const ImageBase& previous = chain.GetLevel(level - 1);
            // The reference keeps the destination bytes it does not blend, so a destination filled
            // with 0xFF gives the expected value of the fourth byte of X8R8G8B8. For the other
            // formats the fill is overwritten completely.
            const auto opaque = MakeImage(format, chain.GetLevel(level).GetNumRows(),
                                          chain.GetLevel(level).GetNumColumns(),
                                          Bytes(chain.GetLevel(level).GetTotalByteSize(), 0xFF));
            EXPECT_EQ(BytesOf(chain.GetLevel(level)),
                      ReferenceLinear2D(*opaque, previous, 0, numBytes))
                << level;
        }
    }
}

// ---- Nearest resampling ------------------------------------------------------------

// Sample sizes of every storage class; same sizes long enough for the
// running position to slip; halving and doubling.
TEST_P(SamplePaths, NearestResamplingCopiesTheNearestSamples)
{
    // Besides halving and doubling there are cases that keep the size in both directions, with
    // long rows and with many rows, one that halves the columns while doubling the rows, and one
    // that widens a single column to nine.
    const Shape shapes[] = {{64, 64, 32, 32},   {37, 53, 19, 101},  {50, 70, 50, 70},
                            {20, 30, 40, 60},   {3, 1000, 3, 1000}, {1000, 3, 1000, 3},
                            {2, 5000, 4, 2500}, {7, 1, 3, 9}};
    for (const unsigned int size : {1u, 2u, 3u, 4u, 6u, 8u, 12u, 16u})
    {
        for (const Shape& shape : shapes)
        {
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(shape.sourceRows) +
                         "x" + std::to_string(shape.sourceColumns) + " to " +
                         std::to_string(shape.rows) + "x" + std::to_string(shape.columns));
            const auto source = RandomImage(Raw(size), shape.sourceRows, shape.sourceColumns);
            const auto destination = RandomImage(Raw(size), shape.rows, shape.columns);
            const std::unique_ptr<ImageBase> expected(CloneImage(*destination));
            // The reference copies size bytes for every sample through the general loop. The test
            // therefore compares the operation with that loop; which source sample counts as the
            // nearest is decided in ResampleElements2D_Nearest and is not worked out independently
            // here. A change to the positions in that loop changes the expectation as well.
            element_processors::Copy_N<unsigned char> copy(size);
            ResampleElements2D_Nearest(copy, *expected, *source);
            ASSERT_TRUE(Resample2D(*destination, *source, e_rf_nearest));
            EXPECT_EQ(BytesOf(*destination), BytesOf(*expected));
        }
    }
}

TEST_P(SamplePaths, NearestResamplingOfSignalsAndVolumes)
{
    // One case keeps the length, one shrinks and one grows.
    for (const auto& [from, to] :
         {std::pair{3000u, 3000u}, std::pair{100u, 37u}, std::pair{10u, 95u}})
    {
        const auto source = MakeSignal(e_sf_A8L8, RandomBytes(2 * from));
        const auto destination = MakeSignal(e_sf_A8L8, RandomBytes(2 * to));
        const std::unique_ptr<SignalBase> expected(CloneSignal(*destination));
        // The two bytes of an A8L8 sample are moved as one unsigned short, and below the four
        // bytes of an A8R8G8B8 sample as one unsigned int. A copy does not depend on how the bytes
        // are grouped.
        element_processors::Copy_1<unsigned short> copy;
        ResampleElements1D_Nearest(copy, *expected, *source);
        ASSERT_TRUE(Resample1D(*destination, *source, e_rf_nearest));
        EXPECT_EQ(BytesOf(*destination), BytesOf(*expected)) << from << " to " << to;
    }
    // Layers grow from 5 to 9, rows shrink from 6 to 4 and columns stay at 7, so a volume that
    // mixed up its axes would not match.
    const auto source = MakeVolume(e_sf_A8R8G8B8, 5, 6, 7, RandomBytes(5 * 6 * 7 * 4));
    const auto destination = MakeVolume(e_sf_A8R8G8B8, 9, 4, 7, RandomBytes(9 * 4 * 7 * 4));
    const std::unique_ptr<VolumeBase> expected(CloneVolume(*destination));
    element_processors::Copy_1<unsigned int> copy;
    ResampleElements3D_Nearest(copy, *expected, *source);
    ASSERT_TRUE(Resample3D(*destination, *source, e_rf_nearest));
    EXPECT_EQ(BytesOf(*destination), BytesOf(*expected));
}

// ---- Flips -------------------------------------------------------------------------

// Sample (layer, row, column) of a block after mirroring.
Bytes Mirrored(const Bytes& bytes, unsigned int layers, unsigned int rows, unsigned int columns,
               unsigned int size, int axis)
{
    // The result is a separate block, because mirroring within the same block would overwrite
    // samples that are still to be read.
    Bytes result(bytes.size());
    for (unsigned int l = 0; l < layers; ++l)
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned int c = 0; c < columns; ++c)
            {
                // Exactly one of the three indices is turned round, selected by axis: 0 for
                // layers, 1 for rows, 2 for columns. With 33 columns and axis 2, column 0 reads
                // column 32 and column 16 reads itself.
                const unsigned int from[3] = {axis == 0 ? layers - 1 - l : l,
                                              axis == 1 ? rows - 1 - r : r,
                                              axis == 2 ? columns - 1 - c : c};
                // Samples move as a whole, and the bytes inside one keep their order. For 33
                // columns of 4 bytes and axis 2, row 1, column 0 is written at byte 132 from byte
                // 260, the last sample of the same row.
                std::memcpy(result.data() + ((l * rows + r) * columns + c) * size,
                            bytes.data() + ((from[0] * rows + from[1]) * columns + from[2]) * size,
                            size);
            }
    return result;
}

TEST_P(SamplePaths, FlipsMirrorWholeSamples)
{
    for (const unsigned int size : {1u, 2u, 3u, 4u, 6u, 8u, 12u, 16u})
    {
        // The shapes include a single sample, a single column and odd widths, where the middle
        // sample has to stay in place. 33 and 131 columns also leave a remainder after blocks of
        // any power of two above 1.
        for (const auto& [rows, columns] :
             {std::pair{1u, 1u}, std::pair{2u, 1u}, std::pair{7u, 33u}, std::pair{16u, 64u},
              std::pair{5u, 131u}})
        {
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(rows) + "x" +
                         std::to_string(columns));
            const Bytes bytes = RandomBytes(std::size_t{rows} * columns * size);
            const auto image = MakeImage(Raw(size), rows, columns, bytes);
            FlipRows(*image);
            EXPECT_EQ(BytesOf(*image), Mirrored(bytes, 1, rows, columns, size, 1));
            const auto other = MakeImage(Raw(size), rows, columns, bytes);
            FlipColumns(*other);
            EXPECT_EQ(BytesOf(*other), Mirrored(bytes, 1, rows, columns, size, 2));
            // The same bytes are taken as one row of rows * columns samples, so the signal is
            // longer than any row of the image and the expectation uses a single row and axis 2.
            const auto signal = MakeSignal(Raw(size), bytes);
            FlipSamples(*signal);
            EXPECT_EQ(BytesOf(*signal), Mirrored(bytes, 1, 1, rows * columns, size, 2));
            const auto volume = MakeVolume(Raw(size), 3, rows, columns, Repeated(bytes, 3));
            // The expectations for the volume start from the bytes read back before the first
            // flip.
            const Bytes before = BytesOf(*volume);
            FlipLayers(*volume);
            EXPECT_EQ(BytesOf(*volume), Mirrored(before, 3, rows, columns, size, 0));
            FlipRows(*volume);
            // The rows are flipped in the volume whose layers are already flipped, so the
            // expectation mirrors twice. Moving either flip without its expectation would break
            // the comparison.
            EXPECT_EQ(BytesOf(*volume), Mirrored(Mirrored(before, 3, rows, columns, size, 0), 3,
                                                 rows, columns, size, 1));
            // A fresh volume from the same starting bytes keeps the column flip independent of the
            // two flips above.
            const auto columnsFlipped = MakeVolume(Raw(size), 3, rows, columns, before);
            FlipColumns(*columnsFlipped);
            EXPECT_EQ(BytesOf(*columnsFlipped), Mirrored(before, 3, rows, columns, size, 2));
        }
    }
}

// ---- Fills -------------------------------------------------------------------------

// Applies an in-place element processor to the byte at offset of every sample.
template <typename P>
Bytes Processed(Bytes bytes, unsigned int size, unsigned int offset, P processor)
{
    // The pointer starts at the wanted byte of the first sample and advances by a whole sample, so
    // the processor sees only that byte and those directly after it. What it writes from offset on
    // must fit into the sample. The block is passed by value, so the caller's bytes stay available
    // for the next expectation.
    ApplyElementProcessor1D(processor, static_cast<unsigned int>(bytes.size() / size),
                            {bytes.data() + offset, static_cast<std::int32_t>(size)});
    return bytes;
}

TEST_P(SamplePaths, FillsWriteTheirBytesOfEverySample)
{
    using namespace element_processors;
    using sample_processors::Process_Fill1NibbleHigh;
    using sample_processors::Process_Fill1NibbleLow;
    for (const unsigned int size : {1u, 2u, 3u, 4u, 6u, 8u, 12u, 16u})
    {
        // 15, 16 and 17 lie around a block of 16 samples, 1 is shorter than any block, and 1001 is
        // long with an odd remainder.
        for (const unsigned int count : {1u, 15u, 16u, 17u, 100u, 1001u})
        {
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(count) + " samples");
            const Bytes bytes = RandomBytes(std::size_t{size} * count);
            // Every fill gets a new signal made from the same random bytes. The fills would
            // otherwise build on each other, and a byte left alone by one could not be told from a
            // byte written by the one before.
            const auto check =
                [&](const std::function<void(SignalBase&)>& fill, const Bytes& expected)
            {
                const auto signal = MakeSignal(Raw(size), bytes);
                fill(*signal);
                EXPECT_EQ(BytesOf(*signal), expected);
            };
            // The last byte of the sample is the hardest place for a fill that writes blocks: for
            // the last sample it is also the last byte of the whole block, with nothing after it
            // to spill into.
            const unsigned int offset = size - 1;
            check([&](SignalBase& s) { ProcessSamples_Fill1Byte(s, offset, 0xA5); },
                  Processed(bytes, size, offset, Process_Fill1<unsigned char>(0xA5)));
            check([](SignalBase& s) { ProcessSamples_Clear(s); }, Bytes(bytes.size(), 0));
            check([](SignalBase& s) { ProcessSamples_FillNBytes(s, 0x3C); },
                  Bytes(bytes.size(), 0x3C));
            // The two nibbles of 0x3A differ, so a fill that took its value from the other nibble
            // than the processor would give other bytes. The half of each byte that is not filled
            // stays random and has to be preserved.
            check([&](SignalBase& s) { ProcessSamples_Fill1Nibble(s, offset, true, 0x3A); },
                  Processed(bytes, size, offset, Process_Fill1NibbleHigh(0x3A)));
            check([&](SignalBase& s) { ProcessSamples_Fill1Nibble(s, offset, false, 0x3A); },
                  Processed(bytes, size, offset, Process_Fill1NibbleLow(0x3A)));
            // Smaller samples have no room for three bytes, and size - 3 would wrap round as an
            // unsigned number. At size 3 the offset is 0 and the fill covers the whole sample; at
            // size 16 it is 13.
            if (size >= 3)
                check([&](SignalBase& s) { ProcessSamples_Fill3Bytes(s, size - 3, 1, 2, 3); },
                      Processed(bytes, size, size - 3, Process_Fill3<unsigned char>(1, 2, 3)));
        }
    }
}

// Every field of the 16-bit word: each mask of consecutive bits at each shift.
TEST_P(SamplePaths, BitFieldFillsOfEveryField)
{
    const Bytes bytes = RandomBytes(2 * 37);
    for (unsigned short width = 1; width <= 16; ++width)
    {
        for (unsigned short shift = 0; shift < 16; ++shift)
        {
            // The shift is done on an unsigned int, so a width of 16 is well defined: 0x10000 - 1
            // gives 0xFFFF. A width of 3 gives 7.
            const auto mask = static_cast<unsigned short>((1u << width) - 1);
            // The product is cut to 16 bits and changes with the field: 0xA5C3 for width 1 and
            // shift 0, 0x4B86 for width 1 and shift 1. The value is not reduced to the mask first,
            // so it often has bits outside the field, and the fill has to treat them as the
            // processor does.
            const auto value = static_cast<unsigned short>(0xA5C3u * (width + shift));
            const auto signal = MakeSignal(e_sf_A4R4G4B4, bytes);
            ProcessSamples_FillBits_UShort(*signal, value, mask, shift);
            Bytes expected = bytes;
            sample_processors::Process_FillBits<unsigned short> field(value, mask, shift);
            // 37 samples of 2 bytes, the length of the block drawn above. Each field starts again
            // from these bytes, so the bits around the field are random and have to survive.
            ApplyElementProcessor1D(field, 37, {expected.data(), 2});
            EXPECT_EQ(BytesOf(*signal), expected) << width << " " << shift;
        }
    }
}

// The colour fills of every format write what their component fills write
// one after the other.
TEST_P(SamplePaths, ColourFillsOfEveryFormat)
{
    // The four components differ from one another, also in their high nibbles (9, 5, 3, E) and low
    // nibbles (C, A, 7, 1), so exchanged components show in packed formats too.
    const color4b colour(0x9C, 0x5A, 0x37, 0xE1);
    for (const eSampleFormat format :
         {e_sf_L8, e_sf_A8, e_sf_A8L8, e_sf_A4R4G4B4, e_sf_A1R5G5B5, e_sf_X8R8G8B8, e_sf_A8R8G8B8})
    {
        SCOPED_TRACE(sample_formats::MapSampleFormatToName(format));
        const Bytes bytes = RandomBytes(ExtractByteSize(format) * 53);
        const auto rgb = MakeSignal(format, bytes);
        const auto argb = MakeSignal(format, bytes);
        const auto oneByOne = MakeSignal(format, bytes);
        const bool hasRGB = Fill_RGB(*rgb, colour);
        const bool hasARGB = Fill_ARGB(*argb, colour);
        // The results go into variables of their own so that all three fills run even if one
        // returns false. Calls joined with && would stop at the first failure and leave the later
        // components unfilled.
        const bool red = Fill_Red(*oneByOne, colour.red);
        const bool green = Fill_Green(*oneByOne, colour.green);
        const bool blue = Fill_Blue(*oneByOne, colour.blue);
        // A format accepts the RGB fill exactly when it accepts each of the three single fills. If
        // it takes only some of them, the signal filled one by one is changed but not compared.
        EXPECT_EQ(hasRGB, red && green && blue);
        if (hasRGB)
        {
            EXPECT_EQ(BytesOf(*rgb), BytesOf(*oneByOne));
        }
        // The alpha is added to the signal that already holds the three colours, after that signal
        // has been compared with the RGB fill. Done earlier, it would make that comparison fail
        // for formats with an alpha.
        const bool alpha = Fill_Alpha(*oneByOne, colour.alpha);
        EXPECT_EQ(hasARGB, hasRGB && alpha);
        if (hasARGB)
        {
            EXPECT_EQ(BytesOf(*argb), BytesOf(*oneByOne));
        }
        else
        {
            // A refused ARGB fill must not have written anything, not even the components the
            // format does have.
            EXPECT_EQ(BytesOf(*argb), bytes);
        }
    }
}

// Checkerboards against cell (i, j) holding A when i + j is even.
TEST_P(SamplePaths, CheckerboardsAlternateByCells)
{
    const unsigned char a[3] = {1, 2, 3};
    const unsigned char b[3] = {7, 8, 9};
    for (const unsigned int size : {1u, 3u, 4u, 16u})
    {
        // A cell of 100 columns is wider than the image of 61, so there only the rows alternate.
        // Apart from the 1x1 cells, the cells do not divide the image evenly and are cut off at
        // the right and lower edges.
        for (const auto& [cellRows, cellColumns] :
             {std::pair{1u, 1u}, std::pair{2u, 3u}, std::pair{8u, 8u}, std::pair{5u, 100u}})
        {
            const unsigned int rows = 37;
            const unsigned int columns = 61;
            const Bytes bytes = RandomBytes(std::size_t{rows} * columns * size);
            // Samples of 3 bytes or more get a colour of three bytes, smaller ones a single byte.
            // Either is placed at the end of the sample: offset 0 for sizes 1 and 3, 1 for size 4,
            // and 13 for size 16.
            const unsigned int width = size >= 3 ? 3 : 1;
            const unsigned int offset = size - width;
            Bytes expected = bytes;
            // The parity of the two cell indices selects the pattern. With cells of 2 rows and 3
            // columns, row 0, column 3 lies in cell (0, 1) and gets B, while row 2, column 3 lies
            // in cell (1, 1) and gets A.
            for (unsigned int r = 0; r < rows; ++r)
                for (unsigned int c = 0; c < columns; ++c)
                    std::memcpy(expected.data() + (r * columns + c) * size + offset,
                                ((r / cellRows + c / cellColumns) % 2 == 0) ? a : b, width);
            const auto image = MakeImage(Raw(size), rows, columns, bytes);
            // The colours are built back to front because the expected bytes are in memory order:
            // a[0] is the first byte of the run and the third argument of the colour. The fourth
            // argument does not appear in the expectation.
            if (width == 1)
                GenerateCheckerboard(*image, offset, a[0], b[0], cellRows, cellColumns);
            else
                GenerateCheckerboard(*image, offset, color4b(a[2], a[1], a[0], 0),
                                     color4b(b[2], b[1], b[0], 0), cellRows, cellColumns);
            EXPECT_EQ(BytesOf(*image), expected) << size << " " << cellRows << " " << cellColumns;
        }
    }
}

TEST_P(SamplePaths, BlockFillsKeepTheRest)
{
    const Bytes bytes = RandomBytes(23 * 45 * 4);
    // The cases are the whole image, whole rows, a block inside the rows and the very last sample.
    // For the last, row 22 and column 44 give byte (22 * 45 + 44) * 4 + 2 = 4138 of 4140.
    for (const auto& [row, rowCount, column, columnCount] :
         {std::tuple{0u, 23u, 0u, 45u}, std::tuple{3u, 7u, 0u, 45u}, std::tuple{5u, 9u, 11u, 20u},
          std::tuple{22u, 1u, 44u, 1u}})
    {
        const auto image = MakeImage(e_sf_A8R8G8B8, 23, 45, bytes);
        FillBlock(*image, 2, 0x77, row, rowCount, column, columnCount);
        Bytes expected = bytes;
        for (unsigned int r = row; r < row + rowCount; ++r)
            for (unsigned int c = column; c < column + columnCount; ++c)
                expected[(r * 45 + c) * 4 + 2] = 0x77;
        EXPECT_EQ(BytesOf(*image), expected) << row << " " << column;
    }
}

// Every in-place processor applied sample by sample: the reference of the
// byte reorderings and filters.
template <typename P>
Bytes EachSample(Bytes bytes, unsigned int size, unsigned int offset, P processor)
{
    // Process is called directly for every sample instead of through ApplyElementProcessor1D, so
    // nothing can be handled in runs. The condition keeps the last step inside the block; a
    // remainder shorter than a sample would be left unchanged.
    for (std::size_t i = 0; i + size <= bytes.size(); i += size)
        processor.Process(bytes.data() + i + offset);
    return bytes;
}

TEST_P(SamplePaths, ByteReorderingsOfEverySample)
{
    using namespace element_processors;
    // Counts of 3, 4 and 5 lie around a group of four samples, and 31 and 1001 leave a remainder
    // after groups of any even size.
    for (const unsigned int count : {1u, 3u, 4u, 5u, 31u, 1001u})
    {
        SCOPED_TRACE(std::to_string(count) + " samples");
        const Bytes bytes4 = RandomBytes(4 * count);
        const Bytes bytes2 = RandomBytes(2 * count);
        const auto check = [](std::unique_ptr<SignalBase> signal,
                              const std::function<void(SignalBase&)>& operation,
                              const Bytes& expected)
        {
            operation(*signal);
            EXPECT_EQ(BytesOf(*signal), expected);
        };
        // The functions that flip whole samples are given typed signals, so these are created with
        // their sample type and filled by memcpy, unlike the signals from MakeSignal.
        Signal<Sample32> words(e_sf_A8R8G8B8, count);
        std::memcpy(words.GetSamplesB(), bytes4.data(), bytes4.size());
        ProcessSamples_FlipByteOrder(words);
        EXPECT_EQ(BytesOf(words), EachSample(bytes4, 4, 0, Process_FlipOrder4<unsigned char>()));
        Signal<Sample16> halves(e_sf_A8L8, count);
        std::memcpy(halves.GetSamplesB(), bytes2.data(), bytes2.size());
        ProcessSamples_FlipByteOrder(halves);
        EXPECT_EQ(BytesOf(halves), EachSample(bytes2, 2, 0, Process_FlipOrder2<unsigned char>()));
        // Both places a run of three bytes can have in a sample of four. The byte outside the run
        // must keep its value.
        for (const unsigned int offset : {0u, 1u})
            check(
                MakeSignal(e_sf_A8R8G8B8, bytes4),
                [offset](SignalBase& s) { ProcessSamples_3BytesFlipByteOrder(s, offset); },
                EachSample(bytes4, 4, offset, Process_FlipOrder3<unsigned char>()));
        // All 16 ordered pairs are tried. The processor starts at the lower byte and takes the
        // distance to the other, so swapping 3 with 1 becomes offset 1 and distance 2, the same as
        // swapping 1 with 3. Equal positions give distance 0 and must change nothing.
        for (unsigned int a = 0; a < 4; ++a)
            for (unsigned int b = 0; b < 4; ++b)
                check(
                    MakeSignal(e_sf_A8R8G8B8, bytes4),
                    [a, b](SignalBase& s) { ProcessSamples_SwapBytes(s, a, b); },
                    EachSample(bytes4, 4, a < b ? a : b,
                               Process_Swap1<unsigned char>(a < b ? b - a : a - b)));

        // Copies in reverse byte order.
        Signal<Sample32> reversed(e_sf_A8R8G8B8, count);
        Signal<Sample32> source(e_sf_A8R8G8B8, count);
        std::memcpy(source.GetSamplesB(), bytes4.data(), bytes4.size());
        CopySamples_FlippedByteOrder(reversed, source);
        EXPECT_EQ(BytesOf(reversed), EachSample(bytes4, 4, 0, Process_FlipOrder4<unsigned char>()));
        Signal<Sample16> reversedHalves(e_sf_A8L8, count);
        // halves was reversed in place further up, so reversing it again while copying has to give
        // back the original bytes2. Changing halves between the two steps would invalidate this
        // expectation.
        CopySamples_FlippedByteOrder(reversedHalves, halves);
        EXPECT_EQ(BytesOf(reversedHalves), bytes2);
        const Bytes before = RandomBytes(4 * count);
        const auto triplets = MakeSignal(e_sf_A8R8G8B8, before);
        CopySamples_3BytesFlippedByteOrder(*triplets, 0, source, 0);
        Bytes expected = before;
        // Bytes 0 to 2 take the source's bytes 2 to 0, and byte 3 keeps its random value from
        // before.
        for (unsigned int i = 0; i < count; ++i)
            for (unsigned int k = 0; k < 3; ++k)
                expected[4 * i + k] = bytes4[4 * i + 2 - k];
        EXPECT_EQ(BytesOf(*triplets), expected);
    }
}

// Every byte value against thresholds at both ends and between.
TEST_P(SamplePaths, ThresholdFiltersOfEveryByte)
{
    using namespace element_processors;
    // This makes 1027 samples of 4 bytes, three more than a multiple of four, so a remainder is
    // left after blocks of four or more.
    Bytes bytes(4 * 1024 + 12);
    // Stepping by 7 runs through all 256 values in 256 bytes, but a fixed byte of 4-byte samples
    // would meet only 64 of them, because it advances by 28 each time. Adding i / 256 shifts the
    // values by one per block of 256 bytes, so after four blocks every byte position has met all
    // 256 values.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 256);
    // No byte lies below 0 or above 255, so the end thresholds put all bytes on one side or
    // separate only those equal to them. With 100 as threshold, a comparison that took bytes as
    // signed would put 200 on the wrong side.
    for (const unsigned char t : {0, 1, 100, 254, 255})
    {
        for (const unsigned int offset : {0u, 3u})
        {
            SCOPED_TRACE(std::to_string(t) + " at " + std::to_string(offset));
            const auto high = MakeSignal(e_sf_A8R8G8B8, bytes);
            HighPassFilter(*high, offset, t, 5, 6);
            EXPECT_EQ(BytesOf(*high),
                      EachSample(bytes, 4, offset, Process_HighPassFilter<unsigned char>(t, 5, 6)));
            const auto low = MakeSignal(e_sf_A8R8G8B8, bytes);
            LowPassFilter(*low, offset, t, 5, 7);
            EXPECT_EQ(BytesOf(*low),
                      EachSample(bytes, 4, offset, Process_LowPassFilter<unsigned char>(t, 5, 7)));
            const auto segmented = MakeSignal(e_sf_L8, bytes);
            ThresholdSegmentation(*segmented, 0, t, 1, 2, 3);
            EXPECT_EQ(
                BytesOf(*segmented),
                EachSample(bytes, 1, 0, Process_ThresholdSegmentation<unsigned char>(t, 1, 2, 3)));
        }
        // Bytes 1 to 3 are segmented in one call and byte 0 has to stay.
        const auto several = MakeSignal(e_sf_A8R8G8B8, bytes);
        ThresholdSegmentationNBytes(*several, 1, 3, t, 1, 2, 3);
        Bytes expected = bytes;
        // Each pass works on a byte position of its own, so the order of the passes does not
        // matter.
        for (unsigned int k = 1; k < 4; ++k)
            expected = EachSample(expected, 4, k,
                                  Process_ThresholdSegmentation<unsigned char>(t, 1, 2, 3));
        EXPECT_EQ(BytesOf(*several), expected);
    }
}

TEST_P(SamplePaths, AlphaFromTheColourKey)
{
    // With the values 0, 1 and 2 a sample matches the key in one of 27 cases, about 37 times in
    // 1003 samples. With all 256 values a match would hardly ever occur.
    Bytes bytes = RandomBytes(4 * 1003, 3);
    const auto signal = MakeSignal(e_sf_A8R8G8B8, bytes);
    // The key's alpha of 9 does not occur in the data. If the comparison included the alpha no
    // sample would match, so the expected 0x11 shows that only the three colour bytes count.
    ProcessSamples_AlphaFromColorKey(*signal, color4b(2, 1, 0, 9), 0x11, 0x22);
    // The key's red of 2 is compared with byte 2 and its blue of 0 with byte 0. Only byte 3 is
    // written, so the bytes being compared keep their values.
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        bytes[i + 3] = bytes[i] == 0 && bytes[i + 1] == 1 && bytes[i + 2] == 2 ? 0x11 : 0x22;
    EXPECT_EQ(BytesOf(*signal), bytes);
}

// ---- Conversions -------------------------------------------------------------------

// The transfer of src into a destination of dstFormat, against each
// destination sample written from its source sample by the processor.
template <typename P>
void ExpectTransferAsProcessor(eSampleFormat dstFormat, const SignalBase& source, P processor)
{
    const unsigned int count = source.GetNumSamples();
    const unsigned int dstSize = ExtractByteSize(dstFormat);
    // The destination starts with random bytes so that bytes the conversion leaves alone are
    // checked as well, since the expectation below starts from the same block.
    const Bytes before = RandomBytes(std::size_t{count} * dstSize);
    const auto destination = MakeSignal(dstFormat, before);
    // ASSERT_TRUE requires a function that returns void, and on failure it leaves only this
    // helper. The calling test goes on with its next conversion.
    ASSERT_TRUE(TransferSamples1D(*destination, source, false));
    // Sample by sample through Process (not the runs the loop may hand over).
    using TDst = typename P::DstElement;
    using TSrc = typename P::SrcElement;
    Bytes expected = before;
    // Each side advances by its own sample size, whatever the size of the processor's element
    // types. A processor used here must name these types as DstElement and SrcElement.
    for (unsigned int i = 0; i < count; ++i)
        processor.Process(reinterpret_cast<TDst*>(expected.data() + std::size_t{i} * dstSize),
                          reinterpret_cast<TSrc*>(source.GetSamplesB() +
                                                  std::size_t{i} * source.GetSampleByteSize()));
    EXPECT_EQ(BytesOf(*destination), expected);
}

// Every 16-bit word.
Bytes AllWords()
{
    Bytes bytes(2 * 65536);
    // The loop counter is wider than 16 bits so that it can reach 65536 and end. The first two
    // bytes of w are its low half on little-endian processors, which the copy relies on.
    for (unsigned int w = 0; w < 65536; ++w)
        std::memcpy(bytes.data() + 2 * w, &w, 2);
    return bytes;
}

TEST_P(SamplePaths, PackedConversionsOfEveryWord)
{
    using namespace sample_processors;
    for (const eSampleFormat to : {e_sf_A8R8G8B8, e_sf_X8R8G8B8})
    {
        // The temporary signal lives until the end of the full expression, so the reference passed
        // on stays valid for the whole call.
        ExpectTransferAsProcessor(to, *MakeSignal(e_sf_A4R4G4B4, AllWords()),
                                  CopyConverter_UShort4444_To_UInt8888());
        ExpectTransferAsProcessor(to, *MakeSignal(e_sf_A1R5G5B5, AllWords()),
                                  CopyConverter_UShort1555_To_UInt8888());
    }
}

// Every value of each byte of the word, and random words.
Bytes Words32()
{
    Bytes bytes = RandomBytes(4 * 100003);
    // The first 1024 samples are used: sample 256 * k + v gets the value v in byte k and keeps
    // random neighbours. For k = 2 and v = 5 that is sample 517, byte 2070.
    for (unsigned int k = 0; k < 4; ++k)
        for (unsigned int v = 0; v < 256; ++v)
            bytes[4 * (256 * k + v) + k] = static_cast<unsigned char>(v);
    return bytes;
}

TEST_P(SamplePaths, NarrowingConversionsOfWords)
{
    using namespace sample_processors;
    for (const eSampleFormat from : {e_sf_A8R8G8B8, e_sf_X8R8G8B8})
    {
        const auto source = MakeSignal(from, Words32());
        ExpectTransferAsProcessor(e_sf_A4R4G4B4, *source, CopyConverter_UInt8888_To_UShort4444());
        ExpectTransferAsProcessor(e_sf_A1R5G5B5, *source, CopyConverter_UInt8888_To_UShort1555());
    }
}

// Every blue, green and red: 2^24 samples.
TEST_P(SamplePaths, LuminanceOfEveryColour)
{
    Bytes bytes(4 << 24);
    for (std::uint32_t c = 0; c < (1u << 24); ++c)
    {
        // The low 24 bits are the colour itself and the top byte comes from the product, so the
        // alphas vary without a random draw. For c = 1 the word is 0x9E000001. A constant alpha
        // would hide a conversion that mixed it into the luminance or copied it from the wrong
        // sample.
        const std::uint32_t word = c | (c * 0x9E3779B1u & 0xFF000000u);
        std::memcpy(bytes.data() + 4 * std::size_t{c}, &word, 4);
    }
    const auto source = MakeSignal(e_sf_A8R8G8B8, bytes);
    // The first 70001 colours again, as X8R8G8B8. Because it holds the same colours in the same
    // order, the start of expected is also valid for it.
    const auto small = MakeSignal(e_sf_X8R8G8B8, Bytes(bytes.begin(), bytes.begin() + 4 * 70001));
    Bytes expected(std::size_t{1} << 24);
    sample_processors::CopyConverter_B8G8R8_To_L8 converter;
    // The luminances are worked out once, before anything is changed in place, and serve all the
    // checks below.
    for (std::size_t c = 0; c < expected.size(); ++c)
        converter.Process(expected.data() + c, bytes.data() + 4 * c);
    const auto luminance = MakeSignal(e_sf_L8, Bytes(expected.size()));
    ASSERT_TRUE(TransferSamples1D(*luminance, *source, false));
    // Here and below, the large blocks are compared with == inside EXPECT_TRUE, so a failure
    // reports only that they differ and not where.
    EXPECT_TRUE(BytesOf(*luminance) == expected);
    // With the alpha cloned (A8L8), and into the alpha with the colour bytes
    // thresholded, in one pass each.
    const auto luminanceAlpha = MakeSignal(e_sf_A8L8, Bytes(2 * expected.size()));
    ASSERT_TRUE(TransferSamples1D(*luminanceAlpha, *source, false));
    Bytes expectedLA(2 * expected.size());
    // The alphas are read from bytes here, before the loop further down replaces them with
    // luminances.
    for (std::size_t c = 0; c < expected.size(); ++c)
    {
        expectedLA[2 * c] = expected[c];
        expectedLA[2 * c + 1] = bytes[4 * c + 3];
    }
    EXPECT_TRUE(BytesOf(*luminanceAlpha) == expectedLA);
    // This overwrites the source, so it has to come after both transfers that read from it.
    ProcessSamples_BGRToA_ThresholdBGR(*source);
    // The colour bytes become 0 if they were 0 and 255 otherwise. The alpha takes the luminance of
    // the colour before that, which is why it comes from expected and is not worked out from the
    // changed bytes: a colour of (1, 0, 0) gives the bytes 255, 0, 0 but keeps the luminance of
    // (1, 0, 0).
    for (std::size_t c = 0; c < expected.size(); ++c)
    {
        for (std::size_t k = 0; k < 3; ++k)
            bytes[4 * c + k] = bytes[4 * c + k] == 0 ? 0 : 255;
        bytes[4 * c + 3] = expected[c];
    }
    EXPECT_TRUE(BytesOf(*source) == bytes);
    // Into a byte of larger samples, and into the alpha of the samples themselves.
    ExpectTransferAsProcessor(e_sf_A8L8, *small, sample_processors::CopyConverter_B8G8R8_To_L8());
    // The bytes are read before the operation changes the samples in place.
    Bytes alpha = BytesOf(*small);
    for (std::size_t c = 0; c < 70001; ++c)
        alpha[4 * c + 3] = expected[c];
    ProcessSamples_BGRToA_ThresholdBGR(*small);
    for (std::size_t k = 0; k < alpha.size(); ++k)
        if (k % 4 != 3)
            alpha[k] = alpha[k] == 0 ? 0 : 255;
    EXPECT_EQ(BytesOf(*small), alpha);
}

// Into each byte of 2-byte and 4-byte samples that keep their other bytes,
// over counts around the vector widths, and into the alpha of the source
// samples themselves.
TEST_P(SamplePaths, LuminanceIntoAByteOfOtherSamples)
{
    sample_processors::CopyConverter_B8G8R8_To_L8 converter;
    for (const unsigned int count : {1u, 4u, 5u, 15u, 16u, 17u, 32u, 33u, 1001u})
    {
        const Bytes colours = RandomBytes(4 * count);
        const auto source = MakeSignal(e_sf_A8R8G8B8, colours);
        // Every position in both sample sizes is written once, and the random bytes around it have
        // to survive a version that writes whole vectors.
        for (const unsigned int dstSize : {2u, 4u})
            for (unsigned int offset = 0; offset < dstSize; ++offset)
            {
                SCOPED_TRACE(std::to_string(count) + " samples of " + std::to_string(dstSize) +
                             " bytes, at " + std::to_string(offset));
                const Bytes before = RandomBytes(dstSize * count);
                const auto destination = MakeSignal(Raw(dstSize), before);
                CopySamples_3BytesBGRTo1ByteL(*destination, offset, *source, 0);
                Bytes expected = before;
                for (unsigned int i = 0; i < count; ++i)
                    converter.Process(expected.data() + i * dstSize + offset,
                                      colours.data() + 4 * i);
                EXPECT_EQ(BytesOf(*destination), expected);
            }
        const auto itself = MakeSignal(e_sf_A8R8G8B8, colours);
        // Source and destination are the same signal. Bytes 0 to 2 are read and byte 3 is written,
        // so no written byte is read again as a colour, but a version that stores whole samples
        // must put the colour bytes back unchanged.
        CopySamples_3BytesBGRTo1ByteL(*itself, 3, *itself, 0);
        Bytes expected = colours;
        for (unsigned int i = 0; i < count; ++i)
            converter.Process(expected.data() + 4 * i + 3, colours.data() + 4 * i);
        EXPECT_EQ(BytesOf(*itself), expected) << count << " samples in place";
    }
}

TEST_P(SamplePaths, LuminanceSpreadIntoColours)
{
    // 768 bytes are enough for 256 samples of up to 3 bytes. Because 7 is odd, every stretch of
    // 256 bytes holds each value once, so the one-byte formats meet every value.
    Bytes every(3 * 256);
    for (unsigned int v = 0; v < every.size(); ++v)
        every[v] = static_cast<unsigned char>(v * 7);
    for (const eSampleFormat from : {e_sf_L8, e_sf_A8, e_sf_A8L8})
    {
        for (const eSampleFormat to : {e_sf_A8R8G8B8, e_sf_X8R8G8B8})
        {
            SCOPED_TRACE(sample_formats::MapSampleFormatToName(from) + " to " +
                         sample_formats::MapSampleFormatToName(to));
            const auto source =
                MakeSignal(from, Bytes(every.begin(), every.begin() + 256 * ExtractByteSize(from)));
            if (to == e_sf_A8R8G8B8 && from != e_sf_L8)
                continue; // clones a byte as well: below
            ExpectTransferAsProcessor(to, *source, sample_processors::CopyConverter_L8_To_B8G8R8());
        }
    }
}

// The handlers that convert and clone a byte (A8R8G8B8 and A8L8 both ways)
// work a run at a time; across the runs' borders every sample comes out as
// the two copies give it.
TEST_P(SamplePaths, ConversionsThatCloneAByte)
{
    // The count is odd, so a run of any even length leaves a shorter one at the end.
    const unsigned int count = 40009;
    const auto argb = MakeSignal(e_sf_A8R8G8B8, RandomBytes(4 * count));
    const auto al = MakeSignal(e_sf_A8L8, RandomBytes(2 * count));

    const auto toAL = MakeSignal(e_sf_A8L8, RandomBytes(2 * count));
    ASSERT_TRUE(TransferSamples1D(*toAL, *argb, false));
    sample_processors::CopyConverter_B8G8R8_To_L8 luminance;
    sample_processors::CopyConverter_L8_To_B8G8R8 spread;
    element_processors::Copy_1<unsigned char> copy;
    // This buffer starts from other random bytes than the one the transfer wrote to. The two can
    // agree only if both sides write every byte, so a sample skipped at a run's border would show.
    const auto fromARGB = MakeSignal(e_sf_A8L8, RandomBytes(2 * count));
    ApplyElementProcessor1D(luminance, count, {fromARGB->GetSamplesB(), 2},
                            {argb->GetSamplesB(), 4});
    // The alpha is byte 3 of the four-byte sample and byte 1 of the two-byte sample. The converter
    // above fills byte 0, so the two passes cover the whole destination.
    ApplyElementProcessor1D(copy, count, {fromARGB->GetSamplesB() + 1, 2},
                            {argb->GetSamplesB() + 3, 4});
    EXPECT_EQ(BytesOf(*toAL), BytesOf(*fromARGB));

    const auto toARGB = MakeSignal(e_sf_A8R8G8B8, RandomBytes(4 * count));
    ASSERT_TRUE(TransferSamples1D(*toARGB, *al, false));
    const auto fromAL = MakeSignal(e_sf_A8R8G8B8, RandomBytes(4 * count));
    // The reverse direction: the luminance in byte 0 is spread over the colour bytes, and the copy
    // below moves byte 1 into the alpha at byte 3.
    ApplyElementProcessor1D(spread, count, {fromAL->GetSamplesB(), 4}, {al->GetSamplesB(), 2});
    ApplyElementProcessor1D(copy, count, {fromAL->GetSamplesB() + 3, 4},
                            {al->GetSamplesB() + 1, 2});
    EXPECT_EQ(BytesOf(*toARGB), BytesOf(*fromAL));
}

// One byte between samples of 1, 2 and 4 bytes at every offset, over counts
// around the vector width.
TEST_P(SamplePaths, SingleBytesBetweenSampleSizes)
{
    for (const unsigned int dstSize : {1u, 2u, 4u, 3u})
        for (const unsigned int srcSize : {1u, 2u, 4u, 6u})
            for (const unsigned int count : {1u, 16u, 17u, 33u, 250u})
                for (unsigned int dstOffset = 0; dstOffset < dstSize; ++dstOffset)
                {
                    // The source byte is the one after the destination's position, wrapped into
                    // the source sample: position 3 reads byte 0 of 4-byte samples and byte 4 of
                    // 6-byte samples. The offsets differ wherever they can, so a version that used
                    // one offset for both sides would fail.
                    const unsigned int srcOffset = (dstOffset + 1) % srcSize;
                    const auto source = MakeSignal(Raw(srcSize), RandomBytes(srcSize * count));
                    const Bytes before = RandomBytes(dstSize * count);
                    const auto destination = MakeSignal(Raw(dstSize), before);
                    CopySamples_NBytes(*destination, dstOffset, *source, srcOffset, 1);
                    Bytes expected = before;
                    for (unsigned int i = 0; i < count; ++i)
                        expected[i * dstSize + dstOffset] =
                            source->GetSamplesB()[i * srcSize + srcOffset];
                    EXPECT_EQ(BytesOf(*destination), expected)
                        << dstSize << " " << srcSize << " " << count << " " << dstOffset;
                }
}

// Every byte to a float, and floats of every kind to bytes: the neighbours of
// every rounding boundary, the specials and random bit patterns.
TEST_P(SamplePaths, FloatConversions)
{
    using namespace sample_processors;
    Bytes every(256);
    for (unsigned int v = 0; v < 256; ++v)
        every[v] = static_cast<unsigned char>(v);
    ExpectTransferAsProcessor(e_sf_FP32NormL, *MakeSignal(e_sf_L8, every),
                              CopyConverter_UInt8_To_FP32Norm());

    std::vector<float> floats = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 -1.0f,
                                 2.0f,
                                 1e30f,
                                 -1e30f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max()};
    // x is the float nearest to the border between the bytes k and k + 1: 0.5 / 255 for k = 0,
    // 254.5 / 255 for k = 254. The last two values of k lie above 1, where the result is to be
    // limited.
    for (unsigned int k = 0; k <= 256; ++k)
    {
        float x = (k + 0.5f) / 255.0f;
        // Eight steps down and then 16 values upwards cover the eight floats below x, x itself and
        // the seven above. The exact border is seldom a float, so values on both sides are needed
        // to see where the result changes.
        for (int step = 0; step < 8; ++step)
            x = std::nextafter(x, 0.0f);
        for (int step = 0; step < 16; ++step, x = std::nextafter(x, 2.0f))
            floats.push_back(x);
    }
    std::uniform_int_distribution<std::uint32_t> bits;
    // The list so far has 12 + 257 * 16 = 4124 entries, and random bit patterns fill it up to a
    // million. About one pattern in 256 has all exponent bits set and is an infinity or a NaN, and
    // very small and negative numbers occur as well.
    while (floats.size() < 1000000)
        floats.push_back(std::bit_cast<float>(bits(Random())));
    // The floats are copied as bytes, which keeps every bit pattern. The results compared are
    // bytes too, so NaNs in the input do not upset the comparison.
    Bytes bytes(4 * floats.size());
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    ExpectTransferAsProcessor(e_sf_L8, *MakeSignal(e_sf_FP32NormA, bytes),
                              CopyConverter_FP32Norm_To_UInt8());
}

} // namespace
} // namespace quillomard
