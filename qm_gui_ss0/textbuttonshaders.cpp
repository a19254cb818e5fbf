/*
 * Paints text buttons from back to front: box, text, frame, hot frame. Each Shade first has its
 * colour record's ChooseParams turn the button's present state into colours, then passes them to
 * the shared drawing helpers. The opaque looks draw for themselves, while the two translucent ones
 * go through ShadeTranslucent to DrawTextButton. Text height and line spacing are read from the
 * button at each draw, so one look can serve buttons of different text sizes.
 */
#include "qm_gui_ss0/textbuttonshaders.h"

#include "gui/rectangle.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::TextButton;

namespace
{

const TextButton& AsTextButton(const gui::Component& component)
{
    // The manager hands a look only to widgets whose type test accepted it.
    return static_cast<const TextButton&>(component);
}

// Takes the size, the measured text size and the glyph lines from the button, so callers give only
// what depends on the look. The offset must be the one used for the box, or the text would slip
// against it.
void DrawButtonText(const TextButton& button, gui::Renderer& renderer, const gui::Font& font,
                    const gui::TextMetricsL& metrics, color4b colour, const vec2& offset)
{
    DrawTextBlock(renderer, font, metrics, colour, button.GetSize(), button.GetTextSize(), offset,
                  button.GetTextGlyphLines());
}

} // namespace

// ---- Opaque push ----------------------------------------------------------------------------

CS0_TextButtonShader_PushOpaque::CS0_TextButtonShader_PushOpaque(
    const std::string& name, const ShaderParams_Button_PushOpaque& params,
    const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    // The attributes go to the base class and not into m_params, so a later SetShaderParams
    // changes colours and widths but leaves the font settings alone.
    SetTextAttributes(attributes);
}

CS0_TextButtonShader_PushOpaque::~CS0_TextButtonShader_PushOpaque() = default;

void CS0_TextButtonShader_PushOpaque::Shade(const gui::Component& component,
                                            gui::Renderer& renderer) const
{
    // Tested before the first draw call, so that no empty box appears, and before GetFont is
    // dereferenced below.
    if (GetFont() == nullptr)
        return;
    const TextButton& button = AsTextButton(component);
    color4b top, bottom, text, frame;
    vec2 offset;
    // The offset moves the box without resizing it: with (1, 1), an 80 by 20 button is drawn from
    // (1, 1), still 80 by 20. The text and both frames follow, since they use the same offset or
    // box.
    m_params.ChooseParams(button, top, bottom, text, frame, offset);
    const gui::Rectangle box(offset, button.GetSize());
    DrawGradientBox(renderer, box, top, bottom);
    const TextButton::GeomParams& geometry = button.GetGeomParams();
    DrawButtonText(button, renderer, *GetFont(),
                   GetTextMetricsLCache(geometry.textHeight, geometry.lineSpacing), text, offset);
    // Comes after the box and the text, so the frame stays on top wherever they reach the edge.
    DrawFrame(renderer, box, frame, m_params.frameWidth);
    // A pressed button gets no hot frame even while the mouse keeps it hot. The toggle look makes
    // no such exception.
    if (!button.IsPressed() && button.IsHot())
        DrawHotFrame(renderer, box, m_params.frameWidth, m_params.frameColorHot,
                     m_params.frameWidthHot);
}

// ---- Opaque toggle --------------------------------------------------------------------------

CS0_TextButtonShader_ToggleOpaque::CS0_TextButtonShader_ToggleOpaque(
    const std::string& name, const ShaderParams_Button_ToggleOpaque& params,
    const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_TextButtonShader_ToggleOpaque::~CS0_TextButtonShader_ToggleOpaque() = default;

void CS0_TextButtonShader_ToggleOpaque::Shade(const gui::Component& component,
                                              gui::Renderer& renderer) const
{
    if (GetFont() == nullptr)
        return;
    const TextButton& button = AsTextButton(component);
    color4b top, bottom, text, frame;
    // The record chooses the width along with the colours here, whereas the push look reads one
    // fixed width from its record.
    float frameWidth = 0.0f;
    m_params.ChooseParams(button, top, bottom, text, frame, frameWidth);
    const gui::Rectangle box(vec2::ZERO, button.GetSize());
    DrawGradientBox(renderer, box, top, bottom);
    const TextButton::GeomParams& geometry = button.GetGeomParams();
    DrawButtonText(button, renderer, *GetFont(),
                   GetTextMetricsLCache(geometry.textHeight, geometry.lineSpacing), text,
                   vec2::ZERO);
    DrawFrame(renderer, box, frame, frameWidth);
    // Passes on the width just drawn, not a fixed one, so the hot frame goes with the frame of the
    // current state.
    if (button.IsHot())
        DrawHotFrame(renderer, box, frameWidth, m_params.frameColorHot, m_params.frameWidthHot);
}

// ---- Translucent ----------------------------------------------------------------------------

CS0_TextButtonShader_Translucent::CS0_TextButtonShader_Translucent(
    const std::string& name, const gui::TextAttributes& attributes)
    : Shader(name)
{
    SetTextAttributes(attributes);
}

CS0_TextButtonShader_Translucent::~CS0_TextButtonShader_Translucent() = default;

// Receives finished colours and so needs no knowledge of push or toggle state. boxColour has no
// effect when drawBox is false.
void CS0_TextButtonShader_Translucent::DrawTextButton(const TextButton& button,
                                                      gui::Renderer& renderer, color4b textColour,
                                                      color4b boxColour, bool drawBox) const
{
    if (GetFont() == nullptr)
        return;
    // The box must come before the text, which would otherwise be tinted by the translucent
    // colour.
    if (drawBox)
        DrawBox(renderer, gui::Rectangle(vec2::ZERO, button.GetSize()), boxColour);
    const TextButton::GeomParams& geometry = button.GetGeomParams();
    DrawButtonText(button, renderer, *GetFont(),
                   GetTextMetricsLCache(geometry.textHeight, geometry.lineSpacing), textColour,
                   vec2::ZERO);
}

// The record is stored here and not in the shared base, because the push and toggle variants use
// different record types.
CS0_TextButtonShader_PushTranslucent::CS0_TextButtonShader_PushTranslucent(
    const std::string& name, const ShaderParams_Button_PushTranslucent& params,
    const gui::TextAttributes& attributes)
    : CS0_TextButtonShader_Translucent(name, attributes), m_params(params)
{
}

CS0_TextButtonShader_PushTranslucent::~CS0_TextButtonShader_PushTranslucent() = default;

void CS0_TextButtonShader_PushTranslucent::Shade(const gui::Component& component,
                                                 gui::Renderer& renderer) const
{
    // The type of m_params selects the template instance at compile time, so the two record types
    // need only a matching ChooseParams, not a common base.
    ShadeTranslucent(m_params, component, renderer);
}

CS0_TextButtonShader_ToggleTranslucent::CS0_TextButtonShader_ToggleTranslucent(
    const std::string& name, const ShaderParams_Button_ToggleTranslucent& params,
    const gui::TextAttributes& attributes)
    : CS0_TextButtonShader_Translucent(name, attributes), m_params(params)
{
}

CS0_TextButtonShader_ToggleTranslucent::~CS0_TextButtonShader_ToggleTranslucent() = default;

void CS0_TextButtonShader_ToggleTranslucent::Shade(const gui::Component& component,
                                                   gui::Renderer& renderer) const
{
    ShadeTranslucent(m_params, component, renderer);
}

} // namespace quillomard::gui_ss0
