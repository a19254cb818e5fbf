// Where images meet the painting layer's bitmaps (the GDI+ role): two bridges
// that move pixels between an image and a bitmap, a four-quadrant colour test
// image, and glyph sheets of a system font, one glyph per square cell, for
// font textures.
//
// Pixels cross in PixelFormat32bppARGB: bytes blue, green, red, alpha with
// straight alpha, the layout of A8R8G8B8 images. The generators draw into an
// A8R8G8B8 working image and transfer it into the caller's image through the
// signal-operations registry; they return false, the caller's image
// untouched, when no handler leads from A8R8G8B8 to its format or when the
// pixels cannot be read from the bitmap. Painting that cannot start throws
// SystemResourceException "Gdiplus startup failed."; a font that cannot be
// made, "Failed to create gdiplus-font.".
#pragma once

#include "dataobjects/imagebase.h"
#include "platform/paint/bitmap.h"

#include <string>

namespace quillomard
{

// The record describes the image's sample block in place (rows top-down,
// stride the row byte size); nothing is copied. The reserved word stays.
void GdiplusFillBitmapData(platform::paint::BitmapData& data, int pixelFormat,
                           const ImageBase& image);

// Read: the bitmap's pixels are converted into the block the record
// describes; write: the block is converted into the bitmap. False when the
// record is empty or the bitmap refuses the lock (size, format, stride).
bool GdiplusTransferBitmapPixels(platform::paint::Bitmap& bitmap, platform::paint::BitmapData& data,
                                 bool readFromBitmap);

// The image's four quadrants: red "R" top left, green "G" top right, blue "B"
// bottom left, and bottom right white fading from opaque at the top to
// transparent at the bottom, "A"; black bold letters a quarter of the height
// high. An empty image is left alone (true).
bool GenerateRGBATest(ImageBase& image);

// Whether the family is installed with a face designed in that style (no
// synthesised bold or italic). Holds no guard: painting must be started.
bool CanGenerateFont(const std::string& familyName, bool bold, bool italic);

// A sheet of glyphCount cells of cellSize x cellSize pixels (0 counts as 1),
// glyphsPerRow a row (0 counts as 1): cell k holds codes[k], white on black,
// centred in the layout rectangle (cell x + xOffset, cell y + yOffset,
// cellSize + widthAdjustment, cellSize + heightAdjustment), the four values
// each kept within +-cellSize. With a size factor of 1 the font's cell ascent
// and descent fill the cell. A family or style that is not installed is
// replaced by the generic monospace family, regular. Alpha is the brightness;
// colour bytes are 0 or 255 unless keepGreyColour. The output takes the
// sheet's size. False, output untouched, for 0 or more than 65535 glyphs, no
// codes, or a sheet side above the painting layer's limit.
bool GenerateFontGlyphs(ImageBase& output, unsigned int glyphCount, const char16_t* codes,
                        const std::string& familyName, bool bold, bool italic,
                        unsigned int glyphsPerRow, unsigned int cellSize, float sizeFactor,
                        float xOffset, float yOffset, float widthAdjustment, float heightAdjustment,
                        bool antiAliased, bool keepGreyColour, bool drawCellFrames);

// The codes firstCode to lastCode, firstCode clamped to 0..255 and lastCode
// to firstCode..255.
bool GenerateFontGlyphsAscii(ImageBase& output, unsigned int firstCode, unsigned int lastCode,
                             const std::string& familyName, bool bold, bool italic,
                             unsigned int glyphsPerRow, unsigned int cellSize, float sizeFactor,
                             float xOffset, float yOffset, float widthAdjustment,
                             float heightAdjustment, bool antiAliased, bool keepGreyColour,
                             bool drawCellFrames);

} // namespace quillomard
