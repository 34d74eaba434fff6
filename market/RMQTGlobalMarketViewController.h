#pragma once
// The index list of one world region, opened from the quote home's 全球 page: the reply of the server
// menu item's request shown as it comes, in the report grid, requested each time the screen comes into
// view. Rows open nothing and titles do not sort. Main thread only.
#include "shell/KAVViewControllers.h"
#include "uikit/RMQTTableView.h"

#include <memory>
#include <optional>
#include <string>

class RMQTGlobalMarketViewController : public KAVViewControllers, public RMQTTableViewDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void SortByTitle(int, bool) override { }

    const std::shared_ptr<RMQTTableView>& tableView() const { return m_tableView; }

private:
    std::shared_ptr<RMQTTableView> m_tableView;
};
