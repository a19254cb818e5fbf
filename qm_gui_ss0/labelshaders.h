// The looks of labels (and of clocks, which are labels). Each draws the
// label's lines as one block centred in the label, at the label's text
// height and line spacing, and nothing at all while its font is not
// resolved. The static look colours the text by the state; the active look
// (of labels acting on a buddy) frames the text block while the pointer is
// over the label, darker while it is pressed; the link look colours the text
// and underlines each line while the label is hot or pressed.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/label.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_ss0
{

// The drawing the three looks share.
class CS0_LabelShader : public gui_cs0::Label::Shader
{
public:
    ~CS0_LabelShader() override;

protected:
    CS0_LabelShader(const std::string& name, const gui::TextAttributes& attributes);

    // The lines in the colour as one block centred in the label; the block's
    // top-left corner. The font must be resolved.
    vec2 DrawLabelText(const gui_cs0::Label& label, gui::Renderer& renderer, color4b colour) const;
};

class CS0_LabelShader_Static : public CS0_LabelShader
{
public:
    struct ShaderParams
    {
        color4b textColorDisabled = color4b::GRAY;
        color4b textColor = color4b::BLACK;
        color4b textColorHot = color4b::BLACK;

        // Disabled wins over hot.
        color4b ChooseTextColor(const gui_cs0::Label& label) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_LabelShader_Static(
        const std::string& name = std::string(), const ShaderParams& params = ShaderParams(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_LabelShader_Static() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_LabelShader_Active : public CS0_LabelShader
{
public:
    struct ShaderParams
    {
        color4b textColorDisabled = color4b::GRAY;
        color4b textColor = color4b::BLACK;
        // The frame while hot, and while hot and pressed.
        color4b frameColorHot = color4b(0, 0, 0, 64);
        color4b frameColorPressed = color4b(0, 0, 0, 160);
        float frameWidth = 1.0f;
        // Between the text block and the frame, per axis.
        vec2 frameMargin = vec2(2.0f, 1.0f);

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_LabelShader_Active(
        const std::string& name = std::string(), const ShaderParams& params = ShaderParams(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_LabelShader_Active() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_LabelShader_Link : public CS0_LabelShader
{
public:
    struct ShaderParams
    {
        color4b textColorDisabled = color4b::GRAY;
        color4b textColor = color4b::BLACK;
        color4b textColorHot = color4b::RED;
        color4b underlineColorHot = color4b::RED;
        color4b textColorPressed = color4b::BLUE;
        color4b underlineColorPressed = color4b::BLUE;
        // An underline's thickness.
        float underlineHeight = 1.0f;
        // Added to the text height: the first underline's y in the label.
        float underlineOffsetY = -1.0f;

        // Pressed wins over hot; underlined tells whether the lines are, and
        // underline is written only then.
        void ChooseParams(const gui_cs0::Label& label, color4b& text, color4b& underline,
                          bool& underlined) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_LabelShader_Link(const std::string& name = std::string(),
                                  const ShaderParams& params = ShaderParams(),
                                  const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_LabelShader_Link() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    // The underlines lie at fixed heights from the label's top edge, one
    // line height apart: the block's centring does not move them.
    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
