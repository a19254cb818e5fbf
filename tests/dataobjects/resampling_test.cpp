/*
 * Pins down how nearest and linear resampling choose source positions, weights and rounding for
 * signals, images and volumes. Small containers are filled from byte lists, passed with an element
 * processor or interpolator to a resampler, and read back for comparison with hand-worked values.
 * Where the weights themselves matter, recording interpolators take the place of blending ones and
 * keep the indices and weights they receive. The later tests hold the edges: saturation, agreement
 * between wide and single-byte blends, refused containers, empty sources and very long dimensions.
 * The destination is sized before the call, because the resamplers write into existing storage.
 */
#include "checkmessages.h"
#include "dataobjects/imagebase.h"
#include "dataobjects/sampleprocessors.h"
#include "dataobjects/signalbase.h"
#include "dataobjects/volumebase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;
using namespace sample_processors;

using Bytes = std::vector<unsigned char>;

// Returns void because a fatal gtest assertion needs that. A size mismatch leaves the signal
// unfilled, but only this helper returns early and the calling test runs on.
void Fill(SignalBase& signal, const Bytes& values)
{
    ASSERT_EQ(signal.GetTotalByteSize(), values.size());
    std::copy(values.begin(), values.end(), signal.GetSamplesB());
}

Bytes Contents(const SignalBase& signal)
{
    // With no samples the two pointers are equal and the list is empty, as the "to nothing" case
    // expects.
    return Bytes(signal.GetSamplesB(), signal.GetSamplesB() + signal.GetTotalByteSize());
}

Bytes Nearest1D(const Bytes& source, unsigned int size)
{
    Signal<Sample8> src(e_sf_L8, static_cast<unsigned int>(source.size()));
    std::copy(source.begin(), source.end(), src.GetSamplesB());
    Signal<Sample8> dst(e_sf_L8, size);
    element_processors::Copy_1<unsigned char> copy;
    ResampleElements1D_Nearest(copy, dst, src);
    return Contents(dst);
}

// Feeds the linear resampler through the form that takes raw pointers, byte strides and counts
// instead of containers. One byte per element holds for the interpolator and both strides, and
// they have to agree.
Bytes Linear1D(const Bytes& source, unsigned int size)
{
    Signal<Sample8> src(e_sf_L8, static_cast<unsigned int>(source.size()));
    std::copy(source.begin(), source.end(), src.GetSamplesB());
    Signal<Sample8> dst(e_sf_L8, size);
    LinearInterpolator1D_NBytes interpolator(1);
    ResampleElements1D_Linear(interpolator, dst.GetSamplesB(), 1, size, src.GetSamplesB(), 1,
                              src.GetNumSamples());
    return Contents(dst);
}

// Positions are (i + 1/2) / (n + 1) of the source length, so same-size linear
// resampling blends neighbours: 4 to 4 reads at 0.4, 1.2, 2.0 and 2.8.
TEST(Resampling, OneDimensionNearestAndLinear)
{
    // The nearest column uses the positions given above, rounded to an index with halves going up.
    // For 4 to 2 they are 0.5 / 3 * 4 = 0.67 and 1.5 / 3 * 4 = 2, so indices 1 and 2 give 90 and
    // 180, while the linear result at 0.67 is 0.33 * 0 + 0.67 * 90 = 60. For 1 to 3 the last
    // position, 0.625, would round to index 1, which does not exist, and element 0 is used.
    const struct
    {
        const char* name;
        Bytes source;
        unsigned int size;
        Bytes nearest;
        Bytes linear;
    } cases[] = {
        {"same size", {0, 100, 200, 250}, 4, {0, 100, 200, 250}, {40, 120, 200, 240}},
        {"2 to 1", {10, 20}, 1, {20}, {15}},
        {"4 to 2", {0, 90, 180, 255}, 2, {90, 180}, {60, 180}},
        {"2 to 4", {0, 100}, 4, {0, 100, 100, 100}, {20, 60, 100, 100}},
        {"1 to 3", {77}, 3, {77, 77, 77}, {77, 77, 77}},
        {"to nothing", {1, 2}, 0, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Nearest1D(c.source, c.size), c.nearest);
        EXPECT_EQ(Linear1D(c.source, c.size), c.linear);
    }
}

