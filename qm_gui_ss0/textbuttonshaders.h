// The looks of text buttons. Opaque looks draw a shaded box, the text, a
// frame and, while hot, a hot frame; the push look moves box and text while
// a push-style button is pressed, the toggle look shows the on state in its
// box, text and frame width. Translucent looks draw the text alone, on a
// translucent box while pressed or hot. A text-button look draws nothing at
// all while its font is not resolved.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/textbutton.h"
#include "qm_gui_ss0/buttonshaderparams.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_TextButtonShader_PushOpaque : public gui_cs0::TextButton::Shader
{
public:
    explicit CS0_TextButtonShader_PushOpaque(
        const std::string& name = std::string(),
        const ShaderParams_Button_PushOpaque& params = ShaderParams_Button_PushOpaque(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_TextButtonShader_PushOpaque() override;

    const ShaderParams_Button_PushOpaque& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_PushOpaque& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_PushOpaque m_params;
};

class CS0_TextButtonShader_ToggleOpaque : public gui_cs0::TextButton::Shader
{
public:
    explicit CS0_TextButtonShader_ToggleOpaque(
        const std::string& name = std::string(),
        const ShaderParams_Button_ToggleOpaque& params = ShaderParams_Button_ToggleOpaque(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_TextButtonShader_ToggleOpaque() override;

    const ShaderParams_Button_ToggleOpaque& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_ToggleOpaque& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_ToggleOpaque m_params;
};

// The drawing of both translucent looks; they choose the colours.
class CS0_TextButtonShader_Translucent : public gui_cs0::TextButton::Shader
{
public:
    ~CS0_TextButtonShader_Translucent() override;

protected:
    CS0_TextButtonShader_Translucent(const std::string& name,
                                     const gui::TextAttributes& attributes);

    // The box at (0, 0) with the button's size when drawBox, then the text.
    void DrawTextButton(const gui_cs0::TextButton& button, gui::Renderer& renderer,
                        color4b textColour, color4b boxColour, bool drawBox) const;
    // What both variants draw: the colours that their record chooses.
    template <typename Params>
    void ShadeTranslucent(const Params& params, const gui::Component& component,
                          gui::Renderer& renderer) const
    {
        // The manager hands a look only to widgets whose type test accepted it.
        const auto& button = static_cast<const gui_cs0::TextButton&>(component);
        color4b text, box;
        bool drawBox = false;
        params.ChooseParams(button, text, box, drawBox);
        DrawTextButton(button, renderer, text, box, drawBox);
    }
};

class CS0_TextButtonShader_PushTranslucent : public CS0_TextButtonShader_Translucent
{
public:
    explicit CS0_TextButtonShader_PushTranslucent(
        const std::string& name = std::string(),
        const ShaderParams_Button_PushTranslucent& params = ShaderParams_Button_PushTranslucent(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_TextButtonShader_PushTranslucent() override;

    const ShaderParams_Button_PushTranslucent& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_PushTranslucent& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_PushTranslucent m_params;
};

class CS0_TextButtonShader_ToggleTranslucent : public CS0_TextButtonShader_Translucent
{
public:
    explicit CS0_TextButtonShader_ToggleTranslucent(
        const std::string& name = std::string(),
        const ShaderParams_Button_ToggleTranslucent& params =
            ShaderParams_Button_ToggleTranslucent(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_TextButtonShader_ToggleTranslucent() override;

    const ShaderParams_Button_ToggleTranslucent& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_ToggleTranslucent& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_ToggleTranslucent m_params;
};

} // namespace quillomard::gui_ss0
