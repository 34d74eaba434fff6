/*
 * Runs a pledge financing form as a chain of request steps. frameStatus picks both the text
 * buildRequestString makes and the branch of parsResponseWithData that reads the answer, so it is
 * set before makeRequest. The rights step leads to the funders; a stock lookup leads to the
 * available quantity and then to the trial calculation. The chosen account decides the market, and
 * with it the funder and term lists. m_bIfRequestSEC holds trials back between a lookup and its
 * quantity answer. viewWillDidLoad must run first, because the other steps write into the labels
 * it builds.
 */
#include "trade/Drossmere/RMQTFinanceViewController.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVParamter.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PerformRequest.h"
#include "platform/foundation/StringFormat.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "trade/Drossmere/PledgeConventions.h"
#include "trade/Drossmere/PledgeFormParts.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/NewShareFormParts.h"
#include "trade/kit/TradeFormParts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// The slot numbers tell the three pull-downs apart when choicePickViewContent is called;
// pickerOfSlot turns them back into pickers.
constexpr int kFinanceAccountSlot = 1;
constexpr int kFinanceFunderSlot = 2;
constexpr int kFinanceTermSlot = 3;

// The market key of an account text: Shenzhen or Shanghai.
std::string financeMarketKey(const std::string& account) { return account.find("深圳") != std::string::npos ? "SZ" : "SH"; }

// The entries once each, ascending as text.
std::vector<std::string> financeUniqueSorted(std::vector<std::string> list)
{
    // std::unique drops only neighbouring duplicates, so the sort has to come first. The order is
    // that of text, not of numbers: "7", "28", "182", "28" becomes "182", "28", "7".
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// A row outside the list gives an empty text instead of reading past its end.
std::string financeRow(const std::vector<std::string>& list, int row)
{
    return row >= 0 && static_cast<size_t>(row) < list.size() ? list[row] : std::string();
}

}

const std::vector<std::string>& RMQTFinanceViewController::titles()
{
    // The position is the form row: 0 to 15 are the rows buildForm lays out and 16 is the check
    // box. Moving an entry moves its caption to another control.
    static const std::vector<std::string> kTitles { "股东代码", "股票代码", "股票名称", "融出方名称", "可用数量", "委托数量", "产品天数", "委托金额",
        "资金用途", "折算率：", "应收金额：", "购回期限：", "购回利率：", "预计利息：", "履约保障比：", "购回应付：", "购回交易代理购回" };
    return kTitles;
}

// MARK: Set-up

RMQTFinanceViewController::~RMQTFinanceViewController()
{
    // No shared pointer to this object can be made any more during destruction, so the observer is
    // named by a weak one.
    NSNotificationCenter::defaultCenter().removeObserver(std::weak_ptr<const void>(weak_from_this()));
}

void RMQTFinanceViewController::viewWillDidLoad()
{
    // The scroll view doubles as the mark that the form is built, so a second call changes nothing
    // and keeps what was typed.
    if (m_scroll)
        return;
    auto frame = preparePledgeForm(*this, UIControl::Action(this, &RMQTFinanceViewController::Done), [this] { keyboardWillShow(); },
        [this] { keyboardWillHide(); });
    m_scroll = frame.scroll;
    m_keys = std::move(frame.keys);
    m_bChecked = true;
    m_strBackDate.clear();
    // The accounts are read before the form is built, because buildForm shows the first of them in
    // the account label.
    readAccounts();
    buildForm();
    m_strRightsMsg = Pledge::rightsNotice();
}

