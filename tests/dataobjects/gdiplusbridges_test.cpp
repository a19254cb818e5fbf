/*
 * Checks the way between the program's images and the painting layer: records that describe an
 * image for a bitmap transfer, a generated test picture, font lookup and sheets of glyphs. A
 * transfer takes two steps, first filling a record from an image and then copying the pixels one
 * way or the other. The drawing tests rarely compare exact pixels; they measure the box around the
 * ink in a cell, or compare two sheets that must come out equal. Requests that cannot be met have
 * to leave the output as it was. Two tests also write their picture to disk.
 */
#include "basetools/exception.h"
#include "basetools/winutils.h"
#include "blockbytes.h"
#include "checkmessages.h"
#include "dataobjects/gdiplusbridges.h"
#include "platform/paint/font.h"
#include "platform/paint/pngfile.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillomard
{
namespace
{

namespace paint = platform::paint;

using testing_support::Asserted;
using testing_support::Bytes;
using testing_support::BytesOf;
using testing_support::CheckMessages;
using testing_support::MakeImage;
using testing_support::Raw;

// Pictures land beside the test programs, so a person can look at them.
std::string PicturePath(const std::string& name)
{
    return std::string(quillomard::testing_support::kTestBinaryDir) + "/dataobjects_" + name +
           ".png";
}

// An A8R8G8B8 image as it would show on black (alpha set opaque).
void WriteOpaquePicture(const ImageBase& image, const std::string& name)
{
    // The view points straight at the image's own samples and takes its row size as the stride.
    // The cast drops const only because the view's pointer type has none.
    const paint::PixelBuffer view{
        reinterpret_cast<std::uint32_t*>(const_cast<unsigned char*>(image.GetSamplesB())),
        image.GetNumColumns(), image.GetNumRows(), image.GetRowByteSize(), true};
    EXPECT_TRUE(paint::WritePng(view, PicturePath(name)));
}

// One A8R8G8B8 sample in the order its bytes lie in memory, blue first and alpha last.
struct Pixel
{
    unsigned char b, g, r, a;
};

Pixel PixelAt(const ImageBase& image, unsigned int row, unsigned int column)
{
    // Reads four bytes, so the image must have at least four bytes per sample.
    const unsigned char* p = image.SampleB(row, column);
    return {p[0], p[1], p[2], p[3]};
}

// The smallest box around every sample of the block whose alpha is above 0;
// empty (right < left) when there is none.
struct Box
{
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Scans one block of the image for samples that isInk accepts. The box it returns is in
// coordinates of the whole image, not of the block.
template <typename Ink>
Box InkBox(const ImageBase& image, unsigned int top, unsigned int left, unsigned int rows,
           unsigned int columns, Ink isInk)
{
    // The box starts inside out: top and left lie just past the block, bottom and right at -1. The
    // first hit therefore sets all four sides, and with no hit right stays below left, which
    // Empty() reports.
    Box box{static_cast<int>(top + rows), static_cast<int>(left + columns), -1, -1};
    for (unsigned int r = top; r < top + rows; ++r)
        for (unsigned int c = left; c < left + columns; ++c)
            if (isInk(PixelAt(image, r, c)))
            {
                box.top = std::min(box.top, static_cast<int>(r));
                box.left = std::min(box.left, static_cast<int>(c));
                box.bottom = std::max(box.bottom, static_cast<int>(r));
                box.right = std::max(box.right, static_cast<int>(c));
            }
    return box;
}

// Finds the ink of glyph k by its place in the grid, filled row by row. With 16 glyphs a row and
// cells of 16, glyph 17 is searched from row 16, column 16. The result is in sheet coordinates, so
// callers reduce it by the cell size when they want a place inside the cell.
Box GlyphInk(const ImageBase& sheet, unsigned int cellSize, unsigned int perRow, unsigned int k)
{
    return InkBox(sheet, k / perRow * cellSize, k % perRow * cellSize, cellSize, cellSize,
                  [](Pixel p) { return p.a > 0; });
}

// Each TEST_F gets its own fixture, so a new manager exists before the test body starts and lasts
// until it ends. The record tests use plain TEST and run without one.
class GdiplusBridges : public testing::Test
{
protected:
    SignalOperationsManager m_registry;
};

// ---- Bridges -----------------------------------------------------------------------

TEST(GdiplusBridgesRecords, ARecordDescribesTheImageInPlace)
{
    // MakeImage takes rows before columns: this is 3 high and 5 wide, which the record reports as
    // height and width.
    const auto image = MakeImage(e_sf_A8R8G8B8, 3, 5);
    paint::BitmapData data;
    // A marker value: filling the record must not touch this field, which is checked at the end.
    data.reserved = 77;
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, *image);
    EXPECT_EQ(data.width, 5u);
    EXPECT_EQ(data.height, 3u);
    // Five samples of 4 bytes make 20 bytes a row.
    EXPECT_EQ(data.stride, 20);
    EXPECT_EQ(data.pixelFormat, paint::PixelFormat32bppARGB);
    EXPECT_EQ(data.scan0, image->GetSamplesB());
    EXPECT_EQ(data.reserved, 77u);
}

TEST(GdiplusBridgesRecords, PixelsCrossBothWaysWithTheirAlpha)
{
    // Rows of white, red and yellow fading from opaque to transparent: the
    // colour must survive every alpha (it would turn grey if premultiplied
    // pixels were handed out as they are).
    const unsigned char alphas[] = {255, 192, 128, 64, 8, 1};
    // The colours are in memory order, blue, green, red, so {0, 0, 255} is red and {0, 255, 255}
    // is yellow.
    const Bytes colours[] = {{255, 255, 255}, {0, 0, 255}, {0, 255, 255}};
    Bytes bytes;
    for (const Bytes& colour : colours)
        for (const unsigned char alpha : alphas)
            bytes.insert(bytes.end(), {colour[0], colour[1], colour[2], alpha});
    const auto source = MakeImage(e_sf_A8R8G8B8, 3, 6, bytes);

    // The bitmap takes its width first, the reverse of MakeImage, so 6 by 3 matches the image of 3
    // rows and 6 columns.
    paint::Bitmap bitmap(6, 3);
    paint::BitmapData data;
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, *source);
    // The last argument gives the direction: false writes the image into the bitmap, true reads
    // the bitmap back into the image.
    EXPECT_TRUE(GdiplusTransferBitmapPixels(bitmap, data, false));
    EXPECT_FALSE(bitmap.IsLocked());
    // GetPixel takes x before y. Column 3 has the alpha 64 and row 1 is the red one, so the
    // expected colour is red at 64.
    EXPECT_EQ(bitmap.GetPixel(3, 1), paint::Color::Argb(64, 255, 0, 0));
    EXPECT_EQ(bitmap.GetPixel(5, 0), paint::Color::Argb(1, 255, 255, 255));

    const auto back = MakeImage(e_sf_A8R8G8B8, 3, 6);
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, *back);
    EXPECT_TRUE(GdiplusTransferBitmapPixels(bitmap, data, true));
    EXPECT_EQ(BytesOf(*back), bytes);

    // Transparent pixels come back as transparent black.
    bitmap.SetPixel(0, 0, paint::Color::Argb(0, 10, 20, 30));
    // The record still describes the image called back, so this transfer overwrites what the
    // earlier one stored there.
    EXPECT_TRUE(GdiplusTransferBitmapPixels(bitmap, data, true));
    // The 10, 20, 30 written with alpha 0 are gone: a fully transparent pixel keeps no colour on
    // its way through the bitmap.
    EXPECT_EQ(Bytes(back->GetSamplesB(), back->GetSamplesB() + 4), (Bytes{0, 0, 0, 0}));
}

