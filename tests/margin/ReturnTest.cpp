// Buying securities to return and returning them directly: the lists of securities owed, the forms they
// open, their requests, checks and answers, and the refusal of a return whose account is not known.
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "tests/margin/MarginFixture.h"
#include "trade/Margin/KAVRZRQBuyBackQueryViewController.h"
#include "trade/Margin/KAVRZRQBuyBackTradeViewController.h"
#include "trade/Margin/KAVRZRQXQHQQueryViewController.h"
#include "trade/Margin/KAVRZRQXQHQTradeViewController.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>

namespace {

constexpr const char* kBuyBackLink = "rzrq_mqhq?tc_mfuncno=500&tc_sfuncno=127&moneytype=0&creditid=1";
constexpr const char* kDirectLink = "rzrq_xqhq?tc_mfuncno=500&tc_sfuncno=127&moneytype=0&creditid=1";

class ReturnTest : public MarginFixture {
protected:
    template <typename List>
    std::shared_ptr<List> openList(const char* link)
    {
        sim().clearRequests();
        return open<List>(link, [](List& list) { list.setM_flag_for_Name(1); });
    }
    void expectListRequest()
    {
        ASSERT_EQ(tradeRequests().size(), 1u);
        EXPECT_NE(tradeRequests()[0].clearPart.find("tc_mfuncno=500&tc_sfuncno=127"), std::string::npos);
        EXPECT_EQ(lastTradeData().rfind("moneytype=0&creditid=1&count=100&" + creditSession + "&", 0), 0u) << lastTradeData();
    }
    template <typename Form>
    std::shared_ptr<Form> topForm()
    {
        auto* top = dynamic_cast<Form*>(harness.topScreen());
        return top ? top->template sharedAs<Form>() : nullptr;
    }
    // An owed list of scripted rows: code, name, owed.
    void scriptOwed(const std::vector<std::vector<std::string>>& rows)
    {
        script(127, [rows] {
            return std::vector<RecordSetWriter> { textSet({ { "stkcode", "证券代码" }, { "stock_name", "证券名称" },
                                                              { "payback_return_amount", "应还数量" }, { "transfer_return_amount", "可还数量" } },
                rows) };
        });
    }
    std::string accountPart(const SimTradeBook::Holding& holding)
    {
        return "market=" + holding.market + "&secuid=" + sim().tradeBook().shareholderOf(true, holding.market);
    }
};

TEST_F(ReturnTest, BuyToReturnFromTheListOfSecuritiesOwed)
{
    auto owed = creditHolding(0);
    auto list = openList<KAVRZRQBuyBackQueryViewController>(kBuyBackLink);
    expectListRequest();
    ASSERT_EQ(size_t(list->tableView()->rows()), credit().securitiesOwed().size());
    harness.screenshot("margin-buy-to-return-list");

    sim().clearRequests();
    tapRow(*list, 0);
    auto form = topForm<KAVRZRQBuyBackTradeViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "买券还券交易");
    expectLastRequest(4, prefix(4) + "&stkcode=" + owed.code + "&bsflag=1&creditid=1&creditflag=0&entrust_type=7");
    EXPECT_EQ(countInLastRequest("&fundid="), 1u);
    const std::string price = SimTextSet::money(priceOf(owed.code));
    EXPECT_EQ(form->owedLabel()->text(), "300股");
    EXPECT_EQ(form->priceText()->getText(), price);
    EXPECT_NE(form->maxQtyLabel()->text(), "");
    EXPECT_EQ(form->gdhCode(), accountPart(owed));
    harness.screenshot("margin-buy-to-return-form");

    // The price rule; the quantity must be there.
    struct Case {
        const char* price;
        const char* quantity;
        const char* refusal;
    };
    const Case cases[] = {
        { "5", "100", nullptr }, { "12.30", "100", nullptr }, { "0.5", "100", nullptr },
        { "0", "100", "股票价格有误！" }, { "012", "100", "股票价格有误！" }, { "0.05", "100", "股票价格有误！" },
        { "0.50", "100", "股票价格有误！" }, { "", "100", "股票价格有误！" }, { "1.2.3", "100", "股票价格有误！" },
        { "5", "", "股票数量为空！" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " / " + c.quantity);
        form->priceText()->setText(c.price);
        form->countText()->setText(c.quantity);
        sim().clearRequests();
        harness.tap(*harness.findButton("确定"));
        harness.runUntilIdle();
        if (c.refusal) {
            EXPECT_EQ(alerts(), std::vector<std::string> { c.refusal });
            dismissAlerts();
        } else {
            // No price type is ever chosen, so the sheet shows no price.
            EXPECT_EQ(sheetTitle(), "请确认您的操作\n股票名称：" + form->stockNameLabel()->text() + " \n股票代码：" + owed.code
                    + " \n交易数量：100 \n");
            answerSheet("取消");
        }
        EXPECT_TRUE(tradeRequests().empty());
    }

