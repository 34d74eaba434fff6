#pragma once
// A time zone with a fixed distance from UTC. The zones this app meets (China, Hong Kong) keep no
// daylight-saving time, so a fixed offset is exact for them. The local zone is Asia/Shanghai unless a
// test sets another.
#include <optional>
#include <string>

class NSTimeZone {
public:
    // Known names: "Asia/Shanghai", "Asia/Chongqing", "Asia/Hong_Kong", "Asia/Taipei", "Asia/Tokyo",
    // "UTC", "GMT", and "GMT+8" / "UTC-05:30" style offsets. std::nullopt for anything else.
    static std::optional<NSTimeZone> timeZoneWithName(const std::string& name);
    static NSTimeZone timeZoneForSecondsFromGMT(int seconds);

    static NSTimeZone localTimeZone();
    static NSTimeZone systemTimeZone() { return localTimeZone(); }
    static void setDefaultTimeZone(const NSTimeZone& zone);
    static void resetForTesting();

    const std::string& name() const { return m_name; }
    int secondsFromGMT() const { return m_secondsFromGMT; }

private:
    NSTimeZone(std::string name, int seconds) : m_name(std::move(name)), m_secondsFromGMT(seconds) { }
    std::string m_name;
    int m_secondsFromGMT { 0 };
};
