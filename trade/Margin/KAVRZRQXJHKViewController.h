#pragma once
// "现金还款": repays the credit account's financing debt with cash. It shows the cash available and the
// amount to repay (500/132), takes the amount (whole cents above zero), confirms, and sends the repayment
// (500/124); after a repayment is taken the amounts are asked again. `identifer` names the next request.
// Main thread only.
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVRZRQConfirm.h"

#include <memory>
#include <optional>
#include <string>

class KAVTextField;
class RMQTCustomLabel;
class UIButton;

class KAVRZRQXJHKViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                  public UIActionSheetDelegate {
public:
    static constexpr const char* kAmounts = "KAVGetBankMoneyRequest";
    static constexpr const char* kRepay = "KAVDoXJHKRequest";
    static constexpr const char* kAmountPattern = "([0-9]+\\.[0-9]*)|([0-9]*\\.[0-9]+)|([0-9]+)";

    void viewWillDidLoad() override;
    // The margin home asks the page each time it shows it: that is the amounts, never a repayment again.
    void makeRequest() override;
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void onCommandOK(UIButton* sender);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override { return 4; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // State and parts, for tests.
    std::string identifer;
    const std::shared_ptr<RMQTCustomLabel>& moneyCountLabel() const { return m_moneyCountLabel; }
    const std::shared_ptr<RMQTCustomLabel>& backMoneyCountLabel() const { return m_backMoneyCountLabel; }
    const std::shared_ptr<KAVTextField>& backMoneyText() const { return m_backMoneyText; }

private:
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<RMQTCustomLabel> m_moneyTypeLabel;
    std::shared_ptr<RMQTCustomLabel> m_moneyCountLabel;
    std::shared_ptr<RMQTCustomLabel> m_backMoneyCountLabel;
    std::shared_ptr<KAVTextField> m_backMoneyText;
    std::shared_ptr<UIActionSheet> m_sheet;
    KAVRZRQConfirm::OrderLatch m_orderLatch;
};
