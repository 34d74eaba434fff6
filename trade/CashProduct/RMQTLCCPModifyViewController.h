#pragma once
// "理财产品修改", tab 2 of the cash product: the customer's product registrations (500/304), the chosen
// row's code and trigger status, its available share (500/311) and the withdrawable cash (500/2), and the
// change of the retained amount and the trigger status ("正常" or "停止", from the row or the status
// picker's confirm) through 500/306, after which the list loads again. Nothing is sent while no row is
// chosen. Main thread only.
#include "platform/ui/UIPickerView.h"
#include "trade/CashProduct/LCCPFormPage.h"
#include "trade/kit/TradeFormParts.h"

#include <vector>

class RMQTLCCPModifyViewController : public LCCPFormPage {
public:
    static constexpr const char* kConfirmTitle = "请确认以下信息";
    enum Step { kList = 0, kShare = 1, kCash = 2, kModify = 100 };

    void viewWillDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;

    // "修改": the amount checked, then the confirmation; its "确定" sends the change.
    void registerAction();
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    void modifyAction();
    // The status box: its picker in pull-down slot 1.
    void showStatusList(UIButton* = nullptr);
    void choicePickViewContent(int slot) override;
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    static const std::vector<std::string>& statusArray();
    int selectedStatusIndex() const { return m_selectedStatusIndex; }
    std::string statusText() const;
    const std::shared_ptr<UIPickerView>& statusPicker() const { return tradeStatusPicker; }
    const TradeChooserBox& statusBox() const { return m_statusBox; }
    const std::shared_ptr<UITextField>& companyField() const { return m_registernametxtfield; }
    const std::shared_ptr<UITextField>& cashField() const { return m_kequFundtxtfield; }
    const std::shared_ptr<UITextField>& shareField() const { return m_kyfetxtfield; }

private:
    // The chosen row's "tacode"; nothing while no row is chosen.
    std::optional<std::string> chosenCompany() const;

    int m_selectedStatusIndex { 0 };
    TradeChooserBox m_statusBox;
    std::shared_ptr<UIPickerView> tradeStatusPicker;
};
