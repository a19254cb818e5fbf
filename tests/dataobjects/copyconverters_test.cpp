/*
 * Checks the conversions between float, byte, luminance and packed 16-bit samples against literal
 * values, and the packed and byte ones by converting there and back as well. Small wrappers run a
 * converter on a single element, so most tests read as plain function calls with an expected
 * result. The last two tests send whole signals through ApplyElementProcessor1D instead, one
 * comparing the run with the single-element wrappers and the other varying the stride and its
 * direction. Signals are filled and read with memcpy or as bytes, since their storage is handled
 * as raw memory.
 */
#include "dataobjects/sampleprocessors.h"
#include "dataobjects/signalbase.h"
#include "mathtools/scalar.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace quillomard
{
namespace
{

using namespace sample_processors;

// Gives the widening tests their expected values through the framework's Round. The cast needs a
// result that is not negative, which holds here because the callers pass 0 to 255.
unsigned int RoundInRange(float x)
{
    return static_cast<unsigned int>(Round(x));
}

unsigned char FloatToByte(float x)
{
    // The preset 0x5A (90) is none of the bytes the table of float cases expects, so a converter
    // that wrote nothing would fail there instead of passing on a leftover 0.
    unsigned char byte = 0x5A;
    CopyConverter_FP32Norm_To_UInt8().Process(&byte, reinterpret_cast<unsigned char*>(&x));
    return byte;
}

float ByteToFloat(unsigned char byte)
{
    // The converter writes through a byte pointer, so the four bytes are collected first and
    // bit_cast then reads them as a float without an aliasing cast.
    unsigned char value[4];
    CopyConverter_UInt8_To_FP32Norm().Process(value, &byte);
    return std::bit_cast<float>(value);
}

TEST(CopyConverters, FloatsToBytesRoundAndSaturate)
{
    // The inputs inside 0..1 show scaling by 255 and then rounding: 0.25 gives 63.75 and so 64,
    // 0.001 gives 0.255 and so 0, and 0.003 gives 0.765 and so 1. Slight overshoots such as 1.001
    // (255.255) and -0.001 (-0.255) must land on the end values too.
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        float value;
        unsigned char byte;
    } cases[] = {
        {0.0f, 0},
        {0.5f, 128},
        {1.0f, 255},
        {0.25f, 64},
        {0.001f, 0},
        {0.003f, 1},
        {-0.0f, 0},
        {1.001f, 255},
        {-0.001f, 0},
        // Outside 0..1 the byte saturates (and NaN gives 0).
        {1.5f, 255},
        {2.0f, 255},
        {-0.5f, 0},
        {-3.0f, 0},
        {1e30f, 255},
        {infinity, 255},
        {-infinity, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatToByte(c.value), c.byte);
    }
}

// Sample rounding is the framework's Round clamped into the sample's range.
TEST(CopyConverters, SampleRoundingIsClampedRound)
{
    const float infinity = std::numeric_limits<float>::infinity();
    // The values sit on and beside halves and around the upper limits, where rounding and clamping
    // interact. With max 15, for instance, 15.49 is in range after rounding while 255.0 must come
    // down to 15.
    const float values[] = {-1e9f,  -256.0f, -1.5f,  -0.7f,  -0.5f,  -0.0f,    0.0f,     0.49f,
                            0.5f,   1.5f,    2.5f,   14.5f,  15.49f, 15.5f,    127.5f,   254.5f,
                            255.0f, 255.4f,  255.5f, 256.0f, 1e9f,   infinity, -infinity};
    for (const float x : values)
    {
        for (const unsigned int max : {1u, 15u, 31u, 255u})
        {
            SCOPED_TRACE(::testing::Message() << x << " max " << max);
            EXPECT_EQ(sample_formats::RoundToSample(x, max),
                      static_cast<unsigned int>(Clamp(Round(x), 0, static_cast<int>(max))));
        }
    }
    // NaN is checked apart from the loop, with a literal 0 as the expected value. The truncating
    // variant drops the fraction instead of rounding, so 254.9 stays 254 and -0.9 becomes 0, and
    // it clamps huge values in the same way.
    EXPECT_EQ(sample_formats::RoundToSample(std::numeric_limits<float>::quiet_NaN(), 255), 0u);
    EXPECT_EQ(sample_formats::TruncateToSample(254.9, 255), 254u);
    EXPECT_EQ(sample_formats::TruncateToSample(-0.9, 255), 0u);
    EXPECT_EQ(sample_formats::TruncateToSample(1e300, 255), 255u);
    EXPECT_EQ(sample_formats::TruncateToSample(std::numeric_limits<double>::quiet_NaN(), 255), 0u);
}

TEST(CopyConverters, BytesToFloatsMultiplyByTheNearestFloatToOneOver255)
{
    // Comparing the bit pattern pins the constant to one exact float. A neighbouring float would
    // still pass a tolerance check but could change the results that are compared exactly below.
    EXPECT_EQ(std::bit_cast<unsigned int>(CopyConverter_UInt8_To_FP32Norm::OneOver255),
              0x3B808081u);
    EXPECT_EQ(ByteToFloat(255), 1.0f);
    EXPECT_EQ(ByteToFloat(0), 0.0f);
    EXPECT_EQ(ByteToFloat(128), 128.0f * std::bit_cast<float>(0x3B808081u));
    EXPECT_NEAR(ByteToFloat(128), 0.50196f, 1e-5);
    // Every byte must come back unchanged from its float, so the small error of the multiplication
    // never reaches the next rounding step.
    for (unsigned int b = 0; b < 256; ++b)
        EXPECT_EQ(FloatToByte(ByteToFloat(static_cast<unsigned char>(b))), b);
}

TEST(CopyConverters, LuminanceOfBlueGreenRedAndBack)
{
    // The pure blue, green and red rows give 29, 150 and 76, which add up to 255, so white keeps
    // full brightness. The equal channels of 128 show that a grey keeps its value as well.
    const struct
    {
        unsigned char b, g, r, luminance;
    } cases[] = {
        {255, 0, 0, 29},      {0, 255, 0, 150}, {0, 0, 255, 76},      {0, 0, 0, 0},
        {255, 255, 255, 255}, {10, 20, 30, 22}, {128, 128, 128, 128},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << int(c.b) << " " << int(c.g) << " " << int(c.r));
        const unsigned char bgr[3] = {c.b, c.g, c.r};
        unsigned char luminance = 0;
        CopyConverter_B8G8R8_To_L8().Process(&luminance, bgr);
        EXPECT_EQ(luminance, c.luminance);
    }
    // The fourth byte is a guard: the converter may write three bytes only, so 0xEE has to
    // survive.
    unsigned char bgrx[4] = {1, 2, 3, 0xEE};
    const unsigned char l = 0x7A;
    CopyConverter_L8_To_B8G8R8().Process(bgrx, &l);
    EXPECT_EQ(std::vector<unsigned char>(bgrx, bgrx + 4),
              (std::vector<unsigned char>{0x7A, 0x7A, 0x7A, 0xEE}));
}

