/*
 * Extends the common order form with the counterparty's fields and appends them to the common
 * order request. A stock lookup starts from a typed code or from a report row and fills name,
 * quantity and price. An order first passes the base form's checks, which call back here for the
 * extra fields and the confirmation text, and after the user's consent `getPackages` builds the
 * request that `m_RTSOrder` names. `m_ViewType` must be settled before the view is built: the
 * holder field is created for type 1 alone, and the type 1 branches use it without a null test.
 */
#include "trade/NEEQ/NEEQDealEntrustViewController.h"

#include "network/KAVTCRS.h"
#include "platform/foundation/StringFormat.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/graphics/NSAttributedString.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "trade/kit/HKFormParts.h"
#include "trade/kit/HKListConventions.h"

// MARK: Set-up

CGRect NEEQDealEntrustViewController::formFrame(double width) const
{
    return CGRectMake(0, 40, width, UIScreen::mainScreen().bounds().size.height - 104);
}

void NEEQDealEntrustViewController::buildOwnRows(double w)
{
    // The base form creates the magnifier in `buildCommonRows`, so that must run before this
    // method.
    m_searchButton->addTarget(this, &NEEQDealEntrustViewController::showReportView, UIControlEventTouchUpInside);
    const bool mutual = m_ViewType == 1;
    makeHKRowLabel(*m_rootScollView, "对方席坐", 281);
    m_otherSeatText = makeField(CGRectMake(85, 281, w - 95, 38), "", UIKeyboardType::NumberPad);
    if (mutual) {
        makeHKRowLabel(*m_rootScollView, "对方股东号", 327)->setFrame(CGRectMake(10, 327, 90, 38));
        m_otherHolderText = makeField(CGRectMake(100, 327, w - 110, 38), "", UIKeyboardType::NumberPad);
    }
    const double conferRow = mutual ? 373 : 327;
    makeHKRowLabel(*m_rootScollView, "成交约定号", conferRow)->setFrame(CGRectMake(10, conferRow, 90, 38));
    m_dealConferNo = makeField(CGRectMake(100, conferRow, w - 110, 38), "", UIKeyboardType::NumberPad);

    const double screenHeight = UIScreen::mainScreen().bounds().size.height;
    const double formHeight = m_rootScollView->frame().size.height;
    // On low screens buttons anchored to the form's bottom would cover the last row. With a height
    // of 568 the form is 464 high and they would start at 409, while the mutual page's last row
    // ends at 411; so they go below that row, at 419, and the content grows by 15 to scroll.
    const bool under = screenHeight < 500 || (mutual && screenHeight < 600);
    const double top = under ? conferRow + 46 : formHeight - 55;
    addBottomButtons(w, top);
    double extra = 0;
    if (screenHeight < 500)
        extra = mutual ? 100 : 55;
    else if (screenHeight < 600 && mutual)
        extra = 15;
    m_rootScollView->setContentSize(CGSizeMake(0, formHeight + extra));
}

// MARK: The report list's row

void NEEQDealEntrustViewController::setTextValue(const ValueDictionary& values)
{
    auto text = [&](const char* key) { return values.textForKey(key); };
    // Asking for the view builds it if need be; before that the fields below are null.
    view();
    m_stockCode->setText(text("stkcode"));
    if (m_ViewType == 0) {
        m_otherSeatText->setText(text("seat_no"));
        m_dealConferNo->setText(text("confer_no"));
    }
    // Set here as well as in `viewDidAppear`, so this lookup does not depend on the page having
    // appeared first.
    encryptData = true;
    compressData = true;
    sendStep(kLookupStep);
}

void NEEQDealEntrustViewController::showReportView(UIButton*)
{
    endFormEditing();
    if (goToReportView)
        goToReportView();
}

// MARK: Appearing and leaving

void NEEQDealEntrustViewController::viewDidDisappear(bool animated)
{
    NEEQOrderForm::viewDidDisappear(animated);
    ResetInputValue();
}

// MARK: Requests

