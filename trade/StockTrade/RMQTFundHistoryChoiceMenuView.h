#pragma once
// A modal choice panel for the transfer history query: start and end date and the fund account, with
// 确定 / 取消. 确定 hands the delegate the range and account as request pairs; an end before the start is
// refused with an alert. Main thread only.
#include "platform/foundation/NSDate.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIView.h"
#include "trade/StockTrade/KAVBank.h"

#include <memory>
#include <string>
#include <vector>

class UIButton;
class UIDatePicker;
class UITextField;

class RMQTFundHistoryChoiceDelegate {
public:
    virtual ~RMQTFundHistoryChoiceDelegate() = default;
    // "&strdate=…&enddate=…&fund_account=…".
    virtual void Confirm(const std::string& request) { }
    virtual void Cancel() { }
};

class RMQTFundHistoryChoiceMenuView : public UIView, public UIPickerViewDelegate, public UIPickerViewDataSource, public UIActionSheetDelegate {
public:
    explicit RMQTFundHistoryChoiceMenuView(const CGRect& frame);

    // Builds the panel; call once the view is held by a shared pointer.
    void SetView();
    void SetBankData(const std::vector<KAVBank>& banks);
    void ChooseDate(UIButton* sender);
    void ChooseBank(UIButton* sender);
    void ConfirmPressed(UIButton* sender);
    void CancelPressed(UIButton* sender);

    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;
    int numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
    int numberOfRowsInComponent(UIPickerView& pickerView, int component) override { return static_cast<int>(m_bankData.size()); }
    std::string titleForRow(UIPickerView& pickerView, int row, int component) override;

    std::shared_ptr<RMQTFundHistoryChoiceDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RMQTFundHistoryChoiceDelegate> delegate) { m_delegate = std::move(delegate); }
    NSDate startDate() const { return m_startDate; }
    NSDate endDate() const { return m_endDate; }
    void setStartDate(NSDate date);
    void setEndDate(NSDate date);
    size_t selectIndex() const { return m_selectIndex; }

private:
    void showDate(int tag, NSDate date);

    std::weak_ptr<RMQTFundHistoryChoiceDelegate> m_delegate;
    std::vector<KAVBank> m_bankData;
    NSDate m_startDate;
    NSDate m_endDate;
    std::shared_ptr<UIView> m_mainView;
    std::shared_ptr<UIDatePicker> m_datePicker;
    std::shared_ptr<UIPickerView> m_bankPicker;
    size_t m_selectIndex { 0 };
};
