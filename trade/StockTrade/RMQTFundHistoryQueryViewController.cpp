/*
 * Runs a two-step query, first for the customer's accounts and then for the transfer records, and
 * shows the records in a grid. viewWillDidLoad builds the grid, sends the account request and adds
 * the query bar. buildRequestString and parsResponseWithData both branch on frameStatus, so it
 * must be set before makeRequest and keep its value until the answer has been read. The bar's
 * pickers write startDate, stopDate and m_selectIndex, which the next query reads.
 */
#include "trade/StockTrade/RMQTFundHistoryQueryViewController.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TradeDatePanel.h"
#include "trade/kit/TradeFormParts.h"
#include "uikit/RMQTTableView.h"

#include <algorithm>

namespace {

// The dates are kept as text in this format, which also serves the button titles, the range check
// and the parsing back into a picker. buildRequestString strips the "/", so a new separator here
// needs the same change there.
constexpr const char* kFundHistoryDateFormat = "yyyy/MM/dd";

}

std::string RMQTFundHistoryQueryViewController::stringFromDateNew(const NSDate& date)
{
    return NSDateFormatter(kFundHistoryDateFormat).stringFromDate(date);
}

// MARK: Set-up

void RMQTFundHistoryQueryViewController::viewWillDidLoad()
{
    // Hosts send this before the view exists: loading it builds the page once, in the loaded view.
    if (!isViewLoaded()) {
        view();
        return;
    }
    // The grid doubles as the mark that the page is built; a repeated call adds no second bar and
    // sends no second account request.
    if (m_tableView)
        return;
    encryptData = true;
    compressData = true;
    willRequestDidLoad = false;
    view()->setBackgroundColor(UIColor::whiteColor());
    contentView->setBackgroundColor(UIColor::whiteColor());

    // The mode is read here to size the page, so resetFlagForToday has to come earlier. The grid
    // gives up 36 + 40 = 76 points in today mode and 72 + 40 = 112 in history mode.
    const double barHeight = todayMode() ? kTodayBarHeight : kHistoryBarHeight;
    CGRect frame = contentView->bounds();
    frame.size.height -= barHeight + 40;
    m_tableView = std::make_shared<RMQTTableView>(frame);
    m_tableView->setDelegate(sharedAs<RMQTFundHistoryQueryViewController>());
    m_tableView->showTitleArrow(false);
    m_tableView->setMyTableFirstColType(1);
    contentView->addSubview(m_tableView);

    // Stage 0 must be set before makeRequest, since buildRequestString picks the request by it.
    frameStatus = 0;
    makeRequest();
    createTopDataView(barHeight);
}

