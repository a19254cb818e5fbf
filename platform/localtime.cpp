/*
 * Turns one reading of the system clock into calendar fields, taking the milliseconds from that
 * same reading so that both belong to one instant.
 */
#include "platform/localtime.h"

#include <ctime>

namespace quillomard::platform
{

LocalTime GetLocalTime()
{
    LocalTime reading;
    timespec now{};
    std::tm local{};
    // No field is written until both calls have succeeded, so a failure returns the zeros.
    if (clock_gettime(CLOCK_REALTIME, &now) != 0 || localtime_r(&now.tv_sec, &local) == nullptr)
        return reading;
    // tm_year counts from 1900, so 102 gives 2002.
    reading.year = static_cast<unsigned int>(local.tm_year + 1900);
    reading.month = static_cast<unsigned int>(local.tm_mon + 1);
    reading.day = static_cast<unsigned int>(local.tm_mday);
    reading.dayOfWeek = static_cast<unsigned int>(local.tm_wday);
    reading.hour = static_cast<unsigned int>(local.tm_hour);
    reading.minute = static_cast<unsigned int>(local.tm_min);
    // A leap second reads as the last ordinary one, so seconds stay 0-59.
    reading.second = static_cast<unsigned int>(local.tm_sec < 59 ? local.tm_sec : 59);
    reading.millisecond = static_cast<unsigned int>(now.tv_nsec / 1000000);
    return reading;
}

} // namespace quillomard::platform
