/*
 * Checks date formatting, parsing, the clock and calendar arithmetic against known Unix times.
 * Formatters and calendars use the default time zone unless given their own, and the fixture
 * resets that zone around each test, which leaves Shanghai, eight hours ahead of UTC, as the local
 * zone. Text and fields are mostly converted in both directions, so reading and writing have to
 * agree.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDateFormatter.h"

#include <gtest/gtest.h>

namespace {
// Stands still at the given number of seconds since 1970, so results that depend on the present
// can be compared exactly.
struct FixedClock : Clock {
    double t;
    explicit FixedClock(double t) : t(t) { }
    double now() const override { return t; }
};

// The default zone and the current clock are shared by the whole process; without the reset, a
// test that changes them would alter the results of those that follow.
class DateTest : public ::testing::Test {
protected:
    void SetUp() override { NSTimeZone::resetForTesting(); }
    void TearDown() override
    {
        NSTimeZone::resetForTesting();
        Clock::setCurrent(nullptr);
    }
};
}

TEST_F(DateTest, PatternsWriteInTheLocalZone)
{
    // 2024-03-15 01:30:05.250 UTC, which is 09:30:05 in Shanghai.
    NSDate date = NSDate::dateWithTimeIntervalSince1970(1710466205.25);
    struct Case { const char* pattern; const char* text; };
    Case cases[] = {
        { "yyyy-MM-dd", "2024-03-15" },
        { "yyyyMMdd", "20240315" },
        { "HH:mm:ss", "09:30:05" },
        { "yyyy-MM-dd HH:mm:ss", "2024-03-15 09:30:05" },
        { "yyyy-MM-dd HH:mm:ss.SSS", "2024-03-15 09:30:05.250" },
        { "yyyy/MM/dd", "2024/03/15" },
        { "yy.M.d 'at' H", "24.3.15 at 9" },
    };
    for (auto& c : cases)
        EXPECT_EQ(NSDateFormatter(c.pattern).stringFromDate(date), c.text) << c.pattern;

    NSTimeZone::setDefaultTimeZone(*NSTimeZone::timeZoneWithName("UTC"));
    EXPECT_EQ(NSDateFormatter("yyyy-MM-dd HH:mm").stringFromDate(date), "2024-03-15 01:30");
    NSDateFormatter newYork("yyyy-MM-dd HH");
    newYork.setTimeZone(*NSTimeZone::timeZoneWithName("GMT-05:00"));
    // 01:30 UTC less five hours is 20:30 on the day before. The formatter's own zone wins over the
    // UTC default set above.
    EXPECT_EQ(newYork.stringFromDate(date), "2024-03-14 20");
    EXPECT_EQ(NSTimeZone::timeZoneWithName("Mars/Base"), std::nullopt);
}

TEST_F(DateTest, PatternsReadBackAndRefuseBadText)
{
    // Local midnights in Shanghai are 16:00 UTC of the day before.
    struct Case { const char* pattern; const char* text; double since1970; const char* written; };
    // 28800 seconds are the eight hours between the zones: 1710460800 is midnight UTC on 15 March
    // 2024, and Shanghai's midnight comes that much earlier. The written text differs from the
    // input only for "2024-3-8", where single digits are accepted but written back padded.
    Case cases[] = {
        { "yyyy-MM-dd", "2024-03-15", 1710460800 - 28800, "2024-03-15" },
        { "yyyyMMdd", "20240229", 1709164800 - 28800, "20240229" },
        { "yyyy-MM-dd HH:mm:ss", "1970-01-01 08:00:00", 0, "1970-01-01 08:00:00" },
        { "yyyy-MM-dd", "2024-3-8", 1709856000 - 28800, "2024-03-08" },
        { "yyyy-MM-dd HH:mm:ss.SSS", "2024-03-15 09:30:05.250", 1710466205.25, "2024-03-15 09:30:05.250" },
    };
    for (auto& c : cases) {
        auto date = NSDateFormatter(c.pattern).dateFromString(c.text);
        ASSERT_TRUE(date) << c.text;
        EXPECT_DOUBLE_EQ(date->timeIntervalSince1970(), c.since1970) << c.text;
        EXPECT_EQ(NSDateFormatter(c.pattern).stringFromDate(*date), c.written);
    }
    // Days and months that do not exist are refused instead of rolling over, so 2023-02-29 does
    // not become 1 March. The whole text must match the pattern, with nothing missing or left
    // over.
    for (const char* bad : { "2023-02-29", "2024-13-01", "2024-00-10", "2024-03-15x", "2024/03/15", "", "abcd-ef-gh", "2024-03-" })
        EXPECT_EQ(NSDateFormatter("yyyy-MM-dd").dateFromString(bad), std::nullopt) << bad;
    EXPECT_EQ(NSDateFormatter("yyyyMMdd").dateFromString("202403"), std::nullopt);
    EXPECT_EQ(NSDateFormatter("HH:mm:ss").dateFromString("24:00:00"), std::nullopt);
    // Thirty digits exceed any 64-bit integer, so reading the year itself must notice the
    // overflow.
    EXPECT_EQ(NSDateFormatter(std::string(30, 'y')).dateFromString(std::string(30, '9')), std::nullopt);
    // Eighteen nines still fit in 64 bits, but about 10^18 years make some 3.65 x 10^20 days,
    // which do not. The overflow here comes after the digits are read.
    EXPECT_EQ(NSDateFormatter(std::string(18, 'y') + "-MM-dd").dateFromString(std::string(18, '9') + "-01-01"), std::nullopt);
}

TEST_F(DateTest, NowComesFromTheClockInBothEpochs)
{
    Clock::setCurrent(std::make_shared<FixedClock>(978307200.0 + 60));
    EXPECT_DOUBLE_EQ(NSDate::date().timeIntervalSinceReferenceDate(), 60);
    // The clock stands 60 seconds after the start of 2001, so going back a day of 86400 seconds
    // lands 86340 before it.
    EXPECT_DOUBLE_EQ(NSDate::dateWithTimeIntervalSinceNow(-86400).timeIntervalSince1970(), 978307200.0 - 86340);
    EXPECT_DOUBLE_EQ(NSDate::dateWithTimeIntervalSinceReferenceDate(0).timeIntervalSince1970(), 978307200.0);
}

TEST_F(DateTest, CalendarFieldsAndArithmetic)
{
    NSCalendar utc(*NSTimeZone::timeZoneWithName("UTC"));
    struct Case { double since1970; NSDateComponents c; };
    // The last two fields are nanoseconds and the weekday, counted from Sunday = 1, so Thursday is
    // 5. The time -1 must round down to the last second of 1969 and not towards zero.
    Case cases[] = {
        { 0, { 1970, 1, 1, 0, 0, 0, 0, 5 } },                    // a Thursday
        { 951782400, { 2000, 2, 29, 0, 0, 0, 0, 3 } },           // a Tuesday in a leap year
        { -1, { 1969, 12, 31, 23, 59, 59, 0, 4 } },
        { 4102444799.5, { 2099, 12, 31, 23, 59, 59, 500000000, 5 } },
    };
    for (auto& c : cases) {
        NSDate date = NSDate::dateWithTimeIntervalSince1970(c.since1970);
        EXPECT_EQ(utc.components(date), c.c) << c.since1970;
        EXPECT_DOUBLE_EQ(utc.dateFromComponents(c.c).timeIntervalSince1970(), c.since1970);
    }
    NSDateFormatter f("yyyy-MM-dd HH:mm");
    // Dereferences the result unchecked, so it is only for text that matches the pattern.
    auto at = [&](const char* text) { return *f.dateFromString(text); };
    NSCalendar local = NSCalendar::currentCalendar();
    // The amounts are years, months and days. 31 February does not exist, so the day is cut back
    // to the month's last, the 29th in a leap year; the time of day stays.
    EXPECT_EQ(f.stringFromDate(local.dateByAdding(at("2024-03-31 10:15"), 0, -1, 0)), "2024-02-29 10:15");
    EXPECT_EQ(f.stringFromDate(local.dateByAdding(at("2024-02-29 10:15"), 1, 0, 0)), "2025-02-28 10:15");
    EXPECT_EQ(f.stringFromDate(local.dateByAdding(at("2024-12-31 23:00"), 0, 0, 1)), "2025-01-01 23:00");
    // Thirteen months back from January 2024 cross two year ends, to December 2022.
    EXPECT_EQ(f.stringFromDate(local.dateByAdding(at("2024-01-15 00:00"), 0, -13, 0)), "2022-12-15 00:00");
    EXPECT_EQ(local.components(at("2024-03-15 00:30")).day, 15);  // local midnight, not UTC
}
