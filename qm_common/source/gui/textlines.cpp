/*
 * Measures a block of lines and draws it. Both functions step down by AbsLineHeight, so the
 * measured height matches the drawn line positions.
 */
#include "gui/textlines.h"

#include "gui/font.h"
#include "gui/textmetrics.h"

#include <algorithm>

namespace quillomard::gui
{

void CalcTextSize(const Font& font, const TextMetricsL& metrics,
                  const std::vector<std::string>& lines, vec2& size, std::vector<float>* lineWidths)
{
    if (lineWidths != nullptr)
        lineWidths->resize(lines.size());
    // The first line counts with its full text height and later ones add a line height each:
    // height 20, lineSpacing 1.5 and three lines give 20 + 2 * 30 = 80.
    size = vec2(0.0f, metrics.height);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const float width = font.CalcTextWidth(metrics, lines[i]);
        if (lineWidths != nullptr)
            (*lineWidths)[i] = width;
        size.x = std::max(size.x, width);
    }
    // Without this test an empty list would wrap the unsigned size() - 1 to a huge count.
    if (lines.size() > 1)
        size.y += static_cast<float>(lines.size() - 1) * metrics.AbsLineHeight();
}

void DrawTextLines(Renderer& renderer, const Font& font, color4b color, const vec2& topLeft,
                   const TextMetricsL& metrics, const std::vector<std::string>& lines)
{
    DrawTextParams params(color, topLeft, metrics);
    for (const std::string& line : lines)
    {
        font.DrawText(renderer, line, params);
        params.position.y += metrics.AbsLineHeight();
    }
}

} // namespace quillomard::gui
