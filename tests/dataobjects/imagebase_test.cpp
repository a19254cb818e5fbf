/*
 * Pins how an image's rows, columns, row byte size and sample block change together when storage
 * is created, re-shaped, replaced, released or refused. The same object is driven through the
 * two-dimensional interface and through SignalBase, which deals in a bare sample count, so both
 * views have to stay consistent. Later tests put caller memory behind an adapter that may describe
 * the block but not manage it. Failed range checks are gathered with CheckMessages and compared as
 * message lists, while impossible requests must throw and leave the earlier state intact.
 */
#include "basetools/exception.h"
#include "checkmessages.h"
#include "dataobjects/imagebase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;

TEST(Image, CreationSetsBothDimensionsOrNeither)
{
    // A zero in either dimension collapses both: 4 x 0 must report 0 x 0, not keep the 4. Row byte
    // size is columns times the 4 bytes of a sample, so 3 columns give 12.
    const struct
    {
        unsigned int rows, columns;
        unsigned int expectedRows, expectedColumns, rowByteSize, samples;
    } cases[] = {
        {2, 3, 2, 3, 12, 6}, {4, 0, 0, 0, 0, 0}, {0, 7, 0, 0, 0, 0},
        {1, 1, 1, 1, 4, 1},  {3, 2, 3, 2, 8, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.columns);
        const Image<Sample32> image(e_sf_A8R8G8B8, c.rows, c.columns);
        EXPECT_EQ(image.GetNumRows(), c.expectedRows);
        EXPECT_EQ(image.GetNumColumns(), c.expectedColumns);
        EXPECT_EQ(image.GetRowByteSize(), c.rowByteSize);
        EXPECT_EQ(image.GetNumSamples(), c.samples);
        EXPECT_EQ(image.GetTotalByteSize(), 4 * c.samples);
        EXPECT_EQ(image.GetSamplesB() == nullptr, c.samples == 0);
        EXPECT_EQ(image.GetSampleFormat(), e_sf_A8R8G8B8);
    }
}

TEST(Image, ReservationsReshapeOrReplace)
{
    Image<Sample32> image(e_sf_X8R8G8B8, 2, 3);
    // Kept to tell a re-shape, which leaves the block where it is, from a replacement.
    unsigned char* const block = image.GetSamplesB();
    // 2 x 3 samples of 4 bytes make 24; numbering them lets the last byte, 23, show that contents
    // survive the re-shape.
    for (unsigned int i = 0; i < 24; ++i)
        block[i] = static_cast<unsigned char>(i);

    image.ReserveSampleStorage(3, 2); // same count: a re-shape
    EXPECT_EQ(image.GetNumRows(), 3u);
    EXPECT_EQ(image.GetNumColumns(), 2u);
    EXPECT_EQ(image.GetRowByteSize(), 8u);
    EXPECT_EQ(image.GetSamplesB(), block);
    EXPECT_EQ(image.GetSamplesB()[23], 23);

    // The base reference reaches the overload that takes one count. Six samples become 1 x 6, a
    // row of 6 * 4 = 24 bytes, and since the count is unchanged the block stays.
    SignalBase& signal = image;
    signal.ReserveSampleStorage(6); // through the signal interface: one row
    EXPECT_EQ(image.GetNumRows(), 1u);
    EXPECT_EQ(image.GetNumColumns(), 6u);
    EXPECT_EQ(image.GetRowByteSize(), 24u);
    EXPECT_EQ(image.GetSamplesB(), block);

    // 16 samples no longer match the 6 held, so the old pointer is not compared from here on.
    // Writing all 64 bytes exercises the full extent of the new block.
    image.ReserveSampleStorage(4, 4);
    EXPECT_EQ(image.GetNumSamples(), 16u);
    EXPECT_EQ(image.GetTotalByteSize(), 64u);
    std::memset(image.GetSamplesB(), 0, 64);

    // Reserving with a zero dimension acts as a release: the 7 is dropped and the pointer becomes
    // null.
    image.ReserveSampleStorage(0, 7);
    EXPECT_EQ(image.GetNumRows(), 0u);
    EXPECT_EQ(image.GetNumColumns(), 0u);
    EXPECT_EQ(image.GetSamplesB(), nullptr);

    // Storage is reserved again so that the release has something to drop. Releasing through the
    // signal interface must also reset rows and columns, which that interface does not know.
    image.ReserveSampleStorage(2, 2);
    signal.ReleaseSampleStorage();
    EXPECT_EQ(image.GetNumRows(), 0u);
    EXPECT_EQ(image.GetNumColumns(), 0u);
    EXPECT_EQ(image.GetRowByteSize(), 0u);
    EXPECT_EQ(image.GetSamplesB(), nullptr);
}

