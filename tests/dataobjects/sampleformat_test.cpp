/*
 * Fixes the numeric contract of the sample formats: how a code splits into byte size and layout,
 * which codes have names, how large the raw samples are and which bits each packed field occupies.
 * Expectations are written as literal numbers, so a changed constant or shift shows up here. The
 * tests share only a constant list of named formats and can run in any order.
 */
#include "dataobjects/packedsample.h"
#include "dataobjects/rawsamples.h"
#include "dataobjects/sampleformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace quillomard
{
namespace
{

using namespace sample_formats;

// The top byte of a code is the sample size and the low 24 bits are the layout: 0x04001002 splits
// into 4 and 0x001002. Sizes 0 and 255 are the ends of the range, and 0xFF123456 also has the top
// bit set, where a signed shift would give a negative size.
TEST(SampleFormat, CodesSplitAndBuildByBitArithmetic)
{
    const struct
    {
        unsigned int code;
        unsigned int byteSize;
        unsigned int layout;
    } cases[] = {
        {0x02000020, 2, 0x000020},  {0x04001002, 4, 0x001002},   {0x01000001, 1, 0x000001},
        {0x10000000, 16, 0x000000}, {0xFF123456, 255, 0x123456}, {0x00000000, 0, 0x000000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ExtractByteSize(c.code), c.byteSize);
        EXPECT_EQ(ExtractComponentLayout(c.code), c.layout);
    }
    // A code built from a size alone has layout 0, so 3 becomes 3 << 24 = 0x03000000, and 255 is
    // the largest size that fits.
    EXPECT_EQ(UnknownSampleFormat(1), 0x01000000u);
    EXPECT_EQ(UnknownSampleFormat(3), 0x03000000u);
    EXPECT_EQ(UnknownSampleFormat(16), 0x10000000u);
    EXPECT_EQ(UnknownSampleFormat(255), 0xFF000000u);
}

// The seven named formats: code, name, and the Direct3D 8 format (by its
// published number) whose layout each one has.
const struct
{
    unsigned int code;
    const char* name;
    unsigned int d3dFormat;
} g_named[] = {
    {0x01000001, "L8", 50},       {0x01000002, "A8", 28},       {0x02000001, "A8L8", 51},
    {0x02000010, "A4R4G4B4", 26}, {0x02000020, "A1R5G5B5", 25}, {0x04000001, "X8R8G8B8", 22},
    {0x04000002, "A8R8G8B8", 21},
};

// The library's table is compared entry by entry with the list above, so their order has to agree
// as well as their contents.
TEST(SampleFormat, NamedFormatsMapBothWaysAndCarryTheirDirect3DFormat)
{
    const auto table = NamedSampleFormats();
    // Fatal, since the loop runs over the table's size and uses it to index the list.
    ASSERT_EQ(table.size(), std::size(g_named));
    for (std::size_t i = 0; i < table.size(); ++i)
    {
        const auto& expected = g_named[i];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(MapSampleFormatToName(expected.code), expected.name);
        EXPECT_EQ(MapNameToSampleFormat(expected.name), expected.code);
        EXPECT_EQ(table[i].format, expected.code);
        EXPECT_STREQ(table[i].name, expected.name);
        EXPECT_EQ(table[i].d3dFormat, expected.d3dFormat);
    }
    // The two float formats have codes but no entry in the table, so they are checked by value
    // here; the next test expects them to have no name.
    EXPECT_EQ(e_sf_FP32NormL, 0x04001001u);
    EXPECT_EQ(e_sf_FP32NormA, 0x04001002u);
    EXPECT_EQ(platform::D3DFMT_UNKNOWN, 0u);
}

// These codes lie close to named ones: 0x04000000 has a familiar size but layout 0, 0x02000002
// pairs the layout of A8 with another size, and 0x81000001 differs from L8 only in its top bit.
TEST(SampleFormat, EveryOtherCodeIsUnknown)
{
    for (const unsigned int code : {0x00000000u, 0x04001001u, 0x04001002u, 0x03000000u, 0x01000003u,
                                    0x04000000u, 0x02000002u, 0x81000001u})
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(MapSampleFormatToName(code), "unknown");
    }
}

// The full name has to match: added spaces, the prefix A8R8 and an extra letter all fail. Failure
// is code 0, so the text "unknown" returned for unnamed codes leads to 0 as well.
TEST(SampleFormat, NameLookupIgnoresCaseOnly)
{
    const struct
    {
        const char* name;
        unsigned int code;
    } cases[] = {
        {"x8r8g8b8", 0x04000001},
        {"a1R5g5B5", 0x02000020},
        {"a8l8", 0x02000001},
        {"l8", 0x01000001},
        {"unknown", 0},
        {"", 0},
        {" L8", 0},
        {"L8 ", 0},
        {"L 8", 0},
        {"A8R8", 0},
        {"A8R8G8B8X", 0},
        {"FP32NormL", 0},
        {"D3DFMT_L8", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        EXPECT_EQ(MapNameToSampleFormat(c.name), c.code);
    }
    // The length 3 keeps the null character inside the string; a comparison that stopped at the
    // null would find L8 and return its code.
    EXPECT_EQ(MapNameToSampleFormat(std::string("L8\0", 3)), 0u);
}

// The distance between array elements includes padding, so three steps of 9 and 18 bytes show that
// arrays of 3-byte and 6-byte samples lie packed in memory.
TEST(RawSamples, EachIsItsByteCountAndCopiesAllBytes)
{
    Sample24 threes[4];
    Sample48 sixes[4];
    EXPECT_EQ(
        reinterpret_cast<unsigned char*>(&threes[3]) - reinterpret_cast<unsigned char*>(threes), 9);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&sixes[3]) - reinterpret_cast<unsigned char*>(sixes),
              18);
    const Sample48 source{{1, 2, 3, 4, 5, 6}};
    sixes[1] = source;
    EXPECT_EQ(std::memcmp(&sixes[1], &source, 6), 0);
    EXPECT_EQ(sizeof(Sample8) + sizeof(Sample16) + sizeof(Sample32) + sizeof(Sample64) +
                  sizeof(Sample96) + sizeof(Sample128),
              1u + 2 + 4 + 8 + 12 + 16);
}

