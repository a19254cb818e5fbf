/*
 * Checks the free functions that make, clone, copy, convert, resample, flip and fill images. The
 * usual pattern is to build small images from known bytes, run one function and compare the
 * resulting bytes, so that stray writes show as well as wrong values. Bad arguments are expected
 * to produce check messages and leave the destination alone, whereas formats without a matching
 * worker or handler give null or false. The transfer tests differ in needing a
 * SignalOperationsManager, which their fixture keeps alive around each test.
 */
#include "basetools/exception.h"
#include "blockbytes.h"
#include "checkmessages.h"
#include "dataobjects/imageoperations.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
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
using testing_support::Counting;
using testing_support::MakeImage;
using testing_support::Raw;
using testing_support::Repeated;
using testing_support::RowOf;

using Messages = std::vector<std::string>;

// The tests do not use the manager by name. It has to exist while they run, because
// TransferSamples2D takes no manager argument and yet depends on registered handlers.
class ImageOperations : public testing::Test
{
protected:
    SignalOperationsManager m_registry;
};

// ---- Making and cloning ------------------------------------------------------------

template <typename T>
void ExpectManufactured(unsigned int byteSize)
{
    SCOPED_TRACE(byteSize);
    // 3 x 5 is not square, so swapped dimensions would show. The raw pointer returned is owned by
    // the caller, hence the immediate unique_ptr.
    const std::unique_ptr<ImageBase> image(ManufactureImage(Raw(byteSize), 3, 5));
    ASSERT_NE(image, nullptr);
    // The function returns the base type; the cast confirms that the concrete sample type has the
    // requested byte size.
    EXPECT_NE(dynamic_cast<Image<T>*>(image.get()), nullptr);
    EXPECT_EQ(image->GetSampleFormat(), Raw(byteSize));
    EXPECT_EQ(image->GetNumRows(), 3u);
    EXPECT_EQ(image->GetNumColumns(), 5u);
    EXPECT_EQ(BytesOf(*image), Bytes(15 * byteSize, 0));
}

TEST(ImageOperationsMaking, ManufacturedImagesFitTheFormatAndStartZeroed)
{
    ExpectManufactured<Sample8>(1);
    ExpectManufactured<Sample16>(2);
    ExpectManufactured<Sample24>(3);
    ExpectManufactured<Sample32>(4);
    ExpectManufactured<Sample48>(6);
    ExpectManufactured<Sample64>(8);
    ExpectManufactured<Sample96>(12);
    ExpectManufactured<Sample128>(16);

    // Sizes without a matching sample type give null instead of an image of some nearby size.
    for (const unsigned int size : {5u, 7u, 17u, 255u})
        EXPECT_EQ(ManufactureImage(Raw(size), 2, 2), nullptr) << size;
    // A zero dimension is not a failure: the result is an empty image that still carries its
    // format, unlike the null for an unsupported size.
    for (const auto& [rows, columns] : {std::pair{0u, 4u}, std::pair{4u, 0u}})
    {
        const std::unique_ptr<ImageBase> empty(ManufactureImage(e_sf_A8L8, rows, columns));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->GetSampleFormat(), e_sf_A8L8);
        EXPECT_EQ(empty->GetNumSamples(), 0u);
        EXPECT_EQ(empty->GetNumRows(), 0u);
        EXPECT_EQ(empty->GetNumColumns(), 0u);
    }
}

TEST(ImageOperationsMaking, ClonesKeepFormatSizeAndSamples)
{
    // 3 x 5 samples of 2 bytes take 30 bytes.
    const auto image = MakeImage(e_sf_A8L8, 3, 5, Counting(30));
    const std::unique_ptr<ImageBase> clone(CloneImage(*image));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(dynamic_cast<Image<Sample16>*>(clone.get()), nullptr);
    EXPECT_EQ(clone->GetSampleFormat(), e_sf_A8L8);
    EXPECT_EQ(clone->GetNumRows(), 3u);
    EXPECT_EQ(clone->GetNumColumns(), 5u);
    EXPECT_EQ(BytesOf(*clone), BytesOf(*image));
    // The clone must own a block of its own; sharing the source's would let changes to one image
    // reach the other.
    EXPECT_NE(clone->GetSamplesB(), image->GetSamplesB());

    // An empty image clones without a check firing.
    const auto empty = MakeImage(e_sf_L8, 0, 0);
    // Declared outside the lambda so that the clone outlives the message check and can be
    // inspected.
    std::unique_ptr<ImageBase> emptyClone;
    EXPECT_TRUE(CheckMessages([&] { emptyClone.reset(CloneImage(*empty)); }).empty());
    ASSERT_NE(emptyClone, nullptr);
    EXPECT_EQ(emptyClone->GetNumSamples(), 0u);
    EXPECT_EQ(emptyClone->GetSampleFormat(), e_sf_L8);

    // Four samples of 5 bytes fill the 20. An adapter can describe such a format, but no owning
    // image type fits it, so there is nothing to clone into and the result is null.
    unsigned char memory[20] = {};
    ImageBaseFromExternalStorageAdapter view(Raw(5));
    view.SetExternalStorage(memory, 2, 2);
    EXPECT_EQ(CloneImage(view), nullptr);
}

