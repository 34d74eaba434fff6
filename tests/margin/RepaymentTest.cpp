// Repaying the financing debt: selling a holding to repay (the holdings list, its form, the 完成 key)
// and repaying in cash, with their requests, checks and answers.
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIKeyboard.h"
#include "tests/margin/MarginFixture.h"
#include "trade/Margin/KAVRZRQMQHKSelectedViewController.h"
#include "trade/Margin/KAVRZRQMQHKTradeViewController.h"
#include "trade/Margin/KAVRZRQXJHKViewController.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "trade/kit/TypedNumber.h"
#include "uikit/KAVKeyboardDoneKey.h"
#include "uikit/RMQTCustomLabel.h"

namespace {

constexpr const char* kHoldingsLink = "rzrq_mqhk?tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&creditid=1";

class RepaymentTest : public MarginFixture {
protected:
    std::shared_ptr<KAVRZRQMQHKTradeViewController> openSellForm(int row)
    {
        sim().clearRequests();
        auto list = open<KAVRZRQMQHKSelectedViewController>(kHoldingsLink, [](KAVRZRQMQHKSelectedViewController& screen) {
            screen.setM_flagFor_Trade(6);
            screen.setM_flag_for_Name(1);
        });
        m_list = list;
        EXPECT_EQ(tradeRequests().size(), 1u);
        EXPECT_EQ(lastTradeData().rfind("sign=income&position=poststr&creditid=1&count=100&" + creditSession + "&", 0), 0u)
            << lastTradeData();
        sim().clearRequests();
        tapRow(*list, row);
        auto* form = dynamic_cast<KAVRZRQMQHKTradeViewController*>(harness.topScreen());
        return form ? form->sharedAs<KAVRZRQMQHKTradeViewController>() : nullptr;
    }
    void tapOK(const std::string& title = "确定")
    {
        auto button = harness.findButton(title);
        ASSERT_TRUE(button);
        harness.tap(*button);
        harness.runUntilIdle();
    }
    std::shared_ptr<KAVRZRQXJHKViewController> openCashRepayment()
    {
        sim().clearRequests();
        auto screen = std::make_shared<KAVRZRQXJHKViewController>();
        screen->setTitle("现金还款");
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    double creditCash()
    {
        return sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.cash[0].enable; });
    }
    double financingTotal()
    {
        double total = 0;
        for (auto& debt : credit().financingDebts())
            total += debt.amount;
        return total;
    }

    std::shared_ptr<KAVRZRQMQHKSelectedViewController> m_list;
};

