#pragma once
// "货币基金", the money-market fund screen: six tabs on the shared paged hub, the three order forms
// (subscription, purchase, redemption), the cancel list, today's orders and the order history. The lists
// ask again each time their tab is chosen or swiped to; the forms keep what was typed. A trade time-out
// that fell while another screen was on top shows its notice 0.2 s after this one comes back. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class KAVHistoryViewController;
class RMQTCurrencyEntrustQueryViewController;
class RMQTEtfTradeController;
class RMQTEtfTradeWithdrawControllerViewController;

class RMQTCurrencyFundViewController : public KAVViewControllers {
public:
    static constexpr int kPageCount = 6;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setNavigationRightExitButton() override;

    static const std::vector<std::string>& tabMenuTitles();

    // Parts, for tests.
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }

private:
    std::vector<KAVPagedHub::Page> initializeDetailView();

    double fTableViewHeight { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::shared_ptr<RMQTEtfTradeController> rgController;
    std::shared_ptr<RMQTEtfTradeController> sgController;
    std::shared_ptr<RMQTEtfTradeController> shController;
    std::shared_ptr<RMQTEtfTradeWithdrawControllerViewController> cdController;
    std::shared_ptr<RMQTCurrencyEntrustQueryViewController> todayEntrustController;
    std::shared_ptr<KAVHistoryViewController> historyEntrustController;
};