// ---- Block copies ------------------------------------------------------------------

// The L8 source of the copy table:
//   1 2 3
//   4 5 6
//   7 8 9
struct BlockCase
{
    const char* name;
    // Width of the destination in the two-image test, where the height is fixed at 3. The
    // one-image test works on a 4 x 4 image and does not read this field.
    unsigned int destinationColumns;
    // A count of 0 stands for the full extent of that axis; the tables combine it with offsets of
    // 0 on the same axis.
    unsigned int rowCount, columnCount, destinationRow, destinationColumn, sourceRow, sourceColumn;
    // Mirrors the order of the rows within the block. Columns keep their order and the block keeps
    // its place in the destination.
    bool reverseRows;
    Bytes expected;
};

TEST(ImageOperationsCopying, BlocksBetweenImages)
{
    // The 2x2 block at (1, 1) is 5 6 over 8 9. Placed at (0, 3) of a 3 x 5 image, it lands at
    // indices 3, 4 and 8, 9. Reversed at (1, 0), 8 9 comes first, at 5 and 6, and 5 6 follows at
    // 10 and 11.
    const BlockCase cases[] = {
        {"whole image", 3, 0, 0, 0, 0, 0, 0, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"whole image reversed", 3, 0, 0, 0, 0, 0, 0, true, {7, 8, 9, 4, 5, 6, 1, 2, 3}},
        {"2x2 from (1, 1) to (0, 3)",
         5,
         2,
         2,
         0,
         3,
         1,
         1,
         false,
         {0, 0, 0, 5, 6, 0, 0, 0, 8, 9, 0, 0, 0, 0, 0}},
        {"2x2 from (1, 1) to (1, 0) reversed",
         5,
         2,
         2,
         1,
         0,
         1,
         1,
         true,
         {0, 0, 0, 0, 0, 8, 9, 0, 0, 0, 5, 6, 0, 0, 0}},
        {"all rows of two columns",
         4,
         0,
         2,
         0,
         1,
         0,
         1,
         false,
         {0, 2, 3, 0, 0, 5, 6, 0, 0, 8, 9, 0}},
    };
    const auto source = MakeImage(e_sf_L8, 3, 3, Counting(9));
    for (const BlockCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh zeroed destination, so a write outside the block shows up as a
        // nonzero byte.
        const auto destination = MakeImage(e_sf_L8, 3, c.destinationColumns);
        EXPECT_TRUE(CheckMessages(
                        [&]
                        {
                            CopySamples2D(*destination, *source, c.rowCount, c.columnCount,
                                          c.destinationRow, c.destinationColumn, c.sourceRow,
                                          c.sourceColumn, c.reverseRows);
                        })
                        .empty());
        EXPECT_EQ(BytesOf(*destination), c.expected);
    }

    // Samples of four bytes move whole.
    const auto wide = MakeImage(e_sf_A8R8G8B8, 2, 3, Counting(24));
    const auto narrow = MakeImage(e_sf_A8R8G8B8, 2, 2);
    // One row of two samples from (1, 1): the source offset is (1 * 3 + 1) * 4 = 16, where the
    // value 17 lies. The second row of the destination stays zero.
    CopySamples2D(*narrow, *wide, 1, 2, 0, 0, 1, 1, false);
    EXPECT_EQ(BytesOf(*narrow), (Bytes{17, 18, 19, 20, 21, 22, 23, 24, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Within one image of
//    1  2  3  4
//    5  6  7  8
//    9 10 11 12
//   13 14 15 16
TEST(ImageOperationsCopying, BlocksWithinOneImageReadTheSourceFirst)
{
    // The blocks overlap, and no single copying order serves all cases. Moving rows down from the
    // top would read row 1 after it was overwritten and repeat 1 2 3 4; moving up from the bottom
    // fails in the same way. In the reversals rows trade places, so either order loses data unless
    // it is saved first. With three rows moved down and reversed, row 1 receives the old row 2,
    // row 2 the old row 1 and row 3 the old row 0.
    const BlockCase cases[] = {
        {"three whole rows down",
         4,
         3,
         0,
         1,
         0,
         0,
         0,
         false,
         {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"3x3 down and right",
         4,
         3,
         3,
         1,
         1,
         0,
         0,
         false,
         {1, 2, 3, 4, 5, 1, 2, 3, 9, 5, 6, 7, 13, 9, 10, 11}},
        {"3x3 up and left",
         4,
         3,
         3,
         0,
         0,
         1,
         1,
         false,
         {6, 7, 8, 4, 10, 11, 12, 8, 14, 15, 16, 12, 13, 14, 15, 16}},
        {"whole image reversed in place",
         4,
         0,
         0,
         0,
         0,
         0,
         0,
         true,
         {13, 14, 15, 16, 9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
        {"three rows down, reversed",
         4,
         3,
         0,
         1,
         0,
         0,
         0,
         true,
         {1, 2, 3, 4, 9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
    };
    for (const BlockCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The copy changes the image it reads from, so each case starts from a new one.
        const auto image = MakeImage(e_sf_L8, 4, 4, Counting(16));
        CopySamples2D(*image, *image, c.rowCount, c.columnCount, c.destinationRow,
                      c.destinationColumn, c.sourceRow, c.sourceColumn, c.reverseRows);
        EXPECT_EQ(BytesOf(*image), c.expected);
    }
}

TEST(ImageOperationsCopying, BlocksOutsideAnImageAreRefused)
{
    const auto source = MakeImage(e_sf_L8, 3, 3, Counting(9));
    const auto destination = MakeImage(e_sf_L8, 3, 5);
    const auto empty = MakeImage(e_sf_L8, 0, 0);
    struct Case
    {
        std::function<void()> copy;
        Messages messages;
    };
    // A block is refused when offset plus count passes the extent: 1 + 3 exceeds 3 rows, 3 + 3
    // exceeds 5 columns. The count 0xFFFFFFFF at destination row 2 guards the arithmetic, since a
    // 32-bit sum would wrap to 1 and seem to fit. With an empty image the emptiness message comes
    // first and the range messages still follow.
    const Case cases[] = {
        {[&] { CopySamples2D(*destination, *source, 3, 2, 1, 0, 0, 0, false); },
         {"Destination-row-offset/row-count out of range."}},
        {[&] { CopySamples2D(*destination, *source, 2, 3, 0, 3, 0, 0, false); },
         {"Destination-column-offset/column-count out of range."}},
        {[&] { CopySamples2D(*destination, *source, 2, 2, 0, 0, 2, 0, false); },
         {"Source-row-offset/row-count out of range."}},
        {[&] { CopySamples2D(*destination, *source, 2, 2, 0, 0, 0, 2, false); },
         {"Source-column-offset/column-count out of range."}},
        {[&] { CopySamples2D(*destination, *source, 0xFFFFFFFFu, 1, 2, 0, 0, 0, false); },
         {"Destination-row-offset/row-count out of range.",
          "Source-row-offset/row-count out of range."}},
        {[&] { CopySamples2D(*empty, *source, 1, 1, 0, 0, 0, 0, false); },
         {"Destination is empty.", "Destination-row-offset/row-count out of range.",
          "Destination-column-offset/column-count out of range."}},
        {[&] { CopySamples2D(*destination, *empty, 1, 1, 0, 0, 0, 0, false); },
         {"Source is empty.", "Source-row-offset/row-count out of range.",
          "Source-column-offset/column-count out of range."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.messages.front());
        EXPECT_EQ(CheckMessages(c.copy), Asserted(c.messages));
        // The destination is shared by the cases, so it has to be untouched after each refusal for
        // the next one to mean anything.
        EXPECT_EQ(BytesOf(*destination), Bytes(15, 0));
    }

    // Formats of one byte size: reported, and the bytes copied as they are.
    const auto alpha = MakeImage(e_sf_A8, 3, 3);
    EXPECT_EQ(CheckMessages([&] { CopySamples2D(*alpha, *source, 0, 0, 0, 0, 0, 0, false); }),
              Asserted({"Sample-format mismatch."}));
    EXPECT_EQ(BytesOf(*alpha), Counting(9));
    // Of different sizes: refused in every variant.
    const auto wide = MakeImage(e_sf_A8L8, 3, 3);
    EXPECT_EQ(CheckMessages([&] { CopySamples2D(*wide, *source, 0, 0, 0, 0, 0, 0, false); }),
              Asserted({"Sample-format mismatch."}));
    EXPECT_EQ(BytesOf(*wide), Bytes(18, 0));
}

// ---- Transfers ---------------------------------------------------------------------

TEST_F(ImageOperations, TransfersConvertThroughTheRegistry)
{
    const auto luminance = MakeImage(e_sf_L8, 2, 3, {10, 20, 30, 40, 50, 60});
    // Starts at 0 x 0, so its later 2 x 3 size can come only from the resizing requested by the
    // last argument.
    const auto colour = MakeImage(e_sf_X8R8G8B8, 0, 0);
    EXPECT_TRUE(TransferSamples2D(*colour, *luminance, true));
    EXPECT_EQ(colour->GetNumRows(), 2u);
    EXPECT_EQ(colour->GetNumColumns(), 3u);
    // The fourth byte, which the handler leaves alone, reads opaque.
    EXPECT_EQ(RowOf(*colour, 1), (Bytes{40, 40, 40, 255, 50, 50, 50, 255, 60, 60, 60, 255}));

    // Without resizing, into a destination of the same size.
    const auto back = MakeImage(e_sf_L8, 2, 3);
    // Each grey value was written to all three colour bytes, so converting back restores the
    // original exactly.
    EXPECT_TRUE(TransferSamples2D(*back, *colour, false));
    EXPECT_EQ(BytesOf(*back), BytesOf(*luminance));

    // No handler: false, even with resizing asked, and the destination keeps its size.
    const auto packed = MakeImage(e_sf_A4R4G4B4, 1, 1, {0x12, 0x34});
    const auto other = MakeImage(e_sf_A1R5G5B5, 2, 3);
    EXPECT_FALSE(TransferSamples2D(*packed, *other, true));
    EXPECT_EQ(packed->GetNumRows(), 1u);
    EXPECT_EQ(packed->GetNumColumns(), 1u);
    EXPECT_EQ(BytesOf(*packed), (Bytes{0x12, 0x34}));

    // Sizes that differ without resizing: reported, nothing written.
    const auto small = MakeImage(e_sf_L8, 1, 3, {7, 7, 7});
    // Starts as true so that the final false must come from the call.
    bool result = true;
    EXPECT_EQ(CheckMessages([&] { result = TransferSamples2D(*small, *luminance, false); }),
              Asserted({"Dimensions mismatch."}));
    EXPECT_FALSE(result);
    EXPECT_EQ(BytesOf(*small), (Bytes{7, 7, 7}));
}

TEST_F(ImageOperations, AViewOfCallerMemoryCannotBeResized)
{
    unsigned char memory[4] = {1, 2, 3, 4};
    ImageBaseFromExternalStorageAdapter view(e_sf_L8);
    view.SetExternalStorage(memory, 2, 2);
    // The source has the same 2 x 2 size as the view, so the exception below comes from asking for
    // a resize at all, not from a difference in size. The adapter refuses reservations even when
    // nothing would change.
    const auto source = MakeImage(e_sf_L8, 2, 2, {5, 6, 7, 8});
    EXPECT_THROW(TransferSamples2D(view, *source, true), InvalidUsageException);
    EXPECT_EQ(view.GetSamplesB(), memory);
    EXPECT_EQ(BytesOf(view), (Bytes{1, 2, 3, 4}));
    // Without resizing the view is written in place.
    EXPECT_TRUE(TransferSamples2D(view, *source, false));
    EXPECT_EQ(BytesOf(view), (Bytes{5, 6, 7, 8}));
}

// ---- Resampling --------------------------------------------------------------------

TEST(ImageOperationsResampling, NearestTwoByTwoToOneTakesTheLastSample)
{
    for (const unsigned int byteSize : {1u, 2u, 3u, 4u, 8u})
    {
        SCOPED_TRACE(byteSize);
        const auto source = MakeImage(Raw(byteSize), 2, 2, Counting(4 * byteSize));
        const auto destination = MakeImage(Raw(byteSize), 1, 1);
        EXPECT_TRUE(Resample2D(*destination, *source, e_rf_nearest));
        // The single destination sample is equally far from all four source samples, and the tie
        // goes to the higher row and column. That sample starts at byte 3 * byteSize and the
        // values count from 1: at 3 bytes a sample, the result is 10, 11, 12.
        EXPECT_EQ(BytesOf(*destination), Counting(byteSize, 1 + 3 * byteSize));
    }
    // Same size: the identity.
    const auto source = MakeImage(e_sf_A8L8, 3, 4, Counting(24));
    const auto same = MakeImage(e_sf_A8L8, 3, 4);
    // The worker is called directly here, without the dispatcher that picks it by filter.
    Resample2D_Nearest(*same, *source);
    EXPECT_EQ(BytesOf(*same), BytesOf(*source));
}

TEST(ImageOperationsResampling, LinearBlendsFourSamplesWithEqualWeights)
{
    const auto source = MakeImage(e_sf_L8, 2, 2, {10, 20, 30, 40});
    const auto destination = MakeImage(e_sf_L8, 1, 1);
    EXPECT_TRUE(Resample2D(*destination, *source, e_rf_linear));
    // (10 + 20 + 30 + 40) / 4 = 25.
    EXPECT_EQ(BytesOf(*destination), (Bytes{25}));

    // The byte worker blends only its run of bytes.
    const auto colour = MakeImage(e_sf_A8R8G8B8, 2, 2,
                                  {0, 10, 100, 1, 0, 20, 100, 2, 0, 30, 200, 3, 0, 40, 200, 4});
    const auto blended = MakeImage(e_sf_A8R8G8B8, 1, 1, {9, 9, 9, 9});
    // The arguments are byte offset 1 and byte count 2. Byte 1 averages 10, 20, 30, 40 to 25 and
    // byte 2 averages 100, 100, 200, 200 to 150, while the 9s in bytes 0 and 3 stay.
    Resample2D_Linear_NBytes(*blended, *colour, 1, 2);
    EXPECT_EQ(BytesOf(*blended), (Bytes{9, 25, 150, 9}));

    // The float worker: only the second of two floats per sample.
    auto floats = [](std::initializer_list<float> values)
    {
        Bytes bytes;
        for (const float value : values)
        {
            const auto word = std::bit_cast<std::uint32_t>(value);
            // Lowest byte first, the memory layout of a float on a little-endian machine: 0.5f, or
            // 0x3F000000, becomes 00 00 00 3F.
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<unsigned char>(word >> shift));
        }
        return bytes;
    };
    const auto pairs =
        MakeImage(Raw(8), 2, 2, floats({9.0f, 0.0f, 9.0f, 1.0f, 9.0f, 2.0f, 9.0f, 3.0f}));
    const auto blendedPair = MakeImage(Raw(8), 1, 1, floats({-1.0f, -1.0f}));
    // Component offset 1, one component. The second floats 0, 1, 2, 3 average to 1.5, which a
    // float holds exactly, so comparing bytes is sound. The 9s must not leak in and the first -1
    // must remain.
    Resample2D_Linear_NFloats(*blendedPair, *pairs, 1, 1);
    EXPECT_EQ(BytesOf(*blendedPair), floats({-1.0f, 1.5f}));
}

TEST(ImageOperationsResampling, LinearFormatsAndTheFourthByteOfX8R8G8B8)
{
    struct Case
    {
        eSampleFormat format;
        Bytes sample; // every source sample
        // False means that the dispatcher has no linear worker for the format: it returns false
        // and leaves the destination as it was.
        bool handled;
    };
    // The choice goes by format and not by byte size: L8 is handled but a raw one-byte format is
    // not, and A8R8G8B8 is handled but a raw four-byte one is not. A new format therefore needs
    // its own entry in the dispatcher before it can be blended.
    const Case cases[] = {
        {e_sf_L8, {77}, true},
        {e_sf_A8, {77}, true},
        {e_sf_A8L8, {77, 88}, true},
        {e_sf_A8R8G8B8, {1, 2, 3, 4}, true},
        {e_sf_A4R4G4B4, {0x34, 0x12}, true},
        {e_sf_A1R5G5B5, {0x21, 0x84}, true},
        {e_sf_FP32NormL, {0x00, 0x00, 0x00, 0x3F}, true}, // 0.5f
        {e_sf_FP32NormA, {0x00, 0x00, 0x40, 0x3F}, true}, // 0.75f
        {Raw(1), {5}, false},
        {Raw(4), {1, 2, 3, 4}, false},
        {Raw(16), Bytes(16, 3), false},
        {static_cast<eSampleFormat>(0x04000077), {1, 2, 3, 4}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(sample_formats::MapSampleFormatToName(c.format) + " " +
                     std::to_string(c.format));
        const auto source = MakeImage(c.format, 2, 2, Repeated(c.sample, 4));
        // 0xEE occurs in none of the samples above, so an untouched destination cannot be mistaken
        // for a blended one.
        const Bytes before(c.sample.size(), 0xEE);
        const auto destination = MakeImage(c.format, 1, 1, before);
        EXPECT_EQ(Resample2D(*destination, *source, e_rf_linear), c.handled);
        // A uniform source blends to itself.
        EXPECT_EQ(BytesOf(*destination), c.handled ? c.sample : before);
    }

    const auto source = MakeImage(e_sf_X8R8G8B8, 2, 2, Repeated({10, 20, 30, 40}, 4));
    // The fourth byte differs from the source's 40 on purpose. For this format only the first
    // three bytes are blended, so 99 must survive, whereas A8R8G8B8 above has all four written.
    const auto destination = MakeImage(e_sf_X8R8G8B8, 2, 1, Repeated({1, 2, 3, 99}, 2));
    EXPECT_TRUE(Resample2D(*destination, *source, e_rf_linear));
    EXPECT_EQ(BytesOf(*destination), Repeated({10, 20, 30, 99}, 2));

    // Any other filter.
    EXPECT_FALSE(Resample2D(*destination, *source, static_cast<eResampleFilter>(2)));
    EXPECT_EQ(BytesOf(*destination), Repeated({10, 20, 30, 99}, 2));
}

TEST(ImageOperationsResampling, ChecksOfTheDispatcherAndTheWorkers)
{
    const auto l8 = MakeImage(e_sf_L8, 2, 2, {1, 2, 3, 4});
    const auto a8 = MakeImage(e_sf_A8, 1, 1);
    const auto empty = MakeImage(e_sf_L8, 0, 0);
    const auto emptyA8 = MakeImage(e_sf_A8, 0, 0);
    const auto argb = MakeImage(e_sf_A8R8G8B8, 2, 2);
    const auto argbDestination = MakeImage(e_sf_A8R8G8B8, 1, 1);
    const auto floats = MakeImage(Raw(8), 2, 2);
    const auto floatsDestination = MakeImage(Raw(8), 1, 1);
    bool result = true;
    struct Case
    {
        std::function<void()> call;
        Messages messages;
    };
    // Count and offset are judged separately. For 4-byte samples, 5 bytes at offset 0 fail both
    // checks, while 3 bytes at offset 2 fail just the offset check, because 2 + 3 passes 4. An
    // 8-byte sample holds two floats, so the same pattern appears with 3 components at 0 and 1 at
    // 2. The packed workers require 2-byte samples and are given 4-byte and 1-byte ones; the last
    // case shows that emptiness and size are both reported.
    const Case cases[] = {
        {[&] { result = Resample2D(*empty, *l8, e_rf_nearest); }, {"Destination is empty."}},
        {[&] { result = Resample2D(*a8, *emptyA8, e_rf_linear); }, {"Source is empty."}},
        {[&] { result = Resample2D(*a8, *argb, e_rf_nearest); }, {"Sample-format mismatch."}},
        {[&] { Resample2D_Linear_NBytes(*argbDestination, *argb, 0, 5); },
         {"Num-bytes-per-sample out of range.", "Byte-offset out of range."}},
        {[&] { Resample2D_Linear_NBytes(*argbDestination, *argb, 2, 3); },
         {"Byte-offset out of range."}},
        {[&] { Resample2D_Linear_NFloats(*floatsDestination, *floats, 0, 3); },
         {"Num-components-per-sample out of range.", "Component-offset out of range."}},
        {[&] { Resample2D_Linear_NFloats(*floatsDestination, *floats, 2, 1); },
         {"Component-offset out of range."}},
        {[&] { Resample2D_Linear_PackedSample_UShort4444(*argbDestination, *argb); },
         {"Invalid sample-format size."}},
        {[&] { Resample2D_Linear_PackedSample_UShort1555(*empty, *l8); },
         {"Destination is empty.", "Invalid sample-format size."}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.messages.front());
        EXPECT_EQ(CheckMessages(c.call), Asserted(c.messages));
    }
    EXPECT_FALSE(result);
    // After the refused calls the destinations must still hold the zeros they were made with.
    EXPECT_EQ(BytesOf(*a8), (Bytes{0}));
    EXPECT_EQ(BytesOf(*argbDestination), Bytes(4, 0));
    EXPECT_EQ(BytesOf(*floatsDestination), Bytes(8, 0));
}

// ---- Flips, fills and checkerboards ------------------------------------------------

TEST(ImageOperationsFlipping, RowsAndColumnsMirrorInPlace)
{
    const auto rows = MakeImage(e_sf_A8L8, 3, 2, Counting(12));
    FlipRows(*rows);
    // A row is two samples, 4 bytes. The outer rows swap whole and the middle row stays put;
    // flipping again restores the image.
    EXPECT_EQ(BytesOf(*rows), (Bytes{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
    FlipRows(*rows);
    EXPECT_EQ(BytesOf(*rows), Counting(12));

    const auto columns = MakeImage(e_sf_A8L8, 2, 3, Counting(12));
    FlipColumns(*columns);
    // Columns mirror by sample, not by byte: the pair 5 6 moves to the front with its bytes in
    // order, and the middle pair 3 4 stays.
    EXPECT_EQ(BytesOf(*columns), (Bytes{5, 6, 3, 4, 1, 2, 11, 12, 9, 10, 7, 8}));

    // With an even count there is no middle row or column to leave alone. The column flip turns
    // the last row into 16 15 14 13, and the row flip then brings that row to the top.
    const auto even = MakeImage(e_sf_L8, 4, 4, Counting(16));
    FlipColumns(*even);
    EXPECT_EQ(RowOf(*even, 3), (Bytes{16, 15, 14, 13}));
    FlipRows(*even);
    EXPECT_EQ(RowOf(*even, 0), (Bytes{16, 15, 14, 13}));

    // One row or one column: nothing to mirror on that axis; empty: nothing at all.
    const auto line = MakeImage(e_sf_L8, 1, 3, {1, 2, 3});
    FlipRows(*line);
    EXPECT_EQ(BytesOf(*line), (Bytes{1, 2, 3}));
    const auto column = MakeImage(e_sf_L8, 3, 1, {1, 2, 3});
    FlipColumns(*column);
    EXPECT_EQ(BytesOf(*column), (Bytes{1, 2, 3}));
    const auto empty = MakeImage(e_sf_L8, 0, 0);
    EXPECT_TRUE(CheckMessages(
                    [&]
                    {
                        FlipRows(*empty);
                        FlipColumns(*empty);
                    })
                    .empty());
}

TEST(ImageOperationsFilling, OneByteOfEverySampleOfABlock)
{
    const auto image = MakeImage(e_sf_A8L8, 3, 4);
    // The arguments are byte offset, value, first row, row count, first column, column count. Rows
    // 1 to 2 and columns 2 to 3 are filled; sample 2 of a row starts at byte 4, so its byte 1 is
    // byte 5, and that of sample 3 is byte 7.
    FillBlock(*image, 1, 9, 1, 2, 2, 2);                      // ends at the last row and column
    EXPECT_EQ(BytesOf(*image), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, //
                                      0, 0, 0, 0, 0, 9, 0, 9, //
                                      0, 0, 0, 0, 0, 9, 0, 9}));

    // The image is reused below, and each refused fill has to leave exactly these bytes.
    const auto untouched = BytesOf(*image);
    struct Case
    {
        unsigned int byteOffset, firstRow, rowCount, firstColumn, columnCount;
        const char* message;
    };
    // In this 3 x 4 image, 1 + 3 rows and 3 + 2 columns run past the end. A start at row 3 or
    // column 4 is refused even with a count of 0, so an empty block must still begin inside the
    // image. Row 1 plus 0xFFFFFFFF would wrap to 0 in 32 bits and must not pass. Byte offset 2
    // lies beyond a 2-byte sample.
    const Case cases[] = {
        {0, 1, 3, 0, 1, "Block-indices out of range"},
        {0, 0, 1, 3, 2, "Block-indices out of range"},
        {0, 3, 0, 0, 1, "Block-indices out of range"},
        {0, 0, 1, 4, 0, "Block-indices out of range"},
        {0, 1, 0xFFFFFFFFu, 0, 1, "Block-indices out of range"},
        {2, 0, 1, 0, 1, "Byte-offset out of range."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(CheckMessages(
                      [&] {
                          FillBlock(*image, c.byteOffset, 5, c.firstRow, c.rowCount, c.firstColumn,
                                    c.columnCount);
                      }),
                  Asserted({c.message}));
        EXPECT_EQ(BytesOf(*image), untouched);
    }
}

TEST(ImageOperationsFilling, CheckerboardsOfBytes)
{
    const unsigned char A = 1, B = 2;
    const auto board = MakeImage(e_sf_L8, 8, 8);
    // Cells are 2 rows high and 4 columns wide. A sample takes the first value when row / 2 +
    // column / 4 is even: row 3, column 0 gives 1 and so the second value, row 3, column 4 gives 2
    // and so the first.
    GenerateCheckerboard(*board, 0, A, B, 2, 4);
    const Bytes rowA{A, A, A, A, B, B, B, B};
    const Bytes rowB{B, B, B, B, A, A, A, A};
    const Bytes expectedRows[] = {rowA, rowA, rowB, rowB, rowA, rowA, rowB, rowB};
    for (unsigned int r = 0; r < 8; ++r)
        EXPECT_EQ(RowOf(*board, r), expectedRows[r]) << r;

    // Cells of 0 are cells of 1: sample-wise alternation, here in byte 1 only.
    const auto fine = MakeImage(e_sf_A8L8, 2, 3, Bytes(12, 7));
    GenerateCheckerboard(*fine, 1, A, B, 0, 0);
    EXPECT_EQ(BytesOf(*fine), (Bytes{7, A, 7, B, 7, A, 7, B, 7, A, 7, B}));

    // Cells larger than the image: one colour.
    const auto whole = MakeImage(e_sf_L8, 2, 2);
    GenerateCheckerboard(*whole, 0, A, B, 5, 5);
    EXPECT_EQ(BytesOf(*whole), Bytes(4, A));

    // Both values are B, so a write at any position would change the board of As.
    EXPECT_EQ(CheckMessages([&] { GenerateCheckerboard(*whole, 1, B, B, 1, 1); }),
              Asserted({"Byte-offset out of range."}));
    EXPECT_EQ(BytesOf(*whole), Bytes(4, A));
    // An empty image is passed over without a message, unlike in CopySamples2D, which reports it.
    const auto empty = MakeImage(e_sf_L8, 0, 0);
    EXPECT_TRUE(CheckMessages([&] { GenerateCheckerboard(*empty, 0, A, B, 1, 1); }).empty());
}

TEST(ImageOperationsFilling, CheckerboardsOfColoursLeaveAlpha)
{
    // The alphas 11 and 22 differ from the 77 already in the image, so copying either of them
    // would be noticed.
    const color4b red(200, 0, 0, 11), blue(0, 0, 250, 22);
    const auto board = MakeImage(e_sf_A8R8G8B8, 2, 2, Repeated({1, 2, 3, 77}, 4));
    GenerateCheckerboard(*board, 0, red, blue, 1, 1);
    // Colours are stored blue, green, red: red becomes 0, 0, 200 and blue 250, 0, 0. The second
    // row starts with the other colour.
    EXPECT_EQ(BytesOf(*board), (Bytes{0, 0, 200, 77, 250, 0, 0, 77, //
                                      250, 0, 0, 77, 0, 0, 200, 77}));

    // At a triplet offset of 1 the bytes 1 to 3 take blue, green, red.
    const auto shifted = MakeImage(e_sf_A8R8G8B8, 1, 2, Repeated({5, 6, 7, 8}, 2));
    GenerateCheckerboard(*shifted, 1, red, blue, 1, 1);
    EXPECT_EQ(BytesOf(*shifted), (Bytes{5, 0, 0, 200, 5, 250, 0, 0}));

    // Three bytes from offset 2 would end at 5, past the 4-byte sample.
    EXPECT_EQ(CheckMessages([&] { GenerateCheckerboard(*shifted, 2, red, blue, 1, 1); }),
              Asserted({"Triplet-offset out of range."}));
    // A 2-byte sample cannot hold a triplet, so even offset 0 is out of range.
    const auto grey = MakeImage(e_sf_A8L8, 1, 1, {4, 4});
    EXPECT_EQ(CheckMessages([&] { GenerateCheckerboard(*grey, 0, red, blue, 1, 1); }),
              Asserted({"Triplet-offset out of range."}));
    EXPECT_EQ(BytesOf(*shifted), (Bytes{5, 0, 0, 200, 5, 250, 0, 0}));
    EXPECT_EQ(BytesOf(*grey), (Bytes{4, 4}));
}

} // namespace
} // namespace quillomard
