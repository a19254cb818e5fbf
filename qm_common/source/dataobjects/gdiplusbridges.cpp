/*
 * Draws test pictures and font glyph sheets with the platform's paint library and hands the pixels
 * over as images. Both generators follow one path: they draw on a paint bitmap, read it back into
 * a 32-bit A8R8G8B8 work image and transfer that to the caller's image in its own format. The work
 * image lends its buffer to the bitmap lock, so it must stay alive and unchanged in size during
 * the read. A GdiplusGuard is created before the paint objects and, by declaration order,
 * destroyed after them.
 */
#include "dataobjects/gdiplusbridges.h"

#include "basetools/exception.h"
#include "basetools/stringutils.h"
#include "basetools/winutils.h"
#include "dataobjects/imageoperations.h"
#include "dataobjects/operationsupport.h"
#include "dataobjects/sampleoperations.h"
#include "dataobjects/signaloperations.h"
#include "mathtools/scalar.h"
#include "platform/paint/graphics.h"

#include <cstdint>
#include <vector>

namespace quillomard
{
namespace
{

namespace paint = platform::paint;

// CanGenerateFont and GenerateFontGlyphs both map their flags here, so the style tested is the
// style later drawn.
paint::FontStyle StyleOf(bool bold, bool italic)
{
    if (bold)
        return italic ? paint::FontStyle::e_bold_italic : paint::FontStyle::e_bold;
    return italic ? paint::FontStyle::e_italic : paint::FontStyle::e_regular;
}

paint::TextFormat Centred()
{
    paint::TextFormat format;
    format.horizontal = paint::TextAlignment::e_center;
    format.vertical = paint::TextAlignment::e_center;
    return format;
}

// Within +-cell; NaN counts as 0.
float WithinCell(float value, float cell)
{
    // NaN is the only value unequal to itself. Without this test it would fail both comparisons
    // below and be returned unchanged.
    if (value != value)
        return 0.0f;
    // With a cell of 32, 50 becomes 32 and -40 becomes -32.
    return value < -cell ? -cell : (value > cell ? cell : value);
}

// The fill comes first, as it would otherwise cover the letter. The alpha quadrant is drawn
// separately because its gradient needs another compositing mode.
void DrawQuadrant(paint::Graphics& graphics, const paint::RectF& rect, const paint::Brush& fill,
                  const char* letter, const paint::Font& font)
{
    graphics.FillRectangle(fill, rect);
    graphics.DrawString(letter, font, rect, Centred(), paint::Brush(paint::Color::Rgb(0, 0, 0)));
}

} // namespace

// Copies no pixels: data only points into the image's buffer, so it is valid as long as that
// buffer is.
void GdiplusFillBitmapData(platform::paint::BitmapData& data, int pixelFormat,
                           const ImageBase& image)
{
    data.width = image.GetNumColumns();
    data.height = image.GetNumRows();
    data.stride = static_cast<int>(image.GetRowByteSize());
    data.pixelFormat = pixelFormat;
    // The cast drops const because scan0 also serves as a target. When pixels are read from a
    // bitmap they are written into this image, so the caller must own it as writable.
    data.scan0 = const_cast<unsigned char*>(image.GetSamplesB());
}

bool GdiplusTransferBitmapPixels(platform::paint::Bitmap& bitmap, platform::paint::BitmapData& data,
                                 bool readFromBitmap)
{
    if (data.width == 0 || data.height == 0)
        return false;
    // The user-input flag makes the lock work on the buffer in data.scan0 instead of one the
    // library allocates. Read and write are named from the bitmap's side: reading from the bitmap
    // fills the image.
    const unsigned int mode =
        (readFromBitmap ? paint::ImageLockModeRead : paint::ImageLockModeWrite) |
        paint::ImageLockModeUserInputBuf;
    // A failed lock returns at once, as there is nothing to unlock.
    if (!bitmap.LockBits(mode, data))
        return false;
    bitmap.UnlockBits(data);
    return true;
}

bool GenerateRGBATest(ImageBase& image)
{
    // An empty image counts as done; further down, the pixel transfer would report a zero size as
    // failure.
    if (image.GetNumSamples() == 0)
        return true;
    Image<Sample32> work(e_sf_A8R8G8B8, image.GetNumRows(), image.GetNumColumns());
    const win_utils::GdiplusGuard guard;
    // Bitmaps take width before height, images rows before columns, hence the swapped order
    // against the line for the work image.
    paint::Bitmap bitmap(image.GetNumColumns(), image.GetNumRows());
    {
        // The inner scope ends the Graphics object, and with it the drawing, before the bitmap is
        // locked.
        paint::Graphics graphics(bitmap);
        // Tahoma where it is installed, else the generic sans-serif.
        paint::FontFamily family("Tahoma");
        if (!family.IsInstalled())
            family = paint::FontFamily::GenericSansSerif();
        // A quarter of the height, but at least 1: 256 rows give 64, while 3 rows give 0 and are
        // raised to 1.
        const paint::Font font(family, static_cast<float>(Max(image.GetNumRows() / 4, 1u)),
                               paint::FontStyle::e_bold);
        graphics.SetTextRenderingHint(paint::TextRenderingHint::e_antialias);

        // Halves are kept as floats, so an odd size still splits evenly: 5 columns give quadrants
        // 2.5 wide.
        const float h = static_cast<float>(image.GetNumColumns()) / 2.0f;
        const float v = static_cast<float>(image.GetNumRows()) / 2.0f;
        DrawQuadrant(graphics, {0, 0, h, v}, paint::Brush(paint::Color::Rgb(255, 0, 0)), "R", font);
        DrawQuadrant(graphics, {h, 0, h, v}, paint::Brush(paint::Color::Rgb(0, 255, 0)), "G", font);
        DrawQuadrant(graphics, {0, v, h, v}, paint::Brush(paint::Color::Rgb(0, 0, 255)), "B", font);
        // The alpha of the gradient replaces what is there: it must reach the pixels.
        graphics.SetCompositingMode(paint::CompositingMode::e_source_copy);
        // White throughout, with alpha falling from 255 at the middle row to 0 at the bottom edge.
        graphics.FillRectangle(
            paint::Brush::VerticalGradient(v, v + v, paint::Color::Argb(255, 255, 255, 255),
                                           paint::Color::Argb(0, 255, 255, 255)),
            {h, v, h, v});
        // Back to blending, so that the smoothed edges of the letter mix with the gradient instead
        // of replacing its alpha.
        graphics.SetCompositingMode(paint::CompositingMode::e_source_over);
        graphics.DrawString("A", font, {h, v, h, v}, Centred(),
                            paint::Brush(paint::Color::Rgb(0, 0, 0)));
    }
    paint::BitmapData data;
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, work);
    if (!GdiplusTransferBitmapPixels(bitmap, data, true))
        return false;
    return TransferSamples2D(image, work, false);
}