unsigned short To4444(unsigned int word)
{
    unsigned short result = 0;
    CopyConverter_UInt8888_To_UShort4444().Process(&result, &word);
    return result;
}
unsigned short To1555(unsigned int word)
{
    unsigned short result = 0;
    CopyConverter_UInt8888_To_UShort1555().Process(&result, &word);
    return result;
}
unsigned int From4444(unsigned short word)
{
    unsigned int result = 0;
    CopyConverter_UShort4444_To_UInt8888().Process(&result, &word);
    return result;
}
unsigned int From1555(unsigned short word)
{
    unsigned int result = 0;
    CopyConverter_UShort1555_To_UInt8888().Process(&result, &word);
    return result;
}

TEST(CopyConverters, NarrowingToPackedWordsCutsLowBits)
{
    // Each channel keeps its top bits. In 0x80FF7F01 the high nibbles are 8, F, 7 and 0, giving
    // 0x8F70; for 1555 the alpha bit is 1 and the colours are 31, 15 and 0, giving 0xFDE0. The
    // last two rows lie on either side of a step: a colour of 07 shifts down to 0, while 08
    // becomes 1 in five bits but still 0 in four.
    const struct
    {
        unsigned int argb;
        unsigned short w4444, w1555;
    } cases[] = {
        {0x80FF7F01, 0x8F70, 0xFDE0}, {0xFF102030, 0xF123, 0x8886}, {0x7FFFFFFF, 0x7FFF, 0x7FFF},
        {0x00000000, 0x0000, 0x0000}, {0xFFFFFFFF, 0xFFFF, 0xFFFF}, {0x0F070707, 0x0000, 0x0000},
        {0x10080808, 0x1000, 0x0421},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.argb);
        EXPECT_EQ(To4444(c.argb), c.w4444);
        EXPECT_EQ(To1555(c.argb), c.w1555);
    }
}

