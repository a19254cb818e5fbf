// A textured rectangle showing one tile of a tile texture: what icon
// buttons and tile looks do after the manager resolved their tile texture.
#pragma once

namespace quillomard::gui
{
class TileTexture;
struct RectangleCT;
struct TileParams;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

// The tile's texture area when the texture is resolved (else the area stays
// as it was), and the tile's texture transform in every case.
void ShowTile(const gui::TileTexture* texture, const gui::TileParams& tile,
              gui::RectangleCT& rectangle);

} // namespace quillomard::gui_cs0