void RMQTFinanceViewController::readAccounts()
{
    // The entry texts and the codes are parallel lists: whatever is added to one is added to the
    // other, so one index serves both.
    m_arrayStockHolder.clear();
    m_stockHolderCodes.clear();
    auto rows = storedAccountRows("tradeUserTCRS");
    // With one record only the first counts; a row without its market, name or code is left out.
    if (rows.size() < 2 && !rows.empty())
        rows.resize(1);
    for (auto& row : rows) {
        if (!row.market.empty() && !row.marketName.empty() && !row.secuid.empty()) {
            // The market name stays in the text because financeMarketKey and the stock lookup
            // search it. Market name "深圳" with code "0123" gives " 深圳0123", whose key is "SZ"; a
            // text without "深圳" counts as "SH".
            m_arrayStockHolder.push_back(" " + row.marketName + row.secuid);
            m_stockHolderCodes.push_back(row.secuid);
        }
    }
    // The placeholder keeps the list from being empty, so front() in buildForm has an entry. Its
    // code is empty, which stops the trial request from being built.
    if (m_arrayStockHolder.empty()) {
        m_arrayStockHolder.push_back(kNoAccount);
        m_stockHolderCodes.push_back("");
    }
}

void RMQTFinanceViewController::buildForm()
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    const UIFont font = getDefaultFont();
    PledgeRowLayout layout(*m_scroll, width, font);
    const double standard = layout.titleWidth("一二三四");
    const auto& title = titles();
    // Rows stand 35 apart over the whole form: row 7 lies at 250, row 8 at 285 and row 15 at 530.
    auto rowY = [](int row) { return row < 8 ? 5.0 + 35 * row : 285.0 + 35 * (row - 8); };
    // Makes a caption with a pull-down button; the button goes out through the reference and the
    // label is returned, so one call sets both members.
    auto chooser = [&](int row, double labelWidth, void (RMQTFinanceViewController::*action)(UIButton*), std::shared_ptr<UIButton>& button) {
        auto box = layout.chooser(title[row], rowY(row), labelWidth);
        box.button->addTarget(this, action, UIControlEventTouchUpInside);
        button = box.button;
        return box.label;
    };
    // The form is the delegate of its text fields, which brings their typing to
    // shouldChangeCharactersInRange and the start of editing to textFieldDidBeginEditing.
    auto field = [&](int row, const char* placeholder, UIKeyboardType keyboard) {
        auto text = layout.field(title[row], rowY(row), standard, placeholder, keyboard);
        text->setDelegate(sharedAs<UITextFieldDelegate>());
        return text;
    };

    m_accountLabel = chooser(0, standard, &RMQTFinanceViewController::showUserAccountList, m_accountButton);
    m_codeField = field(1, "请输入股票代码", UIKeyboardType::NumberPad);
    m_codeField->addTarget(
        UIControl::Action(std::weak_ptr<const void>(weak_from_this()),
            [this](UIControl*) {
                // Only a change that leaves exactly six characters starts the lookup here. A
                // shorter code is asked for when the keyboard closes.
                if (m_codeField->text().size() != 6)
                    return;
                // The keyboard's closing would ask for the same stock again.
                m_editing = nullptr;
                frameStatus = kLookupStep;
                makeRequest();
                m_codeField->resignFirstResponder();
            }),
        UIControlEventEditingChanged);
    addNewShareSearchButton(*m_codeField, UIControl::Action(this, &RMQTFinanceViewController::showSearchController));
    // Value labels are kept under 1000 plus their row, so row 2, the stock name, is 1002. The
    // answers and the reset find them by that number.
    m_values[1002] = layout.value(title[2], rowY(2), standard, true);
    m_financerLabel = chooser(3, layout.titleWidth(title[3]), &RMQTFinanceViewController::showFinancerList, m_financerButton);
    m_values[1004] = layout.value(title[4], rowY(4), standard, true);
    m_quantityField = field(5, "", UIKeyboardType::NumberPad);
    m_dateLabel = chooser(6, standard, &RMQTFinanceViewController::showDateList, m_dateButton);
    m_amountField = field(7, "单位: 元", UIKeyboardType::DecimalPad);
    m_values[1008] = layout.value(title[8], rowY(8), standard, true);
    // A fixed text that no answer overwrites; the reset leaves tag 1008 out for the same reason.
    m_values[1008]->setText(" 融资打新");
    // These seven rows, tags 1009 to 1015, take the trial answer. A caption wider than four
    // characters widens its own title column only.
    for (int row = 9; row <= 15; ++row)
        m_values[1000 + row] = layout.value(title[row], rowY(row), std::max(standard, layout.titleWidth(title[row])), false);
    for (auto& [tag, label] : m_values)
        label->setTag(tag);

    // The check box follows row 15 at 565, the buttons stand at 600, and the content ends at 694.
    const double checkY = rowY(15) + 35;
    m_checkButton = layout.checkBox(title[16], checkY);
    m_checkButton->addTarget(this, &RMQTFinanceViewController::clickCheckedButton, UIControlEventTouchUpInside);
    const double buttonsY = checkY + 35;
    addNewShareFormButtons(*m_scroll, buttonsY, "提交", UIControl::Action(this, &RMQTFinanceViewController::resetInputValueFinancel),
        UIControl::Action(this, &RMQTFinanceViewController::commitEventFinancel));
    m_scroll->setContentSize(CGSizeMake(width, buttonsY + 94));

    // front() needs filled lists: readAccounts guarantees an account, and the funder and term
    // lists start with their placeholder entries until setInputValue replaces them.
    m_accountLabel->setText(m_arrayStockHolder.front());
    m_financerLabel->setText(m_arrayFinancer.front());
    m_dateLabel->setText(m_arrayDate.front());
}

