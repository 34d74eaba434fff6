/*
 * Turns the answer to the day's order query into a grid. viewDidLoad makes the grid, which has to
 * exist before an answer is handled. The answer is read into one result set, the wanted field
 * names are resolved to positions in that set, and the rows are then walked with those positions
 * instead of looking up each name again.
 */
#include "trade/Funds/RMQTCNJJEntrustQueryViewController.h"

#include "network/InfoReply.h"
#include "network/TradeRequestPrefix.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

const std::vector<std::string>& RMQTCNJJEntrustQueryViewController::m_arrayEnglishTitles()
{
    // List order is column order. The eleven names give nine columns, since stock_name and stkcode
    // are taken out for the first column.
    static const std::vector<std::string> names = { "stock_name", "stkcode", "~entrust_prop", "~bsflag", "qty", "~entrust_status", "price", "qty",
        "ordersno", "entrust_date", "entrust_time" };
    return names;
}

void RMQTCNJJEntrustQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    compressData = true;
    m_tableView = std::make_shared<RMQTTableView>(
        CGRectMake(0, 0, UIScreen::mainScreen().bounds().size.width, contentView->bounds().size.height - 40));
    m_tableView->setTitleName("股票名称");
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setTileAligmentCenter(true);
    m_tableView->showTitleArrow(false);
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    contentView->addSubview(m_tableView);
}

std::optional<std::string> RMQTCNJJEntrustQueryViewController::buildRequestString()
{
    return makeTradeRequestStringWithFunction(500, 627, false) + "&request_num=100";
}

void RMQTCNJJEntrustQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    InfoReply reply = InfoReply::read(data, false);
    if (reply.error) {
        customAlert(*reply.error, kErrorTitle, "确定", std::nullopt);
        return;
    }
    auto& set = *reply.set;
    // Rows are appended below, so the rows of an earlier answer have to go first.
    m_tableView->RemoveAllContents();
    // The name and code form the first column; every other listed field is a column, titled by the answer.
    std::vector<std::string> titles;
    std::vector<int64_t> fields;
    for (auto& name : m_arrayEnglishTitles()) {
        if (name == "stock_name" || name == "stkcode")
            continue;
        // A negative position marks a field the answer lacks. It stays in the list so that titles
        // and cells keep the same count and order.
        const int64_t field = set.fieldsIndexWithName(name);
        fields.push_back(field);
        titles.push_back(field >= 0 ? set.getFieldDescAtIndex(field) : std::string());
    }
    m_tableView->appendTopTitles(titles);
    // The loop stops when a fetch fails or the set reports its end, so an answer without rows
    // leaves the titles alone.
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        std::vector<std::string> cells;
        for (int64_t field : fields)
            cells.push_back(field >= 0 ? set.toStringAtIndex(field).value_or("") : std::string());
        const std::vector<UIColor> colours(cells.size(), UIColor::darkGrayColor());
        m_tableView->appendRowItems(cells, -1, set.toStringWithFieldName("stock_name").value_or(""), set.toStringWithFieldName("stkcode").value_or(""),
            colours);
    }
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->loadData();
}
