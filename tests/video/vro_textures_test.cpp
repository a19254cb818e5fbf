/*
 * Checks the texture base classes for one, two and three dimensions: level sizes, stored
 * properties, and the path from a source signal, image or volume to the back end. Recording
 * textures take the back end's place, keep every load that reaches them and can be told to refuse
 * a level. LoadLevel validates a box and passes it on. LoadLevels converts the format, builds or
 * checks a mipmap chain, or fills with a byte, and then loads level by level. An empty list of
 * loads therefore proves that a request was turned down before the back end. The row and layer
 * order flags are shared by a whole class, so a test that sets one has to reset it.
 */
#include "videorendererobjects/vro_textures.h"

#include "dataobjects/imagebase.h"
#include "dataobjects/mipmapchains.h"
#include "dataobjects/sampleoperations.h"
#include "dataobjects/signaloperationsmanager.h"
#include "dataobjects/volumebase.h"
#include "support/recordingtextures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using namespace video_renderer_objects;
using testing_support::RecordingTexture1D;
using testing_support::RecordingTexture2D;
using testing_support::RecordingTexture3D;
using testing_support::TextureLoad;

// Collects the width of every level, so a whole chain can be compared in one expectation.
std::vector<unsigned int> Widths(const RecordingTexture1D& t)
{
    std::vector<unsigned int> widths;
    for (unsigned int i = 0; i < t.GetNumLevels(); ++i)
        widths.push_back(t.GetWidth(i));
    return widths;
}

TEST(Textures, LevelsGoDownToALargestDimensionOfOne)
{
    // Sizes are given height first, then width. The larger one decides the level count: 256 halves
    // to 1 in eight steps, which makes nine levels. The width of 64 reaches 1 at level 6 and stays
    // there.
    const RecordingTexture2D texture(e_sf_A8R8G8B8, true, 256, 64);
    EXPECT_EQ(texture.GetResourceType(), ResourceType_Texture2D);
    EXPECT_EQ(texture.GetSampleFormat(), e_sf_A8R8G8B8);
    EXPECT_EQ(texture.GetNumLevels(), 9u);
    EXPECT_EQ(texture.GetHeight(3), 32u);
    EXPECT_EQ(texture.GetWidth(3), 8u);
    EXPECT_EQ(texture.GetHeight(8), 1u);
    EXPECT_EQ(texture.GetWidth(8), 1u);
    EXPECT_EQ(RecordingTexture2D(e_sf_A8R8G8B8, false, 256, 64).GetNumLevels(), 1u);

    const RecordingTexture1D line(e_sf_L8, true, 100);
    EXPECT_EQ(line.GetResourceType(), ResourceType_Texture1D);
    // Odd sizes round down on halving: 25 gives 12 and 3 gives 1.
    EXPECT_EQ(Widths(line), (std::vector<unsigned int>{100, 50, 25, 12, 6, 3, 1}));

    // Depth, height, width. The height of 64 gives seven levels; at level 5 it is 2, while 16 >> 5
    // and 32 >> 5 come to 0 and 1 and both are reported as 1.
    const RecordingTexture3D volume(e_sf_L8, true, 16, 64, 32);
    EXPECT_EQ(volume.GetResourceType(), ResourceType_Texture3D);
    EXPECT_EQ(volume.GetNumLevels(), 7u);
    EXPECT_EQ(volume.GetDepth(5), 1u);
    EXPECT_EQ(volume.GetHeight(5), 2u);
    EXPECT_EQ(volume.GetWidth(5), 1u);

    // Degenerate sizes still have a level.
    EXPECT_EQ(RecordingTexture1D(e_sf_L8, true, 0).GetNumLevels(), 1u);
    EXPECT_EQ(RecordingTexture1D(e_sf_L8, true, 1).GetNumLevels(), 1u);
    // The largest 32-bit size needs 32 levels, since shifting it right by 31 still leaves 1.
    EXPECT_EQ(RecordingTexture1D(e_sf_L8, true, 0xFFFFFFFF).GetNumLevels(), 32u);

    EXPECT_EQ(TextureBase::ComputeDimensionAtLevel(0, 48), 48u);
    EXPECT_EQ(TextureBase::ComputeDimensionAtLevel(4, 48), 3u);
    EXPECT_EQ(TextureBase::ComputeDimensionAtLevel(31, 0xFFFFFFFF), 1u);
    // A level beyond the 32 bits of the dimension must give 1 as well. A plain shift by 40 would
    // be undefined in C++.
    EXPECT_EQ(TextureBase::ComputeDimensionAtLevel(40, 48), 1u);
}