// Records the source indices and weights each linear step hands over.
struct Tap
{
    long index;
    float weight;
};

// Shows what the resampler hands over instead of blending it. It neither reads source values nor
// writes the destination, so the tests can leave both arrays zeroed.
class Recorder1D : public LinearInterpolator1D<int, int>
{
public:
    // The base must be the start of the array given to the resampler as source; otherwise the
    // pointer differences in Process have no meaning. The pointer is not owned.
    explicit Recorder1D(const int* base) : m_base(base) {}
    void Process(int*, const int* s0, float w0, const int* s1, float w1) override
    {
        taps.push_back({{s0 - m_base, w0}, {s1 - m_base, w1}});
    }
    // One entry for each Process call, in call order, so entry i belongs to destination element i.
    // Entries pile up over several runs, hence a fresh recorder for each resampling.
    std::vector<std::vector<Tap>> taps;

private:
    const int* m_base;
};

// The eight-neighbour counterpart for volumes. The digits in the parameter names are the steps in
// layer, row and column, so s011 lies in the lower layer, one row and one column further on.
class Recorder3D : public LinearInterpolator3D<int, int>
{
public:
    explicit Recorder3D(const int* base) : m_base(base) {}
    void Process(int*, const int* s000, float w000, const int* s001, float w001, const int* s010,
                 float w010, const int* s011, float w011, const int* s100, float w100,
                 const int* s101, float w101, const int* s110, float w110, const int* s111,
                 float w111) override
    {
        taps.push_back({{s000 - m_base, w000},
                        {s001 - m_base, w001},
                        {s010 - m_base, w010},
                        {s011 - m_base, w011},
                        {s100 - m_base, w100},
                        {s101 - m_base, w101},
                        {s110 - m_base, w110},
                        {s111 - m_base, w111}});
    }
    std::vector<std::vector<Tap>> taps;

private:
    const int* m_base;
};

// The linear resamplers take byte pointers and byte strides whatever the element type; viewing
// ints as unsigned char is allowed by the aliasing rules.
unsigned char* B(int* p)
{
    return reinterpret_cast<unsigned char*>(p);
}

void ExpectTaps(const std::vector<Tap>& actual, const std::vector<Tap>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].index, expected[i].index);
        EXPECT_NEAR(actual[i].weight, expected[i].weight, 1e-6);
    }
}

// Checks the weights before rounding to bytes can hide them. Position p uses element floor(p) and
// the one after it, and the fraction of p is the weight of the second: 1.2 gives 0.8 of element 1
// and 0.2 of element 2.
TEST(Resampling, LinearWeightsFollowTheSourceCoordinates)
{
    int source[4] = {};
    int destination[4] = {};
    Recorder1D recorder(source);
    ResampleElements1D_Linear(recorder, B(destination), 4, 4, B(source), 4, 4);
    ASSERT_EQ(recorder.taps.size(), 4u);
    ExpectTaps(recorder.taps[0], {{0, 0.6f}, {1, 0.4f}});
    ExpectTaps(recorder.taps[1], {{1, 0.8f}, {2, 0.2f}});
    // A whole-number position still names its upper neighbour, with weight 0, so that neighbour
    // must be a valid element.
    ExpectTaps(recorder.taps[2], {{2, 1.0f}, {3, 0.0f}});
    ExpectTaps(recorder.taps[3], {{2, 0.2f}, {3, 0.8f}});

    // The last element is its own upper neighbour.
    Recorder1D up(source);
    ResampleElements1D_Linear(up, B(destination), 4, 4, B(source), 4, 2);
    // Two elements stretched to four are read at 0.2, 0.6, 1.0 and 1.4. At 1.4 the upper neighbour
    // would be element 2, beyond the source, so both taps name element 1 and their weights 0.6 and
    // 0.4 still add up to 1.
    ExpectTaps(up.taps[2], {{1, 1.0f}, {1, 0.0f}});
    ExpectTaps(up.taps[3], {{1, 0.6f}, {1, 0.4f}});
}

