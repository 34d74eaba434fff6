#pragma once
// Writes and reads dates with patterns such as "yyyy-MM-dd", "yyyyMMdd", "HH:mm:ss",
// "yyyy-MM-dd HH:mm:ss.SSS" or "yyyy/MM/dd" in a time zone (the local one unless set).
// Fields: y (year), M (month), d (day), H (hour 0-23), m (minute), s (second), S (fraction);
// text in single quotes and every other character stand for themselves.
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSTimeZone.h"

#include <optional>
#include <string>

enum class NSDateFormatterStyle { NoStyle, ShortStyle };

class NSDateFormatter {
public:
    // The date and time in the device locale's (zh_CN) styles: short date "2026/3/8", short time "09:30",
    // joined by a space.
    static std::string localizedStringFromDate(const NSDate& date, NSDateFormatterStyle dateStyle, NSDateFormatterStyle timeStyle);

    NSDateFormatter() = default;
    explicit NSDateFormatter(std::string format) : m_dateFormat(std::move(format)) { }

    const std::string& dateFormat() const { return m_dateFormat; }
    void setDateFormat(std::string format) { m_dateFormat = std::move(format); }
    // The local time zone when none was set.
    NSTimeZone timeZone() const { return m_timeZone ? *m_timeZone : NSTimeZone::localTimeZone(); }
    void setTimeZone(NSTimeZone zone) { m_timeZone = std::move(zone); }

    std::string stringFromDate(const NSDate& date) const;
    // std::nullopt unless the whole text follows the pattern with valid field values. Fields missing from the
    // pattern take 1970-01-01 00:00:00. Adjacent number fields ("yyyyMMdd") take exactly their width;
    // a field followed by a separator takes one digit or more ("2024-3-8").
    std::optional<NSDate> dateFromString(const std::string& text) const;

private:
    std::string m_dateFormat;
    std::optional<NSTimeZone> m_timeZone;
};
