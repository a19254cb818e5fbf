// The standard tile texture, fonts and cursors: the tile table, the picture
// read from its file (and the error line when there is none), the two fonts,
// the twelve cursors on its tiles, and all of it drawn into a PNG from the
// texels the renderer was handed.
#include "gui/stdcursors.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "support/testpaths.h"

#include "basetools/exception.h"
#include "basetools/winutils.h"
#include "dataobjects/gdiplusbridges.h"
#include "gui/fonttexture.h"
#include "support/testvideorenderer.h"
#include "support/texelcanvas.h"

#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/qmdpcodecs.h"
#include "dataobjects/referencepictures.h"
#include "dataobjects/scratchdirectory.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/imagecursor.h"
#include "gui/tiletexture.h"
#include "support/guitestbed.h"
#include "support/watchedpipe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

using namespace quillomard;
using namespace quillomard::gui;

namespace
{

// Members go in reverse order of their declaration, so the codecs and the scratch directory
// outlast the GUI test bed and what its manager still holds.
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
        codecs.RegisterDecoder(new ImageDecoderQMDP);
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
    // Tiles 3, 5 and 6 share the cell in row 0, column 3 and differ only in the transform. A tile
    // number is no cell index: 7 lies in row 2, column 2, where counting four to a row would give
    // 10. 17 is the first number past the table and 0xFFFFFFFF the largest one; both must give an
    // empty name.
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
    EXPECT_EQ(log.str(),
              "Failed to load tile-texure: std/set0 from file: " + file + " (no such file)\n");
    EXPECT_EQ(gui.manager.GetTileTexture("std/set0"), nullptr);
}

