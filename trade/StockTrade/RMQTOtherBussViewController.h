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

    // The plain trade menus' look, shared with the menus it opens: a table without separators under the
    // whole view but its last 40 points, and 50-point rows with a disclosure mark, a 17-point dark grey
    // title and a light line at the bottom.
    static std::shared_ptr<UITableView> makeMenuTable(KAVViewControllers& screen);
    static std::shared_ptr<UITableViewCell> menuCell(UITableView& tableView, const char* identifier, const std::string& title);

    const std::vector<std::string>& arrayTitles() const { return m_arrayTitles; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    std::vector<std::string> m_arrayTitles;
    std::shared_ptr<UITableView> m_tableView;
};
