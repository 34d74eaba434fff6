#pragma once
// The trading calendar of the simulated exchanges: a day trades when it is a weekday and not one of the
// non-trading days of its table, and trading days are counted so that price paths, T+1 and settlements
// step over every day that does not trade. Stateless; every call is safe from any thread.
#include <cstdint>
#include <optional>
#include <string_view>

class SimCalendar {
public:
    // Days are Beijing civil days counted from 1970-01-01 ("civil days") or written yyyymmdd ("dates").
    static int64_t civilDayOf(int year, int month, int day);
    static int64_t civilDayOfDate(int32_t date);
    static int32_t dateOfCivilDay(int64_t civilDay);
    // The civil day of a date written "yyyyMMdd"; nothing unless it is eight digits naming a real day.
    static std::optional<int64_t> civilDayOfText(std::string_view text);
    // The Beijing civil day a wall time falls on.
    static int64_t civilDayOfTime(double time);

    static bool isTradingDay(int64_t civilDay);
    // The calendar week (Monday to Sunday) a civil day falls in, counted from the week of 1970-01-01; the
    // days of one week, trading or not, share it.
    static int64_t weekOfCivilDay(int64_t civilDay);
    static bool isTradingDate(int32_t date) { return isTradingDay(civilDayOfDate(date)); }

    // The trading-day count of a civil day; a day without trading gives the trading day before it. The
    // count is anchored so that the days of 2026 after its New Year's Day keep the index a weekday count
    // from the Monday before 1970-01-01 gives them.
    static int64_t tradingDayOfCivilDay(int64_t civilDay);
    static int64_t civilDayOfTradingDay(int64_t tradingDay);

    // The nearest trading day before and after a civil day (never the day itself).
    static int64_t previousTradingDay(int64_t civilDay);
    static int64_t nextTradingDay(int64_t civilDay);
    // The `count`-th trading day before a date (1: the last trading day before it), yyyymmdd.
    static int32_t tradingDateBefore(int32_t date, int count);
    // The date `months` calendar months after a date, on the month's last day where the month is shorter
    // (31 August and six months: the end of February), then moved on to the next trading day when that day
    // does not trade; yyyymmdd.
    static int32_t tradingDateMonthsAfter(int32_t date, int months);
};