// What a user or a careless copy may leave in the tile texture's place: each
// is refused at once, without waiting for a pipe's writer and before a
// picture larger than the texture is decoded, with one error line that
// names the file and the reason, and nothing registered.
TEST_F(StdResources, HostileTileTextureFilesAreRefusedWithTheirReason)
{
    using namespace testing_support;
    const auto path = [this](const std::string& name)
    {
        return scratch.Path(name);
    };
    // Opening a pipe to read can block until something opens it to write, which would hang the
    // test. The pipe stays alive past the loop, so Waited can be asked once each file has been
    // tried.
    const WatchedPipe pipe(path("pipe.tif"));
    std::filesystem::create_directory(path("directory.tif"));
    // Reading this device to its end would never finish, so the refusal has to come from the kind
    // of file and not from its content.
    std::filesystem::create_symlink("/dev/zero", path("zero.tif"));
    WriteFileBytes(path("empty.tif"), "");
    // Noise, so that the coded rows make the most of the file.
    const std::unique_ptr<ImageBase> noise(ManufactureImage(e_sf_X8R8G8B8, 128, 128));
    // The sum is cut to a byte: i = 10 gives 370 + 2 = 372, stored as 116. The second term keeps
    // the pattern from repeating every 256 bytes.
    for (unsigned int i = 0; i < noise->GetTotalByteSize(); ++i)
        noise->GetSamplesB()[i] = static_cast<unsigned char>(i * 37 + i / 5);
    ASSERT_TRUE(SaveImage(*noise, path("whole.jpg"), "JPEG", nullptr));
    const std::string whole = ReadFileBytes(path("whole.jpg"));
    // Half the file still holds the picture's header, and its 128 x 128 = 16384 pixels are exactly
    // at the limit. The size check therefore lets it pass, and the missing coded rows are what
    // gets it refused.
    WriteFileBytes(path("cut.jpg"), whole.substr(0, whole.size() / 2));
    const std::unique_ptr<ImageBase> small(ManufactureImage(e_sf_X8R8G8B8, 64, 64));
    ASSERT_TRUE(SaveImage(*small, path("small.png"), "PNG", nullptr));
    // The data behind the patched size stays that of a 64 x 64 picture, so a refusal that quotes
    // 4096 x 4096 must have come from the header.
    WriteFileBytes(path("large.png"), PatchPngSize(ReadFileBytes(path("small.png")), 4096, 4096));
    // The closest miss: 256 x 65 = 16640 pixels, one row more than the 256 x 64 = 16384 that a
    // later test registers.
    WriteFileBytes(path("wide.png"), PatchPngSize(ReadFileBytes(path("small.png")), 256, 65));
    // Each side equals the limit's number, so a check of the sides alone would let this through;
    // the limit counts pixels, and 16384 x 16384 is 268435456 of them.
    ASSERT_TRUE(WriteBlankFaxTiff(path("g4.tif"), 16384, 16384, COMPRESSION_CCITTFAX4));
    ASSERT_TRUE(WriteGreyJpeg(path("arithmetic.jpg"), 16, 16, JpegCoding::arithmetic));
    WriteFileBytes(path("arithmetic.jpg"),
                   PatchJpegSize(ReadFileBytes(path("arithmetic.jpg")), 20000, 20000));
    // This one claims the same 20000 x 20000 pixels as the file before it, yet the reason expected
    // is the header: a kind of JPEG that is not read is refused before its size is weighed.
    WriteFileBytes(path("acfirst.jpg"), AcFirstJpeg(20000, 20000));
    const std::pair<const char*, const char*> cases[] = {
        {"directory.tif", "a directory"},
        {"pipe.tif", "not a regular file"},
        {"zero.tif", "not a regular file"},
        {"empty.tif", "no decoder reads it"},
        {"cut.jpg", "picture data damaged or cut short"},
        {"large.png", "picture of 4096 x 4096 pixels exceeds the pixel limit of 16384"},
        {"wide.png", "picture of 256 x 65 pixels exceeds the pixel limit of 16384"},
        {"g4.tif", "picture of 16384 x 16384 pixels exceeds the pixel limit of 16384"},
        {"arithmetic.jpg", "picture of 20000 x 20000 pixels exceeds the pixel limit of 16384"},
        {"acfirst.jpg", "picture header unreadable or of a kind not read"},
    };
    for (const auto& [name, reason] : cases)
    {
        // The cases share one log. Without this the second case would be compared with two lines.
        log.str("");
        EXPECT_FALSE(
            std_tile_textures::RegisterTileTexture_Set0(log, true, "std/set0", path(name)));
        EXPECT_EQ(log.str(), "Failed to load tile-texure: std/set0 from file: " + path(name) +
                                 " (" + reason + ")\n");
        EXPECT_EQ(gui.manager.GetTileTexture("std/set0"), nullptr);
    }
    EXPECT_FALSE(pipe.Waited());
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

// Within the pixel limit a picture of another size than the texture's is
// registered: the texture itself warns of it at each upload and shows
// opaque white, and the GUI goes on with it.
TEST_F(StdResources, ATileTextureFileOfAnotherSizeIsRegisteredAndShowsOpaqueWhite)
{
    // Two logs take part: registration writes to the fixture's log, while the mismatch found at
    // the upload goes to the test bed's. Both are emptied in each round.
    std::ostringstream& kernelLog = gui.log.text;
    testing_support::TestVideoRenderer videoRenderer;
    // Without this the renderer hands out no textures and there would be no texels to inspect, so
    // it is set before the manager is given the renderer.
    videoRenderer.Recorder().createTextures = true;
    gui.manager.ConnectVideoRenderer(videoRenderer);
    gui.manager.CreateVideoResources(false);
    // The pairs are columns by rows, while ManufactureImage takes rows first. 64 x 64 is smaller
    // than the texture; 256 x 64 = 16384 has just as many pixels as 128 x 128 and sits exactly at
    // the limit, so only its shape is wrong.
    for (const auto& [columns, rows] : {std::pair(64u, 64u), std::pair(256u, 64u)})
    {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        const std::unique_ptr<ImageBase> picture(ManufactureImage(e_sf_X8R8G8B8, rows, columns));
        const std::string file = scratch.Path(std::to_string(columns) + ".png");
        ASSERT_TRUE(SaveImage(*picture, file, "PNG", nullptr));
        log.str("");
        kernelLog.str("");
        EXPECT_TRUE(std_tile_textures::RegisterTileTexture_Set0(log, false, "std/set0", file))
            << log.str();
        const TileTexture* texture = gui.manager.GetTileTexture("std/set0");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetHeight(), 128u);
        EXPECT_EQ(texture->GetWidth(), 128u);
        gui.manager.SyncObjectStates();
        const auto* texels = dynamic_cast<const testing_support::RecordingTexture2D*>(
            texture->GetVideoRendererResource());
        ASSERT_NE(texels, nullptr);
        ASSERT_EQ(texels->loads.size(), 1u);
        EXPECT_EQ(texels->loads[0].firstByte, 255);
        EXPECT_TRUE(kernelLog.str().starts_with(
            "GUI-texture / source-image dimension mismatch: " + std::to_string(columns) + " x " +
            std::to_string(rows) +
            " image for a 128 x 128 texture; it is filled with opaque "
            "white.\n"))
            << kernelLog.str();
        // The next round uses the same name, so this texture has to go first; the count of one
        // load then belongs to a new texture.
        gui.manager.UnregisterTileTexture("std/set0");
    }
    // The renderer is a local of this test and the manager belongs to the fixture, so the manager
    // must let go of the renderer before the closing brace destroys it.
    gui.manager.DisconnectVideoRenderer();
}

