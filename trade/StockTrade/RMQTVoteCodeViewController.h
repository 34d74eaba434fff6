#pragma once
// The vote codes of one shareholder meeting (500/273), asked afresh on every appearance; a code that
// several bills share is listed once, at its first place. Choosing a code opens the voting on its bills
// and takes this list off the stack, so that going back skips it. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/VoteNeighbours.h"

#include <memory>
#include <string>
#include <vector>

class RMQTTCRS;
class UIButton;
class UILabel;

class RMQTVoteCodeViewController : public KAVViewControllers, public RMQTVoteCodeViewControllerServices,
                                   public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr const char* kUndecodable = "数据解析错误!";
    static constexpr const char* kChooseCode = "选择以下投票代码进行投票";
    static constexpr const char* kNoCode = "无投票代码";
    static constexpr const char* kCellIdentifier = "VoteFirstCell";

    // init: — the company's stock code; the view is loaded at once.
    void init(const std::string& stockCode) override;
    void setExchange_type(const std::string& exchangeType) override { m_exchangeType = exchangeType; }
    void setMeeting_seq(const std::string& meetingSeq) override { m_meetingSeq = meetingSeq; }
    const std::string& exchange_type() const { return m_exchangeType; }
    const std::string& meeting_seq() const { return m_meetingSeq; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void initUI();
    // Adds a code unless an equal one is listed.
    void setValue(const std::string& code);
    void setNavigationRightButton();
    void searchVote(UIButton* sender);
    // Takes a screen off the main stack, without animation.
    static void popViewController(const std::shared_ptr<UIViewController>& screen);

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    const std::vector<std::string>& refcodeArray() const { return m_refcodeArray; }
    const std::vector<ValueDictionary>& infoArray() const { return m_infoArray; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }

private:
    std::string m_stockCode;
    std::string m_meetingSeq;
    std::string m_exchangeType;
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::vector<ValueDictionary> m_infoArray;
    std::vector<std::string> m_refcodeArray;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UIView> m_titleLine;
};
