#pragma once
// "理财产品取款", the cash product's older reserved-withdrawal form: the product code (from a row of the
// list below), the amount to keep and the keep-until date, "申请". The list is its menu link's request
// with the normal trade session; the application is that same text with the function numbers made
// 500/308 (the link's other pairs stay) and the reservation's pairs after it. The amount must be a plain
// decimal number before the confirmation shows. Main thread only.
#include "trade/CashProduct/LCCPFormPage.h"

#include <string>

class RMQTLCCPGetViewController : public LCCPFormPage {
public:
    enum Step { kList = 0, kApply = 100 };

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // A grid row tapped: its product code fills the code field.
    void clickAtIndex(RMQTTableView& tableView, int index) override;

    // "申请": the amount checked, then the confirmation, whose "确定" applies.
    void questAction() { confirmReservedWithdrawal(); }
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    int64_t step() const { return frameStatus; }

private:
    // The title the screen was given, before the list's count is appended.
    std::optional<std::string> m_baseTitle;
};
