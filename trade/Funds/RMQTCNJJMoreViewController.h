#pragma once
// The listed-fund container: purchase, redemption and today's orders on the shared paged hub. It shows
// the tab the menu chose each time it comes on screen; today's orders are asked for whenever their tab is
// chosen or swiped to; the tab strip's arrows tell which way more tabs lie. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class RMQTCNJJEntrustQueryViewController;
class RMQTCNJJSGViewController;

class RMQTCNJJMoreViewController : public KAVViewControllers {
public:
    void setIndex(int64_t tab) { index = tab; }
    int64_t getIndex() const { return index; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // A tab tapped: its page shown, its arrows, and the orders asked for on tab 2.
    void selectedMenuIndex(int tab);
    // The strip's arrows for the tab: the first hides the left one, the last the right one.
    void selectedIndex(int tab);

    static const std::vector<std::string>& tabMenuTitles();
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int tab) const { return m_hub ? m_hub->page(tab) : nullptr; }

private:
    int64_t index { 0 };
    double fTableViewHeight { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::shared_ptr<RMQTCNJJSGViewController> sgController;
    std::shared_ptr<RMQTCNJJSGViewController> shController;
    std::shared_ptr<RMQTCNJJEntrustQueryViewController> entrustController;
};
