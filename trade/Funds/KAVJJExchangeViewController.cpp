/*
 * Runs the form that converts shares of a held fund into another fund. Requests and answers share
 * one channel: m_doTradeNow marks an order, and otherwise frameStatus tells the holdings request
 * (0) from the look-up of the target code (1). The holdings answer fills the source fund and its
 * convertible shares and moves frameStatus on to 1. An accepted order asks for the holdings again,
 * so the share count is brought up to date.
 */
#include "trade/Funds/KAVJJExchangeViewController.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVTextField.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>

void KAVJJExchangeViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    encryptData = true;
    compressData = true;
    removeToolbarForContent();
    contentView->setBackgroundColor(UIColor::rgb255(246, 246, 246));
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const bool tall = UIScreen::mainScreen().bounds().size.height > 480;

    // The second argument is the form row the drop-down sits in, 0 here and 4 for the mode below.
    // chooseRow tests for the same numbers, so moving a row means changing both.
    TradeChooserBox fund = makeDropDown(screenWidth - 100, 0);
    m_fundName = fund.label;
    m_fundCode = makeShownLabel();
    m_newFundCode = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 164, 38), 6, "输入转入基金代码", UIKeyboardType::NumberPad);
    m_newFundCode->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    m_newFundName = makeShownLabel();
    m_numOfChange = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 164, 38), 10, "单位 : 份", UIKeyboardType::NumbersAndPunctuation);
    m_numOfChange->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    // A plain pointer to the field owned by m_numOfChange, which has to stay in place as long as
    // this is set.
    m_liftingField = m_numOfChange.get();
    m_keyboardLift = 150;
    m_numCanUsed = std::make_shared<UILabel>(CGRectMake(0, 0, 100, 38));
    m_numCanUsed->setTextAlignment(NSTextAlignmentCenter);
    m_numCanUsed->setBackgroundColor(UIColor::clearColor());
    TradeChooserBox mode = makeDropDown(screenWidth - 100, 4);
    m_typeLabel = mode.label;
    // The label is also the stored choice: buildRequestString works out the mode from its text, so
    // it must start with an entry of m_typeArray.
    m_typeLabel->setText(m_typeArray[0]);

    buildForm(contentView->bounds(), {
        { "   基金名称", fund.view }, { "   转出代码", m_fundCode }, { "   转入代码", m_newFundCode }, { "转基金名称", m_newFundName },
        { "   巨额方式", mode.view }, { "   转换份数", m_numOfChange }, { "            最大可转(份):", m_numCanUsed }, { "", nullptr, 100 } },
        85, screenWidth - 105);
    myTableView()->setBackgroundColor(UIColor::whiteColor());
    // Screens of up to 480 points pass 7, the index of the blank last row of the eight above;
    // taller ones pass no row.
    addButtons(tall ? std::nullopt : std::optional<size_t>(7), 45, true, tall ? "yellow" : "button_red_short");

    // The first request has to be the one for the holdings.
    frameStatus = 0;
    willRequestDidLoad = true;
}

// MARK: Requests

std::optional<std::string> KAVJJExchangeViewController::buildRequestString()
{
    const std::string target = m_newFundCode->getText();
    if (m_doTradeNow) {
        // The order is read from the form when the request is built, so the fields must still hold
        // the confirmed values at that moment.
        const std::string source = m_fundCode->text();
        if (target.empty() || source.empty()) {
            alert(target.empty() ? kEnterCode : kChooseFund);
            endOrder();
            return std::nullopt;
        }
        // The mode is sent as its position in m_typeArray: the first text gives 0, the second 1.
        // Reordering the array therefore changes what is sent.
        const auto index = std::find(m_typeArray.begin(), m_typeArray.end(), m_typeLabel->text()) - m_typeArray.begin();
        return orderRequest(38, "&ofcode=" + plainParameterValue(source) + "&trans_amount=" + plainParameterValue(m_numOfChange->getText())
                + "&otherofcode=" + plainParameterValue(target) + "&redeemtype=" + std::to_string(index));
    }
    if (frameStatus == 0)
        return makeTradeRequestString(41);
    // The target code must be acceptable as a request parameter; if it is not, the user is told
    // and nothing is sent.
    auto code = requestParameterValue(target);
    if (!code) {
        alert(kIllegalParameterMessage);
        return std::nullopt;
    }
    return makeTradeRequestString(50) + "&ofcode=" + *code;
}

// MARK: Answers

void KAVJJExchangeViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = answerSets(data);
    if (m_doTradeNow) {
        // A refused order changes nothing in the form. After an accepted one, the holdings are
        // fetched again because the convertible shares may differ now.
        if (orderAnswered(sets)) {
            alert(kDone);
            askHoldingsAgain();
        }
        return;
    }
    if (frameStatus == 0)
        holdingsAnswer(sets);
    else
        targetAnswer(sets);
}

