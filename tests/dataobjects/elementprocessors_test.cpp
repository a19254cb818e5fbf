/*
 * Checks the strided loops that walk one, two or three dimensions of memory, and the small element
 * operations that run inside them. The loop tests pass in recorders that turn each callback into
 * text, so one string comparison covers the order of the calls, the nesting of the dimensions and
 * the elements visited. The later tests use small arrays and compare the memory left behind, some
 * calling Process directly and others going through the loops. A recorder logs indexes relative to
 * the base it was built with, so that base must belong to the array the loop walks.
 */
#include "basetools/elementprocessors.h"
#include "checkmessages.h"
#include "dataobjects/sampleprocessors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;

// Appends one level call to a log (built piece by piece: GCC 12 misreads the
// concatenation of short strings as an overlapping copy).
void NoteLevel(std::string& log, char what, unsigned int dimension)
{
    log += what;
    log += std::to_string(dimension);
    log += ' ';
}

// Writes the loops' calls as text: "B0" for BeginDimension(0), "E0" for its
// end, and the element index (element minus base) of every Process.
class RecordingInplace : public ElementProcessorInplace<int>
{
public:
    explicit RecordingInplace(int* base) : m_base(base) {}
    void BeginDimension(unsigned int d) override { Note('B', d); }
    void Process(int* e) override
    {
        log += std::to_string(e - m_base);
        log += ' ';
    }
    void EndDimension(unsigned int d) override { Note('E', d); }
    std::string log;

private:
    void Note(char what, unsigned int d) { NoteLevel(log, what, d); }
    int* m_base;
};

// The same for pairs: "d<-s".
class RecordingDstSrc : public ElementProcessorDstSrc<int, int>
{
public:
    RecordingDstSrc(int* dstBase, int* srcBase) : m_dst(dstBase), m_src(srcBase) {}
    void BeginDimension(unsigned int d) override { Note('B', d); }
    void Process(int* d, int* s) override
    {
        // Each side is measured from its own base, so "2<-3" says that destination element 2 was
        // paired with source element 3, though the two arrays are unrelated in memory.
        log += std::to_string(d - m_dst);
        log += "<-";
        log += std::to_string(s - m_src);
        log += ' ';
    }
    void EndDimension(unsigned int d) override { Note('E', d); }
    std::string log;

private:
    void Note(char what, unsigned int d) { NoteLevel(log, what, d); }
    int* m_dst;
    int* m_src;
};

unsigned char* Bytes(int* p)
{
    return reinterpret_cast<unsigned char*>(p);
}

constexpr std::int32_t I = sizeof(int);