// Widening scales with rounding: Round(c / 15 x 255) and Round(c / 31 x 255),
// not a replication of the high bits (the 5-bit 3 gives 25, not 24).
TEST(CopyConverters, WideningScalesWithRounding)
{
    const unsigned int widened5[32] = {0,   8,   16,  25,  33,  41,  49,  58,  66,  74,  82,
                                       90,  99,  107, 115, 123, 132, 140, 148, 156, 165, 173,
                                       181, 189, 197, 206, 214, 222, 230, 239, 247, 255};
    for (unsigned int c = 0; c < 32; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_EQ(widened5[c], RoundInRange(static_cast<float>(c) / 31.0f * 255.0f));
        // Shifting c into one field leaves the other fields and the alpha bit clear, so the whole
        // result can be compared, which also shows that no channel leaks into another.
        const unsigned int red = From1555(static_cast<unsigned short>(c << 10));
        const unsigned int green = From1555(static_cast<unsigned short>(c << 5));
        const unsigned int blue = From1555(static_cast<unsigned short>(c));
        EXPECT_EQ(red, widened5[c] << 16);
        EXPECT_EQ(green, widened5[c] << 8);
        EXPECT_EQ(blue, widened5[c]);
    }
    EXPECT_EQ(From1555(3), 25u);
    for (unsigned int c = 0; c < 16; ++c)
    {
        SCOPED_TRACE(c);
        const unsigned int expected = RoundInRange(static_cast<float>(c) / 15.0f * 255.0f);
        // Four bits widen without any rounding loss, because 255 / 15 is exactly 17. Multiplying
        // by 0x1111 puts c into all four nibbles, so c = 3 turns 0x3333 into 0x33333333.
        EXPECT_EQ(expected, 17 * c);
        EXPECT_EQ(From4444(static_cast<unsigned short>(c * 0x1111)), expected * 0x01010101u);
    }

    // These words mix different fields, which the loops above do not. 0x8C63 has the alpha bit set
    // and 3 in each colour, so it gives FF and three times 25 (0x19); a clear alpha bit gives 00,
    // as in 0x7FFF.
    const struct
    {
        unsigned short word;
        bool is4444;
        unsigned int argb;
    } cases[] = {
        {0x8F70, true, 0x88FF7700},  {0xF123, true, 0xFF112233},  {0x7FFF, false, 0x00FFFFFF},
        {0x8000, false, 0xFF000000}, {0x8C63, false, 0xFF191919},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(c.is4444 ? From4444(c.word) : From1555(c.word), c.argb);
    }
}

TEST(CopyConverters, PackedWordsSurviveTheRoundTrip)
{
    // The counter is wider than the word because an unsigned short would wrap to 0 and never end
    // the loop. ASSERT stops at the first word that differs, where EXPECT could report thousands.
    for (unsigned int w = 0; w < 0x10000; ++w)
    {
        const unsigned short word = static_cast<unsigned short>(w);
        ASSERT_EQ(To4444(From4444(word)), word) << w;
        ASSERT_EQ(To1555(From1555(word)), word) << w;
    }
}

