/*
 * Converts between seconds since 1970 and calendar fields by pure day arithmetic, and supplies the
 * current time and a millisecond tick count. daysFromCivil and civilFromDays are inverses and
 * carry the conversions in both directions. In T_phCalendar months count from 0 and years from
 * 1900; makeTimeSeconds takes ordinary numbers and shifts them.
 */
#include "engine/PhTime.h"

#include "platform/foundation/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {

// Rounds down where plain division rounds toward zero, so times before 1970 land on the right day:
// -1 second is day -1 with 86399 seconds left over.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t floorMod(int64_t a, int64_t b) { return a - floorDiv(a, b) * b; }

// Days from 1970-01-01 to a date of the Gregorian calendar (month 1-12), for any year.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // January and February count as the end of the previous year, which puts the leap day last and
    // lets one month formula serve every year.
    year -= month <= 2;
    int64_t era = floorDiv(year, 400);
    int64_t yearOfEra = year - era * 400;
    // The fraction yields the days before each month counted from March: 0 for March, 31 for
    // April, 61 for May.
    int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 Gregorian years, and 719468 the days from 1 March of
    // year 0 to 1 January 1970.
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day)
{
    days += 719468;
    int64_t era = floorDiv(days, 146097);
    int64_t dayOfEra = days - era * 146097;
    // The corrections remove the leap days before dividing by 365, so the last day of a leap year
    // is not counted into the next one.
    int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    int64_t mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = yearOfEra + era * 400 + (month <= 2);
}

// Keeps the year of any conversion inside a 32-bit field (about a billion years either way).
constexpr int64_t kSecondsLimit = int64_t(1) << 55;

}

int64_t tickCountMs()
{
    using namespace std::chrono;
    // The first call fixes the zero point, so ticks count from then; call_once keeps simultaneous
    // first calls from setting it twice.
    static std::once_flag once;
    static steady_clock::time_point start;
    std::call_once(once, [] { start = steady_clock::now(); });
    return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

int64_t currentTimeSeconds(int64_t* result)
{
    double now = Clock::current().now();
    time_t whole = std::isfinite(now) ? static_cast<time_t>(std::floor(now)) : 0;
    struct tm local { };
    int64_t seconds = 0;
    if (localtime_r(&whole, &local)) {
        T_phCalendar c;
        c.second = local.tm_sec;
        c.minute = local.tm_min;
        c.hour = local.tm_hour;
        c.day = local.tm_mday;
        c.month = local.tm_mon;
        c.year = local.tm_year;
        // The local wall-clock fields are read as if they were UTC+8 time, so the result equals
        // Unix time only on a device set to that zone.
        seconds = dateTimeToSeconds(c) - 28800;
    }
    if (result)
        *result = seconds;
    return seconds;
}

// Returns the zero-based day of the year, so 1 February gives 31, besides filling the calendar.
int32_t secondsToDateTime(int64_t seconds, T_phCalendar& calendar)
{
    seconds = std::clamp(seconds, -kSecondsLimit, kSecondsLimit);
    int64_t days = floorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    int64_t year, month, day;
    civilFromDays(days, year, month, day);
    calendar.second = static_cast<int32_t>(rest % 60);
    calendar.minute = static_cast<int32_t>(rest / 60 % 60);
    calendar.hour = static_cast<int32_t>(rest / 3600);
    calendar.day = static_cast<int32_t>(day);
    calendar.month = static_cast<int32_t>(month - 1);
    calendar.year = static_cast<int32_t>(year - 1900);
    calendar.weekday = static_cast<int32_t>(floorMod(days + 4, 7)); // 1970-01-01 was a Thursday
    return static_cast<int32_t>(days - daysFromCivil(year, 1, 1));
}

T_phCalendar* secondsToCalendar(int64_t seconds, T_phCalendar* calendar)
{
    // Every call overwrites this one object, also when the caller passes its own calendar. A
    // pointer obtained by passing null therefore shows the latest conversion, not the one it was
    // returned for.
    static T_phCalendar shared;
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
    int64_t month = floorMod(c.month, 12) + 1;
    // Days, hours, minutes and seconds are simply added, so values out of range carry over: day 0
    // is the last day of the month before.
    int64_t days = daysFromCivil(year, month, 1) + (int64_t(c.day) - 1);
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