    // Two orders, one after the other, each the buy-to-return order, priced at the day's upper limit so
    // that each deals at once at the best ask.
    std::string highest = SimTextSet::money(sim().tradeBook().stockOfCode(owed.code)->limitUp);
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        const std::string& price = highest;
        form->priceText()->setText(price);
        form->countText()->setText("100");
        harness.tap(*harness.findButton("确定"));
        harness.runUntilIdle();
        answerSheet("确定");
        expectLastRequest(123, prefix(123) + "&" + accountPart(owed) + "&stkcode=" + owed.code + "&bsflag=1&price=" + price
                + "&qty=100&entrust_type=7&creditid=1");
        EXPECT_EQ(form->countText()->getText(), "");
        EXPECT_EQ(form->priceText()->getText(), price);
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].rfind(KAVRZRQConfirm::kSubmitted, 0), 0u);
        EXPECT_GT(alerts()[0].size(), std::string(KAVRZRQConfirm::kSubmitted).size());
        // Closing the alert empties price and quantity.
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        harness.wait(0.5);
        EXPECT_EQ(form->priceText()->getText(), "");
        EXPECT_EQ(credit().securitiesOwed()[0].shares, 300 - 100 * (order + 1));
    }
    // 取消 goes back to the list.
    harness.tap(*harness.findButton("取消"));
    harness.wait(0.5);
    EXPECT_EQ(harness.topScreen(), list.get());
}

// The quantity lifts the buy-to-return form 100 points while typed; it comes back down whether the field's
// 完成 ends the typing or a tap into the price field leaves it, round after round.
TEST_F(ReturnTest, BuyToReturnFormComesBackDownAfterItsQuantity)
{
    auto list = openList<KAVRZRQBuyBackQueryViewController>(kBuyBackLink);
    tapRow(*list, 0);
    auto form = topForm<KAVRZRQBuyBackTradeViewController>();
    ASSERT_TRUE(form);
    const CGRect rest = form->view()->frame();
    for (bool leaveByPrice : { false, true, false, true }) {
        SCOPED_TRACE(leaveByPrice ? "price tapped" : "完成");
        ASSERT_TRUE(harness.tap(*form->countText()->field()));
        harness.wait(0.5);
        EXPECT_EQ(form->view()->frame().origin.y, rest.origin.y - 100);
        harness.typeText("1");
        if (leaveByPrice) {
            ASSERT_TRUE(harness.tap(*form->priceText()->field()));
            harness.wait(0.5);
            EXPECT_TRUE(form->priceText()->field()->isFirstResponder());
            EXPECT_EQ(form->view()->frame(), rest);
            ASSERT_TRUE(harness.tap(*form->priceText()->returnKey()));
        } else {
            ASSERT_TRUE(harness.tap(*form->countText()->returnKey()));
        }
        harness.wait(0.5);
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_EQ(form->view()->frame(), rest);
    }
    EXPECT_EQ(form->countText()->getText(), "1111");
}

