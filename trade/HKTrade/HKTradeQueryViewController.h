#pragma once
// The Hong Kong connect query menu, a page of the HK trade pager: the nine queries, each row opening the
// query pager on its page. It sends no request. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HKTradeQueryViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "HKTradeQueryCell";

    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
    double heightForHeaderInSection(UITableView&, int) override { return 0; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The A-share query container on today's deals; no control of the menu sends it.
    void queryTodayDeal(UIButton* sender) { showTradeQueryController(0); }
    void showTradeQueryController(int64_t type);

    const std::vector<std::string>& options() const { return m_HKtradeQueryOptions; }
    const std::shared_ptr<UITableView>& tableView() const { return m_HKTradeQueryTableView; }

private:
    std::vector<std::string> m_HKtradeQueryOptions;
    std::shared_ptr<UITableView> m_HKTradeQueryTableView;
};
