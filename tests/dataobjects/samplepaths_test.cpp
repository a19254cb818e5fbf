// The operations with faster paths (whole-row copies, vector lanes, versions
// for newer instruction sets) give exactly the results of the plain
// per-sample arithmetic, on every instruction-set path the processor offers:
// each test runs once per path and compares every byte with a reference
// worked out sample by sample here. Domains that are small are run whole;
// the others on large random images of many shapes.
#include "blockbytes.h"
#include "dataobjects/instructionsets.h"
#include "dataobjects/sampleprocessors.h"
#include "dataobjects/signaloperationsmanager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using namespace testing_support;
using instruction_sets::ePath;

// Runs each test on one instruction-set path; paths the processor lacks are
// skipped.
class SamplePaths : public testing::TestWithParam<ePath>
{
protected:
    void SetUp() override
    {
        if (!instruction_sets::IsSupported(GetParam()))
            GTEST_SKIP() << "the processor has no " << instruction_sets::NameOf(GetParam());
        m_previous = instruction_sets::ActivePath();
        instruction_sets::SelectPath(GetParam());
    }
    void TearDown() override { instruction_sets::SelectPath(m_previous); }

    SignalOperationsManager m_registry;

private:
    ePath m_previous = instruction_sets::e_baseline;
};

INSTANTIATE_TEST_SUITE_P(EachPath, SamplePaths,
                         testing::Values(instruction_sets::e_baseline, instruction_sets::e_avx2,
                                         instruction_sets::e_avx512),
                         [](const testing::TestParamInfo<ePath>& info)
                         { return std::string(instruction_sets::NameOf(info.param)); });

std::mt19937& Random()
{
    static std::mt19937 random(20240611);
    return random;
}

// Random bytes; with few values, so that blends often fall on halves.
Bytes RandomBytes(std::size_t count, unsigned int values = 256)
{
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
    return MakeImage(format, rows, columns,
                     RandomBytes(std::size_t{rows} * columns * size, values));
}

// ---- Linear resampling -------------------------------------------------------------

// The byte blend, sample by sample: exact products and their sum in double
// precision, rounded to single precision, + 0.5 and cut.
class ReferenceBytes2D final : public LinearInterpolator2D<unsigned char, unsigned char>
{
public:
    explicit ReferenceBytes2D(unsigned int count) : m_count(count) {}
    void Process(unsigned char* dst, const unsigned char* s00, float w00, const unsigned char* s01,
                 float w01, const unsigned char* s10, float w10, const unsigned char* s11,
                 float w11) override
    {
        for (unsigned int k = 0; k < m_count; ++k)
        {
            double sum = s00[k] * static_cast<double>(w00);
            sum += s01[k] * static_cast<double>(w01);
            sum += s10[k] * static_cast<double>(w10);
            sum += s11[k] * static_cast<double>(w11);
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
    std::unique_ptr<ImageBase> expected(CloneImage(destination));
    ReferenceBytes2D blend(numBytes);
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
    unsigned int sourceRows, sourceColumns, rows, columns;
};

// Halving, doubling, the same size, odd sizes, single rows and columns, and
// a row wider than the columns worked out at a time.
const Shape g_shapes[] = {{64, 64, 32, 32},   {37, 53, 19, 101},   {1, 300, 1, 7}, {300, 1, 5, 1},
                          {50, 70, 50, 70},   {20, 30, 40, 60},    {2, 2, 1, 1},   {5, 3, 1, 1},
                          {3, 4097, 2, 2049}, {256, 256, 128, 128}};

TEST_P(SamplePaths, LinearResamplingOfImagesBlendsAsSampleBySample)
{
    const struct
    {
        eSampleFormat format;
        unsigned int values;
    } kinds[] = {{e_sf_A8R8G8B8, 256}, {e_sf_A8R8G8B8, 2}, {e_sf_X8R8G8B8, 256},
                 {e_sf_L8, 256},       {e_sf_A8L8, 3},     {e_sf_A8, 256}};
    for (const auto& kind : kinds)
    {
        for (const Shape& shape : g_shapes)
        {
            SCOPED_TRACE(sample_formats::MapSampleFormatToName(kind.format) + " " +
                         std::to_string(shape.sourceRows) + "x" +
                         std::to_string(shape.sourceColumns) + " to " + std::to_string(shape.rows) +
                         "x" + std::to_string(shape.columns));
            const auto source =
                RandomImage(kind.format, shape.sourceRows, shape.sourceColumns, kind.values);
            const auto destination = RandomImage(kind.format, shape.rows, shape.columns);
            const unsigned int numBytes =
                kind.format == e_sf_X8R8G8B8 ? 3 : sample_formats::ExtractByteSize(kind.format);
            const Bytes expected = ReferenceLinear2D(*destination, *source, 0, numBytes);
            ASSERT_TRUE(Resample2D(*destination, *source, e_rf_linear));
            EXPECT_EQ(BytesOf(*destination), expected);
        }
    }
}

// Runs of bytes inside the samples leave the others as they were.
TEST_P(SamplePaths, LinearResamplingOfByteRunsKeepsTheOtherBytes)
{
    for (const auto& [offset, count] : {std::pair{0u, 3u}, std::pair{1u, 3u}, std::pair{1u, 2u},
                                        std::pair{3u, 1u}, std::pair{0u, 4u}})
    {
        SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(count));
        const auto source = RandomImage(e_sf_A8R8G8B8, 41, 67);
        const auto destination = RandomImage(e_sf_A8R8G8B8, 23, 29);
        const Bytes expected = ReferenceLinear2D(*destination, *source, offset, count);
        Resample2D_Linear_NBytes(*destination, *source, offset, count);
        EXPECT_EQ(BytesOf(*destination), expected);
    }
}

} // namespace
} // namespace quillomard
