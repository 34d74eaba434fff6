#include "trade/kit/CancelRunner.h"

#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"

void CancelRunner::confirm(const std::vector<int>& tickedRows)
{
    // One run at a time: a second "撤单" must not start cancels beside the ones in flight.
    if (m_isReadyToCancel)
        return;
    if (tickedRows.empty()) {
        showAlertMessage(kNothingTicked, std::nullopt);
        return;
    }
    // A run asking order by order is still going until its last sheet is answered.
    if (m_screen.sheetPerOrder && m_sheet)
        return;
    m_numarray.clear();
    m_packer.clear();
    m_confirmations.clear();
    // The sheet names only the orders "确定" will cancel; a ticked order without a request is not one.
    std::vector<std::string> sending;
    for (int row : tickedRows) {
        auto order = m_screen.orderAt(row);
        if (!order && m_screen.stopAtSkippedRow)
            return;
        if (!order)
            continue;
        m_numarray.push_back(order->number);
        if (order->request) {
            sending.push_back(order->number);
            m_packer.push_back(*order->request);
            m_confirmations.push_back(order->confirmation);
        }
    }
    // Without a single cancel to send the confirmation would promise what "确定" cannot do.
    if (m_numarray.empty() || m_packer.empty())
        return;
    if (m_screen.sheetPerOrder) {
        m_cancelnum = 0;
        m_taken = 0;
        askFor(0);
        return;
    }
    std::string title = m_screen.sheetTitle;
    for (size_t i = 0; i + 1 < sending.size(); ++i)
        title += sending[i] + ",";
    title += sending.back() + m_screen.sheetTitleEnd;
    m_sheet = std::make_shared<UIActionSheet>(title, weak_from_this(), "取消", "确定");
    m_sheet->setActionSheetStyle(m_screen.sheetStyle);
    m_sheet->showInView(m_screen.sheetView());
}

void CancelRunner::askFor(size_t index)
{
    m_asking = index;
    if (index >= m_packer.size()) {
        finish(m_taken > 0);
        return;
    }
    m_sheet = std::make_shared<UIActionSheet>(m_confirmations[index], weak_from_this(), "取消", "确定");
    m_sheet->setActionSheetStyle(m_screen.sheetStyle);
    m_sheet->showInView(m_screen.sheetView());
}

void CancelRunner::finish(bool submitted)
{
    m_isReadyToCancel = false;
    if (submitted)
        showAlertMessage(m_screen.submitted, std::nullopt);
    if (m_screen.reloadAfterRun && (submitted || m_cancelnum > 0))
        m_screen.makeRequest();
}

void CancelRunner::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    if (m_screen.sheetPerOrder) {
        // "确定" sends this order's own cancel; "取消" passes to the next order's sheet.
        if (buttonIndex == 0 && m_asking < m_packer.size())
            send(m_asking);
        else
            askFor(m_asking + 1);
        return;
    }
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
    if (m_screen.sheetPerOrder) {
        if (sets.empty()) {
            showAlertMessage(kUnreadableLast, std::nullopt);
            return;
        }
        if (sets[0]->isError()) {
            // A refusal ends the run: the orders after it are not asked about.
            showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
            finish(false);
            return;
        }
        ++m_taken;
        askFor(m_asking + 1);
        return;
    }
    const bool last = m_cancelnum >= static_cast<int64_t>(m_packer.size());
    if (sets.empty()) {
        // Whether this cancel went through is unknown: the run stops here; a list that asks again shows what stands.
        showAlertMessage(m_screen.unreadable, std::nullopt);
        if (m_screen.listAfterUnreadable)
            m_screen.makeRequest();
        return;
    }
    if (sets[0]->isError()) {
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        if (m_screen.listAfterRefusal)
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
