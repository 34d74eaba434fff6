#pragma once
// The new-share pages "新股查询": today's new shares, allotment numbers, the subscription quota, the
// winning allotments and their payment state, as five pages on the shared paged hub. Only the page
// chosen (on opening, 0.2 s after the view loads, by tab or by swipe) asks its server function.
// Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class RMQTNewStockQueryViewController : public KAVViewControllers {
public:
    static constexpr double fSubmenuViewHeight = KAVPagedHub::kTabBarHeight;

    // The tab to open first (0-4).
    void initWithType(int type) { enumQueryType = type; }
    void viewDidLoad() override;
    void setNavigationRightExitButton() override;
    void selectedMenuIndex2();

    static const std::vector<std::string>& tabMenuTitles();
    int queryType() const { return enumQueryType; }
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }

private:
    std::vector<KAVPagedHub::Page> makePages();

    int enumQueryType { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
};
