// The local wall-clock time, read once.
#pragma once

namespace quillomard::platform
{

struct LocalTime
{
    unsigned int year = 0;      // for example 2002
    unsigned int month = 0;     // 1-12
    unsigned int day = 0;       // 1-31
    unsigned int dayOfWeek = 0; // 0 (Sunday) to 6
    unsigned int hour = 0;      // 0-23
    unsigned int minute = 0;    // 0-59
    unsigned int second = 0;    // 0-59
    unsigned int millisecond = 0;
};

// The real-time clock in the local time zone. Should the conversion fail, the
// reading is all zeros.
LocalTime GetLocalTime();

} // namespace quillomard::platform
