#pragma once
// "理财产品解约", tab 3 of the cash product: the customer's product registrations (500/304), the chosen
// row's code, its available share (500/311) and the withdrawable cash (500/2), and "解约", which ends the
// chosen registration at once (500/307: trigger status "1" with the row's retained amount). Nothing is
// sent while no row is chosen. Main thread only.
#include "trade/CashProduct/LCCPFormPage.h"

class RMQTLCCPEndViewController : public LCCPFormPage {
public:
    enum Step { kList = 0, kShare = 1, kCash = 2, kEnd = 100 };

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;
    // "解约".
    void endAction();

    // The rows read: "登记公司" the registrar, then the cash and the share.
    const std::shared_ptr<UITextField>& companyField() const { return m_kequFundtxtfield; }
    const std::shared_ptr<UITextField>& cashField() const { return m_registernametxtfield; }
    const std::shared_ptr<UITextField>& shareField() const { return m_kyfetxtfield; }

private:
};
