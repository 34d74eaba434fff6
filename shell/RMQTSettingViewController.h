#pragma once
// The top-level settings screen 设置: the trade account's state (guest with a login button, or the
// logged-in account with a log-out button), the system settings (feedback, cache clearing, quote refresh
// rate, server choice, the preferred-server switch) and the version section (rating, about page,
// newcomer guide). With only the margin account logged in, its login logs the normal account in with the
// margin account's password (500/1). Its confirmations and notes are custom alert boxes of its own.
// Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "shell/ShellNeighbours.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class CustomeAlertView;
class DrawerController;
class UIButton;
class UILabel;
class UISwitch;

class RMQTSettingViewController : public KAVViewControllers, public RMQTSettingViewControllerServices,
                                  public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr int kLogoutButtonTag = 110;
    static constexpr int kServerButtonTag = 400;
    static constexpr int kBoxTag = 200;

    // What the pending box or request is for.
    enum Pending : int64_t { ClearCache = 1, Logout = 2, Notice = 4, NormalLogin = 5 };

    // Stored server names and the names shown, by index.
    static const std::array<const char*, 6>& storedServerNames();
    static const std::array<const char*, 6>& shownServerNames();
    // The index of a stored name: the first five by name, anything else (or none) the sixth.
    static int serverIndexForName(const std::optional<std::string>& name);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Table.
    int numberOfSectionsInTableView(UITableView& tableView) override { return 3; }
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 60; }
    double heightForHeaderInSection(UITableView& tableView, int section) override { return 40; }
    double heightForFooterInSection(UITableView& tableView, int section) override { return 1; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Trade account.
    void loginAction();
    void pushRMQTTradeLoginViewController();
    void logoutAction();
    void switchOpenServer(UISwitch* control);

    // Server choice.
    void showServer(int index);
    void InitUIOfServer(int index);
    void refreshTheServer(int index);
    void buttonAction2(UIButton* button);
    void handleSingleTap3();
    // Answers whether the choice was saved for the next start.
    bool updateSever(int index);

    // Boxes and notes.
    void clearStock(const std::optional<std::string>& title, const std::optional<std::string>& message, int mode);
    void CheckShenji(const std::optional<std::string>& title, const std::optional<std::string>& message);
    void CheckShenjiNotice(const std::optional<std::string>& title, const std::optional<std::string>& message);
    void NormalAlertInterface();
    void buttonClickConfirm();
    void buttonClickConfirmNew();
    void pressCancelButton(UIButton* button);
    void pressCancelButtonNew(UIButton* button);
    using KAVViewControllers::showClearSuccess;
    void showClearSuccess();
    void clearCachesSuccess();
    void showExitInfo() override;
    void showClearSuccessFor_exit_login(const std::string& text);
    void clearCachesSuccessFor_exit_login();
    void closeView();

    // The normal-account login request.
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    // The drawer container holding this screen (directly, or through its navigation stack); null otherwise.
    DrawerController* drawerContainer() const;

    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<UILabel>& currentAccount() const { return m_currentAccount; }
    const std::shared_ptr<UILabel>& fuwuqi() const { return m_fuwuqi; }
    const std::shared_ptr<UIView>& viewOfServer() const { return m_ViewOfServer; }
    const std::shared_ptr<UIView>& viewOfList() const { return m_ViewOfList; }
    int lastHighButtonForServer() const { return m_lastHighButtonForServer; }
    int64_t iSwhich { 0 };
    std::shared_ptr<CustomeAlertView> showTradeControllerAlertView2;
    std::shared_ptr<CustomeAlertView> m_customAlertView;

private:
    bool normalAccountLoggedIn() const;
    // Steps 2 and 3 of the layout: the log-out button and the table height for the current login state.
    void applyLoginState();
    // The box panel: 295 wide, in the panel grey, with its title and message labels.
    std::shared_ptr<UIView> boxPanel(double height, const std::optional<std::string>& title, const std::optional<std::string>& message,
        double titleY, CGRect messageFrame);
    std::shared_ptr<UIButton> boxButton(CGRect frame, const std::string& title, const char* picture, const char* pressedPicture);
    void showBox(std::shared_ptr<UIView> panel, double windowLevel = 0);
    void showNote(const std::string& text, double fontSize, bool aboveStatusBar, double seconds);
    static void close(std::shared_ptr<CustomeAlertView>& box);

    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<UILabel> m_currentAccount;
    std::shared_ptr<UILabel> m_fuwuqi;
    std::shared_ptr<UIView> m_ViewOfServer;
    std::shared_ptr<UIView> m_ViewOfList;
    int m_lastHighButtonForServer { 0 };
};
