#pragma once
// The A-share trading screen (股票交易): a strip of five tabs over five pages that all live in the screen
// at once, one in front: buy and sell (two order-entry pages), cancel, the list of queries and the assets
// page. Only the page brought to the front asks for data; the page left stops editing. Made plain,
// optionally given its first page, pushed. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KAVTradeCancelViewControllerServices;
class KAVTradeControllerServices;
class RMQTNewTitleMenuView;

class RMQTStockTradeViewController : public KAVViewControllers, public RMQTStockTradeViewControllerServices,
                                     public UITableViewDataSource, public UITableViewDelegate {
public:
    enum Page : int64_t { Buy = 0, Sell = 1, Cancel = 2, QueryList = 3, Assets = 4 };
    static constexpr double kTitleHeight = 40;
    static constexpr double kQueryRowHeight = 50;
    static constexpr double kTimeOutDelay = 0.2;

    static const std::vector<std::string>& tabTitles();
    static const std::vector<std::string>& queryTitles();

    // The first page; read when the view loads.
    void setCurrectPageIndex(int64_t page) override { m_iPageIndex = page; }
    int64_t currectPageIndex() const { return m_iPageIndex; }
    void swtichTitleAndPageViews(int64_t page) override;
    void swtichTitleView(int64_t page);
    void tradeForBuyAndSell(std::shared_ptr<KAVStock> stock, int64_t side, const Value& accountInfo) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setNavigationRightExitButton() override;
    void exitTradeLogin(UIButton* sender);

    // The query rows (types 0 to 4).
    void queryTodayDeal(UIButton* sender) { showTradeQueryController(0); }
    void queryHistoryDeal(UIButton* sender) { showTradeQueryController(1); }
    void queryTodayTrade(UIButton* sender) { showTradeQueryController(2); }
    void queryHistoryTrade(UIButton* sender) { showTradeQueryController(3); }
    void queryBalanceList(UIButton* sender) { showTradeQueryController(4); }
    void showTradeQueryController(int64_t type);

    // Query list.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kQueryRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Parts, for tests: the strip and the five pages in page order.
    const std::shared_ptr<RMQTNewTitleMenuView>& titleMenuView() const { return m_titleMenuView; }
    std::shared_ptr<UIViewController> page(int64_t index) const;
    const std::shared_ptr<UITableView>& queryTableView() const { return m_tradeQueryTableView; }
    // The page view in front (the last of the pages among the content's subviews).
    std::shared_ptr<UIView> frontPageView() const;

private:
    void initTitles();
    void initPages();
    void addPage(const std::shared_ptr<UIView>& pageView, double height);

    int64_t m_iPageIndex { Buy };
    std::shared_ptr<RMQTNewTitleMenuView> m_titleMenuView;
    std::shared_ptr<UIViewController> m_tradeBuyController;
    std::shared_ptr<UIViewController> m_tradeSellController;
    std::shared_ptr<UIViewController> m_tradeCancelController;
    std::shared_ptr<UITableView> m_tradeQueryTableView;
    std::shared_ptr<UIViewController> m_tradeHoldViewController;
    std::vector<std::string> m_arrayQueryList;
    std::vector<std::shared_ptr<UIView>> m_pageViews;
};
