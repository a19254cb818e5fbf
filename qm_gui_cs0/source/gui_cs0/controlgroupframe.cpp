/*
 * Holds the title and layout numbers of a titled frame and works out where the frame's look draws
 * them. The setters store a value and report dirty geometry; the geometry pass then measures the
 * title and places the two top-line segments around it. The getters only hand out those results.
 */
#include "gui_cs0/controlgroupframe.h"

#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

ControlGroupFrame::Shader::~Shader() = default;

// Attached last: the frame is complete when its parent hears of it.
ControlGroupFrame::ControlGroupFrame(gui::Component* parent, const std::string& text)
    : RowLayouter(nullptr)
{
    SetShaderName(DefaultShaderName(e_shader_control_group_frame));
    SetGhost(true);
    SetGeomParams(GeomParams());
    SetText(text);
    if (parent != nullptr)
        AttachTo(*parent);
}

ControlGroupFrame::~ControlGroupFrame() = default;

void ControlGroupFrame::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void ControlGroupFrame::SetText(const std::string& text)
{
    m_text.Set(text);
    ReportDirtyGeometry();
}

void ControlGroupFrame::GetTextInfo(float& textX, float& textWidth) const
{
    textX = m_geomParams.textX;
    textWidth = m_caption.textWidth;
}

void ControlGroupFrame::GetTopLineSegmentInfo(float& leftLineEnd, float& rightLineStart,
                                              float& rightLineLength) const
{
    m_caption.GetSegments(leftLineEnd, rightLineStart, rightLineLength);
}

void ControlGroupFrame::UpdateGeometryCache()
{
    // The segments depend on the title's width, so they are placed only after a successful
    // measurement.
    if (m_caption.MeasureText(ShaderHandle<Shader>(GetBaseShader()), m_geomParams.textHeight,
                              m_text.GetGlyphs()))
        m_caption.PlaceSegments(m_geomParams.textX, m_geomParams.textGap, GetSize().x);
}

// Accepts the same kind of shader that UpdateGeometryCache asks the title's measurements from.
bool ControlGroupFrame::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
