#pragma once
// Transfer between the customer's own fund accounts of the normal account (the main account and its
// auxiliary accounts): loads the accounts with their balances (500/111), lets the user choose the paying
// and receiving account, the currency and the amount, confirms and sends the transfer (500/112). The
// outcome is read in the day's journal. A transfer is only ever sent as the direct effect of the
// confirmation's "确定", and any answer, failure or other request of the screen ends the in-flight mark.
// Main thread only.
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/KAVBank.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class KAVTCRS;
class KAVTextField;
class UIButton;
class UILabel;
class UIPickerView;

class KAVFundTransferViewController : public KAVViewControllers, public KAVTextFieldDelegate {
public:
    static constexpr const char* kCheckAmount = "请检查转账金额";
    static constexpr const char* kSubmitted = "委托已提交，请进入当日划拨流水查询!";
    static constexpr const char* kNoAccount = "请选择转出账号和转入账号";
    static constexpr const char* kNoCurrency = "请选择货币类型";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    // "重 置": empties the amount.
    void Reset();
    void onCommandOK();
    void showCurrencyType(UIButton* sender);
    void showOutAccountType(UIButton* sender);
    void showInAccountType(UIButton* sender);
    void choicePickViewContent(int slot) override;

    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    // "人民币" "0", "美元" "1", "港元" "2".
    static const std::vector<std::pair<std::string, std::string>>& allCurency();
    const std::vector<KAVBank>& bankArry() const { return m_bankArry; }
    const std::string& tranOutAcc() const { return m_tranOutAcc; }
    const std::string& tranInAcc() const { return m_tranInAcc; }
    const std::string& moneyType() const { return m_moneyType; }
    // A transfer was sent and is still on its way.
    bool transferInFlight() const;

    const std::shared_ptr<UILabel>& mainAccLabel() const { return m_mainAccLabel; }
    const std::shared_ptr<UILabel>& transferOutLabel() const { return m_transferOutLabel; }
    const std::shared_ptr<UILabel>& transferInLabel() const { return m_transferInLabel; }
    const std::shared_ptr<UILabel>& outBalanceLabel() const { return m_transOutFinnaceBanance; }
    const std::shared_ptr<UILabel>& outUsableLabel() const { return m_transOutUseBanance; }
    const std::shared_ptr<UILabel>& inBalanceLabel() const { return m_transInFinnaceBanance; }
    const std::shared_ptr<UILabel>& inUsableLabel() const { return m_transInUseBanance; }
    const std::shared_ptr<UILabel>& moneyTypeLabel() const { return m_moneyTypeLabel; }
    const std::shared_ptr<KAVTextField>& countText() const { return m_countText; }
    const std::shared_ptr<UIButton>& outButton() const { return m_outButton; }
    const std::shared_ptr<UIButton>& inButton() const { return m_inButton; }
    const std::shared_ptr<UIButton>& currencyButton() const { return m_currencyButton; }
    const std::shared_ptr<UIButton>& okButton() const { return m_okButton; }

private:
    enum class Step { None, AccountList, Transfer };

    void buildForm();
    // Shows an account on one side: its chooser text and the balances of its record.
    void showAccount(bool paying, const KAVBank& account);
    // Opens a chooser's panel once the keyboard has gone.
    void openChooser(int slot);
    void onReset(UIButton*) { Reset(); }
    void onOK(UIButton*) { onCommandOK(); }

    std::shared_ptr<KAVTCRS> m_myTcrs;
    std::vector<KAVBank> m_bankArry;
    std::string m_tranOutAcc;
    std::string m_tranInAcc;
    std::string m_moneyType;
    // Set by "确定" for the one request it sends.
    bool sureToTrade { false };
    Step m_sent { Step::None };
    bool m_formRaised { false };

    std::shared_ptr<UILabel> m_mainAccLabel;
    std::shared_ptr<UILabel> m_transferOutLabel;
    std::shared_ptr<UILabel> m_transferInLabel;
    std::shared_ptr<UILabel> m_transOutFinnaceBanance;
    std::shared_ptr<UILabel> m_transOutUseBanance;
    std::shared_ptr<UILabel> m_transInFinnaceBanance;
    std::shared_ptr<UILabel> m_transInUseBanance;
    std::shared_ptr<UILabel> m_moneyTypeLabel;
    std::shared_ptr<KAVTextField> m_countText;
    std::shared_ptr<UIButton> m_outButton;
    std::shared_ptr<UIButton> m_inButton;
    std::shared_ptr<UIButton> m_currencyButton;
    std::shared_ptr<UIButton> m_resetButton;
    std::shared_ptr<UIButton> m_okButton;
    std::shared_ptr<UIPickerView> m_pickers[3];
};
