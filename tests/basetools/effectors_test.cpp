/*
 * Checks the exact text that the fill, tab, separator, title and caption effectors write, and
 * which of them flush the stream. Single effectors are rendered to a string and compared in a
 * table. Flushing is seen with a ControlledOutputStream, whose target stays empty until the stream
 * is flushed.
 */
#include "basetools/effectors.h"
#include "basetools/outputstream.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace quillomard
{
namespace
{

// Takes the base class, so one insertion operator serves the different effectors.
std::string Render(const OStreamEffector& effector)
{
    std::ostringstream os;
    os << effector;
    return os.str();
}

TEST(Effectors, WriteTheirPieces)
{
    // A centred title is indented by half the free width, rounded down: (10 - 3) / 2 = 3 spaces
    // for "abc" and (5 - 2) / 2 = 1 for "ab". A text as wide as the line or wider gets no indent
    // and is not cut.
    const struct
    {
        std::string written;
        std::string expected;
    } cases[] = {
        {Render(FillEffector(3, '*')), "***"},
        {Render(MakeFillEffector(0, '*')), ""},
        {Render(MakeFillEffector(130, '.')), std::string(130, '.')},
        {Render(TabEffector(2)), "\t\t"},
        {Render(MakeSeparatorLineEffector(5, '-')), "-----\n"},
        {Render(SeparatorLineEffector(0, '-')), "\n"},
        {Render(TitleEffector("abc", 10, '=', true)), "==========\n   abc\n==========\n"},
        {Render(TitleEffector("ab", 5, '=', true)), "=====\n ab\n=====\n"},
        {Render(TitleEffector("abc", 10, '=', false)), "==========\nabc\n==========\n"},
        {Render(TitleEffector("abcdefghij", 10, '=', true)),
         "==========\nabcdefghij\n==========\n"},
        {Render(TitleEffector("abcdefghijkl", 10, '=', true)),
         "==========\nabcdefghijkl\n==========\n"},
        {Render(CaptionEffector("cap", 4, '#', 0)), "####cap####\n"},
        {Render(MakeCaptionEffector("cap", 2, '~', 3)), "~~   cap   ~~\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected);
}

TEST(Effectors, ChainWithInsertionsAndRestyleWithNewTexts)
{
    std::ostringstream os;
    TitleEffector title("", 4, '*', true);
    CaptionEffector caption("", 1, '|', 1);
    // Calling an effector with a text keeps its width, character and padding, so one object can
    // serve for several lines. Both "ab" and "c" are indented by 1 in a line of 4.
    os << "a" << MakeFillEffector(2, '.') << 7 << newline << title("ab") << title("c")
       << caption("x") << caption("yz");
    EXPECT_EQ(os.str(), "a..7\n****\n ab\n****\n****\n c\n****\n| x |\n| yz |\n");

    // Their text is unformatted: a pending width is left to the next insertion.
    std::ostringstream padded;
    // The fill writes its two characters and ignores the width of 6, which then pads "|" with five
    // spaces.
    padded << std::setw(6) << MakeFillEffector(2, 'x') << "|";
    EXPECT_EQ(padded.str(), "xx     |");
}

TEST(Effectors, FailedStreamIgnoresThem)
{
    std::ostringstream os;
    os.setstate(std::ios::failbit);
    os << TitleEffector("t", 3, '-', true) << MakeCaptionEffector("c", 1, '#', 1) << newline;
    EXPECT_EQ(os.str(), "");
}

TEST(Effectors, LinesFlushButNewlineDoesNot)
{
    ControlledOutputStream fanOut;
    std::ostringstream target;
    fanOut.AddOutputTarget(target);

    fanOut << "a" << newline << MakeFillEffector(2, '-') << TabEffector(1);
    // Nothing so far has ended in a flush, so the text is still waiting in the stream.
    EXPECT_EQ(target.str(), "");
    // Ending a separator line flushes, which also passes on the text that was waiting, in its
    // order.
    fanOut << MakeSeparatorLineEffector(2, '=');
    EXPECT_EQ(target.str(), "a\n--\t==\n");
    fanOut << TitleEffector("t", 1, '+', false);
    EXPECT_EQ(target.str(), "a\n--\t==\n+\nt\n+\n");
    fanOut << MakeCaptionEffector("c", 1, '#', 0);
    EXPECT_EQ(target.str(), "a\n--\t==\n+\nt\n+\n#c#\n");
}

} // namespace
} // namespace quillomard
