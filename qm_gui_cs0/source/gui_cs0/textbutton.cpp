/*
 * Keeps a button's caption and size in step. Changing the text or the geometry parameters just
 * marks the geometry dirty; RecalcSize later measures the lines with the look's font and derives
 * the size.
 */
#include "gui_cs0/textbutton.h"

#include "gui/axiswise.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

namespace
{

// Look slots by style: press, push, toggle (and every other style).
constexpr eShader kTextButtonLooks[] = {e_shader_text_button_press, e_shader_text_button_push,
                                        e_shader_text_button_toggle};

} // namespace

TextButton::Shader::~Shader() = default;

TextButton::TextButton(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID,
                       eStyle style, unsigned int groupID, const std::string& text)
    : Button(parent, target, commandID, style, groupID)
{
    SetGeomParams(GeomParams());
    SetText(text);
    // Styles from e_s_toggle upwards share the last entry, which keeps the index inside the
    // three-element table as long as e_s_toggle is at most 2.
    SetShaderName(DefaultShaderName(kTextButtonLooks[style < e_s_toggle ? style : e_s_toggle]));
}

TextButton::~TextButton() = default;

void TextButton::SetText(const std::string& text)
{
    m_text.Set(text);
    ReportDirtyGeometry();
}

void TextButton::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

void TextButton::RecalcSize()
{
    if (!m_text.Measure(ShaderHandle<Shader>(GetBaseShader()), m_geomParams.textHeight,
                        m_geomParams.lineSpacing))
        return;
    // With the default parameters, a text of 50 by 18 is padded to 66 by 18 and becomes 66 by 24,
    // the height coming from the minimum.
    const vec2& textSize = m_text.GetSize();
    const vec2 padded(textSize.x + 2.0f * m_geomParams.marginX, textSize.y);
    SetSize(gui::MaxPerAxis(m_geomParams.minSize, padded));
}

bool TextButton::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

} // namespace quillomard::gui_cs0
