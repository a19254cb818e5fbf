// The local date and time as numbers or as fixed-layout text. Every Get call reads
// the clock once, so the parts of one result always belong together.
#pragma once

#include "platform/localtime.h"

#include <string>

namespace quillomard::time
{

// The characters between date parts, between time parts and between the date
// and the time.
class DateTimeSeparators
{
public:
    DateTimeSeparators() = default;
    DateTimeSeparators(char dateSep, char timeSep, char dtSep)
        : m_dateSep(dateSep), m_timeSep(timeSep), m_dtSep(dtSep)
    {
    }

    void Set(char dateSep, char timeSep, char dtSep)
    {
        m_dateSep = dateSep;
        m_timeSep = timeSep;
        m_dtSep = dtSep;
    }

    char GetDateSep() const { return m_dateSep; }
    char GetTimeSep() const { return m_timeSep; }
    char GetDTSep() const { return m_dtSep; }

private:
    char m_dateSep = '-';
    char m_timeSep = ':';
    char m_dtSep = '/';
};

// Year (2002), month 1-12, day 1-31, day of week 0 (Sunday) to 6.
void GetSystemDate(unsigned int& year, unsigned int& month, unsigned int& day,
                   unsigned int& dayOfWeek);

// Hour 0-23, minute 0-59, second 0-59, millisecond 0-999.
void GetSystemTime(unsigned int& hour, unsigned int& minute, unsigned int& second,
                   unsigned int& millisecond);

void GetSystemDateTime(unsigned int& year, unsigned int& month, unsigned int& day,
                       unsigned int& dayOfWeek, unsigned int& hour, unsigned int& minute,
                       unsigned int& second, unsigned int& millisecond);

// Year (four digits, or the year modulo 100 in two), month and day in two
// digits, joined by the date separator; with the weekday a further separator
// and "sun" to "sat" ("???" for a day of week above 6): 2002-09-16-mon.
std::string FormatDate(const platform::LocalTime& reading, bool twoDigitYear, bool withWeekday,
                       const DateTimeSeparators& separators);

// Hour, minute and second in two digits joined by the time separator; with
// milliseconds a further separator and three digits: 01:46:51:075.
std::string FormatTime(const platform::LocalTime& reading, bool withMilliseconds,
                       const DateTimeSeparators& separators);

// The date, the date-time separator and the time: 2002-09-16-mon/01:46:51.
std::string FormatDateTime(const platform::LocalTime& reading, bool twoDigitYear, bool withWeekday,
                           bool withMilliseconds, const DateTimeSeparators& separators);

// The Format forms applied to the clock now.
void GetFormattedSystemDate(std::string& out, bool twoDigitYear, bool withWeekday,
                            const DateTimeSeparators& separators);
void GetFormattedSystemTime(std::string& out, bool withMilliseconds,
                            const DateTimeSeparators& separators);
void GetFormattedSystemDateTime(std::string& out, bool twoDigitYear, bool withWeekday,
                                bool withMilliseconds, const DateTimeSeparators& separators);

} // namespace quillomard::time
