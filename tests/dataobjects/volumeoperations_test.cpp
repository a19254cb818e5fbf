/*
 * Exercises the free functions that work on whole volumes: making, cloning, block copies,
 * transfers between formats, resampling, layer access and flips. Inputs are mostly counting byte
 * patterns, so an expected list shows directly where each sample came from. Refused calls are
 * checked twice, once for the message, return value or exception and once for an untouched
 * destination. Only the transfers look up handlers in a registry, which is why they alone run in a
 * fixture that holds one; the other tests work without a current instance.
 */
#include "basetools/exception.h"
#include "blockbytes.h"
#include "checkmessages.h"
#include "dataobjects/volumeoperations.h"

#include <gtest/gtest.h>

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
using testing_support::LayerOf;
using testing_support::MakeImage;
using testing_support::MakeSignal;
using testing_support::MakeVolume;
using testing_support::Raw;
using testing_support::Repeated;

using Messages = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so a registry with the default handlers is
// current during the test body and gone afterwards.
class VolumeOperations : public testing::Test
{
protected:
    SignalOperationsManager m_registry;
};

// ---- Making and cloning ------------------------------------------------------------

TEST(VolumeOperationsMaking, ManufacturedVolumesFitTheFormatAndStartZeroed)
{
    // The function returns a plain pointer that the caller owns, hence the immediate wrapping.
    const std::unique_ptr<VolumeBase> volume(ManufactureVolume(e_sf_A8R8G8B8, 4, 2, 8));
    ASSERT_NE(volume, nullptr);
    // The format decides the sample class: four bytes per sample lead to Sample32. Two rows of
    // eight such samples make 64 bytes per layer and 256 in four layers.
    EXPECT_NE(dynamic_cast<Volume<Sample32>*>(volume.get()), nullptr);
    EXPECT_EQ(volume->GetLayerByteSize(), 64u);
    EXPECT_EQ(volume->GetTotalByteSize(), 256u);
    EXPECT_EQ(BytesOf(*volume), Bytes(256, 0));

    // The byte sizes for which a sample class exists. A raw format carries nothing but its size,
    // and that is enough to make a volume.
    const unsigned int classSizes[] = {1, 2, 3, 4, 6, 8, 12, 16};
    for (const unsigned int size : classSizes)
    {
        const std::unique_ptr<VolumeBase> raw(ManufactureVolume(Raw(size), 2, 1, 3));
        ASSERT_NE(raw, nullptr) << size;
        EXPECT_EQ(raw->GetSampleByteSize(), size);
        EXPECT_EQ(BytesOf(*raw), Bytes(6 * size, 0));
    }
    // For a size without a sample class the result is null, not an exception, so callers have to
    // test for it.
    for (const unsigned int size : {5u, 10u, 32u})
        EXPECT_EQ(ManufactureVolume(Raw(size), 1, 1, 1), nullptr) << size;
    // A zero dimension is different from an unsupported format: an object is returned, and it is
    // empty on all three axes.
    const std::unique_ptr<VolumeBase> empty(ManufactureVolume(e_sf_L8, 2, 0, 2));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetNumSamples(), 0u);
    EXPECT_EQ(empty->GetNumLayers(), 0u);
}

TEST(VolumeOperationsMaking, ClonesKeepFormatSizeAndSamples)
{
    const auto volume = MakeVolume(e_sf_A8L8, 2, 3, 2, Counting(24));
    const std::unique_ptr<VolumeBase> clone(CloneVolume(*volume));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSampleFormat(), e_sf_A8L8);
    EXPECT_TRUE(clone->CheckDimensionMatch(*volume));
    EXPECT_EQ(BytesOf(*clone), BytesOf(*volume));
    // Different addresses show that the clone has storage of its own and does not share the
    // original block.
    EXPECT_NE(clone->GetSamplesB(), volume->GetSamplesB());

    const auto empty = MakeVolume(e_sf_A8, 0, 0, 0);
    std::unique_ptr<VolumeBase> emptyClone;
    // A block copy from an empty volume reports "Source is empty.", so cloning one has to succeed
    // without that message, and the format is kept even though there are no samples.
    EXPECT_TRUE(CheckMessages([&] { emptyClone.reset(CloneVolume(*empty)); }).empty());
    ASSERT_NE(emptyClone, nullptr);
    EXPECT_EQ(emptyClone->GetNumSamples(), 0u);
    EXPECT_EQ(emptyClone->GetSampleFormat(), e_sf_A8);
}