TEST(Resampling, ThreeDimensionWeightsArePerLayerProducts)
{
    // Source 2 x 2 x 2 (index = 4 layer + 2 row + column), destination 2 x 2 x 3:
    // the first element reads layer and row at 1/3, column at 1/4.
    int source[8] = {};
    int destination[12] = {};
    Recorder3D recorder(source);
    // The byte strides nest from layer to row to element: a destination row is 3 ints or 12 bytes
    // and a layer 2 rows or 24 bytes.
    ResampleElements3D_Linear(recorder, B(destination), 24, 12, 4, 2, 2, 3, B(source), 16, 8, 4, 2,
                              2, 2);
    ASSERT_EQ(recorder.taps.size(), 12u);
    // At 1/3 the layer and row weights are 2/3 and 1/3, and at 1/4 the column weights are 3/4 and
    // 1/4. Element 0 gets 2/3 * 2/3 * 3/4 = 1/3 and element 7 gets 1/3 * 1/3 * 1/4 = 1/36.
    ExpectTaps(recorder.taps[0], {{0, 1.0f / 3},
                                  {1, 1.0f / 9},
                                  {2, 1.0f / 6},
                                  {3, 1.0f / 18},
                                  {4, 1.0f / 6},
                                  {5, 1.0f / 18},
                                  {6, 1.0f / 12},
                                  {7, 1.0f / 36}});
}

