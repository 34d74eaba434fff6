#pragma once
// "查询" of the open-end fund hub: the six fund queries (shares, today's orders and deals, the order and
// deal histories, the signed e-contracts) on the shared paged hub, opened on the tab the hub's query menu
// chose. Only the page of the tab chosen, or swiped to, asks for its data. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class RMQTFundQueryViewController : public KAVViewControllers {
public:
    static constexpr int kPageCount = 6;

    // The tab shown first, 0 to 5.
    void initWithQueryType(int type) { currentQueryType = type; }
    int queryType() const { return currentQueryType; }

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    static const std::vector<std::string>& tabMenuTitles();
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }

private:
    std::vector<KAVPagedHub::Page> makePages();

    int currentQueryType { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
};
