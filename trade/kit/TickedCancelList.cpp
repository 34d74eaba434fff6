/*
 * Shows a list of orders with tick boxes and drives their cancelling through one shared request
 * path. Confirm hands the ticked row numbers to the runner, which gets each order from getOrderNum
 * and calls makeRequest through the hooks set at construction. buildRequestString and
 * parsResponseWithData both ask the runner whether a run is on, and so send and read either a
 * cancel or the list. Row numbers in the grid double as record indexes in tableData, so the two
 * must keep the same order.
 */
#include "trade/kit/TickedCancelList.h"

#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeRecordText.h"
#include "uikit/RMQTTableView.h"

TickedCancelList::TickedCancelList(CancelRunner::Screen texts)
{
    // These three hooks replace any the caller put in texts, and must be set before it is moved
    // into the runner. The sheet's view is looked up when asked for, not at construction.
    texts.orderAt = [this](int row) { return getOrderNum(row); };
    texts.makeRequest = [this] { makeRequest(); };
    texts.sheetView = [this] { return static_cast<UIView*>(contentView.get()); };
    m_cancelRun = std::make_shared<CancelRunner>(std::move(texts));
}

void TickedCancelList::viewWillDidLoad()
{
    KAVTradeQueryViewController::viewWillDidLoad();
    // The button marks the layout as done, so a repeated call does not lay the page again.
    if (!isViewLoaded() || m_cancelButton)
        return;
    layCancelList();
}

void TickedCancelList::layCancelList()
{
    CGRect frame = m_tableView->frame();
    frame.size.height = gridHeight();
    m_tableView->setFrame(frame);
    // A tick in the first column shows in its box alone; the row keeps its colour.
    m_tableView->flagOfSelectedColorChanged();
    const double width = UIScreen::mainScreen().bounds().size.width;
    // Placed from the frame with its new height: on a screen 320 wide, a grid ending at y = 300
    // puts the button at (10, 310), 300 wide.
    addCancelButton(CGRectMake(10, CGRectGetMaxY(frame) + 10, width - 20, 40), UIFont::systemFontOfSize(20));
}

void TickedCancelList::addCancelButton(const CGRect& frame, const UIFont& font)
{
    if (m_cancelButton)
        return;
    m_cancelButton = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    m_cancelButton->setTitle("撤单", UIControlStateNormal);
    m_cancelButton->titleLabel()->setFont(font);
    m_cancelButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    // The list owns the button, so the action takes a weak reference to the list; a strong one
    // would keep both alive.
    m_cancelButton->addTarget(UIControl::Action(weak_from_this(), [this](UIControl*) { onCommandOK(); }), UIControlEventTouchUpInside);
    view()->addSubview(m_cancelButton);
}

// MARK: Requests

std::optional<std::string> TickedCancelList::buildRequestString()
{
    // While a run is on, its next cancel goes out in place of the list.
    if (m_cancelRun->isReadyToCancel())
        return m_cancelRun->cancelRequest();
    return listRequest();
}

void TickedCancelList::parsResponseWithData(const Bytes& data, int)
{
    // Has to take the same branch as buildRequestString did, so the runner's state must not change
    // between a request and its answer.
    if (m_cancelRun->isReadyToCancel())
        m_cancelRun->cancelAnswer(data);
    else
        listAnswer(data);
}

void TickedCancelList::requestErrorWithError(const NSError& error)
{
    KAVTradeQueryViewController::requestErrorWithError(error);
    m_cancelRun->requestFailed();
}

void TickedCancelList::listAnswer(const Bytes& data)
{
    if (!takeListAnswer(data, kUndecodable))
        return;
    showTickableRows(linkHiddenField(m_strPostionName, m_strUnlist));
}

TickedCancelList::HiddenField TickedCancelList::linkHiddenField(std::string positionName, std::string unlist)
{
    // The names are captured by value because the filter outlives this call. The unlist is
    // searched as plain text: "abc,de" hides a field named "abc", and also one named "bc".
    return [positionName = std::move(positionName), unlist = std::move(unlist)](const std::string& name, const std::string& title) {
        return title.empty() || (!positionName.empty() && name == positionName) || (!unlist.empty() && unlist.find(name) != std::string::npos);
    };
}

// Needs tableData to be set, as it is dereferenced unchecked.
void TickedCancelList::showTickableRows(const HiddenField& hidden, const FieldColour& colour)
{
    m_gridRows = fillTickableGrid(*m_tableView, *tableData, hidden, titleArrows(), colour);
}

