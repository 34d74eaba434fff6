/*
 * Stores calendar fields in narrow integers and lets makeTimeSeconds turn them into seconds,
 * without the milliseconds.
 */
#include "engine/CTimePh.h"

#include "network/PhTime.h"

// The casts wrap rather than clamp: a month of 257 is stored as 1.
CTimePh::CTimePh(int year, int month, int day, int hour, int minute, int second, int milliseconds)
    : m_nYear(static_cast<uint16_t>(year))
    , m_nMonth(static_cast<uint8_t>(month))
    , m_nDay(static_cast<uint8_t>(day))
    , m_nHour(static_cast<uint8_t>(hour))
    , m_nMinute(static_cast<uint8_t>(minute))
    , m_nSecond(static_cast<uint8_t>(second))
    , m_nMilliseconds(static_cast<uint16_t>(milliseconds))
{
}

int64_t CTimePh::GetTime(int64_t* result) const
{
    return makeTimeSeconds(result, m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond);
}
