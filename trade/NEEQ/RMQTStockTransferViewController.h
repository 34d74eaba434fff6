#pragma once
// "股份报价转让", the hub of the older share-transfer screens: seven tabs on the shared paged hub — the
// fixed-price buy and sell forms, the intent quotes, the cancel list, the day's share-transfer orders and
// the two deal-confirmation forms, each given its menu link. Building it loads every page, and the three
// lists each ask for their data (only the last asked is answered). The intent quotes ask again on every
// tab press and swipe, the cancel list and the orders on a swipe only. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class KAVSBBuySaleQueryViewController;
class KAVSBBuySaleViewController;
class KAVSBCancleTradeViewController;
class KAVTradeQueryViewController;
class KAVYXHQQueryViewController;

class RMQTStockTransferViewController : public KAVViewControllers {
public:
    static constexpr int kStripTag = 1125;
    static constexpr double fSubmenuViewHeight = KAVPagedHub::kTabBarHeight;

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    static const std::vector<std::string>& tabMenuTitles();
    // The pages' menu links, in tab order.
    static const std::vector<std::string>& menuLinks();

    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    const std::shared_ptr<KAVSBBuySaleViewController>& buyPage() const { return buyViewController; }
    const std::shared_ptr<KAVSBBuySaleViewController>& sellPage() const { return sellViewController; }
    const std::shared_ptr<KAVYXHQQueryViewController>& quotesPage() const { return yhViewController; }
    const std::shared_ptr<KAVSBCancleTradeViewController>& cancelPage() const { return cdViewController; }
    const std::shared_ptr<KAVTradeQueryViewController>& ordersPage() const { return queryViewController; }
    const std::shared_ptr<KAVSBBuySaleQueryViewController>& confirmSellPage() const { return confirmSellViewController; }
    const std::shared_ptr<KAVSBBuySaleQueryViewController>& confirmBuyPage() const { return confirmBuyViewController; }

private:
    std::vector<KAVPagedHub::Page> initializeDetailView();

    double fTableViewHeight { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::shared_ptr<KAVSBBuySaleViewController> buyViewController;
    std::shared_ptr<KAVSBBuySaleViewController> sellViewController;
    std::shared_ptr<KAVYXHQQueryViewController> yhViewController;
    std::shared_ptr<KAVSBCancleTradeViewController> cdViewController;
    std::shared_ptr<KAVTradeQueryViewController> queryViewController;
    std::shared_ptr<KAVSBBuySaleQueryViewController> confirmSellViewController;
    std::shared_ptr<KAVSBBuySaleQueryViewController> confirmBuyViewController;
};
