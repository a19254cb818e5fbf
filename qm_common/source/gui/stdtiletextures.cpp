/*
 * Maps tile numbers to places in the standard tile picture and loads that picture into a
 * registered texture. MakeTileParams only names the texture, always as TileTextureName_Set0, so
 * its results refer to the loaded picture when RegisterTileTexture_Set0 was given that same name.
 * Loading converts the picture to A8R8G8B8, derives the opacity from the colors, and hands the
 * result to the manager; a failure is logged and registers nothing.
 */
#include "gui/stdtiletextures.h"

#include "basetools/constructs.h"
#include "basetools/effectors.h"
#include "basetools/namedparameter.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecio.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperations.h"
#include "gui/manager.h"
#include "gui/tiletexture.h"

#include <memory>
#include <ostream>
#include <string>

namespace quillomard::gui::std_tile_textures
{

namespace
{

// A cell of the picture and how to turn it, which lets one drawing serve several tiles.
struct TilePlace
{
    unsigned int row;
    unsigned int column;
    RectangleCT::eTexTransform transform;
};

// Indexed by tile number, so the order must match the tile constants. Tiles 3 to 6 all use the
// drawing at row 0, column 3, mirrored, plain or turned a quarter either way.
constexpr TilePlace s_tiles[e_tile_count] = {
    {0, 0, RectangleCT::e_tt_none},
    {0, 1, RectangleCT::e_tt_none},
    {0, 2, RectangleCT::e_tt_none},
    {0, 3, RectangleCT::e_tt_mirror_left_right},
    {0, 3, RectangleCT::e_tt_none},
    {0, 3, RectangleCT::e_tt_rotate_quarter_anticlockwise},
    {0, 3, RectangleCT::e_tt_rotate_quarter_clockwise},
    {2, 2, RectangleCT::e_tt_none},
    {1, 0, RectangleCT::e_tt_none},
    {1, 1, RectangleCT::e_tt_none},
    {1, 2, RectangleCT::e_tt_rotate_quarter_anticlockwise},
    {1, 2, RectangleCT::e_tt_none},
    {1, 3, RectangleCT::e_tt_none},
    {1, 3, RectangleCT::e_tt_rotate_quarter_anticlockwise},
    {2, 0, RectangleCT::e_tt_none},
    {2, 1, RectangleCT::e_tt_none},
    {2, 3, RectangleCT::e_tt_none},
};

constexpr unsigned int s_set0Size = 128;
// Tiles along each side: 128 / 4 makes each one 32 pixels wide and high.
constexpr unsigned int s_set0Tiles = 4;

} // namespace

TileParams MakeTileParams(unsigned int tile)
{
    // An unknown tile yields default parameters instead of a read past the table.
    if (tile >= e_tile_count)
        return TileParams();
    const TilePlace& place = s_tiles[tile];
    return TileParams(TileTextureName_Set0, place.row, place.column, place.transform);
}

bool RegisterTileTexture_Set0(std::ostream& log, bool multiLevel, const std::string& name,
                              const std::string& fileName)
{
    NamedParameterList params;
    params.Insert(NamedParameter(signal_codec_parameters::Param_OriginBottom, true), true);
    // A picture of more pixels is refused from its header, before it is
    // decoded. One of another size within the limit is registered: the
    // texture warns of it at each upload and shows opaque white.
    params.Insert(NamedParameter(signal_codec_parameters::Param_MaxPixels, s_set0Size * s_set0Size),
                  true);
    // Read as A8R8G8B8 whatever the file holds (a grey file loads as L8), so
    // that the brightness can become the opacity.
    const std::unique_ptr<ImageBase> image(ManufactureImage(e_sf_A8R8G8B8, 0, 0));
    const std::unique_ptr<ImageBase> loaded(LoadImage(fileName, &params));
    std::string failure;
    if (loaded == nullptr)
    {
        failure = DataCodecManager::Instance().GetLoadFailure();
        if (failure.empty())
            failure = "no decoder reads it";
    }
    else if (!TransferSamples2D(*image, *loaded, true))
        failure = "its samples cannot be made A8R8G8B8";
    // Both kinds of failure end here, before a texture is created or the manager is involved.
    if (!failure.empty())
    {
        log << e_error << "Failed to load tile-texure: " << name << " from file: " << fileName
            << " (" << failure << ")" << std::endl
            << e_info;
        return false;
    }
    // Has to follow the conversion, since it writes the alpha channel that A8R8G8B8 provides, and
    // precede handing the image to the texture.
    ProcessSamples_BGRToA_ThresholdBGR(*image);
    AutoPtr<TileTexture> texture(new TileTexture(e_sf_A8R8G8B8, multiLevel, s_set0Size, s_set0Size,
                                                 s_set0Tiles, s_set0Tiles));
    texture->SetSourceImage(image.get(), true);
    Manager::Instance().RegisterTileTexture(name, texture);
    return true;
}

} // namespace quillomard::gui::std_tile_textures