TEST_F(ReturnTest, ReturnSecuritiesDirectly)
{
    auto owed = creditHolding(0);
    auto list = openList<KAVRZRQXQHQQueryViewController>(kDirectLink);
    expectListRequest();
    harness.screenshot("margin-direct-return-list");
    sim().clearRequests();
    tapRow(*list, 0);
    auto form = topForm<KAVRZRQXQHQTradeViewController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "现券还券交易");
    expectLastRequest(4, prefix(4) + "&stkcode=" + owed.code + "&creditflag=3&creditid=1");
    EXPECT_EQ(countInLastRequest("&fundid="), 1u);
    EXPECT_EQ(form->owedLabel()->text(), "300股");
    EXPECT_EQ(form->maxQtyLabel()->text(), "300");
    EXPECT_EQ(form->gdhCode(), accountPart(owed));
    harness.screenshot("margin-direct-return-form");

    form->countText()->setText("");
    harness.tap(*harness.findButton("确定"));
    EXPECT_EQ(alerts(), std::vector<std::string> { "股票数量为空！" });
    dismissAlerts();

    struct Case {
        bool queued;
        const char* text; // nullptr: the contract number
    };
    const Case cases[] = { { false, nullptr }, { true, KAVRZRQConfirm::kQueued } };
    int returned = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.queued);
        credit().pendingOrderNumbers = c.queued;
        form->countText()->setText("100");
        harness.tap(*harness.findButton("确定"));
        harness.runUntilIdle();
        EXPECT_EQ(sheetTitle(), "请确认您的操作\n股票名称：" + form->stockNameLabel()->text() + " \n股票代码：" + owed.code + " \n交易数量：100 \n");
        answerSheet("确定");
        expectLastRequest(125, prefix(125) + "&" + accountPart(owed) + "&stkcode=" + owed.code + "&occur_amount=100&creditid=1");
        for (const char* absent : { "&qty=", "&price=", "&bsflag=" })
            EXPECT_EQ(countInLastRequest(absent), 0u) << absent;
        returned += 100;
        ASSERT_EQ(alerts().size(), 1u);
        if (c.text) {
            EXPECT_EQ(alerts()[0], c.text);
            EXPECT_EQ(form->countText()->getText(), "100");
        } else {
            EXPECT_EQ(alerts()[0].rfind(KAVRZRQConfirm::kSubmitted, 0), 0u);
            EXPECT_EQ(form->countText()->getText(), "");
        }
        dismissAlerts();
        EXPECT_EQ(credit().securitiesOwed()[0].shares, 300 - returned);
    }
}

// Both lists of securities owed hand their forms what is owed, and the direct-return form offers what can
// be returned now: on the seeded stock owed but not held, 应还数量 500股 and 最大可还 0, a return refused, and
// after 100 of it bought to return through the 买券还券 form, 400 in every column and form.
TEST_F(ReturnTest, TheListsHandTheirFormsWhatIsOwedAndTheDirectReturnOffersWhatIsHeld)
{
    const auto owed = credit().securitiesOwed();
    ASSERT_EQ(owed.size(), 2u);
    struct Row {
        std::string code;
        std::string owed;
        std::string returnable;
    };
    // The seeded debts: 300 of a stock the account holds 1,500 of, 500 of one it holds none of.
    std::vector<Row> rows { { owed[0].code, "300", "300" }, { owed[1].code, "500", "0" } };
    auto columnOf = [](KAVTradeQueryViewController& list, const char* title) {
        auto titles = list.tableView()->titleArray();
        return static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
    };
    // Each list shows the quantity owed under both its titles, and no column of a row owing something reads 0.
    auto expectListed = [&](KAVTradeQueryViewController& list) {
        ASSERT_EQ(list.tableView()->rows(), 2);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(rows[i].code);
            EXPECT_EQ(list.tableView()->cellText(i, columnOf(list, "应还数量")), rows[i].owed);
            EXPECT_EQ(list.tableView()->cellText(i, columnOf(list, "未还数量")), rows[i].owed);
            for (int column = 0; column < static_cast<int>(list.tableView()->titleArray().size()); ++column)
                EXPECT_NE(list.tableView()->cellText(i, column), "0") << list.tableView()->titleArray()[column];
        }
    };
    auto expectDirectReturn = [&](const char* shot) {
        auto list = openList<KAVRZRQXQHQQueryViewController>(kDirectLink);
        expectListed(*list);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(rows[i].code);
            tapRow(*list, i);
            auto form = topForm<KAVRZRQXQHQTradeViewController>();
            ASSERT_TRUE(form);
            EXPECT_EQ(form->owedLabel()->text(), rows[i].owed + "股");
            EXPECT_EQ(form->maxQtyLabel()->text(), rows[i].returnable);
            if (i == 1 && shot)
                harness.screenshot(shot);
            harness.tap(*harness.findButton("取消"));
            harness.wait(0.5);
            ASSERT_EQ(harness.topScreen(), list.get());
        }
        stack()->popViewControllerAnimated(false);
        settle();
    };
    expectDirectReturn("margin-direct-return-form-none-held");

    // A return beyond what is held is refused, and nothing is returned.
    auto list = openList<KAVRZRQXQHQQueryViewController>(kDirectLink);
    tapRow(*list, 1);
    auto form = topForm<KAVRZRQXQHQTradeViewController>();
    ASSERT_TRUE(form);
    typeInto(*form->countText(), "100\n");
    harness.tap(*harness.findButton("确定"));
    harness.runUntilIdle();
    answerSheet("确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { SimCreditBook::kNoShares });
    dismissAlerts();
    EXPECT_EQ(credit().securitiesOwed()[1].shares, 500);
    stack()->popViewControllerAnimated(false);
    stack()->popViewControllerAnimated(false);
    settle();

    // The 买券还券 list shows the same; its form buys 100 of the stock not held to return them.
    auto buyBack = openList<KAVRZRQBuyBackQueryViewController>(kBuyBackLink);
    expectListed(*buyBack);
    tapRow(*buyBack, 1);
    auto buyForm = topForm<KAVRZRQBuyBackTradeViewController>();
    ASSERT_TRUE(buyForm);
    EXPECT_EQ(buyForm->owedLabel()->text(), "500股");
    typeInto(*buyForm->priceText(), SimTextSet::money(sim().tradeBook().stockOfCode(rows[1].code)->limitUp));
    typeInto(*buyForm->countText(), "100\n");
    harness.tap(*harness.findButton("确定"));
    harness.runUntilIdle();
    answerSheet("确定");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].rfind(KAVRZRQConfirm::kSubmitted, 0), 0u) << alerts()[0];
    dismissAlerts();
    ASSERT_EQ(credit().securitiesOwed()[1].shares, 400);
    stack()->popViewControllerAnimated(false);
    stack()->popViewControllerAnimated(false);
    settle();

    // The shares bought went to the loan, so none is held still: 400 owed, none to return directly.
    rows[1].owed = "400";
    expectDirectReturn(nullptr);
}

