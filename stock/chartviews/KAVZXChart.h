#pragma once
// The small intraday line chart: one trading day at 2-minute points (121 across), the price as a white
// line over the volume as a filled area, a price column on the left with the top, previous-close and
// bottom prices, and the instrument's name and code as title. Before drawing it fills in the points
// missing between the open and the first sent point and between the last sent point and the last update.
// It sends no request of its own. Main thread only.
#include "stock/chartviews/KAVChartView.h"

class KAVZXChart : public KAVChartView {
public:
    explicit KAVZXChart(const CGRect& frame);

    // Set 0 is the quote (base) set, set 1 the points; fewer than two sets change nothing.
    void parseHQData(const std::vector<std::shared_ptr<KAVTCRS>>& data) override;
    void prepareRectWithMaxPrice(const std::string& maxPrice) override;
    void drawGridWithContext(CGContext& context) override;
    void drawChartWithContext(CGContext& context) override;
    void drawBarWithContext(CGContext& context) override;

    // Inserts the missing points in front of the first and after the last sent point; NO when a front
    // insert fails.
    bool supplePoints();
    // The price axis from the quote set: symmetric about the previous close.
    void computationBeforeDrawing();
};
