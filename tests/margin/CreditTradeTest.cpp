// The credit order form: its information and order requests per kind, quick quantities, checks, the
// confirmation and answers, the delisting-risk step, the account the order names, a financing buy
// sellable the next day and no short sale below the latest price.
#include "platform/ui/UIPickerView.h"
#include "tests/margin/MarginFixture.h"
#include "trade/Margin/KAVRZRQCreditTradeViewController.h"
#include "trade/kit/KAVRZRQConfirm.h"
#include "uikit/RMQTCustomLabel.h"

#include <cmath>
#include <tuple>

namespace {

const char* const kTitles[] = { "担保品买入", "担保品卖出", "融资买入", "融券卖出" };

constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;
// Monday 2026-01-05 00:00 in Beijing.
constexpr double kMondayMidnight = ManualClock::defaultStart - 9.5 * kHour;

class CreditTradeTest : public MarginFixture {
protected:
    std::shared_ptr<KAVRZRQCreditTradeViewController> openForm(int kind)
    {
        auto form = std::make_shared<KAVRZRQCreditTradeViewController>(kind);
        form->setTitle(kTitles[kind]);
        stack()->pushViewController(form, false);
        harness.wait(0.5);
        return form;
    }
    // Types the code: its sixth digit asks the information.
    void enterCode(KAVRZRQCreditTradeViewController& form, const std::string& code)
    {
        sim().clearRequests();
        typeInto(*form.stockCode(), code);
        settle();
    }
    void tapSide(KAVRZRQCreditTradeViewController& form)
    {
        harness.tap(*harness.findButton(form.isBuyKind() ? "买入" : "卖出"));
        harness.runUntilIdle();
    }
    std::string side(int kind) const { return kind == 0 || kind == 2 ? "买入" : "卖出"; }
    // Money, lines and the holding (the account's first) each good for 1,050 shares of the stock at its
    // last price, with half a share's money to spare.
    void setEveryMaximumTo1050(const std::string& code)
    {
        const double price = priceOf(code);
        double debt = 0;
        for (auto& d : credit().financingDebts())
            debt += d.amount;
        double lent = 0;
        for (auto& owed : credit().securitiesOwed())
            lent += priceOf(owed.code) * static_cast<double>(owed.shares);
        sim().tradeBook().withAccount(true, [&](SimTradeBook::Account& account) {
            account.cash[0].enable = price * 1050 + price / 2;
            // The first holding's shares bought today are not sellable until tomorrow.
            int64_t boughtToday = 0;
            for (auto& order : account.orders)
                boughtToday += order.code == account.holdings[0].code ? order.sharesBought(SimTradeBook::today()) : 0;
            account.holdings[0].enable = 1050 + boughtToday;
        });
        credit().financingLine = debt + price * 1050 + price / 2;
        credit().shortLine = lent + price * 1050 + price / 2;
    }
};

TEST_F(CreditTradeTest, InformationAndOrderRequestsOfEveryKind)
{
    struct Case {
        int kind;
        std::string information; // after the prefix and the code
        int orderFunction;
        std::string flag;
        std::string tail; // after "&creditid=1"
    };
    const Case cases[] = {
        { 0, "&creditid=1", 6, "B", "" },
        { 1, "&creditid=1", 6, "S", "" },
        { 2, "&bsflag=0B&creditid=1&creditflag=0&moneytype=0", 123, "1", "&entrust_type=6" },
        { 3, "&bsflag=0S&creditid=1&creditflag=1&moneytype=0", 123, "2", "&entrust_type=7" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(kTitles[c.kind]);
        auto holding = creditHolding(0);
        auto row = *std::find_if(accounts().creditShareholders.begin(), accounts().creditShareholders.end(),
            [&](auto& holder) { return holder.market == holding.market; });
        auto form = openForm(c.kind);
        // Before any answer the first account row is the account.
        EXPECT_EQ(form->gdhLabel()->text(), accounts().creditShareholders[0].marketName + accounts().creditShareholders[0].secuid);
        enterCode(*form, holding.code);
        expectLastRequest(4 + (c.kind == 1 ? 1 : 0), prefix(c.kind == 1 ? 5 : 4) + "&stkcode=" + holding.code + c.information);
        ASSERT_EQ(tradeRequests().size(), 1u);

        // The answer fills name, price, maximum and the account of the stock's market.
        const std::string shown = SimTextSet::money(priceOf(holding.code));
        EXPECT_EQ(form->stockName()->text(), sim().tradeBook().stockName(holding.code, holding.market));
        EXPECT_EQ(form->price()->getText(), shown);
        EXPECT_NE(form->maxNum()->text(), "0");
        EXPECT_EQ(form->gdhLabel()->text(), row.marketName + row.secuid);
        EXPECT_EQ(form->gdhCode(), "market=" + holding.market + "&secuid=" + row.secuid);
        EXPECT_EQ(form->isGetRisk, c.kind == 0);
        harness.screenshot("margin-credit-order-" + std::to_string(c.kind));

        // A buy at the day's upper limit, so that it deals at once at the best ask (a sale at the last
        // price meets the best bid already).
        const bool buy = c.kind == 0 || c.kind == 2;
        const std::string price = buy ? SimTextSet::money(sim().tradeBook().stockOfCode(holding.code)->limitUp) : shown;
        form->price()->setText(price);
        form->num()->setText("100");
        tapSide(*form);
        EXPECT_EQ(sheetTitle(), side(c.kind) + "确定\n您确定要" + side(c.kind) + form->stockName()->text() + "？\n" + side(c.kind) + "价格："
                + price + " \n" + side(c.kind) + "数量：100 \n");
        auto before = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a; });
        auto owedBefore = credit().securitiesOwed();
        auto debtsBefore = credit().financingDebts();
        answerSheet("确定");

        // The order: prefix, the fund id of the chosen account, password, flag, price, quantity, code, account.
        expectLastRequest(c.orderFunction, prefix(c.orderFunction) + "&fundid=" + fundid + "&trdpwd=" + accounts().creditPassword
                + "&bsflag=" + c.flag + "&price=" + price + "&qty=100&stkcode=" + holding.code + "&market=" + holding.market
                + "&secuid=" + row.secuid + "&creditid=1" + c.tail);
        EXPECT_EQ(form->stockCode()->getText(), "");
        EXPECT_EQ(form->price()->getText(), "");
        EXPECT_EQ(form->num()->getText(), "");
        EXPECT_EQ(form->maxNum()->text(), "0");
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].rfind("委托已提交，合同号：", 0), 0u) << alerts()[0];
        EXPECT_GT(alerts()[0].size(), std::string("委托已提交，合同号：").size());
        dismissAlerts();

        // The order changed the book.
        auto after = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a; });
        EXPECT_EQ(after.orders.size(), before.orders.size() + 1);
        switch (c.kind) {
        case 0: EXPECT_EQ(after.holdings[0].amount, before.holdings[0].amount + 100); break;
        case 1: EXPECT_EQ(after.holdings[0].enable, before.holdings[0].enable - 100); break;
        case 2: EXPECT_EQ(credit().financingDebts().size(), debtsBefore.size() + 1); break;
        default: {
            // A short sale is a debt of its own beside the stock's earlier ones.
            auto owed = credit().securitiesOwed();
            ASSERT_EQ(owed.size(), owedBefore.size() + 1);
            EXPECT_EQ(owed.back().code, holding.code);
            EXPECT_EQ(owed.back().shares, 100);
            EXPECT_EQ(owed.back().openDate, SimTradeBook::today());
            break;
        }
        }
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(CreditTradeTest, QuickQuantitiesAgainstAMaximumThatIsNoWholeNumberOfLots)
{
    // Each kind's money, line or shares set to 1,050 shares in the book: what may be bought or sold short
    // is told in whole lots, a sale keeps the odd shares.
    auto holding = creditHolding(0);
    struct Case {
        int kind;
        const char* most;
        const char* all; // the "全部" point and the "全部" button
    };
    const Case cases[] = { { 0, "1000", "1000" }, { 1, "1050", "1050" }, { 2, "1000", "1000" }, { 3, "1000", "1000" } };
    for (auto& c : cases) {
        SCOPED_TRACE(kTitles[c.kind]);
        setEveryMaximumTo1050(holding.code);
        auto form = openForm(c.kind);
        // No maximum yet: every point gives 0.
        harness.tap(*form->point(2));
        EXPECT_EQ(form->num()->getText(), "0");
        enterCode(*form, holding.code);
        ASSERT_EQ(form->maxNum()->text(), c.most);
        const std::pair<int, const char*> points[] = { { 1, "200" }, { 2, "500" }, { 0, "0" }, { 4, c.all } };
        for (auto& [point, quantity] : points) {
            harness.tap(*form->point(point));
            EXPECT_EQ(form->num()->getText(), quantity) << "point " << point;
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(form->point(i)->isSelected(), i == point) << "point " << point << " highlight " << i;
        }
        harness.tap(*form->point(1));
        harness.tap(*form->allButton());
        EXPECT_EQ(form->num()->getText(), c.all);
        EXPECT_TRUE(form->point(4)->isSelected());
        EXPECT_FALSE(form->point(1)->isSelected());
        // The server takes what the button filled.
        tapSide(*form);
        answerSheet("确定");
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].rfind("委托已提交，合同号：", 0), 0u) << alerts()[0];
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(CreditTradeTest, ABuysMaximumFollowsThePriceTheUserTypes)
{
    // Money and lines for 1,050 shares at the last price (a buy's maximum is its 1,000 in whole lots); a
    // new price typed on a buy form asks the maximum at that price, and only the maximum changes. What may
    // be sold does not follow the price.
    auto holding = creditHolding(0);
    const double price = priceOf(holding.code);
    struct Case {
        int kind;
        std::string information; // after the prefix and the code
    };
    const Case cases[] = { { 0, "&creditid=1" }, { 2, "&bsflag=0B&creditid=1&creditflag=0&moneytype=0" }, { 1, "" } };
    for (auto& c : cases) {
        SCOPED_TRACE(kTitles[c.kind]);
        setEveryMaximumTo1050(holding.code);
        auto form = openForm(c.kind);
        enterCode(*form, holding.code);
        const int first = form->isBuyKind() ? 1000 : 1050;
        ASSERT_EQ(form->maxNum()->text(), std::to_string(first));
        const std::string name = form->stockName()->text();
        const bool risk = form->isGetRisk;

        // Twice the price: about half as many; the last price again: the first maximum again.
        for (auto [typed, low, high] : { std::tuple { SimTextSet::money(price * 2), 500, 525 }, std::tuple { SimTextSet::money(price), first, first } }) {
            sim().clearRequests();
            typeInto(*form->price(), typed);
            // The quantity takes over from the price: the price's editing has ended.
            ASSERT_TRUE(harness.tap(*form->num()->field()));
            settle();
            EXPECT_EQ(form->price()->getText(), typed);
            EXPECT_EQ(form->stockName()->text(), name);
            EXPECT_EQ(form->isGetRisk, risk);
            if (!form->isBuyKind()) {
                EXPECT_TRUE(tradeRequests().empty());
                EXPECT_EQ(form->maxNum()->text(), std::to_string(first));
                continue;
            }
            expectLastRequest(4, prefix(4) + "&stkcode=" + holding.code + c.information + "&entrust_price=" + typed);
            const int64_t most = std::strtoll(form->maxNum()->text().c_str(), nullptr, 10);
            EXPECT_GE(most, low) << typed;
            EXPECT_LE(most, high) << typed;
        }
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(CreditTradeTest, PriceAndQuantityChecks)
{
    auto holding = creditHolding(0);
    auto form = openForm(0);
    enterCode(*form, holding.code);
    struct Case {
        const char* code;
        const char* price;
        const char* quantity;
        const char* refusal; // nullptr: the confirmation shows
    };
    const Case cases[] = {
        { "", "10.00", "100", "请选择证券" },
        { nullptr, "", "100", "价格输入错误" },
        { nullptr, "1.2.3", "100", "价格输入错误" },
        { nullptr, "1 2", "100", "价格输入错误" },
        { nullptr, "12a", "100", "价格输入错误" },
        { nullptr, "-1", "100", "价格输入错误" },
        { nullptr, "12.", "100", nullptr },
        { nullptr, ".5", "100", nullptr },
        { nullptr, " 10.5 ", "100", nullptr },
        { nullptr, "10.00", "", "请输入数量" },
        { nullptr, "10.00", "0", "请输入数量" },
        { nullptr, "10.00", "00", nullptr },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " / " + c.quantity);
        form->stockCode()->setText(c.code ? c.code : holding.code);
        form->price()->setText(c.price);
        form->num()->setText(c.quantity);
        sim().clearRequests();
        tapSide(*form);
        if (c.refusal) {
            EXPECT_EQ(alerts(), std::vector<std::string> { c.refusal });
            dismissAlerts();
        } else {
            EXPECT_TRUE(alerts().empty());
            EXPECT_EQ(sheetTitle().rfind("买入确定\n", 0), 0u);
            answerSheet("取消");
            EXPECT_FALSE(form->sureToTrade);
        }
        EXPECT_TRUE(tradeRequests().empty());
    }
}

TEST_F(CreditTradeTest, RefusedOrdersShowTheServersTextAndKeepTheEntry)
{
    auto holding = creditHolding(0);
    struct Case {
        const char* what;
        std::string quantity;
        std::string password;
        const char* text;
    };
    const Case cases[] = {
        { "more than the holding", "999900", accounts().creditPassword, SimCreditBook::kNoShares },
        { "a password the server does not take", "100", "000000", SimTradeAccounts::kWrongPassword },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        KAVParamter::shareParamter().setString(c.password, "tradeRZRQpassword");
        auto form = openForm(1);
        enterCode(*form, holding.code);
        form->num()->setText(c.quantity);
        auto ordersBefore = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.size(); });
        const std::string price = form->price()->getText();
        tapSide(*form);
        answerSheet("确定");
        EXPECT_EQ(alerts(), std::vector<std::string> { c.text });
        // The entry stays to be corrected.
        EXPECT_EQ(form->stockCode()->getText(), holding.code);
        EXPECT_EQ(form->price()->getText(), price);
        EXPECT_EQ(form->num()->getText(), c.quantity);
        EXPECT_FALSE(form->sureToTrade);
        EXPECT_EQ(sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.size(); }), ordersBefore);
        dismissAlerts();
        // An unknown code: the form's own text, and nothing else changes.
        const std::string most = form->maxNum()->text();
        enterCode(*form, "999999");
        EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQCreditTradeViewController::kUnknownStock });
        EXPECT_EQ(form->maxNum()->text(), most);
        EXPECT_EQ(form->price()->getText(), price);
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(CreditTradeTest, DelistingRiskStopsTheOrderAndIsForgottenForTheNextStock)
{
    auto risky = creditHolding(0);
    auto other = creditHolding(1);
    credit().setDelistingRisk(risky.code, "该股票已被实施退市风险警示");
    auto form = openForm(0);
    enterCode(*form, risky.code);
    ASSERT_TRUE(form->isGetRisk);
    // A request made now, with no order pending, is the risk check.
    sim().clearRequests();
    form->makeRequest();
    settle();
    expectLastRequest(26, prefix(26) + "&stkcode=" + risky.code + "&creditid=1");
    EXPECT_FALSE(form->isGetRisk);
    EXPECT_EQ(form->riskInfo, "该股票已被实施退市风险警示");
    EXPECT_TRUE(alerts().empty());

    form->num()->setText("100");
    sim().clearRequests();
    tapSide(*form);
    answerSheet("确定");
    auto texts = harness.alertTexts();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->title, "退市风险提示");
    EXPECT_EQ(texts->message, "该股票已被实施退市风险警示");
    EXPECT_EQ(texts->buttons, (std::vector<std::string> { "确定", "取消" }));
    harness.tapAlertButton("取消");
    harness.runUntilIdle();
    EXPECT_TRUE(tradeRequests().empty());
    EXPECT_EQ(form->stockCode()->getText(), "");
    EXPECT_EQ(form->num()->getText(), "");

    // The next stock is asked afresh: its order goes out.
    enterCode(*form, other.code);
    EXPECT_EQ(form->riskInfo, "");
    form->num()->setText("100");
    tapSide(*form);
    answerSheet("确定");
    EXPECT_EQ(tradeRequests().back().function, SimFunction(500, 6));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].rfind("委托已提交，合同号：", 0), 0u);
}