TEST_F(RepaymentTest, SellToRepayFromTheHoldings)
{
    auto holding = creditHolding(1);
    auto form = openSellForm(1);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "卖券还款");
    const std::string secuid = sim().tradeBook().shareholderOf(true, holding.market);
    // The holding's texts, then the amount to repay.
    EXPECT_EQ(form->bossstock()->text(), secuid);
    EXPECT_EQ(form->stockcode()->text(), holding.code);
    // What may be sold: the day's open sale of the holding holds its shares back.
    EXPECT_EQ(form->maxselllable()->text(), std::to_string(sim().tradeBook().sellable(true, holding.code)) + "股");
    EXPECT_LT(sim().tradeBook().sellable(true, holding.code), holding.enable);
    EXPECT_EQ(form->matketEx(), holding.market);
    expectLastRequest(132, prefix(132) + "&stkcode=" + holding.code + "&moneytype=0&creditid=1");
    EXPECT_EQ(form->repayLabel()->text(), SimTextSet::money(financingTotal()) + "元");
    EXPECT_EQ(form->secuid(), secuid);
    harness.screenshot("margin-sell-to-repay-form");

    struct Case {
        const char* price;
        const char* quantity;
        const char* refusal;
    };
    const Case cases[] = {
        { "5", "100", nullptr }, { "5.5", "100", nullptr }, { "10.05", "100", nullptr }, { "0.5", "100", nullptr },
        { "0.05", "100", "股票价格有误！" }, { "0.50", "100", "股票价格有误！" }, { "05", "100", "股票价格有误！" },
        { "5.", "100", "股票价格有误！" }, { "", "100", "股票价格有误！" }, { "5", "", "股票数量为空！" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " / " + c.quantity);
        form->sellprice()->setText(c.price);
        form->sellnum()->setText(c.quantity);
        sim().clearRequests();
        tapOK();
        if (c.refusal) {
            EXPECT_EQ(alerts(), std::vector<std::string> { c.refusal });
            dismissAlerts();
        } else {
            EXPECT_EQ(sheetTitle(), "您确定要卖出" + form->stockname()->text() + "吗？\n证券代码：" + holding.code + " \n卖出价格：" + c.price
                    + " \n卖出数量：100 \n");
            answerSheet("取消");
        }
        EXPECT_TRUE(tradeRequests().empty());
    }

    // Sold at the day's lower limit, so that it deals at once at the best bid: the proceeds, less the
    // sale's fees, repay the debt; a second confirmation sends a second order.
    std::string lowest = SimTextSet::money(sim().tradeBook().stockOfCode(holding.code)->limitDown);
    while (lowest.back() == '0')
        lowest.pop_back();
    if (lowest.back() == '.')
        lowest.pop_back();
    double proceeds = 0;
    for (bool queued : { false, true }) {
        SCOPED_TRACE(queued);
        const double debt = financingTotal();
        credit().pendingOrderNumbers = queued;
        form->sellprice()->setText(lowest);
        form->sellnum()->setText("100");
        tapOK();
        answerSheet("确定");
        expectLastRequest(123, prefix(123) + "&market=" + holding.market + "&secuid=" + secuid + "&stkcode=" + holding.code
                + "&bsflag=2&price=" + lowest + "&qty=100&entrust_type=6&creditid=1");
        auto sold = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.back(); });
        EXPECT_EQ(sold.dealt, 100);
        proceeds = SimTradeBook::clearingOf(sold);
        EXPECT_GT(proceeds, 0);
        ASSERT_EQ(alerts().size(), 1u);
        if (queued)
            EXPECT_EQ(alerts()[0], KAVRZRQConfirm::kQueued);
        else
            EXPECT_EQ(alerts()[0].rfind(KAVRZRQConfirm::kSubmitted, 0), 0u);
        dismissAlerts();
        // The form stays as it was.
        EXPECT_EQ(form->sellnum()->text(), "100");
        EXPECT_NEAR(financingTotal(), debt - std::min(debt, proceeds), 0.001);
    }
}

TEST_F(RepaymentTest, SellFormAccountAmountAnswerAndDoneKey)
{
    // An amount answer without the amount field shows "元" alone.
    script(132, [] { return std::vector<RecordSetWriter> { textSet({ { "fundavl", "可用资金" } }, { { "1000.00" } }) }; });
    auto form = openSellForm(0);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->repayLabel()->text(), "元");
    sim().restoreStandardHandlers();

    // The account of the order follows the holding's market, found when the amount answer came.
    auto holding = creditHolding(0);
    EXPECT_EQ(form->secuid(), sim().tradeBook().shareholderOf(true, holding.market));

    // The 完成 key lies over the number pad of the quantity, not of the price; it ends the editing.
    ASSERT_TRUE(harness.tap(*form->sellnum()));
    harness.wait(0.3);
    EXPECT_TRUE(UIKeyboard::shared().isVisible());
    EXPECT_TRUE(form->doneKey().isShown());
    harness.screenshot("margin-sell-to-repay-done-key");
    ASSERT_TRUE(harness.tap(*form->doneKey().button()));
    harness.wait(0.5);
    EXPECT_FALSE(form->doneKey().isShown());
    EXPECT_FALSE(form->sellnum()->isFirstResponder());
    ASSERT_TRUE(harness.tap(*form->sellprice()));
    harness.wait(0.3);
    EXPECT_FALSE(form->doneKey().isShown());
    form->sellprice()->resignFirstResponder();
    harness.wait(0.5);

    // The 取消 button goes back to the holdings.
    harness.tap(*harness.findButton("取消"));
    harness.wait(0.5);
    EXPECT_EQ(harness.topScreen(), m_list.get());
    harness.screenshot("margin-sell-to-repay-list");
}