TEST(GdiplusBridgesRecords, RecordsThatDoNotFitAreRefused)
{
    paint::Bitmap bitmap(4, 2);
    bitmap.SetPixel(1, 1, paint::Color::Rgb(1, 2, 3));
    const auto image = MakeImage(e_sf_A8R8G8B8, 2, 4);
    const auto wrongSize = MakeImage(e_sf_A8R8G8B8, 2, 3);
    paint::BitmapData data;

    // The record is filled anew before each case, so that only the one fault under test can be the
    // cause of the refusal.
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, *image);
    data.width = 0;
    EXPECT_FALSE(GdiplusTransferBitmapPixels(bitmap, data, false));
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, *wrongSize);
    EXPECT_FALSE(GdiplusTransferBitmapPixels(bitmap, data, false));
    GdiplusFillBitmapData(data, 0x00021808, *image); // 24 bits per pixel
    EXPECT_FALSE(GdiplusTransferBitmapPixels(bitmap, data, false));
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, *image);
    // Four pixels of 4 bytes need 16 bytes a row, so a stride of 12 would make the rows overlap.
    data.stride = 12;
    EXPECT_FALSE(GdiplusTransferBitmapPixels(bitmap, data, false));
    // The pixel set at the start shows that none of the refused transfers wrote to the bitmap, and
    // the next check that none left it locked.
    EXPECT_EQ(bitmap.GetPixel(1, 1), paint::Color::Rgb(1, 2, 3));
    EXPECT_FALSE(bitmap.IsLocked());

    // One lock at a time, ended only by its own block.
    GdiplusFillBitmapData(data, paint::PixelFormat32bppARGB, *image);
    // This one must succeed or the test stops, since the checks below all depend on a lock being
    // held.
    ASSERT_TRUE(bitmap.LockBits(paint::ImageLockModeRead | paint::ImageLockModeUserInputBuf, data));
    EXPECT_FALSE(
        bitmap.LockBits(paint::ImageLockModeRead | paint::ImageLockModeUserInputBuf, data));
    // The copy differs from the locked record only in its memory address. That is enough for the
    // unlock to be refused, and the refusal must keep the lock, as the successful unlock after it
    // shows.
    paint::BitmapData other = data;
    other.scan0 = wrongSize->GetSamplesB();
    EXPECT_FALSE(bitmap.UnlockBits(other));
    EXPECT_TRUE(bitmap.UnlockBits(data));
    EXPECT_FALSE(bitmap.UnlockBits(data));
    // The layer lends no memory of its own.
    EXPECT_FALSE(bitmap.LockBits(paint::ImageLockModeRead, data));
}

