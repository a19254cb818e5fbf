/*
 * Draws a panel and four lines from five rectangles kept in the look. Colours are written when the
 * record is set, positions at each Shade, so a draw only has to place the rectangles and paint
 * them in array order.
 */
#include "qm_gui_ss0/pixeloffsetcontrolpaneshader.h"

#include "gui/renderer.h"

namespace quillomard::gui_ss0
{

CS0_PixelOffsetControlPaneShader::ShaderParams::ShaderParams() = default;

CS0_PixelOffsetControlPaneShader::CS0_PixelOffsetControlPaneShader(const std::string& name,
                                                                   const ShaderParams& params)
    : Shader(name)
{
    // Must come before SetShaderParams: fill replaces whole elements and would wipe out the
    // colours set there.
    m_rectangles.fill(gui::RectangleC(0.0f, 0.0f, 0.0f, 0.0f));
    SetShaderParams(params);
}

CS0_PixelOffsetControlPaneShader::~CS0_PixelOffsetControlPaneShader() = default;

void CS0_PixelOffsetControlPaneShader::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    m_rectangles[0].SetColor(m_params.paneColor);
    // Starts at 1 because element 0 is the panel.
    for (std::size_t line = 1; line < m_rectangles.size(); ++line)
        m_rectangles[line].SetColor(m_params.lineColor);
}

void CS0_PixelOffsetControlPaneShader::Shade(const gui::Component& component,
                                             gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& pane = static_cast<const gui_cs0::PixelOffsetControlPane&>(component);
    // The argument order must match the array's: panel first, then left, right, top and bottom.
    pane.GetDrawRectangles(m_rectangles[0], m_rectangles[1], m_rectangles[2], m_rectangles[3],
                           m_rectangles[4]);
    // The lines last, over the panel where they cross it.
    for (const gui::RectangleC& rectangle : m_rectangles)
        renderer.DrawRectangle(rectangle);
}

} // namespace quillomard::gui_ss0
