/*
 * Checks date and time formatting in two steps. Fixed readings are first compared with literal
 * strings, which settles padding, separators, weekday names and two-digit years. The system
 * readings are then compared with the C library's local time, using the formatting functions
 * already checked to build the expected text. That comparison counts only if the clock stayed
 * within one second around the calls.
 */
#include "basetools/time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace quillomard
{
namespace
{

using time::DateTimeSeparators;

// The values below 10, and the 75 milliseconds, show zero padding: 9 becomes 09 and 75 becomes
// 075.
constexpr platform::LocalTime kMonday{.year = 2002,
                                      .month = 9,
                                      .day = 16,
                                      .dayOfWeek = 1,
                                      .hour = 1,
                                      .minute = 46,
                                      .second = 51,
                                      .millisecond = 75};

TEST(Time, SeparatorsDefaultAndSet)
{
    DateTimeSeparators separators;
    EXPECT_EQ(separators.GetDateSep(), '-');
    EXPECT_EQ(separators.GetTimeSep(), ':');
    EXPECT_EQ(separators.GetDTSep(), '/');
    // The order is date separator, time separator, then the one between date and time.
    separators.Set('.', ',', ' ');
    EXPECT_EQ(separators.GetDateSep(), '.');
    EXPECT_EQ(separators.GetTimeSep(), ',');
    EXPECT_EQ(separators.GetDTSep(), ' ');
}

TEST(Time, FormatsFixedReadings)
{
    platform::LocalTime in2005 = kMonday;
    in2005.year = 2005;
    // The fields left out are zero, which gives 00:00:00:000. The year 2000 shortens to 00 and not
    // to a single 0.
    platform::LocalTime midnight2000{.year = 2000, .month = 1, .day = 1, .dayOfWeek = 6};
    // The year 999 is padded to four digits, and day 7 lies outside the range 0 to 6, so its name
    // becomes question marks.
    platform::LocalTime early{.year = 999,
                              .month = 12,
                              .day = 31,
                              .dayOfWeek = 7,
                              .hour = 23,
                              .minute = 59,
                              .second = 59,
                              .millisecond = 999};
    const DateTimeSeparators standard;
    const DateTimeSeparators custom('.', '.', ' ');

    // The weekday is joined with the date separator and the milliseconds with the time separator,
    // so custom separators change those places too. The readings and separators are held by
    // reference and must outlive the table.
    const struct
    {
        const platform::LocalTime& reading;
        bool twoDigitYear, withWeekday, withMilliseconds;
        const DateTimeSeparators& separators;
        // The last expected text is split inside its question marks because two of them followed
        // by a slash form a trigraph, which compilers that honour trigraphs would replace.
        const char* expected;
    } cases[] = {
        {kMonday, false, true, false, standard, "2002-09-16-mon/01:46:51"},
        {kMonday, false, false, true, standard, "2002-09-16/01:46:51:075"},
        {kMonday, false, false, false, custom, "2002.09.16 01.46.51"},
        {kMonday, true, true, true, custom, "02.09.16.mon 01.46.51.075"},
        {in2005, true, false, false, standard, "05-09-16/01:46:51"},
        {in2005, false, false, false, standard, "2005-09-16/01:46:51"},
        {midnight2000, true, true, true, standard, "00-01-01-sat/00:00:00:000"},
        {early, false, true, true, standard,
         "0999-12-31-??"
         "?/23:59:59:999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time::FormatDateTime(c.reading, c.twoDigitYear, c.withWeekday, c.withMilliseconds,
                                       c.separators),
                  c.expected);

    EXPECT_EQ(time::FormatDate(kMonday, false, true, standard), "2002-09-16-mon");
    EXPECT_EQ(time::FormatTime(kMonday, true, custom), "01.46.51.075");

    const char* names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat", "???"};
    // Runs one past Saturday to include the fallback name.
    for (unsigned int day = 0; day < 8; ++day)
    {
        platform::LocalTime reading = kMonday;
        reading.dayOfWeek = day;
        EXPECT_EQ(time::FormatDate(reading, true, true, standard),
                  std::string("02-09-16-") + names[day]);
    }
}

// The seconds of the clock the readings use (time() may run a tick behind it).
std::time_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(Time, SystemReadingsAreTheLocalClock)
{
    // Repeats until the clock stays within one second around the calls.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // If the second changes before the last reading, the parts may belong to different seconds
        // and the attempt is repeated.
        const std::time_t before = Now();
        unsigned int year, month, day, dayOfWeek, hour, minute, second, millisecond;
        time::GetSystemDateTime(year, month, day, dayOfWeek, hour, minute, second, millisecond);
        std::string text;
        time::GetFormattedSystemDateTime(text, false, true, true, DateTimeSeparators());
        unsigned int dateParts[4], timeParts[4];
        time::GetSystemDate(dateParts[0], dateParts[1], dateParts[2], dateParts[3]);
        time::GetSystemTime(timeParts[0], timeParts[1], timeParts[2], timeParts[3]);
        std::string date, clock;
        time::GetFormattedSystemDate(date, true, false, DateTimeSeparators('.', '.', ' '));
        time::GetFormattedSystemTime(clock, false, DateTimeSeparators('.', '.', ' '));
        if (Now() != before)
            continue;

        std::tm local{};
        ASSERT_NE(localtime_r(&before, &local), nullptr);
        // tm_year counts from 1900 and tm_mon from 0, so September 2002 is stored as 102 and 8.
        // tm_wday starts at Sunday as 0, as the readings do. std::tm has no milliseconds, so the
        // value read is reused.
        const platform::LocalTime expected{static_cast<unsigned int>(local.tm_year + 1900),
                                           static_cast<unsigned int>(local.tm_mon + 1),
                                           static_cast<unsigned int>(local.tm_mday),
                                           static_cast<unsigned int>(local.tm_wday),
                                           static_cast<unsigned int>(local.tm_hour),
                                           static_cast<unsigned int>(local.tm_min),
                                           static_cast<unsigned int>(local.tm_sec),
                                           millisecond};
        EXPECT_EQ(year, expected.year);
        EXPECT_EQ(month, expected.month);
        EXPECT_EQ(day, expected.day);
        EXPECT_EQ(dayOfWeek, expected.dayOfWeek);
        EXPECT_EQ(hour, expected.hour);
        EXPECT_EQ(minute, expected.minute);
        EXPECT_EQ(second, expected.second);
        EXPECT_LT(millisecond, 1000u);
        // The first 23 characters reach up to the seconds, as in 2002-09-16-mon/01:46:51. The
        // milliseconds come from separate calls and may differ, so only their length is checked:
        // 23 + 4 = 27.
        EXPECT_EQ(
            text.substr(0, 23),
            time::FormatDateTime(expected, false, true, true, DateTimeSeparators()).substr(0, 23));
        EXPECT_EQ(text.size(), 27u);
        EXPECT_EQ(dateParts[0], expected.year);
        EXPECT_EQ(dateParts[3], expected.dayOfWeek);
        EXPECT_EQ(timeParts[2], expected.second);
        EXPECT_EQ(date, time::FormatDate(expected, true, false, DateTimeSeparators('.', '.', ' ')));
        EXPECT_EQ(clock, time::FormatTime(expected, false, DateTimeSeparators('.', '.', ' ')));
        return;
    }
    // Reached only if the second changed during 100 attempts in a row.
    FAIL() << "the clock never held still for one second";
}

} // namespace
} // namespace quillomard
