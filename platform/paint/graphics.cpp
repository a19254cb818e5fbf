/*
 * Paints lines, fills, text and bitmaps through cairo straight into pixels that someone else owns.
 * The constructor wraps the target in a cairo surface, first turning a straight-alpha buffer into
 * premultiplied pixels in place; the destructor releases cairo and turns them back. In between,
 * each drawing call saves the context, sets its own source and options, draws and restores, so
 * nothing but the compositing mode carries over from call to call. Text is first split into lines
 * by measuring with the font already set on the context. A target that cannot be painted leaves
 * m_state null, and drawing then does nothing.
 */
#include "platform/paint/graphics.h"

#include "platform/paint/fontface.h"
#include "platform/paint/premultiply.h"
#include "platform/utf.h"

#include <cairo.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace quillomard::platform::paint
{

// Exists only while there is something to paint on; both constructors store it in m_state as their
// last step.
struct Graphics::State
{
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    // The straight-alpha buffer to convert back at the end; none for bitmaps
    // and opaque buffers.
    PixelBuffer straight;
    bool convertBack = false;
};

namespace
{

// Converts a straight-alpha buffer in place, row by row.
template <typename Convert>
void ConvertPixels(const PixelBuffer& buffer, Convert convert)
{
    for (unsigned int y = 0; y < buffer.height; ++y)
    {
        std::uint32_t* row = buffer.Row(y);
        for (unsigned int x = 0; x < buffer.width; ++x)
            row[x] = convert(row[x]);
    }
}

// A cairo surface over premultiplied pixels owned by someone else.
cairo_surface_t* SurfaceOver(std::uint32_t* pixels, cairo_format_t format, unsigned int width,
                             unsigned int height, std::size_t stride)
{
    // cairo keeps the pointer without copying, so the pixels must stay in place until the surface
    // is finished.
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), format,
                                               static_cast<int>(width), static_cast<int>(height),
                                               static_cast<int>(stride));
}

double Channel(std::uint8_t value)
{
    // The double divisor keeps this from being an integer division: 255 gives 1.0 and 51 gives
    // 0.2.
    return value / 255.0;
}

void SetSource(cairo_t* context, const Brush& brush)
{
    if (brush.GetKind() == Brush::e_solid)
    {
        const Color c = brush.GetColor();
        cairo_set_source_rgba(context, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
        return;
    }
    // The end points are in target pixels because no caller has moved the context's coordinates
    // when it sets a brush.
    cairo_pattern_t* gradient =
        cairo_pattern_create_linear(0.0, brush.GetTopY(), 0.0, brush.GetBottomY());
    const Color top = brush.GetTopColor();
    const Color bottom = brush.GetBottomColor();
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, Channel(top.r), Channel(top.g), Channel(top.b),
                                      Channel(top.a));
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, Channel(bottom.r), Channel(bottom.g),
                                      Channel(bottom.b), Channel(bottom.a));
    // Continues the end colours above and below the gradient; cairo's own extend mode does this
    // for gradients, and naming it keeps the rule visible.
    cairo_pattern_set_extend(gradient, CAIRO_EXTEND_PAD);
    cairo_set_source(context, gradient);
    // The context holds its own reference by now, so only this one is dropped.
    cairo_pattern_destroy(gradient);
}

