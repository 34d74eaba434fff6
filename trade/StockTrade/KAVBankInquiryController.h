#pragma once
// The bank balance inquiry: loads the banks that allow a balance query (500/20, kind 4), lets the user
// choose bank and currency and type the bank password, confirms, and asks the broker to query the bank
// (500/67). The balance itself is read in the transfer query. `frameStatus`: 0 bank list to load, 1 idle,
// 100 query sent. Normal account, or the credit account with creditid 1. Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "shell/KAVViewControllers.h"
#include "trade/StockTrade/KAVBank.h"

#include <memory>
#include <string>
#include <vector>

class KAVTextField;
class UIButton;
class UILabel;
class UIPickerView;

class KAVBankInquiryController : public KAVViewControllers, public UIActionSheetDelegate {
public:
    static constexpr const char* kNoBank = "没有可查询银行";
    static constexpr const char* kNoChoice = "没有可选银行";
    static constexpr const char* kBadPassword = "请输入正确的银行密码";
    static constexpr const char* kSubmitted = "请求已提交，请到转帐查询中查询余额!";
    static constexpr const char* kUndecodable = "结果集构建错误";

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;

    void setCreditid(int creditid) { m_creditid = creditid; }
    int creditid() const { return m_creditid; }
    const std::string& strFundCode() const { return m_strFundCode; }
    void setStrFundCode(std::string code) { m_strFundCode = std::move(code); }

    void Reset();
    void setTransferInfoWithBankName(const std::string& name);
    void onCommandOK();
    void showBankName(UIButton* sender);
    void showCurrencyName(UIButton* sender);
    void choicePickViewContent(int slot) override;

    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    // State, for tests.
    const std::vector<KAVBank>& bankData() const { return m_bankData; }
    const std::shared_ptr<UILabel>& bankNameLabel() const { return m_bankNameLabel; }
    const std::shared_ptr<UILabel>& currencyLabel() const { return m_currencyLabel; }
    const std::shared_ptr<KAVTextField>& passwordField() const { return m_passwordField; }
    const std::shared_ptr<UIButton>& bankButton() const { return m_bankButton; }
    const std::shared_ptr<UIButton>& currencyButton() const { return m_currencyButton; }
    const std::shared_ptr<UIButton>& okButton() const { return m_okButton; }

    // "0" "人民币", "1" "港 币", "2" "美 元".
    static const std::vector<std::pair<std::string, std::string>>& currencyData();

private:
    void buildForm();
    std::string currencyCode() const;
    void onReset(UIButton*) { Reset(); }
    void onOK(UIButton*) { onCommandOK(); }

    std::vector<KAVBank> m_bankData;
    std::string m_strFundCode;
    int m_creditid { 0 };
    std::shared_ptr<UILabel> m_bankNameLabel;
    std::shared_ptr<UILabel> m_currencyLabel;
    std::shared_ptr<KAVTextField> m_passwordField;
    std::shared_ptr<UIButton> m_bankButton;
    std::shared_ptr<UIButton> m_currencyButton;
    std::shared_ptr<UIButton> m_resetButton;
    std::shared_ptr<UIButton> m_okButton;
    std::shared_ptr<UIPickerView> m_bankPicker;
    std::shared_ptr<UIPickerView> m_currencyPicker;
};
