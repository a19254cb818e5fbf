// The look of the pixel offset control pane: its centred panel as a filled
// box, then the four window-edge lines over it, in the colours of the
// record whatever the pane's state. The pane's buttons and labels draw with
// their own looks.
#pragma once

#include "gui/rectangle.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "mathtools/color.h"

#include <array>
#include <string>

namespace quillomard::gui_ss0
{

class CS0_PixelOffsetControlPaneShader : public gui_cs0::PixelOffsetControlPane::Shader
{
public:
    struct ShaderParams
    {
        color4b lineColor = color4b::WHITE;
        color4b paneColor = color4b(61, 149, 255, 255);

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_PixelOffsetControlPaneShader(const std::string& name = std::string(),
                                              const ShaderParams& params = ShaderParams());
    ~CS0_PixelOffsetControlPaneShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    // Colours the panel and the lines for the next draw.
    void SetShaderParams(const ShaderParams& params);

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
    // The panel, then the left, right, top and bottom lines; placed at each draw.
    mutable std::array<gui::RectangleC, 5> m_rectangles;
};

} // namespace quillomard::gui_ss0