std::shared_ptr<UILabel> RMQTFinanceViewController::valueLabel(int tag) const
{
    auto found = m_values.find(tag);
    return found == m_values.end() ? nullptr : found->second;
}

// MARK: Rights

void RMQTFinanceViewController::checkRights()
{
    auto set = KAVParamter::shareParamter().getObjectForKey<KAVTCRS>("tradeUserTCRS");
    // The second account record holds the pledge rights; with a single record that one is read, with none
    // the rights are missing.
    std::string rights;
    if (set && !set->isError() && set->rowsAffected() > 0) {
        // The index is 1 with two or more records and 0 with a single one, so it stays inside the
        // set.
        set->moveToIndex(std::min<int64_t>(1, set->rowsAffected() - 1));
        rights = set->toStringWithFieldName("holder_rights").value_or("");
        // The set comes from the shared parameters, so its cursor goes back to the first record
        // after the move.
        set->fetchFirst();
    }
    // The stored holder rights must contain the letter t before anything is sent. The client
    // rights are a second gate, tested for the letter o when their answer comes.
    if (rights.find('t') == std::string::npos) {
        showRightsMsg();
        return;
    }
    frameStatus = kRightsStep;
    makeRequest();
}

void RMQTFinanceViewController::showRightsMsg()
{
    // The message is the one viewWillDidLoad stored, so the form has to be loaded before the
    // rights are checked.
    auto alert = std::make_shared<UIAlertView>(Pledge::kRightsTitle, m_strRightsMsg, sharedAs<UIAlertViewDelegate>(), "确定");
    alert->setTag(Pledge::kRightsAlertTag);
    alert->show();
}

void RMQTFinanceViewController::alertViewClickedButtonAtIndex(UIAlertView* alertView, int buttonIndex)
{
    if (!alertView)
        return;
    // Whichever button closes the rights alert, the page is left and the product address opened;
    // the button index is not looked at.
    if (alertView->tag() == Pledge::kRightsAlertTag) {
        if (auto stack = KAVMainNavigation::navigationController())
            stack->popViewControllerAnimated(true);
        UIApplication::sharedApplication().openURL(Pledge::productAddress());
        return;
    }
    // Button 0 is "取消" and leaves the form as it is; button 1 is "确定" and starts the order.
    if (alertView->tag() == kConfirmTag && buttonIndex == 1) {
        frameStatus = kOrderStep;
        // The latch is armed only by this confirmation, and the order step asks it before making
        // its text. Setting frameStatus to kOrderStep elsewhere is therefore not enough to send an
        // order.
        m_orderLatch.arm();
        makeRequest();
    }
}

