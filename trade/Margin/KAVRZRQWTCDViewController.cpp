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
    if (m_cancelButton)
        return;
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_cancelButton = std::make_shared<UIButton>(CGRectMake(10, contentView->bounds().size.height - 100, width - 20, 40), UIButtonType::Custom);
    m_cancelButton->setTitle("撤单", UIControlStateNormal);
    m_cancelButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    m_cancelButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long"), UIControlStateNormal);
    m_cancelButton->setBackgroundImage(UIImage::imageNamed("button_red_long_pressed"), UIControlStateHighlighted);
    m_cancelButton->addTarget(this, &KAVRZRQWTCDViewController::onCancelButton, UIControlEventTouchUpInside);
    view()->addSubview(m_cancelButton);
}

std::optional<std::string> KAVRZRQWTCDViewController::buildRequestString()
{
    if (m_cancelRun->isReadyToCancel())
        return m_cancelRun->cancelRequest();
    auto list = KAVTradeQueryViewController::buildRequestString();
    if (!list)
        return std::nullopt;
    return *list + stringWithFormat("&%@", KAVParamter::shareParamter().getStringForKey("tradeRZRQUserInfo").value_or(""));
}

void KAVRZRQWTCDViewController::parsResponseWithData(const Bytes& data, int)
{
    if (m_tableView) {
        CGRect frame = m_tableView->frame();
        frame.size.height = 330;
        resetTableViewFrame(frame);
    }
    if (m_cancelRun->isReadyToCancel())
        m_cancelRun->cancelAnswer(data);
    else
        listAnswer(data);
}

void KAVRZRQWTCDViewController::requestErrorWithError(const NSError& error)
{
    KAVTradeQueryViewController::requestErrorWithError(error);
    m_cancelRun->requestFailed();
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
    m_tableView->setTitleName("全选");
    m_tableView->setTitleNameBackgroundImage("zxuan_05gphq_bsan_wzh", UIEdgeInsetsMake(5, 5, 5, 5), UIColor::blackColor());
    m_tableView->setBSurportMultiChoice(true);
    m_tableView->setMyTableFirstColType(1);
    m_tableView->appendTopTitles(titles);
    const std::vector<UIColor> colors(fields.size(), UIColor::darkGrayColor());
    for (bool more = tableData->fetchFirst(); more && !tableData->isEOF(); more = tableData->fetchNext()) {
        std::vector<std::string> items;
        for (int64_t field : fields)
            items.push_back(tableData->toStringAtIndex(field).value_or(""));
        m_tableView->appendRowItems(items, 100, "", "", colors);
    }
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->SetSortedTitle(0);
    m_tableView->loadData();
}

// MARK: Selection

void KAVRZRQWTCDViewController::onCommandOK()
{
    m_cancelRun->confirm(m_tableView ? m_tableView->getAllSelectedRowNum() : std::vector<int>());
}

std::optional<CancelRunner::Order> KAVRZRQWTCDViewController::getOrderNum(int row)
{
    if (!tableData)
        return std::nullopt;
    if (tableData->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return std::nullopt;
    }
    if (row < 0 || row >= tableData->rowsAffected() || !tableData->moveToIndex(row))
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

void KAVRZRQWTCDViewController::SortByTitle(int tag, bool)
{
    // Only the corner does something: it ticks every row. The list is never sorted.
    if (tag == RMQTTableView::kCornerTag && m_tableView)
        m_tableView->setAllRowToHightligt();
}
