// The look of the console's output area: a box with a vertical gradient over
// the console's output text area (which covers the horizontal scroll bar's
// place while the bar is hidden), framed inside its edges unless the frame
// width is 0. The console draws its text over it; the look has no states.
#pragma once

#include "gui_cs0/console.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_ConsoleOutputBgrShader : public gui_cs0::Console::OutputBgrShader
{
public:
    struct ShaderParams
    {
        color4b topColor = color4b(64, 128, 128, 255);
        color4b bottomColor = color4b(0, 0, 0, 255);
        color4b frameColor = color4b(0, 0, 0, 255);
        // 0 draws no frame.
        float frameWidth = 1.0f;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_ConsoleOutputBgrShader(const std::string& name = std::string(),
                                        const ShaderParams& params = ShaderParams());
    ~CS0_ConsoleOutputBgrShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