// ---- Block copies ------------------------------------------------------------------

// The L8 source: layer 0 holds 1 2 / 3 4, layer 1 5 6 / 7 8, layer 2 9 10 / 11 12.
struct BlockCase
{
    const char* name;
    // The number of layers to create for the copy between two volumes; rows and columns are fixed
    // at 2 x 2. The copies within one volume do not use it.
    unsigned int destinationLayers;
    // With zero offsets, a count of 0 selects the full extent of that axis.
    unsigned int layerCount, rowCount, columnCount;
    // Offsets are given as layer, row, column, for the destination first and then for the source.
    unsigned int destinationLayer, destinationRow, destinationColumn;
    unsigned int sourceLayer, sourceRow, sourceColumn;
    // Reversal changes the order of whole layers or of the rows within a layer; the samples inside
    // a row keep their order.
    bool reverseLayers, reverseRows;
    // The whole destination, including bytes outside the copied block, so a stray write shows up.
    Bytes expected;
};

TEST(VolumeOperationsCopying, BlocksBetweenVolumes)
{
    // In the last case, source sample (1, 1, 1) is 8 and the one a layer further is 12. They land
    // at (0, 0, 1) and (1, 0, 1), which are bytes 1 and 5 of the destination, and the rest stays
    // zero.
    const BlockCase cases[] = {
        {"whole", 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false, Counting(12)},
        {"layers reversed",
         3,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         true,
         false,
         {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
        {"rows reversed",
         3,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         false,
         true,
         {3, 4, 1, 2, 7, 8, 5, 6, 11, 12, 9, 10}},
        {"both reversed",
         3,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         true,
         true,
         {11, 12, 9, 10, 7, 8, 5, 6, 3, 4, 1, 2}},
        {"2x1x1 from (1, 1, 1) to (0, 0, 1)",
         2,
         2,
         1,
         1,
         0,
         0,
         1,
         1,
         1,
         1,
         false,
         false,
         {0, 8, 0, 0, 0, 12, 0, 0}},
    };
    const auto source = MakeVolume(e_sf_L8, 3, 2, 2, Counting(12));
    for (const BlockCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case and zeroed, since the expected bytes count on zeros around a
        // partial block.
        const auto destination = MakeVolume(e_sf_L8, c.destinationLayers, 2, 2);
        EXPECT_TRUE(CheckMessages(
                        [&]
                        {
                            CopySamples3D(*destination, *source, c.layerCount, c.rowCount,
                                          c.columnCount, c.destinationLayer, c.destinationRow,
                                          c.destinationColumn, c.sourceLayer, c.sourceRow,
                                          c.sourceColumn, c.reverseLayers, c.reverseRows);
                        })
                        .empty());
        EXPECT_EQ(BytesOf(*destination), c.expected);
    }
}

TEST(VolumeOperationsCopying, BlocksWithinOneVolumeReadTheSourceFirst)
{
    // The blocks overlap in both directions, so no single copying order would do. Moving two
    // layers up one in ascending order would overwrite layer 1 before it was read and give 1 2 3 4
    // three times; the third case moves down and would suffer from descending order. The reversal
    // needs layers 0 and 2 exchanged without losing either.
    const BlockCase cases[] = {
        {"two whole layers up one",
         3,
         2,
         0,
         0,
         1,
         0,
         0,
         0,
         0,
         0,
         false,
         false,
         {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"first rows of two layers up one",
         3,
         2,
         1,
         2,
         1,
         0,
         0,
         0,
         0,
         0,
         false,
         false,
         {1, 2, 3, 4, 1, 2, 7, 8, 5, 6, 11, 12}},
        {"last rows of two layers down one",
         3,
         2,
         1,
         2,
         0,
         1,
         0,
         1,
         1,
         0,
         false,
         false,
         {1, 2, 7, 8, 5, 6, 11, 12, 9, 10, 11, 12}},
        {"whole volume with layers reversed",
         3,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         true,
         false,
         {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
    };
    for (const BlockCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case because the copy overwrites part of its own source.
        const auto volume = MakeVolume(e_sf_L8, 3, 2, 2, Counting(12));
        CopySamples3D(*volume, *volume, c.layerCount, c.rowCount, c.columnCount, c.destinationLayer,
                      c.destinationRow, c.destinationColumn, c.sourceLayer, c.sourceRow,
                      c.sourceColumn, c.reverseLayers, c.reverseRows);
        EXPECT_EQ(BytesOf(*volume), c.expected);
    }
}

TEST(VolumeOperationsCopying, BlocksOutsideAVolumeAreRefused)
{
    const auto source = MakeVolume(e_sf_L8, 2, 2, 2, Counting(8));
    const auto destination = MakeVolume(e_sf_L8, 2, 2, 2);
    struct Case
    {
        // The three arrays hold layer, row and column, matching the z, y and x of the messages.
        unsigned int counts[3];
        unsigned int destinationAt[3];
        unsigned int sourceAt[3];
        const char* message;
    };
    // Each case breaks one axis of one volume: offset 1 plus count 2 reaches 3, while the
    // dimension is 2. The other axes are valid, so exactly one message is expected.
    const Case cases[] = {
        {{2, 1, 1}, {1, 0, 0}, {0, 0, 0}, "Destination-offset-z/layer-count out of range."},
        {{1, 2, 1}, {0, 1, 0}, {0, 0, 0}, "Destination-offset-y/row-count out of range."},
        {{1, 1, 2}, {0, 0, 1}, {0, 0, 0}, "Destination-offset-x/column-count out of range."},
        {{2, 1, 1}, {0, 0, 0}, {1, 0, 0}, "Source-offset-z/layer-count out of range."},
        {{1, 2, 1}, {0, 0, 0}, {0, 1, 0}, "Source-offset-y/row-count out of range."},
        {{1, 1, 2}, {0, 0, 0}, {0, 0, 1}, "Source-offset-x/column-count out of range."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(CheckMessages(
                      [&]
                      {
                          CopySamples3D(*destination, *source, c.counts[0], c.counts[1],
                                        c.counts[2], c.destinationAt[0], c.destinationAt[1],
                                        c.destinationAt[2], c.sourceAt[0], c.sourceAt[1],
                                        c.sourceAt[2], false, false);
                      }),
                  Asserted({c.message}));
        // A refused copy writes nothing, not even the part of the block that would have fitted.
        EXPECT_EQ(BytesOf(*destination), Bytes(8, 0));
    }
    const auto empty = MakeVolume(e_sf_L8, 0, 0, 0);
    EXPECT_EQ(
        CheckMessages(
            [&] { CopySamples3D(*destination, *empty, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false); }),
        Asserted({"Source is empty."}));
    // Block copies do not convert. Equal dimensions are not enough, and the different format is
    // reported before any of the 16 bytes changes.
    const auto wide = MakeVolume(e_sf_A8L8, 2, 2, 2);
    EXPECT_EQ(CheckMessages(
                  [&] { CopySamples3D(*wide, *source, 0, 0, 0, 0, 0, 0, 0, 0, 0, false, false); }),
              Asserted({"Sample-format mismatch."}));
    EXPECT_EQ(BytesOf(*wide), Bytes(16, 0));
}

// ---- Transfers and resampling ------------------------------------------------------

TEST_F(VolumeOperations, TransfersConvertThroughTheRegistry)
{
    const auto luminance = MakeVolume(e_sf_L8, 2, 1, 2, {10, 20, 30, 40});
    // Starts empty; passing true lets the transfer give it the source dimensions. Each L8 value
    // then fills three bytes and the fourth becomes 255, so 30 turns into 30 30 30 255.
    const auto colour = MakeVolume(e_sf_A8R8G8B8, 0, 0, 0);
    EXPECT_TRUE(TransferSamples3D(*colour, *luminance, true));
    EXPECT_TRUE(colour->CheckDimensionMatch(*luminance));
    EXPECT_EQ(LayerOf(*colour, 1), (Bytes{30, 30, 30, 255, 40, 40, 40, 255}));

    const auto other = MakeVolume(e_sf_A1R5G5B5, 1, 1, 1, {1, 2});
    const auto packed = MakeVolume(e_sf_A4R4G4B4, 2, 1, 2);
    // No default handler covers this pair. The transfer returns false without resizing the
    // destination, although resizing was allowed.
    EXPECT_FALSE(TransferSamples3D(*other, *packed, true));
    EXPECT_EQ(other->GetNumLayers(), 1u);
    EXPECT_EQ(BytesOf(*other), (Bytes{1, 2}));

    // Four samples like the source, but shaped 1 x 2 x 2 instead of 2 x 1 x 2. Without permission
    // to resize, the shapes themselves have to agree.
    const auto flat = MakeVolume(e_sf_L8, 1, 2, 2, {9, 9, 9, 9});
    // Set to true beforehand, so the false checked below has to come from the call.
    bool result = true;
    EXPECT_EQ(CheckMessages([&] { result = TransferSamples3D(*flat, *luminance, false); }),
              Asserted({"Dimensions mismatch."}));
    EXPECT_FALSE(result);
    EXPECT_EQ(BytesOf(*flat), (Bytes{9, 9, 9, 9}));

    unsigned char memory[4] = {};
    VolumeBaseFromExternalStorageAdapter view(e_sf_L8);
    view.SetExternalStorage(memory, 1, 2, 2);
    // The shape differs, so the transfer tries to resize the view, which refuses to manage caller
    // memory and throws.
    EXPECT_THROW(TransferSamples3D(view, *luminance, true), InvalidUsageException);
    EXPECT_EQ(view.GetSamplesB(), memory);
}

TEST(VolumeOperationsResampling, NearestAndLinearFromTwoCubedToOne)
{
    const auto source = MakeVolume(e_sf_L8, 2, 2, 2, {10, 20, 30, 40, 50, 60, 70, 80});
    const auto destination = MakeVolume(e_sf_L8, 1, 1, 1);
    // The centre of the single destination sample lies midway between the source samples on each
    // axis, and the tie goes to the higher index: sample (1, 1, 1), value 80.
    EXPECT_TRUE(Resample3D(*destination, *source, e_rf_nearest));
    EXPECT_EQ(BytesOf(*destination), (Bytes{80}));
    // All eight samples weigh the same here: 360 / 8 = 45.
    EXPECT_TRUE(Resample3D(*destination, *source, e_rf_linear));
    EXPECT_EQ(BytesOf(*destination), (Bytes{45}));
    // A filter value that is not handled gives false and leaves the earlier result in place.
    EXPECT_FALSE(Resample3D(*destination, *source, static_cast<eResampleFilter>(2)));
    EXPECT_EQ(BytesOf(*destination), (Bytes{45}));

    // Three-byte samples go through the byte-run copier.
    const auto triplets = MakeVolume(Raw(3), 2, 2, 2, Counting(24));
    const auto nearest = MakeVolume(Raw(3), 1, 1, 1);
    // The same choice of sample (1, 1, 1) as above: it is the eighth, so its three bytes are 22,
    // 23 and 24.
    Resample3D_Nearest(*nearest, *triplets);
    EXPECT_EQ(BytesOf(*nearest), (Bytes{22, 23, 24}));

    const auto x8 = MakeVolume(e_sf_X8R8G8B8, 2, 2, 2, Repeated({10, 20, 30, 40}, 8));
    // The fourth byte starts as 99 where the source has 40. It survives, because linear filtering
    // of X8R8G8B8 leaves that byte alone.
    const auto x8Destination = MakeVolume(e_sf_X8R8G8B8, 1, 1, 2, Repeated({0, 0, 0, 99}, 2));
    EXPECT_TRUE(Resample3D(*x8Destination, *x8, e_rf_linear));
    EXPECT_EQ(BytesOf(*x8Destination), Repeated({10, 20, 30, 99}, 2));

    // Eight equal samples must blend to the same value, so any change would come from unpacking
    // and repacking the channels.
    const auto packed = MakeVolume(e_sf_A4R4G4B4, 2, 2, 2, Repeated({0x34, 0x12}, 8));
    const auto packedDestination = MakeVolume(e_sf_A4R4G4B4, 1, 1, 1);
    EXPECT_TRUE(Resample3D(*packedDestination, *packed, e_rf_linear));
    EXPECT_EQ(BytesOf(*packedDestination), (Bytes{0x34, 0x12}));

    const auto raw = MakeVolume(Raw(4), 2, 2, 2, Counting(32));
    const auto rawDestination = MakeVolume(Raw(4), 1, 1, 1, {1, 1, 1, 1});
    // Linear filtering has to know the components of a sample, and a raw format does not describe
    // them; nearest filtering merely copies bytes and manages without.
    EXPECT_FALSE(Resample3D(*rawDestination, *raw, e_rf_linear));
    EXPECT_EQ(BytesOf(*rawDestination), (Bytes{1, 1, 1, 1}));

    // The byte worker blends only its run.
    const auto argb = MakeVolume(e_sf_A8R8G8B8, 2, 2, 2, Repeated({1, 2, 3, 4}, 8));
    const auto argbDestination = MakeVolume(e_sf_A8R8G8B8, 1, 1, 1, {9, 9, 9, 9});
    // An offset of 3 and a run of one byte: the first three bytes keep their 9 and the last
    // becomes 4.
    Resample3D_Linear_NBytes(*argbDestination, *argb, 3, 1);
    EXPECT_EQ(BytesOf(*argbDestination), (Bytes{9, 9, 9, 4}));
    // Offset 2 plus 3 bytes reaches 5, past the end of a four-byte sample.
    EXPECT_EQ(CheckMessages([&] { Resample3D_Linear_NBytes(*argbDestination, *argb, 2, 3); }),
              Asserted({"Byte-offset out of range."}));
    // One call gathers both messages, as the checks do not stop at the first failure. The next
    // worker expects two-byte samples and is given four-byte ones.
    EXPECT_EQ(
        CheckMessages([&] { Resample3D_Linear_NFloats(*argbDestination, *argb, 0, 2); }),
        Asserted({"Num-components-per-sample out of range.", "Component-offset out of range."}));
    EXPECT_EQ(
        CheckMessages([&] { Resample3D_Linear_PackedSample_UShort1555(*argbDestination, *argb); }),
        Asserted({"Invalid sample-format size."}));
    EXPECT_EQ(BytesOf(*argbDestination), (Bytes{9, 9, 9, 4}));
    const auto empty = MakeVolume(e_sf_L8, 0, 0, 0);
    EXPECT_EQ(CheckMessages([&] { Resample3D(*destination, *empty, e_rf_linear); }),
              Asserted({"Source is empty."}));
}

// ---- Layers and flips --------------------------------------------------------------

TEST(VolumeOperationsLayers, ASignalIntoAndOutOfOneLayer)
{
    const auto volume = MakeVolume(e_sf_L8, 2, 4, 4);
    // A layer of 4 x 4 one-byte samples is 16 bytes. The values run from 101 to 116, so they
    // differ from the zeros expected in the other layer.
    const auto signal = MakeSignal(e_sf_L8, Counting(16, 101));
    CopyToLayer(*volume, 1, *signal);
    EXPECT_EQ(LayerOf(*volume, 0), Bytes(16, 0));
    EXPECT_EQ(LayerOf(*volume, 1), Counting(16, 101));

    const auto back = MakeSignal(e_sf_L8, Bytes(16, 0));
    CopyFromLayer(*back, *volume, 1);
    EXPECT_EQ(BytesOf(*back), Counting(16, 101));

    // Only the byte sizes count: an A8L8 image of 2 x 4 samples fits a layer.
    const auto image = MakeImage(e_sf_A8L8, 2, 4, Counting(16, 1));
    CopyToLayer(*volume, 0, *image);
    EXPECT_EQ(LayerOf(*volume, 0), Counting(16, 1));

    // Taken once for both refusals below: a signal one byte too short and a layer index equal to
    // the number of layers.
    const auto snapshot = BytesOf(*volume);
    const auto shorter = MakeSignal(e_sf_L8, Bytes(15, 7));
    EXPECT_EQ(CheckMessages([&] { CopyToLayer(*volume, 0, *shorter); }),
              Asserted({"Byte-size mismatch."}));
    EXPECT_EQ(CheckMessages([&] { CopyToLayer(*volume, 2, *signal); }),
              Asserted({"Destination-layer-index out of range."}));
    EXPECT_EQ(BytesOf(*volume), snapshot);
    // Copying out has the same two checks. The destinations are compared with their earlier
    // contents to show that neither call wrote anything.
    EXPECT_EQ(CheckMessages([&] { CopyFromLayer(*shorter, *volume, 0); }),
              Asserted({"Byte-size mismatch."}));
    EXPECT_EQ(CheckMessages([&] { CopyFromLayer(*back, *volume, 2); }),
              Asserted({"Source-layer-index out of range."}));
    EXPECT_EQ(BytesOf(*shorter), Bytes(15, 7));
    EXPECT_EQ(BytesOf(*back), Counting(16, 101));
}

TEST(VolumeOperationsFlipping, LayersRowsAndColumnsMirrorInPlace)
{
    struct Case
    {
        const char* name;
        // A function pointer lets the three flips share the same checks, including the second
        // application and the degenerate volumes.
        void (*flip)(VolumeBase&);
        Bytes expected;
    };
    // Two-byte samples, layers of 2 x 2: the source counts 1 to 24.
    const Case cases[] = {
        {"layers", FlipLayers, {17, 18, 19, 20, 21, 22, 23, 24, 9, 10, 11, 12,
                                13, 14, 15, 16, 1,  2,  3,  4,  5, 6,  7,  8}},
        {"rows", FlipRows, {5, 6,  7,  8,  1,  2,  3,  4,  13, 14, 15, 16,
                            9, 10, 11, 12, 21, 22, 23, 24, 17, 18, 19, 20}},
        {"columns", FlipColumns, {3,  4,  1,  2,  7,  8,  5,  6,  11, 12, 9,  10,
                                  15, 16, 13, 14, 19, 20, 17, 18, 23, 24, 21, 22}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto volume = MakeVolume(e_sf_A8L8, 3, 2, 2, Counting(24));
        c.flip(*volume);
        EXPECT_EQ(BytesOf(*volume), c.expected);
        // A flip is its own inverse, so a second one has to restore the source exactly.
        c.flip(*volume);
        EXPECT_EQ(BytesOf(*volume), Counting(24));

        // A single element on the axis, or none at all: nothing changes.
        const auto thin = MakeVolume(e_sf_L8, 1, 1, 1, {5});
        c.flip(*thin);
        EXPECT_EQ(BytesOf(*thin), (Bytes{5}));
        const auto empty = MakeVolume(e_sf_L8, 0, 0, 0);
        EXPECT_TRUE(CheckMessages([&] { c.flip(*empty); }).empty());
    }
    // Four layers: 0 with 3 and 1 with 2.
    const auto four = MakeVolume(e_sf_L8, 4, 1, 1, {1, 2, 3, 4});
    // An even number of layers has no middle one, so here every layer has to move.
    FlipLayers(*four);
    EXPECT_EQ(BytesOf(*four), (Bytes{4, 3, 2, 1}));
}

} // namespace
} // namespace quillomard
