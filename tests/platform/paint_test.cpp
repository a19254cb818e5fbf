/*
 * Paints small pictures and compares them pixel by pixel with what fills, pens, gradients, alpha
 * blending, bitmap copies and PNG files should give. A Graphics paints either on a Bitmap, which
 * holds its own pixels, or on a PixelBuffer, a view of words that belong to the caller. Tests that
 * paint on a PixelBuffer let the Graphics go out of scope before they read the words. Expected
 * values follow from one rule: a pixel is judged at its centre, half a unit in from its corner.
 */
#include "platform/paint/graphics.h"
#include "platform/paint/pngfile.h"
#include "platform/paint/startup.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace quillomard::platform::paint
{
namespace
{

const Color kBlack = Color::Rgb(0, 0, 0);
const Color kWhite = Color::Rgb(255, 255, 255);
const Color kRed = Color::Rgb(255, 0, 0);

// Pictures land beside the test programs, so a person can look at them.
std::string PicturePath(const std::string& name)
{
    return std::string(quillomard::testing_support::kTestBinaryDir) + "/paint_" + name + ".png";
}

// A straight-alpha buffer that owns its words, with a chosen row padding.
struct OwnedBuffer
{
    // The padding words count in the stride but not in the width: width 3 with one padding word
    // gives rows of 16 bytes.
    OwnedBuffer(unsigned int width, unsigned int height, unsigned int padWords = 0,
                bool opaque = false)
        : words((width + padWords) * height, 0u)
    {
        // The view points into words, so words must not be reallocated while it is in use, and a
        // copy of this struct would still view the words of the first.
        view = PixelBuffer{words.data(), width, height, 4u * (width + padWords), opaque};
    }
    std::vector<std::uint32_t> words;
    PixelBuffer view;
};

// The smallest box around every pixel that is not the background; empty
// (right < left) when there is none.
struct Box
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left; }
    // Right and bottom are the last inked pixels, not one past them, hence the 1: columns 9 to 31
    // have their centre at 20.5.
    double CentreX() const { return (left + right + 1) / 2.0; }
    double CentreY() const { return (top + bottom + 1) / 2.0; }
};