// MARK: Requests

std::string RMQTFinanceViewController::shareholderCode() const
{
    // The label must still show the entry at the index, otherwise no code is given. The bounds
    // test comes first because the comparison reads that entry.
    if (m_stockHolderIndex >= m_arrayStockHolder.size() || m_accountLabel->text() != m_arrayStockHolder[m_stockHolderIndex])
        return {};
    return m_stockHolderCodes[m_stockHolderIndex];
}

std::string RMQTFinanceViewController::funderNumber() const
{
    // The label's text is the key. A text that no funders answer brought, such as the placeholder,
    // gives an empty number, and then no trial is built.
    auto found = m_dictionaryFinancerNo.find(m_financerLabel->text());
    return found == m_dictionaryFinancerNo.end() ? std::string() : found->second;
}

std::optional<std::string> RMQTFinanceViewController::buildRequestString()
{
    const std::string code = m_codeField->text();
    switch (frameStatus) {
    case kRightsStep:
        return Pledge::Request(400).text();
    case kFundersStep:
        return Pledge::Request(411).add("srp_kind", "1").add("request_num", "50").text();
    case kLookupStep:
        // From here until the quantity answer, updateFincancelInfo does nothing, so a new choice
        // cannot start a trial for a stock whose lookup is still under way.
        m_bIfRequestSEC = false;
        return Pledge::Request::withStart(makeTradeRequestString(4)).add("stkcode", code).text();
    case kQuantityStep:
        return Pledge::Request(3).add("exchange_type", "1").add("stock_code", code).text();
    case kTrialStep: {
        const std::string account = shareholderCode();
        const std::string funder = funderNumber();
        const std::string quantity = m_quantityField->text();
        const std::string term = m_dateLabel->text();
        // The trial needs the account, code, funder, quantity and term together. Early choices
        // reach this step with fields still empty, and then no request text is made. The amount is
        // not part of it.
        if (account.empty() || code.empty() || funder.empty() || quantity.empty() || term.empty())
            return std::nullopt;
        return Pledge::Request(412)
            .add("stock_account", account)
            .add("stock_code", code)
            .add("funder_no", funder)
            .add("entrust_amount", quantity)
            .add("srp_kind_days", term)
            .add("srp_kind", "1")
            .add("action_in", "1")
            .text();
    }
    case kOrderStep: {
        encryptData = true;
        // When the latch refuses, no order text is made.
        if (!m_orderLatch.take(Pledge::kUnconfirmed))
            return std::nullopt;
        // date_back is the date kept from the trial answer; the stock, quantity, amount and term
        // are read from the form as this text is built.
        return Pledge::Request(402)
            .add("exchange_type", "1")
            .add("srp_kind", "1")
            .add("stock_account", shareholderCode())
            .add("stock_code", code)
            .add("funder_no", funderNumber())
            .add("entrust_amount", m_quantityField->text())
            .add("entrust_balance", m_amountField->text())
            .add("date_back", m_strBackDate)
            .add("entrust_date", Pledge::entrustDate())
            .add("srp_agent_flag", "1")
            .add("srp_kind_days", m_dateLabel->text())
            .add("join_contract_id", "")
            .text();
    }
    // kDoneStep ends here, so after an order no text is made until another step is set.
    default:
        return std::nullopt;
    }
}

