/*
 * Collects the money of chosen auxiliary accounts into the main account, in two kinds of request
 * that share one page. m_isCollect selects the request to build, and m_sent remembers which one
 * went out so that its answer reaches readList or readSweep. The list fills a hidden grid behind
 * an explanation; clickAction reveals it, onCommandOK copies the ticked rows into parallel arrays,
 * and the confirmed sheet sends the sweep from them. m_isFirst keeps the explanation from covering
 * the grid when the sweep's answer arrives.
 */
#include "trade/StockTrade/KAVFundCollectionViewContrller.h"

#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Lets the sheet callback recognise its own confirmation and ignore a sheet with another tag.
constexpr int kConfirmSheetTag = 1000;

}

// MARK: Set-up

void KAVFundCollectionViewContrller::viewWillDidLoad()
{
    // Hubs send this before the view exists: loading it runs the set-up once, in the loaded view.
    if (!isViewLoaded()) {
        view();
        return;
    }
    encryptData = true;
    compressData = true;
    willRequestDidLoad = true;
    T_pageSize = 100;
    m_isCollect = false;
    parseLink();
    // The request settings and the link are renewed on each call, but the views are built once;
    // m_confirm marks them as built.
    if (m_confirm)
        return;
    const UIColor background = UIColor::rgb255(246, 246, 246);
    view()->setBackgroundColor(background);
    contentView->setBackgroundColor(background);
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const double buttonWidth = (screenWidth - 50) / 2;
    const double buttonY = contentView->bounds().size.height - 100;
    m_cancleButton = makeTradeFormButton("取 消", CGRectMake(20, buttonY, buttonWidth, 45), false);
    m_cancleButton->addTarget(this, &KAVFundCollectionViewContrller::cancle, UIControlEventTouchUpInside);
    // Both form buttons wait hidden until clickAction dismisses the explanation.
    m_cancleButton->setHidden(true);
    contentView->addSubview(m_cancleButton);
    m_exitButton = makeTradeFormButton("确 定", CGRectMake(screenWidth - 20 - buttonWidth, buttonY, buttonWidth, 45), true);
    m_exitButton->addTarget(this, &KAVFundCollectionViewContrller::onOK, UIControlEventTouchUpInside);
    m_exitButton->setHidden(true);
    contentView->addSubview(m_exitButton);

    // The explanation spans the whole content view and is added last, so it lies over the two
    // buttons.
    CGRect bounds = contentView->bounds();
    m_confirm = std::make_shared<UIView>(bounds);
    m_confirm->setBackgroundColor(background);
    auto text = std::make_shared<UILabel>(CGRectMake(0, 0, bounds.size.width, bounds.size.height - 60));
    text->setNumberOfLines(0);
    text->setTextAlignment(NSTextAlignmentCenter);
    text->setTextColor(UIColor::colorWithWhite(118.0 / 255, 1));
    text->setBackgroundColor(UIColor::clearColor());
    text->setText(std::string("说明：执行此操作,系统会一次性将您\n") + "所有选定的辅助账户的所有人民币\n" + "资金,全部划转到主资金账户");
    m_confirm->addSubview(text);
    m_explanationButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_explanationButton->setFrame(CGRectMake(10, bounds.size.height - 100, screenWidth - 20, 40));
    m_explanationButton->setTitle("确定", UIControlStateNormal);
    m_explanationButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_explanationButton->setBackgroundImage(UIImage::imageNamed("button_red_long.png"), UIControlStateNormal);
    m_explanationButton->addTarget(this, &KAVFundCollectionViewContrller::clickAction, UIControlEventTouchUpInside);
    m_confirm->addSubview(m_explanationButton);
    contentView->addSubview(m_confirm);
}

void KAVFundCollectionViewContrller::showTipsMessage()
{
    // Makes sure the request that follows is the list and not a sweep.
    m_isCollect = false;
    makeRequest();
}

