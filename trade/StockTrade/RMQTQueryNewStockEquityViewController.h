#pragma once
// The new-share quota page: the quota left on each exchange where the user holds a shareholder account,
// asked one exchange at a time (Shenzhen, then Shanghai) and shown as one grid row per market. Every
// query the page host starts restarts at the Shenzhen step, so no stale quota stays on show.
// Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"

#include <string>

class RMQTQueryNewStockEquityViewController : public KAVTradeQueryViewController {
public:
    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void loadTableView();
    // The host's query: both steps again from Shenzhen.
    void restartQuery();

    const std::string& strSZEquity() const { return m_strSZEquity; }
    const std::string& strSHEquity() const { return m_strSHEquity; }
    int64_t step() const { return frameStatus; }

private:
    bool m_bHasQuerySZEquity { false };
    bool m_bHasQuerySHEquity { false };
    std::string m_strSZEquity;
    std::string m_strSHEquity;
};
