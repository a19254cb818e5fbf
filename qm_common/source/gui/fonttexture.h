// A font whose glyphs are the tiles of one tile texture: a Font and a
// TileTexture at once, sharing their video resource. The GUI renderer draws
// text from it directly. Glyph rendering and measuring come with the GUI's
// text rendering; until then the class only states what it is.
#pragma once

#include "gui/font.h"
#include "gui/tiletexture.h"

namespace quillomard::gui
{

class FontTexture : public Font, public TileTexture
{
};

} // namespace quillomard::gui