bool CanGenerateFont(const std::string& familyName, bool bold, bool italic)
{
    if (familyName.empty())
        return false;
    std::u16string wide;
    // Only the success of the conversion matters; the family is opened by its narrow name and
    // `wide` is dropped.
    if (!AsciiToUnicode(familyName, wide))
        return false;
    const paint::FontFamily family(familyName);
    return family.IsInstalled() && family.IsStyleAvailable(StyleOf(bold, italic));
}

// Draws white glyphs on black in a grid, row by row, then derives alpha from their brightness. Bad
// arguments, an oversized sheet or a failed pixel read return false, whereas a font that cannot be
// created throws.
bool GenerateFontGlyphs(ImageBase& output, unsigned int glyphCount, const char16_t* codes,
                        const std::string& familyName, bool bold, bool italic,
                        unsigned int glyphsPerRow, unsigned int cellSize, float sizeFactor,
                        float xOffset, float yOffset, float widthAdjustment, float heightAdjustment,
                        bool antiAliased, bool keepGreyColour, bool drawCellFrames)
{
    bool ok = true;
    QM_CHECK_PRECONDITION(ok, glyphCount != 0 && codes != nullptr, "Invalid argument.");
    // Glyphs are counted in 16 bits.
    QM_CHECK_PRECONDITION(ok, glyphCount <= 0xFFFF, "Invalid argument.");
    if (!ok)
        return false;

    // Zero would divide by zero in the row count below.
    glyphsPerRow = Max(glyphsPerRow, 1u);
    cellSize = Max(cellSize, 1u);
    const float cell = static_cast<float>(cellSize);
    xOffset = WithinCell(xOffset, cell);
    yOffset = WithinCell(yOffset, cell);
    widthAdjustment = WithinCell(widthAdjustment, cell);
    heightAdjustment = WithinCell(heightAdjustment, cell);

    // Rounds up, so a partly filled last row is kept: 95 glyphs at 16 per row give 110 / 16 = 6
    // rows. The 64-bit sums and products cannot wrap for 32-bit inputs.
    const std::uint64_t gridRows = (std::uint64_t{glyphCount} + glyphsPerRow - 1) / glyphsPerRow;
    const std::uint64_t width = std::uint64_t{cellSize} * glyphsPerRow;
    const std::uint64_t height = std::uint64_t{cellSize} * gridRows;
    // Has to precede the narrowing casts and the allocation of the work image.
    if (width > paint::kMaxPixelBufferSide || height > paint::kMaxPixelBufferSide)
        return false;

    Image<Sample32> work(e_sf_A8R8G8B8, static_cast<unsigned int>(height),
                         static_cast<unsigned int>(width));
    const win_utils::GdiplusGuard guard;
    paint::Bitmap bitmap(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    {
        paint::FontStyle style = StyleOf(bold, italic);
        paint::FontFamily family = paint::FontFamily::GenericMonospace();
        // An unusable family or style falls back to the generic monospace, and the style is then
        // reset to regular as well.
        if (CanGenerateFont(familyName, bold, italic))
            family = paint::FontFamily(familyName);
        else
            style = paint::FontStyle::e_regular;
        ASSERT(family.IsInstalled(), "Internal error, failed to create font-family.");

        const paint::FontDesignMetrics metrics = family.GetDesignMetrics(style);
        const unsigned int cellHeight = metrics.cellAscent + metrics.cellDescent;
        // Scales the em so that ascent plus descent fills the cell. With a cell of 32, an em
        // height of 2048 and a cell height of 2560, the size is 25.6 before sizeFactor. A zero
        // cell height avoids the division and gives size 0.
        const float emSize = cellHeight == 0 ? 0.0f
                                             : cell * static_cast<float>(metrics.emHeight) /
                                                   static_cast<float>(cellHeight) * sizeFactor;
        const paint::Font font(family, emSize, style);
        if (!font.IsValid())
            QM_THROW(SystemResourceException, "Failed to create gdiplus-font.");

        paint::Graphics graphics(bitmap);
        graphics.SetTextRenderingHint(
            antiAliased ? paint::TextRenderingHint::e_antialias
                        : paint::TextRenderingHint::e_single_bit_per_pixel_grid_fit);
        // Black must be the background, since brightness becomes alpha and empty areas have to end
        // up at 0.
        graphics.Clear(paint::Color::Argb(255, 0, 0, 0));
        graphics.SetCompositingMode(paint::CompositingMode::e_source_over);
        const paint::Pen pen(paint::Color::Argb(255, 255, 255, 255), 1.0f);
        const paint::Brush brush(paint::Color::Argb(255, 255, 255, 255));
        const paint::TextFormat format = Centred();

        float x = 0.0f;
        float y = 0.0f;
        unsigned int column = 0;
        for (unsigned int k = 0; k < glyphCount; ++k)
        {
            // One less than the cell keeps the right and bottom lines inside it: a cell of 32 is
            // framed from 0 to 31.
            if (drawCellFrames)
                graphics.DrawRectangle(pen, {x, y, cell - 1.0f, cell - 1.0f});
            // Each code is one UTF-16 unit, so surrogate pairs are not joined. As text is centred
            // in the rectangle, a widthAdjustment of 4 moves the glyph 2 to the right.
            graphics.DrawString(
                std::u16string(1, codes[k]), font,
                {x + xOffset, y + yOffset, cell + widthAdjustment, cell + heightAdjustment}, format,
                brush);
            x += cell;
            if (++column == glyphsPerRow)
            {
                column = 0;
                x = 0.0f;
                y += cell;
            }
        }
    }

    paint::BitmapData data;
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, work);
    if (!GdiplusTransferBitmapPixels(bitmap, data, true))
        return false;
    // Alpha from brightness; the colour bytes become a mask unless grey is kept.
    CopySamples_3BytesBGRTo1ByteL(work, 3, work, 0);
    // Must follow the alpha step, which needs the grey levels that the threshold removes.
    if (!keepGreyColour)
        ThresholdSegmentationNBytes(work, 0, 3, 0, 0, 0, 255);
    return TransferSamples2D(output, work, true);
}