TEST(Textures, CheckDimension)
{
    struct Case
    {
        unsigned int dimension;
        bool powerOfTwo, valid;
    };
    // Zero is invalid in both modes, 48 only where a power of two is demanded. 0x80000000 is the
    // largest power of two that fits, and 0xFFFFFFFF checks the top of the range.
    const Case cases[] = {{0, false, false},         {0, true, false},          {48, false, true},
                          {48, true, false},         {64, true, true},          {1, true, true},
                          {0x80000000u, true, true}, {0xFFFFFFFFu, true, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextureBase::CheckDimension(c.dimension, c.powerOfTwo), c.valid)
            << c.dimension << " " << c.powerOfTwo;
    }
}

TEST(Textures, PriorityUserDataAndBaseLevel)
{
    RecordingTexture2D texture(e_sf_L8, true, 256, 64);
    EXPECT_EQ(texture.GetPriority(), 0x7FFFFFFFu);
    // Setting the value already stored does not reach the back end, so the update count stays at
    // 0.
    texture.SetPriority(0x7FFFFFFF);
    EXPECT_EQ(texture.priorityUpdates, 0u);
    texture.SetPriority(3);
    EXPECT_EQ(texture.GetPriority(), 3u);
    EXPECT_EQ(texture.priorityUpdates, 1u);
    EXPECT_EQ(texture.GetUserData(), 0u);
    texture.SetUserData(42);
    EXPECT_EQ(texture.GetUserData(), 42u);

    EXPECT_EQ(texture.GetBaseLevel(), 0u);
    texture.baseLevelResult = false;
    // 99 is clamped to the last level, 8 for a height of 256. The clamped value is stored although
    // the back end reports failure, and that failure is the return value.
    EXPECT_FALSE(texture.SetBaseLevel(99));
    EXPECT_EQ(texture.GetBaseLevel(), 8u);
    EXPECT_EQ(texture.baseLevelUpdates, 1u);
    // The stored value again: true, nothing applied.
    EXPECT_TRUE(texture.SetBaseLevel(8));
    EXPECT_EQ(texture.baseLevelUpdates, 1u);
    texture.baseLevelResult = true;
    // A new value is applied again, and the update count moves from 1 to 2.
    EXPECT_TRUE(texture.SetBaseLevel(2));
    EXPECT_EQ(texture.GetBaseLevel(), 2u);
    EXPECT_EQ(texture.baseLevelUpdates, 2u);
}

