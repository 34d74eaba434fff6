#pragma once
// The two views of the fund detail that the stock detail draws: the net-value trend chart and the
// title/value row of the key figures. trade/ does not include stock/, so the stock detail installs the
// makers with its screens and the fund detail asks for the views through them. Main thread only.
#include "network/RMQTTCRS.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <vector>

class UILabel;

// The chart's side: the record sets of a net-value reply.
class FundTrendChart {
public:
    virtual ~FundTrendChart() = default;
    virtual void parseHQData(const std::vector<std::shared_ptr<RMQTTCRS>>& data) = 0;
};

// A row with a title label and a value label.
class TitleValueRow {
public:
    virtual ~TitleValueRow() = default;
    virtual const std::shared_ptr<UILabel>& m_lblTitle() const = 0;
    virtual const std::shared_ptr<UILabel>& m_lblValue() const = 0;
};

namespace FundDetailViews {
using Maker = std::function<std::shared_ptr<UIView>(const CGRect& frame)>;
void install(Maker trendChart, Maker titleValueRow);
// A plain view when nothing is installed.
std::shared_ptr<UIView> makeTrendChart(const CGRect& frame);
std::shared_ptr<UIView> makeTitleValueRow(const CGRect& frame);
}
