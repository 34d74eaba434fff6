/*
 * Turns the tapped holding into a filled sell form and pushes it. The row's texts go in through
 * settextdata(), which also starts the form's first request, and the stock follows in the view
 * message.
 */
#include "trade/Margin/KAVRZRQMQHKSelectedViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVStock.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/StringFormat.h"
#include "trade/Margin/KAVRZRQListRow.h"
#include "trade/Margin/KAVRZRQMQHKTradeViewController.h"

void KAVRZRQMQHKSelectedViewController::onCommandOK(int index)
{
    if (!moveToListRowWithCode(tableData.get(), index))
        return;
    auto text = [this](const char* field) { return listRowText(*tableData, field); };
    const int sellable = static_cast<int>(Value(text("enable_amount")).toInt());
    // The order is fixed by settextdata(), which reads by position: 4 is the sellable amount, such
    // as "1200股", and 5 the market.
    std::vector<std::string> row { text("secuid"), text("stkcode"), text("stock_name"), text("last_price"),
        stringWithFormat("%d股", sellable), text("market") };
    auto form = std::make_shared<KAVRZRQMQHKTradeViewController>();
    form->settextdata(row);
    form->setTitle("卖券还款");
    auto stock = std::make_shared<KAVStock>();
    stock->setName(row[2]);
    stock->setCode(row[1]);
    // The market travels in the pinyin field.
    stock->setPycode(row[5]);
    form->setViewMessage(KAVMessage::messageWithSender(sharedAs<KAVRZRQMQHKSelectedViewController>(), stock, 1));
    pushControllerOnMainNavigation(form);
}
