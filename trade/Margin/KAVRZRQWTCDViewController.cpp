#include "trade/Margin/KAVRZRQWTCDViewController.h"

#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/RMQTTCRS.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/Margin/KAVRZRQAccounts.h"
#include "uikit/RMQTTableView.h"

void KAVRZRQWTCDViewController::viewDidLoad()
{
    KAVTradeQueryViewController::viewDidLoad();
    const double width = UIScreen::mainScreen().bounds().size.width;
    addCancelButton(CGRectMake(10, contentView->bounds().size.height - 100, width - 20, 40), UIFont::boldSystemFontOfSize(20));
}

std::optional<std::string> KAVRZRQWTCDViewController::listRequest()
{
    auto list = KAVTradeQueryViewController::buildRequestString();
    if (!list)
        return std::nullopt;
    return *list + stringWithFormat("&%@", KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or(""));
}

void KAVRZRQWTCDViewController::parsResponseWithData(const Bytes& data, int status)
{
    if (m_tableView) {
        CGRect frame = m_tableView->frame();
        frame.size.height = 330;
        resetTableViewFrame(frame);
    }
    KAVTickCancelList::parsResponseWithData(data, status);
}

void KAVRZRQWTCDViewController::listAnswer(const Bytes& data)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    tableData = sets[0];
    if (tableData->isError()) {
        showAlertMessage(tableData->getError().value_or(""), std::nullopt);
        tableData = nullptr;
        return;
    }
    m_tableView->RemoveAllContents();
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    for (int64_t i = 0; i < tableData->fieldCount(); ++i) {
        const std::string name = tableData->getFieldNameAtIndex(i);
        const std::string title = tableData->getFieldDescAtIndex(i);
        if (name == m_strPostionName || (!name.empty() && m_strUnlist.find(name) != std::string::npos) || title.empty())
            continue;
        fields.push_back(i);
        titles.push_back(title);
    }
    showTickableRows(fields, titles);
}

// MARK: Selection

std::optional<CancelRunner::Order> KAVRZRQWTCDViewController::getOrderNum(int row)
{
    if (!moveToTickedRow(row))
        return std::nullopt;
    CancelRunner::Order order { tableData->toStringWithFieldName("ordersno").value_or(""), std::nullopt };
    const std::string code = tableData->toStringWithFieldName("stkcode").value_or("");
    if (code.size() != 6) {
        showAlertMessage(kNotSelected, std::nullopt);
        return order;
    }
    const std::string secuid = tableData->toStringWithFieldName("secuid").value_or("");
    std::string fundid;
    for (auto& account : creditAccountRows()) {
        if (account.secuid == secuid) {
            fundid = account.fundid;
            break;
        }
    }
    // Texts from the list must not add fields to the cancel.
    order.request = makeCreditTradeRequestString(7) + stringWithFormat("&fundid=%@", plainParameterValue(fundid))
        + stringWithFormat("&ordersno=%@", plainParameterValue(order.number))
        + stringWithFormat("&market=%@&secuid=%@", plainParameterValue(tableData->toStringWithFieldName("market").value_or("")),
            plainParameterValue(secuid))
        + "&creditid=1";
    return order;
}
