#include "trade/StockTrade/CancelRunner.h"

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
        // Whether this cancel went through is unknown: the run stops here; a list that asks again shows what stands.
        showAlertMessage(m_screen.unreadable, std::nullopt);
        if (m_screen.listAfterUnreadable)
            m_screen.makeRequest();
        return;
    }
    if (sets[0]->isError()) {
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
