/*
 * Lists the fund market page by page in a grid, filtered by the codes of the stored filter texts.
 * Each appearance reads the filter again and requests the current page; pulling a strip starts a
 * delayed step to the previous or next page through the same request. A reply replaces the whole
 * grid and is kept, so a tapped row can be looked up in it. Three pieces of state decide how a
 * reply is treated: whether the filter was opened, whether a page step is running, and in which
 * direction it went.
 */
#include "trade/Funds/RMQTJJSCViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVUserDefoult.h"
#include "network/QuoteColors.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "trade/Funds/FundFigures.h"
#include "trade/Funds/RMQTFoundDetailViewController.h"
#include "trade/Funds/RMQTFoundSeachViewController.h"

#include <algorithm>

namespace {

// Labels the delayed page step when it is scheduled in beginToReloadData.
constexpr const char* kFundPageCall = "fundPageStep";
// The columns must stay in the order in which rowTexts and rowColours return their five entries.
const std::vector<std::string> kFundColumnTitles { "最新净值", "最新涨幅", "上期净值", "公布时间", "总份额" };

}

// MARK: Set-up

void RMQTJJSCViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    // The filter button stands where the refresh button would: it hides while a page is on its way.
    refreshButtonTag = kFilterButtonTag;
    eRefreshDirect = 0;
    m_offset = 0;
    setTitle("开放式基金");
    setNavigationBackButton();
    auto search = std::make_shared<UIButton>(CGRectMake(0, 0, 23, 20), UIButtonType::Custom);
    search->setImage(UIImage::imageNamed("function_search.png"), UIControlStateNormal);
    search->addTarget(this, &RMQTJJSCViewController::showTheJJFinder, UIControlEventTouchUpInside);
    auto filter = std::make_shared<UIButton>(CGRectMake(0, 0, 23, 20), UIButtonType::Custom);
    filter->setImage(UIImage::imageNamed("itembar_filter.png"), UIControlStateNormal);
    filter->setTag(kFilterButtonTag);
    filter->addTarget(this, &RMQTJJSCViewController::ShowSetSearchParameterWindow, UIControlEventTouchUpInside);
    navigationItem().setRightBarButtonItems({ std::make_shared<UIBarButtonItem>(search), std::make_shared<UIBarButtonItem>(filter) });

    const CGRect screen = UIScreen::mainScreen().bounds();
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 0, screen.size.width, screen.size.height - 64));
    m_tableView->setTitleName("基金名称");
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setDelegate(std::static_pointer_cast<RMQTTableViewDelegate>(self()));
    m_tableView->setFFirstColLblStockNameFontSize(14);
    m_tableView->setMyTableFirstColType(0);
    m_tableView->showTitleArrow(false);
    m_tableView->setSecondeColBackGround(true);
    view()->addSubview(m_tableView);
    // A short last page must still be pulled back to the page before it.
    m_tableView->contentView()->setAlwaysBounceVertical(true);
    // Has to follow the creation of the grid, as the strip is attached to the grid's content view.
    createHeaderView();
}

// Also runs on the return from a fund's detail; the page number is then kept and the same page is
// requested again.
void RMQTJJSCViewController::viewWillAppear(bool animated)
{
    KAVViewControllers::viewWillAppear(animated);
    // Back from the filter the list starts again at its first page.
    if (m_flagForJJSC == 1) {
        m_offset = 0;
        m_pageNum = 0;
    }
    // Must come before makeRequest, because buildRequestString puts the three codes into the
    // request.
    setInitData();
    makeRequest();
}