// ---- The test image ----------------------------------------------------------------

TEST_F(GdiplusBridges, TheTestImageShowsFourQuadrants)
{
    const auto image = MakeImage(e_sf_A8R8G8B8, 64, 64);
    ASSERT_TRUE(GenerateRGBATest(*image));
    WriteOpaquePicture(*image, "rgbatest");

    auto opaque = [](Pixel p, unsigned char b, unsigned char g, unsigned char r)
    {
        return p.b == b && p.g == g && p.r == r && p.a == 255;
    };
    // The expected bytes are passed as blue, green, red. The corners are therefore red at the top
    // left, green at the top right and blue at the bottom left.
    EXPECT_TRUE(opaque(PixelAt(*image, 1, 1), 0, 0, 255));
    EXPECT_TRUE(opaque(PixelAt(*image, 1, 62), 0, 255, 0));
    EXPECT_TRUE(opaque(PixelAt(*image, 62, 1), 255, 0, 0));
    // The fading quadrant stays white wherever it is seen.
    const Pixel top = PixelAt(*image, 32, 32);
    EXPECT_GE(top.a, 245);
    EXPECT_EQ(top.r, 255);
    const Pixel bottom = PixelAt(*image, 63, 63);
    EXPECT_LE(bottom.a, 10);
    // Column 33 runs down the left edge of the fading quadrant, well away from the letter centred
    // near column 48, so only the background is measured.
    for (unsigned int row = 32; row < 64; ++row)
    {
        const Pixel p = PixelAt(*image, row, 33);
        // Where alpha has reached 0 the colour is not checked, as a transparent pixel need not
        // keep it.
        if (p.a != 0)
        {
            EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << row;
        }
        // Row 32 is left out because the row above it belongs to another quadrant.
        if (row > 32)
        {
            EXPECT_LE(p.a, PixelAt(*image, row - 1, 33).a) << row;
        }
    }

    // Black letters, centred in their quadrants, about a bold 16-pixel cap high.
    auto black = [](Pixel p)
    {
        // The limits leave room for the soft edges of the letters. The alpha test keeps
        // transparent black at the faded end from counting as ink.
        return p.r < 80 && p.g < 80 && p.b < 80 && p.a > 128;
    };
    for (const auto& [top, left] :
         {std::pair{0u, 0u}, std::pair{0u, 32u}, std::pair{32u, 0u}, std::pair{32u, 32u}})
    {
        SCOPED_TRACE(std::to_string(top) + ", " + std::to_string(left));
        const Box ink = InkBox(*image, top, left, 32, 32, black);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.Height(), 9);
        EXPECT_LE(ink.Height(), 16);
        // The right side is inclusive, so 1 is added to get the centre between the outer edges:
        // ink in columns 10 to 21 has its centre at 16.
        EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, left + 16.0, 2.0);
        EXPECT_NEAR((ink.top + ink.bottom + 1) / 2.0, top + 16.0, 3.0);
    }
}

