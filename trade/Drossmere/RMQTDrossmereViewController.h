#pragma once
// The home of the stock-pledge financing product ("Pelvane"): a bar of five titles over the initial pledge
// form, the order-cancel list, the early-repurchase list, the list of the eight pledge queries and the
// "更多＋" drop-down. The pages live in the screen at once, one in front, and are driven by the home: the
// form runs its rights check at its first showing and asks for its funders at later ones, the two lists
// ask at every showing, the query list never; the page left stops editing. Opening the drop-down keeps
// the last page; closing it (a second "更多＋" or a tap below its buttons) shows that page again without a
// request. Nothing in the app opens the home. Main thread only.
#include "platform/ui/UITableView.h"
#include "shell/KAVViewControllers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RMQTFinanceCancelViewController;
class RMQTFinanceViewController;
class RMQTNewTitleMenuView;
class RMQTPrepaymentViewController;
class RMQTZUVMoreView;

class RMQTDrossmereViewController : public KAVViewControllers, public UITableViewDataSource, public UITableViewDelegate {
public:
    static constexpr double kTitleHeight = 40;
    static constexpr double kQueryRowHeight = 50;
    static constexpr int kMorePage = 4;

    static const std::vector<std::string>& titles();
    static const std::vector<std::string>& queryTitles();
    // The date-range flag each query row is created with.
    static int queryStatus(int row) { return row == 1 || row == 5 ? 1 : 0; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void setNavigationRightExitButton() override;
    void exitTradeLogin(UIButton* sender = nullptr);

    // Shows a page (0 to 3) with its refresh, or the drop-down (4).
    void swtichTitleView(int64_t index);
    // Shows a page (0 to 3) again without a request and moves the highlight to it.
    void swtichTitleLastView(int64_t index);

    int numberOfRowsInSection(UITableView& tableView, int section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kQueryRowHeight; }
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // Parts and state, for tests.
    const std::shared_ptr<RMQTNewTitleMenuView>& titleMenuView() const { return m_titleMenuView; }
    const std::shared_ptr<RMQTFinanceViewController>& finance() const { return m_finance; }
    const std::shared_ptr<RMQTFinanceCancelViewController>& financeCancel() const { return m_financeCancel; }
    const std::shared_ptr<RMQTPrepaymentViewController>& prepayment() const { return m_prepayment; }
    const std::shared_ptr<UITableView>& queryTableView() const { return m_queryTableView; }
    const std::shared_ptr<RMQTZUVMoreView>& moreView() const { return m_zuvMoreView; }
    int64_t pageIndex() const { return m_iPageIndex; }
    int64_t lastPageIndex() const { return m_iLastPageIndex; }
    bool selectedMore() const { return m_bSelectedMore; }
    bool firstEnter() const { return m_bFirstEnter; }
    // The page view (or the drop-down) in front.
    std::shared_ptr<UIView> frontView() const;

private:
    void titleTapped(int index);
    std::shared_ptr<UIView> pageView(int64_t index) const;

    std::shared_ptr<RMQTNewTitleMenuView> m_titleMenuView;
    std::shared_ptr<RMQTFinanceViewController> m_finance;
    std::shared_ptr<RMQTFinanceCancelViewController> m_financeCancel;
    std::shared_ptr<RMQTPrepaymentViewController> m_prepayment;
    std::shared_ptr<UITableView> m_queryTableView;
    std::shared_ptr<RMQTZUVMoreView> m_zuvMoreView;
    std::vector<std::string> m_arrayQueryList;
    int64_t m_iPageIndex { 0 };
    int64_t m_iLastPageIndex { 0 };
    bool m_bSelectedMore { false };
    bool m_bFirstEnter { true };
};
