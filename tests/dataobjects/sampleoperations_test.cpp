/*
 * Runs the sample operations on small signals whose bytes are given literally, so the expected
 * results show the exact memory layout. The table tests build signals from a case, run its
 * operation under CheckMessages and compare the bytes left behind. Accepted calls must raise no
 * message; refused ones must raise the listed messages and leave the bytes as they were. Further
 * tests cover copies inside one container, luminance over the full range of colours, empty signals
 * and processors applied to a single value.
 */
#include "checkmessages.h"
#include "dataobjects/copyconverters.h"
#include "dataobjects/inplaceprocessors.h"
#include "dataobjects/sampleoperations.h"
#include "samplebytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::Bytes;
using testing_support::BytesOf;
using testing_support::CheckMessages;
using testing_support::MakeSignal;
using testing_support::Raw;

// An in-place operation on a signal of the given bytes and what it leaves.
struct InPlaceCase
{
    std::string name;
    // Decides how the bytes divide into samples and which signal type the casts in some operations
    // will find.
    eSampleFormat format;
    Bytes before;
    // Takes the base type so that one table can hold all operations. Those written for one sample
    // type cast it back by reference, which throws if the signal is of another type.
    std::function<void(SignalBase&)> operation;
    Bytes after;
};

void RunInPlaceCases(const std::vector<InPlaceCase>& cases)
{
    for (const InPlaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto signal = MakeSignal(c.format, c.before);
        // The operation runs inside this check, before the bytes are compared; an empty result
        // means it raised no message.
        EXPECT_TRUE(CheckMessages([&] { c.operation(*signal); }).empty());
        EXPECT_EQ(BytesOf(*signal), c.after);
    }
}

