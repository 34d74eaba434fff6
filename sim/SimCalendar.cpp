#include "sim/SimCalendar.h"

#include <algorithm>
#include <array>
#include <cmath>

// In a namespace of their own: the simulator is built as one unit, beside other files' helpers.
namespace {
namespace calendar {

// The days the exchanges keep closed every year besides the weekends.
struct NonTradingDay {
    int month;
    int day;
};
constexpr NonTradingDay kNonTradingDays[] = {
    { 1, 1 }, // New Year's Day
};

constexpr double kBeijingOffsetSeconds = 8 * 3600;

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Weeks run Monday to Sunday; 1970-01-01 was a Thursday, day 3 of the week counted 0.
int64_t weekOf(int64_t civilDay) { return floorDiv(civilDay + 3, 7); }

// 0 Monday .. 6 Sunday.
int64_t weekdayOf(int64_t civilDay) { return civilDay + 3 - 7 * weekOf(civilDay); }

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil civilOf(int64_t civilDay)
{
    // The proleptic Gregorian calendar, counted in 400-year eras of March-based years.
    const int64_t z = civilDay + 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    return { yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

// The weekdays of a year that the table closes, on or before a civil day of it.
int64_t closedWeekdaysOfYear(int64_t year, int64_t upTo)
{
    int64_t count = 0;
    for (const NonTradingDay& closed : kNonTradingDays) {
        const int64_t day = SimCalendar::civilDayOf(static_cast<int>(year), closed.month, closed.day);
        if (day <= upTo && weekdayOf(day) < 5)
            ++count;
    }
    return count;
}

// The weekdays the table closes on or before a civil day, counted from year 0. The calendar repeats every
// 400 years (a whole number of weeks), so one era's running count serves every year.
int64_t closedWeekdaysThrough(int64_t civilDay)
{
    static const std::array<int64_t, 401> kBeforeYearOfEra = [] {
        std::array<int64_t, 401> before {};
        for (int year = 0; year < 400; ++year)
            before[static_cast<size_t>(year) + 1] = before[static_cast<size_t>(year)] + closedWeekdaysOfYear(year, INT64_MAX);
        return before;
    }();
    const int64_t year = civilOf(civilDay).year;
    const int64_t era = floorDiv(year, 400);
    return era * kBeforeYearOfEra[400] + kBeforeYearOfEra[static_cast<size_t>(year - era * 400)] + closedWeekdaysOfYear(year, civilDay);
}

// Weekdays counted from the Monday before 1970-01-01; a weekend gives the Friday before it.
int64_t weekdayCount(int64_t civilDay)
{
    const int64_t week = weekOf(civilDay);
    return 5 * week + std::min<int64_t>(civilDay + 3 - 7 * week, 4);
}

int64_t civilDayOfWeekdayCount(int64_t count)
{
    const int64_t week = floorDiv(count, 5);
    return 7 * week + (count - 5 * week) - 3;
}

// What the count takes off a weekday count: the closed weekdays up to its anchor, 2026-01-01.
int64_t anchorShift()
{
    static const int64_t kShift = closedWeekdaysThrough(SimCalendar::civilDayOf(2026, 1, 1));
    return kShift;
}

}
}

int64_t SimCalendar::civilDayOf(int year, int month, int day)
{
    // A month out of 1..12 runs on into the years around, as a day past the month's end runs into the next.
    const int64_t shifted = calendar::floorDiv(month - 1, 12);
    const int64_t y = year + shifted - (month - 12 * shifted <= 2 ? 1 : 0);
    const int64_t m = month - 12 * shifted;
    const int64_t era = calendar::floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int64_t SimCalendar::civilDayOfDate(int32_t date) { return civilDayOf(date / 10000, date / 100 % 100, date % 100); }

std::optional<int64_t> SimCalendar::civilDayOfText(std::string_view text)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int32_t date = 0;
    for (char c : text)
        date = date * 10 + (c - '0');
    const int64_t day = civilDayOfDate(date);
    // A day past its month's end runs into the next month: it names no real day.
    if (dateOfCivilDay(day) != date)
        return std::nullopt;
    return day;
}

int32_t SimCalendar::dateOfCivilDay(int64_t civilDay)
{
    const calendar::Civil civil = calendar::civilOf(civilDay);
    return static_cast<int32_t>(civil.year * 10000 + civil.month * 100 + civil.day);
}

int64_t SimCalendar::civilDayOfTime(double time) { return static_cast<int64_t>(std::floor((time + calendar::kBeijingOffsetSeconds) / 86400)); }

bool SimCalendar::isTradingDay(int64_t civilDay)
{
    if (calendar::weekdayOf(civilDay) >= 5)
        return false;
    const calendar::Civil civil = calendar::civilOf(civilDay);
    return std::none_of(std::begin(calendar::kNonTradingDays), std::end(calendar::kNonTradingDays),
        [&](const calendar::NonTradingDay& closed) { return closed.month == civil.month && closed.day == civil.day; });
}

int64_t SimCalendar::weekOfCivilDay(int64_t civilDay) { return calendar::weekOf(civilDay); }

int64_t SimCalendar::tradingDayOfCivilDay(int64_t civilDay)
{
    // A closed weekday counts as the trading day before it, as a weekend does.
    return calendar::weekdayCount(civilDay) - calendar::closedWeekdaysThrough(civilDay) + calendar::anchorShift();
}

int64_t SimCalendar::civilDayOfTradingDay(int64_t tradingDay)
{
    // The weekday whose count, less the closed weekdays up to it, is the trading day's. Starting from the
    // closed days up to the plain weekday count's day, each pass adds those the last one passed, so it
    // settles within a pass or two.
    const int64_t target = tradingDay - calendar::anchorShift();
    int64_t closed = calendar::closedWeekdaysThrough(calendar::civilDayOfWeekdayCount(target));
    int64_t day = calendar::civilDayOfWeekdayCount(target + closed);
    for (int64_t through = calendar::closedWeekdaysThrough(day); through != closed; through = calendar::closedWeekdaysThrough(day)) {
        closed = through;
        day = calendar::civilDayOfWeekdayCount(target + closed);
    }
    // A closed weekday found so stands for the trading day before it.
    return isTradingDay(day) ? day : previousTradingDay(day);
}

int64_t SimCalendar::previousTradingDay(int64_t civilDay)
{
    do
        --civilDay;
    while (!isTradingDay(civilDay));
    return civilDay;
}

int64_t SimCalendar::nextTradingDay(int64_t civilDay)
{
    do
        ++civilDay;
    while (!isTradingDay(civilDay));
    return civilDay;
}

int32_t SimCalendar::tradingDateBefore(int32_t date, int count)
{
    const int64_t last = tradingDayOfCivilDay(previousTradingDay(civilDayOfDate(date)));
    return dateOfCivilDay(civilDayOfTradingDay(last - std::max(count, 1) + 1));
}

int32_t SimCalendar::tradingDateMonthsAfter(int32_t date, int months)
{
    const int monthIndex = date / 10000 * 12 + (date / 100 % 100 - 1) + months;
    const int year = monthIndex / 12, month = monthIndex % 12 + 1;
    const int lastDay = static_cast<int>(civilDayOf(year, month + 1, 1) - civilDayOf(year, month, 1));
    const int64_t day = civilDayOf(year, month, std::min(date % 100, lastDay));
    return dateOfCivilDay(isTradingDay(day) ? day : nextTradingDay(day));
}