TEST(Textures, LoadingALevelHandsTheBoxToTheBackEnd)
{
    RecordingTexture2D texture(e_sf_L8, true, 64, 32);
    Image<Sample8> image(e_sf_L8, 8, 4);
    ProcessSamples_FillNBytes(image, 0x5A);

    // 0 for the extents: the whole image into the top-left corner.
    EXPECT_TRUE(texture.LoadLevel(1, image, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(texture.loads.size(), 1u);
    // A copy, so it stays valid when later loads make the vector grow.
    TextureLoad load = texture.loads[0];
    EXPECT_EQ(load.level, 1u);
    EXPECT_EQ(load.height, 8u);
    EXPECT_EQ(load.width, 4u);
    // One sum stands for four checks that every offset is zero.
    EXPECT_EQ(load.destinationY + load.destinationX + load.sourceY + load.sourceX, 0u);
    EXPECT_FALSE(load.rowsBottomToTop);
    // 8 rows of 4 samples: the back end is given the whole source, not just the box.
    EXPECT_EQ(load.sourceSamples, 32u);
    EXPECT_EQ(load.firstByte, 0x5A);

    // A box with offsets, and the class-wide row order.
    Texture2D::SetSourceRowOrderBottomToTop(true);
    EXPECT_TRUE(Texture2D::IsSourceRowOrderBottomToTop());
    // The box fits exactly on all sides: 61 + 3 = 64 and 30 + 2 = 32 in the texture, 5 + 3 = 8 and
    // 2 + 2 = 4 in the image. One more in any offset would be refused.
    EXPECT_TRUE(texture.LoadLevel(0, image, 3, 2, 61, 30, 5, 2));
    // Reset at once, because the flag belongs to the class and would carry over into later loads
    // and tests. The load above has already recorded it.
    Texture2D::SetSourceRowOrderBottomToTop(false);
    load = texture.loads[1];
    EXPECT_TRUE(load.rowsBottomToTop);
    EXPECT_EQ(load.height, 3u);
    EXPECT_EQ(load.width, 2u);
    EXPECT_EQ(load.destinationY, 61u);
    EXPECT_EQ(load.destinationX, 30u);
    EXPECT_EQ(load.sourceY, 5u);
    EXPECT_EQ(load.sourceX, 2u);

    // The back end's answer is the result.
    texture.refusedLevel = 0;
    EXPECT_FALSE(texture.LoadLevel(0, image, 0, 0, 0, 0, 0, 0));
}

TEST(Textures, BadLoadsAreRefusedBeforeTheBackEnd)
{
    RecordingTexture2D texture(e_sf_L8, true, 64, 32); // level 1: 32 x 16
    Image<Sample8> image(e_sf_L8, 8, 4);
    Image<Sample8> empty(e_sf_L8, 0, 0);
    Image<Sample8> otherFormat(e_sf_A8, 8, 4);
    struct Case
    {
        const char* message;
        unsigned int level;
        const ImageBase* source;
        unsigned int height, width, dy, dx, sy, sx;
    };
    // The level is one past the last, as 64 x 32 has levels 0 to 6. An empty source with extents
    // of 0 takes its own size as the box, so the message names the data range. The offset cases
    // miss by one: 25 + 8 = 33 > 32, 13 + 4 = 17 > 16, 5 + 4 = 9 > 8 and 3 + 2 = 5 > 4. In 32 bits
    // 0xFFFFFFFF + 2 would wrap to 1 and seem to fit.
    const Case cases[] = {
        {"Level-index out of range.", 7, &image, 1, 1, 0, 0, 0, 0},
        {"Sample-format mismatch.", 1, &otherFormat, 0, 0, 0, 0, 0, 0},
        {"Source empty.", 1, &empty, 1, 1, 0, 0, 0, 0},
        {"Data-range empty.", 1, &empty, 0, 0, 0, 0, 0, 0},
        {"Destination-offset-y / data-height out of range.", 1, &image, 8, 4, 25, 0, 0, 0},
        {"Destination-offset-x / data-width out of range.", 1, &image, 8, 4, 0, 13, 0, 0},
        {"Source-offset-y / data-height out of range.", 1, &image, 4, 4, 0, 0, 5, 0},
        {"Source-offset-x / data-width out of range.", 1, &image, 8, 2, 0, 0, 0, 3},
        // Offsets that would wrap a 32-bit sum are out of range too.
        {"Destination-offset-y / data-height out of range.", 1, &image, 2, 1, 0xFFFFFFFF, 0, 0, 0},
        {"Source-offset-x / data-width out of range.", 1, &image, 1, 2, 0, 0, 0, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(
            texture.LoadLevel(c.level, *c.source, c.height, c.width, c.dy, c.dx, c.sy, c.sx))
            << c.message;
        // Fetched outside the #if, because the capture has to end in every build before the next
        // case starts another. The message text is expected only in debug builds.
        const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
#endif
    }
    // One texture serves all cases, so this single check covers every one of them.
    EXPECT_TRUE(texture.loads.empty());
}

TEST(Textures, RangeChecksOfOneAndThreeDimensions)
{
    RecordingTexture1D line(e_sf_L8, false, 16);
    Signal<Sample8> signal(e_sf_L8, 8);
    RecordingTexture3D volume(e_sf_L8, false, 4, 8, 8);
    Volume<Sample8> block(e_sf_L8, 2, 2, 2);
    struct Case
    {
        const char* message;
        // Each case receives all four objects and uses the pair it needs, which lets both
        // dimensions share one table. The lambdas capture nothing and so convert to this plain
        // function pointer.
        bool (*load)(RecordingTexture1D&, const SignalBase&, RecordingTexture3D&,
                     const VolumeBase&);
    };
    const Case cases[] = {
        {"Destination-offset-x / data-width out of range.",
         [](RecordingTexture1D& t, const SignalBase& s, RecordingTexture3D&, const VolumeBase&)
         {
             // A width of 0 becomes the signal's 8, and 9 + 8 = 17 exceeds the 16 of the texture.
             return t.LoadLevel(0, s, 0, 9, 0);
         }},
        {"Source-offset-x / data-width out of range.",
         [](RecordingTexture1D& t, const SignalBase& s, RecordingTexture3D&, const VolumeBase&)
         {
             // 5 + 4 = 9 exceeds the signal's 8 samples.
             return t.LoadLevel(0, s, 4, 0, 5);
         }},
        {"Destination-offset-z / data-depth out of range.",
         [](RecordingTexture1D&, const SignalBase&, RecordingTexture3D& t, const VolumeBase& v)
         {
             // The depth becomes the block's 2, and 3 + 2 = 5 exceeds the texture's 4 layers.
             return t.LoadLevel(0, v, 0, 0, 0, 3, 0, 0, 0, 0, 0);
         }},
        {"Source-offset-z / data-depth out of range.",
         [](RecordingTexture1D&, const SignalBase&, RecordingTexture3D& t, const VolumeBase& v)
         {
             // With extents of 0 the whole block is taken, so any source offset is too large: 1 +
             // 2 = 3 > 2. The height case below works the same way.
             return t.LoadLevel(0, v, 0, 0, 0, 0, 0, 0, 1, 0, 0);
         }},
        {"Source-offset-y / data-height out of range.",
         [](RecordingTexture1D&, const SignalBase&, RecordingTexture3D& t, const VolumeBase& v)
         {
             return t.LoadLevel(0, v, 0, 0, 0, 0, 0, 0, 0, 1, 0);
         }},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(c.load(line, signal, volume, block)) << c.message;
        const std::string shown = testing::internal::GetCapturedStderr();
#if defined(QM_DEBUG)
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
#endif
    }
    EXPECT_TRUE(line.loads.empty());
    EXPECT_TRUE(volume.loads.empty());

    // A whole load passes the order flags, layers first.
    Texture3D::SetSourceLayerOrderBackToFront(true);
    EXPECT_TRUE(Texture3D::IsSourceLayerOrderBackToFront());
    // The two order flags are independent: turning the layers round leaves the rows as they are.
    EXPECT_FALSE(Texture3D::IsSourceRowOrderBottomToTop());
    // Layers 2 + 2 = 4 and rows 6 + 2 = 8 end exactly at the texture's edge, columns 5 + 2 = 7 one
    // short of it.
    EXPECT_TRUE(volume.LoadLevel(0, block, 0, 0, 0, 2, 6, 5, 0, 0, 0));
    Texture3D::SetSourceLayerOrderBackToFront(false);
    ASSERT_EQ(volume.loads.size(), 1u);
    EXPECT_TRUE(volume.loads[0].layersBackToFront);
    EXPECT_FALSE(volume.loads[0].rowsBottomToTop);
    EXPECT_EQ(volume.loads[0].depth, 2u);
    EXPECT_EQ(volume.loads[0].destinationZ, 2u);
    EXPECT_EQ(volume.loads[0].destinationY, 6u);
    EXPECT_EQ(volume.loads[0].destinationX, 5u);
    // The last place where the signal fits: 8 + 8 = 16.
    EXPECT_TRUE(line.LoadLevel(0, signal, 0, 8, 0));
    EXPECT_EQ(line.loads[0].width, 8u);
}

class TexturesWithRegistry : public ::testing::Test
{
protected:
    // No test uses it by name. As a fixture member it exists before each test body starts and is
    // destroyed after it, so every test gets a fresh one.
    SignalOperationsManager manager;
};

TEST_F(TexturesWithRegistry, OneLevelFromAnotherFormatIsConvertedFirst)
{
    Image<Sample8> image(e_sf_L8, 4, 2);
    ProcessSamples_FillNBytes(image, 0x40);
    RecordingTexture2D texture(e_sf_A8R8G8B8, false, 4, 2);
    // The load arrives in the texture's format, not the image's, so the conversion took place
    // before the back end was called. The grey value 0x40 is still the first byte.
    EXPECT_TRUE(texture.LoadLevels(image));
    ASSERT_EQ(texture.loads.size(), 1u);
    EXPECT_EQ(texture.loads[0].format, e_sf_A8R8G8B8);
    EXPECT_EQ(texture.loads[0].height, 4u);
    EXPECT_EQ(texture.loads[0].width, 2u);
    EXPECT_EQ(texture.loads[0].firstByte, 0x40);

    // The same format is loaded as it is.
    RecordingTexture2D same(e_sf_L8, false, 4, 2);
    EXPECT_TRUE(same.LoadLevels(image));
    EXPECT_EQ(same.loads[0].format, e_sf_L8);

    // No handler for the pair: false, and the back end never hears of it.
    RecordingTexture2D unconvertible(e_sf_A1R5G5B5, false, 4, 2);
    EXPECT_FALSE(unconvertible.LoadLevels(image));
    EXPECT_TRUE(unconvertible.loads.empty());

    // One and three dimensions convert the same way.
    Signal<Sample8> signal(e_sf_L8, 4);
    RecordingTexture1D line(e_sf_X8R8G8B8, false, 4);
    EXPECT_TRUE(line.LoadLevels(signal));
    EXPECT_EQ(line.loads[0].format, e_sf_X8R8G8B8);
    Volume<Sample8> volume(e_sf_L8, 2, 2, 2);
    RecordingTexture3D block(e_sf_A4R4G4B4, false, 2, 2, 2);
    // This format pair cannot be converted either, so the volume shows the failing path where the
    // signal above shows the working one.
    EXPECT_FALSE(block.LoadLevels(volume));
    EXPECT_TRUE(block.loads.empty());
}

TEST_F(TexturesWithRegistry, SeveralLevelsComeFromAChain)
{
    Image<Sample32> image(e_sf_A8R8G8B8, 256, 64);
    // A uniform image stays uniform when it is scaled down, so each level must show the same byte,
    // 0x7F, whatever its size.
    ProcessSamples_FillNBytes(image, 0x7F);
    RecordingTexture2D texture(e_sf_A8R8G8B8, true, 256, 64);
    EXPECT_TRUE(texture.LoadLevels(image));
    // An ASSERT, since the loop below indexes nine entries.
    ASSERT_EQ(texture.loads.size(), 9u);
    for (unsigned int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(texture.loads[i].level, i);
        EXPECT_EQ(texture.loads[i].height, texture.GetHeight(i));
        EXPECT_EQ(texture.loads[i].width, texture.GetWidth(i));
        EXPECT_EQ(texture.loads[i].firstByte, 0x7F) << i;
    }

    // The first level the back end refuses ends the load.
    ImageMipmapChain chain(e_sf_A8R8G8B8);
    ASSERT_TRUE(chain.Build(image, false));
    RecordingTexture2D refusing(e_sf_A8R8G8B8, true, 256, 64);
    // Levels 0 to 2 are accepted and level 3 is recorded before it is refused, which makes four
    // loads and leaves levels 4 to 8 untried.
    refusing.refusedLevel = 3;
    EXPECT_FALSE(refusing.LoadLevels(chain));
    EXPECT_EQ(refusing.loads.size(), 4u);
}

TEST_F(TexturesWithRegistry, AChainMustMatchTheTexture)
{
    Image<Sample32> image(e_sf_A8R8G8B8, 16, 16);
    ImageMipmapChain chain(e_sf_A8R8G8B8);
    ASSERT_TRUE(chain.Build(image, false));
    struct Case
    {
        const char* message;
        eSampleFormat format;
        bool mipmapped;
        unsigned int height, width;
    };
    // Each case differs from the chain in one respect. The chain has five levels, 16 down to 1,
    // against the single level of a texture without mipmaps. A 16 x 8 texture has five levels too,
    // because the larger side decides, so only the size of level 0 gives it away.
    const Case cases[] = {
        {"Sample-format mismatch.", e_sf_X8R8G8B8, true, 16, 16},
        {"Level-count mismatch.", e_sf_A8R8G8B8, false, 16, 16},
        {"Level-0 dimension mismatch.", e_sf_A8R8G8B8, true, 16, 8},
    };
    for (const Case& c : cases)
    {
        // A new texture for every case, so its list of loads starts empty.
        RecordingTexture2D texture(c.format, c.mipmapped, c.height, c.width);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(texture.LoadLevels(chain)) << c.message;
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(texture.loads.empty());
#if defined(QM_DEBUG)
        EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
#endif
    }

    // A source of another size is refused the same way.
    RecordingTexture2D texture(e_sf_A8R8G8B8, false, 8, 8);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(texture.LoadLevels(image));
    // The text is dropped; the call is only there to end the capture.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(texture.loads.empty());
}

TEST_F(TexturesWithRegistry, FillingSetsEveryByteOfEveryLevel)
{
    RecordingTexture2D flat(e_sf_A8R8G8B8, false, 4, 8);
    // The cast gives the argument the exact type of the fill overload, which sets it apart from
    // the overloads that take a source or a chain.
    EXPECT_TRUE(flat.LoadLevels(static_cast<unsigned char>(0xAB)));
    ASSERT_EQ(flat.loads.size(), 1u);
    EXPECT_EQ(flat.loads[0].firstByte, 0xAB);
    // 4 x 8 samples, counted in samples and not in bytes, so the fill covers the whole level.
    EXPECT_EQ(flat.loads[0].sourceSamples, 32u);

    RecordingTexture1D line(e_sf_L8, true, 16);
    EXPECT_TRUE(line.LoadLevels(static_cast<unsigned char>(0x11)));
    // A width of 16 has five levels, and the last one, index 4, is checked below as the one
    // furthest from the base.
    ASSERT_EQ(line.loads.size(), 5u);
    EXPECT_EQ(line.loads[4].width, 1u);
    EXPECT_EQ(line.loads[4].firstByte, 0x11);

    // The largest side, 4, gives three levels, and at level 2 the depth is 4 >> 2 = 1.
    RecordingTexture3D volume(e_sf_L8, true, 4, 4, 2);
    EXPECT_TRUE(volume.LoadLevels(static_cast<unsigned char>(0x22)));
    ASSERT_EQ(volume.loads.size(), 3u);
    EXPECT_EQ(volume.loads[2].depth, 1u);
    EXPECT_EQ(volume.loads[2].firstByte, 0x22);
}

// A format of a byte size that no container holds: the fill fails with
// false instead of filling nothing.
TEST_F(TexturesWithRegistry, FillingAFormatWithoutStorageFails)
{
    // Builds a format value with a sample size of five bytes. The texture sizes below are
    // ordinary, so the format is the only reason for the fill to fail.
    const auto fiveBytes = static_cast<eSampleFormat>(sample_formats::UnknownSampleFormat(5));
    RecordingTexture1D line(fiveBytes, false, 4);
    // Mipmapped, unlike the other two, so that a fill over several levels is covered as well as
    // one over a single level.
    RecordingTexture2D texture(fiveBytes, true, 4, 4);
    RecordingTexture3D volume(fiveBytes, false, 2, 2, 2);
    EXPECT_FALSE(line.LoadLevels(static_cast<unsigned char>(1)));
    EXPECT_FALSE(texture.LoadLevels(static_cast<unsigned char>(1)));
    EXPECT_FALSE(volume.LoadLevels(static_cast<unsigned char>(1)));
    EXPECT_TRUE(line.loads.empty());
    EXPECT_TRUE(texture.loads.empty());
    EXPECT_TRUE(volume.loads.empty());
}

} // namespace
} // namespace quillomard
