#pragma once
// "Fenwood", the home of the broker's cash-management product: a trade screen with the trade drop-down
// title, the log-out button and six tabs on the shared paged hub (sign-up, registration, modification,
// termination, reserved withdrawal, the order list). The pages are made once, when the view loads, and
// their views laid in the page area; they never get appearance calls: choosing a tab (tap or swipe)
// tells its page to ask (the sign-up `setMyRequest`, the forms `freshStatus` then `makeRequest`, the
// order list `makeRequest`), after the previous page's text fields have ended editing. The container
// sends nothing of its own. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"
#include "trade/kit/RMQTLCCPContractViewControllerDelegate.h"
#include "trade/kit/StockTradeNeighbours.h"

#include <memory>
#include <string>
#include <vector>

class KAVTradeQueryViewController;
class RMQTLCCPSignatureAndContractViewController;

class RMQTVBQContentViewController : public KAVViewControllers, public RMQTVBQContentViewControllerServices,
                                     public RMQTLCCPContractViewControllerDelegate {
public:
    static constexpr int kTabCount = 6;
    static constexpr int kStripTag = 1125;
    static constexpr const char* kPageName = "Fenwood首页";

    // The tab selected when the view loads (0 the sign-up).
    void initWithType(int64_t type) override { controllerType = type; }
    static const std::vector<std::string>& tabMenuTitles();
    // The links of the tabs' pages in tab order, with the class name of the pages reached by name (the
    // sign-up and the order list are made here).
    static const std::vector<std::pair<std::string, std::string>>& tabPages();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setNavigationRightExitButton() override;

    // A tab chosen (also by the container itself): the area moves and the page is told to ask.
    void selectedMenuIndex(int index);
    // Ends editing in the text fields lying directly in that page's content view.
    void giveUpFirstResponse(int64_t index);
    void clickConfirm() override;
    void signedContractStatusHandle();
    void registeVBQStatusHandle();
    void exitTradeLogin(UIButton* = nullptr);

    int64_t type() const { return controllerType; }
    int64_t m_lastIndexValue() const { return m_lastIndex; }
    double fTableViewHeightValue() const { return fTableViewHeight; }
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }
    const std::shared_ptr<RMQTLCCPSignatureAndContractViewController>& dzqmController() const { return m_dzqmController; }
    const std::shared_ptr<KAVTradeQueryViewController>& lcwtController() const { return m_lcwtController; }

private:
    std::vector<KAVPagedHub::Page> initializeDetailView();
    // What choosing the page of a tab tells it.
    void tellPage(int index);
    void showTab(int index);

    int64_t controllerType { 0 };
    double fSubmenuViewHeight { KAVPagedHub::kTabBarHeight };
    double fTableViewHeight { 0 };
    int64_t m_lastIndex { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::shared_ptr<RMQTLCCPSignatureAndContractViewController> m_dzqmController;
    std::shared_ptr<KAVTradeQueryViewController> m_lcwtController;
};
