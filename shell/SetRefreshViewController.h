#pragma once
// The screen "行情刷新频率": how often quote screens refresh themselves on cellular networks and on
// Wi-Fi (0: never). The two choices are read from the settings as the screen is about to appear and
// written back as it is about to go. Sends no requests. Main thread only.
#include "platform/foundation/Value.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SetRefreshViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kCellularKey = "auto refresh wait time 2g/3g/4g";
    static constexpr const char* kWifiKey = "auto refresh wait time wifi";

    void viewDidLoad() override;
    void initData();
    void initIU();
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForHeaderInSection(UITableView& tableView, int section) override { return 40; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    double heightForFooterInSection(UITableView& tableView, int section) override { return 0.000001; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The chosen intervals in seconds (values, not row numbers).
    int64_t m_iIndex2G { 0 };
    int64_t m_iIndexWIFI { 0 };
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    const std::vector<std::string>& secondsOf(int section) const { return section == 0 ? m_array2GSec : m_arrayWIFISec; }

    std::vector<std::string> m_arrayTitles;
    std::vector<std::string> m_array2G;
    std::vector<std::string> m_array2GSec;
    std::vector<std::string> m_arrayWIFI;
    std::vector<std::string> m_arrayWIFISec;
    std::shared_ptr<UITableView> m_tableView;
    // The rows showing the check mark; the table owns its cells.
    std::weak_ptr<UITableViewCell> m_cell2GChecked;
    std::weak_ptr<UITableViewCell> m_cellWIFIChecked;
};
