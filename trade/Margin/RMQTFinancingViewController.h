#pragma once
// "融资融券": the margin home on the credit account. Sixteen tabs over the shared paged hub: twelve kept
// page screens (credit orders, cancel, today's lists, repayments, password) and four option tables that
// push further screens (collateral transfer, the twelve credit queries, contract extension, bank
// transfers); the contract table's page also shows a remark. A tab tap on pages 4-10 reloads the page's
// list; a swipe also reframes the page screens first. Collateral transfer needs a session of the normal
// account, which the home obtains with its own login pop-up (500/1, the account fixed to the credit
// session's "cid") unless one is stored already. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"
#include "trade/kit/StockTradeNeighbours.h"
#include "uikit/KXAlertPrompt2.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UILabel;

class RMQTFinancingViewController : public KAVViewControllers, public RMQTFinancingViewControllerServices, public UITableViewDataSource,
                                    public UITableViewDelegate, public KXAlertPrompt2Delegate {
public:
    static constexpr int kPageCount = 16;
    static constexpr int kAssureTransferPage = 11;
    static constexpr int kQueryPage = 12;
    static constexpr int kContractPage = 13;
    static constexpr int kBankTransferPage = 14;
    static constexpr int kPasswordPage = 15;
    static constexpr int kLoginAlertTag = 200;
    static constexpr const char* kLoginSucceeded = "登录成功";

    // The page shown first (0-15); plain `init` opens on page 0.
    void initWithType(int64_t type) override
    {
        m_currentTradeType = 0;
        currentTradeType = static_cast<int>(type);
    }
    void setM_currentTradeType(int64_t type) override { m_currentTradeType = type; }
    int64_t currentTradeTypeMarker() const { return m_currentTradeType; }
    int firstPage() const { return currentTradeType; }

    static const std::vector<std::string>& tabMenuTitles();
    static const std::vector<std::string>& assureTransferOptions();
    static const std::vector<std::string>& queryOptions();
    static const std::vector<std::string>& contractOptions();
    static const std::vector<std::string>& bankTransferOptions();
    // The links of the kept pages 0-10 (page 15 uses page 10's) and of the twelve pushed queries.
    static const std::array<const char*, 11>& pageLinks();
    static const std::array<const char*, 12>& queryLinks();
    static const char* remarkText();

    void viewDidLoad() override;
    // A tab tapped (also sent once when the view loads, for the first page).
    void selectedMenuIndex(int index);

    // The collateral login: its request and answer.
    std::optional<std::string> buildRequestString() override;
    void parsResponseWithData(const Bytes& data, int status) override;
    // Collateral transfer: straight to the collateral hub with a stored collateral session, else the login.
    void alertKXAlertPrompt();
    void fromKXAlertPrompt2(KXAlertPrompt2& prompt, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex) override;
    void processYourSelfThings() override;
    void requestErrorWithError(const NSError& error) override;

    void showQueryViewController(int row);
    void showContractController(int row);
    void showBankTransferController(int row);
    void exitTradeLogin(UIButton* sender);

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override { return 50; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Parts, for tests.
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }
    // The option table of page 11-14, or null.
    std::shared_ptr<UITableView> optionTable(int page) const;
    const std::shared_ptr<UILabel>& remarkLabel() const { return m_labelRemark; }
    const std::shared_ptr<KXAlertPrompt2>& loginPrompt() const { return m_prompt; }
    // Whether a typed account or password is still held (only while its login is under way).
    bool holdsLoginTexts() const { return !m_loginAccount.empty() || !m_loginPassword.empty(); }
    const std::shared_ptr<CustomeAlertView>& loginAlertView() const { return m_loginAlertView; }
    int isTransfer() const { return m_isTransfer; }

private:
    // What choosing a page does beyond moving the area: reframing (swipes) and the list pages' reload.
    void pageChosen(int index, bool swiped);
    std::vector<KAVPagedHub::Page> makePages();
    std::shared_ptr<UITableView> makeOptionTable(const CGRect& frame, int page);
    void closeLoginPrompt();
    void forgetLoginTexts();

    int currentTradeType { 0 };
    int64_t m_currentTradeType { 0 };
    double fTableViewHeight { 0 };
    int m_isTransfer { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::array<std::shared_ptr<UITableView>, 4> m_optionTables;
    std::shared_ptr<UILabel> m_labelRemark;
    std::shared_ptr<CustomeAlertView> m_loginAlertView;
    std::shared_ptr<KXAlertPrompt2> m_prompt;
    // The pop-up's credentials, kept for the one login its 确定 sends.
    std::string m_loginAccount;
    std::string m_loginPassword;
    bool m_loginArmed { false };
};
