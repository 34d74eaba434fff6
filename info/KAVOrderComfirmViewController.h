#pragma once
// One information service (category, name, state, description) with one button that subscribes to it
// or unsubscribes from it after a confirmation sheet. Opened by the customer-service family's lists,
// titled with the service's name; its values are fixed at creation, and the list below reloads when the
// user goes back. Refusals and error sets are not shown. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <array>
#include <memory>
#include <string>

class UIButton;
class UILabel;

class KAVOrderComfirmViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                      public UIActionSheetDelegate {
public:
    static constexpr const char* kCaptions[4] = { "服务分类：", "服务名称：", "定制状态：", "服务说明：" };

    // Category ("fwmlname"), name, state ("dzzt"), description ("note"), id and channel ("fwqd").
    static std::shared_ptr<KAVOrderComfirmViewController> passParamFromUpClass(const std::string& serType, const std::string& servername,
        const std::string& orderstate, const std::string& serverDesc, const std::string& serverID, const std::string& serverQudao);

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    int numberOfSectionsInTableView(UITableView&) override { return 1; }
    int numberOfRowsInSection(UITableView&, int) override { return 4; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }

    std::string strSerType;
    std::string strserverName;
    std::string strorderstate;
    std::string strserverDesc;
    std::string strSerID;
    std::string strSerWayNO;
    // 1 when subscribed (the state's integer value is 1), else 0.
    int32_t tpye { 0 };

    const std::shared_ptr<UILabel>& valueLabel(int row) const { return m_labels[static_cast<size_t>(row)]; }
    const std::shared_ptr<UIButton>& orderButton() const { return m_orderButton; }
    const std::shared_ptr<UITableView>& myTableView() const { return m_tableView; }
    const std::shared_ptr<UIActionSheet>& sheet() const { return m_sheet; }

private:
    // serTypeLabel, serNameLabel, orderStateLabel, serExpLabel.
    std::array<std::shared_ptr<UILabel>, 4> m_labels;
    std::shared_ptr<UIButton> m_orderButton;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UIActionSheet> m_sheet;
};
