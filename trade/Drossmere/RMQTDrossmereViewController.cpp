/*
 * Runs a home screen whose pages are all built once in viewDidLoad and stacked in contentView;
 * which one the user sees is decided by stacking order. A tap on a title goes through titleTapped
 * to swtichTitleView, which raises the page and starts its refresh, or raises the drop-down.
 * swtichTitleLastView raises a page without a refresh. m_iPageIndex also takes the drop-down's
 * index, while m_iLastPageIndex is set just for real pages, so it tells where to return when the
 * drop-down closes. A tap in the query list pushes a separate query screen.
 */
#include "trade/Drossmere/RMQTDrossmereViewController.h"

#include "network/KAVMainNavigation.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIToolbar.h"
#include "shell/ShellScreens.h"
#include "trade/Drossmere/RMQTFinanceCancelViewController.h"
#include "trade/Drossmere/RMQTFinanceViewController.h"
#include "trade/Drossmere/RMQTPrepaymentViewController.h"
#include "trade/Drossmere/RMQTZUVMoreView.h"
#include "trade/Drossmere/RMQTZUVQueryViewController.h"
#include "uikit/RMQTNewTitleMenuView.h"

const std::vector<std::string>& RMQTDrossmereViewController::titles()
{
    // The position of a title is the index handed to swtichTitleView and must agree with pageView
    // and kMorePage.
    static const std::vector<std::string> kTitles { "融资", "融资撤单", "提前还款", "查询", "更多＋" };
    return kTitles;
}

const std::vector<std::string>& RMQTDrossmereViewController::queryTitles()
{
    // The row number is passed on as the query type and also selects the date-range flag in
    // queryStatus, so reordering these titles changes which query a row opens.
    static const std::vector<std::string> kTitles { "当前合同查询", "历史合同查询", "标的证券查询", "期限利率查询", "当日融资委托查询", "历史融资委托查询",
        "已签约融出方查询", "新股申购查询" };
    return kTitles;
}

// MARK: Loading

void RMQTDrossmereViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    compressData = true;
    setTitle("Pelvane");
    // The trade time-out shows the re-login box at once over this screen.
    m_flagForTradeTimeOut = 1;
    removeToolbarForContent();
    contentView->setBackgroundColor(UIColor::whiteColor());
    setNavigationBackButton();
    setNavigationRightExitButton();

    const double width = UIScreen::mainScreen().bounds().size.width;
    const double frameHeight = UIScreen::mainScreen().applicationFrame().size.height;
    m_titleMenuView = std::make_shared<RMQTNewTitleMenuView>(CGRectMake(0, 0, width, kTitleHeight));
    m_titleMenuView->setBackgroundColor(UIColor::rgb255(43, 43, 43));
    m_titleMenuView->setM_titleArray(titles());
    m_titleMenuView->setM_bScroll(false);
    m_titleMenuView->initUI();
    std::weak_ptr<RMQTDrossmereViewController> weak = sharedAs<RMQTDrossmereViewController>();
    // The home owns the menu view and the menu view keeps this closure, so a strong capture would
    // form a cycle and neither would be freed.
    m_titleMenuView->setSwtichTitle([weak](int index) {
        if (auto home = weak.lock())
            home->titleTapped(index);
    });
    contentView->addSubview(m_titleMenuView);

    m_finance = std::make_shared<RMQTFinanceViewController>();
    m_financeCancel = std::make_shared<RMQTFinanceCancelViewController>();
    // The home asks for the list when it shows the page.
    m_financeCancel->setRequestOnLoad(false);
    m_prepayment = std::make_shared<RMQTPrepaymentViewController>();
    const CGRect pageFrame = CGRectMake(0, kTitleHeight, width, frameHeight - kTitleHeight);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (auto* page : { static_cast<KAVViewControllers*>(m_finance.get()), static_cast<KAVViewControllers*>(m_financeCancel.get()),
             static_cast<KAVViewControllers*>(m_prepayment.get()) }) {
        // As in UIKit, the first call of view() loads the page, so a setting that affects loading,
        // such as setRequestOnLoad above, has to be made before this loop.
        page->view()->setFrame(pageFrame);
        contentView->addSubview(page->view());
    }
    // The grid exists once the view has loaded: only then can its first column take the tick boxes.
    m_financeCancel->setTableViewType(1);
    m_queryTableView = std::make_shared<UITableView>(pageFrame, UITableViewStyle::Plain);
    m_queryTableView->setDelegate(sharedAs<UITableViewDelegate>());
    m_queryTableView->setDataSource(sharedAs<UITableViewDataSource>());
    m_queryTableView->setBounces(false);
    m_queryTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    contentView->addSubview(m_queryTableView);
    m_zuvMoreView = RMQTZUVMoreView::initWithFrame(CGRectMake(0, kTitleHeight, width, frameHeight - 84));
    // The last page is read when the drop-down closes, not when the closure is made, so it follows
    // later switches.
    m_zuvMoreView->setSwtichLastView([weak] {
        if (auto home = weak.lock())
            home->swtichTitleLastView(home->m_iLastPageIndex);
    });
    contentView->addSubview(m_zuvMoreView);
    m_arrayQueryList = queryTitles();

    // The flag must be set before the switch below, which uses it to choose the rights check over
    // the plain request. The switch comes last because pageView needs the pages to exist, and
    // because the drop-down, added last, would otherwise stay on top.
    m_bFirstEnter = true;
    m_iPageIndex = 0;
    swtichTitleView(0);
}

