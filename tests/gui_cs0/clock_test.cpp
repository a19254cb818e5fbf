// The clock: its time and date texts from a local time the test sets, the
// right button switching between them through the manager's dispatch, and
// the text following the clock once per gathered second of the frames' time
// steps.
#include "gui_cs0/clock.h"

#include "framework/mouse.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;

namespace
{

class ClockTest : public testing_support::GUISetTest
{
protected:
    ClockTest()
    {
        Make<TestLook<Label>>("cs0/Overlay/Label.Static");
        clock.SetLocalTimeReader(
            [this]
            {
                ++reads;
                return now;
            });
        clock.SetPosition(40, 40);
        Sync();
    }

    // 27 September 2002, a Friday, 14:05:09.
    platform::LocalTime now{2002, 9, 27, 5, 14, 5, 9, 0};
    int reads = 0;
    Clock& clock = Make<Clock>(nullptr, &target, 3);
};

TEST_F(ClockTest, ANewClockShowsTheSystemTimeWithTheRightButtonsToolTip)
{
    Clock& fresh = Make<Clock>();
    const std::string& text = fresh.GetText();
    ASSERT_EQ(text.size(), 8u) << text;
    EXPECT_EQ(text[2], ':');
    EXPECT_EQ(text[5], ':');
    EXPECT_TRUE(fresh.GetShowTime());
    EXPECT_EQ(fresh.GetToolTipText(), "RMB time/date");
    EXPECT_EQ(fresh.GetShaderName(), "cs0/Overlay/Label.Static");
    EXPECT_EQ(fresh.GetDateTimeSeparators().GetDateSep(), '-');
    EXPECT_EQ(fresh.GetDateTimeSeparators().GetTimeSep(), ':');
}

// Hours of the 24-hour clock, and the year modulo 100, each in two digits.
TEST_F(ClockTest, TimeAndDateTextsHaveTwoDigitsAPart)
{
    struct Case
    {
        platform::LocalTime reading;
        time::DateTimeSeparators separators;
        const char* time;
        const char* date;
    };
    const Case cases[] = {
        {{2002, 9, 27, 5, 14, 5, 9, 0}, {}, "14:05:09", "02-09-27"},
        {{2000, 1, 2, 0, 0, 0, 0, 999}, {}, "00:00:00", "00-01-02"},
        {{1999, 12, 31, 5, 23, 59, 59, 0}, {}, "23:59:59", "99-12-31"},
        {{2010, 3, 4, 4, 7, 8, 9, 0}, {'.', '.', ' '}, "07.08.09", "10.03.04"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        now = c.reading;
        clock.SetDateTimeSeparators(c.separators);
        clock.UpdateTextFromSystemClock();
        EXPECT_EQ(clock.GetText(), c.time);
        input.Press(MouseButton_Right, CentreOf(clock));
        input.Release(MouseButton_Right, CentreOf(clock));
        EXPECT_FALSE(clock.GetShowTime());
        EXPECT_EQ(clock.GetText(), c.date);
        input.Press(MouseButton_Right, CentreOf(clock));
        input.Release(MouseButton_Right, CentreOf(clock));
        EXPECT_EQ(clock.GetText(), c.time);
    }
}

TEST_F(ClockTest, NewSeparatorsShowFromTheNextUpdate)
{
    clock.UpdateTextFromSystemClock();
    clock.SetDateTimeSeparators(time::DateTimeSeparators('/', '.', ' '));
    EXPECT_EQ(clock.GetText(), "14:05:09");
    clock.UpdateTextFromSystemClock();
    EXPECT_EQ(clock.GetText(), "14.05.09");
}

// Only the right button's first press switches; a held right button's
// repeats, the middle button and the left one (which clicks as on any
// label) do not.
TEST_F(ClockTest, OnlyTheRightButtonsFirstPressSwitches)
{
    input.Press(MouseButton_Right, CentreOf(clock));
    EXPECT_FALSE(clock.GetShowTime());
    // Held past the manager's repeat delay.
    for (int frame = 0; frame < 40; ++frame)
        input.Frame();
    input.Release(MouseButton_Right, CentreOf(clock));
    EXPECT_FALSE(clock.GetShowTime());
    input.Press(MouseButton_Middle, CentreOf(clock));
    input.Release(MouseButton_Middle, CentreOf(clock));
    Click(clock);
    EXPECT_FALSE(clock.GetShowTime());
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{3});
}

// Each row: a step, then the new reads of the clock since the last row. A
// frame longer than two seconds leaves more than a second gathered, which
// the next frame uses; a switch starts the count afresh.
TEST_F(ClockTest, TheTextFollowsTheClockOncePerGatheredSecond)
{
    struct Step
    {
        const char* what;
        std::function<void()> act;
        int reads;
    };
    const Step steps[] = {
        {"0.4 s", [&] { input.Frame(0.4); }, 0},
        {"0.4 s", [&] { input.Frame(0.4); }, 0},
        {"0.4 s: 0.2 s left", [&] { input.Frame(0.4); }, 1},
        {"0.7 s", [&] { input.Frame(0.7); }, 0},
        {"0.1 s", [&] { input.Frame(0.1); }, 1},
        {"2.5 s: 1.5 s left", [&] { input.Frame(2.5); }, 1},
        {"0.01 s", [&] { input.Frame(0.01); }, 1},
        {"0.4 s", [&] { input.Frame(0.4); }, 0},
        // The press frame gathers 0.01 s first, then the switch reads and
        // starts afresh.
        {"switch", [&] { input.Press(MouseButton_Right, CentreOf(clock)); }, 1},
        {"0.6 s", [&] { input.Frame(0.6); }, 0},
        {"0.5 s", [&] { input.Frame(0.5); }, 1},
    };
    reads = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(std::exchange(reads, 0), step.reads);
    }
}

} // namespace
