#pragma once
// "综合查询" of the credit account as one paged screen: the twelve credit queries (funds, holdings, the
// collateral lookup, histories, credit assets, open and closed debts, the financing and short-sale
// targets) on the shared paged hub. Opening it asks no page for data beyond what the pages ask while they
// load; a tab tap asks the chosen page, a swipe frames the page again and asks it. Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class RMQTFinacingQueryViewController : public KAVViewControllers {
public:
    static constexpr int kPageCount = 12;

    // The tab highlighted when the view loads (the first page is shown whatever it is).
    void initWithType(int type) { currentQueryType = type; }
    int queryType() const { return currentQueryType; }

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    // The tab titles and the pages' links, in page order.
    static const std::vector<std::string>& tabMenuTitles();
    static const std::vector<std::string>& pageLinks();
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }
    double tableViewHeight() const { return fTableViewHeight; }

private:
    std::vector<KAVPagedHub::Page> makePages();

    int currentQueryType { 0 };
    double fTableViewHeight { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
};
