/*
 * Converts between seconds and calendar fields by arithmetic on days of 86400 seconds, with
 * NSCalendar supplying the day counts. secondsToDateTime and dateTimeToSeconds are the two
 * directions; secondsToCalendar and makeTimeSeconds wrap them for other ways of calling. The tick
 * counter stands apart: it runs on the steady clock, so setting the wall clock does not move it.
 */
#include "network/PhTime.h"

#include "platform/foundation/NSCalendar.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

// Rounds down where C++ division cuts toward zero: floorDiv(-1, 86400) is -1, and floorMod(-1, 7)
// is 6.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// Keeps the year of any conversion inside a 32-bit field (about a billion years either way).
constexpr int64_t kSecondsLimit = int64_t(1) << 55;

}

int64_t tickCountMs()
{
    using namespace std::chrono;
    static std::once_flag once;
    static steady_clock::time_point start;
    // Threads that race for the first call still share one starting point.
    std::call_once(once, [] { start = steady_clock::now(); });
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

int64_t currentTimeSeconds(int64_t* result)
{
    // The wall clock in the device's zone, its fields read back as if they were UTC.
    NSDateComponents local = NSCalendar::currentCalendar().components(NSDate::date());
    int64_t days = NSCalendar::daysFromCivil(local.year, local.month, local.day);
    // 28800 seconds are the eight hours of UTC+8: a local 1970-01-01 08:00:00 gives 0.
    int64_t seconds = days * 86400 + local.hour * 3600 + local.minute * 60 + local.second - 28800;
    if (result)
        *result = seconds;
    return seconds;
}

int32_t secondsToDateTime(int64_t seconds, T_phCalendar& calendar)
{
    seconds = std::clamp(seconds, -kSecondsLimit, kSecondsLimit);
    int64_t days = floorDiv(seconds, 86400);
    // Stays within 0-86399 for negative times too: -1 second is day -1 with rest 86399, so
    // 1969-12-31 23:59:59.
    int64_t rest = seconds - days * 86400;
    int64_t year;
    int month, day;
    NSCalendar::civilFromDays(days, year, month, day);
    calendar.second = static_cast<int32_t>(rest % 60);
    calendar.minute = static_cast<int32_t>(rest / 60 % 60);
    calendar.hour = static_cast<int32_t>(rest / 3600);
    calendar.day = static_cast<int32_t>(day);
    calendar.month = static_cast<int32_t>(month - 1);
    calendar.year = static_cast<int32_t>(year - 1900);
    calendar.weekday = static_cast<int32_t>(floorMod(days + 4, 7)); // 1970-01-01 was a Thursday
    return static_cast<int32_t>(days - NSCalendar::daysFromCivil(year, 1, 1));
}

T_phCalendar* secondsToCalendar(int64_t seconds, T_phCalendar* calendar)
{
    static T_phCalendar shared;
    // The shared record is overwritten even when the caller passes its own, so a pointer kept from
    // an earlier call then shows the new time.
    shared = T_phCalendar {};
    secondsToDateTime(seconds, shared);
    if (!calendar)
        return &shared;
    *calendar = shared;
    return calendar;
}

int64_t dateTimeToSeconds(const T_phCalendar& c)
{
    // A month outside 0-11 carries into the year instead of reading past the month table.
    int64_t year = int64_t(c.year) + 1900 + floorDiv(c.month, 12);
    int month = static_cast<int>(floorMod(c.month, 12)) + 1;
    // Counting from the first of the month lets the day carry: 32 January becomes 1 February, and
    // day 0 the last day of the month before.
    int64_t days = NSCalendar::daysFromCivil(year, month, 1) + (int64_t(c.day) - 1);
    return days * 86400 + int64_t(c.hour) * 3600 + int64_t(c.minute) * 60 + c.second;
}

int64_t makeTimeSeconds(int64_t* result, int year, int month, int day, int hour, int minute, int second)
{
    T_phCalendar c;
    c.year = year - 1900;
    c.month = month - 1;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    int64_t seconds = dateTimeToSeconds(c);
    if (result)
        *result = seconds;
    return seconds;
}