TEST(ApplyElementProcessor, InplaceLoopsWalkInStorageOrder)
{
    int block[12] = {};
    const struct
    {
        const char* name;
        std::function<void(RecordingInplace&)> apply;
        const char* log;
    } cases[] = {
        {"1-D",
         [&](auto& p) {
             ApplyElementProcessor1D(p, 3, {Bytes(block), I});
         },
         "B0 0 1 2 E0 "},
        {"1-D backwards",
         [&](auto& p) {
             // The pointer names the first element visited, not the lowest address, so a backward
             // walk starts at its high end: 5, then 4, then 3.
             ApplyElementProcessor1D(p, 3, {Bytes(block + 5), -I});
         },
         "B0 5 4 3 E0 "},
        {"1-D every other",
         [&](auto& p) {
             ApplyElementProcessor1D(p, 3, {Bytes(block), 2 * I});
         },
         "B0 0 2 4 E0 "},
        {"1-D count 0",
         [&](auto& p) {
             // An empty dimension is still opened and closed; a processor may count on its begin
             // and end calls even when no element comes between them.
             ApplyElementProcessor1D(p, 0, {Bytes(block), I});
         },
         "B0 E0 "},
        {"1-D stride 0",
         [&](auto& p) {
             // With one pointer, stride 0 visits nothing although the count is 4; the element is
             // not processed four times over.
             ApplyElementProcessor1D(p, 4, {Bytes(block), 0});
         },
         "B0 E0 "},
        {"2-D",
         [&](auto& p) {
             // The row stride is four ints but only three columns are visited, so element 3 is
             // skipped and the second row starts at 4.
             ApplyElementProcessor2D(p, 2, 3, {Bytes(block), 4 * I, I});
         },
         "B0 B1 0 1 2 E1 B1 4 5 6 E1 E0 "},
        {"2-D rows 0",
         [&](auto& p) {
             // With no rows the inner dimension is never opened, so only the B0 and E0 pair is
             // left.
             ApplyElementProcessor2D(p, 0, 3, {Bytes(block), 4 * I, I});
         },
         "B0 E0 "},
        {"2-D columns 0",
         [&](auto& p) {
             // Here both rows exist, so dimension 1 opens and closes twice, each time without an
             // element.
             ApplyElementProcessor2D(p, 2, 0, {Bytes(block), 4 * I, I});
         },
         "B0 B1 E1 B1 E1 E0 "},
        {"2-D column-major",
         [&](auto& p) {
             // Swapping the strides swaps the walk: a column step adds 4 and a row step adds 1,
             // which gives 0 4 and then 1 5.
             ApplyElementProcessor2D(p, 2, 2, {Bytes(block), I, 4 * I});
         },
         "B0 B1 0 4 E1 B1 1 5 E1 E0 "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, because the log only ever grows.
        RecordingInplace processor(block);
        c.apply(processor);
        EXPECT_EQ(processor.log, c.log);
    }
}

TEST(ApplyElementProcessor, DstSrcLoopsWalkBothByTheirOwnStrides)
{
    int dst[24] = {};
    int src[24] = {};
    const struct
    {
        const char* name;
        std::function<void(RecordingDstSrc&)> apply;
        const char* log;
    } cases[] = {
        {"1-D",
         [&](auto& p) {
             ApplyElementProcessor1D(p, 3, {Bytes(dst), I}, {Bytes(src), I});
         },
         "B0 0<-0 1<-1 2<-2 E0 "},
        {"1-D flip pairing",
         [&](auto& p) {
             // The destination runs forward while the source runs back from element 4, the pairing
             // that a mirrored copy needs.
             ApplyElementProcessor1D(p, 2, {Bytes(dst), I}, {Bytes(src + 4), -I});
         },
         "B0 0<-4 1<-3 E0 "},
        {"1-D source stride 0",
         [&](auto& p) {
             // A source stride of 0 is legal and repeats one element: source 2 goes to
             // destinations 0, 1 and 2.
             ApplyElementProcessor1D(p, 3, {Bytes(dst), I}, {Bytes(src + 2), 0});
         },
         "B0 0<-2 1<-2 2<-2 E0 "},
        {"1-D destination stride 0",
         [&](auto& p) {
             // Stride 0 means different things on the two sides. On the destination it suppresses
             // all elements, as in the loops with one pointer, while on the source it repeats a
             // value.
             ApplyElementProcessor1D(p, 3, {Bytes(dst), 0}, {Bytes(src), I});
         },
         "B0 E0 "},
        {"2-D",
         [&](auto& p) {
             ApplyElementProcessor2D(p, 2, 2, {Bytes(dst), 2 * I, I}, {Bytes(src), 3 * I, I});
         },
         "B0 B1 0<-0 1<-1 E1 B1 2<-3 3<-4 E1 E0 "},
        {"2-D columns 0",
         [&](auto& p) {
             ApplyElementProcessor2D(p, 2, 0, {Bytes(dst), 2 * I, I}, {Bytes(src), 3 * I, I});
         },
         "B0 B1 E1 B1 E1 E0 "},
        {"3-D",
         [&](auto& p)
         {
             // The offsets of the three dimensions add up separately on each side. The last
             // element, at layer 1, row 1, column 1, is 4 + 2 + 1 = 7 in the destination and 9 + 3
             // + 1 = 13 in the source.
             ApplyElementProcessor3D(p, 2, 2, 2, {Bytes(dst), 4 * I, 2 * I, I},
                                     {Bytes(src), 9 * I, 3 * I, I});
         },
         "B0 B1 B2 0<-0 1<-1 E2 B2 2<-3 3<-4 E2 E1 B1 B2 4<-9 5<-10 E2 B2 6<-12 7<-13 E2 E1 E0 "},
        {"3-D layers 0",
         [&](auto& p)
         {
             ApplyElementProcessor3D(p, 0, 2, 2, {Bytes(dst), 4 * I, 2 * I, I},
                                     {Bytes(src), 4 * I, 2 * I, I});
         },
         "B0 E0 "},
        {"3-D rows 0",
         [&](auto& p)
         {
             // Both layers are still opened, but without rows dimension 2 never begins.
             ApplyElementProcessor3D(p, 2, 0, 2, {Bytes(dst), 4 * I, 2 * I, I},
                                     {Bytes(src), 4 * I, 2 * I, I});
         },
         "B0 B1 E1 B1 E1 E0 "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingDstSrc processor(dst, src);
        c.apply(processor);
        EXPECT_EQ(processor.log, c.log);
    }
}

TEST(ApplyElementProcessor, NullPointersAreAssertedInTheDebugVariant)
{
    int block[1] = {};
    RecordingInplace inplace(block);
    RecordingDstSrc pairs(block, block);
    const std::vector<std::string> invalid = Asserted({"Invalid argument."});
    // The counts in the null cases are 0, so no element would be touched; the message must come
    // from a check of the pointer itself, made whatever the count.
    EXPECT_EQ(CheckMessages([&] { ApplyElementProcessor1D(inplace, 0, {nullptr, I}); }), invalid);
    EXPECT_EQ(CheckMessages(
                  [&] {
                      ApplyElementProcessor2D(inplace, 0, 0, {nullptr, I, I});
                  }),
              invalid);
    EXPECT_EQ(CheckMessages(
                  [&] {
                      // For the pair loops the null pointer sits on the source side here and on
                      // the destination side in the 2-D case below, so both arguments are covered.
                      ApplyElementProcessor1D(pairs, 0, {Bytes(block), I}, {nullptr, I});
                  }),
              invalid);
    EXPECT_EQ(CheckMessages(
                  [&] {
                      ApplyElementProcessor2D(pairs, 0, 0, {nullptr, I, I}, {Bytes(block), I, I});
                  }),
              invalid);
    EXPECT_EQ(CheckMessages(
                  [&] {
                      ApplyElementProcessor3D(pairs, 0, 0, 0, {Bytes(block), I, I, I},
                                              {nullptr, I, I, I});
                  }),
              invalid);
    // The counterpart: a valid pointer must leave the message list empty.
    EXPECT_EQ(CheckMessages(
                  [&] {
                      ApplyElementProcessor1D(inplace, 1, {Bytes(block), I});
                  }),
              std::vector<std::string>{});
}

TEST(ElementProcessors, CopiesMoveBytesInTheirOrder)
{
    unsigned char src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const struct
    {
        const char* name;
        std::function<void(unsigned char*)> copy;
        std::vector<unsigned char> expected;
    } cases[] = {
        {"Copy_1",
         [&](unsigned char* d) { element_processors::Copy_1<unsigned char>().Process(d, src); },
         {1, 0, 0, 0}},
        {"Copy_N 3",
         [&](unsigned char* d) { element_processors::Copy_N<unsigned char>(3).Process(d, src); },
         {1, 2, 3, 0}},
        {"Copy_N 0",
         [&](unsigned char* d) { element_processors::Copy_N<unsigned char>(0).Process(d, src); },
         {0, 0, 0, 0}},
        {"Flipped 2",
         [&](unsigned char* d)
         { element_processors::Copy_FlippedOrder2<unsigned char>().Process(d, src); },
         {2, 1, 0, 0}},
        {"Flipped 3",
         [&](unsigned char* d)
         { element_processors::Copy_FlippedOrder3<unsigned char>().Process(d, src); },
         {3, 2, 1, 0}},
        {"Flipped 4",
         [&](unsigned char* d)
         { element_processors::Copy_FlippedOrder4<unsigned char>().Process(d, src); },
         {4, 3, 2, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Zeroed first, so the zeros expected after the copied bytes show where each copy stops
        // writing.
        unsigned char dst[4] = {};
        c.copy(dst);
        EXPECT_EQ(std::vector<unsigned char>(dst, dst + 4), c.expected);
    }

    // In place: a flipped copy onto its own source.
    unsigned char bytes[3] = {1, 2, 3};
    // The outer bytes must both be read before either is written. Copying one byte at a time would
    // store 3 in front, read it back for the last place and give 3, 2, 3.
    element_processors::Copy_FlippedOrder3<unsigned char>().Process(bytes, bytes);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 3), (std::vector<unsigned char>{3, 2, 1}));

    // Through the loop, with a whole-element copy of 16-bit words.
    unsigned short words[3] = {0x1111, 0x2222, 0x3333};
    unsigned short copies[3] = {};
    element_processors::Copy_1<unsigned short> copy;
    // Both strides are 2 bytes, the size of one word, so the last word is read and written at byte
    // offset 4.
    ApplyElementProcessor1D(copy, 3, {reinterpret_cast<unsigned char*>(copies), 2},
                            {reinterpret_cast<unsigned char*>(words), 2});
    EXPECT_EQ(copies[2], 0x3333);
}

TEST(ElementProcessors, FlipsSwapHalvesAndKeepTheMiddle)
{
    // Five rows of two 3-byte samples: rows 0..4 filled with their number.
    unsigned char image[5][6];
    for (int r = 0; r < 5; ++r)
        std::fill(image[r], image[r] + 6, static_cast<unsigned char>(r));
    element_processors::Swap_N<unsigned char> swap(3);
    // One side walks down from row 0 and the other up from row 4. With 5 / 2 = 2 steps, rows 0 and
    // 4 and then 1 and 3 trade places, and row 2 is left alone. Going through all five rows would
    // swap each pair back again.
    ApplyElementProcessor2D(swap, 5 / 2, 2, {&image[0][0], 6, 3}, {&image[4][0], -6, 3});
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(image[r][0], 4 - r) << "row " << r;

    // A 1-D flip of an odd count.
    unsigned char samples[5] = {1, 2, 3, 4, 5};
    element_processors::Swap_N<unsigned char> one(1);
    ApplyElementProcessor1D(one, 5 / 2, {samples, 1}, {samples + 4, -1});
    EXPECT_EQ(std::vector<unsigned char>(samples, samples + 5),
              (std::vector<unsigned char>{5, 4, 3, 2, 1}));
}

TEST(ElementProcessors, FillsWriteBytesAndNibbles)
{
    const struct
    {
        const char* name;
        std::function<void(unsigned char*)> apply;
        unsigned char expected;
    } cases[] = {
        {"fill",
         [](unsigned char* e)
         {
             element_processors::Process_Fill1<unsigned char> fill(0x3A);
             ApplyElementProcessor1D(fill, 4, {e, 1});
         },
         0x3A},
        {"high nibble",
         [](unsigned char* e)
         {
             sample_processors::Process_Fill1NibbleHigh fill(0x3A);
             ApplyElementProcessor1D(fill, 4, {e, 1});
         },
         0xAC},
        {"low nibble",
         [](unsigned char* e)
         {
             sample_processors::Process_Fill1NibbleLow fill(0x3A);
             ApplyElementProcessor1D(fill, 4, {e, 1});
         },
         0x5A},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The loops cover four of the five bytes; the fifth must keep 0x5C. The nibble cases place
        // the low half of 0x3A: 0xA replaces the 5 for 0xAC, or the C for 0x5A.
        unsigned char bytes[5] = {0x5C, 0x5C, 0x5C, 0x5C, 0x5C};
        c.apply(bytes);
        EXPECT_EQ(
            std::vector<unsigned char>(bytes, bytes + 5),
            (std::vector<unsigned char>{c.expected, c.expected, c.expected, c.expected, 0x5C}));
    }

    // A 2-D fill of a block inside a larger image.
    unsigned char image[3][4] = {};
    element_processors::Process_Fill1<unsigned char> fill(9);
    // The row stride is the full image width of 4, not the block width of 2, so the second row
    // starts at image[2][1].
    ApplyElementProcessor2D(fill, 2, 2, {&image[1][1], 4, 1});
    EXPECT_EQ(image[1][1] + image[1][2] + image[2][1] + image[2][2], 36);
    EXPECT_EQ(image[0][1] + image[1][0] + image[1][3] + image[2][0] + image[2][3], 0);
}

TEST(ElementProcessors, BitFieldsAndFloatClamps)
{
    // The mask applies to the value before the shift. In the second row 0xFF is cut to 0x1F and
    // moved up 5 bits to 0x03E0; in the third only the top four bits of 0x1234 change, giving
    // 0xA234.
    const struct
    {
        unsigned short target, value, mask, shift, expected;
    } fields[] = {
        {0xFFFF, 0, 0x1F, 5, 0xFC1F},
        {0x0000, 0xFF, 0x1F, 5, 0x03E0},
        {0x1234, 0xA, 0xF, 12, 0xA234},
        {0x0000, 1, 1, 15, 0x8000},
    };
    for (const auto& f : fields)
    {
        unsigned short target = f.target;
        SetBitField(target, f.value, f.mask, f.shift);
        EXPECT_EQ(target, f.expected);
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        float value, expected;
    } clamps[] = {{-1.0f, 0.0f}, {0.5f, 0.5f}, {2.0f, 1.0f}, {infinity, 1.0f}, {-infinity, 0.0f}};
    for (const auto& c : clamps)
    {
        float value = c.value;
        ClampFloat(value, 0.0f, 1.0f);
        EXPECT_EQ(value, c.expected) << c.value;
    }
    // NaN has to pass through the clamp unchanged. It stays out of the table because it never
    // compares equal, even to itself.
    float value = nan;
    ClampFloat(value, 0.0f, 1.0f);
    EXPECT_TRUE(std::isnan(value));
}

} // namespace
} // namespace quillomard
