/*
 * Measures a caption and works out the line segments on both sides of it. RecalcLayout measures
 * the text and insets the width, then UpdateGeometryCache places the segments within that width;
 * the getters report what these steps stored. New text or geometry only marks the geometry dirty,
 * so measured values lag until the next pass.
 */
#include "gui_cs0/horztextseparator.h"

#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

HorzTextSeparator::Shader::~Shader() = default;

HorzTextSeparator::HorzTextSeparator(gui::Component* parent, const std::string& text)
{
    SetShaderName(DefaultShaderName(e_shader_horz_text_separator));
    SetGhost(true);
    SetGeomParams(GeomParams());
    SetText(text);
    if (parent != nullptr)
        AttachTo(*parent);
}

HorzTextSeparator::~HorzTextSeparator() = default;

void HorzTextSeparator::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void HorzTextSeparator::SetText(const std::string& text)
{
    m_text.Set(text);
    ReportDirtyGeometry();
}

void HorzTextSeparator::SetHorzTextSeparatorPosition(float y)
{
    SetPosition(m_geomParams.marginX, y);
}

void HorzTextSeparator::GetTextInfo(float& textX, float& textWidth) const
{
    textX = m_geomParams.textX;
    textWidth = m_caption.textWidth;
}

void HorzTextSeparator::GetLineSegmentInfo(float& leftLineEnd, float& rightLineStart,
                                           float& rightLineLength) const
{
    m_caption.GetSegments(leftLineEnd, rightLineStart, rightLineLength);
}

void HorzTextSeparator::RecalcSize()
{
    SetSize(m_geomParams.size);
}

void HorzTextSeparator::RecalcLayout()
{
    // When the measuring fails, width and position stay as they are.
    if (!m_caption.MeasureText(ShaderHandle<Shader>(GetBaseShader()), m_geomParams.textHeight,
                               m_text.GetGlyphs()))
        return;
    SetSizeX(GetSize().x - 2.0f * m_geomParams.marginX);
    SetPositionX(m_geomParams.marginX);
}

void HorzTextSeparator::UpdateGeometryCache()
{
    // Needs the final width, so it has to follow the inset: with a layout width of 300 and a
    // margin of 10, the segments are placed within 280.
    m_caption.PlaceSegments(m_geomParams.textX, m_geomParams.textGap, GetSize().x);
}

bool HorzTextSeparator::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