void RMQTFinanceViewController::parsResponseWithData(const Bytes& data, int)
{
    // Without an answer set the step, the labels and m_bIfRequestSEC stay as they were.
    auto set = Pledge::answerSet(data);
    if (!set)
        return;
    switch (frameStatus) {
    case kRightsStep: {
        const Value* rights = set->fieldValueWithName("client_rights");
        const std::string* text = rights ? rights->text() : nullptr;
        // A missing field, a value that is not text and a text without the letter o all end at the
        // rights message.
        if (text && text->find('o') != std::string::npos) {
            frameStatus = kFundersStep;
            makeRequest();
        } else {
            showRightsMsg();
        }
        break;
    }
    case kFundersStep:
        // The funders go in first, because setInputValue takes the account's lists from the maps
        // filled here.
        takeFunders(*set);
        setInputValue(0);
        break;
    case kLookupStep: {
        valueLabel(1002)->setText(Pledge::echo(set->toStringWithFieldName("stkname").value_or("")));
        // Only market "0" means Shenzhen; another value or a missing field is taken as Shanghai.
        const char* wanted = set->toStringWithFieldName("market").value_or("") == "0" ? "深圳" : "上海";
        int index = 0;
        // The loop runs to the end, so the last matching account wins: with one Shenzhen entry
        // followed by two Shanghai ones, a Shanghai stock selects index 2. Without a match the
        // first account is chosen.
        for (size_t i = 0; i < m_arrayStockHolder.size(); ++i) {
            if (m_arrayStockHolder[i].find(wanted) != std::string::npos)
                index = static_cast<int>(i);
        }
        // This also puts the funder and term back to the first ones of the stock's market, so it
        // has to happen before the trial reads them.
        setInputValue(index);
        frameStatus = kQuantityStep;
        makeRequest();
        break;
    }
    case kQuantityStep:
        valueLabel(1004)->setText(Pledge::echo(set->toStringWithFieldName("enable_amount").value_or("0")));
        // The flag is raised before the call, since updateFincancelInfo returns at once while it
        // is down. A missing amount has been shown as "0" and does not stop the trial.
        m_bIfRequestSEC = true;
        updateFincancelInfo();
        break;
    case kTrialStep: {
        m_strBackDate = set->toStringWithFieldName("date_back").value_or("");
        // The order of these names is the order of rows 9 to 15: assure_ratio goes to tag 1009,
        // srp_kind_days to 1011 and out_balance to 1015. Changing it puts values under the wrong
        // captions.
        const char* const fields[] = { "assure_ratio", "in_balance", "srp_kind_days", "expire_year_rate", "profit", "av_margin_ratio", "out_balance" };
        for (int i = 0; i < 7; ++i)
            valueLabel(1009 + i)->setText(set->toStringWithFieldName(fields[i]).value_or(""));
        break;
    }
    case kOrderStep:
        // The form is emptied before the message shows; the contract number is unaffected, since
        // it is read from the answer and not from the form.
        resetInputValueFinancel();
        showAlertMessage(stringWithFormat("融资提交成功，合同号为：%@，\n请进入当日委托进行查询", set->toStringWithFieldName("contract_id").value_or("")),
            std::nullopt);
        frameStatus = kDoneStep;
        break;
    default:
        break;
    }
}

void RMQTFinanceViewController::takeFunders(KAVTCRS& set)
{
    m_dictionaryFinancer.clear();
    m_dictionaryDate.clear();
    std::vector<std::string> funders[2];
    std::vector<std::string> terms[2];
    // The cursor is put on the first record before reading, and an empty set skips the loop.
    for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
        const std::string market = set.toStringWithFieldName("market").value_or("");
        const std::string name = set.toStringWithFieldName("funder_name").value_or("");
        if (market == "0" || market == "1") {
            // The comparison serves as the index: false, for market "0", fills list 0 for
            // Shenzhen, and true fills list 1 for Shanghai. Rows of other markets add neither a
            // funder nor a term.
            funders[market == "1"].push_back(name);
            terms[market == "1"].push_back(set.toStringWithFieldName("srp_kind_days").value_or(""));
        }
        // Numbers are kept by name, since the label's text is what funderNumber has to look them
        // up with.
        m_dictionaryFinancerNo[name] = set.toStringWithFieldName("funder_no").value_or("");
    }
    // Funders and terms are sorted and thinned separately, so a position in one list says nothing
    // about the other.
    m_dictionaryFinancer["SZ"] = financeUniqueSorted(funders[0]);
    m_dictionaryFinancer["SH"] = financeUniqueSorted(funders[1]);
    m_dictionaryDate["SZ"] = financeUniqueSorted(terms[0]);
    m_dictionaryDate["SH"] = financeUniqueSorted(terms[1]);
}