// Each packed layout against the published channel masks of the Direct3D
// format of the same name: setting a field to all ones on a zero word gives
// exactly its mask, clearing it on an all-ones word the complement, and the
// getter reads the mask back as the field's maximum.
TEST(PackedSample, FieldsAreTheDirect3DChannelMasks)
{
    using Getter = std::function<unsigned int(unsigned int)>;
    using Setter = std::function<unsigned int(unsigned int, unsigned int)>;
    // Gives the 16-bit setters the 32-bit signature used by the table. They change their argument
    // through a reference, so the word is first narrowed into a local of the right type, and the
    // returned value must equal the stored one.
    const auto set16 = [](unsigned short (*set)(unsigned short&, unsigned int))
    {
        return Setter(
            [set](unsigned int word, unsigned int value)
            {
                unsigned short w = static_cast<unsigned short>(word);
                const unsigned short returned = set(w, value);
                EXPECT_EQ(returned, w);
                return static_cast<unsigned int>(w);
            });
    };
    const auto set32 = [](unsigned int (*set)(unsigned int&, unsigned int))
    {
        return Setter(
            [set](unsigned int word, unsigned int value)
            {
                // The parameter is already the lambda's own copy, so the setter can modify it
                // without touching the case.
                const unsigned int returned = set(word, value);
                EXPECT_EQ(returned, word);
                return word;
            });
    };
    const auto get16 = [](unsigned int (*get)(unsigned short))
    {
        return Getter([get](unsigned int w) { return get(static_cast<unsigned short>(w)); });
    };
    const struct
    {
        const char* field;
        Getter get;
        Setter set;
        unsigned int allOnes;
        unsigned int mask;
        unsigned int max;
    } cases[] = {
        {"A4444", get16(GetA_UShort4444), set16(SetA_UShort4444), 0xFFFF, 0xF000, 15},
        {"R4444", get16(GetR_UShort4444), set16(SetR_UShort4444), 0xFFFF, 0x0F00, 15},
        {"G4444", get16(GetG_UShort4444), set16(SetG_UShort4444), 0xFFFF, 0x00F0, 15},
        {"B4444", get16(GetB_UShort4444), set16(SetB_UShort4444), 0xFFFF, 0x000F, 15},
        {"A1555", get16(GetA_UShort1555), set16(SetA_UShort1555), 0xFFFF, 0x8000, 1},
        {"R1555", get16(GetR_UShort1555), set16(SetR_UShort1555), 0xFFFF, 0x7C00, 31},
        {"G1555", get16(GetG_UShort1555), set16(SetG_UShort1555), 0xFFFF, 0x03E0, 31},
        {"B1555", get16(GetB_UShort1555), set16(SetB_UShort1555), 0xFFFF, 0x001F, 31},
        {"A8888", GetA_UInt8888, set32(SetA_UInt8888), 0xFFFFFFFF, 0xFF000000, 255},
        {"R8888", GetR_UInt8888, set32(SetR_UInt8888), 0xFFFFFFFF, 0x00FF0000, 255},
        {"G8888", GetG_UInt8888, set32(SetG_UInt8888), 0xFFFFFFFF, 0x0000FF00, 255},
        {"B8888", GetB_UInt8888, set32(SetB_UInt8888), 0xFFFFFFFF, 0x000000FF, 255},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(c.set(0, c.max), c.mask);
        // For R4444, clearing red in 0xFFFF must leave 0xF0FF, with the other three fields intact.
        EXPECT_EQ(c.set(c.allOnes, 0), c.allOnes & ~c.mask);
        EXPECT_EQ(c.get(c.mask), c.max);
        EXPECT_EQ(c.get(c.allOnes & ~c.mask), 0u);
        // Only the field's own low bits are written.
        EXPECT_EQ(c.set(0, c.max + 1), 0u);
        EXPECT_EQ(c.set(0, 0xFFFFFFFF), c.mask);
    }
}

