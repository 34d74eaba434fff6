#pragma once
// The Gregorian calendar in a time zone (the local one unless set): splits dates into fields and back.
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"

#include <cstdint>

// Calendar fields of a date; month 1-12, weekday 1 (Sunday) to 7 (Saturday), nanosecond the fraction.
struct NSDateComponents {
    int64_t year { 1970 };
    int month { 1 };
    int day { 1 };
    int hour { 0 };
    int minute { 0 };
    int second { 0 };
    int nanosecond { 0 };
    int weekday { 5 };
    bool operator==(const NSDateComponents&) const = default;
};

class NSCalendar {
public:
    // Gregorian, in the local time zone at the moment of the call.
    static NSCalendar currentCalendar() { return NSCalendar(NSTimeZone::localTimeZone()); }
    explicit NSCalendar(NSTimeZone zone) : m_timeZone(std::move(zone)) { }

    const NSTimeZone& timeZone() const { return m_timeZone; }
    void setTimeZone(NSTimeZone zone) { m_timeZone = std::move(zone); }

    NSDateComponents components(const NSDate& date) const;
    // Fields out of range roll over (month 13 is January of the next year, day 0 the last of the month before).
    NSDate dateFromComponents(const NSDateComponents& c) const;
    // Adds calendar years, months and days keeping the time of day; a day past the end of the target month
    // becomes its last day (31 March minus one month is 28 or 29 February).
    NSDate dateByAdding(const NSDate& date, int years, int months, int days) const;

    static bool isLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
    static int daysInMonth(int64_t year, int month);
    // Days from 1970-01-01 to a civil date (month 1-12), and back.
    static int64_t daysFromCivil(int64_t year, int month, int day);
    static void civilFromDays(int64_t days, int64_t& year, int& month, int& day);

private:
    NSTimeZone m_timeZone;
};