// A whole packed run (vector lanes and the tail after them) gives every word
// what the converter gives it one at a time.
TEST(CopyConverters, PackedRunsAgreeWithSingleWords)
{
    const unsigned int count = 0x10000 + 5; // every word, then a short tail
    Signal<Sample16> words(e_sf_A1R5G5B5, count);
    for (unsigned int i = 0; i < count; ++i)
    {
        // The cast wraps after 0xFFFF, so the five tail elements repeat the words 0 to 4.
        const auto w = static_cast<unsigned short>(i);
        std::memcpy(words.GetSamplesB() + 2 * i, &w, 2);
    }
    Signal<Sample32> widened(e_sf_A8R8G8B8, count);
    CopyConverter_UShort1555_To_UInt8888 widen;
    ApplyElementProcessor1D(widen, count, {widened.GetSamplesB(), 4}, {words.GetSamplesB(), 2});
    // Differences are counted and checked once, so a broken lane gives one failure and not one for
    // each element.
    unsigned int mismatches = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        unsigned int result;
        std::memcpy(&result, widened.GetSamplesB() + 4 * i, 4);
        mismatches += result != From1555(static_cast<unsigned short>(i));
    }
    EXPECT_EQ(mismatches, 0u);
}

// The loop hands the converters packed elements or strided ones alike.
TEST(CopyConverters, ThroughTheApplyLoop)
{
    Signal<Sample32> argb(e_sf_A8R8G8B8, 4);
    const unsigned int words[4] = {0x80FF7F01, 0xFF102030, 0x7FFFFFFF, 0x00000000};
    std::memcpy(argb.GetSamplesB(), words, sizeof words);

    Signal<Sample16> packed(e_sf_A4R4G4B4, 4);
    CopyConverter_UInt8888_To_UShort4444 narrow;
    // The destination comes first and the source second, each as a start pointer with its stride
    // in bytes.
    ApplyElementProcessor1D(narrow, 4, {packed.GetSamplesB(), 2}, {argb.GetSamplesB(), 4});
    unsigned short w4444[4];
    std::memcpy(w4444, packed.GetSamplesB(), sizeof w4444);
    EXPECT_EQ(std::vector<unsigned short>(w4444, w4444 + 4),
              (std::vector<unsigned short>{0x8F70, 0xF123, 0x7FFF, 0x0000}));

    // Every other sample, backwards.
    Signal<Sample32> back(e_sf_A8R8G8B8, 2);
    CopyConverter_UShort4444_To_UInt8888 widen;
    // Starting at byte 6 reads word 3 (0x0000), and a stride of -4 bytes then steps back two words
    // to word 1 (0xF123). The second result is 0xFF112233 and not the original 0xFF102030, since
    // narrowing cut the low bits.
    ApplyElementProcessor1D(widen, 2, {back.GetSamplesB(), 4}, {packed.GetSamplesB() + 6, -4});
    unsigned int result[2];
    std::memcpy(result, back.GetSamplesB(), sizeof result);
    EXPECT_EQ(result[0], 0x00000000u);
    EXPECT_EQ(result[1], 0xFF112233u);

    // Floats and bytes, between L8 and FP32NormL signals.
    Signal<Sample32> floats(e_sf_FP32NormL, 3);
    const float values[3] = {0.0f, 0.5f, 1.0f};
    std::memcpy(floats.GetSamplesB(), values, sizeof values);
    Signal<Sample8> bytes(e_sf_L8, 3);
    CopyConverter_FP32Norm_To_UInt8 toBytes;
    ApplyElementProcessor1D(toBytes, 3, {bytes.GetSamplesB(), 1}, {floats.GetSamplesB(), 4});
    EXPECT_EQ(std::vector<unsigned char>(bytes.GetSamplesB(), bytes.GetSamplesB() + 3),
              (std::vector<unsigned char>{0, 128, 255}));
    CopyConverter_UInt8_To_FP32Norm toFloats;
    // The results overwrite the input floats. The middle one returns as 128 / 255, about 0.50196,
    // and not as 0.5, while both ends come back exactly.
    ApplyElementProcessor1D(toFloats, 3, {floats.GetSamplesB(), 4}, {bytes.GetSamplesB(), 1});
    float back3[3];
    std::memcpy(back3, floats.GetSamplesB(), sizeof back3);
    EXPECT_EQ(back3[0], 0.0f);
    EXPECT_NEAR(back3[1], 128.0f / 255.0f, 1e-7);
    EXPECT_EQ(back3[2], 1.0f);
}

} // namespace
} // namespace quillomard
