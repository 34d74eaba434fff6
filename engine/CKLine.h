#pragma once
// The records of the K-line drawer: one period of a stock (prices, averages, indicator values and
// volume, all as the server computed them) and one text of the chart's title strip.
#include <cstdint>

struct CKLine {
    int64_t m_tTime { 0 }; // seconds since 1970 at 00:00 of the record's day
    float m_fOpen { 0 };
    float m_fClose { 0 };
    float m_fUnused { 0 };
    float m_fHigh { 0 };
    float m_fLow { 0 };
    int8_t m_cDecimals { 0 };
    float m_fMA5 { 0 };
    float m_fMA10 { 0 };
    float m_fMA30 { 0 };
    float m_fBoll { 0 };
    float m_fBollUpper { 0 };
    float m_fBollLower { 0 };
    float m_fSar { 0 };
    // The lower-pane indicator: MACD bar, first and second line; or the indicator's lines.
    float m_fIndex1 { 0 };
    float m_fIndex2 { 0 };
    float m_fIndex3 { 0 };
    char16_t m_szVolume[32] {};
    float m_fVolume { 0 };
    char16_t m_wVolumeUnit { 0 }; // 万, 亿 or 0
    int32_t m_iVolumeUnit { 0 };
    int32_t m_iVolume { 0 };     // scales and draws the volume bars
    float m_fPrevClose { 0 };
    char16_t m_szAmount[32] {};
};

struct CTitleInfo {
    char16_t text[32] {};
    int32_t fontSize { 18 };
    uint32_t colour { 0 };
};