// Mixed words make a write into a neighbouring field visible. The setters change the variable as
// well as returning it, so consecutive calls build on each other.
TEST(PackedSample, AccessorsReadAndWriteOneFieldOnly)
{
    unsigned short w = 0x0ABC;
    EXPECT_EQ(SetA_UShort4444(w, 0x1F), 0xFABC);
    w = 0x7FFF;
    // Alpha has one bit here: 2 is binary 10 and stores 0, while 3 is binary 11 and stores 1.
    EXPECT_EQ(SetA_UShort1555(w, 2), 0x7FFF);
    EXPECT_EQ(SetA_UShort1555(w, 3), 0xFFFF);
    w = 0x0000;
    EXPECT_EQ(SetG_UShort1555(w, 3), 3 << 5);
    EXPECT_EQ(GetR_UShort1555(0x7C00), 31u);
    EXPECT_EQ(GetG_UShort4444(0x1234), 3u);
    EXPECT_EQ(GetA_UInt8888(0x80000000), 0x80u);
    EXPECT_EQ(GetA_UInt8888(0x80FFFFFF), 0x80u);
    EXPECT_EQ(GetG_UInt8888(0x12345678), 0x56u);
    unsigned int word = 0x11223344;
    EXPECT_EQ(SetR_UInt8888(word, 0x1AB), 0x11AB3344u);

    unsigned char byte = 0xAB;
    // 0x15 is cut to its low four bits, 5, which replace the high nibble and leave B; in the low
    // nibble the same value gives 0xA5.
    EXPECT_EQ(SetNibbleHigh(byte, 0x15), 0x5B);
    EXPECT_EQ(byte, 0x5B);
    byte = 0xAB;
    EXPECT_EQ(SetNibbleLow(byte, 0x15), 0xA5);

    // The template names the same fields.
    EXPECT_EQ(PackedSample4_UShort1555::GetR(0x7C00), 31u);
    // Entry 1 has shift 8, the place of red under the mask 0x0F00.
    EXPECT_EQ(PackedSample4_UShort4444::Fields[1].shift, 8u);
}

} // namespace
} // namespace quillomard
