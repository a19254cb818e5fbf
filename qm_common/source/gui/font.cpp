/*
 * Turns the string forms of drawing and measuring into the length-and-pointer forms that each
 * concrete font implements. The Renderer functions here hand over to the font, whose virtual
 * DrawText decides how the text is drawn.
 */
#include "gui/font.h"

#include "gui/renderer.h"
#include "gui/textmetrics.h"

namespace quillomard::gui
{

Font::~Font() = default;

void Font::DrawText(Renderer& renderer, const std::string& text, const DrawTextParams& params) const
{
    // The length travels with the pointer, so a zero character inside the string does not end the
    // text.
    DrawText(renderer, static_cast<unsigned int>(text.size()), text.data(), params);
}

float Font::CalcTextWidth(const TextMetrics& metrics, const std::string& text) const
{
    return CalcTextWidth(metrics, static_cast<unsigned int>(text.size()), text.data());
}

void Font::CalcTextWidths(std::vector<float>& rightEdges, const TextMetrics& metrics,
                          const std::string& text) const
{
    CalcTextWidths(rightEdges, metrics, static_cast<unsigned int>(text.size()), text.data());
}

void Font::CalcMaxVisibleText(unsigned int& count, float& width, float maxWidth,
                              const TextMetrics& metrics, const std::string& text) const
{
    CalcMaxVisibleText(count, width, maxWidth, metrics, static_cast<unsigned int>(text.size()),
                       text.data());
}

float Font::CalcSpacingWidth(const TextMetrics& metrics) const
{
    const float spacing =
        metrics.useFontSpacing ? GetDefaultSpacing(metrics.mono) : metrics.spacing;
    // Spacing is a fraction of the text height: 0.1 at scale 1 and height 20 gives 2 pixels.
    return spacing * metrics.heightScale * metrics.height;
}

void Renderer::DrawText(const Font& font, unsigned int length, const char* chars,
                        const DrawTextParams& params)
{
    font.DrawText(*this, length, chars, params);
}

void Renderer::DrawText(const Font& font, const std::string& text, const DrawTextParams& params)
{
    font.DrawText(*this, text, params);
}

} // namespace quillomard::gui
