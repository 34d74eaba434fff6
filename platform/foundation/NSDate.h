#pragma once
// A point in time, seconds since 1970 (UTC). "Now" comes from Clock::current(), so tests move it at will.
#include "platform/foundation/Value.h"

#include <compare>

class NSDate {
public:
    // Seconds between 1970-01-01 and the platform's reference date 2001-01-01 (UTC).
    static constexpr double kReferenceDateSince1970 = 978307200.0;

    NSDate() = default;
    static NSDate date();
    static NSDate dateWithTimeIntervalSince1970(double seconds) { return NSDate(seconds); }
    static NSDate dateWithTimeIntervalSinceReferenceDate(double seconds) { return NSDate(seconds + kReferenceDateSince1970); }
    static NSDate dateWithTimeIntervalSinceNow(double seconds);
    static NSDate fromValue(const ValueDate& d) { return NSDate(d.since1970); }

    double timeIntervalSince1970() const { return m_since1970; }
    double timeIntervalSinceReferenceDate() const { return m_since1970 - kReferenceDateSince1970; }
    double timeIntervalSinceNow() const;
    double timeIntervalSinceDate(const NSDate& other) const { return m_since1970 - other.m_since1970; }
    NSDate dateByAddingTimeInterval(double seconds) const { return NSDate(m_since1970 + seconds); }
    ValueDate toValue() const { return ValueDate { m_since1970 }; }

    auto operator<=>(const NSDate&) const = default;

private:
    explicit NSDate(double since1970) : m_since1970(since1970) { }
    double m_since1970 { 0 };
};
