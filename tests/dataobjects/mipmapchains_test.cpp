/*
 * Builds mipmap chains for signals, images and volumes and checks level sizes and formats, whether
 * level 0 is the source or a copy, and what a refusal or an exception leaves behind. Expected
 * bytes are worked values or come from calling Resample2D and TransferSamples2D by hand. The
 * fixture keeps a SignalOperationsManager alive while a test runs; the chains are not handed it,
 * yet its transfer handlers decide whether a converting build succeeds. A chain built without
 * copying can refer to its source, so the source must outlive the chain or the chain be cleared
 * first.
 */
#include "basetools/exception.h"
#include "blockbytes.h"
#include "checkmessages.h"
#include "dataobjects/mipmapchains.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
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
using testing_support::MakeSignal;
using testing_support::MakeVolume;
using testing_support::Raw;
using testing_support::Repeated;

class MipmapChains : public testing::Test
{
protected:
    SignalOperationsManager m_registry;
};

using Size2 = std::array<unsigned int, 2>;

// Lists rows, then columns, level by level, so that one comparison catches a wrong size and a
// wrong level count alike.
std::vector<Size2> LevelSizes(const ImageMipmapChain& chain)
{
    std::vector<Size2> sizes;
    for (unsigned int i = 0; i < chain.GetNumLevels(); ++i)
        sizes.push_back({chain.GetLevel(i).GetNumRows(), chain.GetLevel(i).GetNumColumns()});
    return sizes;
}