// Rows and columns are placed separately by the one-dimensional rule. In the "2x2 same size" case
// the positions are 1/3 and 1 on each axis, so the first linear value is 100 * 2/9 + 200 * 2/9 +
// 40 * 1/9 = 71.1, stored as 71, while nearest rounds to indices 0 and 1 and returns the source
// unchanged.
TEST(Resampling, ImagesNearestAndLinear)
{
    const struct
    {
        const char* name;
        unsigned int rows, columns;
        Bytes source;
        unsigned int dstRows, dstColumns;
        Bytes nearest, linear;
    } cases[] = {
        {"2x2 to 1x1", 2, 2, {0, 100, 200, 255}, 1, 1, {255}, {139}},
        {"2x2 same size", 2, 2, {0, 100, 200, 40}, 2, 2, {0, 100, 200, 40}, {71, 80, 147, 40}},
        {"3x3 to 2x2",
         3,
         3,
         {0, 60, 120, 30, 90, 150, 60, 120, 180},
         2,
         2,
         {90, 150, 120, 180},
         {45, 105, 75, 135}},
        {"2x2 to 3x3",
         2,
         2,
         {0, 100, 200, 40},
         3,
         3,
         {0, 100, 100, 200, 40, 40, 200, 40, 40},
         {59, 76, 85, 126, 79, 55, 160, 80, 40}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image<Sample8> src(e_sf_L8, c.rows, c.columns);
        Fill(src, c.source);
        Image<Sample8> nearest(e_sf_L8, c.dstRows, c.dstColumns);
        element_processors::Copy_1<unsigned char> copy;
        ResampleElements2D_Nearest(copy, nearest, src);
        EXPECT_EQ(Contents(nearest), c.nearest);

        Image<Sample8> linear(e_sf_L8, c.dstRows, c.dstColumns);
        LinearInterpolator2D_NBytes interpolator(1);
        // The raw form knows nothing of the images, so row strides come from them and the
        // dimensions are passed again; these must match the images built above.
        ResampleElements2D_Linear(interpolator, linear.GetSamplesB(), linear.GetRowByteSize(), 1,
                                  c.dstRows, c.dstColumns, src.GetSamplesB(), src.GetRowByteSize(),
                                  1, c.rows, c.columns);
        EXPECT_EQ(Contents(linear), c.linear);
    }
}

// The source value is 10 times the index 4 * layer + 2 * row + column, so a value read back tells
// which sample was taken: a step in column is worth 10, in row 20 and in layer 40.
TEST(Resampling, VolumesNearestAndLinear)
{
    Volume<Sample8> src(e_sf_L8, 2, 2, 2);
    for (unsigned int i = 0; i < 8; ++i)
        src.GetSamplesB()[i] = static_cast<unsigned char>(10 * i);

    Volume<Sample8> same(e_sf_L8, 2, 2, 2);
    element_processors::Copy_1<unsigned char> copy;
    ResampleElements3D_Nearest(copy, same, src);
    EXPECT_EQ(Contents(same), Contents(src));

    // 2 to 3 along each axis reads indices 0, 1, 1.
    Volume<Sample8> grown(e_sf_L8, 3, 3, 3);
    ResampleElements3D_Nearest(copy, grown, src);
    EXPECT_EQ(*grown.SampleB(0, 0, 0), 0);
    EXPECT_EQ(*grown.SampleB(0, 0, 2), 10);
    EXPECT_EQ(*grown.SampleB(0, 1, 0), 20);
    EXPECT_EQ(*grown.SampleB(2, 0, 0), 40);
    EXPECT_EQ(*grown.SampleB(2, 2, 2), 70);

    // Halving every axis reads the middle: the mean of all eight.
    Volume<Sample8> center(e_sf_L8, 1, 1, 1);
    LinearInterpolator3D_NBytes interpolator(1);
    ResampleElements3D_Linear(interpolator, center.GetSamplesB(), 1, 1, 1, 1, 1, 1,
                              src.GetSamplesB(), 4, 2, 1, 2, 2, 2);
    EXPECT_EQ(center.GetSamplesB()[0], 35);
}

// Calls the interpolators directly, without a resampler, to fix their rounding: byte blends round
// halves up, byte components are truncated, and packed blends round each field by itself.
TEST(Resampling, InterpolatorsBlendComponentsAndFields)
{
    const unsigned char one[2] = {1, 0};
    const unsigned char two[2] = {2, 255};
    unsigned char bytes[2] = {};
    LinearInterpolator1D_NBytes nbytes(2);
    nbytes.Process(bytes, one, 0.5f, two, 0.5f);
    EXPECT_EQ(bytes[0], 2);   // 1.5 rounds up
    EXPECT_EQ(bytes[1], 128); // 127.5 rounds up

    // Truncating components and floats.
    LinearInterpolator1D_NComponents<unsigned char> truncating(2);
    truncating.Process(bytes, one, 0.5f, two, 0.5f);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 127);
    const float a[2] = {1.0f, -2.0f};
    const float b[2] = {3.0f, 6.0f};
    float floats[2] = {};
    LinearInterpolator1D_NComponents<float> nfloats(2);
    nfloats.Process(floats, a, 0.25f, b, 0.75f);
    EXPECT_FLOAT_EQ(floats[0], 2.5f);
    EXPECT_FLOAT_EQ(floats[1], 4.0f);

    // Packed words blend their stored fields.
    const struct
    {
        const char* name;
        bool is4444;
        unsigned short s0, s1;
        // Rounding a field must not disturb its neighbours: red 31 and 0 gives 15.5, rounded to
        // 16, which in bits 10 to 14 is 0x4000.
        unsigned short expected;
    } packed[] = {
        {"4444 alpha 7.5", true, 0xF000, 0x0000, 0x8000},
        {"4444 all fields", true, 0x1357, 0x2468, 0x2468}, // 1.5, 3.5, 5.5, 7.5 round up
        {"4444 equal", true, 0xABCD, 0xABCD, 0xABCD},
        {"1555 alpha half", false, 0x8000, 0x0000, 0x8000},
        {"1555 blue 15.5", false, 0x001F, 0x0000, 0x0010},
        {"1555 red 31 and 0", false, 0x7C00, 0x0000, 0x4000},
    };
    for (const auto& c : packed)
    {
        SCOPED_TRACE(c.name);
        unsigned short result = 0x5555;
        if (c.is4444)
            LinearInterpolator1D_PackedSample4<sample_formats::PackedSample4_UShort4444>().Process(
                &result, &c.s0, 0.5f, &c.s1, 0.5f);
        else
            LinearInterpolator1D_PackedSample4<sample_formats::PackedSample4_UShort1555>().Process(
                &result, &c.s0, 0.5f, &c.s1, 0.5f);
        EXPECT_EQ(result, c.expected);
    }
}