TEST_F(StdResources, TheSetShippedWithTheKernelLoads)
{
    const std::string file = std::string(quillomard::testing_support::kTestSourceDir) +
                             "/data/gui/" + std_tile_textures::DefaultFileName_Set0;
    EXPECT_TRUE(std_tile_textures::RegisterTileTexture_Set0(log, true, "std/set0", file));
    EXPECT_EQ(log.str(), "");
    EXPECT_NE(gui.manager.GetTileTexture("std/set0"), nullptr);
}

// Each tile holds what its users draw: probes inside (lit) and outside
// (dark) the symbol, in texels of the 32 x 32 tile from its top-left corner.
TEST_F(StdResources, TheTilesShowWhatTheTableNamesThem)
{
    testing_support::TestVideoRenderer videoRenderer;
    videoRenderer.Recorder().createTextures = true;
    gui.manager.ConnectVideoRenderer(videoRenderer);
    gui.manager.CreateVideoResources(false);
    const std::string file = std::string(quillomard::testing_support::kTestSourceDir) +
                             "/data/gui/" + std_tile_textures::DefaultFileName_Set0;
    ASSERT_TRUE(std_tile_textures::RegisterTileTexture_Set0(log, false, "std/set0", file));
    gui.manager.SyncObjectStates();
    const auto* texels = dynamic_cast<const testing_support::RecordingTexture2D*>(
        gui.manager.GetTileTexture("std/set0")->GetVideoRendererResource());
    ASSERT_NE(texels, nullptr);

    struct Probe
    {
        unsigned int x, y;
    };
    struct Case
    {
        unsigned int tile;
        const char* symbol;
        std::vector<Probe> lit, dark;
    };
    // For the disc, (16, 3) and (3, 16) are lit 13 texels from the centre and (4, 4), about 17
    // away, is dark, which pins its edge between the two. The dark centre of tile 14 shows that
    // its box is a frame and not filled.
    const Case cases[] = {
        {0, "close cross", {{16, 16}, {10, 10}, {22, 10}, {22, 22}}, {{16, 8}, {8, 16}, {3, 3}}},
        {1, "check mark", {{9, 20}, {20, 15}}, {{23, 22}, {6, 8}, {16, 28}}},
        {2, "radio disc", {{16, 16}, {16, 3}, {3, 16}}, {{2, 2}, {29, 29}, {4, 4}}},
        {7, "up and down", {{16, 10}, {16, 22}}, {{16, 16}, {4, 16}}},
        {14, "maximise box", {{16, 8}, {7, 16}}, {{16, 16}, {3, 3}}},
        {15, "restore boxes", {{13, 13}, {23, 7}}, {{13, 20}, {2, 2}}},
        // A ring, dark in its bowl and at three corners, crossed by a feather
        // whose nib reaches the fourth.
        {16,
         "logo: a Q whose tail is a quill",
         {{13, 3}, {3, 13}, {17, 17}, {29, 29}},
         {{9, 9}, {2, 2}, {28, 6}, {5, 27}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.symbol);
        const TileParams tile = std_tile_textures::MakeTileParams(c.tile);
        // Turns a probe into a byte of the uploaded level: whole rows by the row's byte length,
        // then four bytes a texel, then the second byte of it. For tile 16 in row 2, column 3, the
        // probe (13, 3) is texel row 64 + 3 = 67 and column 96 + 13 = 109, so byte 109 * 4 + 1 =
        // 437 of that row.
        const auto level = [&](const Probe& p)
        {
            return texels->level0[std::size_t{tile.row * 32 + p.y} * texels->level0RowBytes +
                                  (tile.column * 32 + p.x) * 4 + 1];
        };
        // Levels from 50 to 200 satisfy neither loop, so a probe has to stay clear of a symbol's
        // soft edge.
        for (const Probe& p : c.lit)
            EXPECT_GT(level(p), 200) << p.x << "," << p.y;
        for (const Probe& p : c.dark)
            EXPECT_LT(level(p), 50) << p.x << "," << p.y;
    }
    gui.manager.DisconnectVideoRenderer();
}

TEST_F(StdResources, TwelveCursorsAreRegisteredOnTheirTiles)
{
    const unsigned int before = gui.manager.GetNumCursors();
    // No tile texture is registered in this test. The cursors must still register without a line
    // in the log, so they may come before the texture they name.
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

// Tells whether this machine can draw a family, so that the names expected below fit the system
// the test runs on. The guard is declared first because it must hold GDI+ open while the query
// runs.
bool Installed(const std::string& family)
{
    const win_utils::GdiplusGuard guard;
    return CanGenerateFont(family, false, false);
}

TEST_F(StdResources, TheTwoFontsAreMeasuredAndRegistered)
{
    std_fonts::RegisterFont_Default(log, true, 512, false, std_fonts::FontName_Default);
    std_fonts::RegisterFont_Console(log, true, 512, false, std_fonts::FontName_Console);
    EXPECT_EQ(log.str(), "");
    const auto* standard =
        dynamic_cast<const FontTexture*>(gui.manager.GetFont(std_fonts::FontName_Default));
    const auto* console =
        dynamic_cast<const FontTexture*>(gui.manager.GetFont(std_fonts::FontName_Console));
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(console, nullptr);

    // A system without the family draws it with the generic monospaced one.
    EXPECT_EQ(standard->GetFamilyName(), Installed("Tahoma") ? "Tahoma" : "GenericMonospace");
    EXPECT_EQ(console->GetFamilyName(),
              Installed("Lucida Console") ? "Lucida Console" : "GenericMonospace");
    EXPECT_EQ(standard->GetWidth(), 512u);
    // Only 512 was passed in. At 32 texels a cell that gives 16 columns, and 256 texels hold 8
    // rows, which is room for 16 x 8 = 128 characters.
    EXPECT_EQ(standard->GetHeight(), 256u);
    EXPECT_FALSE(standard->IsMultiLevel());
    EXPECT_EQ(standard->GetDefaultSpacing(), 0.05f);
    EXPECT_EQ(standard->GetDefaultSpacingMono(), 0.0f);
    EXPECT_EQ(console->GetDefaultSpacing(), 0.0f);

    // One struct serves both fonts and is overwritten by the second call, so each group of checks
    // must stay between its own call and the next.
    FontTexture::CreationParams p;
    console->GetCreationParameters(p);
    EXPECT_EQ(p.igScaleEmHeight, 0.9f);
    EXPECT_EQ(p.acWidthEmptyGlyph, 0.4f);
    EXPECT_EQ(p.acAddPixelsLeft, 1.0f);
    EXPECT_EQ(p.acAddPixelsBottom, 1.0f);
    standard->GetCreationParameters(p);
    EXPECT_EQ(p.igScaleEmHeight, 1.0f);
    EXPECT_EQ(p.acWidthEmptyGlyph, 0.4f);
    // Measured: an empty glyph 0.4 of a cell wide plus a texel each side.
    EXPECT_FLOAT_EQ(standard->GetGlyphWidth(' '), (0.4f * 32 + 2) / 32);
    EXPECT_LT(standard->GetGlyphHeight(), 1.0f);

    // The manager's refusal passes through (the new font is deleted).
    EXPECT_THROW(std_fonts::RegisterFont_Default(log, false, 1024, true, ""), GUIException);
}

// The tile texture and both fonts as a back end draws them: the arrow tile in
// its four orientations, a line of each font, and the default font's whole
// texture, painted from the texels uploaded to the renderer.
TEST_F(StdResources, TheSetAndTheFontsRenderIntoAPicture)
{
    testing_support::TestVideoRenderer videoRenderer;
    videoRenderer.Recorder().createTextures = true;
    gui.manager.ConnectVideoRenderer(videoRenderer);
    gui.manager.CreateVideoResources(false);
    const std::string file = std::string(quillomard::testing_support::kTestSourceDir) +
                             "/data/gui/" + std_tile_textures::DefaultFileName_Set0;
    ASSERT_TRUE(std_tile_textures::RegisterTileTexture_Set0(log, false, "std/set0", file));
    std_fonts::RegisterFont_Default(log, true, 512, false, std_fonts::FontName_Default);
    std_fonts::RegisterFont_Console(log, true, 512, false, std_fonts::FontName_Console);
    gui.manager.SyncObjectStates();

    using testing_support::RecordingTexture2D;
    const TileTexture* set0 = gui.manager.GetTileTexture("std/set0");
    const auto* standard =
        dynamic_cast<const FontTexture*>(gui.manager.GetFont(std_fonts::FontName_Default));
    const auto* console =
        dynamic_cast<const FontTexture*>(gui.manager.GetFont(std_fonts::FontName_Console));
    ASSERT_TRUE(set0 != nullptr && standard != nullptr && console != nullptr);
    const auto* set0Texels =
        dynamic_cast<const RecordingTexture2D*>(set0->GetVideoRendererResource());
    const auto* standardTexels =
        dynamic_cast<const RecordingTexture2D*>(standard->GetVideoRendererResource());
    const auto* consoleTexels =
        dynamic_cast<const RecordingTexture2D*>(console->GetVideoRendererResource());
    ASSERT_TRUE(set0Texels != nullptr && standardTexels != nullptr && consoleTexels != nullptr);
    ASSERT_EQ(set0Texels->level0Rows, 128u);
    ASSERT_EQ(standardTexels->level0Rows, 256u);

    // 400 rows by 512 columns: the arrows take rows 0 to 31, the text lines start at 40 and 80,
    // and the font texture fills rows 128 to 383. The checks below rely on these positions.
    testing_support::TexelCanvas canvas(400, 512);
    // Tiles 3 to 6: the arrow mirrored, upright, turned anticlockwise and
    // clockwise, at 1:1 side by side.
    for (unsigned int i = 0; i < 4; ++i)
    {
        const TileParams tile = std_tile_textures::MakeTileParams(3 + i);
        RectangleCT quad(static_cast<float>(32 * i), 0, 32, 32);
        quad.SetColor(color4b::WHITE);
        // This writes the texture coordinates and leaves the transform to the next line. Without
        // the transform, tiles 3, 5 and 6, which share a cell, would all look the same.
        set0->GetTileCoords(static_cast<float>(tile.row), static_cast<float>(tile.column), quad);
        quad.SetTexTransform(tile.texTransform);
        canvas.Paint(*set0Texels, quad);
    }
    // The checks below rebuild these metrics, 32 high and with true as the second argument for the
    // console font only, to find where the glyphs were drawn; the two places must agree.
    const DrawTextParams line(color4b::WHITE, vec2(0, 40), TextMetrics(32.0f));
    canvas.PaintText(*standardTexels, *standard, "M .M", line);
    canvas.PaintText(*consoleTexels, *console, "M .M",
                     DrawTextParams(color4b::WHITE, vec2(0, 80), TextMetrics(32.0f, true)));
    // The quad is as large as the texture, 512 x 256, so a texel falls on a pixel and cell
    // positions can be counted in steps of 32.
    RectangleCT whole(0, 128, 512, 256);
    whole.SetColor(color4b::WHITE);
    whole.SetStandardTexCoords();
    canvas.Paint(*standardTexels, whole);

    const std::string png = scratch.Path("std_resources.png");
    ASSERT_TRUE(SaveImage(*canvas.picture, png, "PNG", nullptr));
    // Reading the file back checks its size only; the levels below are taken from the canvas in
    // memory.
    const std::unique_ptr<ImageBase> saved(LoadImage(png, nullptr));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetNumRows(), 400u);
    EXPECT_EQ(saved->GetNumColumns(), 512u);

    // The upright arrow points right (its tip band at column 20, nothing
    // beyond it); the others are it mirrored and turned a quarter each way.
    const auto upright = [&](unsigned int x, unsigned int y)
    {
        return canvas.Level(32 + x, y);
    };
    EXPECT_EQ(upright(20, 16), 255);
    EXPECT_EQ(upright(26, 16), 0);
    EXPECT_EQ(upright(4, 16), 0);
    // Each pixel is traced back to the upright arrow. Its tip at (20, 16) appears anticlockwise
    // where 31 - y = 20 and x = 16, at (16, 11) above the centre, and clockwise where y = 20 and
    // 31 - x = 16, at (15, 20) below it. ASSERT stops at the first mismatch, where EXPECT could
    // print thousands.
    for (unsigned int y = 0; y < 32; ++y)
        for (unsigned int x = 0; x < 32; ++x)
        {
            ASSERT_EQ(canvas.Level(x, y), upright(31 - x, y)) << "mirrored " << x << "," << y;
            ASSERT_EQ(canvas.Level(64 + x, y), upright(31 - y, x)) << "up " << x << "," << y;
            ASSERT_EQ(canvas.Level(96 + x, y), upright(y, 31 - x)) << "down " << x << "," << y;
        }

    // Each glyph's ink lies in its quad: a glyph quad with ink, the blank's
    // quad without, and nothing below the text line.
    const auto inkIn = [&](float x0, float x1, unsigned int y0, unsigned int y1)
    {
        // Counts the pixels that are not black; x1 and y1 lie outside the box. The float bounds
        // are cut to whole columns, 22.7 to 22, and must stay above -1, since converting less to
        // unsigned is undefined.
        unsigned int ink = 0;
        for (unsigned int y = y0; y < y1; ++y)
            for (auto x = static_cast<unsigned int>(x0); x < static_cast<unsigned int>(x1); ++x)
                ink += canvas.Level(x, y) != 0 ? 1 : 0;
        return ink;
    };
    for (const auto& [font, top] : {std::pair{standard, 40u}, std::pair{console, 80u}})
    {
        std::vector<float> edges;
        const TextMetrics m(32.0f, font == console);
        // Fills in each character's right edge, so a glyph's quad runs from that edge less its
        // width up to the edge. In "M .M" entry 0 is the first M, 1 the blank and 3 the last M.
        font->CalcTextWidths(edges, m, std::string("M .M"));
        const float w0 = font->CalcGlyphWidth(m, 'M');
        const float blank = font->CalcGlyphWidth(m, ' ');
        // A column is taken off at each side so that a neighbour's ink at the shared edge is not
        // counted.
        EXPECT_GT(inkIn(edges[0] - w0 + 1, edges[0] - 1, top, top + 32), 20u) << top;
        EXPECT_EQ(inkIn(edges[1] - blank + 1, edges[1] - 1, top, top + 32), 0u) << top;
        EXPECT_GT(inkIn(edges[3] - w0 + 1, edges[3] - 1, top, top + 32), 20u) << top;
        // The strip covers five rows below the 32-high line: 73 to 77 for the first, ending before
        // the second line at 80, and 113 to 117 for the second, ending before the texture at 128.
        EXPECT_EQ(inkIn(0, 512, top + 33, top + 38), 0u) << top;
    }
    // The whole texture: 'M' (row 4, column 13) has ink in its cell, the blank
    // (row 2, column 0) none.
    EXPECT_GT(inkIn(13 * 32, 14 * 32, 128 + 4 * 32, 128 + 5 * 32), 20u);
    // With 16 cells to a row, 'M' is character 77 = 4 x 16 + 13 and the blank 32 = 2 x 16 + 0; the
    // 128 added to the rows is where the texture was painted.
    EXPECT_EQ(inkIn(0, 32, 128 + 2 * 32, 128 + 3 * 32), 0u);
    gui.manager.DisconnectVideoRenderer();
}

} // namespace