void RMQTFinanceViewController::setInputValue(int index)
{
    // An index outside the list falls back to the first account.
    if (index < 0 || static_cast<size_t>(index) >= m_arrayStockHolder.size())
        index = 0;
    // The index and the label change together, because shareholderCode gives a code only while
    // they agree.
    m_stockHolderIndex = static_cast<size_t>(index);
    m_accountLabel->setText(m_arrayStockHolder[index]);
    const std::string key = financeMarketKey(m_arrayStockHolder[index]);
    // A key not yet in the map gets an empty list, so both pull-downs stay shut until a funders
    // answer brings entries for that market.
    m_arrayFinancer = m_dictionaryFinancer[key];
    m_arrayDate = m_dictionaryDate[key];
    // A market without funders or terms leaves its label empty, so no calculation or order names one.
    m_financerLabel->setText(m_arrayFinancer.empty() ? std::string() : m_arrayFinancer.front());
    m_dateLabel->setText(m_arrayDate.empty() ? std::string() : m_arrayDate.front());
}

void RMQTFinanceViewController::updateFincancelInfo()
{
    if (!m_bIfRequestSEC)
        return;
    frameStatus = kTrialStep;
    makeRequest();
}

// MARK: Stock

void RMQTFinanceViewController::showSearchController(UIButton*)
{
    Done();
    auto finder = RMQTStockFinderViewController::make();
    finder->setTitle("股票查询");
    finder->setDelegate(sharedAs<RMQTStockFinderViewControllerDelegate>());
    pushControllerOnMainNavigation(finder);
}

void RMQTFinanceViewController::selectStock(const std::shared_ptr<KAVStock>& stock)
{
    // The finder is popped only while it is the top page, so a choice that arrives otherwise does
    // not close another page.
    if (auto stack = KAVMainNavigation::navigationController();
        stack && dynamic_cast<RMQTStockFinderViewController*>(stack->topViewController().get()))
        stack->popViewControllerAnimated(true);
    // With no stock chosen the finder is closed and the form keeps its code.
    if (!stock)
        return;
    m_codeField->setText(stock->code());
    frameStatus = kLookupStep;
    makeRequest();
}

// MARK: Pull-downs

void RMQTFinanceViewController::openPullDown(std::shared_ptr<UIPickerView>& picker, int slot, int tag, bool hasRows)
{
    if (!hasRows)
        return;
    // Editing is ended first and the list opens 0.4 seconds later, so the two do not run at once.
    Done();
    std::weak_ptr<RMQTFinanceViewController> weak = sharedAs<RMQTFinanceViewController>();
    PerformRequest::performAfterDelay(weak, 0.4, [weak, &picker, slot, tag] {
        // The captured picker is a reference to a member of this form, so it may be touched only
        // after the weak pointer proves the form still exists.
        auto self = weak.lock();
        if (!self)
            return;
        openListPullDown(*self, picker, slot);
        // The picker members start out null and are filled by openListPullDown, so the tag can be
        // set only after that call.
        picker->setTag(tag);
    });
}

void RMQTFinanceViewController::showUserAccountList(UIButton*) { openPullDown(m_accountPicker, kFinanceAccountSlot, 100, !m_arrayStockHolder.empty()); }
void RMQTFinanceViewController::showFinancerList(UIButton*) { openPullDown(m_financerPicker, kFinanceFunderSlot, 200, !m_arrayFinancer.empty()); }
void RMQTFinanceViewController::showDateList(UIButton*) { openPullDown(m_datePicker, kFinanceTermSlot, 300, !m_arrayDate.empty()); }