TEST_F(GdiplusBridges, TheTestImageReachesOtherFormatsOrNone)
{
    const auto grey = MakeImage(e_sf_L8, 8, 8);
    EXPECT_TRUE(GenerateRGBATest(*grey));
    EXPECT_EQ(grey->SampleB(0, 0)[0], 76); // the luminance of red

    // 8 by 8 samples of 4 bytes are 256 bytes, each set to 9 so that a write before the refusal
    // would show.
    const auto raw = MakeImage(Raw(4), 8, 8, Bytes(256, 9));
    EXPECT_FALSE(GenerateRGBATest(*raw));
    EXPECT_EQ(BytesOf(*raw), Bytes(256, 9));

    // An image without samples counts as success, unlike a format that cannot be reached.
    const auto empty = MakeImage(e_sf_A8R8G8B8, 0, 0);
    EXPECT_TRUE(GenerateRGBATest(*empty));
    EXPECT_EQ(empty->GetNumSamples(), 0u);

    // An odd width splits at the half column.
    const auto odd = MakeImage(e_sf_A8R8G8B8, 4, 5);
    EXPECT_TRUE(GenerateRGBATest(*odd));
    EXPECT_EQ(PixelAt(*odd, 0, 0).r, 255);
    EXPECT_EQ(PixelAt(*odd, 0, 4).g, 255);
}

// ---- Fonts -------------------------------------------------------------------------