// Offsets count bytes from the start of each sample, and bytes outside the named ones must stay.
// The triplet flip at offset 1 turns 1, 2, 3, 4 into 1, 4, 3, 2 and treats the next four bytes the
// same way.
TEST(SampleOperations, InPlaceOperationsTreatEverySample)
{
    // The key operation sets the fourth byte to 0 where the three colour bytes match and to 255
    // elsewhere; green 1 instead of 0 is enough to miss. Two-byte samples are left alone without a
    // message.
    const color4b magenta(255, 0, 255, 33); // the key's alpha is not compared
    // Plain nibble fills use the low four bits of the value, so 0x3A turns 0x43 into 0xA3. The
    // mapped form uses the high four bits, so 0xF0 gives F and 0x0F gives 0. The bit fill masks
    // first and shifts afterwards: 0x3F & 0x1F = 0x1F, moved up by 5 to 0x03E0 and stored low byte
    // first as E0 03.
    RunInPlaceCases({
        {"flip 16",
         e_sf_A8L8,
         {1, 2, 3, 4},
         [](SignalBase& s) { ProcessSamples_FlipByteOrder(dynamic_cast<Signal<Sample16>&>(s)); },
         {2, 1, 4, 3}},
        {"flip 32",
         e_sf_A8R8G8B8,
         {0x11, 0x22, 0x33, 0x44, 5, 6, 7, 8},
         [](SignalBase& s) { ProcessSamples_FlipByteOrder(dynamic_cast<Signal<Sample32>&>(s)); },
         {0x44, 0x33, 0x22, 0x11, 8, 7, 6, 5}},
        {"flip any size",
         Raw(3),
         {1, 2, 3, 4, 5, 6},
         [](SignalBase& s) { ProcessSamples_FlipByteOrder(s); },
         {3, 2, 1, 6, 5, 4}},
        {"flip 6 bytes",
         Raw(6),
         {1, 2, 3, 4, 5, 6},
         [](SignalBase& s) { ProcessSamples_FlipByteOrder(s); },
         {6, 5, 4, 3, 2, 1}},
        {"flip triplet",
         e_sf_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         [](SignalBase& s) { ProcessSamples_3BytesFlipByteOrder(s, 1); },
         {1, 4, 3, 2, 5, 8, 7, 6}},
        {"swap blue red",
         e_sf_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         [](SignalBase& s) { ProcessSamples_SwapBytes(s, 0, 2); },
         {3, 2, 1, 4, 7, 6, 5, 8}},
        {"swap green alpha",
         e_sf_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         [](SignalBase& s) { ProcessSamples_SwapBytes(s, 3, 1); },
         {1, 4, 3, 2, 5, 8, 7, 6}},
        {"swap same byte",
         e_sf_A8R8G8B8,
         {1, 2, 3, 4},
         [](SignalBase& s) { ProcessSamples_SwapBytes(s, 2, 2); },
         {1, 2, 3, 4}},
        {"clear",
         Raw(3),
         {1, 2, 3, 4, 5, 6},
         [](SignalBase& s) { ProcessSamples_Clear(s); },
         {0, 0, 0, 0, 0, 0}},
        {"fill byte",
         e_sf_A8L8,
         {1, 2, 3, 4},
         [](SignalBase& s) { ProcessSamples_Fill1Byte(s, 1, 0x99); },
         {1, 0x99, 3, 0x99}},
        {"fill all bytes",
         Raw(3),
         {1, 2, 3, 4, 5, 6},
         [](SignalBase& s) { ProcessSamples_FillNBytes(s, 0xAB); },
         Bytes(6, 0xAB)},
        {"fill triplet",
         e_sf_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         [](SignalBase& s) { ProcessSamples_Fill3Bytes(s, 1, 10, 20, 30); },
         {1, 10, 20, 30, 5, 10, 20, 30}},
        {"high nibble",
         e_sf_A4R4G4B4,
         {0x21, 0x43},
         [](SignalBase& s) { ProcessSamples_Fill1Nibble(s, 1, true, 0x3A); },
         {0x21, 0xA3}},
        {"low nibble",
         e_sf_A4R4G4B4,
         {0x21, 0x43},
         [](SignalBase& s) { ProcessSamples_Fill1Nibble(s, 0, false, 0xF7); },
         {0x27, 0x43}},
        {"alpha nibble from 0xF0",
         e_sf_A4R4G4B4,
         {0x21, 0x43},
         [](SignalBase& s) { ProcessSamples_Fill1Nibble_MapValueRange(s, 1, true, 0xF0); },
         {0x21, 0xF3}},
        {"alpha nibble from 0x0F",
         e_sf_A4R4G4B4,
         {0x21, 0xF3},
         [](SignalBase& s) { ProcessSamples_Fill1Nibble_MapValueRange(s, 1, true, 0x0F); },
         {0x21, 0x03}},
        {"bits masked",
         e_sf_A1R5G5B5,
         {0x00, 0x00, 0xFF, 0xFF},
         [](SignalBase& s) { ProcessSamples_FillBits_UShort(s, 0x3F, 0x1F, 5); },
         {0xE0, 0x03, 0xFF, 0xFF}},
        {"bits top",
         e_sf_A1R5G5B5,
         {0x00, 0x00, 0xFF, 0x7F},
         [](SignalBase& s) { ProcessSamples_FillBits_UShort(s, 1, 1, 15); },
         {0x00, 0x80, 0xFF, 0xFF}},
        {"colour key",
         e_sf_A8R8G8B8,
         {255, 0, 255, 9, 255, 1, 255, 9, 0, 0, 0, 9},
         [&](SignalBase& s) { ProcessSamples_AlphaFromColorKey(s, magenta, 0, 255); },
         {255, 0, 255, 0, 255, 1, 255, 255, 0, 0, 0, 255}},
        {"colour key on 2 bytes",
         e_sf_A8L8,
         {255, 255},
         [&](SignalBase& s) { ProcessSamples_AlphaFromColorKey(s, magenta, 0, 255); },
         {255, 255}},
    });
}

