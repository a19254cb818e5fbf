#include "mathtools/color.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace quillomard
{
namespace
{

TEST(Color, ByteColourIsStoredBlueGreenRedAlpha)
{
    const color4b c(10, 20, 30, 40);
    EXPECT_EQ(static_cast<unsigned int>(c), 0x280A141Eu);
    const unsigned char* bytes = c.ToPtr();
    EXPECT_EQ(bytes[0], 30);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 10);
    EXPECT_EQ(bytes[3], 40);
    uint32_t word;
    std::memcpy(&word, &c, 4); // the renderers' little-endian colour word
    EXPECT_EQ(word, 0x280A141Eu);

    color4b fromWord;
    fromWord = 0x80FF4020u;
    EXPECT_EQ(fromWord, color4b(0xFF, 0x40, 0x20, 0x80));
    EXPECT_EQ(color4b().Set(1, 2, 3, 4), color4b(1, 2, 3, 4));

    color4b flipped = color4b::RED;
    EXPECT_EQ(flipped.FlipRGBOrder(), color4b::BLUE);
    EXPECT_EQ(color4b::RED.FlippedRGBOrder(), color4b::BLUE);
    EXPECT_EQ(color4b(1, 2, 3, 4).FlippedRGBOrder(), color4b(3, 2, 1, 4));
    EXPECT_NE(color4b::RED, color4b::BLUE);
}

TEST(Color, ConversionsBetweenFloatAndByte)
{
    EXPECT_EQ(color4b(color4f::WHITE), color4b::WHITE);
    const color4f gray(color4b::GRAY);
    EXPECT_EQ(gray,
              color4f(128 * (1.0f / 255.0f), 128 * (1.0f / 255.0f), 128 * (1.0f / 255.0f), 1));
    EXPECT_EQ(color4f(color4b::WHITE), color4f::WHITE);
    EXPECT_EQ(color4f(color4b::ZERO), color4f::ZERO);

    struct Case
    {
        float value;
        unsigned char byte;
    } cases[] = {
        {1.0f, 255},
        {0.999f, 254},
        {0.5f, 127}, // cut toward zero
        {0.0f, 0},
        {-0.0f, 0},
        {1.5f, 126},  // 382 wraps
        {-0.5f, 129}, // -127 wraps
        {2.0f, 254},
        {-1.0f, 1},
        {8421504.0f, 0x80}, // 255 * 8421504 = 0x7FFFFF80, the largest product cut to int
        {1e10f, 0},
        {-1e10f, 0}, // beyond 2^31 the low 8 bits are zero
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
    {
        const color4b b(color4f(c.value, 0, 0, c.value));
        EXPECT_EQ(b.red, c.byte) << c.value;
        EXPECT_EQ(b.alpha, c.byte) << c.value;
    }
    color4b assigned;
    assigned = color4f(0.5f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(assigned, color4b(127, 127, 127, 255));
    color4f back;
    back = color4b(0, 255, 0, 255);
    EXPECT_EQ(back, color4f::GREEN);
}

TEST(Color, FloatArithmeticAndLuminance)
{
    EXPECT_NEAR(color4f::WHITE.Luminance(), 1.0f, 1e-6f);
    EXPECT_EQ(color4f::RED.Luminance(), 0.299f);
    EXPECT_EQ(color4f(0, 0, 0, 5).Luminance(), 0.0f);

    const color4f a(1, 2, 3, 4), b(4, 3, 2, 1);
    color4f r;
    EXPECT_EQ(r.Add(a, b), color4f(5, 5, 5, 5));
    EXPECT_EQ(a - b, color4f(-3, -1, 1, 3));
    EXPECT_EQ(a * b, color4f(4, 6, 6, 4));
    EXPECT_EQ(a / b, color4f(0.25f, 2.0f / 3.0f, 1.5f, 4));
    EXPECT_EQ(a * 2.0f, color4f(2, 4, 6, 8));
    EXPECT_EQ(a / 3.0f, a * (1.0f / 3.0f));
    EXPECT_EQ(-a, color4f(-1, -2, -3, -4));
    EXPECT_EQ(r.Neg(a), -a);
    r = a;
    r += b;
    r -= b;
    r *= b;
    r /= b;
    EXPECT_EQ(r, a);
    EXPECT_EQ(&+r, &r);
    EXPECT_EQ(r.ToPtr(), &r.red);
}

} // namespace
} // namespace quillomard
