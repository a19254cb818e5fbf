/*
 * Tile and geometry setters store their values and request an update; the protected overrides
 * build the result later. For a tile, CacheTileTextureHandles looks the texture up by name and
 * PostCacheTileTextureHandles puts it on the icon rectangle. For geometry, RecalcSize sets the
 * button's size, which UpdateGeometryCache then reads to place the icon.
 */
#include "gui_cs0/iconbutton.h"

#include "gui/manager.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/tilerectangle.h"

namespace quillomard::gui_cs0
{

namespace
{

// Look slots by style: press, push, toggle (and every other style).
constexpr eShader kIconButtonLooks[] = {e_shader_icon_button_press, e_shader_icon_button_push,
                                        e_shader_icon_button_toggle};

} // namespace

IconButton::Shader::~Shader() = default;

IconButton::IconButton(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID,
                       eStyle style, unsigned int groupID, const gui::TileParams& tile)
    : Button(parent, target, commandID, style, groupID), m_tileRectangle(0.0f, 0.0f, 0.0f, 0.0f)
{
    m_tileRectangle.SetColor(color4b::WHITE);
    m_tileRectangle.SetStandardTexCoords();
    SetGeomParams(GeomParams());
    SetTileParams(tile);
    // Styles above e_s_toggle are capped to it, so the index cannot run past the last look slot.
    SetShaderName(DefaultShaderName(kIconButtonLooks[style < e_s_toggle ? style : e_s_toggle]));
}

IconButton::~IconButton() = default;

void IconButton::SetTileParams(const gui::TileParams& tile)
{
    m_tileParams = tile;
    RequestTileTextureRecache();
}

void IconButton::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

bool IconButton::CacheTileTextureHandles(gui::Manager& manager)
{
    m_tileTexture = manager.GetTileTexture(m_tileParams.tileTextureName);
    return m_tileParams.tileTextureName.empty() || m_tileTexture != nullptr;
}

void IconButton::PostCacheTileTextureHandles()
{
    ShowTile(m_tileTexture, m_tileParams, m_tileRectangle);
}

void IconButton::RecalcSize()
{
    SetSize(m_geomParams.size);
}

void IconButton::UpdateGeometryCache()
{
    // Half the leftover space goes on each side: a 36 by 36 button with a 28 by 28 icon puts the
    // icon's corner at (4, 4). An icon larger than the button gets a negative corner and overhangs
    // evenly.
    m_tileRectangle.Set((GetSize() - m_geomParams.iconSize) * 0.5f, m_geomParams.iconSize);
}

bool IconButton::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
