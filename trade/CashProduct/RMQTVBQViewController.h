#pragma once
// "Fenwood", the cash product's older menu: nine rows, each opening the product's container at the tab
// of its index (the container has six tabs, so rows 6 to 8 open it past its pages). The trade
// drop-down title and the log-out button as on the other trade screens. It sends no request. Main
// thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class RMQTVBQViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "VBQcell";

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;
    void initializeData();
    void initializeUI();

    int numberOfRowsInSection(UITableView& tableView, int section) override { return static_cast<int>(optionsArray.size()); }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The container, at the tab of `type`, pushed on this screen's stack.
    void showControllerWithType(int64_t type);
    // A plain trade login on top (no control of this screen calls it).
    void exitTradeLogin(UIButton* = nullptr);

    const std::vector<std::string>& options() const { return optionsArray; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    std::vector<std::string> optionsArray;
    std::shared_ptr<UITableView> m_tableView;
};
