/*
 * Draws check boxes in two looks, an opaque one with a gradient box and a translucent one whose
 * box shows only while pressed or hot. Both keep a parameter record and a cached mark tile;
 * setting the record requests a new caching of the tile, and Shade draws nothing until the tile
 * has a texture. Shade asks the record for the colours of the present state, then draws box, mark
 * and frame in that order, so that later parts lie over earlier ones.
 */
#include "qm_gui_ss0/checkboxshaders.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::CheckBox;

namespace
{

const CheckBox& AsCheckBox(const gui::Component& component)
{
    // The manager hands a look only to widgets whose type test accepted it.
    return static_cast<const CheckBox&>(component);
}

// The mark inset in the box at position.
void DrawMark(const LookTile& mark, gui::Renderer& renderer, const CheckBox& checkBox,
              const vec2& position, const vec2& inset, const vec2& insets, color4b colour)
{
    // The tile's one rectangle is reused for each check box drawn, so place, size and colour must
    // all be set before Draw.
    gui::RectangleCT& rectangle = mark.GetRectangle();
    rectangle.Set(position + inset, checkBox.GetSize() - insets);
    rectangle.SetColor(colour);
    mark.Draw(renderer);
}

} // namespace

// ---- Opaque ---------------------------------------------------------------------------------

CS0_CheckBoxShader_Opaque::ShaderParams::ShaderParams() = default;

// The offset follows pressed alone and is set before the early return, so each output has a value
// on both paths.
void CS0_CheckBoxShader_Opaque::ShaderParams::ChooseParams(const CheckBox& checkBox,
                                                           color4b& boxTop, color4b& boxBottom,
                                                           color4b& mark, color4b& frame,
                                                           vec2& offset) const
{
    const bool pressed = checkBox.IsPressed();
    offset = pressed ? pressedOffset : vec2::ZERO;
    if (!checkBox.IsEnabled())
    {
        // The same colour at top and bottom makes the disabled gradient flat.
        boxTop = boxBottom = boxColorDisabled;
        mark = frame = markColorDisabled;
        return;
    }
    boxTop = pressed ? boxColorTopPressed : boxColorTop;
    boxBottom = pressed ? boxColorBottomPressed : boxColorBottom;
    mark = markColor;
    frame = frameColor;
}

CS0_CheckBoxShader_Opaque::CS0_CheckBoxShader_Opaque(const std::string& name,
                                                     const ShaderParams& params)
    : Shader(name)
{
    SetShaderParams(params);
}

CS0_CheckBoxShader_Opaque::~CS0_CheckBoxShader_Opaque() = default;

void CS0_CheckBoxShader_Opaque::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    // The inset counts on both sides: one of (2, 2) takes (4, 4) off, leaving a 10 x 10 mark in a
    // 14 x 14 box. The doubled value is kept for Shade, so it must be renewed whenever the record
    // changes.
    m_markInsets = m_params.markInset * 2.0f;
    // The new record may name another mark tile than the cached one.
    RequestTileTextureRecache();
}

bool CS0_CheckBoxShader_Opaque::CacheTileTextureHandles(gui::Manager& manager)
{
    return m_mark.Cache(manager, m_params.markTile);
}

void CS0_CheckBoxShader_Opaque::PostCacheTileTextureHandles()
{
    m_mark.PostCache(m_params.markTile);
}

void CS0_CheckBoxShader_Opaque::Shade(const gui::Component& component,
                                      gui::Renderer& renderer) const
{
    // The mark's texture gates the whole widget, so box and frame are not drawn without it either,
    // even when the check box is off.
    if (m_mark.GetTexture() == nullptr)
        return;
    const CheckBox& checkBox = AsCheckBox(component);
    color4b top, bottom, mark, frame;
    vec2 offset;
    m_params.ChooseParams(checkBox, top, bottom, mark, frame, offset);
    // Box, mark and frames all start from the offset, which moves them together while pressed.
    const gui::Rectangle box(offset, checkBox.GetSize());
    DrawGradientBox(renderer, box, top, bottom);
    if (checkBox.IsOn())
        DrawMark(m_mark, renderer, checkBox, offset, m_params.markInset, m_markInsets, mark);
    DrawFrame(renderer, box, frame, m_params.frameWidth);
    // The highlight is drawn last, around the normal frame's width, and gives way to the pressed
    // look.
    if (!checkBox.IsPressed() && checkBox.IsHot())
        DrawHotFrame(renderer, box, m_params.frameWidth, m_params.frameColorHot,
                     m_params.frameWidthHot);
}

// ---- Translucent ----------------------------------------------------------------------------

CS0_CheckBoxShader_Translucent::ShaderParams::ShaderParams() = default;

// The box starts as a copy of the mark's colour and only its alpha changes; pressed is tested
// first and so wins over hot.
void CS0_CheckBoxShader_Translucent::ShaderParams::ChooseParams(const CheckBox& checkBox,
                                                                color4b& colour, color4b& box) const
{
    colour = !checkBox.IsEnabled() ? colorDisabled : checkBox.IsHot() ? colorHot : color;
    box = colour;
    if (checkBox.IsPressed())
        box.alpha = alphaPressed;
    else if (checkBox.IsHot())
        box.alpha = alphaHot;
}

CS0_CheckBoxShader_Translucent::CS0_CheckBoxShader_Translucent(const std::string& name,
                                                               const ShaderParams& params)
    : Shader(name)
{
    SetShaderParams(params);
}

CS0_CheckBoxShader_Translucent::~CS0_CheckBoxShader_Translucent() = default;

void CS0_CheckBoxShader_Translucent::SetShaderParams(const ShaderParams& params)
{
    m_params = params;
    // Derived from the record as in the opaque look, and to be renewed with it.
    m_markInsets = m_params.markInset * 2.0f;
    RequestTileTextureRecache();
}

bool CS0_CheckBoxShader_Translucent::CacheTileTextureHandles(gui::Manager& manager)
{
    return m_mark.Cache(manager, m_params.markTile);
}

void CS0_CheckBoxShader_Translucent::PostCacheTileTextureHandles()
{
    m_mark.PostCache(m_params.markTile);
}

void CS0_CheckBoxShader_Translucent::Shade(const gui::Component& component,
                                           gui::Renderer& renderer) const
{
    if (m_mark.GetTexture() == nullptr)
        return;
    const CheckBox& checkBox = AsCheckBox(component);
    color4b colour, boxColour;
    m_params.ChooseParams(checkBox, colour, boxColour);
    const gui::Rectangle box(vec2::ZERO, checkBox.GetSize());
    // The same condition under which ChooseParams replaces the alpha; in other states the box
    // colour still has the mark's own alpha and would be drawn too strongly.
    if (checkBox.IsPressed() || checkBox.IsHot())
        DrawBox(renderer, box, boxColour);
    // This look never moves, so the mark is placed from zero, not from an offset.
    if (checkBox.IsOn())
        DrawMark(m_mark, renderer, checkBox, vec2::ZERO, m_params.markInset, m_markInsets, colour);
    // The frame shares the mark's colour, so it shows disabled and hot without a highlight frame
    // of its own, and it is drawn in each state.
    DrawFrame(renderer, box, colour, m_params.frameWidth);
}

} // namespace quillomard::gui_ss0