// Whole samples are blended four bytes at a time where the processor allows;
// every byte must come out as the byte-by-byte blend gives it, saturation
// included.
TEST(Resampling, ByteBlendsAgreeWhateverTheirWidth)
{
    // The fixed seed gives the same rounds on each run, so a reported round number can be
    // reproduced.
    std::uint32_t state = 12345;
    const auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, which in a generator modulo 2^32 repeat with short periods.
        return state >> 8;
    };
    const float specials[] = {
        0.0f, 1.0f, 0.5f, -0.25f, 3.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()};
    for (int round = 0; round < 2000; ++round)
    {
        unsigned char src[4][5];
        for (auto& sample : src)
            for (unsigned char& byte : sample)
                byte = static_cast<unsigned char>(next());
        float w[4];
        // One round in ten draws its weights from the list above; the others use steps of one
        // millionth from 0 to 1. The weights are independent, so they need not add up to 1 and a
        // sum may go past 255.
        for (float& weight : w)
            weight = round % 10 == 9 ? specials[next() % std::size(specials)]
                                     : static_cast<float>(next() % 1000001) / 1000000.0f;
        unsigned char wide[5];
        unsigned char narrow[5];
        LinearInterpolator2D_NBytes(5).Process(wide, src[0], w[0], src[1], w[1], src[2], w[2],
                                               src[3], w[3]);
        // The reference takes the same weights in the same order, because floating-point sums can
        // depend on the order of the terms.
        for (int k = 0; k < 5; ++k)
            LinearInterpolator2D_NBytes(1).Process(narrow + k, src[0] + k, w[0], src[1] + k, w[1],
                                                   src[2] + k, w[2], src[3] + k, w[3]);
        ASSERT_EQ(Bytes(wide, wide + 5), Bytes(narrow, narrow + 5)) << "round " << round;

        unsigned char pair[4];
        unsigned char single[4];
        LinearInterpolator1D_NBytes(4).Process(pair, src[0], w[0], src[1], w[1]);
        for (int k = 0; k < 4; ++k)
            LinearInterpolator1D_NBytes(1).Process(single + k, src[0] + k, w[0], src[1] + k, w[1]);
        ASSERT_EQ(Bytes(pair, pair + 4), Bytes(single, single + 4)) << "round " << round;

        unsigned char eight[4];
        unsigned char one[4];
        // Eight inputs are needed but there are four samples, so they are passed a second time in
        // reverse while the weights keep their order. Sample 0 is thus blended with w[0] and w[3].
        LinearInterpolator3D_NBytes(4).Process(eight, src[0], w[0], src[1], w[1], src[2], w[2],
                                               src[3], w[3], src[3], w[0], src[2], w[1], src[1],
                                               w[2], src[0], w[3]);
        for (int k = 0; k < 4; ++k)
            LinearInterpolator3D_NBytes(1).Process(
                one + k, src[0] + k, w[0], src[1] + k, w[1], src[2] + k, w[2], src[3] + k, w[3],
                src[3] + k, w[0], src[2] + k, w[1], src[1] + k, w[2], src[0] + k, w[3]);
        ASSERT_EQ(Bytes(eight, eight + 4), Bytes(one, one + 4)) << "round " << round;
    }
}

// Results beyond a sample's range saturate, whatever the caller's weights.
TEST(Resampling, InterpolatorResultsSaturate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const unsigned char high[1] = {200};
    unsigned char byte = 7;
    LinearInterpolator1D_NBytes nbytes(1);
    nbytes.Process(&byte, high, 2.0f, high, 0.0f);
    EXPECT_EQ(byte, 255);
    nbytes.Process(&byte, high, -1.0f, high, 0.0f);
    EXPECT_EQ(byte, 0);
    // A NaN compares false with every number, so the clamping has to be written to give a defined
    // byte for it; the expected one is 0.
    nbytes.Process(&byte, high, nan, high, 0.0f);
    EXPECT_EQ(byte, 0);
    const unsigned short white = 0xFFFF;
    unsigned short word = 0;
    // With weight 3 the five-bit fields reach 93 and alpha reaches 3. Each is held at its own
    // maximum, 31 and 1, so none spills into the next field.
    LinearInterpolator1D_PackedSample4<sample_formats::PackedSample4_UShort1555>().Process(
        &word, &white, 3.0f, &white, 0.0f);
    EXPECT_EQ(word, 0xFFFF);
}

