#pragma once
// The business hall (掌上营业厅): a dark header with the simulated holdings and the service subscription,
// then rows for account opening (the store page), the branch finder and the customer-service hotline.
// The subscription opens directly with a normal trade account, else through the risk notice, the margin
// account's re-login (500/1) or the trade login. Shows "成功退出交易" when trading is left back to it.
// Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

class RMQTYYTViewController : public KAVViewControllers, public RMQTYYTViewControllerServices,
                              public UITableViewDelegate, public UITableViewDataSource {
public:
    static constexpr const char* kPageName = "掌上营业厅";

    void viewWillDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    void clickAction(UIButton* sender);
    void clickAction2(UIButton* sender);
    void pushRMQTTradeLoginViewController();
    void pushRMQTServiceOrderViewController();

    int numberOfRowsInSection(UITableView&, int) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 80.5; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    void Reminder();
    void buttonOk(UIButton* sender);
    void cancle(UIButton* sender);

    void showExitInfo() override;
    void showClearSuccessFor_exit_login(const std::string& text);
    void clearCachesSuccessFor_exit_login();

    // The older grid of six entries (no screen path builds it).
    void initializeUI();
    void showOpenAccount(UIButton* sender);
    void showOnlineCustomerService(UIButton* sender);
    void showAssingProtocol(UIButton* sender);
    void showUserDefinedService(UIButton* sender);
    void showSalesNetwork(UIButton* sender);
    void showDialService(UIButton* sender);

    // The broker's customer-service number (configuration "ServiceHotline").
    static std::string hotline();

    const std::shared_ptr<UITableView>& myTabel() const { return m_table; }
    const std::shared_ptr<CustomeAlertView>& showTradeControllerAlertView2() const { return m_exitNote; }
    const std::shared_ptr<CustomeAlertView>& hotlineBox() const { return m_showTradeLogin; }
    const std::shared_ptr<UIButton>& holdingsButton() const { return m_holdings; }
    const std::shared_ptr<UIButton>& subscriptionButton() const { return m_subscription; }

private:
    void push(const std::shared_ptr<UIViewController>& screen, const std::string& title);

    std::shared_ptr<UITableView> m_table;
    std::shared_ptr<UIButton> m_holdings;
    std::shared_ptr<UIButton> m_subscription;
    std::shared_ptr<CustomeAlertView> m_exitNote;
};
