// The standard tile texture and cursors: the tile table, the picture read from
// its file (and the error line when there is none), and the twelve cursors on
// its tiles.
#include "gui/stdcursors.h"
#include "gui/stdtiletextures.h"

#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/scratchdirectory.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/imagecursor.h"
#include "gui/tiletexture.h"
#include "support/guitestbed.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

class StdResources : public ::testing::Test
{
protected:
    StdResources()
    {
        codecs.RegisterDataCategory(DataCategory_Image);
        codecs.SetEncoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
        codecs.RegisterEncoder(new ImageEncoderGdiplus);
        codecs.RegisterDecoder(new ImageDecoderGdiplus);
    }

    SignalOperationsManager operations;
    DataCodecManager codecs;
    testing_support::ScratchDirectory scratch;
    testing_support::GUITestBed gui;
    std::ostringstream log;
};

TEST(StdTileTextures, MakeTileParamsNamesTheTilesOfSet0)
{
    struct Case
    {
        unsigned int tile;
        const char* name;
        unsigned int row, column;
        RectangleCT::eTexTransform transform;
    };
    const Case cases[] = {
        {0, "std/set0", 0, 0, RectangleCT::e_tt_none},
        {3, "std/set0", 0, 3, RectangleCT::e_tt_mirror_left_right},
        {5, "std/set0", 0, 3, RectangleCT::e_tt_rotate_quarter_anticlockwise},
        {6, "std/set0", 0, 3, RectangleCT::e_tt_rotate_quarter_clockwise},
        {7, "std/set0", 2, 2, RectangleCT::e_tt_none},
        {13, "std/set0", 1, 3, RectangleCT::e_tt_rotate_quarter_anticlockwise},
        {16, "std/set0", 2, 3, RectangleCT::e_tt_none},
        {17, "", 0, 0, RectangleCT::e_tt_none},
        {0xFFFFFFFF, "", 0, 0, RectangleCT::e_tt_none},
    };
    for (const Case& c : cases)
    {
        const TileParams p = std_tile_textures::MakeTileParams(c.tile);
        EXPECT_EQ(p.tileTextureName, c.name) << c.tile;
        EXPECT_EQ(p.row, c.row) << c.tile;
        EXPECT_EQ(p.column, c.column) << c.tile;
        EXPECT_EQ(p.texTransform, c.transform) << c.tile;
    }
}

TEST_F(StdResources, AMissingTileTextureFileIsOneErrorLineAndNothingRegistered)
{
    const std::string file = scratch.Path("absent.tif");
    EXPECT_FALSE(std_tile_textures::RegisterTileTexture_Set0(log, true, "std/set0", file));
    EXPECT_EQ(log.str(), "Failed to load tile-texure: std/set0 from file: " + file + "\n");
    EXPECT_EQ(gui.manager.GetTileTexture("std/set0"), nullptr);
}

TEST_F(StdResources, TheTileTextureIsRegisteredFromItsFile)
{
    const std::unique_ptr<ImageBase> picture(ManufactureImage(e_sf_X8R8G8B8, 128, 128));
    const std::string file = scratch.Path("set0.tif");
    ASSERT_TRUE(SaveImage(*picture, file, "TIFF", nullptr));
    EXPECT_TRUE(std_tile_textures::RegisterTileTexture_Set0(log, false, "std/set0", file));
    EXPECT_EQ(log.str(), "");
    const TileTexture* texture = gui.manager.GetTileTexture("std/set0");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetSampleFormat(), e_sf_A8R8G8B8);
    EXPECT_EQ(texture->GetHeight(), 128u);
    EXPECT_EQ(texture->GetNumTileRows(), 4u);
    EXPECT_EQ(texture->GetNumTileColumns(), 4u);
}

TEST_F(StdResources, TheSetShippedWithTheKernelLoads)
{
    const std::string file =
        std::string(QM_TEST_SOURCE_DIR) + "/data/gui/" + std_tile_textures::DefaultFileName_Set0;
    EXPECT_TRUE(std_tile_textures::RegisterTileTexture_Set0(log, true, "std/set0", file));
    EXPECT_EQ(log.str(), "");
    EXPECT_NE(gui.manager.GetTileTexture("std/set0"), nullptr);
}

TEST_F(StdResources, TwelveCursorsAreRegisteredOnTheirTiles)
{
    const unsigned int before = gui.manager.GetNumCursors();
    std_cursors::RegisterCursors(log);
    EXPECT_EQ(gui.manager.GetNumCursors(), before + 12);
    const auto* voidCursor =
        dynamic_cast<const ImageCursor*>(gui.manager.GetCursor(std_cursors::CursorName_Void));
    const auto* client =
        dynamic_cast<const ImageCursor*>(gui.manager.GetCursor(std_cursors::CursorName_Client));
    const auto* stop =
        dynamic_cast<const ImageCursor*>(gui.manager.GetCursor(std_cursors::CursorName_Stop));
    ASSERT_NE(voidCursor, nullptr);
    ASSERT_NE(client, nullptr);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(voidCursor->GetTileParams().row, client->GetTileParams().row);
    EXPECT_EQ(voidCursor->GetTileParams().column, client->GetTileParams().column);
    EXPECT_EQ(voidCursor->GetHotSpot().x, 0.0f);
    EXPECT_EQ(stop->GetHotSpot().y, 0.5f);
    EXPECT_EQ(stop->GetTileParams().row, 2u);
    EXPECT_EQ(stop->GetTileParams().column, 3u);
    EXPECT_EQ(log.str(), "");
}

} // namespace
