/*
 * Turns plain boxes, colours and sizes into renderer calls for the looks. The box functions build
 * a temporary coloured rectangle for each call, flat boxes and hot rings are made from the more
 * general functions, and no state is kept between calls.
 */
#include "qm_gui_ss0/lookdrawing.h"

#include "gui/rectangle.h"
#include "gui/renderer.h"
#include "gui/textlines.h"

namespace quillomard::gui_ss0
{

void DrawGradientBox(gui::Renderer& renderer, const gui::Rectangle& box, color4b top,
                     color4b bottom)
{
    gui::RectangleC rectangle(box.x, box.y, box.width, box.height);
    rectangle.SetColorTop(top);
    rectangle.SetColorBottom(bottom);
    renderer.DrawRectangle(rectangle);
}

void DrawSideGradientBox(gui::Renderer& renderer, const gui::Rectangle& box, color4b left,
                         color4b right)
{
    gui::RectangleC rectangle(box.x, box.y, box.width, box.height);
    rectangle.SetColorLeft(left);
    rectangle.SetColorRight(right);
    renderer.DrawRectangle(rectangle);
}

void DrawBox(gui::Renderer& renderer, const gui::Rectangle& box, color4b colour)
{
    DrawGradientBox(renderer, box, colour, colour);
}

void DrawFrame(gui::Renderer& renderer, const gui::Rectangle& box, color4b colour, float width)
{
    gui::RectangleC rectangle(box.x, box.y, box.width, box.height);
    rectangle.SetColor(colour);
    renderer.DrawRectangleFrame(rectangle, width);
}

void DrawHotFrame(gui::Renderer& renderer, const gui::Rectangle& box, float frameWidth,
                  color4b colour, float hotWidth)
{
    // Works on a copy because the caller's box is const and serves for further steps. With a frame
    // width of 1 and a hot width of 2, a 40 by 20 box shrinks to 38 by 18, and the ring covers the
    // band from 1 to 3 inside the original edge.
    gui::Rectangle inside = box;
    inside.Shrink(frameWidth);
    DrawFrame(renderer, inside, colour, hotWidth);
}

void DrawTextBlock(gui::Renderer& renderer, const gui::Font& font, const gui::TextMetricsL& metrics,
                   color4b colour, const vec2& widgetSize, const vec2& textSize, const vec2& offset,
                   const std::vector<std::string>& lines)
{
    // The offset is added after centring: a 60 by 10 text in a 100 by 30 widget with offset (1, 1)
    // starts at (21, 11).
    gui::DrawTextLines(renderer, font, colour, (widgetSize - textSize) * 0.5f + offset, metrics,
                       lines);
}

} // namespace quillomard::gui_ss0
