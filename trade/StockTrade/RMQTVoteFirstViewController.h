#pragma once
// The shareholder meetings open for e-voting on the normal account (500/274), as cards. The list is asked
// afresh on every appearance; rows are keyed by the fields' descriptions as the reply declares them, and
// meetings already dealt with ("deal_status" 1) are left out. Choosing a card opens its vote codes; "查询"
// opens the votes already cast. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class RMQTTCRS;
class UIButton;

class RMQTVoteFirstViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kUndecodable = "数据解析错误!";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void setNavigationRightButton();
    void searchVote(UIButton* sender);
    void initUI();

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::vector<ValueDictionary>& voteCompanyInfo() const { return m_voteCompanyInfo; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UIButton>& queryButton() const { return m_queryButton; }

private:
    std::vector<ValueDictionary> m_voteCompanyInfo;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::shared_ptr<UIButton> m_queryButton;
};
