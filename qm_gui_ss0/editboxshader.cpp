/*
 * Paints an edit box in layers: filled box, frame, visible text, then the caret. The box's state
 * picks one row of a table, which says which three colour fields of the record to use. Text range,
 * text height and caret position come from the widget at each draw, so the look stores nothing
 * about a particular box.
 */
#include "qm_gui_ss0/editboxshader.h"

#include "gui/font.h"
#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "qm_gui_ss0/lookdrawing.h"

#include <algorithm>

namespace quillomard::gui_ss0
{

using gui_cs0::EditBox;

namespace
{

// Holds pointers to members, not colours, so one constant table works for any record, including
// one changed at run time.
struct EditBoxColourRow
{
    color4b CS0_EditBoxShader::ShaderParams::*box;
    color4b CS0_EditBoxShader::ShaderParams::*frame;
    color4b CS0_EditBoxShader::ShaderParams::*text;
};

using EditBoxParams = CS0_EditBoxShader::ShaderParams;

// Disabled, enabled without the focus, enabled with it.
constexpr EditBoxColourRow kEditBoxRows[] = {
    {&EditBoxParams::boxColorDisabled, &EditBoxParams::frameColorDisabled,
     &EditBoxParams::textColorDisabled},
    {&EditBoxParams::boxColor, &EditBoxParams::frameColor, &EditBoxParams::textColor},
    {&EditBoxParams::boxColorFocused, &EditBoxParams::frameColorFocused,
     &EditBoxParams::textColorFocused},
};

} // namespace

CS0_EditBoxShader::ShaderParams::ShaderParams() = default;

void CS0_EditBoxShader::ShaderParams::ChooseParams(const EditBox& editBox, color4b& box,
                                                   color4b& frame, color4b& text) const
{
    // Focus counts only while the box is enabled; a disabled box uses row 0 even if it has the
    // focus.
    const EditBoxColourRow& row = kEditBoxRows[!editBox.IsEnabled()  ? 0
                                               : editBox.IsFocused() ? 2
                                                                     : 1];
    box = this->*row.box;
    frame = this->*row.frame;
    text = this->*row.text;
}

gui::TextAttributes CS0_EditBoxShader::DefaultTextAttributes()
{
    // The qualified name is needed, as this function hides the base's and would otherwise call
    // itself. Attributes other than the height keep the base's values.
    gui::TextAttributes attributes = BaseShader::DefaultTextAttributes();
    attributes.metrics.height = 20.0f;
    return attributes;
}

CS0_EditBoxShader::CS0_EditBoxShader(const std::string& name, const ShaderParams& params,
                                     const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_EditBoxShader::~CS0_EditBoxShader() = default;

void CS0_EditBoxShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& editBox = static_cast<const EditBox&>(component);
    color4b box, frame, text;
    m_params.ChooseParams(editBox, box, frame, text);
    const gui::Rectangle area(vec2::ZERO, editBox.GetSize());
    DrawBox(renderer, area, box);
    DrawFrame(renderer, area, frame, m_params.frameWidth);
    const gui::Font* const font = GetFont();
    if (font == nullptr)
        return;

    const float textHeight = editBox.GetGeomParams().textHeight;
    // A box 30 high with text of 20 puts the text, and the caret after it, at y 5.
    const vec2 at(editBox.GetGeomParams().marginX, (editBox.GetSize().y - textHeight) * 0.5f);
    unsigned int first = 0;
    unsigned int count = 0;
    editBox.GetVisibleTextInfo(first, count);
    // The box works its view out only while the font is known: a view from
    // before a text change may not fit the text. One glyph per character.
    const std::string& glyphs = editBox.GetGlyphs();
    // Cuts the range to the glyphs that exist: first 8 and count 10 in a text of 12 leave 4.
    // Testing first against the size beforehand keeps the unsigned subtraction from wrapping when
    // the view starts past the end.
    count = first < glyphs.size() ? std::min<unsigned int>(count, glyphs.size() - first) : 0;
    if (count != 0)
        renderer.DrawText(*font, count, glyphs.data() + first,
                          gui::DrawTextParams(text, at, GetTextMetricsLCache(textHeight, 1.0f)));
    // Drawn last so that it lies over the text, and also when the text is empty. Without a font
    // the early return above leaves the caret out too.
    if (editBox.IsFocused())
        DrawBox(
            renderer,
            gui::Rectangle(editBox.GetCaretDrawPosition(), at.y, m_params.caretWidth, textHeight),
            m_params.caretColor);
}

} // namespace quillomard::gui_ss0
