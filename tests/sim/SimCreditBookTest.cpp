// The order functions of both sides and the credit functions over real HTTP: who may call them, what
// they check, and how orders and repayments change the book that later answers show.
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>

namespace {

class SimCreditBookTest : public SimBothSidesFixture {
protected:
    // The first set of the answer to "tc_mfuncno=500&tc_sfuncno=<sub>&<text>&<session>".
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text, bool onCredit = true)
    {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + (onCredit ? credit : normal) + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    std::string field(const std::shared_ptr<KAVTCRS>& set, const char* name)
    {
        return set ? set->toStringWithFieldName(name).value_or("?") : "no set";
    }
    std::string errorOf(const std::shared_ptr<KAVTCRS>& set) { return set && set->isError() ? set->getError().value_or("") : "no error"; }
    std::string account(const std::string& market, bool onCredit = true)
    {
        return "&market=" + market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, market);
    }
    int64_t owed(const std::string& code)
    {
        for (auto& debt : sim.creditBook().securitiesOwed()) {
            if (debt.code == code)
                return debt.shares;
        }
        return 0;
    }
};

TEST_F(SimCreditBookTest, OrderFunctionsServeBothSidesAndCreditFunctionsOnlyTheCredit)
{
    auto holding = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    auto stock = *sim.tradeBook().stockOfCode(holding.code);
    // The normal side: the maximum its cash buys, and a buy that lands in its holdings.
    auto info = ask(4, "&stkcode=" + holding.code, false);
    const double cash = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.cash[0].enable; });
    // The most whole lots the cash pays for with the buy's fees.
    auto most = static_cast<int64_t>(std::floor(cash / stock.price)) / 100 * 100;
    auto& exchange = sim.tradeBook().exchange;
    while (SimExchange::amountOf(stock.price, most) + exchange.charges(stock.terms.shanghai, false, SimExchange::amountOf(stock.price, most)).total() > cash)
        most -= 100;
    EXPECT_EQ(field(info, "num"), std::to_string(most));
    EXPECT_EQ(field(info, "market"), stock.market);
    EXPECT_EQ(field(ask(5, "&stkcode=" + holding.code, false), "num"), std::to_string(sim.tradeBook().sellable(false, holding.code)));
    // A buy at the day's upper limit meets the market and deals at once.
    const std::string marketable = SimTextSet::money(stock.limitUp);
    auto order = ask(6, "&bsflag=B&price=" + marketable + "&qty=100&stkcode=" + holding.code + account(holding.market, false), false);
    EXPECT_FALSE(field(order, "ordersno").empty());
    EXPECT_EQ(sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0].amount; }), holding.amount + 100);

    auto notOwed = sim.tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.holdings[1]; });
    struct Case {
        const char* what;
        int sub;
        std::string text;
        bool onCredit;
        const char* error;
    };
    const Case cases[] = {
        { "credit function, normal session", 123, "&bsflag=1&price=10&qty=100&entrust_type=6&stkcode=" + holding.code, false,
            SimCreditBook::kNotCredit },
        { "creditid=1 with the normal session", 4, "&stkcode=" + holding.code + "&creditid=1", false, SimCreditBook::kNotCredit },
        { "credit session without creditid=1", 4, "&stkcode=" + holding.code, true, SimCreditBook::kNotCredit },
        { "wrong password", 6, "&trdpwd=000000&bsflag=S&price=10&qty=100&creditid=1&stkcode=" + holding.code, true,
            SimTradeAccounts::kWrongPassword },
        { "unknown code", 4, "&stkcode=999999&creditid=1", true, SimCreditBook::kUnknownStock },
        { "account of the other market", 6,
            "&bsflag=B&price=10&qty=100&creditid=1&stkcode=" + holding.code + account(holding.market == "0" ? "1" : "0"), true,
            SimCreditBook::kWrongAccount },
        { "no account", 6, "&bsflag=B&price=10&qty=100&creditid=1&stkcode=" + holding.code, true, SimCreditBook::kWrongAccount },
        { "odd lot bought", 6, "&bsflag=B&price=" + marketable + "&qty=150&creditid=1&stkcode=" + holding.code + account(holding.market), true,
            SimCreditBook::kNotLots },
        { "price not a number", 6, "&bsflag=B&price=1.2.3&qty=100&creditid=1&stkcode=" + holding.code + account(holding.market), true,
            SimCreditBook::kBadPrice },
        { "nothing owed to return", 125, "&occur_amount=100&creditid=1&stkcode=" + notOwed.code + account(notOwed.market), true,
            SimCreditBook::kNothingOwed },
    };
    for (auto& c : cases)
        EXPECT_EQ(errorOf(ask(c.sub, c.text, c.onCredit)), c.error) << c.what;
}

