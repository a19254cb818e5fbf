// The looks of check boxes. The opaque look draws a shaded box (moved while
// pressed), the check mark inset in it while the box is on, a frame and,
// while hot and not pressed, a hot frame. The translucent look draws a frame
// and the mark in one colour, on a translucent box while pressed or hot.
// Both draw nothing until the mark's tile texture is resolved; a mark tile
// whose texture is not registered makes the manager's sync fail.
#pragma once

#include "gui/stdtiletextures.h"
#include "gui/tileparams.h"
#include "gui_cs0/checkbox.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"
#include "qm_gui_ss0/looktile.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_CheckBoxShader_Opaque : public gui_cs0::CheckBox::Shader
{
public:
    struct ShaderParams
    {
        // Also the frame's colour while disabled.
        color4b markColorDisabled = color4b::LIGHT_GRAY;
        color4b boxColorDisabled = color4b::GRAY;
        color4b frameColor = color4b::BLACK;
        color4b markColor = color4b::BLACK;
        color4b boxColorTop = color4b(128, 128, 128, 255);
        color4b boxColorBottom = color4b(192, 192, 192, 255);
        color4b boxColorTopPressed = color4b(64, 64, 64, 255);
        color4b boxColorBottomPressed = color4b(128, 128, 128, 255);
        color4b frameColorHot = color4b(255, 255, 0, 255);
        // From each edge of the box to the mark.
        vec2 markInset = vec2(3.0f, 3.0f);
        vec2 pressedOffset = vec2(1.0f, 1.0f);
        float frameWidth = 1.0f;
        float frameWidthHot = 2.0f;
        // The check mark of the standard tile texture.
        gui::TileParams markTile = gui::std_tile_textures::MakeTileParams(1);

        void ChooseParams(const gui_cs0::CheckBox& checkBox, color4b& boxTop, color4b& boxBottom,
                          color4b& mark, color4b& frame, vec2& offset) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_CheckBoxShader_Opaque(const std::string& name = std::string(),
                                       const ShaderParams& params = ShaderParams());
    ~CS0_CheckBoxShader_Opaque() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    // The mark's tile texture is resolved again at the manager's next sync.
    void SetShaderParams(const ShaderParams& params);

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    void PostCacheTileTextureHandles() override;

private:
    ShaderParams m_params;
    LookTile m_mark;
    vec2 m_markInsets = vec2::ZERO;
};

class CS0_CheckBoxShader_Translucent : public gui_cs0::CheckBox::Shader
{
public:
    struct ShaderParams
    {
        color4b colorDisabled = color4b::GRAY;
        color4b color = color4b::WHITE;
        color4b colorHot = color4b::YELLOW;
        unsigned char alphaPressed = 160;
        unsigned char alphaHot = 80;
        vec2 markInset = vec2(3.0f, 3.0f);
        float frameWidth = 2.0f;
        // The check mark of the standard tile texture.
        gui::TileParams markTile = gui::std_tile_textures::MakeTileParams(1);

        // colour is the mark's and the frame's; box is it with the alpha of
        // the state.
        void ChooseParams(const gui_cs0::CheckBox& checkBox, color4b& colour, color4b& box) const;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_CheckBoxShader_Translucent(const std::string& name = std::string(),
                                            const ShaderParams& params = ShaderParams());
    ~CS0_CheckBoxShader_Translucent() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    // The mark's tile texture is resolved again at the manager's next sync.
    void SetShaderParams(const ShaderParams& params);

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    void PostCacheTileTextureHandles() override;

private:
    ShaderParams m_params;
    LookTile m_mark;
    vec2 m_markInsets = vec2::ZERO;
};

} // namespace quillomard::gui_ss0
