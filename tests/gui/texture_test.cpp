/*
 * Checks how a GUI texture is built, cut into tiles and handed to a renderer. An upload starts
 * with SetSourceImage, which takes a file name or a picture; CreateVideoRendererResource then
 * converts the picture and loads it, and a recording renderer keeps the load so that its format,
 * first byte and row order can be read back. A missing picture or one of the wrong size ends in
 * opaque white instead of an exception. The TextureSources fixture adds the codecs for writing and
 * reading the pictures and captures the log lines.
 */
#include "gui/tiletexture.h"

#include "basetools/exception.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/scratchdirectory.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/rectangle.h"
#include "support/scopedoutputstreams.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"
#include "videorendererobjects/vro_textures.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using namespace quillomard;
using namespace quillomard::gui;

TEST(TileTexture, RefusesSizesAndFormatsTheGUICannotUse)
{
    struct Case
    {
        eSampleFormat format;
        unsigned int height, width;
        const char* message;
    };
    // The first row has both a wrong size and a refused format, and the message expected is the
    // one on dimensions, so the size is checked first. 0 does not count as a power of 2, while 1
    // does: the last row passes the size check and fails on its format.
    const Case cases[] = {
        {e_sf_L8, 128, 96, "Texture dimensions are not power-of-2."},
        {e_sf_A8R8G8B8, 0, 64, "Texture dimensions are not power-of-2."},
        {e_sf_L8, 64, 64, "Texture sample-format not supported by gui."},
        {e_sf_A8, 1, 1, "Texture sample-format not supported by gui."},
    };
    for (const Case& c : cases)
    {
        try
        {
            TileTexture texture(c.format, false, c.height, c.width, 1, 1);
            ADD_FAILURE() << c.message;
        }
        catch (const GUIException& e)
        {
            EXPECT_EQ(e.GetMessage(), c.message);
        }
    }
    EXPECT_NO_THROW(TileTexture(e_sf_X8R8G8B8, true, 1, 256, 1, 1));
}

TEST(TileTexture, DividesTheTextureIntoEqualTiles)
{
    const TileTexture texture(e_sf_A8R8G8B8, false, 128, 128, 4, 4);
    float u0, u1, v0, v1;
    texture.GetTileCoords(1, 2, u0, u1, v0, v1);
    EXPECT_EQ(u0, 0.5f);
    EXPECT_EQ(u1, 0.75f);
    EXPECT_EQ(v0, 0.25f);
    EXPECT_EQ(v1, 0.5f);
    RectangleCT r(0, 0, 1, 1);
    r.SetTexTransform(RectangleCT::e_tt_mirror_left_right);
    // Rows may be fractions: row 0.5 in a texture of four starts at 0.5 / 4 = 0.125. Only the
    // coordinates are written; the transform set before stays.
    texture.GetTileCoords(0.5f, 3, r);
    EXPECT_EQ(r.u0, 0.75f);
    EXPECT_EQ(r.u1, 1.0f);
    EXPECT_EQ(r.v0, 0.125f);
    EXPECT_EQ(r.texTransform, RectangleCT::e_tt_mirror_left_right);
    EXPECT_EQ(texture.GetTilePixelSizeU(), 32.0f);

    // A row count of 0 is taken as 1, so the tile spans the full height of 64 texels; 256 / 8
    // gives its width of 32.
    const TileTexture flat(e_sf_A8R8G8B8, false, 64, 256, 0, 8);
    EXPECT_EQ(flat.GetNumTileRows(), 1u);
    EXPECT_EQ(flat.GetNumTileColumns(), 8u);
    EXPECT_EQ(flat.GetTileSizeV(), 1.0f);
    EXPECT_EQ(flat.GetTileSizeU(), 0.125f);
    EXPECT_EQ(flat.GetTilePixelSizeU(), 32.0f);
    EXPECT_EQ(flat.GetTilePixelSizeV(), 64.0f);
    EXPECT_EQ(flat.GetMipFilter(), Texture::e_f_linear);
}

TEST(TileTexture, RendererResourceIsWhiteWithoutAPictureAndKeepsTheRowOrderSetting)
{
    testing_support::TestVideoRenderer videoRenderer;
    TileTexture texture(e_sf_A8R8G8B8, false, 4, 4, 1, 1);
    try
    {
        // The renderer makes no textures until createTextures is set, so this first try must throw
        // and leave no resource behind.
        texture.CreateVideoRendererResource(videoRenderer);
        ADD_FAILURE() << "no exception";
    }
    catch (const GUIException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Failed to create gui-texture resource.");
    }
    EXPECT_EQ(texture.GetVideoRendererResource(), nullptr);

    videoRenderer.Recorder().createTextures = true;
    // The row order is a static setting of Texture2D, not of one object. It is set to the opposite
    // of what this texture asks for, so the checks show both that the load used the texture's
    // order and that the setting was put back afterwards.
    video_renderer_objects::Texture2D::SetSourceRowOrderBottomToTop(false);
    texture.SetSourceImage("no such file", true);
    texture.CreateVideoRendererResource(videoRenderer);
    auto* const resource =
        dynamic_cast<testing_support::RecordingTexture2D*>(texture.GetVideoRendererResource());
    ASSERT_NE(resource, nullptr);
    ASSERT_EQ(resource->loads.size(), 1u);
    EXPECT_EQ(resource->loads[0].firstByte, 255);
    EXPECT_TRUE(resource->loads[0].rowsBottomToTop);
    EXPECT_FALSE(video_renderer_objects::Texture2D::IsSourceRowOrderBottomToTop());
    texture.ReleaseVideoRendererResource();
    EXPECT_EQ(texture.GetVideoRendererResource(), nullptr);
}

