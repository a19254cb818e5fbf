// How a widget measures its text lines: with the font and text attributes of
// its look, at the text height and line spacing of its own geometry, so that
// the look, drawing with the same two, draws text of the measured extent.
#pragma once

#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui
{
class BaseShader;
} // namespace quillomard::gui

namespace quillomard::gui_cs0
{

// The block's size and each line's width, the lines being glyphs (one per
// character, utf8glyphs.h); false, and nothing written, while the widget has
// no look or the look no font.
bool MeasureTextLines(const gui::BaseShader* look, float textHeight, float lineSpacing,
                      const std::vector<std::string>& lines, vec2& size,
                      std::vector<float>& lineWidths);

} // namespace quillomard::gui_cs0
