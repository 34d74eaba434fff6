/*
 * One object sends the request, holds the decoded rows and answers the table's questions about
 * them. A table row number is the index into the row vector, so the vector and the table have to
 * change together: replace the rows, then reload.
 */
#pragma once
// The votes the account has cast (500/275), as meeting cards without their "进入投票" badge, asked afresh
// on every appearance. Rows are keyed by the fields' descriptions. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/VoteNeighbours.h"

#include <memory>
#include <vector>

class RMQTTCRS;

class RMQTVoteQueryViewController : public KAVViewControllers, public RMQTVoteQueryViewControllerServices,
                                    public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kUndecodable = "数据解析错误!";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void initUI();

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::vector<ValueDictionary>& voteCompanyInfo() const { return m_voteCompanyInfo; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    std::shared_ptr<RMQTTCRS> m_tableData;
    // Emptied in viewDidLoad and replaced as a whole by each decoded answer; an undecodable one
    // leaves it alone.
    std::vector<ValueDictionary> m_voteCompanyInfo;
    // Null until the first decoded answer, when initUI creates it.
    std::shared_ptr<UITableView> m_tableView;
};