TEST_F(GdiplusBridges, FontsArePresentOnlyWithRealFacesOfTheStyle)
{
    const win_utils::GdiplusGuard guard;
    struct Case
    {
        const char* family;
        bool bold, italic, expected;
    };
    // The expected values depend on the fonts installed on the machine. The third name is not
    // valid UTF-8 and must be turned down, while the lower-case name shows that the search ignores
    // case.
    const Case cases[] = {
        {"", false, false, false},
        {"No Such Family 7311", false, false, false},
        {"\xff\xfe", false, false, false},
        {"DejaVu Sans Mono", false, false, true},
        {"DejaVu Sans Mono", true, true, true},
        {"dejavu sans", false, true, true},
        {"Courier New", true, false, true}, // through its stand-in
        {"Courier New", true, true, true},
        // A family with a single regular face: bold and italic would only be
        // synthesised.
        {"DejaVu Math TeX Gyre", false, false, true},
        {"DejaVu Math TeX Gyre", false, true, false},
        {"DejaVu Math TeX Gyre", true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanGenerateFont(c.family, c.bold, c.italic), c.expected)
            << c.family << " " << c.bold << c.italic;
}

// ---- Glyph sheets ------------------------------------------------------------------

std::vector<char16_t> Codes(unsigned int count, char16_t first = u'A')
{
    std::vector<char16_t> codes(count);
    // The codes repeat after 26 steps, so glyph 26 is the first one again. Starting from a blank,
    // six codes run from the blank to '%'.
    for (unsigned int k = 0; k < count; ++k)
        codes[k] = static_cast<char16_t>(first + k % 26);
    return codes;
}

// Fixes the font to regular DejaVu Sans Mono and three of the four offsets to 0, so that a test
// names only the settings it varies. The caller's output is resized to fit the grid.
bool Sheet(ImageBase& output, const std::vector<char16_t>& codes, unsigned int perRow,
           unsigned int cellSize, bool antiAliased = true, bool keepGrey = false,
           bool frames = false, float xOffset = 0.0f, float sizeFactor = 1.0f)
{
    return GenerateFontGlyphs(output, static_cast<unsigned int>(codes.size()), codes.data(),
                              "DejaVu Sans Mono", false, false, perRow, cellSize, sizeFactor,
                              xOffset, 0.0f, 0.0f, 0.0f, antiAliased, keepGrey, frames);
}

TEST_F(GdiplusBridges, SheetSizesFollowTheGrid)
{
    struct Case
    {
        unsigned int count, perRow, cellSize, rows, columns;
    };
    // Rows are rounded up: 100 glyphs at 16 a row need 7 rows, 7 * 16 = 112 pixels. A cell size of
    // 0 or a row length of 0 acts as 1, so 3 glyphs at 2 a row give 2 by 2, and 5 glyphs of size 4
    // stand in one column 20 high.
    const Case cases[] = {
        {100, 16, 16, 112, 256}, {16, 16, 16, 16, 256}, {17, 16, 8, 16, 128},
        {3, 2, 0, 2, 2},         {5, 0, 4, 20, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.perRow) + " " +
                     std::to_string(c.cellSize));
        const auto sheet = MakeImage(e_sf_A8R8G8B8, 0, 0);
        ASSERT_TRUE(Sheet(*sheet, Codes(c.count), c.perRow, c.cellSize));
        EXPECT_EQ(sheet->GetNumRows(), c.rows);
        EXPECT_EQ(sheet->GetNumColumns(), c.columns);
    }

    // Glyph 17 of 16 a row sits in the cell at row 16, column 16.
    std::vector<char16_t> codes(100, u' ');
    codes[17] = u'#';
    const auto sheet = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*sheet, codes, 16, 16));
    // Searches the whole sheet, not just the expected cell. All other codes are blanks, so ink
    // drawn anywhere else would stretch the box past the limits below.
    const Box ink = InkBox(*sheet, 0, 0, 112, 256, [](Pixel p) { return p.a > 0; });
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.top, 16);
    EXPECT_GE(ink.left, 16);
    EXPECT_LT(ink.bottom, 32);
    EXPECT_LT(ink.right, 32);
}

TEST_F(GdiplusBridges, EachCellHoldsTheCallersCode)
{
    // Cell k shows codes[k], not glyph number k: a lone 'W' in cell 0 has ink.
    const auto single = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*single, {u'W'}, 1, 16));
    EXPECT_FALSE(GlyphInk(*single, 16, 1, 0).Empty());

    const auto sheet = MakeImage(e_sf_A8R8G8B8, 0, 0);
    // Three glyphs a row put the first three in the rows 0 to 23 and the others in 24 to 47. The
    // shapes differ enough to tell from the box alone which code landed in which cell.
    ASSERT_TRUE(Sheet(*sheet, {u'-', u'|', u'.', u'`', u' ', u'W'}, 3, 24));
    const Box dash = GlyphInk(*sheet, 24, 3, 0);
    const Box bar = GlyphInk(*sheet, 24, 3, 1);
    const Box dot = GlyphInk(*sheet, 24, 3, 2);
    const Box grave = GlyphInk(*sheet, 24, 3, 3);
    EXPECT_GT(dash.Width(), dash.Height());
    EXPECT_GT(bar.Height(), 2 * bar.Width());
    EXPECT_GE(dot.top, 12);      // the lower half of cell (0, 2)
    EXPECT_LT(grave.bottom, 36); // the upper half of cell (1, 0)
    EXPECT_TRUE(GlyphInk(*sheet, 24, 3, 4).Empty());
    EXPECT_FALSE(GlyphInk(*sheet, 24, 3, 5).Empty());
}

