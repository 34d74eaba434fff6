#pragma once
// The bank–securities transfer form: direction 1 bank to securities or 2 securities to bank, on the
// normal (type 0) or the credit account (type 1). It loads the banks of its direction (500/20), for
// direction 2 also the withdrawable balance per currency (500/2), checks the entries, asks for
// confirmation and sends the transfer (500/21); the outcome is read in the transfer queries. A transfer
// is only ever sent as the direct effect of the confirmation's "确定", and the form is never left locked:
// the in-flight mark ends with any answer, failure or other request of the form. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/KAVBank.h"
#include "uikit/KAVTextFieldDelegate.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class KAVTextField;
class RMQTCustomLabel;
class UIButton;
class UILabel;
class UIPickerView;

class KAVTransferController : public KAVViewControllers, public KAVTextFieldDelegate, public UIActionSheetDelegate {
public:
    static constexpr const char* kCheckAmount = "请检查转账金额";
    static constexpr const char* kPasswordMissing = "密码不能为空";
    static constexpr const char* kWaitForBanks = "请稍候，正在获取相关数据";
    static constexpr const char* kSubmitted = "请求已提交，请到转帐查询中查询!";

    KAVTransferController() = default;
    // 1 bank to securities, 2 securities to bank.
    void initWithDirection(int direction) { m_direction = direction; }
    int direction() const { return m_direction; }
    // 0 normal account, 1 credit account; set before the view loads.
    void setType(int type) { m_type = type; }
    int type() const { return m_type; }

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void Reset();
    void setTransferInfoWithBankName(const std::string& name);
    // "确 定".
    void OK();
    void showBankType(UIButton* sender);
    void showCurrencyType(UIButton* sender);
    void choicePickViewContent(int slot) override;

    // Pickers, confirmation, keyboard.
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    // State, for the hubs and tests.
    const std::vector<std::string>& userBankNames() const { return m_userBankNames; }
    void setUserBankNames(std::vector<std::string> names) { m_userBankNames = std::move(names); }
    const std::vector<std::string>& fundArray() const { return m_fundArray; }
    const std::map<std::string, std::string>& moneyTypeAndAble() const { return m_moenyTypeAndAble; }
    bool passwordNeeded() const { return m_flag_for_input_password; }
    // A transfer was sent and is still on its way.
    bool transferInFlight() const;
    const std::shared_ptr<UILabel>& bankLabel() const { return m_bankLabel; }
    const std::shared_ptr<UILabel>& currencyLabel() const { return m_currencyLabel; }
    const std::shared_ptr<RMQTCustomLabel>& fundAccountLabel() const { return m_fundAccountLabel; }
    const std::shared_ptr<KAVTextField>& ableField() const { return m_ableField; }
    const std::shared_ptr<KAVTextField>& passwordField() const { return m_passwordField; }
    const std::shared_ptr<KAVTextField>& amountField() const { return m_amountField; }
    const std::shared_ptr<UIButton>& bankButton() const { return m_bankButton; }
    const std::shared_ptr<UIButton>& currencyButton() const { return m_currencyButton; }
    const std::shared_ptr<UIButton>& resetButton() const { return m_resetButton; }
    const std::shared_ptr<UIButton>& okButton() const { return m_okButton; }

    // "人民币" "0", "港元" "1", "美元" "2".
    static const std::vector<std::pair<std::string, std::string>>& allCurency();

private:
    // What the last request built was, so that its answer is read as such.
    enum class Step { None, BankList, Balance, Transfer };

    void buildForm();
    void readBankList(KAVTCRS& set);
    void readBalance(KAVTCRS& set);
    void readTransferAnswer(KAVTCRS& set);
    std::string currencyCode(const std::string& name) const;
    void showAbleOfCurrency(const std::string& name);
    void onReset(UIButton*) { Reset(); }
    void onOK(UIButton*) { OK(); }

    int m_direction { 1 };
    int m_type { 0 };
    std::map<std::string, KAVBank> m_userBanks;
    std::vector<std::string> m_userBankNames;
    std::vector<std::string> m_fundArray;
    std::map<std::string, std::string> m_moenyTypeAndAble;
    bool m_isRequestMoney { false };
    // Set by "确定" for the one request it sends; ends when that request's text is built.
    bool sureToTransfer { false };
    bool m_flag_for_input_password { false };
    Step m_sent { Step::None };

    std::shared_ptr<RMQTCustomLabel> m_fundAccountLabel;
    std::shared_ptr<UILabel> m_bankLabel;
    std::shared_ptr<UILabel> m_currencyLabel;
    std::shared_ptr<UIButton> m_bankButton;
    std::shared_ptr<UIButton> m_currencyButton;
    std::shared_ptr<KAVTextField> m_ableField;
    std::shared_ptr<KAVTextField> m_passwordField;
    std::shared_ptr<KAVTextField> m_amountField;
    std::shared_ptr<UIButton> m_resetButton;
    std::shared_ptr<UIButton> m_okButton;
    std::shared_ptr<UIPickerView> m_bankPicker;
    std::shared_ptr<UIPickerView> m_currencyPicker;
    bool m_formRaised { false };
};
