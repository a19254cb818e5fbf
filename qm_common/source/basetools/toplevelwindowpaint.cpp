// The default picture of TopLevelWindow::OnPaint, drawn into the window's
// pixel buffer: black, a red outline with the gadget boxes of the default
// hit test for an emulating popup, the window text and its geometry.
#include "basetools/toplevelwindow.h"

#include "platform/paint/graphics.h"

namespace quillomard
{

using namespace platform;

void TopLevelWindow::PaintDefaultPicture()
{
    WindowPixels pixels;
    if (!GetDCPixels(GetHDC(), pixels) || !pixels.pixels)
        return;
    paint::Graphics g(
        paint::PixelBuffer{pixels.pixels, pixels.width, pixels.height, pixels.stride, true});
    const float w = static_cast<float>(pixels.width);
    const float h = static_cast<float>(pixels.height);
    const paint::Color red = paint::Color::Rgb(255, 0, 0);

    g.Clear(paint::Color::Rgb(0, 0, 0));
    if (IsPopup() && IsSystemCommandEmulationEnabled())
    {
        const paint::Pen pen(red, 1.0f);
        g.DrawRectangle(pen, paint::RectF{0, 0, w - 1, h - 1});
        const paint::PointF gadgets[] = {{0, 0},      {20, 0},     {w - 20, 0},
                                         {w - 40, 0}, {w - 60, 0}, {w - 20, h - 20}};
        for (const paint::PointF& gadget : gadgets)
            g.DrawRectangle(pen, paint::RectF{gadget.x, gadget.y, 19, 19});
    }

    const paint::Font font(paint::FontFamily::GenericSansSerif(), 16.0f);
    const paint::Brush brush(red);
    g.DrawString(GetText(), font, paint::RectF{0, 0, w, h / 2},
                 paint::TextFormat{paint::TextAlignment::e_center, paint::TextAlignment::e_far},
                 brush);
    g.DrawString(IsPopup() ? GetGeometryStringWindowW() : GetGeometryStringClientW(), font,
                 paint::RectF{0, h / 2, w, h / 2},
                 paint::TextFormat{paint::TextAlignment::e_center, paint::TextAlignment::e_near},
                 brush);
}

} // namespace quillomard
