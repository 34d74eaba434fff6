#pragma once
// "预约取款", tab 4 of the cash product: the product's available share (500/311), a reserved withdrawal
// of an amount valid until a chosen date (500/308, tomorrow by default), and the reservations (500/309)
// in a ticked list from which "撤单" cancels one or more (500/310, one after another on the cancel
// runner). A row the counter has voided ("处理作废") stops the whole cancel. Main thread only.
#include "trade/CashProduct/LCCPFormPage.h"
#include "trade/kit/CancelRunner.h"

#include <vector>

class KAVTCRS;

class RMQTLCCPYuYueViewController : public LCCPFormPage {
public:
    static constexpr const char* kSheetTitle = "您是要撤销单号为:";
    static constexpr const char* kSubmitted = "预约取款撤单已成功提交到柜台！";
    static constexpr const char* kVoided = "处理作废";
    enum Step { kList = 0, kShare = 1, kReserve = 100 };

    RMQTLCCPYuYueViewController();

    void viewDidLoad() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    void requestErrorWithError(const NSError& error) override;
    void clickAtIndex(RMQTTableView& tableView, int index) override;

    // "预约": the amount checked, then the confirmation, whose "确定" runs `endAction`.
    void questAction() { confirmReservedWithdrawal(); }
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    void endAction();
    // "撤单": the ticked rows go to the cancel runner.
    void onCommandOK();
    // The order of row `row` with its cancel; nothing refuses the whole cancel.
    std::optional<CancelRunner::Order> getOrderNum(int row);
    static std::string returnTheRequestString() { return "tc_mfuncno=500&tc_sfuncno=310"; }

    const std::shared_ptr<UITextField>& shareField() const { return m_kequFundtxtfield; }
    const std::shared_ptr<UIButton>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<CancelRunner>& cancelRun() const { return m_cancelRun; }
    const std::shared_ptr<KAVTCRS>& reservations() const { return m_list; }
    const std::vector<std::vector<std::string>>& gridRows() const { return m_gridRows; }
    const std::string& positionName() const { return m_strPostionName; }

protected:
    double keyboardLift() const override;

private:
    void loadTable();

    std::string m_strPostionName;
    std::string m_strUnlist;
    std::shared_ptr<KAVTCRS> m_list;
    std::vector<std::vector<std::string>> m_gridRows;
    std::shared_ptr<CancelRunner> m_cancelRun;
    std::shared_ptr<UIButton> m_cancelButton;
};
