/*
 * Queries a reference table each time the page appears and lays the answer out in a grid.
 * viewDidAppear starts the request, buildRequestString makes it from the menu link and the stored
 * user info, and parsResponseWithData picks the type's fields and fills the rows. The grid type
 * decides both titles and fields, and the menu must be set before the page appears, or there is no
 * request to send.
 */
#include "trade/HKTrade/HKQueryExchangeRateViewController.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/ui/UIScreen.h"
#include "trade/HKTrade/HKGridView.h"

#include <algorithm>
#include <set>

namespace {

// Type 0 gives the rates and every other value the spreads, the same split viewWillDidLoad uses
// for the titles; the two must stay in step.
const std::vector<std::string>& fieldsOf(int type)
{
    static const std::vector<std::string> rates { "buy_exchange_rate", "sell_exchange_rate", "middle_exchange_rate", "valid_date" };
    static const std::vector<std::string> spreads { "spread_type", "begin_price", "end_price", "step_price" };
    return type == 0 ? rates : spreads;
}

}

HKQueryExchangeRateViewController::HKQueryExchangeRateViewController() = default;
HKQueryExchangeRateViewController::~HKQueryExchangeRateViewController() = default;

void HKQueryExchangeRateViewController::init(int type)
{
    // Stored before view() is called, because loading the view chooses the titles from it.
    m_GirdType = type;
    view()->setBackgroundColor(UIColor::whiteColor());
}

void HKQueryExchangeRateViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    if (m_gridView)
        return;
    m_titleArray = m_GirdType == 0 ? std::vector<std::string> { "买入汇率", "卖出汇率", "中间汇率", "适用日期" }
                                   : std::vector<std::string> { "价差类型", "起点价格", "终点价格", "价差" };
    const CGSize s = UIScreen::mainScreen().bounds().size;
    m_gridView = std::make_shared<HKGridView>(CGRectMake(0, 40, s.width, s.height - 104));
    view()->addSubview(m_gridView);
}

void HKQueryExchangeRateViewController::viewDidAppear(bool animated)
{
    KAVViewControllers::viewDidAppear(animated);
    // Cancelling comes before makeRequest so that it cannot hit this page's own request.
    KAVNetwork::shareNetwork().cancel();
    encryptData = true;
    compressData = true;
    makeRequest();
}

std::optional<std::string> HKQueryExchangeRateViewController::buildRequestString()
{
    if (!myMenu)
        return std::nullopt;
    const std::string link = myMenu->link();
    auto pairs = parseLinkParameters(link);
    if (!pairs || pairs->empty())
        return std::nullopt;
    auto request = toParamtersWithSepretor(*pairs, "&");
    if (!request)
        return std::nullopt;
    // A link with "creditid=1" takes tradeRZRQUserInfo instead of tradeUserInfo. If the value is
    // not stored, the request ends in a bare "&".
    const bool credit = link.find("creditid=1") != std::string::npos;
    return *request + "&" + KAVParamter::shareParamter().getStringForKey(credit ? "tradeRZRQUserInfo" : "tradeUserInfo").value_or("");
}

void HKQueryExchangeRateViewController::createGridUI(int64_t rows)
{
    if (m_gridView)
        m_gridView->creatInitGird(m_titleArray, rows);
}

void HKQueryExchangeRateViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage("数据解析错误!", std::nullopt);
        return;
    }
    tableData = sets[0];
    if (tableData->isError()) {
        showAlertMessage(tableData->getError().value_or(""), std::nullopt);
        // An error answer is not kept, so data() gives null, while the grid still shows what it
        // had.
        tableData = nullptr;
        return;
    }
    auto& set = *tableData;
    // The grid is sized before any record is skipped: 10 records, 2 of them of an unknown
    // exchange, ask for 11 rows and load 8.
    createGridUI(set.rowsAffected() + 1);
    // The type's fields in the answer's own order: a value stands under whichever title its place gives.
    const auto& wanted = fieldsOf(m_GirdType);
    std::vector<int64_t> fields;
    for (int64_t i = 0; i < set.fieldCount(); ++i) {
        // A field with a blank description, or the position string "定位串", is left out even if its
        // name is wanted.
        const std::string desc = stringByTrimmingWhitespace(set.getFieldDescAtIndex(i));
        if (desc.empty() || desc == "定位串")
            continue;
        if (std::find(wanted.begin(), wanted.end(), set.getFieldNameAtIndex(i)) != wanted.end())
            fields.push_back(i);
    }
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        if (set.toStringWithFieldName("~market").value_or("") == "前台未知交易所")
            continue;
        std::vector<std::string> row;
        for (int64_t field : fields)
            row.push_back(set.toStringAtIndex(field).value_or(""));
        m_gridView->loadContent(row);
    }
}
