/*
 * Reads the local clock and turns readings into padded text. The Format functions work on a
 * reading handed to them, so their result depends only on their arguments; the GetFormatted
 * functions take a fresh reading and pass it on. Each function that reads the clock does so once,
 * which keeps all the fields it returns from the same moment.
 */
#include "basetools/time.h"

#include <array>
#include <charconv>

namespace quillomard::time
{

namespace
{

// Indexed by dayOfWeek, where 0 is Sunday.
constexpr std::array<const char*, 7> kWeekdays{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// The value in at least `digits` digits, zero-filled.
void AppendPadded(std::string& out, unsigned int value, std::size_t digits)
{
    // A 32-bit value needs at most 10 digits, so the conversion fits. Padding never cuts: 7 in two
    // digits gives "07", but 1234 in two digits stays "1234".
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    const auto length = static_cast<std::size_t>(end - text);
    if (length < digits)
        out.append(digits - length, '0');
    out.append(text, length);
}

} // namespace

void GetSystemDate(unsigned int& year, unsigned int& month, unsigned int& day,
                   unsigned int& dayOfWeek)
{
    const platform::LocalTime now = platform::GetLocalTime();
    year = now.year;
    month = now.month;
    day = now.day;
    dayOfWeek = now.dayOfWeek;
}

void GetSystemTime(unsigned int& hour, unsigned int& minute, unsigned int& second,
                   unsigned int& millisecond)
{
    const platform::LocalTime now = platform::GetLocalTime();
    hour = now.hour;
    minute = now.minute;
    second = now.second;
    millisecond = now.millisecond;
}

void GetSystemDateTime(unsigned int& year, unsigned int& month, unsigned int& day,
                       unsigned int& dayOfWeek, unsigned int& hour, unsigned int& minute,
                       unsigned int& second, unsigned int& millisecond)
{
    // One reading serves both halves. Calling GetSystemDate and then GetSystemTime could straddle
    // midnight and pair the old date with the new time.
    const platform::LocalTime now = platform::GetLocalTime();
    year = now.year;
    month = now.month;
    day = now.day;
    dayOfWeek = now.dayOfWeek;
    hour = now.hour;
    minute = now.minute;
    second = now.second;
    millisecond = now.millisecond;
}

std::string FormatDate(const platform::LocalTime& reading, bool twoDigitYear, bool withWeekday,
                       const DateTimeSeparators& separators)
{
    std::string text;
    // The remainder is padded as well, so 2009 becomes "09" and not "9".
    if (twoDigitYear)
        AppendPadded(text, reading.year % 100, 2);
    else
        AppendPadded(text, reading.year, 4);
    text += separators.GetDateSep();
    AppendPadded(text, reading.month, 2);
    text += separators.GetDateSep();
    AppendPadded(text, reading.day, 2);
    if (withWeekday)
    {
        text += separators.GetDateSep();
        text += reading.dayOfWeek < kWeekdays.size() ? kWeekdays[reading.dayOfWeek] : "???";
    }
    return text;
}

std::string FormatTime(const platform::LocalTime& reading, bool withMilliseconds,
                       const DateTimeSeparators& separators)
{
    std::string text;
    AppendPadded(text, reading.hour, 2);
    text += separators.GetTimeSep();
    AppendPadded(text, reading.minute, 2);
    text += separators.GetTimeSep();
    AppendPadded(text, reading.second, 2);
    if (withMilliseconds)
    {
        // Milliseconds follow the same separator as the other fields, in three digits: with ":" a
        // reading of 9 h, 5 min, 3 s and 7 ms gives "09:05:03:007".
        text += separators.GetTimeSep();
        AppendPadded(text, reading.millisecond, 3);
    }
    return text;
}

std::string FormatDateTime(const platform::LocalTime& reading, bool twoDigitYear, bool withWeekday,
                           bool withMilliseconds, const DateTimeSeparators& separators)
{
    // Both halves format the same reading, joined by the separator meant for between date and
    // time.
    return FormatDate(reading, twoDigitYear, withWeekday, separators) + separators.GetDTSep() +
           FormatTime(reading, withMilliseconds, separators);
}

void GetFormattedSystemDate(std::string& out, bool twoDigitYear, bool withWeekday,
                            const DateTimeSeparators& separators)
{
    // Assignment replaces whatever out held before; nothing is appended to it.
    out = FormatDate(platform::GetLocalTime(), twoDigitYear, withWeekday, separators);
}

void GetFormattedSystemTime(std::string& out, bool withMilliseconds,
                            const DateTimeSeparators& separators)
{
    out = FormatTime(platform::GetLocalTime(), withMilliseconds, separators);
}

void GetFormattedSystemDateTime(std::string& out, bool twoDigitYear, bool withWeekday,
                                bool withMilliseconds, const DateTimeSeparators& separators)
{
    // The clock is read here once for date and time together, so the text cannot mix two moments.
    out = FormatDateTime(platform::GetLocalTime(), twoDigitYear, withWeekday, withMilliseconds,
                         separators);
}

} // namespace quillomard::time
