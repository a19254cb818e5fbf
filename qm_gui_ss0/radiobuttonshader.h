// The look of radio buttons: three layers cut from one tile and tinted by
// their corner colours, each shrunk from the last: an outline, a disc whose
// left-to-right colours follow the pointer and the press, and, while the
// button is selected, a dot. A disabled button shows its disabled colours
// only. Nothing is drawn until the tile texture is resolved; a tile whose
// texture is not registered makes the manager's sync fail.
#pragma once

#include "gui/stdtiletextures.h"
#include "gui/tileparams.h"
#include "gui_cs0/radiobutton.h"
#include "mathtools/color.h"
#include "qm_gui_ss0/looktile.h"

#include <string>

namespace quillomard::gui_ss0
{

class CS0_RadioButtonShader : public gui_cs0::RadioButton::Shader
{
public:
    struct ShaderParams
    {
        // Outline and dot while disabled.
        color4b colorDisabled = color4b::GRAY;
        color4b discColorDisabled = color4b::LIGHT_GRAY;
        color4b outlineColor = color4b::BLACK;
        color4b dotColorLeft = color4b(64, 64, 64, 255);
        color4b dotColorRight = color4b::BLACK;
        color4b discColorLeft = color4b(224, 224, 224, 255);
        color4b discColorRight = color4b(224, 224, 224, 255);
        color4b discColorLeftHot = color4b(128, 128, 0, 255);
        color4b discColorRightHot = color4b::YELLOW;
        color4b discColorLeftPressed = color4b(128, 128, 128, 255);
        color4b discColorRightPressed = color4b(192, 192, 192, 255);
        // Each layer shrinks the last by its inset on every side of an axis
        // longer than twice the inset.
        float outlineInset = 0.0f;
        float discInset = 1.0f;
        float dotInset = 4.0f;
        // The radio mark of the standard tile texture.
        gui::TileParams tileParams = gui::std_tile_textures::MakeTileParams(2);

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_RadioButtonShader(const std::string& name = std::string(),
                                   const ShaderParams& params = ShaderParams());
    ~CS0_RadioButtonShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    // The tile texture is resolved again at the manager's next sync.
    void SetShaderParams(const ShaderParams& params);

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

protected:
    bool CacheTileTextureHandles(gui::Manager& manager) override;
    void PostCacheTileTextureHandles() override;

private:
    ShaderParams m_params;
    LookTile m_tile;
};

} // namespace quillomard::gui_ss0
