#pragma once
// "其他业务": a one-row menu of further trading businesses; its row "场内基金" opens the exchange-listed
// fund menu. It sends no request. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class RMQTOtherBussViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "OtherBusscell";

    void viewDidLoad() override;
    void setNavigationRightExitButton() override;

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::vector<std::string>& arrayTitles() const { return m_arrayTitles; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    std::vector<std::string> m_arrayTitles;
    std::shared_ptr<UITableView> m_tableView;
};