TEST_F(CreditTradeTest, AccountPickerAndAnOrderWithoutAnAccount)
{
    auto form = openForm(1);
    // The picker lists every credit account; its 确 定 takes the chosen one.
    auto cell = form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(cell);
    harness.tap(*cell);
    harness.runUntilIdle();
    ASSERT_TRUE(form->accountPicker());
    EXPECT_EQ(form->gdhCodeArray().size(), accounts().creditShareholders.size());
    EXPECT_EQ(form->accountPicker()->selectedRowInComponent(0), 0);
    form->accountPicker()->selectRow(1, 0, false);
    harness.screenshot("margin-credit-order-account-picker");
    harness.tap(*harness.findButton("确 定"));
    harness.runUntilIdle();
    auto& second = accounts().creditShareholders[1];
    EXPECT_EQ(form->gdhLabel()->text(), second.marketName + second.secuid);
    EXPECT_EQ(form->gdhCode(), "market=" + second.market + "&secuid=" + second.secuid);
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);

    // Without a stored account set no account is named: the order is refused here and nothing is sent.
    KAVParamter::shareParamter().removeValueForKey("tradeRZRQUserTCRS");
    auto bare = openForm(0);
    EXPECT_EQ(bare->gdhLabel()->text(), KAVRZRQCreditTradeViewController::kNoAccountText);
    bare->stockCode()->setText(creditHolding(0).code);
    bare->price()->setText("10.00");
    bare->num()->setText("100");
    sim().clearRequests();
    tapSide(*bare);
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQConfirm::kNoAccount });
    EXPECT_FALSE(harness.alertTexts()->title.empty());
    dismissAlerts();
    EXPECT_TRUE(tradeRequests().empty());
    for (auto& request : sim().requests())
        EXPECT_EQ(request.rawBody.find("(null)"), std::string::npos);
}

