/*
 * Builds time zones as a name with a fixed offset in seconds, from a short table, from "GMT"/"UTC"
 * offset text or from a count of seconds. It also keeps one process-wide local zone, which is
 * filled in on first use and shared under gZoneLock, so localTimeZone(), setDefaultTimeZone() and
 * resetForTesting() may run on different threads.
 */
#include "platform/foundation/NSTimeZone.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex gZoneLock;
// The caller must hold gZoneLock for as long as it uses the returned reference.
std::optional<NSTimeZone>& localZone()
{
    static std::optional<NSTimeZone> zone;
    return zone;
}

// "+8", "-05:30", "+0800" after "GMT"/"UTC"; std::nullopt when malformed.
std::optional<int> parseOffset(const std::string& s)
{
    if (s.empty())
        return 0;
    if (s[0] != '+' && s[0] != '-')
        return std::nullopt;
    int sign = s[0] == '-' ? -1 : 1;
    std::string digits;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i] == ':')
            continue;
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        digits += s[i];
    }
    // One or two digits are hours alone; with three or four, the last two are minutes. "-05:30"
    // becomes "0530", so 5 h 30 min and -19800; a sign with no digits is refused.
    int hours = 0, minutes = 0;
    if (digits.size() == 1 || digits.size() == 2)
        hours = std::stoi(digits);
    else if (digits.size() == 3 || digits.size() == 4)
        hours = std::stoi(digits.substr(0, digits.size() - 2)), minutes = std::stoi(digits.substr(digits.size() - 2));
    else
        return std::nullopt;
    if (hours > 18 || minutes > 59)
        return std::nullopt;
    return sign * (hours * 3600 + minutes * 60);
}
}

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(const std::string& name)
{
    static const struct { const char* name; int seconds; } known[] = {
        { "Asia/Shanghai", 8 * 3600 }, { "Asia/Chongqing", 8 * 3600 }, { "Asia/Hong_Kong", 8 * 3600 },
        { "Asia/Taipei", 8 * 3600 }, { "Asia/Tokyo", 9 * 3600 }, { "UTC", 0 }, { "GMT", 0 },
    };
    for (auto& k : known)
        if (name == k.name)
            return NSTimeZone(name, k.seconds);
    for (const char* prefix : { "GMT", "UTC" }) {
        if (name.rfind(prefix, 0) == 0) {
            if (auto offset = parseOffset(name.substr(3)))
                return NSTimeZone(name, *offset);
        }
    }
    return std::nullopt;
}

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(int seconds)
{
    int a = seconds < 0 ? -seconds : seconds;
    char name[32];
    // Seconds short of a full minute are missing from the name but stay in the offset: 19830 gives
    // "GMT+0530" with 19830 kept.
    std::snprintf(name, sizeof name, "GMT%c%02d%02d", seconds < 0 ? '-' : '+', a / 3600 % 100, a % 3600 / 60);
    return NSTimeZone(seconds == 0 ? "GMT" : name, seconds);
}

NSTimeZone NSTimeZone::localTimeZone()
{
    std::lock_guard lock(gZoneLock);
    if (!localZone())
        localZone() = NSTimeZone("Asia/Shanghai", 8 * 3600);
    // Returned by value, so the caller's zone survives a later replacement.
    return *localZone();
}

void NSTimeZone::setDefaultTimeZone(const NSTimeZone& zone)
{
    std::lock_guard lock(gZoneLock);
    localZone() = zone;
}

void NSTimeZone::resetForTesting()
{
    std::lock_guard lock(gZoneLock);
    localZone().reset();
}
