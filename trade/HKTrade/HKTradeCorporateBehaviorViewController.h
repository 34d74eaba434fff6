#pragma once
// "公司行为", the Hong Kong connect corporate-action report, a page of the HK trade pager: the shareholder
// account, the stock, the business type (H63-H66) and report type (HSB, HCX, HCD) from their pickers, the
// corporate-action code and the quantity, sent as 500/232 after the confirmation. "公司行为委托查询" opens
// the query pager on its corporate-action list. Main thread only.
#include "trade/HKTrade/HKReportFormViewController.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class HKTradeCorporateBehaviorViewController : public HKReportFormViewController {
public:
    static constexpr const char* kNoHolder = "无股东账号";
    static constexpr double kKeyboardMove = 100;
    static constexpr int kBusinessTypeSlot = 2;
    static constexpr int kReportTypeSlot = 3;
    static constexpr int kAccountTag = 100;
    static constexpr int kBusinessTypeTag = 101;
    static constexpr int kReportTypeTag = 102;

    void viewDidLoad() override;

    // Actions.
    void showUserAccountList(UIButton* sender);
    void queryEntrust();
    void IsBehavior();
    void ResetInputValue() override;
    // Records the account kind and account part of the session's row at the index; nothing reads them.
    void changeTradeAccountType(int64_t index);

    // Delegates.
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void choicePickViewContent(int slot) override;

    // The choice lists: shown text and the code sent.
    static const std::vector<std::pair<std::string, std::string>>& businessTypes();
    static const std::vector<std::pair<std::string, std::string>>& reportTypes();

    int64_t m_whichBtn { 0 };
    const std::shared_ptr<UILabel>& businessTypeLabel() const { return m_bTypeLabel; }
    const std::shared_ptr<UILabel>& reportTypeLabel() const { return m_reportTypeLabel; }
    const std::shared_ptr<UIButton>& businessTypeButton() const { return m_bTypeButton; }
    const std::shared_ptr<UIButton>& reportTypeButton() const { return m_reportTypeButton; }
    const std::shared_ptr<UITextField>& behaviorField() const { return m_behaviortextLabel; }
    const std::shared_ptr<UITextField>& amountField() const { return m_declaranttextLabel; }
    const std::shared_ptr<UIPickerView>& businessTypePicker() const { return m_bTypePicker; }
    const std::shared_ptr<UIPickerView>& reportTypePicker() const { return m_reportPicker; }

protected:
    std::optional<std::string> reportRequest() override;
    const char* successMessage() const override { return "申报成功!"; }
    bool lookUpAfterPick() const override { return false; }
    void report(UIButton*) override { IsBehavior(); }

private:
    void initUI();
    void delayUserAccountList();
    static std::string codeOf(const std::vector<std::pair<std::string, std::string>>& list, const std::string& shown);

    std::shared_ptr<UILabel> m_bTypeLabel;
    std::shared_ptr<UIPickerView> m_bTypePicker;
    std::shared_ptr<UILabel> m_reportTypeLabel;
    std::shared_ptr<UIPickerView> m_reportPicker;
    std::shared_ptr<UIButton> m_bTypeButton;
    std::shared_ptr<UIButton> m_reportTypeButton;
    std::shared_ptr<UITextField> m_behaviortextLabel;
    std::shared_ptr<UITextField> m_declaranttextLabel;
    int64_t m_accountType { 0 };
    std::string m_accountPart;
};