TEST(SampleOperations, CopiesWriteEveryDestinationSample)
{
    // Narrowing 8888 to 4444 keeps the high nibble of each byte: 01, 7F, FF, 80 become 0, 7, F, 8,
    // the word 0x8F70, stored as 70 8F. The way back repeats each nibble, so 7 becomes 0x77. For
    // 1555 the colours keep their high five bits and alpha its top bit: 0, 15, 31 and 1 form
    // 0xFDE0.
    const struct
    {
        std::string name;
        eSampleFormat destinationFormat;
        // Start bytes matter where part of a sample is written: "alpha to alpha" turns 1, 2, 3, 4
        // into 1, 0x80, 3, 0x81, and the 0xAA markers elsewhere must survive outside the written
        // bytes.
        Bytes destination;
        eSampleFormat sourceFormat;
        // Has as many samples as the destination, though not always as many bytes: 6 bytes at 3 a
        // sample pair with 8 bytes at 4.
        Bytes source;
        std::function<void(SignalBase&, const SignalBase&)> operation;
        // Float 1.0 is stored as 00 00 80 3F and maps to 255; byte 0 maps back to 0.0, four zero
        // bytes.
        Bytes after;
    } cases[] = {
        {"whole samples",
         Raw(3),
         Bytes(6, 0),
         Raw(3),
         {1, 2, 3, 4, 5, 6},
         [](SignalBase& d, const SignalBase& s) { CopySamples(d, s); },
         {1, 2, 3, 4, 5, 6}},
        {"alpha to alpha",
         e_sf_A8L8,
         {1, 2, 3, 4},
         e_sf_A8R8G8B8,
         {9, 9, 9, 0x80, 9, 9, 9, 0x81},
         [](SignalBase& d, const SignalBase& s) { CopySamples_NBytes(d, 1, s, 3, 1); },
         {1, 0x80, 3, 0x81}},
        {"run of bytes",
         Raw(3),
         Bytes(6, 0),
         e_sf_A8R8G8B8,
         {1, 2, 3, 4, 5, 6, 7, 8},
         [](SignalBase& d, const SignalBase& s) { CopySamples_NBytes(d, 1, s, 2, 2); },
         {0, 3, 4, 0, 7, 8}},
        {"flipped 16",
         e_sf_A8L8,
         Bytes(4, 0),
         e_sf_A8L8,
         {1, 2, 3, 4},
         [](SignalBase& d, const SignalBase& s)
         {
             // The flips are overloads for 16-bit and 32-bit signals, so the casts select which
             // one runs.
             CopySamples_FlippedByteOrder(dynamic_cast<Signal<Sample16>&>(d),
                                          dynamic_cast<const Signal<Sample16>&>(s));
         },
         {2, 1, 4, 3}},
        {"flipped 32",
         e_sf_A8R8G8B8,
         Bytes(4, 0),
         e_sf_A8R8G8B8,
         {1, 2, 3, 4},
         [](SignalBase& d, const SignalBase& s)
         {
             CopySamples_FlippedByteOrder(dynamic_cast<Signal<Sample32>&>(d),
                                          dynamic_cast<const Signal<Sample32>&>(s));
         },
         {4, 3, 2, 1}},
        {"flipped triplet",
         e_sf_A8R8G8B8,
         {0, 0, 0, 0xAA},
         Raw(3),
         {1, 2, 3},
         [](SignalBase& d, const SignalBase& s) { CopySamples_3BytesFlippedByteOrder(d, 0, s, 0); },
         {3, 2, 1, 0xAA}},
        {"luminance",
         e_sf_A8L8,
         {0, 0xAA, 0, 0xAA},
         e_sf_A8R8G8B8,
         {0, 255, 0, 1, 0, 0, 255, 1},
         [](SignalBase& d, const SignalBase& s) { CopySamples_3BytesBGRTo1ByteL(d, 0, s, 0); },
         {150, 0xAA, 76, 0xAA}},
        {"luminance to triplet",
         Raw(6),
         Bytes(6, 0xAA),
         e_sf_A8L8,
         {0xAA, 7},
         [](SignalBase& d, const SignalBase& s) { CopySamples_1ByteLTo3BytesBGR(d, 2, s, 1); },
         {0xAA, 0xAA, 7, 7, 7, 0xAA}},
        {"8888 to 4444",
         e_sf_A4R4G4B4,
         Bytes(2, 0),
         e_sf_A8R8G8B8,
         {0x01, 0x7F, 0xFF, 0x80},
         [](SignalBase& d, const SignalBase& s) { CopySamples_UInt8888_To_UShort4444(d, s); },
         {0x70, 0x8F}},
        {"4444 to 8888",
         e_sf_A8R8G8B8,
         Bytes(4, 0),
         e_sf_A4R4G4B4,
         {0x70, 0x8F},
         [](SignalBase& d, const SignalBase& s) { CopySamples_UShort4444_To_UInt8888(d, s); },
         {0x00, 0x77, 0xFF, 0x88}},
        {"8888 to 1555",
         e_sf_A1R5G5B5,
         Bytes(2, 0),
         e_sf_A8R8G8B8,
         {0x01, 0x7F, 0xFF, 0x80},
         [](SignalBase& d, const SignalBase& s) { CopySamples_UInt8888_To_UShort1555(d, s); },
         {0xE0, 0xFD}},
        {"1555 to 8888",
         e_sf_A8R8G8B8,
         Bytes(4, 0),
         e_sf_A1R5G5B5,
         {0x00, 0x80},
         [](SignalBase& d, const SignalBase& s) { CopySamples_UShort1555_To_UInt8888(d, s); },
         {0, 0, 0, 255}},
        {"float to byte",
         e_sf_L8,
         {0},
         e_sf_FP32NormL,
         {0x00, 0x00, 0x80, 0x3F},
         [](SignalBase& d, const SignalBase& s) { CopySamples_FP32Norm_To_UInt8(d, s); },
         {255}},
        {"byte to float",
         e_sf_FP32NormL,
         Bytes(4, 0xAA),
         e_sf_L8,
         {0},
         [](SignalBase& d, const SignalBase& s) { CopySamples_UInt8_To_FP32Norm(d, s); },
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto destination = MakeSignal(c.destinationFormat, c.destination);
        const auto source = MakeSignal(c.sourceFormat, c.source);
        EXPECT_TRUE(CheckMessages([&] { c.operation(*destination, *source); }).empty());
        EXPECT_EQ(BytesOf(*destination), c.after);
        // The source bytes are compared too, to show that copying only reads them.
        EXPECT_EQ(BytesOf(*source), c.source);
    }
}

// One signal serves as both source and destination, so the order of reads and writes inside a
// sample decides whether the result is right.
TEST(SampleOperations, CopiesWithinOneContainer)
{
    // Luminance into the sample's own alpha byte.
    const auto argb = MakeSignal(e_sf_A8R8G8B8, {0, 255, 0, 7, 255, 0, 0, 200});
    // Bytes 0 to 2 are read and byte 3 is written, so the ranges do not overlap. Pure green gives
    // 150 and pure blue 29, in place of the old alphas 7 and 200.
    CopySamples_3BytesBGRTo1ByteL(*argb, 3, *argb, 0);
    EXPECT_EQ(BytesOf(*argb), (Bytes{0, 255, 0, 150, 255, 0, 0, 29}));

    // Overlapping runs inside each sample move as by memmove, both ways.
    const auto forward = MakeSignal(Raw(4), {1, 2, 3, 4, 5, 6, 7, 8});
    // Moving bytes 0 to 2 up by one in ascending order would smear the first byte into 1, 1, 1, 1.
    // The second sample starts afresh at 5, so a run stays inside its sample.
    CopySamples_NBytes(*forward, 1, *forward, 0, 3);
    EXPECT_EQ(BytesOf(*forward), (Bytes{1, 1, 2, 3, 5, 5, 6, 7}));
    const auto backward = MakeSignal(Raw(4), {1, 2, 3, 4, 5, 6, 7, 8});
    // In this direction a descending copy would do the damage, giving 4, 4, 4, 4 instead of 2, 3,
    // 4, 4.
    CopySamples_NBytes(*backward, 0, *backward, 1, 3);
    EXPECT_EQ(BytesOf(*backward), (Bytes{2, 3, 4, 4, 6, 7, 8, 8}));
    const auto whole = MakeSignal(Raw(2), {1, 2, 3, 4});
    CopySamples(*whole, *whole);
    EXPECT_EQ(BytesOf(*whole), (Bytes{1, 2, 3, 4}));
}

TEST(SampleOperations, LuminanceOfWholeSamplesAgreesWithTheConverterForEveryColour)
{
    // All 2^24 colours, one red value at a time, against the converter
    // applied sample by sample; alpha varies and must not matter.
    sample_processors::CopyConverter_B8G8R8_To_L8 converter;
    // One red value has 256 * 256 = 65536 pairs of green and blue. Refilling these two signals 256
    // times avoids holding all the colours at once.
    Signal<Sample32> colours(e_sf_A8R8G8B8, 1u << 16);
    Signal<Sample8> luminance(e_sf_L8, 1u << 16);
    // Counted instead of asserted one by one, since a single error in the arithmetic could
    // otherwise print millions of failures.
    unsigned int mismatches = 0;
    for (unsigned int red = 0; red < 256; ++red)
    {
        unsigned char* sample = colours.GetSamplesB();
        for (unsigned int green = 0; green < 256; ++green)
        {
            for (unsigned int blue = 0; blue < 256; ++blue, sample += 4)
            {
                sample[0] = static_cast<unsigned char>(blue);
                sample[1] = static_cast<unsigned char>(green);
                sample[2] = static_cast<unsigned char>(red);
                sample[3] = static_cast<unsigned char>(blue ^ red);
            }
        }
        CopySamples_3BytesBGRTo1ByteL(luminance, 0, colours, 0);
        for (unsigned int i = 0; i < colours.GetNumSamples(); ++i)
        {
            unsigned char expected = 0;
            converter.Process(&expected, colours.SampleB(i));
            // The comparison adds 1 for a difference and 0 for agreement.
            mismatches += luminance.GetSamplesB()[i] != expected;
        }
    }
    EXPECT_EQ(mismatches, 0u);

    // Counts that leave a tail, strided destinations, and the samples' own alpha.
    const Bytes colours7{10,  20, 30,  1,   255, 0, 0, 2, 0, 255, 0,   3,   0,   0,
                         255, 4,  255, 255, 255, 5, 1, 2, 3, 6,   128, 128, 127, 7};
    // Seven samples are no multiple of 2 or 4. In the order blue, green, red, 10, 20, 30 gives 22;
    // the pure colours give 29, 150 and 76, which add up to 255, the value for white.
    const auto source = MakeSignal(e_sf_A8R8G8B8, colours7);
    const auto l8 = MakeSignal(e_sf_L8, Bytes(7, 0xEE));
    CopySamples_3BytesBGRTo1ByteL(*l8, 0, *source, 0);
    EXPECT_EQ(BytesOf(*l8), (Bytes{22, 29, 150, 76, 255, 2, 128}));
    const auto a8l8 = MakeSignal(e_sf_A8L8, Bytes(14, 0xEE));
    // The result goes to byte 1 of each 2-byte sample, and the 0xEE in byte 0 must survive.
    CopySamples_3BytesBGRTo1ByteL(*a8l8, 1, *source, 0);
    EXPECT_EQ(BytesOf(*a8l8),
              (Bytes{0xEE, 22, 0xEE, 29, 0xEE, 150, 0xEE, 76, 0xEE, 255, 0xEE, 2, 0xEE, 128}));
    // Comes last because it changes the source itself, replacing the alphas 1 to 7 with the
    // luminance.
    CopySamples_3BytesBGRTo1ByteL(*source, 3, *source, 0);
    const Bytes own = BytesOf(*source);
    EXPECT_EQ((Bytes{own[3], own[7], own[11], own[15], own[19], own[23], own[27]}),
              (Bytes{22, 29, 150, 76, 255, 2, 128}));
}

// An offset is accepted if the offset plus the bytes used fits in the sample: a triplet at offset
// 2 of a 4-byte sample would need 5 bytes. A refused call must leave both signals as they were.
TEST(SampleOperations, CheckedOffsetsAndSizesChangeNothing)
{
    const struct
    {
        std::string name;
        // Chosen so that particular checks fail: with a 2-byte destination, narrowing to 4444
        // finds the destination size right and reports only the 2-byte source.
        eSampleFormat format;
        std::function<void(SignalBase&, const SignalBase&)> operation;
        // All messages one call raises. A run of 3 bytes in 2-byte samples breaks both the length
        // and the offset rule on each side, hence four messages, whereas 2 bytes at offset 1 have
        // a valid length and break the offset rule alone.
        std::vector<std::string> messages;
    } cases[] = {
        {"triplet flip",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_3BytesFlipByteOrder(d, 0); },
         {"Triplet-offset out of range."}},
        {"triplet flip offset",
         e_sf_A8R8G8B8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_3BytesFlipByteOrder(d, 2); },
         {"Triplet-offset out of range."}},
        {"swap first",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_SwapBytes(d, 2, 0); },
         {"Byte-offset-1 out of range."}},
        {"swap both",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_SwapBytes(d, 5, 2); },
         {"Byte-offset-1 out of range.", "Byte-offset-2 out of range."}},
        {"fill byte",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_Fill1Byte(d, 2, 0); },
         {"Byte-offset out of range."}},
        {"fill triplet",
         e_sf_A8R8G8B8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_Fill3Bytes(d, 2, 0, 0, 0); },
         {"Triplet-offset out of range."}},
        {"fill nibble",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_Fill1Nibble(d, 2, true, 0); },
         {"Byte-offset out of range."}},
        {"fill nibble mapped",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase&)
         { ProcessSamples_Fill1Nibble_MapValueRange(d, 7, false, 0); },
         {"Byte-offset out of range."}},
        {"fill bits",
         e_sf_A8R8G8B8,
         [](SignalBase& d, const SignalBase&) { ProcessSamples_FillBits_UShort(d, 0, 1, 0); },
         {"Invalid target-sample-size."}},
        {"count",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase&) {
             // Ignores the source passed in, whose three samples would match, and builds one with
             // a single sample. The temporary lives until the end of the statement, which covers
             // the call.
             CopySamples(d, *MakeSignal(e_sf_A8L8, {1, 2}));
         },
         {"Sample-count mismatch."}},
        {"whole sample of smaller source",
         e_sf_A8R8G8B8,
         [](SignalBase& d, const SignalBase& s) { CopySamples(d, s); },
         {"Num-bytes-per-sample out of range.", "Source-byte-offset out of range."}},
        {"n bytes destination",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_NBytes(d, 1, s, 0, 2); },
         {"Destination-byte-offset out of range."}},
        {"n bytes too many",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_NBytes(d, 0, s, 0, 3); },
         {"Num-bytes-per-sample out of range.", "Destination-byte-offset out of range.",
          "Num-bytes-per-sample out of range.", "Source-byte-offset out of range."}},
        {"n bytes source",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_NBytes(d, 0, s, 2, 1); },
         {"Source-byte-offset out of range."}},
        {"flipped triplet",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_3BytesFlippedByteOrder(d, 0, s, 0); },
         {"Destination-triplet-offset out of range.", "Source-triplet-offset out of range."}},
        {"luminance offset",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_3BytesBGRTo1ByteL(d, 2, s, 0); },
         {"Destination-L-offset out of range.", "Source-BGR-offset out of range."}},
        {"luminance to triplet",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_1ByteLTo3BytesBGR(d, 0, s, 2); },
         {"Source-L-offset out of range.", "Destination-BGR-offset out of range."}},
        {"narrowing sizes",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_UInt8888_To_UShort4444(d, s); },
         {"Invalid source-sample-size."}},
        {"widening sizes",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_UShort1555_To_UInt8888(d, s); },
         {"Invalid destination-sample-size."}},
        {"float sizes",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_FP32Norm_To_UInt8(d, s); },
         {"Invalid destination-sample-size.", "Invalid source-sample-size."}},
        {"byte to float sizes",
         e_sf_A8L8,
         [](SignalBase& d, const SignalBase& s) { CopySamples_UInt8_To_FP32Norm(d, s); },
         {"Invalid destination-sample-size.", "Invalid source-sample-size."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Three samples each; the source is always A8L8.
        const Bytes before(3 * sample_formats::ExtractByteSize(c.format), 0x5C);
        // Equal sample counts on both sides keep the count check quiet, so a case reports the rule
        // it is meant to break.
        const auto signal = MakeSignal(c.format, before);
        const auto source = MakeSignal(e_sf_A8L8, {1, 2, 3, 4, 5, 6});
        EXPECT_EQ(CheckMessages([&] { c.operation(*signal, *source); }), Asserted(c.messages));
        // The marker 0x5C must still fill the signal; a write made before the refusal would show.
        EXPECT_EQ(BytesOf(*signal), before);
        EXPECT_EQ(BytesOf(*source), (Bytes{1, 2, 3, 4, 5, 6}));
    }
}

