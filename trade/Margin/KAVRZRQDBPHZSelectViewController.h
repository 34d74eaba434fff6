#pragma once
// "担保品划转": moves securities between the customer's normal account and the credit account. It needs a
// session of the normal account (the collateral session), which its login pop-up obtains (500/1,
// inputtype Z, the account fixed to the credit session's "cid"); with one it lists the securities that can
// move in the chosen direction (1 submit: 500/629 on the collateral session; 2 return: 500/3 on the credit
// session) and a tapped row opens the transfer entry. Main thread only.
#include "trade/StockTrade/KAVTradeQueryViewController.h"
#include "uikit/KXAlertPrompt2.h"

#include <memory>
#include <string>

class CustomeAlertView;

class KAVRZRQDBPHZSelectViewController : public KAVTradeQueryViewController, public KXAlertPrompt2Delegate {
public:
    static constexpr const char* kNoDirection = "请先选择划转方向";
    static constexpr const char* kNoInformation = "没有相关信息";

    // Whether a collateral session is stored ("tradeDBPRZRQUserInfo" or "tradeDBPRZRQUserTCRS").
    static bool hasCollateralSession();
    // The collateral login's request for the account and password; nothing when either would change it.
    static std::optional<std::string> collateralLoginRequest(const std::string& account, const std::string& password);

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void fromKXAlertPrompt2(KXAlertPrompt2& prompt, int buttonIndex) override;
    void showLoginPrompt();
    // The direction picker's row confirmed: 0 "担保品提交", any other "担保品返还"; the list of it is asked.
    void choicePickViewContent(int row);
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void onCommandOK() override;

    // State and parts, for tests.
    const std::string& dirTypeValue() const { return m_dirTypeValue; }
    const std::shared_ptr<UILabel>& directionLabel() const { return gdhLabel; }
    const std::shared_ptr<KXAlertPrompt2>& loginPrompt() const { return m_prompt; }

private:
    std::string m_dirTypeValue { "1" };
    std::string m_dirTypeDesc { "担保品提交" };
    std::string strNormalLogID;
    std::string strNormalLogPW;
    // Set when the pop-up has supplied credentials; the login goes once per confirmation.
    bool m_loginArmed { false };
    std::shared_ptr<CustomeAlertView> m_loginAlertView;
    std::shared_ptr<KXAlertPrompt2> m_prompt;
    std::shared_ptr<UILabel> Account_type;
    std::shared_ptr<UILabel> gdhLabel;
};
