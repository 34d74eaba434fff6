#pragma once
// The menu of trading functions (交易). In normal mode it fills the trade home's content with a grid of
// eight A-share functions over a list of further businesses; in margin mode it is a pushed screen
// (融资融券) listing the credit account's functions. A choice opens its target when the account it needs is
// logged in; with only the other account kind logged in it first logs that account in with the password
// already held (500/1); otherwise it opens the trade login, which comes back to the chosen item.
// Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UIButton;

// The trade home hears of a switch to margin trading through this; the menu itself never calls it.
class RMQTChooseTradeTypeViewControllerDelegate {
public:
    virtual ~RMQTChooseTradeTypeViewControllerDelegate() = default;
    virtual void setRZRQTrade() = 0;
};

class RMQTChooseTradeTypeViewController : public KAVViewControllers, public RMQTChooseTradeTypeViewControllerServices,
                                          public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int kFirstGridTag = 400;
    static constexpr int kNormalListTag = 100;
    static constexpr int kMarginListTag = 200;
    static constexpr double kHeaderHeight = 180;
    static constexpr double kRowHeight = 60;
    static constexpr const char* kMarginTitle = "融资融券";
    static constexpr const char* kMarginLoginToast = "融资融券登录成功";

    // Grid titles and pictures by index; list titles by row.
    static const std::vector<std::pair<std::string, std::string>>& gridItems();
    static const std::vector<std::string>& normalListTitles();
    static const std::vector<std::string>& marginListTitles();

    // Configuration (before the view loads).
    void setChooseTradeType(int64_t type) override { chooseTradeType = type; }
    int64_t chooseTradeTypeValue() const { return chooseTradeType; }
    void setM_flagForRzRq(int64_t flag) override { m_flagForRzRq = flag; }
    int64_t m_flagForRzRqValue() const { return m_flagForRzRq; }
    void setM_flagForRZRQFirst(int64_t flag) { m_flagForRZRQFirst = flag; }
    int64_t m_flagForRZRQFirstValue() const { return m_flagForRZRQFirst; }
    void setDelegate(std::weak_ptr<RMQTChooseTradeTypeViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Choices.
    void stockExchange(UIButton* sender);
    void responseRzRq();
    void pushTradeViewController();
    void autoLoginFailed();

    // The automatic login of the other account kind.
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The status-bar toast after a credit login.
    void showClearSuccessFor_exit_login(const std::string& text);
    void clearCachesSuccessFor_exit_login();
    // Bar items: the account item, and the margin log-out item that replaces it in margin mode.
    void setNavigationRightExitButton() override;
    void setNavigationRightExitButtonForRzRq();
    void switchTradeAccount(UIButton* sender);
    void exitTradeLogin(UIButton* sender);

    // Table.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // The last choice, for tests.
    int64_t chooseViewTypeValue() const { return chooseViewType; }
    int64_t iChooseIndexValue() const { return iChooseIndex; }
    const std::shared_ptr<UITableView>& optionsTable() const { return optionsTableView; }
    const std::shared_ptr<UIView>& gridHeader() const { return m_header; }

private:
    void initializeData();
    void initializeUI();
    // A new trade login for the last choice, pushed: the credit login, or the normal login jumping to the item.
    void pushLogin(bool credit, int64_t jump);
    bool normalLoggedIn() const;
    bool creditLoggedIn() const;

    int64_t chooseTradeType { 0 };
    int64_t m_flagForRzRq { 0 };
    int64_t m_flagForRZRQFirst { 0 };
    std::weak_ptr<RMQTChooseTradeTypeViewControllerDelegate> m_delegate;
    int64_t chooseViewType { 0 };
    int64_t iChooseIndex { 0 };
    std::vector<std::string> optionsNormalNameArray;
    std::vector<std::string> optionsRZRQNameArray;
    std::shared_ptr<UITableView> optionsTableView;
    std::shared_ptr<UIView> m_header;
};
