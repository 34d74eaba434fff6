/*
 * Converts between instants and calendar fields by way of a day count from 1970-01-01. The time
 * zone offset is added before an instant is split into fields and subtracted when fields are
 * joined again. Date arithmetic splits the date, shifts its fields and joins them, leaving the
 * carrying of surplus days to the join.
 */
#include "platform/foundation/NSCalendar.h"

#include <algorithm>
#include <cmath>

int NSCalendar::daysInMonth(int64_t year, int month)
{
    static const int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Proleptic Gregorian day counting in 400-year eras.
int64_t NSCalendar::daysFromCivil(int64_t y, int m, int d)
{
    // January and February count as the end of the previous year, which puts the leap day last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the count from 0000-03-01 to 1970-01-01. For 1970-01-01 itself, era is 4, yoe 369,
    // doy 306 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void NSCalendar::civilFromDays(int64_t z, int64_t& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far, so that dividing by 365 gives the year within the
    // era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

NSDateComponents NSCalendar::components(const NSDate& date) const
{
    double local = date.timeIntervalSince1970() + m_timeZone.secondsFromGMT();
    if (!std::isfinite(local))
        local = 0;
    // Whole microseconds, so that a parsed ".123" is written back as ".123" despite binary fractions.
    local = std::fmax(std::fmin(local, 9e12), -9e12);
    // The limit of 9e12 seconds becomes 9e18 microseconds, which still fits in an int64_t.
    int64_t micros = std::llround(local * 1e6);
    // Rounds down so the fraction is never negative: -1 microsecond becomes second -1 with 999999
    // microseconds.
    int64_t seconds = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    int64_t fraction = micros - seconds * 1000000;
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;

    NSDateComponents c;
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest % 3600 / 60);
    c.second = static_cast<int>(rest % 60);
    c.nanosecond = static_cast<int>(fraction * 1000);
    // Sunday is 1. Day 0 gives (0 + 7 + 4) % 7 + 1 = 5, Thursday; the added 7 keeps days before
    // 1970 positive.
    c.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;  // 1970-01-01 was a Thursday
    return c;
}

NSDate NSCalendar::dateFromComponents(const NSDateComponents& c) const
{
    // Months roll into years first; days, hours, minutes and seconds then count on from the month's start.
    // Far-off years are held to a range where the day arithmetic cannot overflow.
    int64_t monthIndex = std::clamp<int64_t>(c.year, -1000000000, 1000000000) * 12 + (c.month - 1);
    // Rounds down, so month 0 of year 0 has index -1 and becomes December of year -1.
    int64_t year = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    int month = static_cast<int>(monthIndex - year * 12) + 1;
    int64_t days = daysFromCivil(year, month, 1) + (c.day - 1);
    double seconds = static_cast<double>(days) * 86400.0 + c.hour * 3600.0 + c.minute * 60.0 + c.second + c.nanosecond / 1e9;
    return NSDate::dateWithTimeIntervalSince1970(seconds - m_timeZone.secondsFromGMT());
}

NSDate NSCalendar::dateByAdding(const NSDate& date, int years, int months, int days) const
{
    NSDateComponents c = components(date);
    int64_t monthIndex = (c.year + years) * 12 + (c.month - 1) + months;  // c.year is small: it came from a date
    int64_t year = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    int month = static_cast<int>(monthIndex - year * 12) + 1;
    c.year = year;
    c.month = month;
    // The day is cut to the new month's length before days are added: 31 January plus one month
    // and one day, in a common year, gives 28 + 1 = 29 February, which the join turns into 1
    // March.
    c.day = std::min(c.day, daysInMonth(year, month)) + days;
    return dateFromComponents(c);
}
