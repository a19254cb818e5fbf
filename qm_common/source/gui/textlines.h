// Blocks of text lines: their extent and their drawing, one line below the
// other at the metrics' line height, each line laid out by the font.
#pragma once

#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui
{

class Font;
class Renderer;
struct TextMetricsL;

// size: the widest line's width and the text height plus a line height for
// every further line (an empty list gives (0, height)); lineWidths, when
// given, receives every line's width.
void CalcTextSize(const Font& font, const TextMetricsL& metrics,
                  const std::vector<std::string>& lines, vec2& size,
                  std::vector<float>* lineWidths);

void DrawTextLines(Renderer& renderer, const Font& font, color4b color, const vec2& topLeft,
                   const TextMetricsL& metrics, const std::vector<std::string>& lines);

} // namespace quillomard::gui
