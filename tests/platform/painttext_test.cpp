/*
 * Checks how font families are found and where drawn text leaves its ink. A family name leads to
 * an installed face, sometimes one standing in for it; a Font built on a family without a face is
 * invalid and draws nothing. The layout tests draw white text on a fresh black bitmap through
 * DrawAlone and judge the box that InkBox finds, not the exact shapes. The named Liberation and
 * DejaVu fonts must be installed for the expectations to hold.
 */
#include "platform/paint/graphics.h"
#include "platform/paint/pngfile.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace quillomard::platform::paint
{
namespace
{

const Color kBlack = Color::Rgb(0, 0, 0);
const Color kWhite = Color::Rgb(255, 255, 255);

std::string PicturePath(const std::string& name)
{
    // The paint_ prefix and the folder are shared with the tests of shapes and bitmaps, so a
    // picture name must not be used in both places or one overwrites the other.
    return std::string(quillomard::testing_support::kTestBinaryDir) + "/paint_" + name + ".png";
}

struct Box
{
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left; }
    // The sides are inclusive pixel numbers, so 1 is added: ink from 20 to 279 is centred on 150.
    double CentreX() const { return (left + right + 1) / 2.0; }
    double CentreY() const { return (top + bottom + 1) / 2.0; }
};

// Any difference from the background counts, so faint pixels at smoothed edges belong to the box.
// Without ink the box keeps right at -1 and is empty.
Box InkBox(const Bitmap& bitmap, Color background)
{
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

// The text drawn alone on black; the ink box of what it left.
Box DrawAlone(const std::string& text, const Font& font, const RectF& layout,
              const TextFormat& format, const std::string& picture = std::string())
{
    // Large enough for all the layouts used here; the lowest ends at row 115. Ink that is cut off
    // was therefore cut by its layout, not by the bitmap.
    Bitmap bitmap(300, 120);
    Graphics g(bitmap);
    g.Clear(kBlack);
    g.DrawString(text, font, layout, format, Brush(kWhite));
    // Without a picture name no file is written.
    if (!picture.empty())
        WritePng(bitmap, PicturePath(picture));
    return InkBox(bitmap, kBlack);
}

TEST(PaintText, FamiliesAndTheirStandIns)
{
    struct Case
    {
        const char* name;
        const char* faceFamily; // empty: not installed
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
        {"Liberation Sans", "Liberation Sans"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"DejaVu Sans Mono", "DejaVu Sans Mono"},
        {"No Such Family 4711", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        const FontFamily family(c.name);
        // GetName gives back the name as it was asked for, "arial" included, while GetFaceFamily
        // tells which family was really found.
        EXPECT_EQ(family.GetName(), c.name);
        EXPECT_EQ(family.IsInstalled(), *c.faceFamily != '\0') << c.name;
        EXPECT_EQ(IsFontFamilyInstalled(c.name), family.IsInstalled()) << c.name;
        EXPECT_EQ(family.GetFaceFamily(), c.faceFamily) << c.name;
        // An uninstalled family makes the Font invalid, whatever its size. A size of 0 does the
        // same below for an installed one.
        EXPECT_EQ(Font(family, 16.0f).IsValid(), family.IsInstalled()) << c.name;
    }
    EXPECT_FALSE(Font(FontFamily("Arial"), 0.0f).IsValid());

    for (const FontFamily& generic : {FontFamily::GenericSansSerif(), FontFamily::GenericSerif(),
                                      FontFamily::GenericMonospace()})
    {
        EXPECT_TRUE(generic.IsInstalled()) << generic.GetName();
        // The generic families carry the name of a real face, not of an alias that leads to one.
        EXPECT_EQ(generic.GetName(), generic.GetFaceFamily());
        EXPECT_TRUE(IsFontFamilyInstalled(generic.GetName())) << generic.GetName();
    }
}

TEST(PaintText, InstalledNamesAreSortedOnceEach)
{
    // The old entry must disappear: the call replaces the list instead of adding to it.
    std::vector<std::string> names{"stale"};
    GetInstalledFontFamilyNames(names);
    for (const char* expected : {"Arial", "Courier New", "Times New Roman", "Liberation Sans",
                                 "DejaVu Sans", "DejaVu Sans Mono"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    EXPECT_EQ(std::find(names.begin(), names.end(), "stale"), names.end());
    auto lower = [](std::string s)
    {
        // The parameter is an unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold.
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    // Strictly less, in lower case, proves two things at once: the names are sorted, and no two
    // are equal or differ in case alone.
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(lower(names[i - 1]), lower(names[i]));
    for (const std::string& name : names)
        EXPECT_TRUE(IsFontFamilyInstalled(name)) << name;
}

TEST(PaintText, InkStaysInItsLayoutRectangle)
{
    const Font font(FontFamily("Arial"), 16.0f);
    const RectF layout{40, 30, 200, 40};
    // The layout covers columns 40 to 239 and rows 30 to 69, so the checks use 240 and 70 as the
    // first values outside.
    const Box box = DrawAlone("Hello, layout!", font, layout, TextFormat{}, "text");
    ASSERT_FALSE(box.Empty());
    EXPECT_GE(box.left, 40);
    EXPECT_GE(box.top, 30);
    EXPECT_LT(box.right, 240);
    EXPECT_LT(box.bottom, 70);
    // A 16-pixel font leaves ink of about cap height and some width.
    EXPECT_GE(box.bottom - box.top, 10);
    EXPECT_GE(box.right - box.left, 60);

    // Text wider and taller than its rectangle is clipped to it.
    const Font large(FontFamily("Arial"), 60.0f);
    const Box clipped = DrawAlone("Wide text that overflows", large, RectF{20, 20, 100, 30},
                                  TextFormat{}, "clipped");
    ASSERT_FALSE(clipped.Empty());
    EXPECT_GE(clipped.left, 20);
    EXPECT_GE(clipped.top, 20);
    // Exactly the last column, 20 + 100 - 1: the text must run right up to the edge and stop
    // there.
    EXPECT_EQ(clipped.right, 119);
    EXPECT_LE(clipped.bottom, 49);
}

TEST(PaintText, AlignmentPlacesTheInk)
{
    const Font font(FontFamily::GenericSansSerif(), 16.0f, FontStyle::e_bold);
    const RectF layout{20, 10, 260, 100};
    const std::string text = "Aligned";
    // Half of 260 and of 100 added to the corner puts the middle at (150, 60).
    const double centreX = layout.x + layout.width / 2;
    const double centreY = layout.y + layout.height / 2;
    using A = TextAlignment;

    const Box nearNear = DrawAlone(text, font, layout, TextFormat{A::e_near, A::e_near});
    const Box centre =
        DrawAlone(text, font, layout, TextFormat{A::e_center, A::e_center}, "centre");
    const Box farFar = DrawAlone(text, font, layout, TextFormat{A::e_far, A::e_far});
    for (const Box& box : {nearNear, centre, farFar})
        ASSERT_FALSE(box.Empty());
    // One less than the pixel width, which is enough for comparing. Alignment may move the text
    // but must not change its shape.
    const int width = nearNear.right - nearNear.left;
    EXPECT_EQ(centre.right - centre.left, width);
    EXPECT_EQ(farFar.right - farFar.left, width);

    // The few pixels allowed here are for the blank space around the letters inside their cells,
    // since the layout places cells, not ink.
    EXPECT_LE(nearNear.left - layout.x, 3);
    EXPECT_LE(nearNear.top - layout.y, 6);
    EXPECT_NEAR(centre.CentreX(), centreX, 2.0);
    EXPECT_NEAR(centre.CentreY(), centreY, 3.0);
    // The last column of the layout is 20 + 260 - 1 = 279, and the last row is 10 + 100 - 1 = 109.
    EXPECT_LE(layout.x + layout.width - 1 - farFar.right, 3);
    EXPECT_LE(layout.y + layout.height - 1 - farFar.bottom, 6);
    EXPECT_GT(farFar.top, centre.top);
}

TEST(PaintText, LinesBreakAtLineFeedsAndWrapAtBlanks)
{
    const Font font(FontFamily("Courier New"), 16.0f);
    // Columns 10 to 129, too narrow for the 23 characters of the text on one line.
    const RectF narrow{10, 5, 120, 110};
    const std::string text = "one two three four five";
    const Box single = DrawAlone(text, font, narrow, TextFormat{});
    TextFormat wrapping;
    wrapping.wrap = true;
    const Box wrapped = DrawAlone(text, font, narrow, wrapping, "wrapped");
    const Box twoLines = DrawAlone("one\ntwo", font, narrow, TextFormat{});
    ASSERT_FALSE(single.Empty());
    ASSERT_FALSE(wrapped.Empty());
    EXPECT_LT(single.bottom - single.top, 16);
    EXPECT_LE(single.right, 129);
    // The cut can fall into the gap between two letters, so the ink need not reach column 129
    // itself.
    EXPECT_GE(single.right, 125) << "one clipped line";
    EXPECT_GE(wrapped.bottom - wrapped.top, 40) << "three lines or more";
    // Wrapped lines end before the last column; ink in it would suggest a line that was cut
    // instead of wrapped.
    EXPECT_LT(wrapped.right, 129);
    EXPECT_GE(twoLines.bottom - twoLines.top, 20);

    // A word wider than the line breaks between characters.
    const Box broken = DrawAlone("abcdefghijklmnopqrstuvwxyz", font, narrow, wrapping);
    // The word has no blank to wrap at, so ink at least 31 rows high shows that it was split over
    // several lines.
    EXPECT_GE(broken.bottom - broken.top, 30);
    EXPECT_LT(broken.right, 129);
}

TEST(PaintText, WideTextAndBadInput)
{
    const Font font(FontFamily("Arial"), 16.0f);
    const RectF layout{0, 0, 300, 120};
    Bitmap bitmap(300, 120);
    Graphics g(bitmap);
    g.Clear(kBlack);
    g.DrawString(std::u16string(u"\u00C4rger"), font, layout, TextFormat{}, Brush(kWhite));
    EXPECT_FALSE(InkBox(bitmap, kBlack).Empty());

    // Starts from black again, so that the one check after the next four calls covers them all.
    g.Clear(kBlack);
    // 0xC3 opens a two-byte UTF-8 character and "(" cannot continue it. The whole string is
    // refused, its readable letters too.
    g.DrawString(std::string("bad \xC3("), font, layout, TextFormat{}, Brush(kWhite));
    // Half of a surrogate pair on its own is not valid UTF-16, so nothing is drawn.
    g.DrawString(std::u16string(1, u'\xD800'), font, layout, TextFormat{}, Brush(kWhite));
    g.DrawString("nothing", Font(FontFamily("No Such Family 4711"), 16.0f), layout, TextFormat{},
                 Brush(kWhite));
    // A layout of width 0 has no room for ink.
    g.DrawString("empty", font, RectF{0, 0, 0, 20}, TextFormat{}, Brush(kWhite));
    EXPECT_TRUE(InkBox(bitmap, kBlack).Empty());
    // The painter still works after refusing them.
    g.DrawString("ok", font, layout, TextFormat{}, Brush(kWhite));
    EXPECT_FALSE(InkBox(bitmap, kBlack).Empty());
}

// Painters on several threads share the loaded faces and give the same pictures.
TEST(PaintText, ThreadsPaintTextAlike)
{
    constexpr int kThreads = 4;
    // Sized before any thread starts and not changed afterwards, so the reference each thread
    // holds to its own picture stays good.
    std::vector<Bitmap> pictures(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(
            [&picture = pictures[i]]
            {
                for (int round = 0; round < 20; ++round)
                {
                    picture.Resize(160, 40);
                    Graphics g(picture);
                    g.Clear(kBlack);
                    // Odd rounds use Courier New and every third is bold, so the threads keep
                    // switching between faces while sharing them.
                    const Font font(round % 2 ? FontFamily("Courier New")
                                              : FontFamily::GenericSansSerif(),
                                    16.0f, round % 3 ? FontStyle::e_regular : FontStyle::e_bold);
                    g.DrawString("Threads " + std::to_string(round), font, RectF{0, 0, 160, 40},
                                 TextFormat{TextAlignment::e_center, TextAlignment::e_center},
                                 Brush(kWhite));
                }
            });
    // All threads are joined before the first comparison, since they write to the pictures until
    // they end.
    for (std::thread& thread : threads)
        thread.join();
    // Each round paints over the one before, so what is compared is "Threads 19" in regular
    // Courier New.
    for (int i = 1; i < kThreads; ++i)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(pictures[i].GetPixel(x, y), pictures[0].GetPixel(x, y)) << x << "," << y;
    // Blank pictures would be alike too, so one of them must hold ink.
    EXPECT_FALSE(InkBox(pictures[0], kBlack).Empty());
}

} // namespace
} // namespace quillomard::platform::paint
