/*
 * Turns a tile's row and column into texture coordinates on the caller's rectangle, widening both
 * indexes to the floats that the texture's lookup is given.
 */
#include "gui_cs0/tilerectangle.h"

#include "gui/rectangle.h"
#include "gui/tileparams.h"
#include "gui/tiletexture.h"

namespace quillomard::gui_cs0
{

void ShowTile(const gui::TileTexture* texture, const gui::TileParams& tile,
              gui::RectangleCT& rectangle)
{
    if (texture != nullptr)
        texture->GetTileCoords(static_cast<float>(tile.row), static_cast<float>(tile.column),
                               rectangle);
    rectangle.SetTexTransform(tile.texTransform);
}

} // namespace quillomard::gui_cs0
