/*
 * Draws a radio button by painting one tile up to three times, each time smaller and in other
 * colours. Setting the record requests a recache, the cache methods hand the tile its record, and
 * Shade draws nothing until the texture is there.
 */
#include "qm_gui_ss0/radiobuttonshader.h"

#include "gui/rectangle.h"

namespace quillomard::gui_ss0
{

using gui_cs0::RadioButton;

CS0_RadioButtonShader::ShaderParams::ShaderParams() = default;

CS0_RadioButtonShader::CS0_RadioButtonShader(const std::string& name, const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_RadioButtonShader::~CS0_RadioButtonShader() = default;

void CS0_RadioButtonShader::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    // The new record may name another texture than the one the tile holds.
    RequestTileTextureRecache();
}

bool CS0_RadioButtonShader::CacheTileTextureHandles(gui::Manager& manager)
{
    return m_tile.Cache(manager, m_params.tileParams);
}

void CS0_RadioButtonShader::PostCacheTileTextureHandles()
{
    m_tile.PostCache(m_params.tileParams);
}

void CS0_RadioButtonShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    if (m_tile.GetTexture() == nullptr)
        return;
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& button = static_cast<const RadioButton&>(component);
    const ShaderParams& p = m_params;
    // Starts from the disabled colours and replaces them all when enabled, so hot and pressed have
    // no effect on a disabled button.
    color4b outline = p.colorDisabled;
    color4b discLeft = p.discColorDisabled, discRight = p.discColorDisabled;
    color4b dotLeft = p.colorDisabled, dotRight = p.colorDisabled;
    if (button.IsEnabled())
    {
        outline = p.outlineColor;
        dotLeft = p.dotColorLeft;
        dotRight = p.dotColorRight;
        // Pressed is tested before hot, so a button that is both shows the pressed colours; the
        // right side below must keep the same order.
        discLeft = button.IsPressed() ? p.discColorLeftPressed
                   : button.IsHot()   ? p.discColorLeftHot
                                      : p.discColorLeft;
        discRight = button.IsPressed() ? p.discColorRightPressed
                    : button.IsHot()   ? p.discColorRightHot
                                       : p.discColorRight;
    }

    gui::RectangleCT& layer = m_tile.GetRectangle();
    // The shrinks below add up in this one rectangle, so each draw must start again from the full
    // size. With the default insets a button of 20 by 20 gives an outline of 20, a disc of 18 and
    // a dot of 10.
    layer.Set(vec2::ZERO, button.GetSize());
    layer.Shrink(p.outlineInset);
    layer.SetColor(outline);
    m_tile.Draw(renderer);
    layer.Shrink(p.discInset);
    layer.SetColorLeft(discLeft);
    layer.SetColorRight(discRight);
    m_tile.Draw(renderer);
    if (!button.IsSelected())
        return;
    layer.Shrink(p.dotInset);
    layer.SetColorLeft(dotLeft);
    layer.SetColorRight(dotRight);
    m_tile.Draw(renderer);
}

} // namespace quillomard::gui_ss0
