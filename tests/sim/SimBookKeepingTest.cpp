// The trade book keeps holdings and cash as a broker does, over real HTTP: a buy into a holding averages
// its cost price with the fees, and the floating gain is worked on it; 可取 follows buys, sales, cancels
// and transfers and never exceeds 现金; the seeded orders and deals lie on the tick inside their day's
// limits; and the buy maxima come in whole lots.
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>

namespace {

class SimBookKeepingTest : public SimBothSidesFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text, bool onCredit = false)
    {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + (onCredit ? credit + "&creditid=1" : normal) + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    SimTradeBook::Holding held(bool onCredit, size_t index)
    {
        return sim.tradeBook().withAccount(onCredit, [&](SimTradeBook::Account& a) { return a.holdings.at(index); });
    }
    std::string account(const SimTradeBook::Stock& stock, bool onCredit)
    {
        return "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, stock.market);
    }
    // The holdings answer's row of a stock.
    std::shared_ptr<KAVTCRS> holdingRow(const std::string& code, bool onCredit = false)
    {
        auto set = ask(629, "", onCredit);
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("stkcode").value_or("") == code)
                return set;
        }
        return nullptr;
    }
    // The 人民币 row's figure of the balance answer.
    double balance(const char* name, bool onCredit = false) { return std::stod(field(ask(2, "", onCredit), name)); }
    static std::string fen(double value) { return SimTextSet::money(value); }
};

TEST_F(SimBookKeepingTest, ABuyIntoAHoldingAveragesItsCostWithTheFeesAndTheGainIsWorkedOnIt)
{
    struct Case {
        const char* what;
        bool credit;
        const char* kind;  // how the order names its side
        int sub;
    };
    for (const Case c : { Case { "normal buy", false, "&bsflag=B", 6 }, Case { "collateral buy", true, "&bsflag=B", 6 },
             Case { "financing buy", true, "&bsflag=1&entrust_type=6", 123 } }) {
        SCOPED_TRACE(c.what);
        const auto before = held(c.credit, 0);
        auto stock = *sim.tradeBook().stockOfCode(before.code);
        auto placed = ask(c.sub, std::string(c.kind) + "&price=" + fen(stock.terms.ask) + "&qty=300&stkcode=" + stock.code + account(stock, c.credit),
            c.credit);
        ASSERT_EQ(errorOf(placed), "");
        // What the deal cost, fees included, from the day's deal list.
        auto deals = ask(9, "", c.credit);
        const double clearing = std::stod(orderField(deals, field(placed, "ordersno"), "clear_balance"));
        const double cost = (before.costPrice * static_cast<double>(before.amount) + clearing) / static_cast<double>(before.amount + 300);
        auto row = holdingRow(stock.code, c.credit);
        ASSERT_TRUE(row);
        EXPECT_EQ(field(row, "current_amount"), std::to_string(before.amount + 300));
        EXPECT_EQ(field(row, "cost_price"), SimTextSet::money(cost, 3));
        const double last = std::stod(field(row, "last_price"));
        EXPECT_NEAR(std::stod(field(row, "income")), (last - cost) * static_cast<double>(before.amount + 300), 0.011);

        // A sale takes shares out at the same cost price.
        auto sold = ask(6, "&bsflag=S&price=" + fen(stock.terms.bid) + "&qty=100&stkcode=" + stock.code + account(stock, c.credit), c.credit);
        ASSERT_EQ(errorOf(sold), "");
        row = holdingRow(stock.code, c.credit);
        ASSERT_TRUE(row);
        EXPECT_EQ(field(row, "current_amount"), std::to_string(before.amount + 200));
        EXPECT_EQ(field(row, "cost_price"), SimTextSet::money(cost, 3));
    }
}

TEST_F(SimBookKeepingTest, FetchableCashFollowsBuysSalesCancelsAndTransfersAndNeverExceedsTheCash)
{
    auto stock = *sim.tradeBook().stockOfCode(held(false, 1).code);
    double fetch = balance("fetch_balance");
    auto expectFetch = [&](const char* step, double change) {
        SCOPED_TRACE(step);
        fetch += change;
        EXPECT_EQ(fen(balance("fetch_balance")), fen(fetch));
        EXPECT_LE(balance("fetch_balance"), balance("enable_balance"));
        EXPECT_LE(balance("enable_balance"), balance("current_balance"));
    };
    expectFetch("as seeded", 0);

    // A buy that deals takes what it cost; one that rests holds its money until it is cancelled.
    const double cashBefore = balance("current_balance");
    ASSERT_EQ(errorOf(ask(6, "&bsflag=B&price=" + fen(stock.terms.ask) + "&qty=200&stkcode=" + stock.code + account(stock, false))), "");
    expectFetch("buy dealt", balance("current_balance") - cashBefore);
    const double enableBefore = balance("enable_balance");
    auto resting = ask(6, "&bsflag=B&price=" + fen(stock.terms.limitDown) + "&qty=100&stkcode=" + stock.code + account(stock, false));
    ASSERT_EQ(errorOf(resting), "");
    const double heldForIt = enableBefore - balance("enable_balance");
    EXPECT_GT(heldForIt, 0);
    expectFetch("buy resting", -heldForIt);
    ASSERT_EQ(errorOf(ask(625, "&ordersno=" + field(resting, "ordersno"))), "");
    expectFetch("buy cancelled", heldForIt);

    // A sale's money may buy at once but is withdrawable only from the next day.
    const double usable = balance("enable_balance");
    ASSERT_EQ(errorOf(ask(6, "&bsflag=S&price=" + fen(stock.terms.bid) + "&qty=200&stkcode=" + stock.code + account(stock, false))), "");
    const double proceeds = balance("enable_balance") - usable;
    EXPECT_GT(proceeds, 0);
    expectFetch("sale", 0);

    // Transfers to and from the bank move it at once; more than it cannot leave.
    const std::string transfer = "&moneytype=0&bankcode=1002&tranamt=";
    ASSERT_EQ(errorOf(ask(21, transfer + "1000&banktrantype=1&bankpwd=135790")), "");
    expectFetch("bank to securities", 1000);
    ASSERT_EQ(errorOf(ask(21, transfer + "250.5&banktrantype=2&fundpwd=246810")), "");
    expectFetch("securities to bank", -250.5);
    EXPECT_EQ(errorOf(ask(21, transfer + fen(fetch + 1) + "&banktrantype=2&fundpwd=246810")), "可取资金不足");
    expectFetch("refused", 0);

    // The next day the sale's money and what was held back with it are withdrawable.
    clock->setNow(clock->now() + 86400);
    EXPECT_EQ(fen(balance("fetch_balance")), fen(balance("enable_balance")));
}

