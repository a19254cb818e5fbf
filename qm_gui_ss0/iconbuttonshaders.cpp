/*
 * Paints icon buttons in four variants, opaque or translucent, push or toggle. Each Shade casts
 * the component to a button, has its parameter record choose colours from the button's state, then
 * paints from back to front. The opaque variants paint gradient box, tinted icon, frame and hot
 * ring themselves, while the translucent pair share one static routine through a template in their
 * base class. Shade is const and keeps nothing in the look, but the translucent path writes its
 * tint into the button's own rectangle.
 */
#include "qm_gui_ss0/iconbuttonshaders.h"

#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "gui/tiletexture.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::IconButton;

namespace
{

const IconButton& AsIconButton(const gui::Component& component)
{
    // The manager hands a look only to widgets whose type test accepted it.
    return static_cast<const IconButton&>(component);
}

// A tinted copy of the button's icon rectangle, moved by offset.
void DrawIconCopy(const IconButton& button, gui::Renderer& renderer, color4b tint,
                  const vec2& offset)
{
    // Taken by value on purpose: shifting the button's own rectangle would add the offset again at
    // each draw, so the icon would creep away.
    gui::RectangleCT icon = button.GetTileRectangle();
    icon.Offset(offset);
    icon.SetColor(tint);
    renderer.DrawRectangle(*button.GetTileTexture(), icon);
}

} // namespace

// ---- Opaque push ----------------------------------------------------------------------------

CS0_IconButtonShader_PushOpaque::CS0_IconButtonShader_PushOpaque(
    const std::string& name, const ShaderParams_Button_PushOpaque& params)
    : Shader(name), m_params(params)
{
}

CS0_IconButtonShader_PushOpaque::~CS0_IconButtonShader_PushOpaque() = default;

void CS0_IconButtonShader_PushOpaque::Shade(const gui::Component& component,
                                            gui::Renderer& renderer) const
{
    const IconButton& button = AsIconButton(component);
    color4b top, bottom, tint, frame;
    vec2 offset;
    m_params.ChooseParams(button, top, bottom, tint, frame, offset);
    // The offset moves the box without shrinking it, and the icon and frame move along. With a 40
    // by 20 button and an offset of (1, 1), the box spans 1 to 41 across and 1 to 21 down, past
    // the widget's own extent.
    const gui::Rectangle box(offset, button.GetSize());
    DrawGradientBox(renderer, box, top, bottom);
    // Returning here skips the frame and the hot ring as well as the icon.
    if (button.GetTileTexture() == nullptr)
        return;
    DrawIconCopy(button, renderer, tint, offset);
    DrawFrame(renderer, box, frame, m_params.frameWidth);
    // Pressed suppresses the hot ring, although the pointer may still be over the button. The ring
    // is painted last, so it lies over the icon where they overlap.
    if (!button.IsPressed() && button.IsHot())
        DrawHotFrame(renderer, box, m_params.frameWidth, m_params.frameColorHot,
                     m_params.frameWidthHot);
}

// ---- Opaque toggle --------------------------------------------------------------------------

CS0_IconButtonShader_ToggleOpaque::CS0_IconButtonShader_ToggleOpaque(
    const std::string& name, const ShaderParams_Button_ToggleOpaque& params)
    : Shader(name), m_params(params)
{
}

CS0_IconButtonShader_ToggleOpaque::~CS0_IconButtonShader_ToggleOpaque() = default;

void CS0_IconButtonShader_ToggleOpaque::Shade(const gui::Component& component,
                                              gui::Renderer& renderer) const
{
    const IconButton& button = AsIconButton(component);
    color4b top, bottom, tint, frame;
    float frameWidth = 0.0f;
    // The frame width is chosen by state here, unlike in the push look, where it is one fixed
    // parameter. The same value must reach both frame calls, or the hot ring would not sit flush
    // inside the frame.
    m_params.ChooseParams(button, top, bottom, tint, frame, frameWidth);
    const gui::Rectangle box(vec2::ZERO, button.GetSize());
    DrawGradientBox(renderer, box, top, bottom);
    if (button.GetTileTexture() == nullptr)
        return;
    DrawIconCopy(button, renderer, tint, vec2::ZERO);
    DrawFrame(renderer, box, frame, frameWidth);
    // Only hot counts here; a pressed toggle keeps its hot ring.
    if (button.IsHot())
        DrawHotFrame(renderer, box, frameWidth, m_params.frameColorHot, m_params.frameWidthHot);
}

// ---- Translucent ----------------------------------------------------------------------------

CS0_IconButtonShader_Translucent::CS0_IconButtonShader_Translucent(const std::string& name)
    : Shader(name)
{
}

CS0_IconButtonShader_Translucent::~CS0_IconButtonShader_Translucent() = default;

void CS0_IconButtonShader_Translucent::DrawIconButton(const IconButton& button,
                                                      gui::Renderer& renderer, color4b iconColour,
                                                      color4b boxColour, bool drawBox)
{
    // The box comes before the texture test, so it appears even without an icon, and before the
    // icon so that the icon lies on top.
    if (drawBox)
        DrawBox(renderer, gui::Rectangle(vec2::ZERO, button.GetSize()), boxColour);
    if (button.GetTileTexture() == nullptr)
        return;
    // A reference, so the tint stays in the button's rectangle after the draw. That is harmless to
    // later draws here because the colour is set afresh each time and nothing is moved.
    gui::RectangleCT& icon = button.GetTileRectangle();
    icon.SetColor(iconColour);
    renderer.DrawRectangle(*button.GetTileTexture(), icon);
}

CS0_IconButtonShader_PushTranslucent::CS0_IconButtonShader_PushTranslucent(
    const std::string& name, const ShaderParams_Button_PushTranslucent& params)
    : CS0_IconButtonShader_Translucent(name), m_params(params)
{
}

CS0_IconButtonShader_PushTranslucent::~CS0_IconButtonShader_PushTranslucent() = default;

void CS0_IconButtonShader_PushTranslucent::Shade(const gui::Component& component,
                                                 gui::Renderer& renderer) const
{
    // The type of m_params selects which ChooseParams the shared template calls; the drawing is
    // the same for both variants.
    ShadeTranslucent(m_params, component, renderer);
}

CS0_IconButtonShader_ToggleTranslucent::CS0_IconButtonShader_ToggleTranslucent(
    const std::string& name, const ShaderParams_Button_ToggleTranslucent& params)
    : CS0_IconButtonShader_Translucent(name), m_params(params)
{
}

CS0_IconButtonShader_ToggleTranslucent::~CS0_IconButtonShader_ToggleTranslucent() = default;

void CS0_IconButtonShader_ToggleTranslucent::Shade(const gui::Component& component,
                                                   gui::Renderer& renderer) const
{
    ShadeTranslucent(m_params, component, renderer);
}

} // namespace quillomard::gui_ss0
