#pragma once
// The new-share menu "打新": five entries, each opening the new-share pages at its own tab after the
// settings have noted that the user has been to the buy/sell and new-share screens. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class RMQTNewStockTitleViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void queryNewStock() { showTradeQueryController(0); }
    void queryAssignNumber() { showTradeQueryController(1); }
    void queryNewStockEquity() { showTradeQueryController(2); }
    void queryNewStockSuccess() { showTradeQueryController(3); }
    void queryNewStockCashAllot() { showTradeQueryController(4); }
    void showTradeQueryController(int type);

    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    std::vector<std::string> m_arrayCell;
    std::shared_ptr<UITableView> m_tableView;
};