TEST_F(ReturnTest, RowsWithoutCodeOrDebtAndFormsWithoutANamedAccount)
{
    auto owed = creditHolding(0);
    scriptOwed({ { "", "无代码", "100", "100" }, { owed.code, "未欠", "", "" } });
    auto buyBack = openList<KAVRZRQBuyBackQueryViewController>(kBuyBackLink);
    tapRow(*buyBack, 0);
    EXPECT_EQ(alerts(), std::vector<std::string> { "没有相关信息" });
    EXPECT_EQ(harness.topScreen(), buyBack.get());
    dismissAlerts();

    // The information refused: the server's text, and no account is named, so no order goes out.
    sim().addFault(SimFault::errorSet("系统忙，请稍后再试", 1, SimFunction { 500, 4 }));
    tapRow(*buyBack, 1);
    auto buyForm = topForm<KAVRZRQBuyBackTradeViewController>();
    ASSERT_TRUE(buyForm);
    EXPECT_EQ(buyForm->owedLabel()->text(), "0股");
    EXPECT_EQ(alerts(), std::vector<std::string> { "系统忙，请稍后再试" });
    dismissAlerts();
    buyForm->priceText()->setText("5");
    buyForm->countText()->setText("100");
    sim().clearRequests();
    harness.tap(*harness.findButton("确定"));
    harness.runUntilIdle();
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQConfirm::kNoAccount });
    EXPECT_FALSE(harness.alertTexts()->title.empty());
    dismissAlerts();
    EXPECT_TRUE(tradeRequests().empty());
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);

    auto direct = openList<KAVRZRQXQHQQueryViewController>(kDirectLink);
    tapRow(*direct, 0);
    EXPECT_EQ(alerts(), std::vector<std::string> { "没有相关信息" });
    dismissAlerts();
    // A reply without record sets: the form says it could not read it, and the bare account stays.
    sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 500, 4 }));
    tapRow(*direct, 1);
    auto directForm = topForm<KAVRZRQXQHQTradeViewController>();
    ASSERT_TRUE(directForm);
    EXPECT_EQ(directForm->owedLabel()->text(), "0股");
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQConfirm::kUndecodable });
    dismissAlerts();
    EXPECT_EQ(directForm->gdhCode(), accounts().creditShareholders[0].secuid);
    directForm->countText()->setText("100");
    sim().clearRequests();
    harness.tap(*harness.findButton("确定"));
    harness.runUntilIdle();
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQConfirm::kNoAccount });
    dismissAlerts();
    EXPECT_TRUE(tradeRequests().empty());
}

}