void KAVFundCollectionViewContrller::showExplanation()
{
    // May be called before the set-up has run, when there is nothing to show.
    if (!m_confirm)
        return;
    m_confirm->setHidden(false);
    contentView->bringSubviewToFront(m_confirm.get());
    m_exitButton->setHidden(true);
    m_cancleButton->setHidden(true);
    if (m_tableView)
        m_tableView->setHidden(true);
}

void KAVFundCollectionViewContrller::clickAction(UIButton*)
{
    m_confirm->setHidden(true);
    if (m_tableView) {
        m_tableView->setHidden(false);
        // The grid is a child of view(), not of contentView, so it has to be raised there.
        view()->bringSubviewToFront(m_tableView.get());
    }
    m_exitButton->setHidden(false);
    m_cancleButton->setHidden(false);
}

void KAVFundCollectionViewContrller::cancle(UIButton*)
{
    m_isCollect = false;
    m_exitButton->setHidden(true);
    m_cancleButton->setHidden(true);
    if (m_tableView) {
        // The old rows go at once; the request at the end of this method fetches the list afresh.
        m_tableView->RemoveAllContents();
        m_tableView->setHidden(true);
    }
    m_confirm->setHidden(false);
    contentView->bringSubviewToFront(m_confirm.get());
    makeRequest();
}

// MARK: Requests

bool KAVFundCollectionViewContrller::sweepInFlight() const
{
    // Both halves are needed: m_sent says what kind of request went out last, and the network says
    // whether one is still pending.
    return m_sent == Step::Sweep && KAVNetwork::shareNetwork().isRequestPendingOf(this);
}

std::optional<std::string> KAVFundCollectionViewContrller::buildRequestString()
{
    if (!m_isCollect) {
        auto request = KAVTradeQueryViewController::buildRequestString();
        // When the base class builds nothing, no step is recorded, so no sweep or list is taken to
        // be under way.
        m_sent = request ? Step::List : Step::None;
        return request;
    }
    // Built once: a resend or a later request of the page is never this sweep again.
    m_isCollect = false;
    noTryRequest = true;
    auto password = requestParameterValue(KAVParamter::shareParamter().getStringForKey("tradepassword").value_or(""));
    if (!password) {
        m_sent = Step::None;
        return std::nullopt;
    }
    std::string request = makeTradeRequestString(121) + "&trdpwd=" + *password + "&mainfundid=" + plainParameterValue(m_mainfundid);
    // The arrays are filled together in onCommandOK, so one index describes one account. Two
    // accounts give fundid0, amount0, moneytype0, then the same three names with 1, and num=2.
    for (size_t i = 0; i < m_funArray.size(); ++i) {
        request += stringWithFormat("&fundid%zd=%@", i, plainParameterValue(m_funArray[i]));
        request += stringWithFormat("&amount%zd=%@", i, plainParameterValue(m_amountArray[i]));
        request += stringWithFormat("&moneytype%zd=%@", i, plainParameterValue(m_moneytypeArray[i]));
    }
    request += stringWithFormat("&num=%zd", m_funArray.size());
    m_sent = Step::Sweep;
    return request;
}

// MARK: Answers

void KAVFundCollectionViewContrller::parsResponseWithData(const Bytes& data, int)
{
    // The step is taken and cleared before the answer is read, so sweepInFlight no longer reports
    // this sweep whatever the reader does next.
    const Step step = m_sent;
    m_sent = Step::None;
    // m_isFirst is set from the confirmed sheet until the sweep is answered or fails. An ordinary
    // list answer finds it clear and brings the explanation to the front.
    if (!m_isFirst)
        showExplanation();
    // The two answers are decoded by different classes, so the recorded step has to be right.
    if (step == Step::Sweep)
        readSweep(data);
    else
        readList(data);
}

void KAVFundCollectionViewContrller::requestErrorWithError(const NSError& error)
{
    // A failed request leaves no sweep armed: whatever is sent next is a list again.
    m_sent = Step::None;
    m_isCollect = false;
    m_isFirst = false;
    KAVViewControllers::requestErrorWithError(error);
}