TEST_F(CreditTradeTest, AnOrderWhoseConnectionBreaksIsNotSentAgain)
{
    auto holding = creditHolding(0);
    auto form = openForm(2);
    enterCode(*form, holding.code);
    form->num()->setText("100");
    tapSide(*form);
    sim().clearRequests();
    // The connection breaks after the server took the order; the request core tries the request again.
    sim().addFault(SimFault(SimFault::Kind::DropConnection, 1, SimFunction { 500, 123 }));
    harness.tapAlertButton("确定");
    harness.runWithClockUntil([&] { return !alerts().empty(); }, 4, 0.2);
    harness.wait(2);
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQConfirm::kUnconfirmed });
    EXPECT_FALSE(form->sureToTrade);
    auto requests = sim().requests();
    auto orders = std::count_if(requests.begin(), requests.end(), [](const SimRequest& r) { return r.function == SimFunction(500, 123); });
    EXPECT_EQ(orders, 1);
    dismissAlerts();
}

// MARK: The trading day

// A financing buy joins the holding at once but is sellable from the next day: the collateral sale form's
// maximum leaves it out the same day and counts it the next morning.
TEST_F(CreditTradeTest, AFinancingBuyIsSellableOnTheSaleFormFromTheNextDay)
{
    harness.clock().setNow(kMondayMidnight + 10 * kHour);
    const auto holding = creditHolding(0);
    auto mostOnTheSaleForm = [&] {
        auto form = openForm(1);
        enterCode(*form, holding.code);
        const std::string most = form->maxNum()->text();
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
        return most;
    };
    const std::string before = mostOnTheSaleForm();
    EXPECT_EQ(before, std::to_string(sim().tradeBook().sellable(true, holding.code)));
    const int64_t boughtToday = sim().tradeBook().withAccount(true, [&](SimTradeBook::Account& account) {
        int64_t bought = 0;
        for (auto& order : account.orders)
            bought += order.code == holding.code ? order.sharesBought(SimTradeBook::today()) : 0;
        return bought;
    });

    // 1,000 shares on financing at the day's upper limit, which deals at once at the best ask.
    auto buy = openForm(2);
    enterCode(*buy, holding.code);
    typeInto(*buy->price(), SimTextSet::money(sim().tradeBook().stockOfCode(holding.code)->limitUp));
    typeInto(*buy->num(), "1000\n");
    settle();
    ASSERT_GE(std::atoll(buy->maxNum()->text().c_str()), 1000) << "financing for the buy";
    tapSide(*buy);
    answerSheet("确定");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].rfind("委托已提交，合同号：", 0), 0u) << alerts()[0];
    dismissAlerts();
    auto order = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& account) { return account.orders.back(); });
    ASSERT_EQ(order.bsflag, "融资买入");
    ASSERT_EQ(order.dealt, 1000) << "the buy dealt";
    stack()->popViewControllerAnimated(false);
    harness.wait(0.5);

    EXPECT_EQ(mostOnTheSaleForm(), before) << "the same day";
    // Tuesday 09:35. The forms stand alone here, with no trade login for the night's time-out to end.
    harness.clock().setNow(kMondayMidnight + kDay + 9 * kHour + 35 * 60);
    harness.runUntilIdle();
    const std::string nextDay = mostOnTheSaleForm();
    EXPECT_EQ(nextDay, std::to_string(std::atoll(before.c_str()) + boughtToday + 1000));
    EXPECT_EQ(nextDay, std::to_string(sim().tradeBook().sellable(true, holding.code)));
}

