#pragma once
// "查询", the Hong Kong connect query pager: today's and past deals and orders, exchange rates, delivery
// notes, vote and corporate-action reports and price spreads, opened on the page given to `init`. Its pages
// load their views when first shown. Main thread only.
#include "trade/kit/TradePagerViewController.h"

#include <cstdint>
#include <memory>

class HKHistoryDetailViewController;
class HKQueryExchangeRateViewController;
class HKQueryPositionViewController;
class HKTradeQueryDetailViewController;

class HKPageQueryViewController : public TradePagerViewController {
public:
    void init(int64_t pageIndex) { m_pageIndex = pageIndex; }
    int64_t m_pageIndex { 0 };

    std::shared_ptr<HKTradeQueryDetailViewController> m_todayDealController;
    std::shared_ptr<HKHistoryDetailViewController> m_historyDealController;
    std::shared_ptr<HKTradeQueryDetailViewController> m_todayEntrustController;
    std::shared_ptr<HKHistoryDetailViewController> m_historyEntrustController;
    std::shared_ptr<HKQueryExchangeRateViewController> m_exchangeRateViewController;
    std::shared_ptr<HKHistoryDetailViewController> m_deliveryOrderController;
    std::shared_ptr<HKQueryPositionViewController> m_voteQueryController;
    std::shared_ptr<HKQueryPositionViewController> m_corporateBehaviorCotroller;
    std::shared_ptr<HKQueryExchangeRateViewController> m_spreadsCotroller;

protected:
    std::string pagerTitle() const override { return "查询"; }
    void initTitle() override;
    void initUI() override;
    int64_t startPage() const override { return m_pageIndex; }
};