bool GenerateFontGlyphsAscii(ImageBase& output, unsigned int firstCode, unsigned int lastCode,
                             const std::string& familyName, bool bold, bool italic,
                             unsigned int glyphsPerRow, unsigned int cellSize, float sizeFactor,
                             float xOffset, float yOffset, float widthAdjustment,
                             float heightAdjustment, bool antiAliased, bool keepGreyColour,
                             bool drawCellFrames)
{
    // Both ends are limited to 255 and lastCode is raised to at least firstCode, so the list is
    // never empty: 300 and 10 become 255 and 255, one glyph.
    firstCode = Min(firstCode, 255u);
    lastCode = Clamp(lastCode, firstCode, 255u);
    std::vector<char16_t> codes;
    // The range includes lastCode: 32 to 126 gives 95 glyphs.
    for (unsigned int code = firstCode; code <= lastCode; ++code)
        codes.push_back(static_cast<char16_t>(code));
    return GenerateFontGlyphs(output, static_cast<unsigned int>(codes.size()), codes.data(),
                              familyName, bold, italic, glyphsPerRow, cellSize, sizeFactor, xOffset,
                              yOffset, widthAdjustment, heightAdjustment, antiAliased,
                              keepGreyColour, drawCellFrames);
}

} // namespace quillomard
