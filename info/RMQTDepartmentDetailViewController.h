#pragma once
// The branches of one province (营业部地址, 504/13): a section per branch with its name, up to two phone
// buttons and the address, the row as high as the address needs. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <string>
#include <vector>

class RMQTDepartmentDetailViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource {
public:
    struct Detail {
        std::string name;
        std::vector<std::string> phones;
        std::string address;
        double labelHeight { 38 };
    };

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The address label's height for a measured text height: whole steps of 38, always one more.
    static double labelHeightFor(double textHeight) { return (static_cast<int>(textHeight / 38) + 1) * 38.0; }

    int numberOfSectionsInTableView(UITableView&) override { return static_cast<int>(m_details.size()); }
    int numberOfRowsInSection(UITableView&, int) override { return 1; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView&, int) override { return 38; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void CallDeparment(UIButton* sender);

    const std::shared_ptr<UITableView>& m_tableView() const { return m_table; }
    std::string m_provinceId;
    std::vector<Detail> m_details;

private:
    std::shared_ptr<UITableView> m_table;
};