void KAVFundCollectionViewContrller::readList(const Bytes& data)
{
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(data);
    if (sets.empty()) {
        m_isFirst = false;
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    tableData = sets[0];
    if (tableData->isError()) {
        showAlertMessage(tableData->getError().value_or(""), std::nullopt);
        // With no table data onCommandOK returns at once, so an error answer can never serve as
        // the source of a sweep.
        tableData = nullptr;
        return;
    }

    // A new grid for every list.
    if (m_tableView)
        m_tableView->removeFromSuperview();
    CGRect frame = view()->bounds();
    // Leaves the lowest 110 points free for the two buttons, whose top edge is 100 above the
    // bottom of the content view.
    frame.size.height -= 110;
    m_tableView = std::make_shared<RMQTTableView>(frame);
    // The new grid stays out of sight until the user accepts the explanation in clickAction.
    m_tableView->setHidden(true);
    m_tableView->setM_table_flag_for_collection(1);
    m_tableView->setDelegate(sharedAs<KAVFundCollectionViewContrller>());
    m_tableView->showTitleArrow(false);
    m_tableView->setTitleName(kSelectAll);
    m_tableView->setTitleNameBackgroundImage("zxuan_05gphq_bsan_wzh", UIEdgeInsetsMake(5, 5, 5, 5), UIColor::blackColor());
    m_tableView->setBSurportMultiChoice(true);
    m_tableView->setEmChooseType(1);
    m_tableView->setMyTableFirstColType(1);
    view()->addSubview(m_tableView);

    auto& set = *tableData;
    // Keeps the source positions of the shown columns, so cells and titles line up: if column 1 of
    // four is left out, this holds 0, 2, 3.
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    for (int64_t i = 0; i < set.fieldCount(); ++i) {
        std::string name = set.getFieldNameAtIndex(i);
        if ((!m_strPostionName.empty() && name == m_strPostionName) || (!name.empty() && m_strUnlist.find(name) != std::string::npos))
            continue;
        fields.push_back(i);
        titles.push_back(set.getFieldDescAtIndex(i));
    }

    // One entry per grid row, "0" for a row that cannot be ticked. clickAtIndex and SortByTitle
    // both rely on its index being the row number.
    m_arrayChecked.clear();
    m_gridRows.clear();
    std::string mark = "0";
    const int64_t rows = std::min<int64_t>(set.rowsAffected(), kMaxRows);
    for (int64_t row = 0; row < rows; ++row) {
        set.moveToIndex(row);
        const std::string assetProp = set.toStringWithFieldName("asset_prop").value_or("");
        if (assetProp == "0")
            mark = "1";
        // A main account with asset_prop "0" is where the money goes, so its number is kept for
        // the request and its own row is locked against being chosen as a source.
        if (std::atoll(set.toStringWithFieldName("main_flag").value_or("").c_str()) == 1 && mark == "1") {
            mark = "0";
            if (assetProp == "0")
                m_mainfundid = set.toStringWithFieldName("fund_account").value_or("");
        }
        m_arrayChecked.push_back(mark);

        std::vector<std::string> cells;
        for (int64_t field : fields) {
            std::string name = set.getFieldNameAtIndex(field);
            std::string text = set.toStringAtIndex(field).value_or("");
            // Codes are turned into words for display only; onCommandOK reads the raw values again
            // from tableData.
            if (name == "main_flag") {
                if (text == "1")
                    m_tableView->setM_row_for_main_collection(static_cast<int>(row));
                text = text == "1" ? "主" : "副";
            } else if (name == "moneytype") {
                text = text == "0" ? "人民币" : text == "1" ? "美元" : "港币";
            }
            cells.push_back(text);
        }
        m_tableView->appendRowItems(cells, 100, mark, "", std::vector<UIColor>(cells.size(), UIColor::blackColor()));
        // Moved only after the grid has been given the cells, since the move leaves them
        // unspecified.
        m_gridRows.push_back(std::move(cells));
    }
    set.fetchFirst();
    m_tableView->appendTopTitles(titles);
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(titles);
    m_tableView->loadData();
}

void KAVFundCollectionViewContrller::readSweep(const Bytes& data)
{
    // Cleared even when the answer cannot be read, so the next list shows the explanation again.
    m_isFirst = false;
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    // Line i is about chosen account i, whatever row of the list it came from.
    std::string lines;
    for (size_t i = 0; i < sets.size(); ++i) {
        auto& set = *sets[i];
        set.fetchFirst();
        // The answer may hold more sets than accounts were sent; the surplus ones get an empty
        // bank and account instead of an access past the end.
        std::string bank = i < m_bankNameArray.size() ? m_bankNameArray[i] : std::string();
        std::string account = i < m_funArray.size() ? m_funArray[i] : std::string();
        lines += stringWithFormat("%@<%@>:", bank, account);
        lines += set.isError() ? stringWithFormat("汇集错误(%@)", set.getError().value_or("")) : std::string("资金汇集成功");
        lines += "\n";
    }
    showAlertMessage(std::nullopt, lines);
}

// MARK: Choosing rows

void KAVFundCollectionViewContrller::clickAtIndex(RMQTTableView& tableView, int index)
{
    // Asked before the grid toggles the row: rows marked "0" are not toggled.
    bool locked = index < 0 || static_cast<size_t>(index) >= m_arrayChecked.size() || m_arrayChecked[index] == "0";
    tableView.setEmChooseBox(locked ? 1 : 0);
}

void KAVFundCollectionViewContrller::SortByTitle(int tag, bool)
{
    // Only the corner cell acts as the select-all switch; taps on other titles are ignored.
    if (tag != RMQTTableView::kCornerTag || !m_tableView)
        return;
    // Locked rows are left out through the test passed in, so select-all cannot tick the main
    // account.
    m_tableView->flipSelectAll([this](int i) { return static_cast<size_t>(i) < m_arrayChecked.size() && m_arrayChecked[i] != "0"; },
        kSelectAll, kDeselectAll);
}

// MARK: Sweep

void KAVFundCollectionViewContrller::onCommandOK()
{
    // Needs a loaded list, and refuses to rebuild the arrays while a sweep is still using them.
    if (!m_tableView || !tableData || sweepInFlight())
        return;
    auto selected = m_tableView->getAllSelectedRowNum();
    if (selected.empty()) {
        showAlertMessage(kNothingChosen, std::nullopt);
        return;
    }
    // The four arrays are rebuilt together, and a row that cannot be reached is skipped in all of
    // them, which keeps their indexes aligned. They stay untouched after sending because readSweep
    // names the accounts from them.
    m_funArray.clear();
    m_amountArray.clear();
    m_moneytypeArray.clear();
    m_bankNameArray.clear();
    for (int row : selected) {
        if (!tableData->moveToIndex(row))
            continue;
        m_funArray.push_back(tableData->toStringWithFieldName("fund_account").value_or(""));
        m_moneytypeArray.push_back(tableData->toStringWithFieldName("moneytype").value_or(""));
        m_amountArray.push_back(tableData->toStringWithFieldName("fundavl").value_or(""));
        m_bankNameArray.push_back(tableData->toStringWithFieldName("bank_name").value_or(""));
    }
    // Choosing rows moved the cursor, so it is put back on the first record.
    tableData->fetchFirst();
    auto sheet = std::make_shared<UIActionSheet>("您确认要执行资金汇集操作吗？\n", sharedAs<UIActionSheetDelegate>(), "取消", "确定");
    sheet->setTag(kConfirmSheetTag);
    sheet->showInView(contentView.get());
}

void KAVFundCollectionViewContrller::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    // The sheet can stay open for a while, so the running sweep is checked again here and not just
    // when the sheet was raised.
    if (!actionSheet || actionSheet->tag() != kConfirmSheetTag || buttonIndex != 0 || sweepInFlight())
        return;
    // Tells parsResponseWithData not to raise the explanation over the grid when the sweep is
    // answered.
    m_isFirst = true;
    // The sweep step lives only through this one request.
    m_isCollect = true;
    makeRequest();
    // buildRequestString clears the flag itself when it runs; this covers a makeRequest that
    // returns without calling it, so a later list request cannot turn into a sweep.
    m_isCollect = false;
}
