// The drawing steps the looks combine, in the widget's own coordinates
// (the manager has moved the renderer to the widget): boxes, frames inside
// a box, the hot frame just inside a frame, and a widget's text block. Later
// steps paint over earlier ones.
#pragma once

#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui
{
class Font;
class Renderer;
struct Rectangle;
struct TextMetricsL;
} // namespace quillomard::gui

namespace quillomard::gui_ss0
{

// Top corners in top, bottom corners in bottom; equal colours make a flat box.
void DrawGradientBox(gui::Renderer& renderer, const gui::Rectangle& box, color4b top,
                     color4b bottom);
// Left corners in left, right corners in right.
void DrawSideGradientBox(gui::Renderer& renderer, const gui::Rectangle& box, color4b left,
                         color4b right);
void DrawBox(gui::Renderer& renderer, const gui::Rectangle& box, color4b colour);
// A ring of the width inside the box's edges (the renderer caps the width at
// half the box's smaller side).
void DrawFrame(gui::Renderer& renderer, const gui::Rectangle& box, color4b colour, float width);
// A ring of hotWidth inside the frame of frameWidth that lies inside the box;
// an axis not longer than twice frameWidth keeps the box's extent.
void DrawHotFrame(gui::Renderer& renderer, const gui::Rectangle& box, float frameWidth,
                  color4b colour, float hotWidth);
// The lines of glyphs (the widget's, one per character) as one block centred
// in the widget and moved by offset: each line starts at the block's left
// edge, each one line height below the last. Not rounded to whole pixels.
void DrawTextBlock(gui::Renderer& renderer, const gui::Font& font, const gui::TextMetricsL& metrics,
                   color4b colour, const vec2& widgetSize, const vec2& textSize, const vec2& offset,
                   const std::vector<std::string>& lines);

} // namespace quillomard::gui_ss0