const std::vector<std::string>* RMQTFinanceViewController::listOf(const UIPickerView& picker) const
{
    // Pickers are told apart by address. One that was never opened is still null and matches
    // nothing; an unknown picker gets zero rows and empty titles.
    if (&picker == m_accountPicker.get())
        return &m_arrayStockHolder;
    if (&picker == m_financerPicker.get())
        return &m_arrayFinancer;
    if (&picker == m_datePicker.get())
        return &m_arrayDate;
    return nullptr;
}

UIPickerView* RMQTFinanceViewController::pickerOfSlot(int slot) const
{
    switch (slot) {
    case kFinanceAccountSlot: return m_accountPicker.get();
    case kFinanceFunderSlot: return m_financerPicker.get();
    case kFinanceTermSlot: return m_datePicker.get();
    default: return nullptr;
    }
}

int RMQTFinanceViewController::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    auto* list = listOf(pickerView);
    return list ? static_cast<int>(list->size()) : 0;
}

std::string RMQTFinanceViewController::titleForRow(UIPickerView& pickerView, int row, int)
{
    auto* list = listOf(pickerView);
    return list ? financeRow(*list, row) : std::string();
}

void RMQTFinanceViewController::choicePickViewContent(int slot)
{
    auto* picker = pickerOfSlot(slot);
    // A pull-down that was never opened or has no rows changes no label. Past this test listOf
    // cannot return null, since both functions know the same three pickers.
    if (picker && picker->numberOfRowsInComponent(0) > 0) {
        int row = picker->selectedRowInComponent(0);
        const auto& list = *listOf(*picker);
        if (row < 0 || static_cast<size_t>(row) >= list.size())
            row = 0;
        if (slot == kFinanceAccountSlot)
            setInputValue(row);
        else
            (slot == kFinanceFunderSlot ? m_financerLabel : m_dateLabel)->setText(financeRow(list, row));
    }
    // The flag decides whether this sends anything; before the quantity is known the choice only
    // changes the form.
    updateFincancelInfo();
}

// MARK: Check box, reset, submit

void RMQTFinanceViewController::clickCheckedButton(UIButton*)
{
    m_bChecked = !m_bChecked;
    m_checkButton->setImage(UIImage::imageNamed(m_bChecked ? "search_list_checked2" : "search_list_unchecked2"), UIControlStateNormal);
}

void RMQTFinanceViewController::resetInputValueFinancel(UIButton*)
{
    m_stockHolderIndex = 0;
    m_accountLabel->setText(m_arrayStockHolder.empty() ? std::string() : m_arrayStockHolder.front());
    m_financerLabel->setText(m_arrayFinancer.empty() ? std::string() : m_arrayFinancer.front());
    m_dateLabel->setText(m_arrayDate.empty() ? std::string() : m_arrayDate.front());
    m_codeField->setText("");
    m_quantityField->setText("");
    m_amountField->setText("");
    // Tag 1008 is missing on purpose: it holds the fixed purpose text set in buildForm.
    for (int tag : { 1002, 1004, 1009, 1010, 1011, 1012, 1013, 1014, 1015 })
        valueLabel(tag)->setText("");
    m_strBackDate.clear();
    // The click handler flips the flag and sets the image, so starting from false leaves the box
    // ticked whatever it was before.
    m_bChecked = false;
    clickCheckedButton(nullptr);
}

