#include "qm_gui_ss0/consoleoutputbgrshader.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

CS0_ConsoleOutputBgrShader::ShaderParams::ShaderParams() = default;

CS0_ConsoleOutputBgrShader::CS0_ConsoleOutputBgrShader(const std::string& name,
                                                       const ShaderParams& params)
    : OutputBgrShader(name), m_params(params)
{
}

CS0_ConsoleOutputBgrShader::~CS0_ConsoleOutputBgrShader() = default;

void CS0_ConsoleOutputBgrShader::Shade(const gui::Component& component,
                                       gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it;
    // the console hands this one itself.
    const auto& console = static_cast<const gui_cs0::Console&>(component);
    gui::Rectangle area;
    console.GetOutputTextAreaRectangle(area);
    DrawGradientBox(renderer, area, m_params.topColor, m_params.bottomColor);
    if (m_params.frameWidth != 0.0f)
        DrawFrame(renderer, area, m_params.frameColor, m_params.frameWidth);
}

} // namespace quillomard::gui_ss0
