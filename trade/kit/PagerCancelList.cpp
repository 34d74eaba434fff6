/*
 * Keeps a grid of cancellable orders and drives their cancelling through the page's one request
 * path. Each appearance or accepted pull asks for the list, and its answer fills both the grid and
 * the array of order numbers, which must match row for row. The button hands the ticked rows to
 * the cancel runner, which comes back through hooks for a row's order and to send. While the
 * runner reports a cancel ready, requests and answers are its own; otherwise they are the list's.
 */
#include "trade/kit/PagerCancelList.h"

#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/RMQTUIUtility.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/HKListConventions.h"
#include "uikit/RMQTMyRefreshControl.h"
#include "uikit/RMQTTableView.h"

PagerCancelList::PagerCancelList(CancelRunner::Screen settings)
{
    // The hooks hold a plain `this`, so the runner must not call them after the page is gone. This
    // one sets the row before looking up its order, because getOrderNum takes no argument and
    // reads the index from the member.
    settings.orderAt = [this](int row) {
        m_selectedRowIndex = row;
        return getOrderNum();
    };
    settings.makeRequest = [this] { makeRequest(); };
    settings.sheetView = [this] { return static_cast<UIView*>(contentView.get()); };
    m_cancelRun = std::make_shared<CancelRunner>(std::move(settings));
}
PagerCancelList::~PagerCancelList() = default;

void PagerCancelList::init() { view()->setBackgroundColor(UIColor::whiteColor()); }

void PagerCancelList::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    // A repeated call keeps the first grid, button and pull control instead of stacking a second
    // set on the view.
    if (m_tableView)
        return;
    const CGRect bounds = view()->bounds();
    // With bounds 600 high the grid runs from 40 to 510 and leaves 90 below it. The button is
    // placed from the screen height instead, so changing one does not move the other.
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 40, bounds.size.width, bounds.size.height - 130));
    m_tableView->setDelegate(sharedAs<PagerCancelList>());
    m_tableView->showTitleArrow(false);
    view()->addSubview(m_tableView);
    const CGSize screen = UIScreen::mainScreen().bounds().size;
    m_cancelButton = RMQTUIUtility::createButton(CGRectMake(10, screen.height - 109, screen.width - 20, 40), UIButtonType::Custom, "撤单", 22,
        "button_red_long_pressed", "button_red_long_pressed", UIControl::Action(weak_from_this(), [this](UIControl*) { Confirm(); }));
    m_cancelButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    view()->addSubview(m_cancelButton);

    // A list that could not be had (the server gone) is asked for again by a pull on the rows, empty or not.
    auto rows = m_tableView->contentView();
    rows->setAlwaysBounceVertical(true);
    m_pull = std::make_shared<RMQTMyRefreshControl>();
    m_pull->setRefreshDirction(0);
    m_pull->addTarget(this, &PagerCancelList::pullToRefresh);
    rows->addSubview(m_pull);
}

void PagerCancelList::pullToRefresh()
{
    // While a cancel run is out the next request is its cancel: the list follows the run anyway.
    if (m_cancelRun->isReadyToCancel()) {
        // No request will answer this pull, so the control is released here.
        m_pull->endRefresh();
        return;
    }
    makeRequest();
}

void PagerCancelList::endPull()
{
    // An answer can also follow a request that no pull started, hence the test before ending it.
    if (m_pull && m_pull->isRefreshing())
        m_pull->endRefresh();
}

void PagerCancelList::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    encryptData = true;
    compressData = true;
    makeRequest();
}

void PagerCancelList::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

// MARK: Requests

std::optional<std::string> PagerCancelList::buildRequestString()
{
    // The run state read here is read again when the answer comes, and it alone tells a cancel's
    // answer from a list's.
    if (m_cancelRun->isReadyToCancel())
        return m_cancelRun->cancelRequest();
    return listRequest();
}

void PagerCancelList::parsResponseWithData(const Bytes& data, int)
{
    endPull();
    if (m_cancelRun->isReadyToCancel())
        m_cancelRun->cancelAnswer(data);
    else if (takeHKListAnswer(*this, data, m_tableData))
        loadTable();
}

void PagerCancelList::requestErrorWithError(const NSError& error)
{
    endPull();
    // The grid keeps the titles and rows it showed; a pull or the page shown again asks again.
    KAVViewControllers::requestErrorWithError(error);
    m_cancelRun->requestFailed();
}

// MARK: List

void PagerCancelList::loadTable()
{
    if (!m_tableData || !m_tableView)
        return;
    // This loop and the grid below use the same cancellableRow test and must pick the same
    // records. If the second of three records fails it, row 1 is the third record. A record
    // without "ordersno" still takes a place as an empty text, so later rows do not shift.
    m_entrustNoArray.clear();
    for (bool more = m_tableData->fetchFirst(); more; more = m_tableData->fetchNext()) {
        if (cancellableRow(*m_tableData))
            m_entrustNoArray.push_back(m_tableData->toStringWithFieldName("ordersno").value_or(""));
    }
    // The first column holds only each row's check box.
    m_tableView->setMyTableFirstColType(1);
    m_tableView->setBSurportMultiChoice(true);
    m_tableView->flagOfSelectedColorChanged();
    m_tableView->setTitleNameBackgroundImage("zxuan_05gphq_bsan_wzh", UIEdgeInsetsMake(5, 5, 5, 5), UIColor::blackColor());
    showHKList(*m_tableView, *m_tableData, listRules(), {}, HKTickList { kSelectAll, [this](RMQTTCRS& set) { return cancellableRow(set); } });
    // The loop above moved the set's cursor; it is put back on the first record.
    m_tableData->fetchFirst();
}

// MARK: Choosing

void PagerCancelList::Confirm()
{
    if (!m_tableView)
        return;
    m_cancelRun->confirm(m_tableView->getAllSelectedRowNum());
    // Clearing the index loses nothing for the run, since the orderAt hook sets it anew for each
    // row it is asked about.
    m_selectedRowIndex = -1;
}

std::optional<CancelRunner::Order> PagerCancelList::getOrderNum()
{
    if (!m_tableData)
        return std::nullopt;
    if (m_tableData->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return std::nullopt;
    }
    // The index is -1 when no row is chosen, and may be stale after a shorter list came in: with
    // two orders only 0 and 1 pass.
    if (m_selectedRowIndex < 0 || m_selectedRowIndex >= static_cast<int64_t>(m_entrustNoArray.size()))
        return std::nullopt;
    CancelRunner::Order order { m_entrustNoArray[static_cast<size_t>(m_selectedRowIndex)], std::nullopt };
    // The order number comes from the answer and goes into a request: it must not change its structure.
    auto safe = requestParameterValue(order.number);
    // The order goes back with its number but no request, which sets it apart from the empty
    // result for a missing row.
    if (!safe) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return order;
    }
    order.request = makeTradeRequestString(cancelFunction()) + "&entrust_no=" + *safe;
    return order;
}

// MARK: Grid

void PagerCancelList::clickAtIndex(RMQTTableView&, int index) { m_selectedRowIndex = index; }

void PagerCancelList::doubleClickAtIndex(RMQTTableView&, int index) { m_selectedRowIndex = index; }

void PagerCancelList::SortByTitle(int tag, bool)
{
    // Titles sort nothing here; only a tap on the corner acts, on all rows at once.
    if (tag == RMQTTableView::kCornerTag && m_tableView)
        m_tableView->setAllRowToHightligt();
}
