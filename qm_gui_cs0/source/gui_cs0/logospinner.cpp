/*
 * Spins a two-faced card by advancing one set of angles in the draw transform. OnTimeDelta adds
 * the speed to them, SetRotationRefPosition overwrites them, and UpdateGeometryCache sets only the
 * translation, so resizing does not disturb the spin. The front rectangle is the master for the
 * tile: whatever changes its texture area must be followed by CopyFrontTileOntoBack. Visibility is
 * followed from the constructor and from both visibility callbacks.
 */
#include "gui_cs0/logospinner.h"

#include "framework/mouse.h"
#include "gui/manager.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/tilerectangle.h"
#include "gui_cs0/timenotification.h"
#include "mathtools/transformgenerators.h"

namespace quillomard::gui_cs0
{

LogoSpinner::Shader::~Shader() = default;

LogoSpinner::LogoSpinner(gui::Component* parent, gui::MessageHandler* target,
                         unsigned int commandID)
    : CommandSender(target, commandID), m_tileRectangleFront(0.0f, 0.0f, 0.0f, 0.0f),
      m_tileRectangleBack(0.0f, 0.0f, 0.0f, 0.0f)
{
    for (gui::RectangleCT* face : {&m_tileRectangleFront, &m_tileRectangleBack})
        face->SetColor(color4b::WHITE);
    m_tileRectangleFront.SetStandardTexCoords();
    // Gives the back its texture coordinates before a texture has been resolved.
    CopyFrontTileOntoBack();
    SetShaderName(DefaultShaderName(e_shader_logo_spinner));
    SetGeomParams(GeomParams());
    SetTileParams(gui::TileParams());
    if (parent != nullptr)
        AttachTo(*parent);
    // Comes after the attachment, because the branch whose visibility counts includes the
    // ancestors gained there.
    FollowBranchVisibility(*this);
}

LogoSpinner::~LogoSpinner() = default;

void LogoSpinner::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void LogoSpinner::SetTileParams(const gui::TileParams& tile)
{
    m_tileParams = tile;
    RequestTileTextureRecache();
}

void LogoSpinner::SetRotationRefPosition(const vec3& angles)
{
    m_rotationRefPosition = angles;
    m_drawTransform.rotation = angles;
}

void LogoSpinner::SetRotationSpeed(const vec3& speed)
{
    m_rotationSpeed = speed;
}

bool LogoSpinner::CacheTileTextureHandles(gui::Manager& manager)
{
    m_tileTexture = manager.GetTileTexture(m_tileParams.tileTextureName);
    return m_tileTexture != nullptr;
}

void LogoSpinner::PostCacheTileTextureHandles()
{
    ShowTile(m_tileTexture, m_tileParams, m_tileRectangleFront);
    // ShowTile is handed the front alone, so the copy has to come after it; the other way round,
    // the back would keep the previous tile.
    CopyFrontTileOntoBack();
}

void LogoSpinner::CopyFrontTileOntoBack()
{
    // The back's corners run the other way: the same area mirrors the tile.
    m_tileRectangleBack.CopyTexCoordParamsFrom(m_tileRectangleFront);
    m_tileRectangleBack.SetTexTransform(m_tileRectangleFront.texTransform);
}

void LogoSpinner::RecalcSize()
{
    SetSize(m_geomParams.size);
}

void LogoSpinner::UpdateGeometryCache()
{
    const vec2& size = GetSize();
    const vec2 half = size * 0.5f;
    // At the default 48 by 48, the front starts at (-24, -24) with width 48 and the back at (24,
    // -24) with width -48. Both turn about the origin, and the translation of (24, 24) then moves
    // them to the widget's middle.
    m_tileRectangleFront.Set(-half.x, -half.y, size.x, size.y);
    // Spanned from the right edge leftwards: wound the other way round.
    m_tileRectangleBack.Set(half.x, -half.y, -size.x, size.y);
    m_drawTransform.translation = vec3(half.x, half.y, 0.0f);
}

bool LogoSpinner::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

bool LogoSpinner::OnMouseButton(bool down, eMouseButton button, bool doubleClick,
                                unsigned int repeatCount, const vec2&)
{
    // Only a first press counts: a repeated right press would otherwise flip the spin again.
    if (!down || repeatCount != 0)
        return false;
    if (button == MouseButton_Left)
    {
        // Handing the stored reference to its own setter leaves it unchanged and copies it into
        // the draw transform, which turns the card back. This branch sends no command.
        if (doubleClick)
            SetRotationRefPosition(m_rotationRefPosition);
        else
            SendCommandMessageToTarget();
        return true;
    }
    if (button == MouseButton_Right)
    {
        // All three axes are negated, so a second right click restores the earlier spin.
        SetRotationSpeed(-m_rotationSpeed);
        return true;
    }
    return false;
}

void LogoSpinner::OnTimeDelta(double seconds)
{
    if (!IsBranchVisible())
        return;
    vec3& angles = m_drawTransform.rotation;
    // Wrapping after each step keeps the angles small, so float precision does not fade over a
    // long run. At 90 degrees per second, a step of 0.5 s takes 170 to 215, which wraps to -145.
    angles += m_rotationSpeed * static_cast<float>(seconds);
    for (float* angle : {&angles.x, &angles.y, &angles.z})
        RemapAngleTo180DegRange(*angle);
}

void LogoSpinner::OnChangedBranchVisible(bool)
{
    FollowBranchVisibility(*this);
}

void LogoSpinner::OnChangedVisible()
{
    FollowBranchVisibility(*this);
}

} // namespace quillomard::gui_cs0