std::optional<std::string> NEEQDealEntrustViewController::getPackages()
{
    if (m_RTSOrder == kLookupStep)
        return lookupRequest();
    if (m_RTSOrder != kOrderStep)
        return std::nullopt;
    // The head also takes the confirmation latch, so an order request that did not come through
    // `sendStep` ends here, before the page's own fields are read.
    auto head = orderRequestHead();
    auto seat = fieldValue(*m_otherSeatText);
    auto confer = fieldValue(*m_dealConferNo);
    if (!head || !seat || !confer)
        return std::nullopt;
    std::string text = *head + "&oppo_seatno=" + *seat + "&confer_no=" + *confer;
    if (m_ViewType == 1) {
        auto holder = fieldValue(*m_otherHolderText);
        if (!holder)
            return std::nullopt;
        text += "&oppo_stkaccount=" + *holder + "&entrust_prop=e";
    } else {
        text += "&entrust_prop=c";
    }
    return text + hkSessionTail();
}

void NEEQDealEntrustViewController::lookupAnswer(KAVTCRS& set)
{
    // A code the server does not know leaves the form as it was, without a word.
    if (set.isError())
        return;
    m_stockNameTextLabel->setText(" " + set.toStringWithFieldName("stkname").value_or(""));
    m_maxNum->setText(" " + set.toStringWithFieldName("num").value_or(""));
    // The looked-up price replaces whatever stood in the price field; the quantity stays as typed.
    m_stockPriceText->setText(set.toStringWithFieldName("price").value_or(""));
}

// MARK: Order

std::optional<std::string> NEEQDealEntrustViewController::ownGap() const
{
    // Asked after the common fields have passed; the first gap found is the one shown.
    if (m_dealConferNo->text().empty())
        return std::string("成交约定号不能为空!");
    if (m_otherSeatText->text().empty())
        return std::string("对方席坐不能为空!");
    if (m_ViewType == 1 && m_otherHolderText->text().empty())
        return std::string("对方股东号不能为空!");
    return std::nullopt;
}

std::vector<const UITextField*> NEEQDealEntrustViewController::ownOrderFields() const
{
    // The base form tests these for characters a request cannot carry and tells the user before
    // the dialog, whereas `getPackages` would just return nothing. The holder field is left out
    // when it was not built.
    std::vector<const UITextField*> fields { m_otherSeatText.get(), m_dealConferNo.get() };
    if (m_otherHolderText)
        fields.push_back(m_otherHolderText.get());
    return fields;
}

std::string NEEQDealEntrustViewController::confirmationTail() const
{
    std::string tail = stringWithFormat("对方席坐：%@\n", m_otherSeatText->text());
    if (m_ViewType == 1)
        tail += stringWithFormat("对方股东号：%@\n", m_otherHolderText->text());
    return tail + stringWithFormat("成交约定号：%@\n", m_dealConferNo->text());
}

void NEEQDealEntrustViewController::ResetInputValue()
{
    // Also reached from the base form after an accepted order, since the call there is virtual, so
    // the counterparty's data does not carry over to the next order.
    NEEQOrderForm::ResetInputValue();
    for (auto* field : { m_otherSeatText.get(), m_otherHolderText.get(), m_dealConferNo.get() }) {
        if (field)
            field->setText("");
    }
}

// MARK: Keyboard

bool NEEQDealEntrustViewController::doneKeyFor(const UITextField& field) const
{
    // These fields use the number pad, which has no return key of its own to close it.
    return NEEQOrderForm::doneKeyFor(field) || &field == m_otherSeatText.get() || &field == m_otherHolderText.get()
        || &field == m_dealConferNo.get();
}

bool NEEQDealEntrustViewController::shouldChangeCharactersInRange(UITextField& textField, NSRange range, const std::string& replacement)
{
    if (&textField != m_dealConferNo.get())
        return true;
    // Deleting is always possible; typing stops at the limit.
    const size_t length = utf16Length(textField.text());
    // Counts UTF-16 units, as NSRange does. With a limit of 6, replacing two of "123456" by "7"
    // gives 6 - 2 + 1 = 5 and is accepted; one more digit without a selection gives 7 and is
    // refused. The `min` keeps the unsigned subtraction from wrapping when the range is longer
    // than the text.
    const size_t after = length - std::min<size_t>(range.length, length) + utf16Length(replacement);
    return replacement.empty() || after <= conferNoLimit();
}
