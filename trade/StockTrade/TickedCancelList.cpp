/*
 * Uses one request channel for two jobs, reading the order list and cancelling ticked orders. The
 * runner's isReadyToCancel decides which: it selects the request to send and also how the answer
 * is read. Confirm hands the ticked rows to the runner, which calls back for each order through
 * getOrderNum and for sending through makeRequest.
 */
#include "trade/StockTrade/TickedCancelList.h"

#include "network/RMQTTCRS.h"
#include "network/RMQTUIUtility.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

void TickedCancelList::viewWillDidLoad()
{
    KAVTradeQueryViewController::viewWillDidLoad();
    // Needs the loaded view, and the button test keeps a second call from adding another button.
    if (!isViewLoaded() || m_cancelButton)
        return;
    CGRect frame = m_tableView->frame();
    frame.size.height = gridHeight();
    m_tableView->setFrame(frame);
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_cancelButton = RMQTUIUtility::createButton(CGRectMake(10, CGRectGetMaxY(frame) + 10, width - 20, 40), UIButtonType::Custom, "撤单", 20,
        "button_red_long", "button_red_long_pressed", UIControl::Action(weak_from_this(), [this](UIControl*) { Confirm(); }));
    m_cancelButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    view()->addSubview(m_cancelButton);
}

// MARK: Requests

std::optional<std::string> TickedCancelList::buildRequestString()
{
    if (m_cancelRun->isReadyToCancel())
        return m_cancelRun->cancelRequest();
    return listRequest();
}

void TickedCancelList::parsResponseWithData(const Bytes& data, int)
{
    // Has to test the same state as buildRequestString, or a cancel answer would be read as a
    // list.
    if (m_cancelRun->isReadyToCancel())
        m_cancelRun->cancelAnswer(data);
    else
        readList(data);
}

void TickedCancelList::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    m_cancelRun->requestFailed();
}

void TickedCancelList::readList(const Bytes& data)
{
    if (!takeListAnswer(data, kUndecodable))
        return;
    m_gridRows = CancelRunner::fillTickGrid(*m_tableView, *tableData, [this](const std::string& name) {
        // A name matches if it equals m_strPostionName or occurs anywhere in m_strUnlist, so "数量"
        // also matches a list holding "委托数量". The empty tests keep unset texts from matching.
        return (!m_strPostionName.empty() && name == m_strPostionName) || (!m_strUnlist.empty() && m_strUnlist.find(name) != std::string::npos);
    });
    if (titleArrows())
        m_tableView->SetSortedTitle(0);
    else
        m_tableView->showTitleArrow(false);
    m_tableView->loadData();
}

// MARK: Choosing

void TickedCancelList::Confirm()
{
    if (!m_tableView)
        return;
    m_cancelRun->confirm(m_tableView->getAllSelectedRowNum());
    // Cleared after confirm, since the runner's orderAt callback stores row numbers in this field.
    m_selectedRowIndex = -1;
}

std::optional<CancelRunner::Order> TickedCancelList::getOrderNum()
{
    return CancelRunner::orderOfRecord(tableData.get(), m_selectedRowIndex, [this](const std::string& number) { return cancelRequest(number); });
}

// MARK: Grid

void TickedCancelList::clickAtIndex(RMQTTableView&, int index) { m_selectedRowIndex = index; }

void TickedCancelList::doubleClickAtIndex(RMQTTableView&, int index)
{
    m_selectedRowIndex = index;
    Confirm();
}

void TickedCancelList::SortByTitle(int tag, bool)
{
    // Just the corner title acts, on all rows; other titles do nothing here.
    if (tag == RMQTTableView::kCornerTag && m_tableView)
        m_tableView->setAllRowToHightligt();
}

void TickedCancelList::resetSlidePoint()
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
}