TEST_F(SimCreditBookTest, CreditOrdersAndRepaymentsChangeTheDebtsLaterAnswersShow)
{
    auto holding = sim.tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    const std::string code = holding.code;
    const std::string where = "&stkcode=" + code + account(holding.market) + "&creditid=1";
    // Prices that meet the market at once: buys at the day's upper limit, sales at the lower.
    auto stock = *sim.tradeBook().stockOfCode(code);
    const std::string buyAt = "&price=" + SimTextSet::money(stock.limitUp);
    const std::string sellAt = "&price=" + SimTextSet::money(stock.limitDown);
    // A short sale is taken at no less than the latest price, where it meets the bid at once.
    const std::string shortAt = "&price=" + SimTextSet::money(stock.price);
    auto repay = [&] { return std::stod(field(ask(132, "&moneytype=0&creditid=1"), "enable_return_balance")); };
    const double debt = repay();
    const int64_t owedBefore = owed(code);
    ASSERT_GT(owedBefore, 0);

    // A short sale adds to what is owed; buying to return and returning directly take it off.
    EXPECT_EQ(errorOf(ask(123, "&bsflag=2" + shortAt + "&qty=200&entrust_type=7" + where)), "no error");
    EXPECT_EQ(owed(code), owedBefore + 200);
    EXPECT_EQ(errorOf(ask(123, "&bsflag=1" + buyAt + "&qty=100&entrust_type=7" + where)), "no error");
    EXPECT_EQ(owed(code), owedBefore + 100);
    EXPECT_EQ(field(ask(4, "&stkcode=" + code + "&creditflag=3&creditid=1"), "num"), std::to_string(owedBefore + 100));
    EXPECT_EQ(errorOf(ask(125, "&occur_amount=" + std::to_string(owedBefore + 200) + where)), SimCreditBook::kTooManyReturned);
    auto returned = ask(125, "&occur_amount=100" + where);
    EXPECT_FALSE(field(returned, "orderid").empty());
    EXPECT_EQ(owed(code), owedBefore);
    auto list = ask(127, "&moneytype=0&creditid=1");
    EXPECT_EQ(field(list, "stkcode"), code);
    EXPECT_EQ(field(list, "payback_return_amount"), std::to_string(owedBefore));

    // A financing buy adds a debt; selling to repay and repaying in cash take it off.
    // The debt is what the deal cleared at, fees included; the sale repays it less its own fees.
    auto deals = [&] { return ask(9, "&creditid=1"); };
    auto clearingOf = [&](const std::string& number) {
        auto set = deals();
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("ordersno") == number)
                return std::stod(set->toStringWithFieldName("clear_balance").value_or("0"));
        }
        return 0.0;
    };
    auto financed = ask(123, "&bsflag=1" + buyAt + "&qty=100&entrust_type=6" + where);
    ASSERT_EQ(errorOf(financed), "no error");
    const double borrowed = clearingOf(field(financed, "ordersno"));
    EXPECT_GT(borrowed, 0);
    EXPECT_NEAR(repay(), debt + borrowed, 0.001);
    auto repaid = ask(123, "&bsflag=2" + sellAt + "&qty=100&entrust_type=6" + where);
    ASSERT_EQ(errorOf(repaid), "no error");
    EXPECT_NEAR(repay(), debt + borrowed - clearingOf(field(repaid, "ordersno")), 0.001);
    const double afterSale = repay();
    auto cash = ask(124, "&moneytype=0&occur_balance=500&creditid=1");
    EXPECT_EQ(cash->getFieldNameAtIndex(0), "serial_no");
    EXPECT_NEAR(repay(), afterSale - 500, 0.001);
    sim.creditBook().unnamedRepaymentField = true;
    EXPECT_EQ(ask(124, "&moneytype=0&occur_balance=500&creditid=1")->getFieldNameAtIndex(0), "");
    EXPECT_EQ(errorOf(ask(124, "&moneytype=0&occur_balance=abc&creditid=1")), SimCreditBook::kBadAmount);

    // Every order shows in the day's orders of the credit side.
    auto orders = ask(15, "&creditid=1");
    EXPECT_EQ(column(*orders, "~bsflag").back(), "卖券还款");

    // Pending numbers: the order counts, its number is empty.
    sim.creditBook().pendingOrderNumbers = true;
    EXPECT_EQ(field(ask(123, "&bsflag=2" + shortAt + "&qty=100&entrust_type=7" + where), "ordersno"), "");
    EXPECT_EQ(owed(code), owedBefore + 100);

    // The risk check answers the text set for a stock.
    EXPECT_EQ(field(ask(26, "&stkcode=" + code + "&creditid=1"), "delist_flag"), "0");
    sim.creditBook().setDelistingRisk(code, "退市整理期");
    auto risk = ask(26, "&stkcode=" + code + "&creditid=1");
    EXPECT_EQ(field(risk, "delist_flag"), "1");
    EXPECT_EQ(field(risk, "info"), "退市整理期");
}

TEST_F(SimCreditBookTest, CollateralLookupAnswersOneRowForAKnownCode)
{
    auto holding = sim.tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    auto stock = *sim.tradeBook().stockOfCode(holding.code);
    const std::string stkcode = "&creditid=1&stkcode=";
    auto one = ask(131, stkcode + stock.code);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->rowsAffected(), 1);
    EXPECT_EQ(field(one, "stock_name"), stock.name);
    EXPECT_EQ(field(one, "market"), stock.market);
    EXPECT_EQ(field(one, "~market"), SimTradeBook::marketNameOf(stock.market));
    EXPECT_EQ(field(one, "assure_ratio"), "0.70");
    // A special-treatment share counts for nothing.
    auto special = sim.tradeBook().delistingStock();
    ASSERT_TRUE(special);
    EXPECT_EQ(field(ask(131, stkcode + special->code), "assure_ratio"), "0.00");

    // The switches, an empty and an unknown code, and the normal side.
    for (int rows : { 0, 2 }) {
        sim.creditBook().collateralLookupRows = rows;
        auto set = ask(131, stkcode + stock.code);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->rowsAffected(), rows);
    }
    sim.creditBook().collateralLookupRows = 1;
    EXPECT_EQ(ask(131, stkcode)->rowsAffected(), 0);
    EXPECT_EQ(errorOf(ask(131, stkcode + "999999")), SimCreditBook::kUnknownStock);
    EXPECT_EQ(errorOf(ask(131, "&stkcode=" + stock.code, false)), SimCreditBook::kNotCredit);
}

}