TEST(Image, SamplesAreAddressedRowAfterRow)
{
    Image<Sample32> image(e_sf_A8R8G8B8, 2, 3);
    const ImageBase& constant = image;
    // Byte offset is (row * columns + column) * 4, here (1 * 3 + 2) * 4 = 20.
    EXPECT_EQ(image.SampleB(1, 2), image.GetSamplesB() + 20);
    EXPECT_EQ(constant.SampleB(1, 0), image.GetSamplesB() + 12);
    EXPECT_EQ(constant.SampleB(4), image.GetSamplesB() + 16); // the signal view
    // GetSamples is typed, so this offset counts samples: 1 * 3 + 1 = 4.
    EXPECT_EQ(&image.Sample(1, 1), image.GetSamples() + 4);

    const Image<Sample8> l8(e_sf_L8, 2, 3);
    const Image<Sample32> argb(e_sf_A8R8G8B8, 2, 3);
    const Image<Sample32> turned(e_sf_A8R8G8B8, 3, 2);
    // Dimensions are compared without regard to sample format. Through SignalBase the comparison
    // falls back to the count, so 2 x 3 matches 3 x 2.
    EXPECT_TRUE(l8.CheckDimensionMatch(argb));
    EXPECT_FALSE(argb.CheckDimensionMatch(turned));
    EXPECT_TRUE(static_cast<const SignalBase&>(argb).CheckDimensionMatch(turned));
}

TEST(Image, ElementAccessIsRangeCheckedInTheDebugVariant)
{
    Image<Sample32> empty(e_sf_A8R8G8B8, 0, 0);
    // The emptiness check does not end the checking; both index checks still report, and the
    // result is null.
    EXPECT_EQ(CheckMessages([&] { EXPECT_EQ(empty.SampleB(0, 0), nullptr); }),
              Asserted({"Accessing 0x0 image.", "Row-index out of range.",
                        "Column-index out of range."}));

    Image<Sample32> image(e_sf_A8R8G8B8, 2, 3);
    // Row and column are checked separately, row first. (0, 3) is refused although linear index 3
    // lies within the six samples.
    const struct
    {
        unsigned int row, column;
        std::vector<std::string> messages;
    } cases[] = {
        {0, 0, {}},
        {1, 2, {}},
        {2, 0, Asserted({"Row-index out of range."})},
        {0, 3, Asserted({"Column-index out of range."})},
        {5, 9, Asserted({"Row-index out of range.", "Column-index out of range."})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.row << ", " << c.column);
        EXPECT_EQ(CheckMessages([&] { static_cast<void>(image.SampleB(c.row, c.column)); }),
                  c.messages);
        EXPECT_EQ(CheckMessages([&] { static_cast<void>(&image.Sample(c.row, c.column)); }),
                  c.messages);
    }
}

