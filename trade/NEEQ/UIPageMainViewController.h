#pragma once
// The NEEQ and income-certificate pager. Page type 0, "新三板交易": the order form four times (limit and
// fixed-price, buy and sell), the deal confirmation form four times, the order query and cancel lists and
// the fixed-price report list, whose chosen report the pager hands to a deal confirmation page. Page type 1,
// "收益凭证": the certificates held and their order history, two equal titles and no arrows. The start
// page and the page type are read when the view loads, so a caller may set them right after the push.
// Main thread only.
#include "platform/foundation/Value.h"
#include "trade/kit/StockTradeNeighbours.h"
#include "trade/kit/TradePagerViewController.h"

#include <cstdint>
#include <optional>

class UIPageMainViewController : public TradePagerViewController, public UIPageMainViewControllerServices {
public:
    void init(int64_t pageIndex) override { m_pageIndex = pageIndex; }
    void setM_PageType(int64_t type) override { m_PageType = static_cast<int32_t>(type); }

    // Shows the page; a dictionary goes to a deal confirmation page as the report row to fill in.
    void showPageIndex(int64_t index, const std::optional<ValueDictionary>& values);

    int64_t m_pageIndex { 0 };
    int32_t m_PageType { 0 };

protected:
    std::string pagerTitle() const override;
    void initTitle() override;
    void initUI() override;
    int64_t startPage() const override { return m_pageIndex; }
    double titleButtonWidth(const std::string& title) override;
    void showGroupBox(int64_t index) override;

private:
    void initNEEQPages();
    void initIncomePages();
};
