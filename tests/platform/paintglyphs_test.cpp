// What glyph sheets and test images need of the painting layer: locks over a
// caller's block, compositing modes, text rendering hints, the faces a family
// really has and each face's design metrics.
#include "platform/paint/graphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillomard::platform::paint
{
namespace
{

// Describes the caller's words as a top-down block with the first row at scan0. Nothing is copied,
// so the vector must outlive the lock and keep its storage.
BitmapData BlockOf(std::vector<std::uint32_t>& words, unsigned int width, unsigned int height)
{
    BitmapData data;
    data.width = width;
    data.height = height;
    data.stride = static_cast<int>(4 * width);
    data.pixelFormat = PixelFormat32bppARGB;
    data.scan0 = words.data();
    return data;
}

TEST(PaintLocks, ReadAndWriteThroughTheCallersBlock)
{
    Bitmap bitmap(2, 2);
    bitmap.SetPixel(0, 0, Color::Argb(128, 255, 255, 0));
    bitmap.SetPixel(1, 1, Color::Argb(255, 1, 2, 3));

    // A filler that differs from all four pixels, so a word the lock failed to write would show.
    std::vector<std::uint32_t> words(4, 0xDEADBEEFu);
    BitmapData data = BlockOf(words, 2, 2);
    ASSERT_TRUE(bitmap.LockBits(ImageLockModeRead | ImageLockModeUserInputBuf, data));
    EXPECT_TRUE(bitmap.IsLocked());
    // The block is already filled while the lock is held. It has straight alpha: the
    // half-transparent yellow keeps 0xFF in red and green instead of being scaled to 0x80.
    EXPECT_EQ(words, (std::vector<std::uint32_t>{0x80FFFF00u, 0, 0, 0xFF010203u}));
    words[1] = 0xFFFFFFFFu;
    EXPECT_TRUE(bitmap.UnlockBits(data));
    EXPECT_EQ(bitmap.GetPixel(1, 0), Color::Argb(0, 0, 0, 0)); // read only: not written back

    // Write: the bitmap takes the block at the unlock, straight alpha in.
    ASSERT_TRUE(bitmap.LockBits(ImageLockModeWrite | ImageLockModeUserInputBuf, data));
    words = {0x40FF0000u, 0xFFFFFFFFu, 0x00123456u, 0x01FFFFFFu};
    // The bitmap still shows its old pixel although the block has changed; the new words arrive
    // with UnlockBits.
    EXPECT_EQ(bitmap.GetPixel(1, 0), Color::Argb(0, 0, 0, 0));
    EXPECT_TRUE(bitmap.UnlockBits(data));
    EXPECT_EQ(bitmap.GetPixel(0, 0), Color::Argb(0x40, 255, 0, 0));
    EXPECT_EQ(bitmap.GetPixel(1, 0), Color::Argb(255, 255, 255, 255));
    // Word 2 had alpha 0 and colour 0x123456. The colour is lost with the alpha, so the pixel
    // reads as transparent black, while white at alpha 1 below keeps its colour.
    EXPECT_EQ(bitmap.GetPixel(0, 1), Color::Argb(0, 0, 0, 0));
    EXPECT_EQ(bitmap.GetPixel(1, 1), Color::Argb(1, 255, 255, 255));

    // A bottom-up block: row 0 is the last row in memory.
    std::vector<std::uint32_t> upward(4, 0);
    BitmapData bottomUp = BlockOf(upward, 2, 2);
    // Row 0 starts at word 2, and a stride of -8 bytes steps back over two pixels, so row 1 lands
    // in words 0 and 1.
    bottomUp.scan0 = upward.data() + 2;
    bottomUp.stride = -8;
    ASSERT_TRUE(bitmap.LockBits(ImageLockModeRead | ImageLockModeUserInputBuf, bottomUp));
    EXPECT_TRUE(bitmap.UnlockBits(bottomUp));
    EXPECT_EQ(upward[2], 0x40FF0000u);
    EXPECT_EQ(upward[0], 0u);

    // Resizing drops a lock without writing.
    ASSERT_TRUE(bitmap.LockBits(ImageLockModeWrite | ImageLockModeUserInputBuf, data));
    // After the resize the lock is gone, so the unlock that follows must fail and must not copy a
    // 2 by 2 block into a 1 by 1 bitmap.
    EXPECT_TRUE(bitmap.Resize(1, 1));
    EXPECT_FALSE(bitmap.IsLocked());
    EXPECT_FALSE(bitmap.UnlockBits(data));
    Bitmap empty;
    // An empty bitmap has no pixels to lock, so the request is refused.
    EXPECT_FALSE(empty.LockBits(ImageLockModeRead | ImageLockModeUserInputBuf, data));
}

TEST(PaintCompositing, SourceCopyReplacesAlphaAndSourceOverBlends)
{
    Bitmap bitmap(4, 1);
    Graphics graphics(bitmap);
    graphics.Clear(Color::Rgb(255, 0, 0));
    EXPECT_EQ(graphics.GetCompositingMode(), CompositingMode::e_source_over);
    const Brush halfBlue(Color::Argb(128, 0, 0, 255));
    // Source-over at alpha 128 leaves 127/255 of the red and adds 128/255 of blue; the target was
    // opaque and stays so.
    graphics.FillRectangle(halfBlue, {0, 0, 2, 1});
    graphics.SetCompositingMode(CompositingMode::e_source_copy);
    // Source-copy stores the brush's colour as it is, so alpha 128 replaces the red's 255 instead
    // of blending with it.
    graphics.FillRectangle(halfBlue, {2, 0, 1, 1});
    // Even alpha 0 is written in this mode and wipes the red. The 9s do not survive, because
    // colour is not kept at alpha 0.
    graphics.FillRectangle(Brush(Color::Argb(0, 9, 9, 9)), {3, 0, 1, 1});

    const Color over = bitmap.GetPixel(0, 0);
    EXPECT_EQ(over.a, 255);
    EXPECT_NEAR(over.r, 127, 1);
    EXPECT_NEAR(over.b, 128, 1);
    EXPECT_EQ(bitmap.GetPixel(2, 0), Color::Argb(128, 0, 0, 255));
    EXPECT_EQ(bitmap.GetPixel(3, 0), Color::Argb(0, 0, 0, 0));
}

// Every alpha value that text leaves on transparent black.
std::vector<int> TextAlphas(TextRenderingHint hint)
{
    // The bitmap is not cleared first: it starts transparent, so with a solid white brush each
    // pixel's alpha is the share of it that the text covers.
    Bitmap bitmap(40, 24);
    Graphics graphics(bitmap);
    graphics.SetTextRenderingHint(hint);
    TextFormat centred;
    centred.horizontal = TextAlignment::e_center;
    centred.vertical = TextAlignment::e_center;
    graphics.DrawString(u"@", Font(FontFamily("DejaVu Sans"), 18.0f), {0, 0, 40, 24}, centred,
                        Brush(Color::Rgb(255, 255, 255)));
    // One flag for each possible alpha. Walking them from 0 to 255 afterwards gives a sorted list
    // without repeats, which can be compared directly.
    std::vector<int> seen(256, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            seen[bitmap.GetPixel(x, y).a] = 1;
    std::vector<int> alphas;
    for (int a = 0; a < 256; ++a)
        if (seen[a])
            alphas.push_back(a);
    return alphas;
}

TEST(PaintTextHints, OneBitPerPixelOrGreyLevels)
{
    // Fully on or fully off, with 0 coming from the pixels around the sign. Smoothed edges must
    // instead give more than eight different values.
    EXPECT_EQ(TextAlphas(TextRenderingHint::e_single_bit_per_pixel_grid_fit),
              (std::vector<int>{0, 255}));
    EXPECT_GT(TextAlphas(TextRenderingHint::e_antialias).size(), 8u);
    EXPECT_GT(TextAlphas(TextRenderingHint::e_system_default).size(), 8u);
}

TEST(PaintFaces, StylesCountOnlyForRealFaces)
{
    struct Case
    {
        const char* family;
        FontStyle style;
        bool available;
    };
    // The maths family has a regular face alone, so its bold and italic rows must be false: a
    // style that would have to be imitated does not count. An unknown family has no style at all.
    const Case cases[] = {
        {"DejaVu Sans", FontStyle::e_regular, true},
        {"DejaVu Sans", FontStyle::e_bold, true},
        {"DejaVu Sans", FontStyle::e_italic, true}, // an oblique face
        {"DejaVu Sans", FontStyle::e_bold_italic, true},
        {"Times New Roman", FontStyle::e_bold_italic, true}, // through its stand-in
        {"DejaVu Math TeX Gyre", FontStyle::e_regular, true},
        {"DejaVu Math TeX Gyre", FontStyle::e_bold, false},
        {"DejaVu Math TeX Gyre", FontStyle::e_italic, false},
        {"DejaVu Math TeX Gyre", FontStyle::e_bold_italic, false},
        {"No Such Family 7311", FontStyle::e_regular, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontFamily(c.family).IsStyleAvailable(c.style), c.available)
            << c.family << " " << static_cast<int>(c.style);
    EXPECT_TRUE(FontFamily::GenericMonospace().IsStyleAvailable(FontStyle::e_bold));
}

TEST(PaintFaces, DesignMetricsComeFromTheFontFile)
{
    struct Case
    {
        const char* family;
        FontStyle style;
        // In the font's own design units, of which emHeight make up one em. A cell may be far
        // taller than that: 2408 + 1858 against an em of 1000.
        unsigned int emHeight, ascent, descent;
    };
    // The figures are compared exactly, so they hold for the font files installed on the test
    // machine. Courier New reports those of the face standing in for it.
    const Case cases[] = {
        {"DejaVu Sans Mono", FontStyle::e_regular, 2048, 1901, 483},
        {"Courier New", FontStyle::e_regular, 2048, 1705, 615},
        {"Liberation Serif", FontStyle::e_bold, 2048, 1825, 443},
        // The Windows cell where it differs from the horizontal header.
        {"Liberation Sans Narrow", FontStyle::e_regular, 2048, 1888, 431},
        {"DejaVu Math TeX Gyre", FontStyle::e_regular, 1000, 2408, 1858},
        {"No Such Family 7311", FontStyle::e_regular, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.family);
        // An unknown family yields zeros, not an error, so a caller that divides by emHeight has
        // to check it first.
        const FontDesignMetrics metrics = FontFamily(c.family).GetDesignMetrics(c.style);
        EXPECT_EQ(metrics.emHeight, c.emHeight);
        EXPECT_EQ(metrics.cellAscent, c.ascent);
        EXPECT_EQ(metrics.cellDescent, c.descent);
    }
}

} // namespace
} // namespace quillomard::platform::paint