void RMQTFinanceViewController::commitEventFinancel(UIButton*)
{
    Done();
    // The name label was written through Pledge::echo, so it is read through readBack before the
    // test for empty. A code whose lookup brought no name is refused here.
    const std::string name = Pledge::readBack(valueLabel(1002)->text());
    if (m_codeField->text().empty() || name.empty()) {
        showAlertMessage(kNoStock, std::nullopt);
        return;
    }
    const std::string& quantity = m_quantityField->text();
    // The number is tested as well as the text, so "0" and "000" are refused like an empty field.
    if (quantity.empty() || std::atoll(quantity.c_str()) == 0) {
        showAlertMessage(kNoQuantity, std::nullopt);
        return;
    }
    const std::string& amount = m_amountField->text();
    // An amount that is not a plain number is refused as an empty one: the order never carries other text.
    if (amount.empty() || !isValidNumberText(amount) || std::fabs(std::atof(amount.c_str())) < 0.000001) {
        showAlertMessage(kNoAmount, std::nullopt);
        return;
    }
    // Nothing is sent here. The alert's tag and button 1 lead alertViewClickedButtonAtIndex to the
    // order step.
    auto alert = std::make_shared<UIAlertView>("提示信息", "您是否要提交此股票质押初始交易申请？", sharedAs<UIAlertViewDelegate>(), "取消",
        std::vector<std::string> { "确定" });
    alert->setTag(kConfirmTag);
    alert->show();
}

// MARK: Keyboard

bool RMQTFinanceViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange, const std::string& replacement)
{
    // Code and quantity take digits only, so pasted text never reaches a request.
    if (&textField == m_codeField.get() || &textField == m_quantityField.get())
        return Pledge::isDigits(replacement);
    // The amount is let through as typed; commitEventFinancel tests it with isValidNumberText
    // before an order can be confirmed.
    return true;
}

void RMQTFinanceViewController::textFieldDidBeginEditing(UITextField& textField)
{
    // Both keyboard handlers depend on this pointer to know which field is concerned; while it is
    // null, keyboardWillShow does nothing.
    m_editing = &textField;
    // The extra key belongs to the code and quantity fields only, so it is taken away when editing
    // moves to the amount.
    if (&textField == m_amountField.get())
        m_keys->removeKey();
}

void RMQTFinanceViewController::Done(UIButton*)
{
    m_keys->endEditing({ m_codeField.get(), m_quantityField.get(), m_amountField.get() });
}

void RMQTFinanceViewController::keyboardWillShow()
{
    if (!m_editing)
        return;
    // The key appears a little later, so the condition is tested again then: editing may have
    // moved to the amount meanwhile.
    if (m_editing == m_codeField.get() || m_editing == m_quantityField.get())
        m_keys->showKeySoon([this] { return m_editing == m_codeField.get() || m_editing == m_quantityField.get(); });
    // The form is lifted for the quantity and amount, which lie at 180 and 250; the code field at
    // 40 stays where it is.
    if (m_editing == m_quantityField.get() || m_editing == m_amountField.get())
        m_keys->lift(true, 0.1);
}

void RMQTFinanceViewController::keyboardWillHide()
{
    // The field is remembered and the pointer cleared before Done ends editing, so a repeated call
    // finds no field and cannot start a second lookup.
    UITextField* edited = m_editing;
    m_editing = nullptr;
    Done();
    m_keys->lift(false, 0.1);
    if (edited == m_codeField.get()) {
        frameStatus = kLookupStep;
        makeRequest();
        // The trial is not asked for here, because it follows by itself from the lookup and the
        // quantity answer.
        return;
    }
    if (edited == m_quantityField.get()) {
        const int64_t available = std::atoll(Pledge::readBack(valueLabel(1004)->text()).c_str());
        // With 300 available, an entry of 500 is set back to 300 and the message shown. An empty
        // quantity label reads as 0, so a positive entry then becomes 0, which the submit refuses.
        if (std::atoll(m_quantityField->text().c_str()) > available) {
            m_quantityField->setText(std::to_string(available));
            showAlertMessage(kOverQuantity, std::nullopt);
            // Returning here means the reduced quantity does not start a trial by itself; the next
            // choice or closing of the keyboard does.
            return;
        }
    }
    // Reached after an accepted quantity, after the amount, and when no field was being edited;
    // the flag and the filled-in fields decide whether a trial goes out.
    updateFincancelInfo();
}