// A holding sold out today stays listed: with nothing left it gains or loses nothing, so its 浮动盈亏 reads
// a plain zero, uncoloured, never "-0.00" (its cost above the price makes the zero a negative one), and it
// has no 盈亏比例.
TEST_F(RepaymentTest, ASoldOutHoldingShowsAZeroWithoutSignAndNoRatio)
{
    const auto holding = creditHolding(1);
    const double last = sim().tradeBook().stockOfCode(holding.code)->price;
    sim().tradeBook().withAccount(true, [&](SimTradeBook::Account& account) {
        account.holdings[1].amount = 0;
        account.holdings[1].enable = 0;
        account.holdings[1].costPrice = last + 1;
    });
    auto list = open<KAVRZRQMQHKSelectedViewController>(kHoldingsLink, [](KAVRZRQMQHKSelectedViewController& screen) {
        screen.setM_flagFor_Trade(6);
        screen.setM_flag_for_Name(1);
    });
    auto& grid = *list->tableView();
    const auto shown = titles(*list);
    auto column = [&](const std::string& title) {
        auto at = std::find(shown.begin() + 1, shown.end(), title);
        EXPECT_NE(at, shown.end()) << title;
        return static_cast<int>(at - shown.begin()) - 1;
    };
    const int income = column("浮动盈亏"), ratio = column("盈亏比例");
    // The list shows the holdings in the book's order, by name.
    const int row = 1;
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.firstColumnTexts(row), std::vector<std::string> { sim().tradeBook().stockOfCode(holding.code)->name });
    EXPECT_EQ(grid.cellText(row, income), "0.00");
    EXPECT_EQ(grid.cellText(row, ratio), "");
    EXPECT_EQ(grid.cellLook(row, income)->textColor, UIColor::colorWithPatternImage(UIImage::imageNamed("stocklist_bg_grey.png")));
    // The holding still held beside it keeps its figures.
    EXPECT_NE(grid.cellText(0, ratio), "");
    grid.showRow(row);
    harness.screenshot("margin-sell-to-repay-sold-out");
}

TEST_F(RepaymentTest, CashRepayment)
{
    auto screen = openCashRepayment();
    expectLastRequest(132, prefix(132) + "&moneytype=0&creditid=1");
    const double cash = creditCash();
    EXPECT_EQ(screen->moneyCountLabel()->text(), SimTextSet::money(cash));
    EXPECT_EQ(screen->backMoneyCountLabel()->text(), SimTextSet::money(financingTotal()));
    harness.screenshot("margin-cash-repayment");

    struct Case {
        const char* amount;
        bool accepted;
    };
    const Case cases[] = { { "100", true }, { "100.5", true }, { "100.", true }, { ".5", true }, { " 100 ", true },
        { "1,000", false }, { "1e3", false }, { "", false }, { ".", false } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.amount);
        screen->backMoneyText()->setText(c.amount);
        sim().clearRequests();
        tapOK("确 定");
        if (c.accepted) {
            EXPECT_EQ(sheetTitle(), "请确认您的操作\n币种：人民币 \n还款金额：" + screen->backMoneyText()->getText() + " \n");
            answerSheet("取消");
        } else {
            EXPECT_EQ(alerts(), std::vector<std::string> { "输入金额有误！" });
            dismissAlerts();
        }
        EXPECT_TRUE(tradeRequests().empty());
    }

    // A repayment taken: the amounts are asked again at once, the amount stays in its field.
    const double debt = financingTotal();
    screen->backMoneyText()->setText("100");
    tapOK("确 定");
    sim().clearRequests();
    answerSheet("确定");
    auto requests = tradeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 124));
    const std::string pairs = "tc_mfuncno=500&tc_sfuncno=124&";
    EXPECT_EQ(requests[0].decryptedData.value_or("").rfind(prefix(124).substr(pairs.size()) + "&moneytype=0&occur_balance=100&creditid=1&", 0),
        0u);
    EXPECT_EQ(requests[1].function, SimFunction(500, 132));
    EXPECT_EQ(alerts(), std::vector<std::string> { "还款委托已经成功提交！" });
    dismissAlerts();
    EXPECT_EQ(screen->backMoneyText()->getText(), "100");
    EXPECT_EQ(screen->backMoneyCountLabel()->text(), SimTextSet::money(debt - 100));
    EXPECT_EQ(screen->identifer, KAVRZRQXJHKViewController::kAmounts);

    // An answer whose first field has no name: the queued text, and no new amounts.
    credit().unnamedRepaymentField = true;
    tapOK("确 定");
    sim().clearRequests();
    answerSheet("确定");
    ASSERT_EQ(tradeRequests().size(), 1u);
    expectLastRequest(124, prefix(124) + "&moneytype=0&occur_balance=100&creditid=1");
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQConfirm::kQueued });
    dismissAlerts();
    EXPECT_EQ(screen->identifer, KAVRZRQXJHKViewController::kRepay);

    // The server refuses more than the cash: its text; the form is left as it was.
    sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { a.cash[0].enable = 50; });
    screen->backMoneyText()->setText("100");
    tapOK("确 定");
    answerSheet("确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { SimCreditBook::kNoCash });
    dismissAlerts();
    EXPECT_EQ(screen->backMoneyText()->getText(), "100");

    // Shown again by the margin home, the page asks its amounts, never the refused repayment again.
    sim().clearRequests();
    screen->makeRequest();
    settle();
    ASSERT_EQ(tradeRequests().size(), 1u);
    EXPECT_EQ(tradeRequests()[0].function, SimFunction(500, 132));
}

