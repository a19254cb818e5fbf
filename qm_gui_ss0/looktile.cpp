/*
 * Resolves a tile's texture by name and draws it through one kept rectangle. Cache comes first,
 * PostCache then fits the rectangle to the tile, and Draw needs a successful Cache.
 */
#include "qm_gui_ss0/looktile.h"

#include "gui/manager.h"
#include "gui/renderer.h"
#include "gui/tileparams.h"
#include "gui/tiletexture.h"
#include "gui_cs0/tilerectangle.h"

namespace quillomard::gui_ss0
{

LookTile::LookTile() : m_rectangle(0.0f, 0.0f, 0.0f, 0.0f)
{
    m_rectangle.SetColor(color4b::WHITE);
    m_rectangle.SetStandardTexCoords();
}

bool LookTile::Cache(gui::Manager& manager, const gui::TileParams& tile)
{
    // Overwrites the pointer even when the lookup fails, so an earlier texture is not kept.
    m_texture = manager.GetTileTexture(tile.tileTextureName);
    return m_texture != nullptr;
}

void LookTile::PostCache(const gui::TileParams& tile)
{
    gui_cs0::ShowTile(m_texture, tile, m_rectangle);
}

void LookTile::Draw(gui::Renderer& renderer) const
{
    renderer.DrawRectangle(*m_texture, m_rectangle);
}

} // namespace quillomard::gui_ss0
