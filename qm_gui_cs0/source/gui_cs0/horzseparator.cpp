/*
 * Sizes and places a plain separator line from its geometry parameters: RecalcSize sets the full
 * size, then RecalcLayout insets the width.
 */
#include "gui_cs0/horzseparator.h"

#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

HorzSeparator::Shader::~Shader() = default;

HorzSeparator::HorzSeparator(gui::Component* parent)
{
    SetShaderName(DefaultShaderName(e_shader_horz_separator));
    SetGhost(true);
    SetGeomParams(GeomParams());
    if (parent != nullptr)
        AttachTo(*parent);
}

HorzSeparator::~HorzSeparator() = default;

void HorzSeparator::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void HorzSeparator::SetHorzSeparatorPosition(float y)
{
    SetPosition(m_geomParams.marginX, y);
}

void HorzSeparator::RecalcSize()
{
    SetSize(m_geomParams.size);
}

void HorzSeparator::RecalcLayout()
{
    // A width of 300 with a margin of 10 becomes 280 at x 10. The current width is the input, so a
    // second run without a fresh width would give 260.
    SetSizeX(GetSize().x - 2.0f * m_geomParams.marginX);
    SetPositionX(m_geomParams.marginX);
}

bool HorzSeparator::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
