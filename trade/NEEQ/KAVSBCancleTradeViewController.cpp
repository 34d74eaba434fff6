/*
 * Turns the answered order list into tickable rows and supplies what is needed to cancel one of
 * them. listAnswer decides which fields become columns and which column gets a coloured
 * background; orderConfirmation and cancelRequest then describe and cancel a single order. Both
 * read tableData's current row, so the table has to stand on that order before either is called.
 */
#include "trade/NEEQ/KAVSBCancleTradeViewController.h"

#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

KAVSBCancleTradeViewController::KAVSBCancleTradeViewController()
    : TickedCancelList({ .sheetPerOrder = true })
{
}

void KAVSBCancleTradeViewController::layCancelList()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const CGRect content = contentView->frame();
    // The button's top lies 94 points above the content's bottom and it is 40 high, so with a
    // content from 0 to 500 it covers 406 to 446.
    addCancelButton(CGRectMake(10, std::floor(content.origin.y + content.size.height - 94), width - 20, 40), UIFont::systemFontOfSize(19));
    CGRect frame = m_tableView->frame();
    // Clamped at 0 because a table shorter than 80 points would otherwise get a negative height.
    frame.size.height = std::max(0.0, frame.size.height - 80);
    resetTableViewFrame(frame);
    m_tableView->flagOfSelectedColorChanged();
}

void KAVSBCancleTradeViewController::listAnswer(const Bytes& data)
{
    if (!takeListAnswer(data, kListUndecodable))
        return;
    // The last two fields are the server's bookkeeping.
    const int64_t shownCount = tableData->fieldCount() - 2;
    // -1 stands for no sign column: it equals no real field index, so no column is coloured.
    const int64_t signField = m_strSignField.empty() ? -1 : tableData->fieldsIndexWithName(m_strSignField);
    // The first function answers true for a field to leave out: one without a title, unknown to
    // the answer, or among the last two. With 12 fields shownCount is 10, so indexes 10 and 11 go.
    showTickableRows(
        [this, shownCount](const std::string& name, const std::string& title) {
            int64_t index = tableData->fieldsIndexWithName(name);
            return title.empty() || index < 0 || index >= shownCount;
        },
        [this, signField](int64_t field) -> std::optional<UIColor> {
            if (field != signField)
                return std::nullopt;
            // Text that is missing or not a number reads as 0 and gets the grey picture.
            const double sign = std::strtod(tableData->toStringAtIndex(field).value_or("").c_str(), nullptr);
            const char* picture = sign > 0 ? "stocklist_bg_red.png" : sign < 0 ? "stocklist_bg_green.png" : "stocklist_bg_grey.png";
            return UIColor::colorWithPatternImage(UIImage::imageNamed(picture));
        });
}

std::optional<std::string> KAVSBCancleTradeViewController::cancelRequest(const std::string& number)
{
    const std::string secuid = tableData->toStringWithFieldName("secuid").value_or("");
    // The order's own fund account follows the prefix's (the first row's); empty when no account matches.
    const std::string fundid = fundAccountOf(storedAccountRows("tradeUserTCRS"), secuid, false).value_or("");
    const std::string market = tableData->toStringWithFieldName("market").value_or("");
    return makeTradeRequestString(106) + stringWithFormat("&fundid=%@", plainParameterValue(fundid)) + stringWithFormat("&ordersno=%@", number)
        + stringWithFormat("&market=%@", plainParameterValue(market)) + stringWithFormat("&secuid=%@", plainParameterValue(secuid)) + "&batch_flag=0";
}

std::string KAVSBCancleTradeViewController::orderConfirmation()
{
    auto field = [&](const char* name) { return tableData->toStringWithFieldName(name).value_or(""); };
    return std::string("请仔细确定撤单信息：\n") + stringWithFormat("股票：%@(%@)\n", field("stkname"), field("stkcode"))
        + stringWithFormat("委托价格：%@\n", field("price")) + stringWithFormat("委托数量：%@\n", field("qty"))
        + stringWithFormat("委托单号：%@", field("ordersno"));
}
