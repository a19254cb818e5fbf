// The default picture of TopLevelWindow::OnPaint, drawn into the window's
// pixel buffer: black, a red outline with the gadget boxes of the default
// hit test for an emulating popup, the window text and its geometry.
#include "basetools/stringutils.h"
#include "basetools/toplevelwindow.h"

#include <cairo.h>

namespace quillomard
{

using namespace platform;

namespace
{

enum class VerticalAlignment
{
    top,
    bottom
};

// Centred horizontally in (0, top, width, height), at its top or bottom.
void DrawText(cairo_t* cairo, const std::string& text, double width, double top, double height,
              VerticalAlignment alignment)
{
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    const double x = (width - extents.x_advance) / 2.0;
    const double baseline =
        alignment == VerticalAlignment::top ? top + font.ascent : top + height - font.descent;
    cairo_move_to(cairo, x, baseline);
    cairo_show_text(cairo, text.c_str());
}

} // namespace

void TopLevelWindow::PaintDefaultPicture()
{
    WindowPixels pixels;
    if (!GetDCPixels(GetHDC(), pixels) || !pixels.pixels)
        return;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels.pixels), CAIRO_FORMAT_ARGB32,
        static_cast<int>(pixels.width), static_cast<int>(pixels.height),
        static_cast<int>(pixels.stride));
    cairo_t* cairo = cairo_create(surface);
    const double w = pixels.width;
    const double h = pixels.height;

    cairo_set_source_rgba(cairo, 0, 0, 0, 1);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cairo, 1, 0, 0, 1); // the red pen and brush
    cairo_set_line_width(cairo, 1);
    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);

    if (IsPopup() && IsSystemCommandEmulationEnabled())
    {
        // Lines through pixel centres, as a one-pixel pen draws them.
        cairo_rectangle(cairo, 0.5, 0.5, w - 1, h - 1);
        const double gadgets[][2] = {{0, 0},      {20, 0},     {w - 20, 0},
                                     {w - 40, 0}, {w - 60, 0}, {w - 20, h - 20}};
        for (const auto& gadget : gadgets)
            cairo_rectangle(cairo, gadget[0] + 0.5, gadget[1] + 0.5, 19, 19);
        cairo_stroke(cairo);
    }

    cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
    cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, 16);
    DrawText(cairo, GetText(), w, 0, h / 2, VerticalAlignment::bottom);
    const std::u16string geometry =
        IsPopup() ? GetGeometryStringWindowW() : GetGeometryStringClientW();
    std::string geometryText;
    UnicodeToAscii(geometry, geometryText);
    DrawText(cairo, geometryText, w, h / 2, h / 2, VerticalAlignment::top);

    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

} // namespace quillomard
