/*
 * Shows the securities owed and turns a tapped row into a return form. The tap moves tableData to
 * the row, and the texts read from there are handed to the form before it is pushed.
 */
#include "trade/Margin/KAVRZRQXQHQQueryViewController.h"

#include "network/ApplicationFlags.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVStock.h"
#include "network/RMQTTCRS.h"
#include "trade/Margin/KAVRZRQListRow.h"
#include "trade/Margin/KAVRZRQXQHQTradeViewController.h"

std::optional<std::string> KAVRZRQXQHQQueryViewController::buildRequestString()
{
    // The list refreshes quietly, without the window's spinner.
    g_autoRefreshFlag = 1;
    return KAVTradeQueryViewController::buildRequestString();
}

void KAVRZRQXQHQQueryViewController::onCommandBack(int index)
{
    if (!moveToListRowWithCode(tableData.get(), index))
        return;
    auto stock = std::make_shared<KAVStock>();
    stock->setName(listRowText(*tableData, "stock_name"));
    stock->setCode(listRowText(*tableData, "stkcode"));
    auto form = std::make_shared<KAVRZRQXQHQTradeViewController>();
    form->setTitle("现券还券交易");
    // The message and the owed quantity must be set before the push, because the form reads both
    // once, while loading.
    form->setViewMessage(KAVMessage::messageWithSender(sharedAs<KAVRZRQXQHQQueryViewController>(), stock, 1));
    form->setDebitOffer(listRowText(*tableData, "transfer_return_amount"));
    pushControllerOnMainNavigation(form);
}