// Pictures from a file or given that do not fit the texture: the format is
// converted before the upload; a size that is not the texture's is logged and
// uploaded as opaque white, so the picture never decides how many bytes an
// upload reads or writes.
class TextureSources : public testing::Test
{
protected:
    TextureSources()
    {
        codecs.RegisterDataCategory(DataCategory_Image);
        codecs.SetEncoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        codecs.RegisterEncoder(new ImageEncoderGdiplus);
        codecs.RegisterDecoder(new ImageDecoderGdiplus);
        videoRenderer.Recorder().createTextures = true;
    }

    // A grey picture of that size saved as PNG, its top row 10, its bottom 200.
    std::string SaveGrey(const std::string& name, unsigned int rows, unsigned int columns)
    {
        std::unique_ptr<ImageBase> image(ManufactureImage(e_sf_L8, rows, columns));
        unsigned char* bytes = image->GetSamplesB();
        // i / columns is the row, so with 8 columns bytes 0 to 7 get 10 and the rest 200. The two
        // levels let a test tell which row was loaded first.
        for (unsigned int i = 0; i < rows * columns; ++i)
            bytes[i] = i / columns == 0 ? 10 : 200;
        const std::string path = scratch.Path(name);
        EXPECT_TRUE(SaveImage(*image, path, "PNG", nullptr));
        return path;
    }

    // The one load of the texture's renderer resource.
    const testing_support::TextureLoad& Upload(Texture& texture)
    {
        // The load returned by reference belongs to the texture's resource, so it may be used only
        // while the texture lives and keeps that resource.
        texture.CreateVideoRendererResource(videoRenderer);
        auto* const resource =
            dynamic_cast<testing_support::RecordingTexture2D*>(texture.GetVideoRendererResource());
        EXPECT_NE(resource, nullptr);
        EXPECT_EQ(resource->loads.size(), 1u);
        return resource->loads.at(0);
    }

    // First: the members after them may write to them until they go.
    std::ostringstream console, log;
    testing_support::ScopedOutputStreams streams{console, log};
    SignalOperationsManager operations;
    testing_support::ScratchDirectory scratch;
    DataCodecManager codecs;
    testing_support::TestVideoRenderer videoRenderer;
};

TEST_F(TextureSources, AFileOfTheTexturesSizeIsConvertedAndLoadedInItsRowOrder)
{
    const std::string path = SaveGrey("grey.png", 4, 8);
    for (const bool originBottom : {false, true})
    {
        Texture texture(e_sf_A8R8G8B8, false, 4, 8);
        texture.SetSourceImage(path, originBottom);
        const testing_support::TextureLoad& load = Upload(texture);
        EXPECT_EQ(load.format, e_sf_A8R8G8B8);
        EXPECT_EQ(load.sourceSamples, 32u);
        // With its origin at the bottom the picture is loaded from its last row up, so the first
        // byte is 200 and not 10.
        EXPECT_EQ(load.firstByte, originBottom ? 200 : 10);
        EXPECT_EQ(load.rowsBottomToTop, originBottom);
    }
    EXPECT_EQ(log.str(), "");
}

TEST_F(TextureSources, APictureOfAnotherSizeGivesOpaqueWhiteAndALogLine)
{
    Texture fromFile(e_sf_X8R8G8B8, false, 4, 4);
    fromFile.SetSourceImage(SaveGrey("large.png", 8, 8), false);
    // Copied, not bound as a reference, because the variable takes the second texture's load
    // further down.
    testing_support::TextureLoad load = Upload(fromFile);
    EXPECT_EQ(load.firstByte, 255);
    // 16 is the texture's 4 x 4, not the picture's 64.
    EXPECT_EQ(load.sourceSamples, 16u);

    // The given picture's copy keeps its own size (debug variants assert too).
    std::unique_ptr<ImageBase> small(ManufactureImage(e_sf_A8R8G8B8, 2, 4));
    Texture given(e_sf_A8R8G8B8, false, 4, 4);
    given.SetSourceImage(small.get(), false);
    load = Upload(given);
    EXPECT_EQ(load.firstByte, 255);
    EXPECT_EQ(load.sourceSamples, 16u);

    // The log gives columns first, so the picture of 2 rows and 4 columns reads 4 x 2.
    EXPECT_EQ(log.str(), "GUI-texture / source-image dimension mismatch: 8 x 8 image for a 4 x 4 "
                         "texture; it is filled with opaque white.\n"
                         "GUI-texture / source-image dimension mismatch: 4 x 2 image for a 4 x 4 "
                         "texture; it is filled with opaque white.\n");
}