// No short sale below the latest trade price (before the day's first trade, the last close): one tick under
// the price the 融券卖出 form shows is refused with the exchange's text and the entry kept; at that price it
// is taken.
TEST_F(CreditTradeTest, AShortSaleBelowTheLatestPriceIsRefused)
{
    const auto holding = creditHolding(0);
    struct Case {
        const char* name;
        double time;
    };
    const Case cases[] = {
        { "trading, Monday 10:00", kMondayMidnight + 10 * kHour },
        { "before the open, Tuesday 09:00", kMondayMidnight + kDay + 9 * kHour },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.clock().setNow(c.time);
        harness.runUntilIdle();
        auto form = openForm(3);
        enterCode(*form, holding.code);
        const double latest = priceOf(holding.code);
        ASSERT_EQ(form->price()->getText(), SimTextSet::money(latest)) << "the form shows the latest price";
        const auto ordersBefore = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.size(); });

        const std::string under = SimTextSet::money(latest - 0.01);
        typeInto(*form->price(), under);
        // The quantity's done key puts the keyboard away, which would lie over the confirmation.
        typeInto(*form->num(), "100\n");
        settle();
        tapSide(*form);
        answerSheet("确定");
        EXPECT_EQ(alerts(), std::vector<std::string> { SimCreditBook::kShortBelowLatest });
        expectLastRequest(123, prefix(123) + "&fundid=" + fundid + "&trdpwd=" + accounts().creditPassword + "&bsflag=2&price=" + under
                + "&qty=100&stkcode=" + holding.code);
        EXPECT_EQ(form->price()->getText(), under) << "the entry stays to be corrected";
        EXPECT_EQ(form->num()->getText(), "100");
        EXPECT_EQ(sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.size(); }), ordersBefore);
        harness.screenshot("margin-short-sale-below-latest");
        dismissAlerts();

        typeInto(*form->price(), SimTextSet::money(latest) + "\n");
        settle();
        tapSide(*form);
        answerSheet("确定");
        ASSERT_EQ(alerts().size(), 1u);
        const std::string number = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.back().ordersNo; });
        EXPECT_EQ(alerts()[0], "委托已提交，合同号：" + number);
        EXPECT_EQ(sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.size(); }), ordersBefore + 1);
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

