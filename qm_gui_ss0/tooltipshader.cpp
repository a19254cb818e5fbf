/*
 * Paints a tool tip from back to front: box, frame, text. Shade reads the tip's translucency once
 * and puts it into each colour through WithAlpha. The font is tested only after the box and frame
 * are drawn, so a tip without a resolved font still shows as an empty framed box.
 */
#include "qm_gui_ss0/tooltipshader.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::ToolTip;

namespace
{

// Changes its own copy, so the colours in the record stay as they were given.
color4b WithAlpha(color4b colour, unsigned char alpha)
{
    colour.alpha = alpha;
    return colour;
}

} // namespace

CS0_ToolTipShader::ShaderParams::ShaderParams() = default;

gui::TextAttributes CS0_ToolTipShader::DefaultTextAttributes()
{
    gui::TextAttributes attributes = BaseShader::DefaultTextAttributes();
    // Only the height departs from the base look's attributes; everything else follows them.
    attributes.metrics.height = 14.0f;
    return attributes;
}

CS0_ToolTipShader::CS0_ToolTipShader(const std::string& name, const ShaderParams& params,
                                     const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_ToolTipShader::~CS0_ToolTipShader() = default;

void CS0_ToolTipShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& tip = static_cast<const ToolTip&>(component);
    const unsigned char alpha = tip.GetTranslucency();
    const gui::Rectangle box(vec2::ZERO, tip.GetSize());
    DrawBox(renderer, box, WithAlpha(m_params.backgroundColor, alpha));
    DrawFrame(renderer, box, WithAlpha(m_params.frameColor, alpha), m_params.frameWidth);
    if (GetFont() == nullptr)
        return;
    DrawTextBlock(renderer, *GetFont(), GetTextMetricsL(), WithAlpha(m_params.textColor, alpha),
                  tip.GetSize(), tip.GetTextSize(), vec2::ZERO, tip.GetTextGlyphLines());
}

} // namespace quillomard::gui_ss0
