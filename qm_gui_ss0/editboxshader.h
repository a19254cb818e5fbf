// The look of edit boxes: a filled box with a frame, the characters the box
// reports visible, left-aligned at its margin and centred vertically, and,
// while the box has the keyboard focus, a caret bar over the text where the
// box says. Colours follow the box's state: disabled, focused or neither.
// Without its font the look draws box and frame only.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/editbox.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_EditBoxShader : public gui_cs0::EditBox::Shader
{
public:
    struct ShaderParams
    {
        color4b boxColorDisabled = color4b::GRAY;
        color4b frameColorDisabled = color4b::LIGHT_GRAY;
        color4b textColorDisabled = color4b::LIGHT_GRAY;
        color4b boxColor = color4b(224, 224, 200, 255);
        color4b frameColor = color4b::BLACK;
        color4b textColor = color4b::BLACK;
        color4b boxColorFocused = color4b(224, 224, 200, 255);
        color4b frameColorFocused = color4b::BLUE;
        color4b textColorFocused = color4b::BLUE;
        color4b caretColor = color4b::RED;
        float frameWidth = 1.0f;
        float caretWidth = 1.0f;

        void ChooseParams(const gui_cs0::EditBox& editBox, color4b& box, color4b& frame,
                          color4b& text) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    // The standard font at a text height of 20.
    static gui::TextAttributes DefaultTextAttributes();

    explicit CS0_EditBoxShader(const std::string& name = std::string(),
                               const ShaderParams& params = ShaderParams(),
                               const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_EditBoxShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