// The confirmation of a short sale comes in front of the number pad the quantity was typed on and takes the
// tap: the pad goes down while the sheet shows and comes back once it has gone, the quantity still editing.
TEST_F(CreditTradeTest, TheConfirmationSheetShowsOverTheNumberPadAndTakesTheTap)
{
    harness.clock().setNow(kMondayMidnight + 10 * kHour);
    harness.runUntilIdle();
    const auto holding = creditHolding(0);
    auto form = openForm(3);
    // The credit book filled first: its seeded short sales are among the account's deals from then on.
    sim().creditBook().securitiesOwed();
    const auto ordersBefore = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.size(); });
    auto& keyboard = UIKeyboard::shared();
    // Twice (a taken order clears the form): the second time the sheet is answered 取消 and nothing is sent.
    for (const char* answer : { "确定", "取消" }) {
        SCOPED_TRACE(answer);
        enterCode(*form, holding.code);
        typeInto(*form->num(), "100");
        ASSERT_TRUE(keyboard.showsNumberPad());
        ASSERT_TRUE(form->num()->field()->isFirstResponder());
        tapSide(*form);
        EXPECT_NE(sheetTitle().find("您确定要卖出"), std::string::npos) << sheetTitle();
        EXPECT_FALSE(keyboard.isVisible()) << "the pad goes down under the sheet";
        EXPECT_TRUE(form->num()->field()->isFirstResponder());
        harness.screenshot(std::string("margin-short-sale-sheet-over-pad-") + (answer == std::string("确定") ? "1" : "2"));
        answerSheet(answer);
        if (answer == std::string("确定")) {
            const std::string number = sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.back().ordersNo; });
            EXPECT_EQ(alerts(), std::vector<std::string> { "委托已提交，合同号：" + number });
            EXPECT_FALSE(keyboard.isVisible()) << "nor under the answer's alert";
            dismissAlerts();
        }
        EXPECT_FALSE(harness.alertTexts());
        EXPECT_TRUE(form->num()->field()->isFirstResponder());
        ASSERT_TRUE(keyboard.showsNumberPad()) << "back once the dialogs have gone";
        // The form has made room for it again: the quantity shows whole above the pad.
        auto& quantity = *form->num()->field();
        const CGRect shown = AppHarness::shownPart(quantity, quantity.bounds());
        EXPECT_EQ(shown.size.height, quantity.bounds().size.height);
        EXPECT_LE(CGRectGetMaxY(shown), keyboard.frame().origin.y);
        // The pad's done key puts it away.
        ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
        settle();
        EXPECT_FALSE(keyboard.isVisible());
    }
    EXPECT_EQ(sim().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.orders.size(); }), ordersBefore + 1);
}

}