// Uses the container forms, which take sizes and strides from their arguments. Halving puts the
// read at the middle, so the fields are plain averages.
TEST(Resampling, PackedSampleFormsBlendWholeContainers)
{
    Signal<Sample16> src(e_sf_A4R4G4B4, 2);
    src.Sample(0) = Sample16{{0x00, 0xF0}}; // 0xF000
    src.Sample(1) = Sample16{{0xFF, 0x0F}}; // 0x0FFF
    Signal<Sample16> dst(e_sf_A4R4G4B4, 1);
    LinearInterpolator1D_PackedSample4<sample_formats::PackedSample4_UShort4444> blend4444;
    ResamplePackedSamples1D_Linear(blend4444, dst, src);
    EXPECT_EQ(Contents(dst), (Bytes{0x88, 0x88})); // every field 7.5

    Image<Sample16> image(e_sf_A1R5G5B5, 2, 2);
    const unsigned short words[4] = {0x8000, 0x8000, 0x001F, 0x0000};
    // The words are copied in host byte order and the expected bytes put the low byte first, so
    // this relies on a little-endian machine.
    std::memcpy(image.GetSamplesB(), words, 8);
    Image<Sample16> small(e_sf_A1R5G5B5, 1, 1);
    LinearInterpolator2D_PackedSample4<sample_formats::PackedSample4_UShort1555> blend2D;
    // Each of the four words weighs 1/4. Alpha is 2/4 = 0.5, rounded to 1, and blue is 31/4 =
    // 7.75, rounded to 8, so the word is 0x8008.
    ResamplePackedSamples2D_Linear(blend2D, small, image);
    EXPECT_EQ(Contents(small), (Bytes{0x08, 0x80})); // alpha 0.5, blue 7.75

    Volume<Sample16> volume(e_sf_A4R4G4B4, 2, 1, 1);
    const unsigned short layers[2] = {0x0000, 0xFFFF};
    std::memcpy(volume.GetSamplesB(), layers, 4);
    Volume<Sample16> single(e_sf_A4R4G4B4, 1, 1, 1);
    LinearInterpolator3D_PackedSample4<sample_formats::PackedSample4_UShort4444> blend3D;
    ResamplePackedSamples3D_Linear(blend3D, single, volume);
    EXPECT_EQ(Contents(single), (Bytes{0x88, 0x88}));
}

TEST(Resampling, PackedSampleFormsCheckTheirContainers)
{
    // Two empty signals of different formats, one with 4-byte samples, break four conditions at
    // once, which shows that the checks do not stop at the first failure.
    Signal<Sample32> wide(e_sf_A8R8G8B8, 0);
    Signal<Sample16> empty(e_sf_A1R5G5B5, 0);
    LinearInterpolator1D_PackedSample4<sample_formats::PackedSample4_UShort1555> blend;
    EXPECT_EQ(CheckMessages([&] { ResamplePackedSamples1D_Linear(blend, wide, empty); }),
              Asserted({"Destination is empty.", "Source is empty.", "Invalid sample-format size.",
                        "Sample-format mismatch."}));

    // Containers of other sample sizes are never walked, in any variant.
    Signal<Sample8> bytes(e_sf_L8, 3);
    std::memset(bytes.GetSamplesB(), 0x11, 3);
    Signal<Sample8> source(e_sf_L8, 3);
    std::memset(source.GetSamplesB(), 0x22, 3);
    // Both sides are L8, so the formats agree and the size is the sole complaint. Walking three
    // 2-byte words here would touch 6 bytes of a 3-byte block.
    EXPECT_EQ(CheckMessages([&] { ResamplePackedSamples1D_Linear(blend, bytes, source); }),
              Asserted({"Invalid sample-format size."}));
    EXPECT_EQ(Contents(bytes), (Bytes{0x11, 0x11, 0x11}));

    Signal<Sample16> a4(e_sf_A4R4G4B4, 1);
    Signal<Sample16> a1(e_sf_A1R5G5B5, 1);
    // Both formats have 2-byte samples, but their fields lie at different bits, so equal size is
    // not enough.
    EXPECT_EQ(CheckMessages([&] { ResamplePackedSamples1D_Linear(blend, a4, a1); }),
              Asserted({"Sample-format mismatch."}));
}