std::vector<std::vector<std::string>> TickedCancelList::fillTickableRows(RMQTTableView& grid,
    const std::vector<std::pair<std::string, std::string>>& fields, const std::vector<std::vector<std::string>>& records,
    const HiddenField& hidden, bool arrows, const CellColour& colour)
{
    grid.RemoveAllContents();
    std::vector<size_t> shown;
    std::vector<std::string> titles;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (hidden(fields[i].first, fields[i].second))
            continue;
        // Maps columns to field indexes: with field 1 of 0-3 hidden, shown is {0, 2, 3} and column
        // 1 takes its text and colour from field 2.
        shown.push_back(i);
        titles.push_back(fields[i].second);
    }
    grid.setTitleName(kSelectAll);
    grid.setTitleNameBackgroundImage("zxuan_05gphq_bsan_wzh", UIEdgeInsetsMake(5, 5, 5, 5), UIColor::blackColor());
    grid.setBSurportMultiChoice(true);
    // A single first column, which holds the tick box.
    grid.setMyTableFirstColType(1);
    grid.appendTopTitles(titles);
    std::vector<std::vector<std::string>> rows;
    for (size_t row = 0; row < records.size(); ++row) {
        auto& record = records[row];
        std::vector<std::string> items;
        std::vector<UIColor> colors;
        for (size_t field : shown) {
            // A record shorter than the field list gets empty cells, which keeps the later columns
            // aligned with their titles.
            items.push_back(field < record.size() ? tradeFieldText(fields[field].first, record[field]) : std::string());
            colors.push_back((colour ? colour(row, field) : std::nullopt).value_or(UIColor::darkGrayColor()));
        }
        // One row per record, none skipped: a ticked row number is later used as the record's
        // index.
        grid.appendRowItems(items, 100, "", "", colors);
        rows.push_back(std::move(items));
    }
    grid.SetcolumnArrayWidth();
    grid.setappendTopTitles(titles);
    if (arrows)
        grid.SetSortedTitle(0);
    else
        grid.showTitleArrow(false);
    grid.loadData();
    return rows;
}

// MARK: Choosing

void TickedCancelList::Confirm()
{
    // The ticks decide what is cancelled, not m_selectedRowIndex; without a grid the runner gets
    // an empty choice.
    m_cancelRun->confirm(m_tableView ? m_tableView->getAllSelectedRowNum() : std::vector<int>());
    m_selectedRowIndex = -1;
}

std::optional<CancelRunner::Order> TickedCancelList::getOrderNum(int row)
{
    if (!tableData)
        return std::nullopt;
    if (tableData->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return std::nullopt;
    }
    // With 3 records, rows 0-2 pass and row 3 gives nothing. The move makes this record current
    // for the field reads, orderConfirmation and cancelRequest below.
    if (row < 0 || row >= tableData->rowsAffected() || !tableData->moveToIndex(row))
        return std::nullopt;
    CancelRunner::Order order { tableData->toStringWithFieldName(orderNumberField()).value_or(""), std::nullopt, orderConfirmation() };
    // The code's length is counted in bytes. When this check fails the order keeps its number but
    // has no request.
    if (cancelsByStockCode() && tableData->toStringWithFieldName(stockCodeField()).value_or("").size() != 6) {
        showAlertMessage(kNoChosenRecord, std::nullopt);
    } else if (auto safe = requestParameterValue(order.number)) {
        order.request = cancelRequest(*safe);
    } else {
        // The order number comes from the answer and goes into a request: it must not change its structure.
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
    }
    // Back to the first record, undoing the move above for whoever reads the set next.
    tableData->fetchFirst();
    return order;
}

// MARK: Grid

void TickedCancelList::clickAtIndex(RMQTTableView&, int index) { m_selectedRowIndex = index; }

void TickedCancelList::doubleClickAtIndex(RMQTTableView&, int index)
{
    // Confirm resets this index to -1 and goes by the ticks, so the row double-clicked counts only
    // if it is ticked.
    m_selectedRowIndex = index;
    Confirm();
}

void TickedCancelList::SortByTitle(int tag, bool)
{
    // Other titles are ignored; reordering the rows would break their match with the records of
    // tableData.
    if (tag == RMQTTableView::kCornerTag && m_tableView)
        m_tableView->setAllRowToHightligt();
}

void TickedCancelList::resetSlidePoint()
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
}
