#pragma once
// The queries of A-share trading (查询): a tab bar over a paging area with one page per query: today's
// deals, history deals, today's orders, history orders (the card pages) and the fund flow (a date-range
// query table). Today's pages and the fund flow ask for data each time they are shown; the history pages
// wait for their own date query. Made with the tab to open first, pushed. Main thread only.
#include "platform/ui/UIScrollView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/StockTradeNeighbours.h"
#include "uikit/RMQTSubMenuView.h"

#include <memory>
#include <string>
#include <vector>

class KAVHistoryViewController;
class RMQTStockQueryViewController;

class RMQTTradeQueryViewController : public KAVViewControllers, public RMQTTradeQueryViewControllerServices,
                                     public SubMenuViewDelegate, public UIScrollViewDelegate {
public:
    static constexpr double kSubmenuViewHeight = 40;
    static constexpr int kTabStripTag = 1125;
    static constexpr int kPagingTag = 20000;
    static constexpr int kFirstPageTag = 30000;
    static constexpr double kFirstShowDelay = 0.2;
    static constexpr const char* kFundFlowLink = "hisquery?tc_mfuncno=500&tc_sfuncno=11&position=poststr";

    static const std::vector<std::string>& tabMenuTitles();
    // The record fields each card page keeps, in the detail's order.
    static const std::vector<std::vector<std::string>>& pageFields();

    void initWithType(int64_t type) override { enumQueryType = static_cast<int>(type); }
    int queryType() const { return enumQueryType; }

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    // Showing a page: a tapped tab, the first showing, the end of a swipe.
    void selectedMenuIndex(int index) override;
    void selectedMenuIndex2();
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    // Parts, for tests.
    const std::shared_ptr<RMQTSubMenuView>& tabBar() const { return tabMenuBar; }
    const std::shared_ptr<UIScrollView>& pagingArea() const { return detailContentView; }
    // The card page of a kind (0 to 3), or null.
    std::shared_ptr<RMQTStockQueryViewController> cardPage(int kind) const;
    const std::shared_ptr<KAVHistoryViewController>& balancePage() const { return m_balanceController; }

private:
    void showPage(int index, bool move);

    int enumQueryType { 0 };
    std::shared_ptr<RMQTSubMenuView> tabMenuBar;
    std::shared_ptr<UIScrollView> detailContentView;
    std::shared_ptr<RMQTStockQueryViewController> m_todayDealController;
    std::shared_ptr<RMQTStockQueryViewController> m_historyDealController;
    std::shared_ptr<RMQTStockQueryViewController> m_todayEntrustController;
    std::shared_ptr<RMQTStockQueryViewController> m_historyEntrustController;
    std::shared_ptr<KAVHistoryViewController> m_balanceController;
};
