#pragma once
// "理财产品登记", tab 1 of the cash product: the product rows of the customer's fund accounts (500/312,
// type "m" only, the status column left out, the first two columns swapped), the chosen row's code and
// registration company, the withdrawable cash (500/2) and the product's available share (500/311), and
// the registration with a retained amount (500/305) after a confirmation. Main thread only.
#include "trade/CashProduct/LCCPFormPage.h"

class RMQTLCCPRegisterViewController : public LCCPFormPage {
public:
    static constexpr const char* kConfirmTitle = "              请确认以下信息";
    enum Step { kList = 0, kCash = 1, kShare = 2, kRegister = 100 };

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;

    // "登记": the amount checked, then the confirmation.
    void registerAction();
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;

    const std::shared_ptr<UITextField>& companyField() const { return m_registernametxtfield; }
    const std::shared_ptr<UITextField>& cashField() const { return m_kequFundtxtfield; }
    const std::shared_ptr<UITextField>& shareField() const { return m_kyfetxtfield; }

private:
    void showProducts(std::shared_ptr<KAVTCRS> set);
};