void RMQTFundHistoryQueryViewController::createTopDataView(double h)
{
    CGSize screen = UIScreen::mainScreen().bounds().size;
    const double w = screen.width;
    // Each date button gets half of what remains after 120 points for labels, gaps and the query
    // button. On a 320 point screen d is 100: the start button spans 30 to 130, the stop button
    // 160 to 260, and the query button starts at 270.
    const double d = (w - 120) / 2;
    m_queryBar = std::make_shared<UIView>(CGRectMake(0, screen.height - 103 - h, w, h));
    m_queryBar->setBackgroundColor(UIColor::rgb255(240, 240, 240));

    m_queryButton = UIButton::buttonWithType(UIButtonType::Custom);
    m_queryButton->setTitle("查询", UIControlStateNormal);
    m_queryButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_queryButton->setBackgroundImage(UIImage::imageNamed("button_red_short.png"), UIControlStateNormal);
    m_queryButton->addTarget(this, &RMQTFundHistoryQueryViewController::searchData, UIControlEventTouchUpInside);

    double boxY = 3;
    if (todayMode()) {
        m_queryBar->addSubview(makeQueryBarLabel("查询银行", CGRectMake(3, 0, 80, 36)));
        m_queryButton->setFrame(CGRectMake(w - 50, 5, 40, 26));
    } else {
        // Both dates are filled together and only when no start is held, so an earlier choice
        // survives. The default is a fixed 30 * 86400 = 2592000 seconds back, not a calendar
        // month.
        if (startDate.empty()) {
            startDate = stringFromDateNew(NSDate::dateWithTimeIntervalSinceNow(-30 * 86400.0));
            stopDate = stringFromDateNew(NSDate::date());
        }
        m_queryBar->addSubview(makeQueryBarLabel("始", CGRectMake(5, 0, 20, 36)));
        startBtn = makeQueryDateButton(startDate, CGRectMake(30, 5, d, 30));
        startBtn->addTarget(this, &RMQTFundHistoryQueryViewController::chooseBeginDate, UIControlEventTouchUpInside);
        m_queryBar->addSubview(startBtn);
        m_queryBar->addSubview(makeQueryBarLabel("止", CGRectMake(d + 35, 0, 20, 36)));
        stopBtn = makeQueryDateButton(stopDate, CGRectMake(d + 60, 5, d, 30));
        stopBtn->addTarget(this, &RMQTFundHistoryQueryViewController::chooseEndDate, UIControlEventTouchUpInside);
        m_queryBar->addSubview(stopBtn);
        m_queryButton->setFrame(CGRectMake(w - 50, 5, 40, 30));
        m_queryBar->addSubview(makeQueryBarLabel("查询银行", CGRectMake(3, 36, 80, 36)));
        // History mode puts the bank box on a second row: 40 + 30 = 70 fits the 72 point bar.
        boxY = 40;
    }
    m_queryBar->addSubview(m_queryButton);
    auto box = makeTradeChooserBox(CGRectMake(80, boxY, w - 140, 30), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    box.button->addTarget(this, &RMQTFundHistoryQueryViewController::showBankList, UIControlEventTouchUpInside);
    // The label is kept because readAccounts and choicePickViewContent write the chosen account's
    // name into it.
    m_bankNameLabel = box.label;
    m_bankButton = box.button;
    m_queryBar->addSubview(box.view);
    view()->addSubview(m_queryBar);
}

void RMQTFundHistoryQueryViewController::viewWillDisappear(bool animated)
{
    if (m_tableView)
        m_tableView->restoreSlidePoint();
    KAVViewControllers::viewWillDisappear(animated);
}

// MARK: Requests

std::optional<std::string> RMQTFundHistoryQueryViewController::buildRequestString()
{
    // The account request needs neither the menu nor a chosen account, so it is answered before
    // those are looked at.
    if (frameStatus == 0)
        return makeTradeRequestString(20);
    if (frameStatus != 1 || !myMenu)
        return std::nullopt;
    // The menu link is split into pairs and joined again with "&". If either step fails there is
    // no request at all rather than a partial one.
    auto pairs = parseLinkParameters(myMenu->link());
    auto text = pairs ? toParamtersWithSepretor(*pairs, "&") : std::nullopt;
    if (!text)
        return std::nullopt;
    // The index is checked against the current list; outside it the account is sent as empty text
    // instead of reading past the end.
    std::string account = m_selectIndex < m_bankData.size() ? plainParameterValue(m_bankData[m_selectIndex].fundAccound) : std::string();
    std::string request = *text + "&" + KAVParamter::shareParamter().getStringForKey("tradeUserInfo").value_or("");
    // Today mode puts the account in through replaceParameterValue and sends no dates; history
    // mode appends its own pairs below.
    if (todayMode())
        return replaceParameterValue(request, account, "fund_account");
    // The start day goes out twice, as strdate and as begin_date, so both must come from the same
    // text. "2024/03/05" is sent as 20240305.
    return request + stringWithFormat("&strdate=%@&enddate=%@&fund_account=%@&begin_date=%@", textWithout(startDate, '/'), textWithout(stopDate, '/'), account,
               textWithout(startDate, '/'));
}

// MARK: Answers

void RMQTFundHistoryQueryViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    if (sets.empty()) {
        showAlertMessage(kUndecodable, std::nullopt);
        return;
    }
    // Only the first set is read in either stage. It is safe to index because the empty case has
    // returned above.
    if (frameStatus == 0)
        readAccounts(*sets[0]);
    else
        readResult(sets[0]);
}

