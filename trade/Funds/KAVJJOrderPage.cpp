/*
 * Carries what fund order pages share: a form of rows, pickers over string lists, the kept
 * holdings and orders that go out once. A confirmed sheet leads to beginOrder, which marks the
 * order and arms m_orderLatch; the page's buildRequestString calls orderRequest, which spends the
 * latch. orderAnswered or requestErrorWithError then clears the marks. buildForm must run before
 * addButtons when the buttons sit in a row, because they are placed into m_rows. For pickers, the
 * tag selects the list and the slot tells which choice was made.
 */
#include "trade/Funds/KAVJJOrderPage.h"

#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/KAVRZRQForm.h"
#include "uikit/DisplayCell.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>

namespace {

constexpr const char* kFormCellIdentifier = "KAVJJOrderPageCell";

}

void KAVJJOrderPage::requestErrorWithError(const NSError& error)
{
    // Cleared before the base class reacts: with the flag left set, the next request would be
    // built as an order and be refused by the spent latch.
    m_doTradeNow = false;
    noTryRequest = false;
    KAVViewControllers::requestErrorWithError(error);
}

void KAVJJOrderPage::actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int buttonIndex)
{
    m_sheet = nullptr;
    if (!actionSheet || buttonIndex == actionSheet->cancelButtonIndex()) {
        m_doTradeNow = false;
        return;
    }
    beginOrder();
}

// MARK: The form

void KAVJJOrderPage::buildForm(const CGRect& frame, std::vector<FormRow> rows, double valueX, double valueWidth)
{
    // The table's callbacks read the rows and the value width, so these are stored before the
    // table is added.
    m_rows = std::move(rows);
    m_valueX = valueX;
    m_valueWidth = valueWidth;
    m_myTableView = KAVRZRQForm::addTable(*contentView, frame, sharedAs<UITableViewDelegate>(), sharedAs<UITableViewDataSource>());
    m_myTableView->setBackgroundColor(UIColor::clearColor());
}

// Places both buttons either at the bottom of the content view or inside a form row. inRow is used
// as an index without a check, so it must name a row already passed to buildForm.
void KAVJJOrderPage::addButtons(std::optional<size_t> inRow, double height, bool confirmAtRight, const std::string& confirmImage)
{
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const double width = (screenWidth - 50) / 2;
    double y = 5;
    // For buttons 45 high this leaves 50 free below them: a content height of 400 gives y = 305,
    // and they end at 350.
    if (!inRow)
        y = contentView->bounds().size.height - 50 - 45;
    const double confirmX = confirmAtRight ? screenWidth - 20 - width : 20 + width + 10;
    m_resetButton = makeTradeFormButton("重 置", CGRectMake(20, y, width, height), false);
    m_resetButton->addTarget(this, &KAVJJOrderPage::resetTapped, UIControlEventTouchUpInside);
    m_confirmButton = makeTradeFormButton("确 定", CGRectMake(confirmX, y, width, height), true);
    m_confirmButton->setBackgroundImage(UIImage::imageNamed(confirmImage), UIControlStateNormal);
    m_confirmButton->setBackgroundImage(UIImage::imageNamed(confirmImage + "_pressed"), UIControlStateHighlighted);
    m_confirmButton->addTarget(this, &KAVJJOrderPage::confirmTapped, UIControlEventTouchUpInside);
    if (!inRow) {
        contentView->addSubview(m_resetButton);
        contentView->addSubview(m_confirmButton);
        return;
    }
    // The row hosts a view as wide as the form, so the buttons keep their x.
    m_buttonRowView = std::make_shared<UIView>(CGRectMake(0, 0, screenWidth - 8, m_rows[*inRow].height));
    m_buttonRowView->setBackgroundColor(UIColor::clearColor());
    m_buttonRowView->addSubview(m_resetButton);
    m_buttonRowView->addSubview(m_confirmButton);
    // The row gets its view after the table was made, hence the reload below. m_buttonRow lets
    // cellForRowAtIndexPath tell this row from those with a value.
    m_rows[*inRow].view = m_buttonRowView;
    m_buttonRow = inRow;
    if (m_myTableView)
        m_myTableView->reloadData();
}

double KAVJJOrderPage::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath)
{
    // A row outside m_rows gets 50, the same height cellForRowAtIndexPath gives its cell.
    return indexPath.row >= 0 && size_t(indexPath.row) < m_rows.size() ? m_rows[size_t(indexPath.row)].height : 50;
}