TEST_F(GdiplusBridges, ColourBytesAlphaAndFrames)
{
    const std::vector<char16_t> codes = Codes(8);
    // Visits the samples by their running index and stops at the first one that fails. Expecting
    // false from it, as below, thus means that at least one sample breaks the rule.
    auto everySample = [](const ImageBase& image, auto check)
    {
        for (unsigned int i = 0; i < image.GetNumSamples(); ++i)
        {
            const unsigned char* p = image.SampleB(i);
            if (!check(Pixel{p[0], p[1], p[2], p[3]}))
                return false;
        }
        return true;
    };
    auto hasGrey = [](Pixel p)
    {
        return p.a > 0 && p.a < 255;
    };

    const auto mask = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*mask, codes, 4, 16));
    EXPECT_TRUE(everySample(*mask,
                            [](Pixel p) {
                                // In the default mode the coverage is held in alpha alone: the
                                // colour is pure white wherever there is any ink and black exactly
                                // where alpha is 0.
                                return (p.r == 0 || p.r == 255) && p.r == p.g && p.g == p.b &&
                                       (p.a == 0) == (p.r == 0);
                            }));
    EXPECT_FALSE(everySample(*mask, [&](Pixel p) { return !hasGrey(p); }));

    const auto grey = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*grey, codes, 4, 16, true, true));
    // With the grey kept, the coverage is in the colour as well, so all four bytes of a sample are
    // equal.
    EXPECT_TRUE(everySample(*grey, [](Pixel p) { return p.r == p.g && p.g == p.b && p.a == p.r; }));
    EXPECT_FALSE(everySample(*grey, [&](Pixel p) { return !hasGrey(p); }));

    const auto mono = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*mono, codes, 4, 16, false));
    // Without smoothing alpha is either 0 or 255. An empty sheet would pass this too, hence the
    // check for ink after it.
    EXPECT_TRUE(everySample(*mono, [&](Pixel p) { return !hasGrey(p); }));
    EXPECT_FALSE(GlyphInk(*mono, 16, 4, 0).Empty());

    const auto framed = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*framed, Codes(6, u' '), 3, 8, true, false, true));
    for (unsigned int k = 0; k < 6; ++k)
        for (unsigned int i = 0; i < 8; ++i)
        {
            const unsigned int top = k / 3 * 8;
            const unsigned int left = k % 3 * 8;
            // Takes the four sides of the cell together: with a cell size of 8 the last row and
            // column are at offset 7.
            for (const Pixel p :
                 {PixelAt(*framed, top, left + i), PixelAt(*framed, top + i, left),
                  PixelAt(*framed, top + 7, left + i), PixelAt(*framed, top + i, left + 7)})
                EXPECT_TRUE(p.r == 255 && p.a == 255) << k << " " << i;
        }
    // Cell 0 holds the blank, so a point inside its frame must stay transparent.
    EXPECT_EQ(PixelAt(*framed, 3, 3).a, 0);
}

