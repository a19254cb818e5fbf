// The look of top-level frames, and so of dialogs, tool bars and the
// console's frame: a background whose colour runs from left to right, a
// title bar whose colour runs from top to bottom, a border in the title
// bar's bottom colour along the left, right and bottom edges, and the title
// text when the frame shows it and the font is resolved. The title bar,
// border and text take their active colours while the frame is active. The
// work area shows the background; the control buttons are widgets of their own.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/toplevelframe.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_TopLevelFrameShader : public gui_cs0::TopLevelFrame::Shader
{
public:
    struct ShaderParams
    {
        color4b backgroundColorLeft = color4b(236, 233, 216, 255);
        color4b backgroundColorRight = color4b(180, 177, 160, 255);
        color4b titleColorTop = color4b(157, 185, 235, 255);
        // Also the border.
        color4b titleColorBottom = color4b(122, 150, 223, 255);
        color4b titleColorTopActive = color4b(61, 149, 255, 255);
        color4b titleColorBottomActive = color4b(0, 84, 227, 255);
        color4b titleTextColor = color4b(216, 228, 248, 255);
        color4b titleTextColorActive = color4b::WHITE;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    // The text height is the frame's; the attributes give the rest.
    explicit CS0_TopLevelFrameShader(const std::string& name = std::string(),
                                     const ShaderParams& params = ShaderParams(),
                                     gui::TextAttributes attributes = DefaultTextAttributes());
    ~CS0_TopLevelFrameShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
