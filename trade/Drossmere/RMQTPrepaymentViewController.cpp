/*
 * Lists the user's pledge contracts and sends an early repurchase for a chosen one. frameStatus
 * holds which of two requests is under way: buildRequestString picks the request by it and
 * parsResponseWithData reads the answer by it. readContracts fills the grid and m_arrayContractID
 * together, so the index of a tapped row finds its contract. clickAtIndex stores that ID and asks;
 * the sheet's answer moves to kRepurchaseStep and calls makeRequest.
 */
#include "trade/Drossmere/RMQTPrepaymentViewController.h"

#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/foundation/StringFormat.h"
#include "platform/ui/UIScreen.h"
#include "trade/Drossmere/PledgeConventions.h"
#include "uikit/RMQTTableView.h"

const std::vector<std::string>& RMQTPrepaymentViewController::englishTitles()
{
    static const std::vector<std::string> kKeys { "contract_id", "join_contract_id", "stkcode", "stock_name", "expire_year_rate", "init_date", "qty",
        "entrust_balance", "back_balance", "date_back", "srp_contract_status", "real_back_balance", "real_date_back", "real_year_rate",
        "bonus_amount", "bonus_balance", "sum_back_amount", "sum_back_balance", "interest_date", "report_id", "surplus_term", "market_value",
        "assure_price", "rate_mode", "stock_property", "margin_alert_ratio", "margin_treat_ratio", "market" };
    return kKeys;
}

void RMQTPrepaymentViewController::viewWillDidLoad()
{
    // The grid is built once; a later call must not lay a second one over it or reset frameStatus.
    if (m_tableView)
        return;
    encryptData = true;
    compressData = true;
    removeToolbarForContent();
    frameStatus = kListStep;
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_tableView = std::make_shared<RMQTTableView>(CGRectMake(0, 0, width, UIScreen::mainScreen().applicationFrame().size.height - 44 - 84));
    m_tableView->setTitleName("名称");
    m_tableView->setDelegate(sharedAs<RMQTTableViewDelegate>());
    m_tableView->setBackgroundColor(UIColor::clearColor());
    m_tableView->setTileAligmentCenter(true);
    m_tableView->showTitleArrow(false);
    contentView->addSubview(m_tableView);
}

// MARK: Requests

std::optional<std::string> RMQTPrepaymentViewController::buildRequestString()
{
    switch (frameStatus) {
    case kListStep:
        return Pledge::Request(406).add("query_type", "1").add("srp_kind", "1").add("request_num", "50").text();
    // The contract_id of the tapped row goes out as join_contract_id, so clickAtIndex must have
    // run before this step is asked.
    case kRepurchaseStep:
        return Pledge::Request(405).add("srp_kind", "1").add("join_contract_id", m_strContractID).text();
    default:
        return std::nullopt;
    }
}

void RMQTPrepaymentViewController::parsResponseWithData(const Bytes& data, int)
{
    auto set = Pledge::answerSet(data);
    // Without a set the step falls back to the list, so the next makeRequest does not send a
    // failed repurchase again.
    if (!set) {
        frameStatus = kListStep;
        return;
    }
    if (frameStatus == kRepurchaseStep) {
        // Back to the list step before the alert; the rows shown stay as they were until the next
        // list answer.
        frameStatus = kListStep;
        showAlertMessage(stringWithFormat(kSubmitted, set->toStringWithFieldName("entrust_no").value_or("")), std::nullopt);
        return;
    }
    if (frameStatus == kListStep)
        readContracts(*set);
}

void RMQTPrepaymentViewController::readContracts(KAVTCRS& set)
{
    m_tableView->RemoveAllContents();
    m_arrayTitles.clear();
    m_arrayContractID.clear();
    m_gridRows.clear();
    const auto& keys = englishTitles();
    // Titles and cells walk the same keys with the same two skips, so 28 keys give 26 titles and
    // 26 cells in matching order.
    for (auto& key : keys) {
        if (key == "stock_name" || key == "stkcode")
            continue;
        // A key absent from the answer still gets an empty title, or the later titles would stand
        // one column too far left.
        const int64_t field = set.fieldsIndexWithName(key);
        m_arrayTitles.push_back(field < 0 ? std::string() : set.getFieldDescAtIndex(field));
    }
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        const std::string name = set.toStringWithFieldName("stock_name").value_or("");
        const std::string code = set.toStringWithFieldName("stkcode").value_or("");
        std::vector<std::string> cells;
        for (auto& key : keys) {
            if (key == "stock_name" || key == "stkcode")
                continue;
            std::string value = set.toStringWithFieldName(key).value_or("");
            if (key == "market")
                value = value == "0" ? "深圳A" : value == "1" ? "上海A" : value;
            cells.push_back(std::move(value));
        }
        m_tableView->appendRowItems(cells, -1, name, code, std::vector<UIColor>(cells.size(), UIColor::darkGrayColor()));
        // One entry per row, even an empty one: clickAtIndex uses the row number as its index
        // here.
        m_arrayContractID.push_back(set.toStringWithFieldName("contract_id").value_or(""));
        // Only after the grid has its row: the copy for gridRows starts with name and code, 28
        // texts in all.
        cells.insert(cells.begin(), { name, code });
        m_gridRows.push_back(std::move(cells));
    }
    set.fetchFirst();
    m_tableView->appendTopTitles(m_arrayTitles);
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(m_arrayTitles);
    m_tableView->loadData();
    if (m_arrayContractID.empty())
        showAlertMessage(kNoRecords, std::nullopt);
}

// MARK: Choosing a contract

void RMQTPrepaymentViewController::clickAtIndex(RMQTTableView&, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_arrayContractID.size())
        return;
    m_strContractID = m_arrayContractID[static_cast<size_t>(index)];
    m_sheet = std::make_shared<UIActionSheet>(stringWithFormat("您是要提前购回合同号为：%@的委托单号吗", m_strContractID),
        sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    m_sheet->setActionSheetStyle(UIActionSheetStyle::Automatic);
    m_sheet->showInView(contentView.get());
}

void RMQTPrepaymentViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    m_sheet = nullptr;
    if (buttonIndex != 0)
        return;
    // buildRequestString reads the step, so it is set before makeRequest; a button other than
    // index 0 has left it unchanged.
    frameStatus = kRepurchaseStep;
    makeRequest();
}

void RMQTPrepaymentViewController::resetSlidePoint()
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
}
