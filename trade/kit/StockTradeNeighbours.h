#pragma once
// What the trade menu, the stock trade container, the deal and order pages and the trade families ask of
// the trading screens they open by class name (one family never names another's screen class). A screen class derives from the interface named after it and overrides what it
// does; placeholders implement the same interfaces, so every entry works before the screen is built.
// Main thread only.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KAVStock;

// The A-share order entry (buy or sell page of the stock trade container).
class KAVTradeControllerServices {
public:
    virtual ~KAVTradeControllerServices() = default;
    // 0 buy, 1 sell; sent right after the screen is made.
    virtual void initWithType(int64_t type) { }
    // Restarts the page's requests from their first step.
    virtual void tradeMakeRequest() { }
    // Stops the quote refresh timer.
    virtual void stopTimer() { }
    // Loads the stock into the entry fields and asks for its data.
    virtual void SelectedStockForFourButton(std::shared_ptr<KAVStock> stock) { }
};

// Today's cancellable orders.
class KAVTradeCancelViewControllerServices {
public:
    virtual ~KAVTradeCancelViewControllerServices() = default;
    // Request step 0, then the request.
    virtual void queryCommit() { }
};

// The assets page; it asks for its data with the base screen's makeRequest.
class RMQTTradeHoldViewControllerServices {
public:
    virtual ~RMQTTradeHoldViewControllerServices() = default;
    virtual void initWithType(int64_t type) { }
};

// The tabbed trade query container.
class RMQTTradeQueryViewControllerServices {
public:
    virtual ~RMQTTradeQueryViewControllerServices() = default;
    // The tab shown first: 0 当日成交, 1 历史成交, 2 当日委托, 3 历史委托, 4 资金流水.
    virtual void initWithType(int64_t type) { }
};

// The record detail ("记录详情"): one title and value per line.
class RMQTStockQueryMoreViewControllerServices {
public:
    virtual ~RMQTStockQueryMoreViewControllerServices() = default;
    virtual void setArrayTitles(std::vector<std::string> titles) { }
    virtual void setArrayData(std::vector<std::string> data) { }
};

// The margin home: its tab of the given index.
class RMQTFinancingViewControllerServices {
public:
    virtual ~RMQTFinancingViewControllerServices() = default;
    virtual void initWithType(int64_t type) { }
    virtual void setM_currentTradeType(int64_t type) { }
};

// The NEEQ and income-certificate pager.
class UIPageMainViewControllerServices {
public:
    virtual ~UIPageMainViewControllerServices() = default;
    // The index of the first page.
    virtual void init(int64_t page) { }
    // 0 NEEQ trading, 1 income certificates; read when the view loads.
    virtual void setM_PageType(int64_t type) { }
};

// The fund account opening (of the fund family), opened by the cash product's signing flow.
class KAVJJNewAccountServices {
public:
    virtual ~KAVJJNewAccountServices() = default;
    // Opened from a signing flow: a plain title, the risk notice first; before the view loads.
    virtual void setFlagForHoskarn() { }
};

// A page of the income-certificate pager (the NEEQ pager's second type).
class IncomeProductInfoViewControllerServices {
public:
    virtual ~IncomeProductInfoViewControllerServices() = default;
    virtual void init() { }
    // 0 the certificates held, 1 the certificate orders; before the view loads.
    virtual void setM_viewType(int64_t type) { }
};

// The cash-product tab container.
class RMQTVBQContentViewControllerServices {
public:
    virtual ~RMQTVBQContentViewControllerServices() = default;
    // The tab shown first (0 the sign-up tab).
    virtual void initWithType(int64_t type) { }
};