void RMQTDrossmereViewController::viewWillDisappear(bool animated)
{
    // Both pointers are null until viewDidLoad has run.
    if (m_financeCancel)
        m_financeCancel->resetSlidePoint();
    if (m_prepayment)
        m_prepayment->resetSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

void RMQTDrossmereViewController::setNavigationRightExitButton() { setNavigationRightExitItem(&KAVViewControllers::exitLoginForTrade); }

void RMQTDrossmereViewController::exitTradeLogin(UIButton*) { pushControllerOnMainNavigation(ShellScreens::make("RMQTTradeLoginViewController")); }

// MARK: Switching

void RMQTDrossmereViewController::titleTapped(int index)
{
    // For example, from page 2 a tap on index 4 opens the drop-down and leaves m_iLastPageIndex at
    // 2; a second tap on 4 lands here and shows page 2 again.
    if (index == kMorePage && m_bSelectedMore) {
        // A second "更多＋" closes the drop-down; the highlight stays on the page shown again.
        swtichTitleLastView(m_iLastPageIndex);
        m_titleMenuView->setSelectMore(true);
        return;
    }
    swtichTitleView(index);
}

std::shared_ptr<UIView> RMQTDrossmereViewController::pageView(int64_t index) const
{
    // Null for kMorePage and for unknown indexes, which callers take as nothing to show. The first
    // three pages are dereferenced without a test, so this must not run before viewDidLoad has
    // created them.
    switch (index) {
    case 0: return m_finance->view();
    case 1: return m_financeCancel->view();
    case 2: return m_prepayment->view();
    case 3: return m_queryTableView;
    default: return nullptr;
    }
}

std::shared_ptr<UIView> RMQTDrossmereViewController::frontView() const
{
    if (!contentView)
        return nullptr;
    const auto& subviews = contentView->subviews();
    // Later subviews are drawn over earlier ones, so the search runs from the end and the first
    // page or drop-down found is the one in front. The title bar is skipped, as it matches
    // neither.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (*it == m_zuvMoreView)
            return *it;
        for (int64_t page = 0; page < 4; ++page) {
            if (*it == pageView(page))
                return *it;
        }
    }
    return nullptr;
}

void RMQTDrossmereViewController::swtichTitleView(int64_t index)
{
    // The page left (for another, or for the drop-down over it) stops editing, before the next page asks.
    if (index != m_iPageIndex)
        contentView->endEditing(true);
    m_bSelectedMore = false;
    m_iPageIndex = index;
    // Returns before m_iLastPageIndex is written, so the page under the drop-down is remembered.
    if (index == kMorePage) {
        m_bSelectedMore = true;
        contentView->bringSubviewToFront(m_zuvMoreView.get());
        return;
    }
    auto view = pageView(index);
    if (!view)
        return;
    m_iLastPageIndex = index;
    contentView->bringSubviewToFront(view.get());
    switch (index) {
    case 0:
        if (m_bFirstEnter) {
            m_bFirstEnter = false;
            m_finance->checkRights();
        } else {
            m_finance->setFrameStatus();
            m_finance->makeRequest();
        }
        break;
    case 1:
        m_financeCancel->makeRequest();
        break;
    case 2:
        m_prepayment->makeRequest();
        break;
    // The query list (3) ends up here without a request, because its rows are fixed titles set in
    // viewDidLoad.
    default:
        break;
    }
}

void RMQTDrossmereViewController::swtichTitleLastView(int64_t index)
{
    auto view = pageView(index);
    if (!view)
        return;
    // Clearing the flag makes the next tap on the last title open the drop-down again instead of
    // closing it.
    m_bSelectedMore = false;
    m_iPageIndex = index;
    contentView->bringSubviewToFront(view.get());
    m_titleMenuView->switchTitleIndex(static_cast<int>(index));
}

// MARK: Query list

int RMQTDrossmereViewController::numberOfRowsInSection(UITableView&, int) { return static_cast<int>(m_arrayQueryList.size()); }

std::shared_ptr<UITableViewCell> RMQTDrossmereViewController::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    static const std::string identifier = "querycell";
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    // Font, accessory and divider are set up once per cell; doing it on reuse would stack another
    // divider line each time.
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(UIFont::systemFontOfSize(17));
        cell->textLabel()->setTextColor(UIColor::rgb255(51, 51, 51));
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        // The table's own separators are off, so each cell draws its own: in a 50-point row it
        // covers 49.5 to 50.
        auto line = std::make_shared<UIView>(CGRectMake(5, kQueryRowHeight - 0.5, tableView.bounds().size.width - 10, 0.5));
        line->setBackgroundColor(UIColor::rgb255(238, 238, 238));
        cell->contentView()->addSubview(line);
    }
    const size_t row = static_cast<size_t>(indexPath.row);
    // Set on every call, because a reused cell still carries the text of its former row.
    cell->textLabel()->setText(row < m_arrayQueryList.size() ? m_arrayQueryList[row] : std::string());
    return cell;
}

void RMQTDrossmereViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (row < 0 || static_cast<size_t>(row) >= m_arrayQueryList.size())
        return;
    auto query = std::make_shared<RMQTZUVQueryViewController>();
    // Row 1 gives type 1 with date flag 1, row 2 gives type 2 with flag 0. A new screen is made
    // for each tap, so no state carries over from an earlier query.
    query->initWithType(row, queryStatus(row));
    query->setTitle(m_arrayQueryList[static_cast<size_t>(row)]);
    pushControllerOnMainNavigation(query);
}
