#pragma once
// The older, table-style trade login of the normal account: account type, account, password with the
// 保存账号 box, and 退出 / 确定. It sends the same login 500/1 without the device and client parameters,
// keeps only the normal account's session string, account set and password, sets no login flag, and
// then opens the screen of its menu item in its place, or goes back. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "uikit/KAVTextFieldDelegate.h"
#include "uikit/RMQTPullDownView.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class KAVTextField;
class UIButton;

class KAVTradeLoginViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource,
                                    public RMQTPullDownViewDelegate, public KAVTextFieldDelegate {
public:
    // The account types: name ("资金帐号" here) and inputtype value.
    static const std::vector<std::pair<std::string, std::string>>& allAccountType();

    const std::string& accountCode() const { return m_accountCode; }
    void setAccountCode(std::string code) { m_accountCode = std::move(code); }

    void viewWillDidLoad() override;

    void onCommandOK(UIButton* sender);
    void ShowTypes(UIButton* sender);
    void SetSelectedContent(const std::string& content) override;
    void saveYourAccount(UIButton* sender);
    void OpenNewAccount(UIButton* sender);

    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;

    bool myTextFieldWillShowKeyboard(KAVTextField& field) override;
    void myTextFieldDidHideKeyboard(KAVTextField& field) override;

    int numberOfRowsInSection(UITableView& tableView, int section) override { return 4; }
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return indexPath.row == 2 ? 100 : 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Parts, for tests.
    const std::shared_ptr<KAVTextField>& account() const { return m_account; }
    const std::shared_ptr<KAVTextField>& password() const { return m_password; }
    const std::shared_ptr<UIButton>& saveAccount() const { return m_saveAccount; }
    const std::shared_ptr<UIButton>& accountType() const { return m_accountType; }
    const std::shared_ptr<RMQTPullDownView>& pullDownView() const { return m_pullDownView; }
    const std::shared_ptr<UITableView>& tableView() const { return m_tableView; }

private:
    std::string m_accountCode;
    std::shared_ptr<UITableView> m_tableView;
    std::shared_ptr<KAVTextField> m_account;
    std::shared_ptr<KAVTextField> m_password;
    std::shared_ptr<UIButton> m_saveAccount;
    std::shared_ptr<UIButton> m_accountType;
    std::shared_ptr<RMQTPullDownView> m_pullDownView;
    std::shared_ptr<UIButton> m_openNewAccount;
    std::shared_ptr<UIView> m_underline;
    bool m_movedUp { false };
};