// Sets up a stroke on pixel centres; the caller adds the path and strokes.
void BeginStroke(cairo_t* context, const Pen& pen, bool antialias)
{
    cairo_save(context);
    cairo_set_antialias(context, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // A 1-pixel line at y = 3 is moved to 3.5 and covers 3 to 4, exactly pixel row 3; unmoved it
    // would lie half on row 2. The path must be added after this call to be shifted.
    cairo_translate(context, 0.5, 0.5);
    const Color c = pen.GetColor();
    cairo_set_source_rgba(context, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    // Widths below 1, including 0, are drawn 1 pixel wide.
    cairo_set_line_width(context, std::max(1.0, static_cast<double>(pen.GetWidth())));
    cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_MITER);
}

void EndStroke(cairo_t* context)
{
    // Stroking also clears the path, which cairo_restore would not do; a path left behind would be
    // drawn again by the next call.
    cairo_stroke(context);
    cairo_restore(context);
}

// Unlike BeginStroke it does not shift by half a pixel, since fills take coordinates as pixel
// edges. EndFill must follow to match the save.
void BeginFill(cairo_t* context, const Brush& brush, bool antialias)
{
    cairo_save(context);
    cairo_set_antialias(context, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    SetSource(context, brush);
}

void EndFill(cairo_t* context)
{
    cairo_fill(context);
    cairo_restore(context);
}

void SetTextOptions(cairo_font_options_t* options, TextRenderingHint hint)
{
    switch (hint)
    {
    case TextRenderingHint::e_antialias:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // Without hinting, and with metrics not rounded, glyphs keep their designed shapes and
        // advances may be fractional.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        break;
    case TextRenderingHint::e_single_bit_per_pixel_grid_fit:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        break;
    case TextRenderingHint::e_system_default:
        // The hint style is not set here, so it stays at cairo's default.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        break;
    }
}

// Measures with the font and options currently on the context, so those must be set first. The
// advance, unlike the ink width, counts blanks at the end.
double Advance(cairo_t* context, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(context, text.c_str(), &extents);
    return extents.x_advance;
}

// Length in bytes of the UTF-8 sequence that starts with this byte.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 4;
}

// Breaks a word that is wider than the line into pieces that fit, at least
// one character each.
void BreakWord(cairo_t* context, const std::string& word, double width,
               std::vector<std::string>& lines)
{
    std::string piece;
    for (std::size_t i = 0; i < word.size();)
    {
        const std::size_t length = std::min(SequenceLength(word[i]), word.size() - i);
        const std::string next = piece + word.substr(i, length);
        // With a width of 20 and characters 8 wide, "abcde" becomes "ab", "cd" and "e": a third
        // character would make 24. The test for an empty piece lets a single character through
        // even when it is too wide, so the loop cannot add empty lines.
        if (!piece.empty() && Advance(context, next) > width)
        {
            lines.push_back(piece);
            piece = word.substr(i, length);
        }
        else
            piece = next;
        i += length;
    }
    lines.push_back(piece);
}

// Greedy filling of one paragraph at blanks.
void WrapParagraph(cairo_t* context, const std::string& paragraph, double width,
                   std::vector<std::string>& lines)
{
    // A paragraph that fits keeps its blanks as they are; one that is wrapped loses leading
    // blanks, and runs of blanks shrink to one.
    if (Advance(context, paragraph) <= width)
    {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    std::size_t start = 0;
    // A last word sets start to size + 1, which ends the loop. With a trailing blank, start equals
    // size once and gives an empty word, which is skipped.
    while (start <= paragraph.size())
    {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string::npos)
            end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        const std::string joined = line.empty() ? word : line + ' ' + word;
        // With a width of 100, words of 40 and a blank of 8, two words make 88 and stay together;
        // a third would make 136 and starts a new line.
        if (Advance(context, joined) <= width)
        {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        if (Advance(context, word) <= width)
            line = word;
        else
        {
            BreakWord(context, word, width, lines);
            // The last piece is taken back as the open line, so the words after it can still join
            // it. BreakWord always adds at least one line, so back() is valid.
            line = lines.back();
            lines.pop_back();
        }
    }
    // A paragraph of nothing but blanks ends here as one empty line, so it still takes up its
    // height.
    lines.push_back(line);
}

// Always returns at least one line. "a\n\nb" gives "a", an empty line and "b", and a line feed at
// the very end adds an empty line.
std::vector<std::string> LayoutLines(cairo_t* context, const std::string& text, double width,
                                     bool wrap)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true)
    {
        std::size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Lets text with CR LF line ends through without drawing the carriage return.
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        if (wrap)
            WrapParagraph(context, paragraph, width, lines);
        else
            lines.push_back(paragraph);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// For start 10, room 100 and extent 40, near gives 10, centre 40 and far 70. An extent larger than
// the room gives a position before start; DrawString's clip cuts off what sticks out.
double Align(TextAlignment alignment, double start, double room, double extent)
{
    switch (alignment)
    {
    case TextAlignment::e_center:
        return start + (room - extent) / 2.0;
    case TextAlignment::e_far:
        return start + room - extent;
    case TextAlignment::e_near:
        break;
    }
    return start;
}

} // namespace

Graphics::Graphics(const PixelBuffer& target)
{
    if (!target.IsValid() || target.width == 0 || target.height == 0)
        return;
    auto state = std::make_unique<State>();
    if (!target.opaque)
    {
        // From here until the destructor runs, the caller's buffer holds premultiplied pixels, so
        // it must not be read or written as straight alpha meanwhile.
        ConvertPixels(target, Premultiply);
        state->straight = target;
        state->convertBack = true;
    }
    // RGB24 has no alpha that counts, so an opaque buffer needs no conversion in either direction.
    state->surface =
        SurfaceOver(target.pixels, target.opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                    target.width, target.height, target.stride);
    state->context = cairo_create(state->surface);
    m_state = std::move(state);
}

Graphics::Graphics(Bitmap& target)
{
    if (target.IsEmpty())
        return;
    // The bitmap is premultiplied already and is painted in place. The surface points into its
    // pixel storage, so the bitmap must outlive this object and not be resized meanwhile.
    auto state = std::make_unique<State>();
    state->surface = SurfaceOver(target.PremultipliedData(), CAIRO_FORMAT_ARGB32, target.GetWidth(),
                                 target.GetHeight(), 4u * target.GetWidth());
    state->context = cairo_create(state->surface);
    m_state = std::move(state);
}

Graphics::~Graphics()
{
    if (!m_state)
        return;
    cairo_destroy(m_state->context);
    // Finishing makes cairo let go of the pixels, so the conversion below must come after it;
    // earlier, cairo could still draw onto pixels already turned back.
    cairo_surface_finish(m_state->surface);
    cairo_surface_destroy(m_state->surface);
    if (m_state->convertBack)
        ConvertPixels(m_state->straight, Unpremultiply);
}

void Graphics::SetCompositingMode(CompositingMode mode)
{
    m_compositing = mode;
    if (m_state)
        cairo_set_operator(m_state->context, mode == CompositingMode::e_source_copy
                                                 ? CAIRO_OPERATOR_SOURCE
                                                 : CAIRO_OPERATOR_OVER);
}

void Graphics::Clear(Color color)
{
    if (!m_state)
        return;
    cairo_t* context = m_state->context;
    cairo_save(context);
    // Replaces the pixels whatever the compositing mode, so a transparent colour really clears.
    // The restore brings the chosen mode back.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(context, Channel(color.r), Channel(color.g), Channel(color.b),
                          Channel(color.a));
    cairo_paint(context);
    cairo_restore(context);
}