TEST(MipmapChainLevels, DimensionsHalveDownToOne)
{
    struct Case
    {
        unsigned int level, dimension, expected;
    };
    // In the order level, dimension, expected. 4 at level 3 would shift down to 0 and is held at
    // 1; a dimension of 0 gives 1 too. Level 40 exceeds the width of a 32-bit value, where a plain
    // shift is undefined, and must still give 1.
    const Case cases[] = {
        {3, 4, 1}, {0, 0, 1}, {1, 6, 3}, {2, 8, 2}, {0, 7, 7}, {31, 0xFFFFFFFFu, 1}, {40, 5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(MipmapChain::ComputeDimensionAtLevel(c.level, c.dimension), c.expected)
            << c.level << " " << c.dimension;
}

TEST_F(MipmapChains, LevelSizesOfImagesSignalsAndVolumes)
{
    struct Case
    {
        Size2 source;
        std::vector<Size2> levels;
    };
    // A side that reaches 1 stays there while the other goes on halving, so the longer side sets
    // the count: 16 columns need five levels (16, 8, 4, 2, 1).
    const Case cases[] = {
        {{4, 16}, {{4, 16}, {2, 8}, {1, 4}, {1, 2}, {1, 1}}},
        {{8, 2}, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {{8, 8}, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {{1, 1}, {{1, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.source[0]) + "x" + std::to_string(c.source[1]));
        const auto source = MakeImage(e_sf_A8L8, c.source[0], c.source[1]);
        // The first format equals the source's, the second needs a conversion; sizes must agree
        // either way, and level 0 must carry the chain's format too.
        for (const eSampleFormat format : {e_sf_A8L8, e_sf_A8R8G8B8})
        {
            ImageMipmapChain chain(format);
            EXPECT_TRUE(chain.Build(*source, false));
            EXPECT_EQ(LevelSizes(chain), c.levels);
            EXPECT_EQ(chain.GetSampleFormat(), format);
            for (unsigned int i = 0; i < chain.GetNumLevels(); ++i)
                EXPECT_EQ(chain.GetLevel(i).GetSampleFormat(), format);
        }
    }

    const auto signal = MakeSignal(e_sf_L8, {10, 20, 30, 40, 50, 60, 70, 80});
    SignalMipmapChain signals(e_sf_A8R8G8B8);
    ASSERT_TRUE(signals.Build(*signal, false));
    ASSERT_EQ(signals.GetNumLevels(), 4u);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(signals.GetLevel(i).GetNumSamples(), 8u >> i);
    EXPECT_EQ(BytesOf(signals.GetLevel(3)).size(), 4u);

    const auto volume = MakeVolume(e_sf_L8, 4, 1, 2, Counting(8));
    VolumeMipmapChain volumes(e_sf_L8);
    ASSERT_TRUE(volumes.Build(*volume, true));
    ASSERT_EQ(volumes.GetNumLevels(), 3u);
    // Layers, rows, columns: each halves on its own, and the 4 layers, as the largest extent, set
    // the count of three.
    const std::array<unsigned int, 3> expected[] = {{4, 1, 2}, {2, 1, 1}, {1, 1, 1}};
    for (unsigned int i = 0; i < 3; ++i)
    {
        const VolumeBase& level = volumes.GetLevel(i);
        EXPECT_EQ((std::array{level.GetNumLayers(), level.GetNumRows(), level.GetNumColumns()}),
                  expected[i])
            << i;
    }
    EXPECT_NE(&volumes.GetLevel(0), volume.get());
}

TEST_F(MipmapChains, LevelZeroIsTheSourceOrACopy)
{
    auto source = MakeImage(e_sf_A8R8G8B8, 8, 8, Counting(256));
    ImageMipmapChain held(e_sf_A8R8G8B8);
    ASSERT_TRUE(held.Build(*source, false));
    EXPECT_EQ(held.GetNumLevels(), 4u);
    // With equal formats and no copy asked for, level 0 is the caller's object itself, not an
    // equal one.
    EXPECT_EQ(&held.GetLevel(0), source.get());

    ImageMipmapChain copied(e_sf_A8R8G8B8);
    ASSERT_TRUE(copied.Build(*source, true));
    EXPECT_NE(&copied.GetLevel(0), source.get());
    EXPECT_EQ(BytesOf(copied.GetLevel(0)), BytesOf(*source));
    const Bytes level1 = BytesOf(copied.GetLevel(1));

    // The copy outlives its source; the chain that holds the source is
    // cleared before the source goes.
    held.Clear();
    EXPECT_EQ(held.GetNumLevels(), 0u);
    source.reset();
    EXPECT_EQ(copied.GetLevel(0).GetTotalByteSize(), 256u);
    EXPECT_EQ(BytesOf(copied.GetLevel(1)), level1);
}

TEST_F(MipmapChains, ConvertedLevelsComeFromTheLevelBeforeInTheSourceFormat)
{
    Bytes bytes;
    // The first byte climbs from 0 to 252 while the third falls from 255 to 3, so no two pixels
    // are alike and nothing wraps.
    for (unsigned int i = 0; i < 64; ++i)
        bytes.insert(bytes.end(), {static_cast<unsigned char>(4 * i), 100,
                                   static_cast<unsigned char>(255 - 4 * i), 0});
    const auto source = MakeImage(e_sf_X8R8G8B8, 8, 8, bytes);
    ImageMipmapChain chain(e_sf_L8);
    ASSERT_TRUE(chain.Build(*source, false));
    ASSERT_EQ(chain.GetNumLevels(), 4u);

    std::set<const ImageBase*> distinct;
    for (unsigned int i = 0; i < 4; ++i)
    {
        const ImageBase& level = chain.GetLevel(i);
        distinct.insert(&level);
        EXPECT_EQ(level.GetSampleFormat(), e_sf_L8);
        EXPECT_EQ(level.GetNumRows(), 8u >> i);
        EXPECT_EQ(level.GetNumColumns(), 8u >> i);
    }
    EXPECT_EQ(distinct.size(), 4u);

    // Level 1: the linear 4 x 4 reduction of the source, converted on its own;
    // level 2: reduced from that reduction, not from the converted level.
    const auto reduced = MakeImage(e_sf_X8R8G8B8, 4, 4);
    ASSERT_TRUE(Resample2D(*reduced, *source, e_rf_linear));
    const auto expected1 = MakeImage(e_sf_L8, 4, 4);
    ASSERT_TRUE(TransferSamples2D(*expected1, *reduced, false));
    EXPECT_EQ(BytesOf(chain.GetLevel(1)), BytesOf(*expected1));
    const auto reduced2 = MakeImage(e_sf_X8R8G8B8, 2, 2);
    // Starts from the unconverted 4 x 4 image. Starting from the L8 one would round to grey before
    // averaging, which can change the result.
    ASSERT_TRUE(Resample2D(*reduced2, *reduced, e_rf_linear));
    const auto expected2 = MakeImage(e_sf_L8, 2, 2);
    ASSERT_TRUE(TransferSamples2D(*expected2, *reduced2, false));
    EXPECT_EQ(BytesOf(chain.GetLevel(2)), BytesOf(*expected2));
}

TEST_F(MipmapChains, TheFourthByteOfX8R8G8B8LevelsIsDefined)
{
    // Linear resampling leaves the fourth byte alone; it must not carry heap
    // contents into the alpha of a converted level.
    const auto source = MakeImage(e_sf_X8R8G8B8, 4, 4, Repeated({10, 20, 30, 0}, 16));
    for (const eSampleFormat format : {e_sf_X8R8G8B8, e_sf_A8R8G8B8})
    {
        ImageMipmapChain chain(format);
        ASSERT_TRUE(chain.Build(*source, true));
        ASSERT_EQ(chain.GetNumLevels(), 3u);
        // Level 0 keeps the source's fourth byte of 0, even in A8R8G8B8; the resampled levels
        // below get 255. The colour is uniform, so averaging leaves 10, 20, 30.
        EXPECT_EQ(BytesOf(chain.GetLevel(0)), BytesOf(*source));
        EXPECT_EQ(BytesOf(chain.GetLevel(1)), Repeated({10, 20, 30, 255}, 4));
        EXPECT_EQ(BytesOf(chain.GetLevel(2)), (Bytes{10, 20, 30, 255}));
    }
    ImageMipmapChain packed(e_sf_A4R4G4B4);
    ASSERT_TRUE(packed.Build(*source, false));
    // The upper four bits of each channel remain: 255 gives F, 30 and 20 give 1, 10 gives 0. The
    // word 0xF110 is stored low byte first.
    EXPECT_EQ(BytesOf(packed.GetLevel(2)), (Bytes{0x10, 0xF1})); // opaque, red 1, green 1, blue 0
}

TEST_F(MipmapChains, RefusedBuildsLeaveTheChainEmpty)
{
    const auto packed = MakeImage(e_sf_A4R4G4B4, 4, 4);
    ImageMipmapChain noHandler(e_sf_A1R5G5B5);
    EXPECT_FALSE(noHandler.Build(*packed, false));
    EXPECT_EQ(noHandler.GetNumLevels(), 0u);

    // A built chain that is rebuilt and refused is empty afterwards.
    const auto grey = MakeImage(e_sf_L8, 2, 2);
    ImageMipmapChain rebuilt(e_sf_A1R5G5B5);
    EXPECT_FALSE(rebuilt.Build(*grey, false));
    ImageMipmapChain chain(e_sf_L8);
    ASSERT_TRUE(chain.Build(*grey, true));
    EXPECT_EQ(chain.GetNumLevels(), 2u);
    const auto other = MakeImage(e_sf_A8R8G8B8, 2, 2);
    EXPECT_TRUE(chain.Build(*other, false));
    // The destination format comes first, then the source format. This removes the conversion that
    // the build just above relied on, so the identical call now fails.
    m_registry.UnregisterTransferHandler(e_sf_L8, e_sf_A8R8G8B8);
    EXPECT_FALSE(chain.Build(*other, false));
    EXPECT_EQ(chain.GetNumLevels(), 0u);

    // Raw formats have no linear resampling: only a single sample builds.
    const auto raw = MakeImage(Raw(4), 2, 2, Counting(16));
    ImageMipmapChain rawChain(Raw(4));
    EXPECT_FALSE(rawChain.Build(*raw, false));
    EXPECT_EQ(rawChain.GetNumLevels(), 0u);
    const auto single = MakeImage(Raw(4), 1, 1, {1, 2, 3, 4});
    EXPECT_TRUE(rawChain.Build(*single, false));
    EXPECT_EQ(rawChain.GetNumLevels(), 1u);
    EXPECT_EQ(&rawChain.GetLevel(0), single.get());
    // The chain refers to the image, which was declared after it and is therefore destroyed before
    // it.
    rawChain.Clear();

    // Samples without a storage class cannot be copied into a level.
    unsigned char memory[5] = {};
    ImageBaseFromExternalStorageAdapter view(Raw(5));
    view.SetExternalStorage(memory, 1, 1);
    ImageMipmapChain odd(Raw(5));
    // One sample needs no reduction and the formats agree, so the copy is the step left to be
    // refused.
    EXPECT_FALSE(odd.Build(view, true));
    EXPECT_EQ(odd.GetNumLevels(), 0u);
}

TEST_F(MipmapChains, SizesThatAreNoPowerOfTwoAreReported)
{
    const auto source = MakeImage(e_sf_L8, 3, 4, Counting(12));
    ImageMipmapChain chain(e_sf_L8);
    bool built = false;
    // The message does not stop the build: 3 rows round down to 1 at level 1, while 4 columns go
    // 4, 2, 1. The result is captured because CheckMessages returns the messages.
    EXPECT_EQ(CheckMessages([&] { built = chain.Build(*source, false); }),
              Asserted({"Dimension is not power-of-2."}));
    EXPECT_TRUE(built);
    EXPECT_EQ(LevelSizes(chain), (std::vector<Size2>{{3, 4}, {1, 2}, {1, 1}}));

    const auto empty = MakeImage(e_sf_L8, 0, 0);
    // The same message, but this time a refusal, which also drops the three levels built before.
    EXPECT_EQ(CheckMessages([&] { built = chain.Build(*empty, false); }),
              Asserted({"Dimension is not power-of-2."}));
    EXPECT_FALSE(built);
    EXPECT_EQ(chain.GetNumLevels(), 0u);
}

TEST_F(MipmapChains, LevelsOutOfRangeAreRefused)
{
    const auto source = MakeImage(e_sf_L8, 2, 2);
    ImageMipmapChain chain(e_sf_L8);
    ASSERT_TRUE(chain.Build(*source, false));
    // A 2 x 2 source has levels 0 and 1, so 2 is the first index past the end. It must both report
    // and throw.
    EXPECT_EQ(CheckMessages(
                  [&]
                  { EXPECT_THROW(static_cast<void>(chain.GetLevel(2)), InvalidUsageException); }),
              Asserted({"Level-index out of range."}));
    chain.Clear();
    EXPECT_THROW(static_cast<void>(chain.GetLevel(0)), InvalidUsageException);
}

// A handler that converts like the default one until its turn comes to fail.
class FailingHandler final : public SignalOperationsManager::TransferSamplesHandler
{
public:
    explicit FailingHandler(int callsBeforeFailing) : m_calls(callsBeforeFailing) {}
    void Handle(SignalBase& destination, const SignalBase& source) override
    {
        // Compares the count before lowering it: starting from 2, the calls see 2, 1 and 0, and
        // the third throws.
        if (m_calls-- == 0)
            QM_THROW(InvalidUsageException, "conversion failed");
        std::memset(destination.GetSamplesB(), source.GetSamplesB()[0],
                    destination.GetTotalByteSize());
    }

private:
    int m_calls;
};

TEST_F(MipmapChains, AnExceptionLeavesTheChainEmpty)
{
    // An 8 x 8 source needs four levels, so a failure in the third conversion strikes partway
    // through the build.
    FailingHandler handler(2);
    m_registry.RegisterTransferHandler(e_sf_A8, e_sf_L8, handler);
    const auto source = MakeImage(e_sf_L8, 8, 8, Bytes(64, 50));
    ImageMipmapChain chain(e_sf_A8);
    EXPECT_THROW(chain.Build(*source, false), InvalidUsageException);
    EXPECT_EQ(chain.GetNumLevels(), 0u);
}

} // namespace
} // namespace quillomard
