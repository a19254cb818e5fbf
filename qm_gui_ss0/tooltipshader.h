// The look of the tool tip: a box framed inside its edges and the tip's
// lines as one block centred in it, drawn with the look's own text
// attributes (the tip measures its text with them too). All three colours
// take the tip's translucency as their alpha, so the whole tip fades
// together; the alpha of the colours given is not used.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/tooltip.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_ToolTipShader : public gui_cs0::ToolTip::Shader
{
public:
    struct ShaderParams
    {
        color4b frameColor = color4b::BLACK;
        color4b backgroundColor = color4b::YELLOW;
        color4b textColor = color4b::BLACK;
        float frameWidth = 1.0f;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    // The standard font, 14 high.
    static gui::TextAttributes DefaultTextAttributes();

    explicit CS0_ToolTipShader(const std::string& name = std::string(),
                               const ShaderParams& params = ShaderParams(),
                               const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_ToolTipShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
