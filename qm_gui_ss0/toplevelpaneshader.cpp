/*
 * Paints a top-level pane as one box with the title over it. ChooseParams turns the pane's state
 * into a background and a text colour, so both parts show the same state. The box is drawn even
 * when the title is hidden or the font is not resolved.
 */
#include "qm_gui_ss0/toplevelpaneshader.h"

#include "gui/font.h"
#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::TopLevelPane;

CS0_TopLevelPaneShader::ShaderParams::ShaderParams() = default;

void CS0_TopLevelPaneShader::ShaderParams::ChooseParams(const TopLevelPane& pane,
                                                        color4b& background, color4b& text) const
{
    // The order of the tests decides: with the default colours, an active pane under the mouse
    // gets background alpha 192, not the 128 of a pane that is only active.
    if (pane.IsMouseOver())
    {
        background = backgroundColorMouseOver;
        text = textColorMouseOver;
    }
    else if (pane.IsActive())
    {
        background = backgroundColorActive;
        text = textColorActive;
    }
    else
    {
        background = backgroundColor;
        text = textColor;
    }
}

CS0_TopLevelPaneShader::CS0_TopLevelPaneShader(const std::string& name, const ShaderParams& params,
                                               gui::TextAttributes attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_TopLevelPaneShader::~CS0_TopLevelPaneShader() = default;

void CS0_TopLevelPaneShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& pane = static_cast<const TopLevelPane&>(component);
    // Left without values here because every branch of ChooseParams sets both.
    color4b background, text;
    m_params.ChooseParams(pane, background, text);
    DrawBox(renderer, gui::Rectangle(vec2::ZERO, pane.GetSize()), background);
    if (!pane.IsTitleVisible() || GetFont() == nullptr)
        return;
    const TopLevelPane::GeomParams& geometry = pane.GetGeomParams();
    renderer.DrawText(*GetFont(), pane.GetTitleGlyphs(),
                      gui::DrawTextParams(text, geometry.titleOffset,
                                          GetTextMetricsLCache(geometry.titleTextHeight, 1.0f)));
}

} // namespace quillomard::gui_ss0