TEST_F(GdiplusBridges, SizeFactorAndOffsets)
{
    // With a factor of 1 the font's cell fills the cell: a bar reaches from
    // near its top to near its bottom.
    const auto full = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*full, {u'|'}, 1, 32));
    const Box fullBar = GlyphInk(*full, 32, 1, 0);
    EXPECT_GE(fullBar.Height(), 26);
    const auto half = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*half, {u'|'}, 1, 32, true, false, false, 0.0f, 0.5f));
    EXPECT_NEAR(GlyphInk(*half, 32, 1, 0).Height(), fullBar.Height() / 2.0, 2.0);

    // Offsets beyond the cell act as the cell size.
    const auto far = MakeImage(e_sf_A8R8G8B8, 0, 0);
    const auto cell = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*far, Codes(4), 2, 16, true, false, false, 100.0f));
    ASSERT_TRUE(Sheet(*cell, Codes(4), 2, 16, true, false, false, 16.0f));
    EXPECT_EQ(BytesOf(*far), BytesOf(*cell));
    // The limit holds to the left as well: -100 must give the same sheet as -16.
    ASSERT_TRUE(Sheet(*far, Codes(4), 2, 16, true, false, false, -100.0f));
    ASSERT_TRUE(Sheet(*cell, Codes(4), 2, 16, true, false, false, -16.0f));
    EXPECT_EQ(BytesOf(*far), BytesOf(*cell));
}

TEST_F(GdiplusBridges, AsciiRangesAreClamped)
{
    const auto clamped = MakeImage(e_sf_A8R8G8B8, 0, 0);
    // Both ends are out of order and the first is out of range. The first code is cut to 255 and
    // the last, being lower, is raised to it, which leaves a single glyph.
    ASSERT_TRUE(GenerateFontGlyphsAscii(*clamped, 300, 10, "DejaVu Sans Mono", false, false, 16, 16,
                                        1.0f, 0, 0, 0, 0, true, false, false));
    const auto single = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(Sheet(*single, {char16_t{255}}, 16, 16));
    EXPECT_EQ(clamped->GetNumRows(), 16u);
    EXPECT_EQ(BytesOf(*clamped), BytesOf(*single));

    const auto printable = MakeImage(e_sf_A8R8G8B8, 0, 0);
    // Both ends are included: 127 - 32 + 1 = 96 glyphs, and the 6 rows of 16 pixels are 96 pixels
    // high.
    ASSERT_TRUE(GenerateFontGlyphsAscii(*printable, 32, 127, "DejaVu Sans Mono", false, false, 16,
                                        16, 1.0f, 0, 0, 0, 0, true, false, false));
    EXPECT_EQ(printable->GetNumRows(), 96u); // 96 glyphs in 6 rows
}

TEST_F(GdiplusBridges, RefusedRequestsLeaveTheOutput)
{
    const auto output = MakeImage(e_sf_L8, 2, 2, {1, 2, 3, 4});
    // More codes than the first request asks for, so the count is what gets refused and not a
    // short array.
    const std::vector<char16_t> codes = Codes(70000);
    // Starts as true, so the first false must come from the call.
    bool result = true;
    // More glyphs than a 16-bit count holds: refused before anything is drawn.
    EXPECT_EQ(CheckMessages(
                  [&]
                  {
                      result = GenerateFontGlyphs(*output, 65536, codes.data(), "DejaVu Sans Mono",
                                                  false, false, 256, 1, 1.0f, 0, 0, 0, 0, true,
                                                  false, false);
                  }),
              Asserted({"Invalid argument."}));
    EXPECT_FALSE(result);
    EXPECT_EQ(CheckMessages([&] { result = Sheet(*output, {}, 16, 16); }),
              Asserted({"Invalid argument."}));
    EXPECT_FALSE(result);
    EXPECT_EQ(CheckMessages(
                  [&]
                  {
                      result =
                          GenerateFontGlyphs(*output, 3, nullptr, "DejaVu Sans Mono", false, false,
                                             16, 16, 1.0f, 0, 0, 0, 0, true, false, false);
                  }),
              Asserted({"Invalid argument."}));
    EXPECT_FALSE(result);
    // A sheet wider than the painting layer draws.
    EXPECT_FALSE(Sheet(*output, Codes(3), 3, 20000));
    // One comparison after four refusals: neither the size checks nor the failed painting may have
    // touched the output.
    EXPECT_EQ(BytesOf(*output), (Bytes{1, 2, 3, 4}));

    // No handler from A8R8G8B8 into the output's format.
    const auto raw = MakeImage(Raw(4), 1, 1, {5, 6, 7, 8});
    EXPECT_FALSE(Sheet(*raw, Codes(2), 2, 8));
    EXPECT_EQ(BytesOf(*raw), (Bytes{5, 6, 7, 8}));

    // A font of no size cannot be made.
    try
    {
        // The last argument is the size factor, 0 here. This failure is thrown, not returned as
        // false, and the output must survive it just the same.
        Sheet(*output, Codes(2), 2, 8, true, false, false, 0.0f, 0.0f);
        ADD_FAILURE() << "no exception";
    }
    catch (const SystemResourceException& e)
    {
        EXPECT_EQ(e.GetMessage(), "Failed to create gdiplus-font.");
    }
    EXPECT_EQ(BytesOf(*output), (Bytes{1, 2, 3, 4}));
}

