/*
 * Builds a four-row form and feeds it from one record set: the holdings answer becomes the
 * picker's name list, goes into the shared store, and fills the labels from its first row.
 * m_doTradeNow decides both what a request asks for and how its answer is read. A picked row
 * number is used directly on the stored set, which works because the names were listed in row
 * order. The order is composed from the label texts at the moment of sending.
 */
#include "trade/Funds/KAVJJFHViewController.h"

#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/TradeRequestPrefix.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>

void KAVJJFHViewController::viewWillDidLoad()
{
    m_flagForTradeTimeOut = 1;
    encryptData = true;
    willRequestDidLoad = false;
    removeToolbarForContent();
    contentView->setBackgroundColor(UIColor::whiteColor());
    const double screenWidth = UIScreen::mainScreen().bounds().size.width;

    TradeChooserBox fund = makeDropDown(screenWidth - 100, 0);
    m_fundName = fund.label;
    m_fundName->setText(kNoFundYet);
    m_fundCode = makeShownLabel();
    m_fundPrice = makeShownLabel();
    TradeChooserBox method = makeDropDown(screenWidth - 100, 3);
    m_fundFH = method.label;
    m_fundFH->setText(m_fenHongData[0]);

    buildForm(CGRectMake(0, 0, contentView->bounds().size.width, 240),
        { { "   基金名称", fund.view }, { "   基金代码", m_fundCode }, { "   基金净值", m_fundPrice }, { "   分红方式", method.view } }, 80,
        screenWidth - 100);
    myTableView()->setScrollEnabled(false);
    addButtons(std::nullopt, 45, true, "button_red_short");
}

// MARK: Requests

std::optional<std::string> KAVJJFHViewController::buildRequestString()
{
    if (m_doTradeNow) {
        // The position in the list is the value sent: "红利转投" gives dividendmethod=0 and "现金分红"
        // gives 1, so reordering m_fenHongData would change the orders.
        const auto index = std::find(m_fenHongData.begin(), m_fenHongData.end(), m_fundFH->text()) - m_fenHongData.begin();
        return orderRequest(39, "&ofcode=" + plainParameterValue(m_fundCode->text()) + "&dividendmethod=" + std::to_string(index));
    }
    return makeTradeRequestString(41);
}

// MARK: Answers

void KAVJJFHViewController::parsResponseWithData(const Bytes& data, int)
{
    auto sets = answerSets(data);
    if (m_doTradeNow) {
        // orderAnswered shows its own message for a refused or odd answer, so only success is
        // announced here.
        if (orderAnswered(sets))
            alert(kDone);
        return;
    }
    holdingsAnswer(sets);
}

void KAVJJFHViewController::holdingsAnswer(const std::vector<std::shared_ptr<KAVTCRS>>& sets)
{
    if (sets.empty())
        return;
    auto set = sets[0];
    if (set->isError()) {
        alert(set->getError().value_or(""));
        return;
    }
    if (set->rowsAffected() == 0) {
        alert(kNoHoldings);
        return;
    }
    m_myFundsdata = keepHoldings(set);
    showHolding(*set);
}

void KAVJJFHViewController::showHolding(const KAVTCRS& set)
{
    m_fundName->setText(text(set, "ofname"));
    m_fundCode->setText(text(set, "ofcode"));
    m_fundPrice->setText(text(set, "nav"));
}

// MARK: Choosing

void KAVJJFHViewController::chooseRow(int row)
{
    if (row == 0) {
        if (m_myFundsdata.empty())
            alert(kNoFunds);
        else
            openPicker(1, 0, m_myFundsdata, m_fundName->text());
    } else if (row == 3) {
        // The tag 3 makes pickerList return the methods, as only tag 0 means the holdings; the
        // slot 2 comes back in choicePickViewContent.
        openPicker(2, 3, m_fenHongData, m_fundFH->text());
    }
}

void KAVJJFHViewController::choicePickViewContent(int slot)
{
    m_doTradeNow = false;
    auto row = pickedRow(slot);
    if (!row)
        return;
    if (slot == 2) {
        m_fundFH->setText(m_fenHongData[size_t(*row)]);
        return;
    }
    auto stored = storedHoldings();
    // The stored set may be absent or shorter than the name list, so the row is checked against
    // the set itself: with 3 rows, row 3 is refused.
    if (slot != 1 || !stored || *row >= stored->rowsAffected())
        return;
    stored->moveToIndex(*row);
    showHolding(*stored);
}

// MARK: Confirmation

void KAVJJFHViewController::onCommandOK()
{
    if (m_doTradeNow && UIApplication::sharedApplication().isNetworkActivityIndicatorVisible())
        return;
    if (m_fundCode->text().empty()) {
        alert(kChooseFund);
        return;
    }
    showOrderSheet("交易类型：分红设置 \n基金代码：" + m_fundCode->text() + "\n基金名称：" + m_fundName->text() + "\n分红方式：" + m_fundFH->text() + "\n");
}

void KAVJJFHViewController::Reset()
{
    // The name stays in its label; the emptied code is what makes onCommandOK refuse until a
    // holding is shown again.
    m_fundCode->setText("");
    m_fundPrice->setText("");
    m_fundFH->setText(m_fenHongData[0]);
}
