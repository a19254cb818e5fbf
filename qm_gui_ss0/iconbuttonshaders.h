// The looks of icon buttons, in the variants of the text-button looks with
// the icon (the button's tile, tinted) in place of the text. Opaque looks
// draw only their box while the button has no resolved tile texture;
// translucent looks draw their box when it is due and the icon when there is
// one. The translucent looks colour the icon rectangle the button keeps; the
// opaque looks draw a copy of it.
#pragma once

#include "gui_cs0/iconbutton.h"
#include "qm_gui_ss0/buttonshaderparams.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_IconButtonShader_PushOpaque : public gui_cs0::IconButton::Shader
{
public:
    explicit CS0_IconButtonShader_PushOpaque(
        const std::string& name = std::string(),
        const ShaderParams_Button_PushOpaque& params = ShaderParams_Button_PushOpaque());
    ~CS0_IconButtonShader_PushOpaque() override;

    const ShaderParams_Button_PushOpaque& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_PushOpaque& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_PushOpaque m_params;
};

class CS0_IconButtonShader_ToggleOpaque : public gui_cs0::IconButton::Shader
{
public:
    explicit CS0_IconButtonShader_ToggleOpaque(
        const std::string& name = std::string(),
        const ShaderParams_Button_ToggleOpaque& params = ShaderParams_Button_ToggleOpaque());
    ~CS0_IconButtonShader_ToggleOpaque() override;

    const ShaderParams_Button_ToggleOpaque& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_ToggleOpaque& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_ToggleOpaque m_params;
};

// The drawing of both translucent looks; they choose the colours.
class CS0_IconButtonShader_Translucent : public gui_cs0::IconButton::Shader
{
public:
    ~CS0_IconButtonShader_Translucent() override;

protected:
    explicit CS0_IconButtonShader_Translucent(const std::string& name);

    // The box at (0, 0) with the button's size when drawBox, then the icon.
    static void DrawIconButton(const gui_cs0::IconButton& button, gui::Renderer& renderer,
                               color4b iconColour, color4b boxColour, bool drawBox);
    // What both variants draw: the colours that their record chooses.
    template <typename Params>
    static void ShadeTranslucent(const Params& params, const gui::Component& component,
                                 gui::Renderer& renderer)
    {
        // The manager hands a look only to widgets whose type test accepted it.
        const auto& button = static_cast<const gui_cs0::IconButton&>(component);
        color4b icon, box;
        bool drawBox = false;
        params.ChooseParams(button, icon, box, drawBox);
        DrawIconButton(button, renderer, icon, box, drawBox);
    }
};

class CS0_IconButtonShader_PushTranslucent : public CS0_IconButtonShader_Translucent
{
public:
    explicit CS0_IconButtonShader_PushTranslucent(
        const std::string& name = std::string(),
        const ShaderParams_Button_PushTranslucent& params = ShaderParams_Button_PushTranslucent());
    ~CS0_IconButtonShader_PushTranslucent() override;

    const ShaderParams_Button_PushTranslucent& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_PushTranslucent& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_PushTranslucent m_params;
};

class CS0_IconButtonShader_ToggleTranslucent : public CS0_IconButtonShader_Translucent
{
public:
    explicit CS0_IconButtonShader_ToggleTranslucent(
        const std::string& name = std::string(),
        const ShaderParams_Button_ToggleTranslucent& params =
            ShaderParams_Button_ToggleTranslucent());
    ~CS0_IconButtonShader_ToggleTranslucent() override;

    const ShaderParams_Button_ToggleTranslucent& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams_Button_ToggleTranslucent& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams_Button_ToggleTranslucent m_params;
};

} // namespace quillomard::gui_ss0