// Clearing and the triplet copy report an empty signal, while copying whole samples between empty
// signals is accepted as having nothing to do.
TEST(SampleOperations, EmptySignalsAreReportedAndLeftEmpty)
{
    const auto empty = MakeSignal(e_sf_A8R8G8B8, {});
    EXPECT_EQ(CheckMessages([&] { ProcessSamples_Clear(*empty); }),
              Asserted({"Invalid argument."}));
    // Offsets 0 and 1 both leave room for a triplet in a 4-byte sample, so emptiness is the sole
    // complaint.
    EXPECT_EQ(CheckMessages([&] { CopySamples_3BytesFlippedByteOrder(*empty, 0, *empty, 1); }),
              Asserted({"Invalid argument."}));
    EXPECT_TRUE(CheckMessages([&] { CopySamples(*empty, *empty); }).empty());
    EXPECT_EQ(empty->GetNumSamples(), 0u);
}

// The three threshold processors treat values below, equal to and above 10 separately, so the
// cases include both neighbours of 10 and the ends of the byte range.
TEST(SampleOperations, InPlaceProcessorsOnOneElement)
{
    using namespace element_processors;
    const struct
    {
        unsigned char value;
        unsigned char highPass, lowPass, segmented;
    } cases[] = {
        {9, 0, 9, 1}, {10, 5, 5, 2}, {11, 11, 7, 3}, {0, 0, 0, 1}, {255, 255, 7, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.value));
        // Three copies, because each processor changes its argument in place and has to start from
        // the same value.
        unsigned char high = c.value, low = c.value, segmented = c.value;
        // The arguments are the threshold, the result for a value equal to it and the result for
        // one below. So 10 becomes 5, 9 becomes 0 and 11 passes unchanged.
        Process_HighPassFilter<unsigned char>(10, 5, 0).Process(&high);
        // Here the last argument replaces values above the threshold: 11 becomes 7, while 9 passes
        // unchanged.
        Process_LowPassFilter<unsigned char>(10, 5, 7).Process(&low);
        // No input passes through: below, equal and above become 1, 2 and 3.
        Process_ThresholdSegmentation<unsigned char>(10, 1, 2, 3).Process(&segmented);
        EXPECT_EQ(high, c.highPass);
        EXPECT_EQ(low, c.lowPass);
        EXPECT_EQ(segmented, c.segmented);
    }
    unsigned short word = 0xFFFF;
    // Filling with 0 clears the field: the mask 0x1F moved up by 5 is 0x03E0, and 0xFFFF without
    // those bits is 0xFC1F.
    sample_processors::Process_FillBits<unsigned short>(0, 0x1F, 5).Process(&word);
    EXPECT_EQ(word, 0xFC1F);
}

} // namespace
} // namespace quillomard
