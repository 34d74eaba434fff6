/*
 * Routes requests and answers between a table of rows and the cancel runner that works through the
 * ticked ones. Requests, answers and the runner's hooks all pass through this screen, and
 * isReadyToCancel decides at each call whether the list or the runner is served. An answer is
 * therefore judged by the runner's state when it arrives, not by the state when its request was
 * built.
 */
#include "trade/StockTrade/KAVTickCancelList.h"

#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "uikit/RMQTTableView.h"

KAVTickCancelList::KAVTickCancelList(CancelRunner::Screen texts)
{
    // The hooks hold a plain this, so they are valid only while the screen lives; a runner kept
    // longer through cancelRun() must not call them.
    texts.orderAt = [this](int row) { return getOrderNum(row); };
    texts.makeRequest = [this] { makeRequest(); };
    texts.sheetView = [this] { return static_cast<UIView*>(contentView.get()); };
    m_cancelRun = std::make_shared<CancelRunner>(std::move(texts));
}

std::optional<std::string> KAVTickCancelList::buildRequestString()
{
    // While a run is on, its next cancel goes out in place of the list.
    if (m_cancelRun->isReadyToCancel())
        return m_cancelRun->cancelRequest();
    return listRequest();
}

void KAVTickCancelList::parsResponseWithData(const Bytes& data, int)
{
    if (m_cancelRun->isReadyToCancel())
        m_cancelRun->cancelAnswer(data);
    else
        listAnswer(data);
}

void KAVTickCancelList::requestErrorWithError(const NSError& error)
{
    // The base class deals with the error first; the runner is told afterwards, whether or not a
    // run is on.
    KAVTradeQueryViewController::requestErrorWithError(error);
    m_cancelRun->requestFailed();
}

void KAVTickCancelList::SortByTitle(int tag, bool)
{
    if (tag == RMQTTableView::kCornerTag && m_tableView)
        m_tableView->setAllRowToHightligt();
}

bool KAVTickCancelList::moveToTickedRow(int row)
{
    if (!tableData)
        return false;
    if (tableData->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return false;
    }
    // The range is tested before the cursor moves: with 3 rows, 0 to 2 reach moveToIndex and 3
    // gives false without a message.
    return row >= 0 && row < tableData->rowsAffected() && tableData->moveToIndex(row);
}

void KAVTickCancelList::confirmTicked()
{
    // Before the table exists, the runner gets an empty selection.
    m_cancelRun->confirm(m_tableView ? m_tableView->getAllSelectedRowNum() : std::vector<int>());
}

void KAVTickCancelList::addCancelButton(const CGRect& frame, const UIFont& font)
{
    if (m_cancelButton)
        return;
    m_cancelButton = std::make_shared<UIButton>(frame, UIButtonType::Custom);
    m_cancelButton->setTitle("撤单", UIControlStateNormal);
    m_cancelButton->titleLabel()->setFont(font);
    m_cancelButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    m_cancelButton->addTarget(this, &KAVTickCancelList::onCancelButton, UIControlEventTouchUpInside);
    view()->addSubview(m_cancelButton);
}
