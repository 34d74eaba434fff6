#pragma once
// "投票", the Hong Kong connect vote report (business type "H62"), a page of the HK trade pager: the
// shareholder account, the stock with its looked-up name, the announcement code, the motion number and
// the shares for, against and abstaining, sent as 500/234 after the confirmation. "查询投票" opens the
// query pager on its vote list. Main thread only.
#include "trade/HKTrade/HKReportFormViewController.h"

#include <memory>

class UITapGestureRecognizer;

class HKTradeVoteViewController : public HKReportFormViewController {
public:
    static constexpr const char* kNoHolder = "无股东代码";
    static constexpr double kKeyboardMove = 90;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void showUserAccountList(UIButton* sender);
    void queryVote();
    void IsVote();
    void ResetInputValue() override;
    void keyboardHide(UIGestureRecognizer* recognizer);

    // Delegates.
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override;
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;
    void choicePickViewContent(int slot) override;

    const std::shared_ptr<UITextField>& noticeField() const { return m_noticeLabel; }
    const std::shared_ptr<UITextField>& billField() const { return m_billLabel; }
    const std::shared_ptr<UITextField>& agreeField() const { return m_agreeLabel; }
    const std::shared_ptr<UITextField>& opposeField() const { return m_opposeLabel; }
    const std::shared_ptr<UITextField>& waiverField() const { return m_waiverLabel; }

protected:
    std::optional<std::string> reportRequest() override;
    const char* successMessage() const override { return "投票成功!"; }
    bool lookUpAfterPick() const override { return true; }
    void report(UIButton*) override { IsVote(); }

private:
    void initUI();
    void delayUserAccountList();
    void recoverScollViewRect();

    std::shared_ptr<UITextField> m_noticeLabel;
    std::shared_ptr<UITextField> m_billLabel;
    std::shared_ptr<UITextField> m_agreeLabel;
    std::shared_ptr<UITextField> m_opposeLabel;
    std::shared_ptr<UITextField> m_waiverLabel;
    std::shared_ptr<UITapGestureRecognizer> m_hideKeyboard;
};