void Graphics::DrawLine(const Pen& pen, PointF from, PointF to)
{
    if (!m_state)
        return;
    cairo_t* context = m_state->context;
    BeginStroke(context, pen, m_antialias);
    cairo_move_to(context, from.x, from.y);
    cairo_line_to(context, to.x, to.y);
    EndStroke(context);
}

void Graphics::DrawRectangle(const Pen& pen, const RectF& rect)
{
    // Zero width or height is allowed, unlike in FillRectangle: the outline is then still a line.
    if (!m_state || rect.width < 0.0f || rect.height < 0.0f)
        return;
    cairo_t* context = m_state->context;
    BeginStroke(context, pen, m_antialias);
    cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
    EndStroke(context);
}

void Graphics::FillRectangle(const Brush& brush, const RectF& rect)
{
    if (!m_state || rect.width <= 0.0f || rect.height <= 0.0f)
        return;
    cairo_t* context = m_state->context;
    BeginFill(context, brush, m_antialias);
    cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
    EndFill(context);
}

void Graphics::FillTriangle(const Brush& brush, PointF a, PointF b, PointF c)
{
    if (!m_state)
        return;
    cairo_t* context = m_state->context;
    BeginFill(context, brush, m_antialias);
    cairo_move_to(context, a.x, a.y);
    cairo_line_to(context, b.x, b.y);
    cairo_line_to(context, c.x, c.y);
    cairo_close_path(context);
    EndFill(context);
}

