/*
 * Pins the storage rules of three-dimensional volumes: samples lie column by column, then row by
 * row, then layer by layer, and one zero dimension makes the whole volume empty. Volumes that own
 * their storage may be reshaped or replaced, while the adapter looks at caller memory and refuses
 * to manage it. Two kinds of failure are kept apart: bad indices and argument combinations are
 * collected as check messages, whereas managing external memory or asking for too many bytes
 * throws InvalidUsageException and leaves the object as it was.
 */
#include "basetools/exception.h"
#include "checkmessages.h"
#include "dataobjects/volumebase.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quillomard
{
namespace
{

using testing_support::Asserted;
using testing_support::CheckMessages;

TEST(Volume, CreationSetsAllDimensionsOrNone)
{
    const struct
    {
        // The first three values are the request and the rest the result. For 2 x 3 x 4 one-byte
        // samples that is 24 samples, 12 per layer, 4 bytes per row and 12 per layer.
        unsigned int layers, rows, columns;
        unsigned int samples, perLayer, rowByteSize, layerByteSize;
    } cases[] = {
        {2, 3, 4, 24, 12, 4, 12}, {2, 3, 0, 0, 0, 0, 0}, {0, 3, 4, 0, 0, 0, 0},
        {4, 0, 4, 0, 0, 0, 0},    {1, 1, 5, 5, 5, 5, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.layers << " x " << c.rows << " x " << c.columns);
        const Volume<Sample8> volume(e_sf_L8, c.layers, c.rows, c.columns);
        // An empty case expects zero for all three dimensions, even those requested as non-zero,
        // and a null sample pointer.
        const bool some = c.samples != 0;
        EXPECT_EQ(volume.GetNumLayers(), some ? c.layers : 0);
        EXPECT_EQ(volume.GetNumRows(), some ? c.rows : 0);
        EXPECT_EQ(volume.GetNumColumns(), some ? c.columns : 0);
        EXPECT_EQ(volume.GetNumSamples(), c.samples);
        EXPECT_EQ(volume.GetNumSamplesPerLayer(), c.perLayer);
        EXPECT_EQ(volume.GetRowByteSize(), c.rowByteSize);
        EXPECT_EQ(volume.GetLayerByteSize(), c.layerByteSize);
        EXPECT_EQ(volume.GetSamplesB() == nullptr, !some);
    }
}

TEST(Volume, SamplesAreAddressedLayerAfterLayer)
{
    Volume<Sample16> volume(e_sf_A8L8, 2, 3, 4);
    EXPECT_EQ(volume.GetLayerByteSize(), 24u);
    // ((1 * 3 + 2) * 4 + 3) * 2 bytes = 46, the start of the last of 24 samples.
    EXPECT_EQ(volume.SampleB(1, 2, 3), volume.GetSamplesB() + 46);
    EXPECT_EQ(static_cast<const VolumeBase&>(volume).SampleB(0, 1, 0), volume.GetSamplesB() + 8);
    EXPECT_EQ(volume.SampleB(5), volume.GetSamplesB() + 10); // the signal view

    // Also 24 samples, but with rows and columns exchanged, so an equal count is not a match. The
    // next volume differs in format alone and does match.
    const Volume<Sample8> other(e_sf_L8, 2, 4, 3);
    const Volume<Sample32> same(e_sf_A8R8G8B8, 2, 3, 4);
    EXPECT_FALSE(volume.CheckDimensionMatch(other));
    EXPECT_TRUE(volume.CheckDimensionMatch(same));
}

TEST(Volume, ReservationsReshapeOrReplace)
{
    Volume<Sample32> volume(e_sf_A8R8G8B8, 2, 3, 4);
    unsigned char* const block = volume.GetSamplesB();
    std::memset(block, 7, volume.GetTotalByteSize());

    // 4 x 3 x 2 needs the same 96 bytes as 2 x 3 x 4, so the block is kept along with its
    // contents, up to the last byte at index 95.
    volume.ReserveSampleStorage(4, 3, 2);
    EXPECT_EQ(volume.GetSamplesB(), block);
    EXPECT_EQ(volume.GetNumLayers(), 4u);
    EXPECT_EQ(volume.GetLayerByteSize(), 24u);
    EXPECT_EQ(volume.GetSamplesB()[95], 7);

    // The one-dimensional request of the base class has to reset the shape as well: five samples
    // become 1 x 1 x 5, or 20 bytes, and nothing of 4 x 3 x 2 remains.
    static_cast<SignalBase&>(volume).ReserveSampleStorage(5);
    EXPECT_EQ(volume.GetNumLayers(), 1u);
    EXPECT_EQ(volume.GetNumRows(), 1u);
    EXPECT_EQ(volume.GetNumColumns(), 5u);
    EXPECT_EQ(volume.GetTotalByteSize(), 20u);

    volume.ReserveSampleStorage(4, 0, 4);
    EXPECT_EQ(volume.GetNumLayers(), 0u);
    EXPECT_EQ(volume.GetNumColumns(), 0u);
    EXPECT_EQ(volume.GetSamplesB(), nullptr);

    // Storage can be reserved again after the volume was empty, and releasing it clears the
    // dimensions together with the pointer.
    volume.ReserveSampleStorage(1, 2, 2);
    volume.ReleaseSampleStorage();
    EXPECT_EQ(volume.GetNumLayers(), 0u);
    EXPECT_EQ(volume.GetLayerByteSize(), 0u);
    EXPECT_EQ(volume.GetSamplesB(), nullptr);
}

TEST(Volume, ElementAccessIsRangeCheckedInTheDebugVariant)
{
    // With no samples even index 0 is out of range on all axes. The checks carry on after a
    // failure, so four messages arrive in this order.
    Volume<Sample8> empty(e_sf_L8, 0, 0, 0);
    EXPECT_EQ(CheckMessages([&] { static_cast<void>(empty.SampleB(0, 0, 0)); }),
              Asserted({"Accessing 0x0x0 volume.", "Layer-index out of range.",
                        "Row-index out of range.", "Column-index out of range."}));

    Volume<Sample8> volume(e_sf_L8, 2, 3, 4);
    const struct
    {
        // (1, 2, 3) is the last valid sample. The other cases set one index equal to its
        // dimension, the first value that is out of range.
        unsigned int layer, row, column;
        std::vector<std::string> messages;
    } cases[] = {
        {1, 2, 3, {}},
        {2, 0, 0, Asserted({"Layer-index out of range."})},
        {0, 3, 0, Asserted({"Row-index out of range."})},
        {0, 0, 4, Asserted({"Column-index out of range."})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.layer << ", " << c.row << ", " << c.column);
        EXPECT_EQ(
            CheckMessages([&] { static_cast<void>(volume.SampleB(c.layer, c.row, c.column)); }),
            c.messages);
    }
}

TEST(VolumeAdapter, ViewsCallerMemoryAndNeverManagesIt)
{
    unsigned char block[2 * 2 * 2 * 4] = {};
    VolumeBaseFromExternalStorageAdapter view(e_sf_X8R8G8B8);
    view.SetExternalStorage(block, 2, 2, 2);
    EXPECT_EQ(view.GetNumSamples(), 8u);
    EXPECT_EQ(view.GetLayerByteSize(), 16u);
    // ((1 * 2 + 1) * 2 + 1) * 4 bytes = 28, the last sample of the 32-byte block.
    EXPECT_EQ(view.SampleB(1, 1, 1), block + 28);

    // Runs a reservation that has to throw, then confirms that the view still has its shape and
    // its memory. The requests below are refused even though they ask for the eight samples
    // already there.
    const auto expectRefused = [&](auto reserve)
    {
        try
        {
            reserve();
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidUsageException& e)
        {
            EXPECT_EQ(e.GetMessage(), "Cannot manage external storage through VolumeBase adapter.");
            EXPECT_TRUE(e.ContainsFileLine());
        }
        EXPECT_EQ(view.GetNumLayers(), 2u);
        EXPECT_EQ(view.GetSamplesB(), block);
    };
    expectRefused([&] { view.ReserveSampleStorage(2, 2, 2); });
    expectRefused([&] { static_cast<SignalBase&>(view).ReserveSampleStorage(8); });

    // Releasing neither throws nor detaches the view; the caller keeps the memory and the view
    // keeps pointing at it.
    view.ReleaseSampleStorage();
    EXPECT_EQ(view.GetSamplesB(), block);
    EXPECT_EQ(view.GetNumLayers(), 2u);

    // A null block detaches the view, and the dimensions passed with it are ignored.
    view.SetExternalStorage(nullptr, 2, 2, 2);
    EXPECT_EQ(view.GetNumLayers(), 0u);
    EXPECT_EQ(view.GetNumRows(), 0u);
    EXPECT_EQ(view.GetNumColumns(), 0u);
    EXPECT_EQ(view.GetSamplesB(), nullptr);

    // Memory together with a zero dimension is contradictory, so it is reported and the view stays
    // detached.
    EXPECT_EQ(CheckMessages([&] { view.SetExternalStorage(block, 2, 0, 2); }),
              Asserted({"Invalid argument combination passed to VolumeBase adapter."}));
    EXPECT_EQ(view.GetSamplesB(), nullptr);
}

TEST(Volume, OversizedRequestsAreRefused)
{
    try
    {
        // 2048 * 2048 * 1024 is 4294967296, one byte more than the limit.
        Volume<Sample8> volume(e_sf_L8, 2048, 2048, 1024);
        ADD_FAILURE() << "no exception";
    }
    catch (const InvalidUsageException& e)
    {
        EXPECT_EQ(e.GetMessage(),
                  "Sample storage of 2048 x 2048 x 1024 samples of 1 bytes exceeds 4294967295 "
                  "bytes.");
    }
    // Products far beyond 64 bits are refused all the same.
    EXPECT_THROW(Volume<Sample128>(static_cast<eSampleFormat>(0x10000000), 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF),
                 InvalidUsageException);

    Volume<Sample16> volume(e_sf_A4R4G4B4, 1, 2, 3);
    unsigned char* const block = volume.GetSamplesB();
    // 2147483648 samples of two bytes again come to 4294967296. The size is checked before the old
    // block is given up, so the volume keeps its shape and its samples.
    EXPECT_THROW(volume.ReserveSampleStorage(1024, 1024, 2048), InvalidUsageException);
    EXPECT_EQ(volume.GetNumRows(), 2u);
    EXPECT_EQ(volume.GetSamplesB(), block);

    unsigned char caller[8] = {};
    VolumeBaseFromExternalStorageAdapter view(e_sf_A8R8G8B8);
    view.SetExternalStorage(caller, 1, 1, 2);
    // The limit holds for caller memory too: 1024 * 1024 * 1024 samples of four bytes. The view
    // keeps its earlier block and its two columns.
    EXPECT_THROW(view.SetExternalStorage(caller, 1024, 1024, 1024), InvalidUsageException);
    EXPECT_EQ(view.GetNumColumns(), 2u);
    EXPECT_EQ(view.GetSamplesB(), caller);
}

} // namespace
} // namespace quillomard