TEST(ImageAdapter, ViewsCallerRowsAndNeverManagesThem)
{
    unsigned char block[4 * 4 * 2] = {};
    ImageBaseFromExternalStorageAdapter view(e_sf_A4R4G4B4);
    EXPECT_EQ(view.GetSampleByteSize(), 2u);
    view.SetExternalStorage(block, 4, 4);
    EXPECT_EQ(view.GetNumRows(), 4u);
    EXPECT_EQ(view.GetNumColumns(), 4u);
    EXPECT_EQ(view.GetRowByteSize(), 8u);
    EXPECT_EQ(view.GetSamplesB(), block);
    // (3 * 4 + 1) * 2 bytes = 26.
    EXPECT_EQ(view.SampleB(3, 1), block + 26);

    // Runs a reservation that must throw, then confirms that the view still describes the same
    // block.
    const auto expectRefused = [&](auto reserve)
    {
        try
        {
            reserve();
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidUsageException& e)
        {
            EXPECT_EQ(e.GetMessage(), "Cannot manage external storage through ImageBase adapter.");
            EXPECT_TRUE(e.ContainsFileLine());
        }
        EXPECT_EQ(view.GetNumRows(), 4u);
        EXPECT_EQ(view.GetNumColumns(), 4u);
        EXPECT_EQ(view.GetSamplesB(), block);
    };
    expectRefused([&] { view.ReserveSampleStorage(4, 4); }); // even with nothing to change
    expectRefused([&] { static_cast<SignalBase&>(view).ReserveSampleStorage(16); });

    // Unlike a reservation, a release is accepted quietly and leaves the view as it was.
    view.ReleaseSampleStorage();
    EXPECT_EQ(view.GetSamplesB(), block);
    EXPECT_EQ(view.GetNumSamples(), 16u);

    // A null block empties the view whatever dimensions come with it.
    view.SetExternalStorage(nullptr, 3, 3);
    EXPECT_EQ(view.GetNumRows(), 0u);
    EXPECT_EQ(view.GetNumColumns(), 0u);
    EXPECT_EQ(view.GetSamplesB(), nullptr);

    // A block with a zero dimension is reported, and the 4 columns must not stick.
    EXPECT_EQ(CheckMessages([&] { view.SetExternalStorage(block, 0, 4); }),
              Asserted({"Invalid argument combination passed to ImageBase adapter."}));
    EXPECT_EQ(view.GetNumColumns(), 0u);
    EXPECT_EQ(view.GetSamplesB(), nullptr);
}

TEST(Image, OversizedRequestsAreRefused)
{
    // 65536 x 65536 is 2^32 samples: as a 32-bit product it would be 0.
    try
    {
        Image<Sample32> image(e_sf_A8R8G8B8, 65536, 65536);
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidUsageException& e)
    {
        EXPECT_EQ(e.GetMessage(),
                  "Sample storage of 65536 x 65536 samples of 4 bytes exceeds 4294967295 bytes.");
    }

    Image<Sample16> image(e_sf_A1R5G5B5, 2, 3);
    unsigned char* const block = image.GetSamplesB();
    // At 2 bytes a sample, 65536 x 32768 is 2^31 samples: the count fits 32 bits, but the 2^32
    // bytes are one too many. A refusal must come before the old block is given up.
    const struct
    {
        unsigned int rows, columns;
    } cases[] = {{65536, 32768}, {0xFFFFFFFF, 0xFFFFFFFF}, {1, 0x80000000}, {0x80000000, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rows << " x " << c.columns);
        EXPECT_THROW(image.ReserveSampleStorage(c.rows, c.columns), InvalidUsageException);
        EXPECT_EQ(image.GetNumRows(), 2u);
        EXPECT_EQ(image.GetNumColumns(), 3u);
        EXPECT_EQ(image.GetSamplesB(), block);
    }
    EXPECT_THROW(static_cast<SignalBase&>(image).ReserveSampleStorage(0x80000000),
                 InvalidUsageException);

    unsigned char caller[8] = {};
    ImageBaseFromExternalStorageAdapter view(e_sf_A8R8G8B8);
    view.SetExternalStorage(caller, 1, 2);
    // 2^16 * 2^14 samples of 4 bytes are again 2^32 bytes. The limit holds for caller memory too,
    // and the earlier 1 x 2 view survives.
    EXPECT_THROW(view.SetExternalStorage(caller, 0x10000, 0x4000), InvalidUsageException);
    EXPECT_EQ(view.GetNumRows(), 1u);
    EXPECT_EQ(view.GetNumColumns(), 2u);
    EXPECT_EQ(view.GetSamplesB(), caller);
}

} // namespace
} // namespace quillomard
