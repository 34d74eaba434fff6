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
    m_numarray.clear();
    m_packer.clear();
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
    if (m_isReadyToCancel)
        return m_requestSt;
    return "unlist=|market|&tc_mfuncno=500&sign=~bsflag&sort_direction=1&tc_sfuncno=15&"
        + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("") + "&request_num=50";
}

void RMQTNewStockCancelViewController::parsResponseWithData(const Bytes& data, int)
{
    if (m_isReadyToCancel)
        readCancel(data);
    else
        readList(data);
}

void RMQTNewStockCancelViewController::requestErrorWithError(const NSError& error)
{
    KAVViewControllers::requestErrorWithError(error);
    m_isReadyToCancel = false;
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

void RMQTNewStockCancelViewController::readCancel(const Bytes& data)
{
    ++m_cancelnum;
    m_isReadyToCancel = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    const bool last = m_cancelnum >= static_cast<int64_t>(m_packer.size());
    if (sets.empty() && last) {
        showAlertMessage(kUnreadableLast, std::nullopt);
        return;
    }
    if (!sets.empty() && sets[0]->isError()) {
        showAlertMessage(sets[0]->getError().value_or(""), std::nullopt);
        makeRequest();
        return;
    }
    // An unreadable answer to a cancel that is not the last counts as sent: the run goes on.
    if (last) {
        showAlertMessage(kSubmitted, std::nullopt);
    } else {
        m_requestSt = m_packer[static_cast<size_t>(m_cancelnum)];
        m_isReadyToCancel = true;
    }
    makeRequest();
}

// MARK: Choosing and confirming

void RMQTNewStockCancelViewController::Confirm()
{
    // One run at a time: the next cancel goes only after the previous answer.
    if (m_isReadyToCancel || !m_tableView)
        return;
    auto selected = m_tableView->getAllSelectedRowNum();
    if (selected.empty()) {
        showAlertMessage(kNothingChosen, std::nullopt);
        return;
    }
    m_numarray.clear();
    m_packer.clear();
    for (int row : selected) {
        m_selectedRowIndex = row;
        getOrderNum();
    }
    withdrawTrade();
    m_selectedRowIndex = -1;
}

void RMQTNewStockCancelViewController::getOrderNum()
{
    if (!tableData)
        return;
    if (tableData->rowsAffected() == 0) {
        showAlertMessage(kNoRecord, std::nullopt);
        return;
    }
    if (m_selectedRowIndex < 0 || m_selectedRowIndex >= tableData->rowsAffected())
        return;
    tableData->moveToIndex(m_selectedRowIndex);
    const std::string number = tableData->toStringWithFieldName("ordersno").value_or("");
    const std::string code = tableData->toStringWithFieldName("stkcode").value_or("");
    tableData->fetchFirst();
    m_numarray.push_back(number);
    if (code.size() != 6) {
        showAlertMessage(kNoChosenRecord, std::nullopt);
        return;
    }
    // The order number comes from the answer and goes into a request: it must not change its structure.
    auto safe = requestParameterValue(number);
    if (!safe) {
        showAlertMessage(kIllegalParameterMessage, std::nullopt);
        return;
    }
    m_packer.push_back("tc_mfuncno=500&tc_sfuncno=625&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("")
        + "&ordersno=" + *safe);
}

void RMQTNewStockCancelViewController::withdrawTrade()
{
    if (m_numarray.empty())
        return;
    std::string title = "您是要撤销单号为：";
    for (size_t i = 0; i + 1 < m_numarray.size(); ++i)
        title += m_numarray[i] + ",";
    title += m_numarray.back() + "的委托单吗？";
    m_sheet = std::make_shared<UIActionSheet>(title, sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    m_sheet->setActionSheetStyle(UIActionSheetStyle::Automatic);
    m_sheet->showInView(contentView.get());
}

void RMQTNewStockCancelViewController::actionSheetClickedButtonAtIndex(UIActionSheet*, int buttonIndex)
{
    if (buttonIndex == 0)
        sendcancel();
    else
        m_isReadyToCancel = false;
}

void RMQTNewStockCancelViewController::sendcancel()
{
    m_cancelnum = 0;
    // No chosen order could be cancelled: nothing to send, and the run ends here.
    if (m_packer.empty()) {
        m_isReadyToCancel = false;
        return;
    }
    m_requestSt = m_packer.front();
    m_isReadyToCancel = true;
    makeRequest();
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
