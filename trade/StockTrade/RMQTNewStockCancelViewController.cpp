#include "trade/StockTrade/RMQTNewStockCancelViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/RMQTUIUtility.h"
#include "network/SharedFunctions.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTTableView.h"

void RMQTNewStockCancelViewController::viewWillDidLoad()
{
    KAVTradeQueryViewController::viewWillDidLoad();
    if (!isViewLoaded() || m_cancelButton)
        return;
    CGRect frame = m_tableView->frame();
    frame.size.height = UIScreen::mainScreen().applicationFrame().size.height - 44 - 40 - 20;
    m_tableView->setFrame(frame);
    const double width = UIScreen::mainScreen().bounds().size.width;
    m_cancelButton = RMQTUIUtility::createButton(CGRectMake(10, CGRectGetMaxY(frame) + 10, width - 20, 40), UIButtonType::Custom, "撤单", 20,
        "button_red_long", "button_red_long_pressed", UIControl::Action(weak_from_this(), [this](UIControl*) { Confirm(); }));
    m_cancelButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    view()->addSubview(m_cancelButton);
}

// MARK: Requests

std::optional<std::string> RMQTNewStockCancelViewController::buildRequestString()
{
    if (m_cancelRun->isReadyToCancel())
        return m_cancelRun->cancelRequest();
    return "unlist=|market|&tc_mfuncno=500&sign=~bsflag&sort_direction=1&tc_sfuncno=15&"
        + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("") + "&request_num=50";
}

void RMQTNewStockCancelViewController::parsResponseWithData(const Bytes& data, int)
{
    if (m_cancelRun->isReadyToCancel())
        m_cancelRun->cancelAnswer(data);
    else
        readList(data);
}

void RMQTNewStockCancelViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    m_cancelRun->requestFailed();
}

void RMQTNewStockCancelViewController::readList(const Bytes& data)
{
    if (!takeListAnswer(data, kUndecodable))
        return;
    auto& set = *tableData;
    m_tableView->RemoveAllContents();
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    for (int64_t i = 0; i < set.fieldCount(); ++i) {
        const std::string name = set.getFieldNameAtIndex(i);
        const std::string title = set.getFieldDescAtIndex(i);
        if ((!m_strPostionName.empty() && name == m_strPostionName) || (!m_strUnlist.empty() && m_strUnlist.find(name) != std::string::npos)
            || title.empty())
            continue;
        fields.push_back(i);
        titles.push_back(title);
    }
    m_tableView->setTitleName(kSelectAll);
    m_tableView->setBSurportMultiChoice(true);
    m_tableView->flagOfSelectedColorChanged();
    m_tableView->setTitleNameBackgroundImage("zxuan_05gphq_bsan_wzh", UIEdgeInsetsMake(5, 5, 5, 5), UIColor::blackColor());
    m_gridRows.clear();
    for (bool more = set.fetchFirst(); more; more = set.fetchNext()) {
        std::vector<std::string> cells;
        for (int64_t field : fields)
            cells.push_back(set.toStringAtIndex(field).value_or(""));
        m_tableView->appendRowItems(cells, 100, "", "", std::vector<UIColor>(cells.size(), UIColor::darkGrayColor()));
        m_gridRows.push_back(std::move(cells));
    }
    set.fetchFirst();
    m_tableView->appendTopTitles(titles);
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->showTitleArrow(false);
    m_tableView->loadData();
}

// MARK: Choosing

void RMQTNewStockCancelViewController::Confirm()
{
    if (!m_tableView)
        return;
    m_cancelRun->confirm(m_tableView->getAllSelectedRowNum());
    m_selectedRowIndex = -1;
}

std::optional<CancelRunner::Order> RMQTNewStockCancelViewController::getOrderNum()
{
    if (!tableData)
        return std::nullopt;
    if (tableData->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return std::nullopt;
    }
    if (m_selectedRowIndex < 0 || m_selectedRowIndex >= tableData->rowsAffected())
        return std::nullopt;
    tableData->moveToIndex(m_selectedRowIndex);
    CancelRunner::Order order { tableData->toStringWithFieldName("ordersno").value_or(""), std::nullopt };
    const std::string code = tableData->toStringWithFieldName("stkcode").value_or("");
    tableData->fetchFirst();
    if (code.size() != 6) {
        showAlertMessage(kNoChosenRecord, std::nullopt);
        return order;
    }
    // The order number comes from the answer and goes into a request: it must not change its structure.
    auto safe = requestParameterValue(order.number);
    if (!safe) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return order;
    }
    order.request = "tc_mfuncno=500&tc_sfuncno=625&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("")
        + "&ordersno=" + *safe;
    return order;
}

// MARK: Grid

void RMQTNewStockCancelViewController::clickAtIndex(RMQTTableView&, int index)
{
    m_selectedRowIndex = index;
}

void RMQTNewStockCancelViewController::doubleClickAtIndex(RMQTTableView&, int index)
{
    m_selectedRowIndex = index;
    Confirm();
}

void RMQTNewStockCancelViewController::SortByTitle(int tag, bool)
{
    if (tag == RMQTTableView::kCornerTag && m_tableView)
        m_tableView->setAllRowToHightligt();
}

void RMQTNewStockCancelViewController::resetSlidePoint()
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
}
