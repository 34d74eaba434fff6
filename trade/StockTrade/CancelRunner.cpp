#include "trade/StockTrade/CancelRunner.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "uikit/RMQTTableView.h"

void CancelRunner::confirm(const std::vector<int>& tickedRows)
{
    // One run at a time: a second "撤单" must not start cancels beside the ones in flight.
    if (m_isReadyToCancel)
        return;
    if (tickedRows.empty()) {
        showAlertMessage(kNothingTicked, std::nullopt);
        return;
    }
    m_numarray.clear();
    m_packer.clear();
    for (int row : tickedRows) {
        auto order = m_screen.orderAt(row);
        if (!order)
            continue;
        m_numarray.push_back(order->number);
        if (order->request)
            m_packer.push_back(*order->request);
    }
    // Without a single cancel to send the confirmation would promise what "确定" cannot do.
    if (m_numarray.empty() || m_packer.empty())
        return;
    std::string title = m_screen.sheetTitle;
    for (size_t i = 0; i + 1 < m_numarray.size(); ++i)
        title += m_numarray[i] + ",";
    title += m_numarray.back() + m_screen.sheetTitleEnd;
    m_sheet = std::make_shared<UIActionSheet>(title, weak_from_this(), "取消", "确定");
    m_sheet->setActionSheetStyle(m_screen.sheetStyle);
    m_sheet->showInView(m_screen.sheetView());
}

void CancelRunner::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    m_cancelnum = 0;
    // "取消", or no ticked order could be cancelled: nothing is sent.
    if (buttonIndex != 0 || m_packer.empty()) {
        m_isReadyToCancel = false;
        return;
    }
    send(0);
}

void CancelRunner::send(size_t index)
{
    m_requestSt = m_packer[index];
    m_isReadyToCancel = true;
    m_screen.makeRequest();
}

void CancelRunner::cancelAnswer(const Bytes& data)
{
    ++m_cancelnum;
    m_isReadyToCancel = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    const bool last = m_cancelnum >= static_cast<int64_t>(m_packer.size());
    if (sets.empty()) {
        // Whether this cancel went through is unknown: the run stops here and the list is not asked again.
        showAlertMessage(kUnreadableLast, std::nullopt);
        return;
    }
    if (!sets.empty() && sets[0]->isError()) {
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        m_screen.makeRequest();
        return;
    }
    if (!last) {
        send(static_cast<size_t>(m_cancelnum));
        return;
    }
    showAlertMessage(m_screen.submitted, std::nullopt);
    m_screen.makeRequest();
}

std::optional<CancelRunner::Order> CancelRunner::orderOfRecord(RMQTTCRS* list, int64_t row,
    const std::function<std::optional<std::string>(const std::string& number)>& request)
{
    if (!list)
        return std::nullopt;
    if (list->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return std::nullopt;
    }
    if (row < 0 || row >= list->rowsAffected())
        return std::nullopt;
    list->moveToIndex(row);
    Order order { list->toStringWithFieldName("ordersno").value_or(""), std::nullopt };
    const std::string code = list->toStringWithFieldName("stkcode").value_or("");
    list->fetchFirst();
    if (code.size() != 6) {
        showAlertMessage(kNoChosenRecord, std::nullopt);
        return order;
    }
    // The order number comes from the answer and goes into a request: it must not change its structure.
    auto safe = requestParameterValue(order.number);
    if (!safe) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return order;
    }
    order.request = request(*safe);
    return order;
}

std::vector<std::vector<std::string>> CancelRunner::fillTickGrid(RMQTTableView& grid, RMQTTCRS& list,
    const std::function<bool(const std::string& name)>& hidden)
{
    grid.RemoveAllContents();
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    for (int64_t i = 0; i < list.fieldCount(); ++i) {
        const std::string title = list.getFieldDescAtIndex(i);
        if (title.empty() || hidden(list.getFieldNameAtIndex(i)))
            continue;
        fields.push_back(i);
        titles.push_back(title);
    }
    grid.setTitleName(kSelectAll);
    grid.setBSurportMultiChoice(true);
    grid.flagOfSelectedColorChanged();
    grid.setTitleNameBackgroundImage("zxuan_05gphq_bsan_wzh", UIEdgeInsetsMake(5, 5, 5, 5), UIColor::blackColor());
    std::vector<std::vector<std::string>> rows;
    for (bool more = list.fetchFirst(); more; more = list.fetchNext()) {
        std::vector<std::string> cells;
        for (int64_t field : fields)
            cells.push_back(list.toStringAtIndex(field).value_or(""));
        grid.appendRowItems(cells, 100, "", "", std::vector<UIColor>(cells.size(), UIColor::darkGrayColor()));
        rows.push_back(std::move(cells));
    }
    list.fetchFirst();
    grid.appendTopTitles(titles);
    grid.SetcolumnArrayWidth();
    grid.setappendTopTitles(titles);
    return rows;
}