void RMQTFundHistoryQueryViewController::requestErrorWithError(const NSError& error)
{
    // Going back to stage 0 means that a plain repeat of the request loads the accounts again;
    // searchData sets stage 1 itself when accounts are already held.
    frameStatus = 0;
    KAVViewControllers::requestErrorWithError(error);
}

void RMQTFundHistoryQueryViewController::readAccounts(KAVTCRS& set)
{
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        return;
    }
    // The list is replaced even when the new one is empty, and the picker is reloaded at once so
    // that its rows match m_bankData.
    m_bankData = KAVBank::banksOfKind(set, 4, true);
    if (m_bankPicker)
        m_bankPicker->reloadAllComponents();
    // With no accounts there is no name to show; searchData then reports kNoAccount and asks for
    // the list again.
    if (m_bankData.empty())
        return;
    m_bankNameLabel->setText(m_bankData.front().name);
    m_selectIndex = 0;
}

void RMQTFundHistoryQueryViewController::readResult(const std::shared_ptr<KAVTCRS>& result)
{
    indexStart = 0;
    indexOfRecord = 0;
    // The old rows go before the answer is examined, so an error or an empty result does not leave
    // the previous query's records on show. The early exits for those two cases call loadData to
    // redraw the emptied grid.
    m_tableView->RemoveAllContents();
    m_mytcrs = result;
    auto& set = *result;
    set.fetchFirst();
    if (set.isError()) {
        showAlertMessage(set.getError().value_or(""), std::nullopt);
        m_tableView->loadData();
        return;
    }
    if (set.rowsAffected() == 0) {
        showClearSuccess(kNoRecords);
        m_tableView->loadData();
        return;
    }
    // Fields without a description are left out. The original indexes are kept beside the titles
    // so that values still line up: descriptions "A", "", "B" give fields 0 and 2 with titles "A"
    // and "B".
    std::vector<int64_t> fields;
    std::vector<std::string> titles;
    for (int64_t i = 0; i < set.fieldCount(); ++i) {
        std::string desc = set.getFieldDescAtIndex(i);
        if (desc.empty())
            continue;
        fields.push_back(i);
        titles.push_back(desc);
    }
    // Everything below relies on at least one title: front() and begin() + 1 are not valid on an
    // empty vector.
    if (fields.empty())
        return;
    m_tableView->setTitleName(titles.front());
    // The first described field becomes the grid's title column, and the remaining ones become the
    // data columns.
    std::vector<std::string> dataTitles(titles.begin() + 1, titles.end());
    m_tableView->appendTopTitles(dataTitles);
    // At most kMaxRows rows are shown, so an answer with 35 rows fills only 20.
    for (int64_t row = 0; row < set.rowsAffected() && row < kMaxRows; ++row) {
        set.moveToIndex(row);
        std::vector<std::string> items;
        // Starts at 1 because field 0 is passed separately as the row's title. A missing value
        // becomes empty text, which keeps the number of items equal to the number of data titles.
        for (size_t i = 1; i < fields.size(); ++i)
            items.push_back(set.toStringAtIndex(fields[i]).value_or(""));
        m_tableView->appendRowItems(items, 100, set.toStringAtIndex(fields[0]).value_or(""), "",
            std::vector<UIColor>(items.size(), UIColor::darkGrayColor()));
        ++indexOfRecord;
    }
    // The loop leaves the set on the last row it read, so it is put back on the first.
    set.fetchFirst();
    m_tableView->SetcolumnArrayWidth();
    m_tableView->setappendTopTitles(dataTitles);
    m_tableView->SetSortedTitle(0);
    m_tableView->loadData();
}

// MARK: Bar