void RMQTJJSCViewController::viewWillDisappear(bool animated)
{
    m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

void RMQTJJSCViewController::viewDidDisappear(bool animated)
{
    KAVViewControllers::viewDidDisappear(animated);
    KAVUserDefoult::standerDefoult().saveToFile();
}

// Derives the codes from the stored texts: "QDII" under the type key becomes "a" and is sent as
// fundtype=a. A key that was not set gives an empty code, so that condition is sent empty.
void RMQTJJSCViewController::setInitData()
{
    using Choice = RMQTJJSCSetSearchViewController::Choice;
    auto& store = KAVUserDefoult::standerDefoult();
    auto code = [&](Choice choice) {
        return RMQTJJSCSetSearchViewController::codeOf(choice, store.getStringForKey(RMQTJJSCSetSearchViewController::storeKey(choice)).value_or(""));
    };
    setParameterWithFundType(code(Choice::Type));
    setParameterWithFundStatus(code(Choice::Status));
    setParameterWithFundLevel(code(Choice::Level));
}

std::shared_ptr<UIView> RMQTJJSCViewController::filterButton() const
{
    auto& items = const_cast<RMQTJJSCViewController*>(this)->navigationItem().rightBarButtonItems();
    // The filter button is the second item because viewDidLoad adds search first. The bar may hold
    // the button itself or a view around it, so both are tried by tag.
    if (items.size() < 2 || !items[1]->customView())
        return nullptr;
    auto custom = items[1]->customView();
    return custom->tag() == kFilterButtonTag ? custom : custom->viewWithTag(kFilterButtonTag);
}

// MARK: Request and reply

std::optional<std::string> RMQTJJSCViewController::buildRequestString()
{
    // Starts the busy display that parsResponseWithData ends when a reply arrives.
    showRefesh(true);
    // Despite its name m_offset is a page number counted from 0, not a row offset: the third page
    // is sent as page=2, whatever kPageRows is.
    return "tc_mfuncno=504&tc_sfuncno=46&fundtype=" + m_type + "&fundstatus=" + m_status + "&fundlevel=" + m_level
        + "&icount=" + std::to_string(kPageRows) + "&page=" + std::to_string(m_offset);
}

// Formats one row from the record the set currently stands on, so the caller must move to that
// record first. The last column is shown in units of 亿: 250000000 becomes "2.50亿".
std::vector<std::string> RMQTJJSCViewController::rowTexts(const RMQTTCRS& set)
{
    const std::string date = firstTenOf(set.toStringWithFieldName("fbrq").value_or(""));
    return { stringWithFormat("%.2f", fundFigure(set, "ljjz")), stringWithFormat("%.2f%%", fundFigure(set, "zxzf")), stringWithFormat("%.2f", fundFigure(set, "sqjz")),
        date, stringWithFormat("%.2f亿", fundFigure(set, "qmfe") / 100000000.0) };
}

// One colour per column of rowTexts. Only the change in the second column is coloured by its sign;
// the others use the colour for zero.
std::vector<UIColor> RMQTJJSCViewController::rowColours(const RMQTTCRS& set)
{
    const UIColor grey = getSignColor(0);
    return { grey, getSignColor(fundFigure(set, "zxzf")), grey, grey, grey };
}

// Checks the reply from the outside in: unreadable data, then a server error, then an empty page,
// and only then replaces the grid. The earlier exits leave the rows on screen untouched.
void RMQTJJSCViewController::parsResponseWithData(const Bytes& data, int)
{
    showRefesh(false);
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(std::string("数据解析错误"), std::nullopt);
        endFailedStep();
        return;
    }
    if (frameStatus != 0)
        return;
    auto set = sets[0];
    // An error set is the server's message, not a page of funds: the page shown stays.
    if (set->isError()) {
        // The filter's first request has been answered, if with an error, so a later reply must
        // not count as the start of a new filter.
        m_flagForJJSC = 0;
        showAlertMessage(set->getError(), std::nullopt);
        endFailedStep();
        return;
    }
    // Remembered before the flag is cleared, since the scroll position further down depends on it.
    const bool filtered = m_flagForJJSC != 0;
    if (m_flagForJJSC) {
        // An empty reply to a new filter is a real result and goes on to clear the grid. Without a
        // new filter, no rows means there is nothing on that page, so the present rows stay.
        m_flagForJJSC = 0;
    } else if (set->rowsAffected() == 0) {
        downRefreshFinished();
        return;
    }
    // The first page of a new filter shows from its top-left corner, another page from its first row; a
    // return from a fund's detail keeps the rows where they were.
    if (filtered)
        m_tableView->startNewQuery();
    else if (_reloading)
        m_tableView->startNextLoadAtTop();
    m_tableView->RemoveAllContents();
    // Kept for clickAtIndex, which uses the grid's row index as the record index. The grid is
    // refilled from this same set, so the two agree.
    m_hqrs = set;
    m_tableView->appendTopTitles(kFundColumnTitles);
    for (int64_t row = 0; row < set->rowsAffected(); ++row) {
        // The field getters read the set's current record, so the move has to come first.
        set->moveToIndex(row);
        m_tableView->appendRowItems(rowTexts(*set), int(set->toIntWithFieldName("exchid")), set->toStringWithFieldName("FUND_NAME").value_or(""),
            set->toStringWithFieldName("FUND_CODE").value_or(""), rowColours(*set));
    }
    m_tableView->setHidden(false);
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(kFundColumnTitles);
    m_tableView->loadData();
    // The direction was set by the step that sent the request: 1 for the next page, 0 for the
    // previous one or the first load.
    if (eRefreshDirect == 1)
        downRefreshFinished();
    else
        upRefreshFinished();
}

void RMQTJJSCViewController::requestErrorWithError(const NSError& error)
{
    endFailedStep();
    KAVViewControllers::requestErrorWithError(error);
}

