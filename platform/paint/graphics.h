// A painter on a pixel buffer or a bitmap, for the length of its scope: the
// guard of painting. Coordinates are pixels of the target (see geometry.h for
// edges and centres). Colours are straight at this interface; a straight-alpha
// buffer is turned premultiplied when the painter starts and back when it
// ends, so nobody else may touch the buffer meanwhile. A bitmap needs no
// conversion and may keep a painter for long, but must not be resized under
// it. A painter on an invalid or empty target does nothing. Painting reports
// no failures: what cannot be drawn is left out.
#pragma once

#include "platform/paint/bitmap.h"
#include "platform/paint/brush.h"
#include "platform/paint/color.h"
#include "platform/paint/font.h"
#include "platform/paint/geometry.h"
#include "platform/paint/pen.h"
#include "platform/paint/pixelbuffer.h"
#include "platform/paint/textformat.h"

#include <memory>
#include <string>

namespace quillomard::platform::paint
{

// How fills, text and bitmaps meet what is there: laid over it as their
// alpha says, or replacing it, alpha included.
enum class CompositingMode
{
    e_source_over,
    e_source_copy
};

// How glyphs are rasterised: the layer's default (grey levels on hinted
// metrics), grey levels on the unhinted outlines, or one bit per pixel on
// outlines fitted to the pixel grid.
enum class TextRenderingHint
{
    e_system_default,
    e_antialias,
    e_single_bit_per_pixel_grid_fit
};

class Graphics
{
public:
    explicit Graphics(const PixelBuffer& target);
    explicit Graphics(Bitmap& target);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    bool IsValid() const { return m_state != nullptr; }

    // Smooth edges for lines and shapes; off at first, so that shapes on whole
    // pixels are exact. Text follows the text rendering hint.
    void SetAntialias(bool on) { m_antialias = on; }
    bool GetAntialias() const { return m_antialias; }

    // Source over at first.
    void SetCompositingMode(CompositingMode mode);
    CompositingMode GetCompositingMode() const { return m_compositing; }
    void SetTextRenderingHint(TextRenderingHint hint) { m_textHint = hint; }
    TextRenderingHint GetTextRenderingHint() const { return m_textHint; }

    // Every pixel becomes the colour; nothing is blended.
    void Clear(Color color);

    // A pen width below 1 draws the thinnest line, one pixel.
    void DrawLine(const Pen& pen, PointF from, PointF to);
    // A negative width or height draws nothing.
    void DrawRectangle(const Pen& pen, const RectF& rect);

    void FillRectangle(const Brush& brush, const RectF& rect);
    void FillTriangle(const Brush& brush, PointF a, PointF b, PointF c);

    // The text (UTF-8, or UTF-16: a single 16-bit code draws that glyph) in
    // the layout rectangle, clipped to it; invalid text (a lone surrogate
    // too) or an unusable font draws nothing.
    void DrawString(const std::string& text, const Font& font, const RectF& layout,
                    const TextFormat& format, const Brush& brush);
    void DrawString(const std::u16string& text, const Font& font, const RectF& layout,
                    const TextFormat& format, const Brush& brush);

    // The part (sourceX, sourceY, width, height) of the bitmap, laid over the
    // target at (x, y) as its alpha says; parts outside the bitmap add nothing.
    void DrawBitmap(const Bitmap& source, int x, int y, int sourceX, int sourceY, int width,
                    int height);

private:
    struct State;

    std::unique_ptr<State> m_state;
    bool m_antialias = false;
    CompositingMode m_compositing = CompositingMode::e_source_over;
    TextRenderingHint m_textHint = TextRenderingHint::e_system_default;
};

} // namespace quillomard::platform::paint
