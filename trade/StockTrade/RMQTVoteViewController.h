#pragma once
// Voting on the bills of one shareholder meeting under one vote code: one card per bill, a pop-up per card,
// a one-tap vote for every bill, and one request for all votes (500/278 for exchange types 0 and 2, 500/270
// for 1 and 3, lists joined with "|"). Bills the server accepts leave the screen; refused ones stay for a
// new vote. Main thread only.
#include "platform/foundation/Value.h"
#include "shell/KAVViewControllers.h"

#include <memory>
#include <string>
#include <vector>

class RMQTTCRS;
class RMQTVoteBillDetailViewCell;
class UIButton;
class UIScrollView;

class RMQTVoteViewController : public KAVViewControllers {
public:
    static constexpr const char* kNotAllVoted = "请完成所有议案表决才能提交";
    static constexpr const char* kUndecodable = "数据解析错误!";
    static constexpr int kOneTapTag = 100;
    static constexpr int kSubmitTag = 101;

    // init::: — the meeting's bill dictionaries, the chosen vote code and the stock code.
    void init(std::vector<ValueDictionary> bills, std::string voteCode, std::string stockCode);
    void setExchange_type(std::string exchangeType) { m_exchangeType = std::move(exchangeType); }
    const std::string& exchange_type() const { return m_exchangeType; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void setNavigationRightButton();
    void searchVote(UIButton* sender);
    void initUI();
    void createBillDetail();
    // Keeps (fresh, not voted) the cards of the listed bills only.
    void clearScollView(const std::vector<std::string>& bills);
    static bool checkExist(const ValueDictionary& bill, const std::vector<std::string>& bills);
    void btnAction(UIButton* sender);
    void setBtnHidden(bool choosing);
    void setBillStatus(int status);
    bool isAllVote() const;
    std::string creatProtocol() const;

    const std::vector<ValueDictionary>& nowVoteArray() const { return m_nowVoteArray; }
    const std::vector<std::shared_ptr<RMQTVoteBillDetailViewCell>>& cards() const { return m_cards; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return m_scollView; }
    std::shared_ptr<UIButton> button(int tag) const;
    bool oneTapInForce() const { return m_isVote; }

private:
    void screenEnableVoteBill();
    void stackCards(const std::vector<ValueDictionary>& bills);
    void followCards();

    std::vector<ValueDictionary> m_voteInfoArray;
    std::string m_voteCode;
    std::string m_stockCode;
    std::string m_exchangeType;
    std::vector<ValueDictionary> m_nowVoteArray;
    std::vector<std::shared_ptr<RMQTVoteBillDetailViewCell>> m_cards;
    std::shared_ptr<UIScrollView> m_scollView;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
    bool m_isVote { false };
    std::shared_ptr<RMQTTCRS> m_tableData;
    std::shared_ptr<UIButton> m_queryButton;
};