Box InkBox(const Bitmap& bitmap, Color background)
{
    // Starts inside out, so the first inked pixel sets all four sides; if there is none, right
    // stays -1 and the box is empty.
    Box box{static_cast<int>(bitmap.GetWidth()), static_cast<int>(bitmap.GetHeight()), -1, -1};
    for (int y = 0; y < static_cast<int>(bitmap.GetHeight()); ++y)
        for (int x = 0; x < static_cast<int>(bitmap.GetWidth()); ++x)
            if (bitmap.GetPixel(x, y) != background)
            {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

TEST(Paint, ColorWordsAndStraightPixels)
{
    const Color c = Color::FromArgb(0x80FF4020);
    EXPECT_EQ(c, Color::Argb(0x80, 0xFF, 0x40, 0x20));
    EXPECT_EQ(c.ToArgb(), 0x80FF4020u);

    OwnedBuffer buffer(3, 2, 1);
    buffer.view.SetPixel(2, 1, c);
    // Rows are four words long with the padding, so pixel (2, 1) is word 6; counting three words
    // to a row would give 5.
    EXPECT_EQ(buffer.words[1 * 4 + 2], 0x80FF4020u);
    EXPECT_EQ(buffer.view.GetPixel(2, 1), c);
    // Column 3 exists in memory as padding but is outside the picture, so it reads as transparent
    // black.
    EXPECT_EQ(buffer.view.GetPixel(3, 0), Color::Argb(0, 0, 0, 0)); // outside
    buffer.view.SetPixel(-1, 0, c);                                 // ignored

    OwnedBuffer opaque(1, 1, 0, true);
    // The top byte is 0, yet the pixel must read as alpha 255, because an opaque buffer's alpha
    // byte carries no meaning.
    opaque.words[0] = 0x00123456;
    EXPECT_EQ(opaque.view.GetPixel(0, 0), Color::Rgb(0x12, 0x34, 0x56));
}

TEST(Paint, InvalidTargetsPaintNothing)
{
    std::uint32_t word = 0x11223344;
    // Two pixels need 8 bytes but the stride is 4. The next buffer has no memory, and the last is
    // one pixel over the side limit with a stride that fits, so that the limit alone makes it
    // invalid.
    const PixelBuffer badStride{&word, 2, 1, 4};
    const PixelBuffer noPixels{nullptr, 2, 2, 8};
    const PixelBuffer tooWide{&word, kMaxPixelBufferSide + 1, 1, 4u * (kMaxPixelBufferSide + 1)};
    for (const PixelBuffer& buffer : {badStride, noPixels, tooWide})
    {
        EXPECT_FALSE(buffer.IsValid());
        Graphics g(buffer);
        EXPECT_FALSE(g.IsValid());
        // Calls on an invalid Graphics must do nothing. Both buffers that have memory point at the
        // single variable word, so the check after the loop would show a write to it.
        g.Clear(kRed);
        g.FillRectangle(Brush(kRed), RectF{0, 0, 2, 1});
    }
    EXPECT_EQ(word, 0x11223344u);

    // A size over the limit leaves the bitmap empty, and a Graphics on an empty bitmap is invalid
    // too.
    Bitmap refused(kMaxPixelBufferSide + 1, 1);
    EXPECT_TRUE(refused.IsEmpty());
    Graphics g(refused);
    EXPECT_FALSE(g.IsValid());
}

TEST(Paint, FillsCoverWholePixelsAndOutlinesLieOnPixelCentres)
{
    // Three padding words make the stride differ from the width, so painting that ignored the
    // stride would land in the wrong columns.
    OwnedBuffer buffer(20, 12, 3);
    {
        Graphics g(buffer.view);
        ASSERT_TRUE(g.IsValid());
        g.Clear(kBlack);
        g.FillRectangle(Brush(kWhite), RectF{2, 3, 4, 5});
        // A 1-pixel outline of (0, 0, w - 1, h - 1) is the outermost ring.
        g.DrawRectangle(Pen(kRed), RectF{0, 0, 19, 11});
    }
    WritePng(buffer.view, PicturePath("outline"));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const bool ring = x == 0 || y == 0 || x == 19 || y == 11;
            // RectF{2, 3, 4, 5} is x, y, width and height: it covers columns 2 to 5 and rows 3 to
            // 7, with the far edges left out.
            const bool filled = x >= 2 && x < 6 && y >= 3 && y < 8;
            const Color expected = ring ? kRed : filled ? kWhite : kBlack;
            EXPECT_EQ(buffer.view.GetPixel(x, y), expected) << x << "," << y;
        }
}

TEST(Paint, WidePensCentreOnTheirPath)
{
    Bitmap bitmap(30, 30);
    Graphics g(bitmap);
    g.Clear(kBlack);
    g.DrawRectangle(Pen(kWhite, 3.0f), RectF{10, 10, 10, 10});
    g.DrawLine(Pen(kRed, 3.0f), PointF{2, 26}, PointF{27, 26});
    // Each side of the square is three pixels thick, centred on rows/columns 10 and 20.
    for (int i : {9, 10, 11, 19, 20, 21})
    {
        // Column 15 crosses the top and bottom sides of the square and row 15 the left and right
        // ones.
        EXPECT_EQ(bitmap.GetPixel(15, i), kWhite) << i;
        EXPECT_EQ(bitmap.GetPixel(i, 15), kWhite) << i;
    }
    // The nearest pixels beside the strokes: 8 and 22 lie outside the square, 12 and 18 inside it.
    for (int i : {8, 12, 18, 22})
    {
        EXPECT_EQ(bitmap.GetPixel(15, i), kBlack) << i;
        EXPECT_EQ(bitmap.GetPixel(i, 15), kBlack) << i;
    }
    for (int y = 24; y <= 28; ++y)
        EXPECT_EQ(bitmap.GetPixel(15, y), y >= 25 && y <= 27 ? kRed : kBlack) << y;
}

TEST(Paint, VerticalGradientRunsFromTopToBottomColour)
{
    Bitmap bitmap(8, 300);
    Graphics g(bitmap);
    g.Clear(kRed);
    // The gradient spans rows 20 to 276; above and below it the end colours go on.
    g.FillRectangle(Brush::VerticalGradient(20, 276, kBlack, kWhite), RectF{0, 10, 8, 280});
    WritePng(bitmap, PicturePath("gradient"));
    // The rectangle covers rows 10 to 289, so rows 9 and 290 keep the background. Rows 10 and 289
    // are filled but lie beyond the gradient's span, so they take its end colours.
    EXPECT_EQ(bitmap.GetPixel(0, 9), kRed);
    EXPECT_EQ(bitmap.GetPixel(0, 290), kRed);
    EXPECT_EQ(bitmap.GetPixel(3, 10), kBlack);
    EXPECT_EQ(bitmap.GetPixel(3, 289), kWhite);
    int previous = -1;
    for (int y = 20; y < 276; ++y)
    {
        const Color c = bitmap.GetPixel(0, y);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_EQ(bitmap.GetPixel(7, y), c) << "rows are uniform";
        EXPECT_GE(c.r, previous) << y;
        // The colour belongs to the row's centre: row 20 is half a row into 256, giving about 0.5,
        // and row 148 gives 128.5 * 255 / 256 = 128.
        EXPECT_NEAR(c.r, (y - 20 + 0.5) * 255.0 / 256.0, 1.5) << y;
        previous = c.r;
    }
}

TEST(Paint, FilledTriangleKeepsToItsEdges)
{
    Bitmap bitmap(40, 40);
    Graphics g(bitmap);
    g.Clear(kBlack);
    // The log window's size gadget: the lower right half of a square.
    g.FillTriangle(Brush(kWhite), PointF{8, 32}, PointF{32, 32}, PointF{32, 8});
    WritePng(bitmap, PicturePath("triangle"));
    EXPECT_EQ(bitmap.GetPixel(30, 30), kWhite);
    // The diagonal is the line x + y = 40. This pixel's centre (31.5, 9.5) adds up to 41 and is
    // inside; one row up, (31.5, 8.5) gives exactly 40 and stays out.
    EXPECT_EQ(bitmap.GetPixel(31, 9), kWhite);
    EXPECT_EQ(bitmap.GetPixel(9, 31), kWhite);
    EXPECT_EQ(bitmap.GetPixel(31, 8), kBlack);
    EXPECT_EQ(bitmap.GetPixel(10, 10), kBlack);
    EXPECT_EQ(bitmap.GetPixel(18, 18), kBlack); // just above the diagonal
    EXPECT_EQ(bitmap.GetPixel(32, 20), kBlack); // right of the square
    EXPECT_EQ(bitmap.GetPixel(20, 32), kBlack); // below it
    const Box box = InkBox(bitmap, kBlack);
    // Pixels whose centres lie on the diagonal stay out.
    EXPECT_EQ(box.left, 9);
    EXPECT_EQ(box.top, 9);
    EXPECT_EQ(box.right, 31);
    EXPECT_EQ(box.bottom, 31);
}

TEST(Paint, StraightAlphaSurvivesPainting)
{
    OwnedBuffer buffer(4, 1);
    // One word for each of the four pixels. A longer list could make the vector move its storage
    // and leave the view pointing at the old place.
    buffer.words = {0x00000000u, 0xFF102030u, 0x80FF8000u, 0x00000000u};
    {
        Graphics g(buffer.view);
        // Half-transparent red over transparent black stays half-transparent red.
        g.FillRectangle(Brush(Color::Argb(128, 255, 0, 0)), RectF{0, 0, 1, 1});
        // Opaque blue over the last pixel only.
        g.FillRectangle(Brush(Color::Rgb(0, 0, 255)), RectF{3, 0, 1, 1});
    }
    EXPECT_EQ(buffer.view.GetPixel(0, 0), Color::Argb(128, 255, 0, 0));
    EXPECT_EQ(buffer.words[1], 0xFF102030u); // opaque pixels round-trip exactly
    // No call paints on pixel 2. Its red and green may move by 1 on the way through the painter,
    // its alpha may not.
    const Color half = buffer.view.GetPixel(2, 0);
    EXPECT_EQ(half.a, 0x80);
    EXPECT_NEAR(half.r, 0xFF, 1);
    EXPECT_NEAR(half.g, 0x80, 1);
    EXPECT_EQ(half.b, 0);
    EXPECT_EQ(buffer.view.GetPixel(3, 0), Color::Rgb(0, 0, 255));
}

TEST(Paint, OpaqueBuffersPaintWithoutAlpha)
{
    OwnedBuffer buffer(6, 4, 2, true);
    {
        Graphics g(buffer.view);
        g.Clear(Color::Rgb(10, 20, 30));
        g.FillRectangle(Brush(Color::Argb(128, 255, 255, 255)), RectF{0, 0, 3, 4});
    }
    EXPECT_EQ(buffer.view.GetPixel(5, 3), Color::Rgb(10, 20, 30));
    const Color blended = buffer.view.GetPixel(0, 0);
    EXPECT_EQ(blended.a, 255);
    // White at 128/255 over 10 gives 10 + 245 * 128 / 255 = 133, and over 30 it gives 143. The
    // alpha stays 255 because the target is opaque.
    EXPECT_NEAR(blended.r, 133, 1);
    EXPECT_NEAR(blended.b, 143, 1);
}

TEST(Paint, DrawsPartsOfABackBuffer)
{
    Bitmap back(50, 40);
    {
        Graphics g(back);
        g.Clear(Color::Rgb(0, 0, 200));
        g.FillRectangle(Brush(kWhite), RectF{10, 10, 5, 5});
        g.FillRectangle(Brush(Color::Argb(0, 0, 0, 0)), RectF{0, 0, 1, 1});
    }
    // The fill above blends with alpha 0 and so changes nothing; SetPixel stores the transparent
    // pixel that the second DrawBitmap needs.
    back.SetPixel(0, 0, Color::Argb(0, 0, 0, 0));
    OwnedBuffer window(20, 20, 0, true);
    {
        Graphics g(window.view);
        g.Clear(kRed);
        // The part (8, 8, 10, 10) of the back buffer at (5, 5).
        g.DrawBitmap(back, 5, 5, 8, 8, 10, 10);
        // A transparent pixel of the source leaves the target as it was.
        g.DrawBitmap(back, 0, 0, 0, 0, 1, 1);
    }
    WritePng(window.view, PicturePath("backbuffer"));
    EXPECT_EQ(window.view.GetPixel(0, 0), kRed);
    EXPECT_EQ(window.view.GetPixel(4, 10), kRed);
    // Source pixels land three to the left and up: (8, 8) goes to (5, 5), and the white square at
    // 10 to 14 goes to 7 to 11. The copy ends at 14, so 15 is red again.
    EXPECT_EQ(window.view.GetPixel(5, 5), Color::Rgb(0, 0, 200));
    EXPECT_EQ(window.view.GetPixel(7, 7), kWhite);   // back (10, 10)
    EXPECT_EQ(window.view.GetPixel(11, 11), kWhite); // back (14, 14)
    EXPECT_EQ(window.view.GetPixel(12, 12), Color::Rgb(0, 0, 200));
    EXPECT_EQ(window.view.GetPixel(14, 14), Color::Rgb(0, 0, 200));
    EXPECT_EQ(window.view.GetPixel(15, 15), kRed);
}

TEST(Paint, PngFilesKeepThePixels)
{
    OwnedBuffer buffer(5, 3, 1);
    // Alpha falls by 40 a column, from 255 in column 0 to 95 in column 4, so the picture holds
    // both opaque and translucent pixels.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            buffer.view.SetPixel(x, y,
                                 Color::Argb(static_cast<std::uint8_t>(255 - 40 * x),
                                             static_cast<std::uint8_t>(50 * x),
                                             static_cast<std::uint8_t>(80 * y), 7));
    const std::string path = PicturePath("roundtrip");
    ASSERT_TRUE(WritePng(buffer.view, path));
    Bitmap read;
    ASSERT_TRUE(ReadPng(path, read));
    ASSERT_EQ(read.GetWidth(), 5u);
    ASSERT_EQ(read.GetHeight(), 3u);
    // This buffer has no padding while the one written has a word per row, so the copies must
    // follow each buffer's own stride.
    OwnedBuffer copy(5, 3);
    ASSERT_TRUE(read.CopyTo(copy.view));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const Color expected = buffer.view.GetPixel(x, y);
            const Color actual = copy.view.GetPixel(x, y);
            EXPECT_EQ(actual.a, expected.a);
            // Premultiplied storage rounds the colour of translucent pixels.
            const int slack = expected.a == 255 ? 0 : 255 / expected.a + 1;
            // The lower the alpha, the coarser the stored colour: alpha 95 allows 255 / 95 + 1 =
            // 3, alpha 215 allows 2 and alpha 255 none.
            EXPECT_NEAR(actual.r, expected.r, slack);
            EXPECT_NEAR(actual.g, expected.g, slack);
            EXPECT_NEAR(actual.b, expected.b, slack);
        }

    EXPECT_FALSE(WritePng(buffer.view, "/nonexistent-folder/x.png"));
    EXPECT_FALSE(ReadPng("/nonexistent-folder/x.png", read));
    EXPECT_EQ(read.GetWidth(), 5u) << "a failed read leaves the bitmap";
    // A 4 by 3 target is refused for a 5 by 3 bitmap. The temporary buffer lives until the whole
    // expression ends, so its view is good during the call.
    EXPECT_FALSE(read.CopyTo(OwnedBuffer(4, 3).view));
}

TEST(Paint, StartupsAreCounted)
{
    // Compared against a starting value rather than 0, since other code in the process may hold
    // startups of its own.
    const unsigned int before = GetPaintingStartupCount();
    std::uintptr_t first = 0;
    std::uintptr_t second = 0;
    ASSERT_TRUE(StartupPainting(first));
    ASSERT_TRUE(StartupPainting(second));
    // Zero is never a token for a successful startup here, which lets callers use it for "not
    // started".
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(GetPaintingStartupCount(), before + 2);
    ShutdownPainting(second);
    // Shutting down 0 must not count: after both calls the counter has dropped by one, not two.
    ShutdownPainting(0);
    EXPECT_EQ(GetPaintingStartupCount(), before + 1);
    ShutdownPainting(first);
    EXPECT_EQ(GetPaintingStartupCount(), before);
}

} // namespace
} // namespace quillomard::platform::paint
