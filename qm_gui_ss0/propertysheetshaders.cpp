/*
 * Draws property tabs and pages as filled boxes, with the borders built from thin boxes instead of
 * a closed frame, so that a tab can stay open at the bottom and its page at the top. The two looks
 * share no data: the page asks its widget where the tab lies and leaves a gap there. The outlines
 * meet only while both records use the same frame width.
 */
#include "qm_gui_ss0/propertysheetshaders.h"

#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::PropertyPage;
using gui_cs0::PropertyTab;

namespace
{

using PropertyTabParams = CS0_PropertyTabShader::ShaderParams;

// Hot, selected, the rest: the hot colour wins over the selected one.
constexpr color4b PropertyTabParams::*kPropertyTabTextRows[] = {
    &PropertyTabParams::textColorHot, &PropertyTabParams::textColorSelected,
    &PropertyTabParams::textColor};

} // namespace

CS0_PropertyTabShader::ShaderParams::ShaderParams() = default;

void CS0_PropertyTabShader::ShaderParams::ChooseParams(const PropertyTab& tab, color4b& top,
                                                       color4b& bottom) const
{
    // The same test decides the accent strip in Shade, so a tab with the light body also gets the
    // strip. Selected and hot tabs look alike here; only the text colour tells them apart.
    const bool light = tab.IsSelected() || tab.IsHot();
    top = light ? topColorSelected : topColor;
    bottom = light ? bottomColorSelected : bottomColor;
}

CS0_PropertyTabShader::CS0_PropertyTabShader(const std::string& name, const ShaderParams& params,
                                             const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_PropertyTabShader::~CS0_PropertyTabShader() = default;

// No bottom line: the tab opens into its page.
void CS0_PropertyTabShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    const gui::Font* const font = GetFont();
    if (font == nullptr)
        return;
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& tab = static_cast<const PropertyTab&>(component);
    const vec2 size = tab.GetSize();
    const float w = size.x;
    const float h = size.y;
    const float lw = m_params.frameWidth;
    color4b top, bottom;
    m_params.ChooseParams(tab, top, bottom);
    // The body covers the full area and must come first, since the border lines and the strip are
    // painted over its edges.
    DrawGradientBox(renderer, gui::Rectangle(0.0f, 0.0f, w, h), top, bottom);
    DrawBox(renderer, gui::Rectangle(0.0f, 0.0f, lw, h), m_params.frameColor);
    DrawBox(renderer, gui::Rectangle(w - lw, 0.0f, lw, h), m_params.frameColor);
    // Fits between the side lines, so the corners are not painted twice: at width 80 and line
    // width 1 it runs from 1 to 79.
    DrawBox(renderer, gui::Rectangle(lw, 0.0f, w - 2.0f * lw, lw), m_params.frameColor);
    // The strip starts at y 0, the same as the top line, and covers it. With the default sizes it
    // fills the top 4 units and the line of 1 vanishes beneath it, so this must follow the border.
    if (tab.IsSelected() || tab.IsHot())
        DrawGradientBox(renderer, gui::Rectangle(lw, 0.0f, w - 2.0f * lw, m_params.accentHeight),
                        m_params.accentTopColor, m_params.accentBottomColor);
    const color4b text = m_params.*kPropertyTabTextRows[tab.IsHot() ? 0 : tab.IsSelected() ? 1 : 2];
    // Half the space left over centres the text both ways: a tab of 80 by 20 with text of 50 by 12
    // puts it at (15, 4).
    renderer.DrawText(*font, tab.GetGlyphs(),
                      gui::DrawTextParams(text, (size - tab.GetTextSize()) * 0.5f,
                                          GetTextMetricsLCache(tab.GetTextHeight(), 1.0f)));
}

CS0_PropertyPageShader::ShaderParams::ShaderParams() = default;

CS0_PropertyPageShader::CS0_PropertyPageShader(const std::string& name, const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_PropertyPageShader::~CS0_PropertyPageShader() = default;

// The top border leaves the opening between the two side lines of the tab.
void CS0_PropertyPageShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    const auto& page = static_cast<const PropertyPage&>(component);
    const float w = page.GetSize().x;
    const float h = page.GetSize().y;
    const float lw = m_params.frameWidth;
    float tabX = 0.0f;
    float tabWidth = 0.0f;
    page.GetTabPosition(tabX, tabWidth);
    const color4b frame = m_params.frameColor;
    DrawGradientBox(renderer, gui::Rectangle(0.0f, 0.0f, w, h), m_params.topColor,
                    m_params.bottomColor);
    // The side lines stop one line width short of top and bottom, where the horizontal lines fill
    // the corners. At height 100 and line width 1 they run from 1 to 99.
    DrawBox(renderer, gui::Rectangle(0.0f, lw, lw, h - 2.0f * lw), frame);
    DrawBox(renderer, gui::Rectangle(w - lw, lw, lw, h - 2.0f * lw), frame);
    DrawBox(renderer, gui::Rectangle(0.0f, h - lw, w, lw), frame);
    DrawBox(renderer, gui::Rectangle(0.0f, 0.0f, tabX + lw, lw), frame);
    // The right piece begins under the tab's right side line. With the tab at 10, 60 wide, in a
    // page of 200 and line width 1, the left piece covers 0 to 11 and the right one 69 to 200, so
    // the gap from 11 to 69 matches the tab's inside width of 58.
    const float afterTab = tabX + tabWidth - lw;
    DrawBox(renderer, gui::Rectangle(afterTab, 0.0f, w - afterTab, lw), frame);
}

} // namespace quillomard::gui_ss0
