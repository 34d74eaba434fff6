#pragma once
// "开放式基金", the home of open-end fund trading: nine tabs on the shared paged hub. Six pages are the
// fund screens (subscription, purchase, redemption, today's cancel list, dividend method, conversion);
// the hub draws the short-term menu, the query menu (which opens the query container) and the
// account-opening agreement (which opens the TA account opening) itself. Redemption, cancel, dividend and
// conversion ask for their data when chosen or swiped to. A fund carried into trade opens its purchase or
// subscription tab once, on the first appearance. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"
#include "trade/kit/KAVPagedHub.h"

#include <memory>
#include <string>
#include <vector>

class KAVJJBuySaleViewController;
class KAVJJExchangeViewController;
class KAVJJFHViewController;
class KAVJJRedeemViewController;
class KAVJJWTCDQueryViewController;

class RMQTFundAccountViewController : public KAVViewControllers, public UITableViewDelegate, public UITableViewDataSource {
public:
    static constexpr int kPageCount = 9;
    static constexpr double kMenuRowHeight = 50;
    static constexpr int kShortTermMenuTag = 1;
    static constexpr int kQueryMenuTag = 2;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setNavigationRightExitButton() override;

    static const std::vector<std::string>& tabMenuTitles();
    static const std::vector<std::string>& m_arrayForShortFinancing();
    static const std::vector<std::string>& fundQueryOptions();

    // The query menu's rows: the query container on that tab (0 to 5).
    void showFundQueryController(int type);
    // "短期理财产品份额": the wealth product shares.
    void shortFinacingShare();
    // "确定" under the agreement: the TA account opening.
    void acceptProtocol(UIButton*);

    // The two menus.
    int numberOfRowsInSection(UITableView& tableView, int section) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kMenuRowHeight; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Parts, for tests.
    const std::shared_ptr<KAVPagedHub>& hub() const { return m_hub; }
    std::shared_ptr<UIViewController> page(int index) const { return m_hub ? m_hub->page(index) : nullptr; }
    const std::shared_ptr<UITableView>& shortTermMenu() const { return m_shortFinacingQueryTableView; }
    const std::shared_ptr<UITableView>& queryMenu() const { return fundQueryTableView; }
    const std::shared_ptr<UIButton>& agreementButton() const { return m_agreementButton; }
    bool pendingPurchaseTab() const { return showSGWhenViewDidAppear; }
    bool pendingSubscriptionTab() const { return m_showRGWhenViewDidAppear; }

private:
    std::vector<KAVPagedHub::Page> makePages();
    std::shared_ptr<UITableView> makeMenu(int tag, double pageHeight);
    void initializeNewFundUI(UIView& page, double pageHeight);
    // Shows a page as the short-term rows do: its tab highlighted, the area moved, nothing asked.
    void showPageOnly(int index);
    void pressTab(int index);

    double fTableViewHeight { 0 };
    std::shared_ptr<KAVPagedHub> m_hub;
    std::shared_ptr<KAVJJBuySaleViewController> rgViewController;
    std::shared_ptr<KAVJJBuySaleViewController> sgViewController;
    std::shared_ptr<KAVJJRedeemViewController> shViewController;
    std::shared_ptr<KAVJJWTCDQueryViewController> cdViewController;
    std::shared_ptr<KAVJJFHViewController> fhViewController;
    std::shared_ptr<KAVJJExchangeViewController> zhViewController;
    std::shared_ptr<UITableView> m_shortFinacingQueryTableView;
    std::shared_ptr<UITableView> fundQueryTableView;
    std::shared_ptr<UIButton> m_agreementButton;
    bool showSGWhenViewDidAppear { false };
    bool m_showRGWhenViewDidAppear { false };
};
