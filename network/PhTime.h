#pragma once
// The engine's time functions: a millisecond tick counter, the current time in seconds, and calendar
// conversions between seconds since 1970-01-01 00:00:00 and calendar fields (no time zone applied).
// Wall time comes from Clock::current(), so tests can drive it with a manual clock. They sit here, below
// the engine, because the request core times its trade-inactivity timer with currentTimeSeconds.
#include <cstdint>

// Calendar fields as the conversions fill and read them.
struct T_phCalendar {
    int32_t second { 0 };  // 0-59
    int32_t minute { 0 };  // 0-59
    int32_t hour { 0 };    // 0-23
    int32_t day { 0 };     // day of month, 1-31
    int32_t month { 0 };   // 0-11, January = 0
    int32_t year { 0 };    // years since 1900
    int32_t weekday { 0 }; // 0 = Sunday
};

// Milliseconds since the first call in the process (monotonic).
int64_t tickCountMs();

// The local wall clock (the device's time zone) read as if it were UTC+8: true seconds since 1970 on
// a device set to China Standard Time. Only differences between two readings are meaningful elsewhere.
int64_t currentTimeSeconds(int64_t* result = nullptr);

// Fills the calendar from seconds since 1970; returns the zero-based day of the year.
int32_t secondsToDateTime(int64_t seconds, T_phCalendar& calendar);
// Converts into the caller's record when one is given, else into one shared record (not reentrant).
T_phCalendar* secondsToCalendar(int64_t seconds, T_phCalendar* calendar = nullptr);
// Seconds since 1970 from year, month, day, hour, minute and second (weekday ignored).
int64_t dateTimeToSeconds(const T_phCalendar& calendar);
// dateTimeToSeconds of a full year and a month 1-12; stored through result when one is given.
int64_t makeTimeSeconds(int64_t* result, int year, int month, int day, int hour, int minute, int second);