std::shared_ptr<UITableViewCell> KAVJJOrderPage::cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath)
{
    // A negative row is read as row 0; cast directly, -1 would become a huge index.
    const size_t row = size_t(std::max(0, indexPath.row));
    const double height = row < m_rows.size() ? m_rows[row].height : 50;
    auto cell = std::make_shared<DisplayCell>(CGRectMake(0, 0, tableView.bounds().size.width, height), kFormCellIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(UIColor::clearColor());
    if (row >= m_rows.size())
        return cell;
    cell->nameLabel()->setText(m_rows[row].title);
    cell->nameLabel()->setFont(getDefaultFont());
    if (auto& value = m_rows[row].view) {
        // Value views are set to the common column width and keep their own height. The button row
        // is left out, because narrowing it would cut into the place of the right button.
        if (!m_buttonRow || *m_buttonRow != row) {
            CGRect frame = value->frame();
            frame.size.width = m_valueWidth;
            value->setFrame(frame);
        }
        cell->setView(value);
    }
    return cell;
}

std::shared_ptr<RMQTCustomLabel> KAVJJOrderPage::makeShownLabel()
{
    auto label = std::make_shared<RMQTCustomLabel>(CGRectMake(0, 0, 100, 38));
    label->setContentOffset(UIEdgeInsetsMake(0, 5, 0, 5));
    label->setTextAlignment(NSTextAlignmentLeft);
    label->setFont(getDefaultFont());
    label->setBackgroundColor(UIColor::clearColor());
    return label;
}

TradeChooserBox KAVJJOrderPage::makeDropDown(double width, int row)
{
    TradeChooserBox box = makeTradeChooserBox(CGRectMake(0, 0, width, 38), UIColor::blackColor(), UIFont::systemFontOfSize(16));
    // The tag carries the form row, so one handler can serve the drop-downs of different rows.
    box.button->setTag(row);
    box.button->addTarget(this, &KAVJJOrderPage::dropDownTapped, UIControlEventTouchUpInside);
    return box;
}

// MARK: Orders and answers

void KAVJJOrderPage::beginOrder()
{
    // Flag and latch come before makeRequest, since building the request reads the one and spends
    // the other.
    m_doTradeNow = true;
    m_orderLatch.arm();
    makeRequest();
}

std::optional<std::string> KAVJJOrderPage::orderRequest(int subFunction, const std::string& tail)
{
    // One arming allows one order. If the request is built again after that, the order ends here
    // and no request is returned.
    if (!m_orderLatch.take(kUnconfirmed)) {
        endOrder();
        return std::nullopt;
    }
    // Set only when an order is about to leave; endOrder takes it back, so later holdings requests
    // do not inherit it.
    noTryRequest = true;
    return makeTradeRequestString(subFunction) + tail;
}

void KAVJJOrderPage::endOrder()
{
    m_doTradeNow = false;
    noTryRequest = false;
}

std::vector<std::shared_ptr<KAVTCRS>> KAVJJOrderPage::answerSets(const Bytes& data)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(data);
    // A set without columns carries nothing: such an answer holds no record set.
    std::erase_if(sets, [](const std::shared_ptr<KAVTCRS>& set) { return set->fieldCount() == 0; });
    return sets;
}

bool KAVJJOrderPage::orderAnswered(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // Ended before the answer is judged, so success and failure alike leave the page out of order
    // mode. After an accepted order the caller can then use askHoldingsAgain, which does nothing
    // while m_doTradeNow is set.
    endOrder();
    if (sets.empty()) {
        alert(kOddAnswer);
        return false;
    }
    if (sets.front()->isError()) {
        alert(sets.front()->getError().value_or(""));
        return false;
    }
    return true;
}

void KAVJJOrderPage::showOrderSheet(const std::string& title)
{
    m_sheet = KAVRZRQConfirm::showSheet(title, sharedAs<UIActionSheetDelegate>(), contentView.get(), kSheetTag);
}

void KAVJJOrderPage::alert(const std::string& text)
{
    showAlertMessage(text, std::nullopt);
}

std::string KAVJJOrderPage::text(const KAVTCRS& set, const char* field)
{
    // Reads the row the set's cursor stands on, so the caller moves it first; a field without a
    // value gives an empty text.
    return set.toStringWithFieldName(field).value_or("");
}