TEST_F(GdiplusBridges, UnknownFamiliesFallBackToMonospace)
{
    const std::vector<char16_t> codes = Codes(4);
    const auto fallback = MakeImage(e_sf_A8R8G8B8, 0, 0);
    // Bold and italic are asked for, yet the sheet must equal the regular monospace one below: the
    // fallback drops the style along with the family.
    ASSERT_TRUE(GenerateFontGlyphs(*fallback, 4, codes.data(), "No Such Family 7311", true, true, 4,
                                   16, 1.0f, 0, 0, 0, 0, true, false, false));
    const auto monospace = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(GenerateFontGlyphs(*monospace, 4, codes.data(),
                                   paint::FontFamily::GenericMonospace().GetName(), false, false, 4,
                                   16, 1.0f, 0, 0, 0, 0, true, false, false));
    EXPECT_EQ(BytesOf(*fallback), BytesOf(*monospace));

    // A style the family lacks falls back as well.
    const auto noItalic = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(GenerateFontGlyphs(*noItalic, 4, codes.data(), "DejaVu Math TeX Gyre", false, true,
                                   4, 16, 1.0f, 0, 0, 0, 0, true, false, false));
    EXPECT_EQ(BytesOf(*noItalic), BytesOf(*monospace));
}

TEST_F(GdiplusBridges, AGlyphSheetAsAPicture)
{
    const auto sheet = MakeImage(e_sf_A8R8G8B8, 0, 0);
    ASSERT_TRUE(GenerateFontGlyphsAscii(*sheet, 32, 127, "DejaVu Sans Mono", false, false, 16, 16,
                                        1.0f, 0, 0, 0, 0, true, false, false));
    WriteOpaquePicture(*sheet, "glyphsheet");

    // Every printable code leaves ink in its own cell; the blank leaves none
    // (the delete code shows the font's missing-glyph box).
    for (unsigned int k = 0; k < 96; ++k)
        EXPECT_EQ(GlyphInk(*sheet, 16, 16, k).Empty(), k == 0) << 32 + k;
    // Shapes land where they belong: '_' low, '^' high, '-' in the middle.
    EXPECT_GE(GlyphInk(*sheet, 16, 16, '_' - 32).top % 16, 11);
    // The remainder by 16 turns a sheet row into a row inside the cell. '^' is glyph 94 - 32 = 62,
    // in the fourth row of cells, so its sheet rows start at 48.
    EXPECT_LE(GlyphInk(*sheet, 16, 16, '^' - 32).bottom % 16, 8);
    const Box dash = GlyphInk(*sheet, 16, 16, '-' - 32);
    EXPECT_GT(dash.top % 16, 4);
    EXPECT_LT(dash.bottom % 16, 12);
}

} // namespace
} // namespace quillomard
