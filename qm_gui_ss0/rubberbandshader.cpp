/*
 * Paints a rubber band in at most two draws: it asks the widget for its last area, fills that
 * rectangle and then adds the frame from the stored parameters.
 */
#include "qm_gui_ss0/rubberbandshader.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

CS0_RubberbandShader::ShaderParams::ShaderParams() = default;

CS0_RubberbandShader::CS0_RubberbandShader(const std::string& name, const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_RubberbandShader::~CS0_RubberbandShader() = default;

void CS0_RubberbandShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& band = static_cast<const gui::RubberBand&>(component);
    gui::Rectangle area;
    band.GetLastArea(area);
    DrawBox(renderer, area, m_params.fillColor);
    // The fill goes first, so the frame stays visible on top of it.
    if (m_params.frameWidth != 0.0f)
        DrawFrame(renderer, area, m_params.frameColor, m_params.frameWidth);
}

} // namespace quillomard::gui_ss0
