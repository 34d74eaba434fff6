#pragma once
// "担保品划转": moves securities between the customer's normal account and the credit account. It needs a
// session of the normal account (the collateral session), which its login pop-up obtains (500/1,
// inputtype Z, the account fixed to the credit session's "cid"); with one it lists the securities that can
// move in the chosen direction (1 submit: 500/629 on the collateral session; 2 return: 500/3 on the credit
// session) and a tapped row opens the transfer entry. Main thread only.
#include "trade/kit/KAVTradeQueryViewController.h"
#include "uikit/KAVChoice.h"
#include "uikit/KXAlertPrompt2.h"

#include <memory>
#include <string>

class CustomeAlertView;
class UIButton;
class UIPickerView;

class KAVRZRQDBPHZSelectViewController : public KAVTradeQueryViewController, public KXAlertPrompt2Delegate {
public:
    static constexpr const char* kNoDirection = "请先选择划转方向";
    static constexpr const char* kNoInformation = "没有相关信息";
    // The refused login's alert; the hub leaves half a second after it is answered.
    static constexpr int kLoginRefusedTag = 1098;

    // Whether a collateral session is stored ("tradeDBPRZRQUserInfo" or "tradeDBPRZRQUserTCRS").
    static bool hasCollateralSession();
    // The collateral login's request for the account and password; nothing when either would change it.
    static std::optional<std::string> collateralLoginRequest(const std::string& account, const std::string& password);

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void fromKXAlertPrompt2(KXAlertPrompt2& prompt, int buttonIndex) override;
    void showLoginPrompt();
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    // The header box: the direction picker in pull-down slot 1, or the login pop-up without a collateral session.
    void onChoiceDir();
    void showUserAccountList(UIButton* sender) { onChoiceDir(); }
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override;
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    // Slot 1 confirmed: the picker's row 0 "担保品提交", any other "担保品返还"; the list of it is asked.
    void choicePickViewContent(int slot) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    void onCommandOK() override;

    // State and parts, for tests.
    const std::string& dirTypeValue() const { return m_dirTypeValue; }
    const std::shared_ptr<UILabel>& directionLabel() const { return gdhLabel; }
    const std::shared_ptr<UIButton>& directionButton() const { return m_directionButton; }
    const std::shared_ptr<UIPickerView>& directionPicker() const { return m_dirPicker; }
    const std::shared_ptr<KXAlertPrompt2>& loginPrompt() const { return m_prompt; }
    // Whether a typed account or password is still held (only while its login is under way).
    bool holdsLoginTexts() const { return !strNormalLogID.empty() || !strNormalLogPW.empty(); }

private:
    void popupNavgatior();

    KAVChoice dirChoice;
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
    std::shared_ptr<UIButton> m_directionButton;
    std::shared_ptr<UIPickerView> m_dirPicker;
};
