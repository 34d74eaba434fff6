/*
 * Refreshes the list of owed securities and turns a tapped row into an order form. The tap is
 * served from the rows already in tableData, without another request.
 */
#include "trade/Margin/KAVRZRQBuyBackQueryViewController.h"

#include "network/ApplicationFlags.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVStock.h"
#include "network/RMQTTCRS.h"
#include "trade/Margin/KAVRZRQBuyBackTradeViewController.h"
#include "trade/Margin/KAVRZRQListRow.h"

std::optional<std::string> KAVRZRQBuyBackQueryViewController::buildRequestString()
{
    // The list refreshes quietly, without the window's spinner.
    g_autoRefreshFlag = 1;
    return KAVTradeQueryViewController::buildRequestString();
}

void KAVRZRQBuyBackQueryViewController::onCommandOK(int index)
{
    // Puts the set on the tapped row, from which the texts below are read; if that fails, no form
    // opens.
    if (!moveToListRowWithCode(tableData.get(), index))
        return;
    auto stock = std::make_shared<KAVStock>();
    stock->setName(listRowText(*tableData, "stock_name"));
    stock->setCode(listRowText(*tableData, "stkcode"));
    // The quantity owed travels in the pinyin field.
    stock->setPycode(listRowText(*tableData, "payback_return_amount"));
    auto form = std::make_shared<KAVRZRQBuyBackTradeViewController>();
    form->setTitle("买券还券交易");
    // Must precede the push: the form takes its stock from this message while setting up.
    form->setViewMessage(KAVMessage::messageWithSender(sharedAs<KAVRZRQBuyBackQueryViewController>(), stock, 1));
    pushControllerOnMainNavigation(form);
}