void Graphics::DrawString(const std::string& text, const Font& font, const RectF& layout,
                          const TextFormat& format, const Brush& brush)
{
    if (!m_state || !font.IsValid() || text.empty() || layout.width <= 0.0f ||
        layout.height <= 0.0f)
        return;
    std::u16string check;
    // The converted text is not used; the call only tests the UTF-8. A malformed string would put
    // the cairo context into an error state that lasts, and all later drawing would be lost.
    if (!Utf8ToUtf16(text, check))
        return;
    cairo_t* context = m_state->context;
    cairo_save(context);
    cairo_rectangle(context, layout.x, layout.y, layout.width, layout.height);
    // Keeps glyphs inside the layout rectangle, and also clears the rectangle from the path.
    cairo_clip(context);
    cairo_set_font_face(context, font.GetFace()->cairoFace);
    cairo_set_font_size(context, font.GetSize());
    cairo_font_options_t* options = cairo_font_options_create();
    SetTextOptions(options, m_textHint);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
    SetSource(context, brush);

    cairo_font_extents_t extents;
    cairo_font_extents(context, &extents);
    // Must come after font, size and options are set, or the lines would be measured with other
    // metrics than they are drawn with.
    const std::vector<std::string> lines = LayoutLines(context, text, layout.width, format.wrap);
    const double lineHeight = extents.height;
    const double blockHeight = lineHeight * static_cast<double>(lines.size());
    // Three lines of 20 centred in a height of 100 start 20 below the layout's top.
    double top = Align(format.vertical, layout.y, layout.height, blockHeight);
    for (const std::string& line : lines)
    {
        if (!line.empty())
        {
            const double left =
                Align(format.horizontal, layout.x, layout.width, Advance(context, line));
            // cairo places text by its baseline, hence the ascent added to the line's top.
            cairo_move_to(context, left, top + extents.ascent);
            cairo_show_text(context, line.c_str());
        }
        top += lineHeight;
    }
    cairo_restore(context);
}

void Graphics::DrawString(const std::u16string& text, const Font& font, const RectF& layout,
                          const TextFormat& format, const Brush& brush)
{
    std::string utf8;
    // Text that does not convert draws nothing.
    if (Utf16ToUtf8(text, utf8))
        DrawString(utf8, font, layout, format, brush);
}

// Copies without scaling. Where the rectangle reaches beyond the source, cairo supplies
// transparent black: source-over leaves the target as it was, source-copy makes it transparent.
void Graphics::DrawBitmap(const Bitmap& source, int x, int y, int sourceX, int sourceY, int width,
                          int height)
{
    if (!m_state || source.IsEmpty() || width <= 0 || height <= 0)
        return;
    // cairo only reads through this pointer: the source is never painted on.
    cairo_surface_t* pixels =
        SurfaceOver(const_cast<std::uint32_t*>(source.PremultipliedData()), CAIRO_FORMAT_ARGB32,
                    source.GetWidth(), source.GetHeight(), 4u * source.GetWidth());
    cairo_t* context = m_state->context;
    cairo_save(context);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    // Places the bitmap's origin so that its pixel (sourceX, sourceY) lands on (x, y): for x = 100
    // and sourceX = 16 the origin is at 84.
    cairo_set_source_surface(context, pixels, x - sourceX, y - sourceY);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_NEAREST);
    cairo_rectangle(context, x, y, width, height);
    cairo_fill(context);
    // Restoring first drops the context's use of the surface, before the surface itself is
    // released.
    cairo_restore(context);
    cairo_surface_finish(pixels);
    cairo_surface_destroy(pixels);
}

} // namespace quillomard::platform::paint