// Ends the loading state after a failure, but only when a page step is running; a request made by
// an appearance has no step to close.
void RMQTJJSCViewController::endFailedStep()
{
    if (_reloading)
        finishedLoadData();
}

// MARK: Bar buttons

void RMQTJJSCViewController::ShowSetSearchParameterWindow(UIButton*)
{
    // Set on opening, not on a choice, so returning without any change also starts again at the
    // first page.
    m_flagForJJSC = 1;
    auto filter = std::make_shared<RMQTJJSCSetSearchViewController>();
    // The filter holds this screen weakly. The codes it reports are set again from the stored
    // texts in viewWillAppear, before the next request goes out.
    filter->setDelegate(std::static_pointer_cast<SetSearchParameterDelegate>(self()));
    pushControllerOnMainNavigation(filter);
}

void RMQTJJSCViewController::showTheJJFinder(UIButton*)
{
    pushControllerOnMainNavigation(std::make_shared<RMQTFoundSeachViewController>());
}

// MARK: Grid

void RMQTJJSCViewController::clickAtIndex(RMQTTableView&, int index)
{
    if (auto stack = KAVMainNavigation::navigationController()) {
        for (auto& screen : stack->viewControllers())
            if (dynamic_cast<RMQTFoundDetailViewController*>(screen.get()))
                return;
    }
    if (!m_hqrs || index < 0 || index >= m_hqrs->rowsAffected())
        return;
    // Filling the grid left the set on its last record, so it must be moved to the tapped one
    // before name and code are read.
    m_hqrs->moveToIndex(index);
    pushControllerOnMainNavigation(std::make_shared<RMQTFoundDetailViewController>(m_hqrs->toStringWithFieldName("FUND_NAME").value_or(""),
        m_hqrs->toStringWithFieldName("FUND_CODE").value_or("")));
}

void RMQTJJSCViewController::tableViewscrollViewDidScroll(UIScrollView& contentView)
{
    m_strips.didScroll(contentView);
}

void RMQTJJSCViewController::tableViewscrollViewDidEndDragging(UIScrollView& contentView, bool)
{
    m_strips.didEndDragging(contentView);
}

// MARK: Page steps

void RMQTJJSCViewController::beginToReloadData(int position)
{
    // Marked at once, before the delay, so the reply handling knows that a page step is under way.
    _reloading = true;
    if (position != 0 && position != 1)
        return;
    std::weak_ptr<RMQTJJSCViewController> weak = self();
    // The weak reference lets the screen go away during the delay; the step then does nothing.
    // Position 1 goes to the next page, 0 to the previous one.
    PerformRequest::performAfterDelay(owner(), kPageDelay, [weak, position] {
        if (auto screen = weak.lock()) {
            if (position == 1)
                screen->downRefreshHQTableView();
            else
                screen->upRefreshHQTableView();
        }
    }, kFundPageCall);
}

void RMQTJJSCViewController::upRefreshHQTableView()
{
    // Stops at the first page: a pull there requests page 0 again.
    m_pageNum = std::max<int64_t>(0, m_pageNum - 1);
    m_offset = m_pageNum;
    eRefreshDirect = 0;
    makeRequest();
}

// No last page is known here, so the number simply grows; a page past the end comes back without
// rows and parsResponseWithData keeps those shown.
void RMQTJJSCViewController::downRefreshHQTableView()
{
    m_pageNum += 1;
    m_offset = m_pageNum;
    eRefreshDirect = 1;
    makeRequest();
}

// Takes the footer away first; finishedLoadData then sets it again after the loading state has
// ended.
void RMQTJJSCViewController::downRefreshFinished()
{
    removeFooterView();
    finishedLoadData();
}

// Sets the footer whether or not one exists, unlike finishReloadingData, which does so just for an
// existing one. The first load gets its footer this way.
void RMQTJJSCViewController::finishedLoadData()
{
    finishReloadingData();
    setFooterView();
}

void RMQTJJSCViewController::finishReloadingData()
{
    // Cleared here, at the end of the step. parsResponseWithData reads it earlier to choose the
    // scroll position, so this must not run before the grid is refilled.
    _reloading = false;
    m_strips.finishLoading(*m_tableView->contentView());
    if (m_strips.footer())
        setFooterView();
}

void RMQTJJSCViewController::createHeaderView()
{
    m_strips.createHeaderView(*m_tableView->contentView(), std::static_pointer_cast<QXWRefreshTableDelegate>(self()));
}

// One load can reach this twice, through finishReloadingData and again through finishedLoadData,
// so it has to stand repeated calls.
void RMQTJJSCViewController::setFooterView()
{
    m_strips.setFooterView(*m_tableView->contentView(), std::static_pointer_cast<QXWRefreshTableDelegate>(self()));
}
