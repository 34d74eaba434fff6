#pragma once
// The category list opened from the quote home's more panel: 指数, 基金 or 债券, three or four rows that
// open the market ranking of that class on 沪深, 沪市 or 深市 (and, for 基金, the fund market). Sends no
// request. Main thread only.
#include "network/KAVDictionary.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RMQTNewListViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    // 0 指数, 1 基金, 2 债券.
    void setM_HQListType(int64_t type) { m_HQListType = type; }
    int64_t m_HQListTypeValue() const { return m_HQListType; }

    void viewDidLoad() override;
    void setStockTableData();
    void skipListDetail(int64_t row);

    int numberOfRowsInSection(UITableView&, int) override { return int(m_dataArray.size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 60; }
    bool shouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) override { return false; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::vector<std::string>& rowTitles() const { return m_dataArray; }
    const std::optional<std::string>& selectedStockType() const { return m_selectedStockType; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    int64_t m_HQListType { 0 };
    std::vector<std::string> m_dataArray;
    std::shared_ptr<UITableView> m_tableView;
    KAVDictionary m_markets;
    KAVDictionary m_types;
    std::optional<std::string> m_selectedStockType;
};
