#pragma once
// The branch finder (营业网点): the user's own branches, looked up by the stored mobile number (511/1),
// then the provinces grouped by area in collapsible sections (504/32). Choosing a province opens its
// branches. A phone button dials its number. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <string>
#include <vector>

class RMQTDepartmentsViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource {
public:
    // One own branch: name, record field 0 (kept, not shown), phone numbers, " 地址：" and the address.
    struct Branch {
        std::string name;
        std::string field0;
        std::vector<std::string> phones;
        std::string address;
    };
    struct Province {
        std::string name;
        std::string id;
    };

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    int numberOfSectionsInTableView(UITableView& tableView) override;
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView&, int) override { return 50; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void CallDeparment(UIButton* sender);
    void ShowDepartments(UIButton* sender);

    const std::shared_ptr<UITableView>& m_tableView() const { return m_table; }
    std::vector<Branch> m_listData;
    std::vector<std::string> m_areas;
    std::vector<std::vector<Province>> m_provinceies;
    std::vector<bool> m_groupStatus { true };

private:
    std::shared_ptr<UITableView> m_table;
    // Rows show only once the province list is in.
    bool m_provincesShown { false };
};