TEST(Resampling, AnEmptySourceIsNeverRead)
{
    Signal<Sample8> dst(e_sf_L8, 2);
    Fill(dst, {9, 9});
    Signal<Sample8> src(e_sf_L8, 0);
    element_processors::Copy_1<unsigned char> copy;
    EXPECT_EQ(CheckMessages([&] { ResampleElements1D_Nearest(copy, dst, src); }),
              Asserted({"Invalid argument."}));
    LinearInterpolator1D_NBytes linear(1);
    // The null source is acceptable because its count is 0; the destination must keep its 9s.
    ResampleElements1D_Linear(linear, dst.GetSamplesB(), 1, 2, nullptr, 1, 0);
    EXPECT_EQ(Contents(dst), (Bytes{9, 9}));

    Image<Sample8> image(e_sf_L8, 2, 2);
    std::memset(image.GetSamplesB(), 9, 4);
    const Image<Sample8> none(e_sf_L8, 0, 0);
    EXPECT_EQ(CheckMessages([&] { ResampleElements2D_Nearest(copy, image, none); }),
              Asserted({"Invalid argument."}));
    LinearInterpolator2D_NBytes linear2D(1);
    const unsigned char row[2] = {1, 2};
    // One zero dimension is enough to make the source empty: 0 rows of 2 columns, with a pointer
    // that is itself valid.
    ResampleElements2D_Linear(linear2D, image.GetSamplesB(), 2, 1, 2, 2, row, 2, 1, 0, 2);
    EXPECT_EQ(Contents(image), (Bytes{9, 9, 9, 9}));

    Volume<Sample8> volume(e_sf_L8, 1, 1, 2);
    std::memset(volume.GetSamplesB(), 9, 2);
    const Volume<Sample8> nothing(e_sf_L8, 0, 0, 0);
    EXPECT_EQ(CheckMessages([&] { ResampleElements3D_Nearest(copy, volume, nothing); }),
              Asserted({"Invalid argument."}));
    EXPECT_EQ(Contents(volume), (Bytes{9, 9}));
}

// On long dimensions the single-precision running sum drifts past the end;
// those positions take the last sample and nothing beyond it is read (the
// blocks are exactly sized, so the sanitizer would see an overrun).
TEST(Resampling, LongDimensionsNeverReadPastTheEnd)
{
    constexpr unsigned int n = 100000;
    std::vector<int> values(n);
    Recorder1D recorder(values.data());
    std::vector<int> out(n);
    ResampleElements1D_Linear(recorder, B(out.data()), 4, n, B(values.data()), 4, n);
    long maximum = 0;
    unsigned int lastOnly = 0;
    for (const auto& taps : recorder.taps)
    {
        maximum = std::max({maximum, taps[0].index, taps[1].index});
        // With exact positions this count would be 0, as the last one is 99999.5 / 100001 * 100000
        // = 99998.5 and its lower tap is 99998. The drift carries positions to the end early, and
        // from there both taps name the last sample.
        if (taps[0].index == n - 1 && taps[1].index == n - 1)
            ++lastOnly;
    }
    EXPECT_EQ(maximum, n - 1);
    EXPECT_GE(lastOnly, 90u);
    ExpectTaps(recorder.taps.back(), {{n - 1, 1.0f}, {n - 1, 0.0f}});

    Signal<Sample8> src(e_sf_L8, n);
    // Stores the index modulo 256, so the last sample is 99999 - 390 * 256 = 159 and differs from
    // its neighbour.
    for (unsigned int i = 0; i < n; ++i)
        src.GetSamplesB()[i] = static_cast<unsigned char>(i);
    Signal<Sample8> dst(e_sf_L8, n);
    LinearInterpolator1D_NBytes linear(1);
    ResampleElements1D_Linear(linear, dst.GetSamplesB(), 1, n, src.GetSamplesB(), 1, n);
    EXPECT_EQ(dst.GetSamplesB()[n - 1], static_cast<unsigned char>(n - 1));
    element_processors::Copy_1<unsigned char> copy;
    ResampleElements1D_Nearest(copy, dst, src);
    EXPECT_EQ(dst.GetSamplesB()[n - 1], static_cast<unsigned char>(n - 1));
}

} // namespace
} // namespace quillomard
