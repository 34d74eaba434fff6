#pragma once
// The net value of a fund over a period as a line against calendar dates, in a framed plot with a dashed
// grid, seven value labels and the first and last date. It draws once per reply into one layer of its own
// one-pixel-per-point bitmap, which each display shows. Main thread only; drawRect holds the view's lock.
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "platform/graphics/CGLayer.h"
#include "platform/ui/UIView.h"
#include "uikit/FundDetailViews.h"

#include <memory>
#include <mutex>
#include <vector>

class KAVFundTreadView : public UIView, public FundTrendChart {
public:
    // All values equal: the value axis spans this much either side of the value.
    static constexpr double kFlatHalfBand = 0.03;

    explicit KAVFundTreadView(const CGRect& frame);

    // Makes the bitmap and the layer for the rectangle's size; the frame stays.
    void resizeRect(const CGRect& rect);
    // Draws the first set's report dates ("bbrq") and unit net values ("dw"); an error set draws an empty
    // chart and shows its message.
    void parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data);
    void parseHQData(const std::vector<std::shared_ptr<RMQTTCRS>>& data) override;
    void drawRect(CGContext& context) override;

    // For inspection: the bitmap and the layer; null until a size was given.
    const CGContext* bitmapContext() const { return _myContext.get(); }
    const CGLayer* chartLayer() const { return _chartLayer.get(); }
    const CGRect& drawRectArea() const { return _drawRect; }

private:
    // One report: its date (first 10 characters) and net value.
    struct Report {
        std::string date;
        double value { 0 };
    };
    template<class Set> void parseSet(const std::shared_ptr<Set>& set);
    void drawChart(const std::vector<Report>& reports, bool hasDates, bool hasValues);

    std::unique_ptr<CGContext> _myContext;
    CGRect _drawRect;
    std::unique_ptr<CGLayer> _chartLayer;
    mutable std::recursive_mutex m_lock;
};