// MARK: Holdings and pickers

std::vector<std::string> KAVJJOrderPage::keepHoldings(const std::shared_ptr<KAVTCRS>& set)
{
    // Each row adds a name, even an empty one, so that an index in this list is also the row in
    // the set.
    std::vector<std::string> names;
    for (int row = 0; row < set->rowsAffected(); ++row) {
        set->moveToIndex(row);
        names.push_back(text(*set, "ofname"));
    }
    // The loop ends on the last row; the cursor goes back so that a reader who does not move it
    // gets the first holding.
    set->moveToIndex(0);
    KAVParamter::shareParamter().setObject(set, kFundsYouHave);
    return names;
}

int KAVJJOrderPage::holdingRow(KAVTCRS& set, const std::string& code, int fallback)
{
    // Finds a holding by its code, since its row can differ in a new answer. An empty or unknown
    // code gives the fallback if it is a row of the set, else 0: fallback 2 stays 2 with 3 rows
    // and becomes 0 with 2. An empty set also gives 0. The search moves the cursor, so the caller
    // must move it to the returned row.
    for (int row = 0; !code.empty() && row < set.rowsAffected(); ++row) {
        set.moveToIndex(row);
        if (text(set, "ofcode") == code)
            return row;
    }
    return fallback >= 0 && fallback < set.rowsAffected() ? fallback : 0;
}

void KAVJJOrderPage::askHoldingsAgain()
{
    // During an order this request would be built as an order too, not as a question for the
    // holdings.
    if (m_doTradeNow)
        return;
    frameStatus = 0;
    makeRequest();
}

std::shared_ptr<KAVTCRS> KAVJJOrderPage::storedHoldings()
{
    return KAVParamter::shareParamter().getObjectForKey<KAVTCRS>(kFundsYouHave);
}

void KAVJJOrderPage::openPicker(int slot, int tag, const std::vector<std::string>& list, const std::string& shown)
{
    auto found = std::find(list.begin(), list.end(), shown);
    // A text that is not in the list is passed on as -2, which is no row; of equal names the first
    // one counts.
    const int row = found == list.end() ? -2 : static_cast<int>(found - list.begin());
    // A picker panel opens without the keyboard over it.
    if (m_liftingField)
        m_liftingField->resignFirstResponder();
    InitContentOfPullDown(slot, tag, nullptr, 44, row);
}

std::optional<int> KAVJJOrderPage::pickedRow(int slot)
{
    auto picker = listPicker(slot);
    // An empty list has to leave here, because the clamp below needs an upper bound of at least 0.
    // With 3 rows a selection of -1 becomes 0 and one of 5 becomes 2.
    if (!picker || numberOfRowsInComponent(*picker, 0) <= 0)
        return std::nullopt;
    return std::clamp(picker->selectedRowInComponent(0), 0, numberOfRowsInComponent(*picker, 0) - 1);
}

int KAVJJOrderPage::numberOfRowsInComponent(UIPickerView& pickerView, int)
{
    return static_cast<int>(pickerList(pickerView.tag()).size());
}

std::string KAVJJOrderPage::titleForRow(UIPickerView& pickerView, int row, int)
{
    const auto& list = pickerList(pickerView.tag());
    // Count and titles come from the same list, chosen by the picker's tag; a row beyond it has an
    // empty title.
    return row >= 0 && size_t(row) < list.size() ? list[size_t(row)] : std::string();
}

// MARK: Keyboard

bool KAVJJOrderPage::myTextFieldWillShowKeyboard(KAVTextField& field)
{
    // m_lifted lets the view rise once even if the keyboard is announced repeatedly; fields other
    // than m_liftingField do not move it.
    if (&field == m_liftingField && m_keyboardLift > 0 && !m_lifted) {
        m_lifted = true;
        setViewMovedUp(true, m_keyboardLift);
    }
    return true;
}

void KAVJJOrderPage::myTextFieldDidHideKeyboard(KAVTextField& field)
{
    // Lowers only what was raised, and by the same amount, so m_keyboardLift must not change while
    // the view is up.
    if (&field == m_liftingField && m_lifted) {
        m_lifted = false;
        setViewMovedUp(false, m_keyboardLift);
    }
}
