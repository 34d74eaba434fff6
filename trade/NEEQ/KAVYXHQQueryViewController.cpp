/*
 * Asks for the intent quotes, lays them out in the report grid and can turn one into a prefilled
 * deal-confirmation form. parsResponseWithData shows the rows of tableData in table order, so a
 * grid row's index is also the table's row index, which doubleClickAtIndex relies on. Both move
 * the table's single cursor and put it back on the first row when they are done with it.
 */
#include "trade/NEEQ/KAVYXHQQueryViewController.h"

#include "network/KAVMainNavigation.h"
#include "network/KAVMessage.h"
#include "network/KAVStock.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "trade/NEEQ/KAVSBBuySaleQueryViewController.h"
#include "trade/kit/CancelRunner.h"
#include "uikit/RMQTTableView.h"

#include <cstdlib>

void KAVYXHQQueryViewController::viewWillDidLoad()
{
    KAVTradeQueryViewController::viewWillDidLoad();
    encryptData = true;
    compressData = true;
}

std::optional<std::string> KAVYXHQQueryViewController::buildRequestString() { return makeTradeRequestString(107) + "&market=6"; }

void KAVYXHQQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    // Cleared before the answer is judged, so a failed one leaves an empty grid and not the old
    // quotes.
    m_tableView->RemoveAllContents();
    if (!takeListAnswer(data, kUndecodable)) {
        m_tableView->loadData();
        return;
    }
    // All but the last three fields, those with a description; the first is the corner's title.
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    // Written as i + 3 so that an answer of three fields or fewer gives no column; with 8 fields
    // the indexes 0 to 4 are looked at.
    for (int64_t i = 0; i + 3 < tableData->fieldCount(); ++i) {
        std::string title = tableData->getFieldDescAtIndex(i);
        if (title.empty())
            continue;
        fields.push_back(i);
        titles.push_back(std::move(title));
    }
    indexStartH = 0;
    indexOfRecordH = 0;
    if (!fields.empty()) {
        m_tableView->setTitleName(titles.front());
        const std::vector<std::string> dataTitles(titles.begin() + 1, titles.end());
        m_tableView->appendTopTitles(dataTitles);
        for (bool more = tableData->fetchFirst(); more && !tableData->isEOF() && indexOfRecordH < kShownRows; more = tableData->fetchNext()) {
            std::vector<std::string> cells;
            for (size_t i = 1; i < fields.size(); ++i)
                cells.push_back(tableData->toStringAtIndex(fields[i]).value_or(""));
            const std::vector<UIColor> colours(cells.size(), UIColor::darkGrayColor());
            m_tableView->appendRowItems(cells, 100, tableData->toStringAtIndex(fields[0]).value_or(""), "", colours);
            ++indexOfRecordH;
        }
        tableData->fetchFirst();
        m_tableView->SetcolumnArrayWidth();
        m_tableView->setappendTopTitles(dataTitles);
    }
    m_tableView->showTitleArrow(false);
    m_tableView->loadData();
    // A titled screen tells how many quotes there are, shown or not.
    if (!m_plainTitle)
        m_plainTitle = title();
    // The plain title is kept from the first good answer, so a later one replaces the count: 35
    // quotes give (35), though 20 rows show, and not (35)(35).
    if (!m_plainTitle->empty())
        setTitle(*m_plainTitle + stringWithFormat("(%zd)", static_cast<int64_t>(tableData->rowsAffected())));
}

void KAVYXHQQueryViewController::doubleClickAtIndex(RMQTTableView&, int index)
{
    if (!tableData)
        return;
    if (tableData->rowsAffected() == 0) {
        showAlertMessage(CancelRunner::kNoRecord, std::nullopt);
        return;
    }
    if (index < 0 || index >= tableData->rowsAffected() || !tableData->moveToIndex(index))
        return;
    const std::string code = tableData->toStringWithFieldName("yxzqdm").value_or("");
    const std::string kind = tableData->toStringWithFieldName("~yxmmlb").value_or("");
    // The form's side, 0 to buy and 1 to sell, hence the opposite of the quote's. Only the start
    // of the kind's text is compared below, so whatever follows those four characters makes no
    // difference.
    int type = 0;
    std::string screenTitle;
    // A fixed-price buy quote is answered by selling, a fixed-price sell quote by buying.
    if (kind.rfind("定价买入", 0) == 0) {
        type = 1;
        screenTitle = "成交确认卖出";
    } else if (kind.rfind("定价卖出", 0) == 0) {
        type = 0;
        screenTitle = "成交确认买入";
    } else {
        tableData->fetchFirst();
        showAlertMessage("系统提示", kNotPairable);
        return;
    }
    const std::string agreement = tableData->toStringWithFieldName("yxzdydh").value_or("");
    const std::string seat = tableData->toStringWithFieldName("yxxwdm").value_or("");
    const std::string quantity = tableData->toStringWithFieldName("yxsbsl").value_or("");
    // The values are copies by now, so the cursor can go back before the code is checked, and both
    // outcomes leave it on the first row.
    tableData->fetchFirst();
    if (code.size() != 6) {
        showAlertMessage(CancelRunner::kNoChosenRecord, std::nullopt);
        return;
    }
    auto stock = std::make_shared<KAVStock>(code, seat, 0, std::strtoll(quantity.c_str(), nullptr, 10));
    stock->setPycode(agreement);
    auto form = std::make_shared<KAVSBBuySaleQueryViewController>();
    form->initWithQueryType(type, quantity);
    form->setTitle(screenTitle);
    // The stock travels in the message, which is set before the push so that the form has it when
    // it comes up.
    form->setViewMessage(KAVMessage::messageWithSender(sharedAs<KAVYXHQQueryViewController>(), stock, 1));
    pushControllerOnMainNavigation(form);
}