void KAVJJExchangeViewController::holdingsAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // An answer without error and without rows ends silently, and frameStatus stays 0, as it does
    // after an error.
    if (sets.empty() || (!sets[0]->isError() && sets[0]->rowsAffected() == 0))
        return;
    auto set = sets[0];
    if (set->isError()) {
        alert(set->getError().value_or(""));
        return;
    }
    // From here on, requests outside an order are look-ups of the target fund.
    frameStatus = 1;
    // Gives the texts for the fund picker; choicePickViewContent later takes the chosen row from
    // the stored holdings.
    m_myFunds = keepHoldings(set);
    // Asked again, the holdings keep the fund shown before, with what can be converted of it now.
    set->moveToIndex(holdingRow(*set, m_fundCode->text(), 0));
    showHolding(*set);
}

void KAVJJExchangeViewController::targetAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    // The error is tested before the row count, so a refusal shows the server's own text and not
    // the message for an unknown fund.
    if (!sets.empty() && sets[0]->isError()) {
        alert(sets[0]->getError().value_or(""));
        return;
    }
    if (sets.empty() || sets[0]->rowsAffected() == 0) {
        alert(kUnknownFund);
        return;
    }
    sets[0]->moveToIndex(0);
    m_newFundName->setText(text(*sets[0], "ofname"));
}

// Reads the set's current row, so callers move to the wanted one first. Code, name and shares are
// written together so that they always describe the same holding.
void KAVJJExchangeViewController::showHolding(const KAVTCRS& set)
{
    m_fundCode->setText(text(set, "ofcode"));
    m_fundName->setText(text(set, "ofname"));
    m_numCanUsed->setText(text(set, "ofavl") + "份");
}

void KAVJJExchangeViewController::myTextField(KAVTextField& field, size_t)
{
    if (&field != m_newFundCode.get())
        return;
    // Set here as well, because the code can be complete before the holdings have arrived, and
    // with 0 the request would ask for the holdings instead.
    frameStatus = 1;
    makeRequest();
}

// MARK: Choosing

void KAVJJExchangeViewController::chooseRow(int row)
{
    // Without holdings there is nothing to open, so the user gets a message. Slot 1 stands for the
    // funds and slot 2 for the mode, as choicePickViewContent expects.
    if (row == 0) {
        if (m_myFunds.empty())
            alert(kNoFunds);
        else
            openPicker(1, 0, m_myFunds, m_fundName->text());
    } else if (row == 4) {
        openPicker(2, 4, m_typeArray, m_typeLabel->text());
    }
}

void KAVJJExchangeViewController::choicePickViewContent(int slot)
{
    // No picked row means no change to the form.
    auto row = pickedRow(slot);
    if (!row)
        return;
    if (slot == 2) {
        m_typeLabel->setText(m_typeArray[size_t(*row)]);
        return;
    }
    auto stored = storedHoldings();
    // The row was picked from m_myFunds but is read from the stored set, so it is checked against
    // that set's own row count.
    if (slot != 1 || !stored || *row >= stored->rowsAffected())
        return;
    stored->moveToIndex(*row);
    showHolding(*stored);
}

// MARK: Confirmation

void KAVJJExchangeViewController::onCommandOK()
{
    // Ignores a repeated press while an order is under way and the network indicator is showing.
    if (m_doTradeNow && UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    const std::string target = m_newFundCode->getText();
    const std::string shares = m_numOfChange->getText();
    if (target.empty()) {
        alert(kEnterCode);
        return;
    }
    // The source code comes from a chosen holding and cannot be typed, so an empty one means that
    // no fund has been chosen.
    if (m_fundCode->text().empty()) {
        alert(kChooseFund);
        return;
    }
    // The share count must be a number and also keep to the decimals allowed for funds; an empty
    // field has no check of its own before this.
    if (!isValidNumberText(shares) || !TypedNumber::isWellTyped(shares, TypedNumber::kFundDecimals)) {
        alert(kBadShares);
        return;
    }
    showOrderSheet("交易类型：基金转换 \n转出代码：" + m_fundCode->text() + "\n转出名称：" + m_fundName->text() + "\n转入代码：" + target
        + "\n转入名称：" + m_newFundName->text() + "\n转换份额：" + shares + "\n");
}

// Puts the mode back to the first entry rather than emptying it, because the request needs a text
// found in m_typeArray. With the source code empty, onCommandOK asks for a fund to be chosen
// before another order.
void KAVJJExchangeViewController::Reset()
{
    m_fundCode->setText("");
    m_newFundCode->setText("");
    m_newFundName->setText("");
    m_numCanUsed->setText("");
    m_numOfChange->setText("");
    m_typeLabel->setText(m_typeArray[0]);
}