TEST_F(SimBookKeepingTest, SeededOrdersLieOnTheTickInsideTheirDaysLimitsAndMakeTheHoldingsCost)
{
    auto& universe = sim.market().universe();
    const double dayStart = SimMarketUniverse::beijingDayStart(clock->now());
    for (bool onCredit : { false, true }) {
        SCOPED_TRACE(onCredit ? "credit" : "normal");
        auto book = sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { return a; });
        int checked = 0;
        for (auto& order : book.orders) {
            if (order.subscription)
                continue;
            SCOPED_TRACE(order.ordersNo + " " + order.date + " " + order.time);
            int daysBefore = 0;
            while (daysBefore < 70 && SimTradeBook::today(daysBefore) != order.date)
                ++daysBefore;
            ASSERT_LT(daysBefore, 70);
            auto index = universe.find(order.code, order.market == "1" ? SimMarketId::Shanghai : SimMarketId::Shenzhen);
            ASSERT_TRUE(index);
            const int hhmmss = std::stoi(order.time);
            auto quote = universe.quoteAtWallTime(*index,
                dayStart - daysBefore * 86400.0 + hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
            // The order's day is a trading day, and its price a whole number of ticks inside that day's limits.
            EXPECT_EQ(std::to_string(quote.date), order.date);
            const double units = order.price * 100;
            EXPECT_NEAR(units, std::round(units), 1e-6);
            EXPECT_GE(std::llround(units), quote.limitDown);
            EXPECT_LE(std::llround(units), quote.limitUp);
            if (order.dealt > 0)
                EXPECT_EQ(std::llround(units), quote.latest) << "dealt at the price of its moment";
            ++checked;
        }
        EXPECT_GE(checked, 4);
        // Each holding's cost is what its buys cost with their fees, per share.
        for (auto& holding : book.holdings) {
            double paid = 0;
            int64_t bought = 0;
            for (auto& order : book.orders) {
                if (order.code == holding.code && order.bsflag == "买入" && order.dealt > 0)
                    paid += SimTradeBook::clearingOf(order), bought += order.dealt;
            }
            EXPECT_EQ(bought, holding.amount) << holding.code;
            EXPECT_NEAR(holding.costPrice, paid / static_cast<double>(bought), 1e-9) << holding.code;
        }
    }
}

TEST_F(SimBookKeepingTest, BuyMaximaComeInWholeLotsAtTheLastOrATypedPrice)
{
    // Cash that pays for an odd number of shares at any price.
    for (bool onCredit : { false, true })
        sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { a.cash[0].enable = 123456.78; });
    auto stock = *sim.tradeBook().stockOfCode(held(false, 0).code);
    const std::string code = "&stkcode=" + stock.code;
    struct Case {
        const char* what;
        bool credit;
        std::string text;
        bool lots;
    } cases[] = {
        { "normal, last price", false, code, true },
        { "normal, typed price", false, code + "&entrust_price=" + fen(stock.price * 0.97), true },
        { "normal, typed price off the tick", false, code + "&entrust_price=3.333", true },
        { "normal, typed nonsense falls back to the last price", false, code + "&entrust_price=abc", true },
        { "collateral buy", true, code, true },
        { "financing buy", true, code + "&bsflag=0B&creditflag=0&entrust_price=" + fen(stock.price), true },
        { "short sale", true, code + "&bsflag=0S&creditflag=1", true },
        { "buy to return", true, code + "&bsflag=1&creditflag=0", true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = ask(4, c.text, c.credit);
        ASSERT_EQ(errorOf(answer), "");
        const int64_t most = std::stoll(field(answer, "num"));
        EXPECT_GT(most, 0);
        EXPECT_EQ(most % 100, 0) << most;
    }
    // A typed price gives the most whole lots the cash pays for there, fees included.
    const double typed = 3.33;
    const int64_t most = std::stoll(field(ask(4, code + "&entrust_price=3.33"), "num"));
    auto cost = [&](int64_t qty) {
        const double amount = SimExchange::amountOf(typed, qty);
        return amount + sim.tradeBook().exchange.charges(stock.terms.shanghai, false, amount).total();
    };
    EXPECT_LE(cost(most), 123456.78);
    EXPECT_GT(cost(most + 100), 123456.78);
    // A sale's maximum is every share that may be sold, odd ones too.
    sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { a.holdings[0].enable = 1234; });
    EXPECT_EQ(field(ask(5, code), "num"), "1234");
}

}
