/*
 * Paints labels in three looks that share one text routine. Each Shade gives up at once without a
 * font, picks a text colour from the label's state and calls DrawLabelText, which returns the
 * top-left corner of the block it drew. The active look builds its frame outward from that corner,
 * and the link look takes the left edge of its underlines from it. Text metrics come from the
 * cache lookup keyed by the label's text height and line spacing.
 */
#include "qm_gui_ss0/labelshaders.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::Label;

namespace
{

const Label& AsLabel(const gui::Component& component)
{
    // The manager hands a look only to widgets whose type test accepted it.
    return static_cast<const Label&>(component);
}

} // namespace

// ---- Shared ---------------------------------------------------------------------------------

CS0_LabelShader::CS0_LabelShader(const std::string& name, const gui::TextAttributes& attributes)
    : Shader(name)
{
    // Only the name goes through the base constructor, so the font and other text attributes are
    // set here.
    SetTextAttributes(attributes);
}

CS0_LabelShader::~CS0_LabelShader() = default;

// Dereferences the font unchecked, which is why each Shade tests GetFont() first.
vec2 CS0_LabelShader::DrawLabelText(const Label& label, gui::Renderer& renderer,
                                    color4b colour) const
{
    const Label::GeomParams& geometry = label.GetGeomParams();
    DrawTextBlock(renderer, *GetFont(),
                  GetTextMetricsLCache(geometry.textHeight, geometry.lineSpacing), colour,
                  label.GetSize(), label.GetTextSize(), vec2::ZERO, label.GetTextGlyphLines());
    // Repeats the centring that DrawTextBlock does with a zero offset, so the two formulas must
    // stay alike. A 100 by 20 label with a 60 by 12 block gives (20, 4). Text larger than the
    // label gives negative coordinates.
    return (label.GetSize() - label.GetTextSize()) * 0.5f;
}

// ---- Static ---------------------------------------------------------------------------------

CS0_LabelShader_Static::ShaderParams::ShaderParams() = default;

color4b CS0_LabelShader_Static::ShaderParams::ChooseTextColor(const Label& label) const
{
    // The pressed state has no say here: a pressed label takes the hot or the normal colour.
    return !label.IsEnabled() ? textColorDisabled : label.IsHot() ? textColorHot : textColor;
}

CS0_LabelShader_Static::CS0_LabelShader_Static(const std::string& name, const ShaderParams& params,
                                               const gui::TextAttributes& attributes)
    : CS0_LabelShader(name, attributes), m_params(params)
{
}

CS0_LabelShader_Static::~CS0_LabelShader_Static() = default;

void CS0_LabelShader_Static::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    if (GetFont() == nullptr)
        return;
    const Label& label = AsLabel(component);
    DrawLabelText(label, renderer, m_params.ChooseTextColor(label));
}

// ---- Active ---------------------------------------------------------------------------------

CS0_LabelShader_Active::ShaderParams::ShaderParams() = default;

CS0_LabelShader_Active::CS0_LabelShader_Active(const std::string& name, const ShaderParams& params,
                                               const gui::TextAttributes& attributes)
    : CS0_LabelShader(name, attributes), m_params(params)
{
}

CS0_LabelShader_Active::~CS0_LabelShader_Active() = default;

void CS0_LabelShader_Active::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    if (GetFont() == nullptr)
        return;
    const Label& label = AsLabel(component);
    const vec2 block = DrawLabelText(
        label, renderer, label.IsEnabled() ? m_params.textColor : m_params.textColorDisabled);
    // A disabled label is never hot, so never framed.
    if (!label.IsHot())
        return;
    // Stepping out by the margin on one side and taking twice the corner off the size keeps the
    // frame centred. With a block at (20, 4) in a 100 by 20 label and the default margin (2, 1),
    // the corner is (18, 3) and the frame 64 by 14, which is the 60 by 12 text plus the margin on
    // both sides.
    const vec2 corner = block - m_params.frameMargin;
    DrawFrame(renderer, gui::Rectangle(corner, label.GetSize() - corner * 2.0f),
              label.IsPressed() ? m_params.frameColorPressed : m_params.frameColorHot,
              m_params.frameWidth);
}

// ---- Link -----------------------------------------------------------------------------------

CS0_LabelShader_Link::ShaderParams::ShaderParams() = default;

void CS0_LabelShader_Link::ShaderParams::ChooseParams(const Label& label, color4b& text,
                                                      color4b& underline, bool& underlined) const
{
    // Cleared first so that the disabled and normal branches need only set the text colour.
    underlined = false;
    if (!label.IsEnabled())
        text = textColorDisabled;
    else if (label.IsPressed())
    {
        text = textColorPressed;
        underline = underlineColorPressed;
        underlined = true;
    }
    else if (label.IsHot())
    {
        text = textColorHot;
        underline = underlineColorHot;
        underlined = true;
    }
    else
        text = textColor;
}

CS0_LabelShader_Link::CS0_LabelShader_Link(const std::string& name, const ShaderParams& params,
                                           const gui::TextAttributes& attributes)
    : CS0_LabelShader(name, attributes), m_params(params)
{
}

CS0_LabelShader_Link::~CS0_LabelShader_Link() = default;

void CS0_LabelShader_Link::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    if (GetFont() == nullptr)
        return;
    const Label& label = AsLabel(component);
    color4b text, underline;
    bool underlined = false;
    m_params.ChooseParams(label, text, underline, underlined);
    const vec2 block = DrawLabelText(label, renderer, text);
    // Must come before underline is used, since ChooseParams leaves that colour unset when there
    // is no underlining.
    if (!underlined)
        return;
    const Label::GeomParams& geometry = label.GetGeomParams();
    // The same key as in DrawLabelText, so the underlines are spaced by the metrics the text was
    // drawn with.
    const gui::TextMetricsL& metrics =
        GetTextMetricsLCache(geometry.textHeight, geometry.lineSpacing);
    // With a text height of 12 and the default offset of -1, the first underline has its top at
    // 11; with a line height of 15, the next ones are at 26 and 41.
    const float firstY = metrics.height + m_params.underlineOffsetY;
    // Each underline is as wide as its own line, not as the block. A label without lines gets
    // none.
    for (unsigned int line = 0; line < label.GetNumTextLines(); ++line)
        DrawBox(renderer,
                gui::Rectangle(block.x, firstY + static_cast<float>(line) * metrics.AbsLineHeight(),
                               label.GetTextLineWidth(line), m_params.underlineHeight),
                underline);
}

} // namespace quillomard::gui_ss0
