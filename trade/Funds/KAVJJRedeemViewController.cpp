/*
 * Builds the redemption form, fills it from one holding and turns the typed shares into an order.
 * One request builder and one answer handler serve two kinds of traffic: m_doTradeNow selects the
 * order, otherwise frameStatus 0 selects the holdings query, and 1 means holdings are already
 * shown. Picking a fund sets frameStatus back to 0 and asks again. The shown fund code and the row
 * m_m_mun carry the choice across that reload.
 */
#include "trade/Funds/KAVJJRedeemViewController.h"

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

void KAVJJRedeemViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    m_m_mun = 0;
    encryptData = true;
    compressData = true;
    removeToolbarForContent();
    contentView->setBackgroundColor(UIColor::rgb255(246, 246, 246));
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;
    const bool tall = UIScreen::mainScreen().bounds().size.height > 480;

    // The last argument is the row's index in the form built below and comes back in chooseRow: 0
    // for the fund, 6 for the mode. Moving a row means changing it in all three places.
    TradeChooserBox fund = makeDropDown(screenWidth - 94, 0);
    m_fundName = fund.label;
    m_fundCode = makeShownLabel();
    m_fundCode->setTextColor(UIColor::grayColor());
    m_fundStatus = makeShownLabel();
    m_fundPrice = makeShownLabel();
    m_numCanUsed = makeShownLabel();
    m_redeemNum = KAVTextField::TextFieldWithFrame(CGRectMake(0, 0, 164, 38), 10, "单位 : 份", UIKeyboardType::DecimalPad);
    m_redeemNum->setFieldDelegate(sharedAs<KAVTextFieldDelegate>());
    m_liftingField = m_redeemNum.get();
    m_keyboardLift = 100;
    TradeChooserBox mode = makeDropDown(screenWidth - 94, 6);
    m_typeLabel = mode.label;
    m_typeLabel->setText(m_typeArray[0]);

    buildForm(contentView->bounds(), {
        { "基金名称", fund.view }, { "基金代码", m_fundCode }, { "今日状态", m_fundStatus }, { "认购净值", m_fundPrice },
        { "赎回份额", m_redeemNum }, { "可赎份额", m_numCanUsed }, { "巨额方式", mode.view }, { "", nullptr, 100 } },
        54, screenWidth - 94);
    myTableView()->setBackgroundColor(UIColor::whiteColor());
    // Row 7 is the untitled, 100-point last row; on screens up to 480 points high it holds the
    // buttons, which otherwise go under the form.
    addButtons(tall ? std::nullopt : std::optional<size_t>(7), 45, true, tall ? "yellow" : "button_red_short");

    frameStatus = 0;
    willRequestDidLoad = true;
}

// MARK: Requests

std::optional<std::string> KAVJJRedeemViewController::buildRequestString()
{
    if (m_doTradeNow) {
        const std::string shares = m_redeemNum->getText();
        const std::string code = m_fundCode->text();
        // Checked again because the fields are read anew when the order is built, after the sheet.
        // endOrder leaves the submitted state, so the next request is not taken for an order.
        if (shares.empty() || code.empty()) {
            alert(shares.empty() ? kEnterRedeemShares : kChooseFund);
            endOrder();
            return std::nullopt;
        }
        // The order carries the mode's position, so the sequence of m_typeArray is part of the
        // request: "取消" sends 0, "顺延" sends 1.
        const auto index = std::find(m_typeArray.begin(), m_typeArray.end(), m_typeLabel->text()) - m_typeArray.begin();
        return orderRequest(36, "&ofcode=" + plainParameterValue(code) + "&amount=" + plainParameterValue(shares)
                + "&redeemtype=" + std::to_string(index));
    }
    if (frameStatus == 0)
        return makeTradeRequestString(41);
    // The holdings are shown: a visit of the tab asks nothing.
    return std::nullopt;
}

// MARK: Answers

void KAVJJRedeemViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = answerSets(data);
    if (m_doTradeNow) {
        // Only an accepted order empties what the user typed; a refused one stays to be corrected. The
        // fund stays chosen and its redeemable shares come again with the holdings.
        if (orderAnswered(sets)) {
            m_redeemNum->setText("");
            m_typeLabel->setText(m_typeArray[0]);
            alert(kDone);
            askHoldingsAgain();
        }
        // orderAnswered has already cleared the flag; without this return the order's answer could
        // go on to be read as holdings.
        return;
    }
    if (frameStatus == 0)
        holdingsAnswer(sets);
}

void KAVJJRedeemViewController::holdingsAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    if (sets.empty())
        return;
    auto set = sets[0];
    if (set->isError()) {
        alert(set->getError().value_or(""));
        return;
    }
    if (set->rowsAffected() == 0) {
        alert(kNoFunds);
        return;
    }
    // Reached only with usable rows. The returns above leave frameStatus at 0, so the next request
    // asks for the holdings again.
    frameStatus = 1;
    m_myFunds = keepHoldings(set);
    // Asked again, the holdings show the fund shown before wherever it now stands; holdings that shrank
    // past the row chosen before show their first one.
    set->moveToIndex(holdingRow(*set, m_fundCode->text(), m_m_mun));
    m_fundCode->setText(text(*set, "ofcode"));
    m_fundName->setText(text(*set, "ofname"));
    m_fundStatus->setText(text(*set, "status_name"));
    m_numCanUsed->setText(text(*set, "ofavl"));
    m_fundPrice->setText(text(*set, "nav"));
}

// MARK: Choosing

void KAVJJRedeemViewController::chooseRow(int row)
{
    if (row == 0) {
        if (m_myFunds.empty())
            alert(kNoFunds);
        else
            openPicker(1, 0, m_myFunds, m_fundName->text());
    } else if (row == 6) {
        openPicker(2, 6, m_typeArray, m_typeLabel->text());
    }
}

void KAVJJRedeemViewController::choicePickViewContent(int slot)
{
    auto row = pickedRow(slot);
    if (!row)
        return;
    if (slot == 2) {
        m_typeLabel->setText(m_typeArray[size_t(*row)]);
        return;
    }
    // The stored set is fetched afresh and may be absent or shorter than the list the picker
    // showed, hence the row check.
    auto stored = storedHoldings();
    if (slot != 1 || !stored || *row >= stored->rowsAffected())
        return;
    stored->moveToIndex(*row);
    // Row and code must be set before the request: holdingsAnswer looks for the code first and
    // falls back to the row. With row 2 chosen, its code gone and two rows left, row 0 is shown.
    m_m_mun = *row;
    m_fundName->setText(text(*stored, "ofname"));
    m_fundCode->setText(text(*stored, "ofcode"));
    // With frameStatus still 1, buildRequestString would return nothing and the form would not be
    // refilled.
    frameStatus = 0;
    makeRequest();
}

// MARK: Confirmation

void KAVJJRedeemViewController::onCommandOK()
{
    if (m_doTradeNow && UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    const std::string shares = m_redeemNum->getText();
    if (shares.empty() || !isValidNumberText(shares) || !TypedNumber::isWellTyped(shares, TypedNumber::kFundDecimals)) {
        alert(kEnterShares);
        return;
    }
    if (m_fundCode->text().empty()) {
        alert(kChooseFund);
        return;
    }
    showOrderSheet("交易类型：基金赎回 \n基金代码：" + m_fundCode->text() + "\n基金名称：" + m_fundName->text() + "\n赎回份额：" + shares + "\n");
}

void KAVJJRedeemViewController::Reset()
{
    // The emptied code also blocks ordering: onCommandOK refuses until a choice or a holdings
    // answer fills it again.
    for (auto* label : { &m_fundCode, &m_fundStatus, &m_fundPrice, &m_numCanUsed })
        (*label)->setText("");
    m_redeemNum->setText("");
    m_typeLabel->setText(m_typeArray[0]);
}
