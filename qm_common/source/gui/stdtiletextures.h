// The standard tile texture "std/set0": a 128 x 128 picture of 4 x 4 tiles read
// from an image file whose brightness becomes its opacity, and the table that
// names its tiles (eTile) with their row, column and orientation.
#pragma once

#include "gui/tileparams.h"

#include <iosfwd>
#include <string>

namespace quillomard::gui::std_tile_textures
{

inline constexpr const char* TileTextureName_Set0 = "std/set0";
inline constexpr const char* DefaultFileName_Set0 = "gui_std_tiletexture_set0.tif";

// The 17 standard tiles; 3 to 6 are one picture in four orientations, 10 and
// 11 one picture turned and upright, and so are 13 and 12.
enum eTile : unsigned int
{
    e_tile_count = 17,
};

// The tile of "std/set0" for the value; outside 0..16 an empty name, tile
// (0, 0), no transform.
TileParams MakeTileParams(unsigned int tile);

// Loads the file (its first row the picture's bottom) and registers the
// texture with the GUI manager under name. False, with an error line on the
// log that names the file and why it did not load, and nothing registered,
// when the file does not load or its picture is not 128 x 128 (a larger one
// is refused from its header, before it is decoded); the manager's refusal
// of the name passes through.
bool RegisterTileTexture_Set0(std::ostream& log, bool multiLevel, const std::string& name,
                              const std::string& fileName);

} // namespace quillomard::gui::std_tile_textures
