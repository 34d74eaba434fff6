#pragma once
// A plain date-time value (full year, month 1-12, day, hour, minute, second, milliseconds).
#include <cstdint>

class CTimePh {
public:
    CTimePh() = default;
    CTimePh(int year, int month, int day, int hour, int minute, int second, int milliseconds = 0);

    int GetYear() const { return m_nYear; }
    int GetMonth() const { return m_nMonth; }
    int GetDay() const { return m_nDay; }
    int GetHour() const { return m_nHour; }
    int GetMinute() const { return m_nMinute; }
    int GetSecond() const { return m_nSecond; }
    // Seconds since 1970 of these fields, no time zone applied; also stored through result.
    int64_t GetTime(int64_t* result = nullptr) const;

private:
    uint16_t m_nYear { 0 };
    uint8_t m_nMonth { 0 };
    uint8_t m_nDay { 0 };
    uint8_t m_nHour { 0 };
    uint8_t m_nMinute { 0 };
    uint8_t m_nSecond { 0 };
    [[maybe_unused]] uint16_t m_nMilliseconds { 0 }; // kept, never read
};