// Repaid in whole cents and never beyond the debt, all typed on the on-screen keys: an amount beyond cents
// or of zero is refused before any sheet; one above what is owed is confirmed and the server's answer
// names what is owed, nothing taken; a whole-cent amount is taken and the amount to repay goes down by it.
TEST_F(RepaymentTest, CashRepaymentInWholeCentsNoMoreThanIsOwed)
{
    auto holding = creditHolding(1);
    credit().setFinancingDebts({ { holding.code, holding.market, 13999.99, 0 } });
    auto screen = openCashRepayment();
    EXPECT_EQ(screen->backMoneyCountLabel()->text(), "13999.99");
    const double cash = creditCash();
    ASSERT_GT(cash, 20000);
    // Typed on the keys, then the return key puts the keyboard away.
    auto type = [&](const std::string& amount) {
        typeInto(*screen->backMoneyText(), amount + "\n");
        settle();
        EXPECT_EQ(screen->backMoneyText()->getText(), amount);
    };

    struct Refusal {
        const char* typed;
        const char* alert;
    };
    const Refusal refusals[] = { { "1000.005", TypedNumber::kRepaymentBeyondCents }, { "0", TypedNumber::kRepaymentNotAboveZero },
        { "0.00", TypedNumber::kRepaymentNotAboveZero }, { "1,000", "输入金额有误！" } };
    for (auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        type(r.typed);
        sim().clearRequests();
        tapOK("确 定");
        EXPECT_EQ(alerts(), std::vector<std::string> { r.alert });
        dismissAlerts();
        EXPECT_TRUE(tradeRequests().empty());
    }
    // The server's own answers say the same of what a form lets through.
    EXPECT_EQ(std::string(TypedNumber::kRepaymentBeyondCents), SimCreditBook::kRepaymentBeyondCents);
    EXPECT_EQ(std::string(TypedNumber::kRepaymentNotAboveZero), SimCreditBook::kRepaymentNotAboveZero);

    // Typed, confirmed on the sheet that shows it, and sent: the alert that answers.
    auto repay = [&](const std::string& amount) {
        type(amount);
        tapOK("确 定");
        EXPECT_EQ(sheetTitle(), "请确认您的操作\n币种：人民币 \n还款金额：" + amount + " \n");
        answerSheet("确定");
        auto shown = alerts();
        dismissAlerts();
        return shown;
    };

    // 20,000 against 13,999.99 owed: refused naming what is owed; no cash and no debt moved.
    EXPECT_EQ(repay("20000"), std::vector<std::string> { "还款金额超过应还金额（应还13999.99元）" });
    EXPECT_EQ(creditCash(), cash);
    EXPECT_NEAR(financingTotal(), 13999.99, 1e-9);
    EXPECT_EQ(screen->backMoneyCountLabel()->text(), "13999.99");

    // 1000.01 is taken to the cent: the amounts asked again show what is left to repay and the cash.
    EXPECT_EQ(repay("1000.01"), std::vector<std::string> { "还款委托已经成功提交！" });
    EXPECT_EQ(screen->backMoneyCountLabel()->text(), "12999.98");
    EXPECT_EQ(screen->moneyCountLabel()->text(), SimTextSet::money(cash - 1000.01));
    EXPECT_EQ(SimTextSet::money(creditCash()), SimTextSet::money(cash - 1000.01));
    harness.screenshot("margin-cash-repayment-in-cents");
}

}
