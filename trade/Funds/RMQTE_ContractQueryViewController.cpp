/*
 * Asks for the customer's signed contracts and shows them in a grid. An answer passes a chain of
 * checks, and whatever fails one goes to refuse, which shows a message and leaves the grid's
 * earlier rows in place. An answer that passes replaces the whole content: titles first, then one
 * row per record, then the layout and loading calls.
 */
#include "trade/Funds/RMQTE_ContractQueryViewController.h"

#include "network/KAVParamter.h"
#include "network/RMQTTCRS.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

const std::vector<std::string>& RMQTE_ContractQueryViewController::m_arrayEnglishTitles()
{
    static const std::vector<std::string> fields = { "prod_code", "econtract_id", "econtract_date", "econtract_time", "company_name", "ofname" };
    return fields;
}

void RMQTE_ContractQueryViewController::viewDidLoad()
{
    KAVViewControllers::viewDidLoad();
    encryptData = true;
    compressData = true;
    setTitle("我的电子合同");
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 0, width, contentView->bounds().size.height));
    m_tableView->setTitleName("产品代码");
    m_tableView->setMyTableFirstColType(1);
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setTileAligmentCenter(true);
    m_tableView->showTitleArrow(false);
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    contentView->addSubview(m_tableView);
}

std::optional<std::string> RMQTE_ContractQueryViewController::buildRequestString()
{
    // A request is built only while frameStatus is 0; in another state nothing is sent.
    if (frameStatus != 0)
        return std::nullopt;
    return "tc_mfuncno=500&tc_sfuncno=317&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
}

void RMQTE_ContractQueryViewController::refuse(const std::string& message)
{
    // Returns to the one state in which buildRequestString gives a request, so the query can be
    // asked again after a failure.
    frameStatus = 0;
    customAlert(message, "错误提示", "确定", std::nullopt);
}

void RMQTE_ContractQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    // The checks go from the raw bytes to the server's own error, and each makes the next
    // possible: sets[0] may be read only once sets is known not to be empty.
    if (data.empty()) {
        refuse(kEmpty);
        return;
    }
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        refuse(kUndecodable);
        return;
    }
    if (sets[0]->fieldCount() == 0) {
        refuse(kEmpty);
        return;
    }
    auto& set = *sets[0];
    if (set.isError()) {
        refuse(set.getError().value_or(""));
        return;
    }
    // The grid is made in viewDidLoad; without it there is nothing to fill.
    if (!m_tableView)
        return;
    m_tableView->RemoveAllContents();
    const auto& fields = m_arrayEnglishTitles();
    std::vector<std::string> titles;
    // Starts at 1 because field 0, prod_code, goes into the fixed first column. The six fields
    // therefore give five titles.
    for (size_t i = 1; i < fields.size(); ++i) {
        const int64_t index = set.fieldsIndexWithName(fields[i]);
        // A field the answer lacks still takes an empty title, which keeps the later titles above
        // their own cells.
        titles.push_back(index >= 0 ? set.getFieldDescAtIndex(index) : std::string());
    }
    m_tableView->appendTopTitles(titles);
    // One colour per cell. Titles and row items come from the same five fields, so a single list
    // fits each row.
    const std::vector<UIColor> colors(titles.size(), UIColor::darkGrayColor());
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        std::vector<std::string> items;
        for (size_t i = 1; i < fields.size(); ++i)
            items.push_back(set.toStringWithFieldName(fields[i]).value_or(""));
        m_tableView->appendRowItems(items, -1, set.toStringWithFieldName(fields[0]).value_or(""), "", colors);
    }
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->loadData();
}
