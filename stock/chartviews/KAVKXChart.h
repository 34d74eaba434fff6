#pragma once
// The painter of the older K-line chart's two panes: grid and guide lines, the price bars of a K-line
// record set (candles, high-low bars or a close line) with day, month or year separators, the three
// average lines, and the lower pane (volume, MACD, BOLL, SAR or up to five indicator lines). It keeps
// only the ranges and settings the chart view gives it; every value comes ready-made in the records.
#include "network/KAVFloat.h"
#include "network/KAVTCRS.h"
#include "platform/graphics/CGContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One bar-width setting: the bar's width, how price bars are drawn (0 a close line, 1 candles, 2 high-low
// bars with a close tick), the width of lines and wicks, and the space after each bar.
struct KAVKXItem {
    float ITEM_WIDTH { 0 };
    int32_t ITEM_TYPE { 0 };
    float ITEM_LINEWIDTH { 1 };
    float ITEM_GAP { 0 };
};

class KAVKXChart {
public:
    static constexpr int64_t kMonthPeriod = 0x401;
    static constexpr int64_t kDayPeriod = 0x201;

    void drawGridWithContext(CGContext& context, const CGRect& inlineRect, const CGRect& cjlRect) const;
    // Price bars, averages and the lower pane of a set that is no error set and has records.
    void drawChartWithContext(CGContext& context, const std::shared_ptr<KAVTCRS>& data, const CGRect& inlineRect, const CGRect& cjlRect) const;
    // Price bars between the bottom and the top; `needDateLine` adds the separators' labels.
    void drawKXLineWithContext(CGContext& context, const std::shared_ptr<KAVTCRS>& data, const KAVKXItem& item, const CGRect& rect,
        const std::optional<KAVFloat>& maxPrice, const std::optional<KAVFloat>& minPrice, bool needDateLine) const;
    void drawKXTechWithContext(CGContext& context, const std::shared_ptr<KAVTCRS>& data, const KAVKXItem& item, const CGRect& rect,
        const std::optional<KAVFloat>& maxPrice, const std::optional<KAVFloat>& minPrice) const;
    // One fixed-point field through the records' centres; a record without it breaks the line.
    void drawLineWithContext(CGContext& context, const std::shared_ptr<KAVTCRS>& data, const KAVKXItem& item, std::string_view fieldName,
        const UIColor& lineColor, CGFloat lineWidth, const CGRect& rect, const std::optional<KAVFloat>& maxPrice,
        const std::optional<KAVFloat>& minPrice) const;

    // Where record 0's bar starts: the pane centred on a full set, at its left edge for a short one.
    static CGFloat firstBarLeft(const CGRect& rect, const KAVKXItem& item, int64_t count);
    // The separator label of a new date prefix for the period (e.g. "07月", "15日", "2015年"); empty for a
    // date text too short to hold one.
    static std::string separatorLabel(const std::string& prefix, int64_t kxType);
    // How many leading characters of "da" make the separator's key for the period.
    static size_t separatorPrefixLength(int64_t kxType);
    // A MACD histogram bar at record i: the rectangle from the zero line to the value (height 0 for 0)
    // and red for a value of 0 and above, green below.
    struct Bar {
        CGRect rect;
        bool rising { true };
    };
    static Bar macdBar(CGFloat left, CGFloat width, CGFloat zeroY, CGFloat valueY, int64_t value);

    const std::string& techValue() const { return m_techValue; }
    void setTechValue(std::string value) { m_techValue = std::move(value); }
    const std::optional<KAVFloat>& maxLineValue() const { return m_maxLineValue; }
    void setMaxLineValue(std::optional<KAVFloat> v) { m_maxLineValue = v; }
    const std::optional<KAVFloat>& minlineValue() const { return m_minlineValue; }
    void setMinlineValue(std::optional<KAVFloat> v) { m_minlineValue = v; }
    const std::optional<KAVFloat>& maxTechValue() const { return m_maxTechValue; }
    void setMaxTechValue(std::optional<KAVFloat> v) { m_maxTechValue = v; }
    const std::optional<KAVFloat>& minTechValue() const { return m_minTechValue; }
    void setMinTechValue(std::optional<KAVFloat> v) { m_minTechValue = v; }
    const KAVKXItem& kxItem() const { return m_kxItem; }
    void setKxItem(const KAVKXItem& item) { m_kxItem = item; }
    int64_t kxType() const { return m_kxType; }
    void setKxType(int64_t type) { m_kxType = type; }
    float contentOffset() const { return m_contentOffset; }
    void setContentOffset(float offset) { m_contentOffset = offset; }

private:
    std::string m_techValue;
    std::optional<KAVFloat> m_maxLineValue, m_minlineValue, m_maxTechValue, m_minTechValue;
    KAVKXItem m_kxItem;
    int64_t m_kxType { kDayPeriod };
    // Never set by the chart view; kept for owners that shift the panes.
    float m_contentOffset { 0 };
};