void RMQTFundHistoryQueryViewController::searchData(UIButton*)
{
    // Nothing to query before an account is known: the accounts are asked again instead.
    if (m_bankData.empty()) {
        showAlertMessage(kNoAccount, std::nullopt);
        frameStatus = 0;
        makeRequest();
        return;
    }
    // Today mode has no dates to compare. A refused range returns before frameStatus changes, so
    // nothing is sent.
    if (!todayMode() && !checkQueryDateRange(startDate, stopDate, kFundHistoryDateFormat))
        return;
    // The range is handed over as one text such as "2024/02/01|2024/03/01". In today mode it is
    // just "|", as the dates are filled only for the history bar.
    if (m_tableView)
        m_tableView->startQuery(startDate + "|" + stopDate);
    frameStatus = 1;
    makeRequest();
}

void RMQTFundHistoryQueryViewController::chooseBeginDate(UIButton*) { chooseDate(1, startDate); }
void RMQTFundHistoryQueryViewController::chooseEndDate(UIButton*) { chooseDate(2, stopDate); }

// Slot 1 is the start and slot 2 the end; choicePickViewContent uses the same numbers to store the
// result.
void RMQTFundHistoryQueryViewController::chooseDate(int slot, const std::string& text)
{
    auto picker = datePicker(slot);
    bool fresh = !picker;
    if (fresh) {
        picker = std::make_shared<UIDatePicker>();
        picker->setDatePickerMode(UIDatePickerMode::Date);
        picker->setLocale("zh_CN");
    }
    // The picker is set from the stored text each time it opens, so a position scrolled to but not
    // accepted earlier is forgotten. Text that does not parse leaves the picker where it was.
    if (auto date = NSDateFormatter(kFundHistoryDateFormat).dateFromString(text))
        picker->setDate(*date);
    // Only a newly made picker is passed on; for one that datePicker already returned, the
    // argument is null.
    InitContentOfPullDownDate(slot, 0, fresh ? picker : nullptr, 0);
}

void RMQTFundHistoryQueryViewController::showBankList(UIButton*)
{
    // Slot 3 marks the account list and comes back as the slot in choicePickViewContent.
    openListPullDown(*this, m_bankPicker, 3);
}

void RMQTFundHistoryQueryViewController::choicePickViewContent(int slot)
{
    if (slot == 1 || slot == 2) {
        auto picker = datePicker(slot);
        if (!picker)
            return;
        // Storing a choice sends no request; it takes effect with the next query. The text and the
        // button title are changed together so that the bar shows what will be sent.
        std::string text = stringFromDateNew(picker->date());
        (slot == 1 ? startDate : stopDate) = text;
        if (auto& button = slot == 1 ? startBtn : stopBtn)
            button->setTitle(text, UIControlStateNormal);
        return;
    }
    if (slot != 3 || !m_bankPicker || m_bankPicker->numberOfRowsInComponent(0) <= 0)
        return;
    int row = m_bankPicker->selectedRowInComponent(0);
    // The selected row may be -1 or lie beyond a list that has since become shorter, in which case
    // the earlier account stays chosen.
    if (row < 0 || static_cast<size_t>(row) >= m_bankData.size())
        return;
    m_selectIndex = static_cast<size_t>(row);
    m_bankNameLabel->setText(m_bankData[m_selectIndex].name);
}

int RMQTFundHistoryQueryViewController::numberOfRowsInComponent(UIPickerView&, int)
{
    return static_cast<int>(m_bankData.size());
}

std::string RMQTFundHistoryQueryViewController::titleForRow(UIPickerView&, int row, int)
{
    // A row outside the list gets an empty title, so the picker cannot make this read past
    // m_bankData.
    return row >= 0 && static_cast<size_t>(row) < m_bankData.size() ? m_bankData[row].name : std::string();
}

// MARK: Choice panel

void RMQTFundHistoryQueryViewController::Confirm(const std::string& request)
{
    m_requestString = request;
    frameStatus = 1;
    makeRequest();
}

void RMQTFundHistoryQueryViewController::Cancel()
{
    onCommandBack();
}
