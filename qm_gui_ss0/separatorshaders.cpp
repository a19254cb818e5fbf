/*
 * Draws three looks out of thin filled boxes: a plain line, a line interrupted by a caption, and a
 * frame whose top line is interrupted in the same way. The widgets decide where segments and
 * captions lie horizontally; the looks add vertical placement, thickness and colour. Both
 * captioned looks share the helpers for segments and text, and both draw their lines before they
 * test the font, so a missing font costs only the text.
 */
#include "qm_gui_ss0/separatorshaders.h"

#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "qm_gui_ss0/lookdrawing.h"

namespace quillomard::gui_ss0
{

using gui_cs0::ControlGroupFrame;
using gui_cs0::HorzSeparator;
using gui_cs0::HorzTextSeparator;

namespace
{

// The two segments of a line at y, either side of a caption.
void DrawSegments(gui::Renderer& renderer, const ShaderParams_CaptionedLine& params, float y,
                  float leftLineEnd, float rightLineStart, float rightLineLength)
{
    // The left segment starts at x = 0, so its end coordinate is also its width. The right segment
    // needs its start and its length separately.
    DrawBox(renderer, gui::Rectangle(0.0f, y, leftLineEnd, params.lineWidth), params.lineColor);
    DrawBox(renderer, gui::Rectangle(rightLineStart, y, rightLineLength, params.lineWidth),
            params.lineColor);
}

// Takes the font by reference, so callers must test GetFont() for null before they dereference it.
void DrawCaption(gui::Renderer& renderer, const gui::Font& font, const gui::TextMetrics& metrics,
                 color4b colour, const vec2& position, const std::string& glyphs)
{
    renderer.DrawText(font, glyphs, gui::DrawTextParams(colour, position, metrics));
}

} // namespace

// ---- Separator ------------------------------------------------------------------------------

CS0_HorzSeparatorShader::ShaderParams::ShaderParams() = default;

CS0_HorzSeparatorShader::CS0_HorzSeparatorShader(const std::string& name,
                                                 const ShaderParams& params)
    : Shader(name), m_params(params)
{
}

CS0_HorzSeparatorShader::~CS0_HorzSeparatorShader() = default;

void CS0_HorzSeparatorShader::Shade(const gui::Component& component, gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const vec2& size = static_cast<const HorzSeparator&>(component).GetSize();
    // Half of the spare height goes above the line. With a height of 20, a line width of 2 and an
    // offset of 1, y is (20 - 2) * 0.5 + 1 = 10.
    const float y = (size.y - m_params.lineWidth) * 0.5f + m_params.lineOffsetY;
    DrawBox(renderer, gui::Rectangle(0.0f, y, size.x, m_params.lineWidth), m_params.lineColor);
}

// ---- Text separator -------------------------------------------------------------------------

CS0_HorzTextSeparatorShader::CS0_HorzTextSeparatorShader(const std::string& name,
                                                         const ShaderParams& params,
                                                         const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    // The text attributes are kept apart from m_params, so a later SetShaderParams changes the
    // text colour but not the font.
    SetTextAttributes(attributes);
}

CS0_HorzTextSeparatorShader::~CS0_HorzTextSeparatorShader() = default;

void CS0_HorzTextSeparatorShader::Shade(const gui::Component& component,
                                        gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& separator = static_cast<const HorzTextSeparator&>(component);
    const vec2& size = separator.GetSize();
    float leftLineEnd, rightLineStart, rightLineLength;
    separator.GetLineSegmentInfo(leftLineEnd, rightLineStart, rightLineLength);
    DrawSegments(renderer, m_params, (size.y - m_params.lineWidth) * 0.5f + m_params.lineOffsetY,
                 leftLineEnd, rightLineStart, rightLineLength);
    if (GetFont() == nullptr)
        return;
    float textX, textWidth;
    separator.GetTextInfo(textX, textWidth);
    // The height comes from the widget's geometry and feeds both the metrics and the centring,
    // which must agree. Text 16 high in a widget 20 high starts at y = 2.
    const float textHeight = separator.GetGeomParams().textHeight;
    DrawCaption(renderer, *GetFont(), GetTextMetricsLCache(textHeight, 1.0f), m_params.textColor,
                vec2(textX, (size.y - textHeight) * 0.5f), separator.GetGlyphs());
}

// ---- Group frame ----------------------------------------------------------------------------

CS0_ControlGroupFrameShader::CS0_ControlGroupFrameShader(const std::string& name,
                                                         const ShaderParams& params,
                                                         const gui::TextAttributes& attributes)
    : Shader(name), m_params(params)
{
    SetTextAttributes(attributes);
}

CS0_ControlGroupFrameShader::~CS0_ControlGroupFrameShader() = default;

void CS0_ControlGroupFrameShader::Shade(const gui::Component& component,
                                        gui::Renderer& renderer) const
{
    // The manager hands a look only to widgets whose type test accepted it.
    const auto& frame = static_cast<const ControlGroupFrame&>(component);
    const vec2& size = frame.GetSize();
    const float textHeight = frame.GetGeomParams().textHeight;
    const float line = m_params.lineWidth;
    // The title starts at y = 0, so half of its height is the line's middle. With a textHeight of
    // 16, a line width of 2 and no offset, top is 7.
    const float top = (textHeight - line) * 0.5f + m_params.lineOffsetY;
    float leftLineEnd, rightLineStart, rightLineLength;
    frame.GetTopLineSegmentInfo(leftLineEnd, rightLineStart, rightLineLength);
    DrawSegments(renderer, m_params, top, leftLineEnd, rightLineStart, rightLineLength);
    // The bottom line ignores lineOffsetY, which moves only the top line and, with it, the upper
    // ends of the sides.
    DrawBox(renderer, gui::Rectangle(0.0f, size.y - line, size.x, line), m_params.lineColor);
    // The sides run between the top line and the bottom line.
    const gui::Rectangle left(0.0f, top + line, line, size.y - (top + line) - line);
    // Continuing with top 7, line width 2 and a widget 100 high: the sides start at 9 and are 100
    // - 9 - 2 = 89 high, so they end at 98, where the bottom line begins. Corners painted twice
    // would show with a translucent line colour.
    DrawBox(renderer, left, m_params.lineColor);
    // Reuses the left side's y and height, so both sides stay level.
    DrawBox(renderer, gui::Rectangle(size.x - line, left.y, line, left.height), m_params.lineColor);
    if (GetFont() == nullptr)
        return;
    // The title sits at the very top, unlike the text separator's centred caption. The top line
    // was placed from the same textHeight, so changing one position means changing the other.
    float textX, textWidth;
    frame.GetTextInfo(textX, textWidth);
    DrawCaption(renderer, *GetFont(), GetTextMetricsLCache(textHeight, 1.0f), m_params.textColor,
                vec2(textX, 0.0f), frame.GetGlyphs());
}

} // namespace quillomard::gui_ss0
