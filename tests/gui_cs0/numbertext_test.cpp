// The numbers the panes append to their lines: the same text as the base
// tools' ToString and ToStringFix for every form the panes use, numbers that
// are not finite as text, and no allocation once the line has grown.
#include "gui_cs0/numbertext.h"

#include "basetools/stringutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NumberText, FixedAndGeneralFormsReadAsTheBaseToolsWriteThem)
{
    // Chosen for the edges: negative zero, a tiny negative that rounds to zero, a value that
    // carries when rounded, numbers with hundreds of digits, and both infinities.
    const double values[] = {0.0,  -0.0,  0.5,       -0.25,   1234.5678, -1e-9,
                             1e20, 1e300, 0.3333333, 999.995, kInfinity, -kInfinity};
    const struct
    {
        unsigned int width;
        unsigned int precision;
        bool sign;
        bool padAfterSign;
    } forms[] = {{0, 2, false, false},  {12, 4, true, true}, {10, 4, true, true},
                 {7, 2, true, true},    {8, 5, true, true},  {6, 3, true, false},
                 {10, 0, false, false}, {3, 1, false, false}};
    for (double value : values)
    {
        for (const auto& f : forms)
        {
            // The prefix shows that the number is appended and what was already in the line is
            // kept.
            std::string text = "x:";
            AppendFixed(text, value, f.width, f.precision, f.sign, f.padAfterSign);
            EXPECT_EQ(text, "x:" + ToStringFix(value, f.width, f.precision, f.sign, f.padAfterSign))
                << value << " " << f.width << "." << f.precision;
        }
        std::string text;
        AppendGeneral(text, value, 6);
        EXPECT_EQ(text, ToString(value, 0, 6)) << value;
    }
    // Past the buffer the base tools write it: the same text still.
    std::string huge;
    // 301 digits before the point and 400 after it make a text of some 700 characters.
    AppendFixed(huge, 1e300, 0, 400, false, false);
    EXPECT_EQ(huge, ToStringFix(1e300, 0, 400, false, false));
}

TEST(NumberText, ANaNReadsNanWhateverItsSignBit)
{
    // The sign bit may be set or not, yet the text must not show it.
    for (double nan : {kNaN, -kNaN, std::copysign(kNaN, -1.0)})
    {
        std::string text;
        AppendFixed(text, nan, 12, 4, true, true);
        // Padded to width 12 after the sign: one plus, eight spaces and three letters.
        EXPECT_EQ(text, "+        nan");
        text.clear();
        AppendFixed(text, nan, 0, 2, false, false);
        AppendGeneral(text, nan, 6);
        EXPECT_EQ(text, "nannan");
    }
}

TEST(NumberText, IntegersAndFlagsAndNoAllocationOnceTheLineHasGrown)
{
    std::string text;
    // Written as a subtraction because 2147483648 doesn't fit an int, and the lowest int is what
    // is to be passed.
    AppendDecimal(text, -2147483647 - 1);
    text += ' ';
    AppendDecimal(text, 4294967295u);
    text += ' ';
    AppendBool(text, true);
    AppendBool(text, false);
    EXPECT_EQ(text, "-2147483648 4294967295 truefalse");

    // Far more than the longest line needs, so the buffer has no reason to move in the loop.
    text.reserve(64);
    const char* const buffer = text.data();
    for (int line = 0; line < 100; ++line)
    {
        // Assigning into the same string reuses its buffer.
        text.assign("Value: ");
        AppendFixed(text, line * 1.25, 12, 4, true, true);
        AppendGeneral(text, -line * 0.5, 6);
        AppendDecimal(text, line);
    }
    // An unchanged address shows that no append made the string move to new storage.
    EXPECT_EQ(text.data(), buffer);
    EXPECT_EQ(text, "Value: +   123.7500-49.599");
}

} // namespace
