// The order functions of both sides and the credit functions over real HTTP: who may call them, what
// they check, and how orders and repayments change the book that later answers show; each debt on its
// own dates across days and restarts, and cash repayments in whole cents.
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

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
    // What a stock's short sales still owe, each sale being a debt of its own.
    int64_t owed(const std::string& code)
    {
        int64_t shares = 0;
        for (auto& debt : sim.creditBook().securitiesOwed()) {
            if (debt.code == code)
                shares += debt.shares;
        }
        return shares;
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

// Three trading days on one state file, the simulator restarted each morning: every financing buy and short
// sale is a debt of its own listed with its deal day, repayments pay the oldest first, and a debt paid in
// full is listed among the settled ones with the day it was paid.
class SimCreditDebtDaysTest : public SimStateFileFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text) { return SimStateFileFixture::ask(sub, text, true); }
    std::string account(const std::string& market) { return "&market=" + market + "&secuid=" + books().tradeBook().shareholderOf(true, market); }
    // The simulator restarted on the file at a moment.
    void restartAt(double time) { startOnFile(SimMarketUniverse::kDefaultSeed, time); }
    // A debt list's rows, the named fields of each joined by "|" (the off-exchange debts left out).
    std::vector<std::string> rows(int sub, const std::string& range, std::vector<const char*> names)
    {
        auto set = ask(sub, range + "&creditid=1");
        std::vector<std::string> found;
        if (!set || set->isError())
            return { "error " + errorOf(set) };
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("market") == "9")
                continue;
            std::string row;
            for (auto* name : names)
                row += (row.empty() ? "" : "|") + set->toStringWithFieldName(name).value_or("?");
            found.push_back(row);
        }
        return found;
    }
    std::vector<std::string> openFinancing() { return rows(128, "", { "stkcode", "open_date", "debt_balance" }); }
    std::vector<std::string> openShorts() { return rows(129, "", { "stkcode", "open_date", "debt_amount" }); }
    std::vector<std::string> settled(int sub, const std::string& day)
    {
        return rows(sub, "&strdate=" + day + "&enddate=" + day, { "stkcode", "open_date", "close_date", sub == 139 ? "fin_balance" : "slo_amount" });
    }
    std::string amounts(const char* name) { return field(ask(132, "&moneytype=0&creditid=1"), name); }
    std::string repay(const std::string& amount)
    {
        return errorOf(ask(124, "&moneytype=0&occur_balance=" + amount + "&creditid=1"));
    }

};

TEST_F(SimCreditDebtDaysTest, EachDebtKeepsItsOwnDatesAndCashRepaysTheOldestFirstInWholeCents)
{
    using SimTextSet::money;
    const double monday = ManualClock::defaultStart - 9.5 * 3600;  // 2026-01-05 00:00 in Beijing
    auto tenOClock = [&](int day) { return monday + day * 86400.0 + 10 * 3600; };
    sim.stop();
    restartAt(tenOClock(0));
    const auto seededFinancing = books().creditBook().financingDebts();
    const auto seededShorts = books().creditBook().securitiesOwed();
    ASSERT_EQ(seededFinancing.size(), 1u);
    ASSERT_FALSE(seededShorts.empty());
    // The seeded debts opened on trading days before the clock's.
    for (auto& debt : { seededFinancing[0], seededShorts[0] }) {
        const int32_t opened = std::stoi(debt.openDate);
        EXPECT_LT(opened, 20260105);
        EXPECT_EQ(SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(opened)), opened) << opened;
    }
    const auto& seeded = seededFinancing[0];
    const std::string seededRow = seeded.code + "|" + seeded.openDate + "|" + money(seeded.amount);
    const auto& seededShort = seededShorts[0];

    auto holding = books().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    const std::string code = holding.code;
    ASSERT_EQ(code, seededShort.code);
    const std::string where = "&stkcode=" + code + account(holding.market) + "&creditid=1";
    auto stock = *books().tradeBook().stockOfCode(code);
    // Orders that deal at once: the buys at the day's upper limit, the short sale at the latest price.
    auto financingBuy = [&] {
        ASSERT_EQ(errorOf(ask(123, "&bsflag=1&price=" + money(stock.limitUp) + "&qty=100&entrust_type=6" + where)), "");
    };
    auto shortSale = [&](int qty) {
        ASSERT_EQ(errorOf(ask(123, "&bsflag=2&price=" + money(stock.price) + "&qty=" + std::to_string(qty) + "&entrust_type=7" + where)),
            "");
    };

    // Monday: a financing buy and a short sale, each listed with Monday's date.
    financingBuy();
    shortSale(100);
    const double boughtMonday = books().creditBook().financingDebts().back().amount;
    const std::string mondayRow = code + "|20260105|" + money(boughtMonday);
    EXPECT_EQ(openFinancing(), (std::vector<std::string> { seededRow, mondayRow }));

    // Tuesday, after a restart: the same dates; the day's buy and short sale are debts of their own.
    restartAt(tenOClock(1));
    stock = *books().tradeBook().stockOfCode(code);
    EXPECT_EQ(openFinancing(), (std::vector<std::string> { seededRow, mondayRow }));
    financingBuy();
    shortSale(200);
    const double boughtTuesday = books().creditBook().financingDebts().back().amount;
    EXPECT_EQ(openFinancing(), (std::vector<std::string> { seededRow, mondayRow, code + "|20260106|" + money(boughtTuesday) }));
    auto shorts = openShorts();
    EXPECT_EQ(std::count(shorts.begin(), shorts.end(), code + "|" + seededShort.openDate + "|" + std::to_string(seededShort.shares)), 1);
    EXPECT_EQ(std::count(shorts.begin(), shorts.end(), code + "|20260105|100"), 1);
    EXPECT_EQ(std::count(shorts.begin(), shorts.end(), code + "|20260106|200"), 1);

    // Amounts beyond whole cents, not above zero, not a number or above what is owed move nothing.
    const double totalOwed = seeded.amount + boughtMonday + boughtTuesday;
    const std::string cash = amounts("fundavl");
    struct Refusal {
        std::string amount;
        std::string error;
    };
    const Refusal refusals[] = { { "1000.005", SimCreditBook::kRepaymentBeyondCents }, { "0", SimCreditBook::kRepaymentNotAboveZero },
        { "0.00", SimCreditBook::kRepaymentNotAboveZero }, { "abc", SimCreditBook::kBadAmount }, { "", SimCreditBook::kBadAmount },
        { money(totalOwed + 0.01), std::string(SimCreditBook::kOverOwed) + "（应还" + money(totalOwed) + "元）" } };
    for (auto& r : refusals) {
        SCOPED_TRACE(r.amount);
        EXPECT_EQ(repay(r.amount), r.error);
        EXPECT_EQ(amounts("fundavl"), cash);
        EXPECT_EQ(amounts("enable_return_balance"), money(totalOwed));
    }

    // Whole cents: the seeded debt is paid in full and settled today; then Monday's, with 0.37 over that
    // lowers Tuesday's. The cash and the amount to repay move by exactly what was repaid.
    const std::string secondAmount = money(boughtMonday + 0.37);
    struct Repayment {
        std::string amount;
        double value;
        std::vector<std::string> open;
    };
    const Repayment repayments[] = {
        { money(seeded.amount), seeded.amount, { mondayRow, code + "|20260106|" + money(boughtTuesday) } },
        { secondAmount, boughtMonday + 0.37, { code + "|20260106|" + money(boughtTuesday - 0.37) } },
    };
    double debt = totalOwed;
    for (auto& r : repayments) {
        SCOPED_TRACE(r.amount);
        const double before = std::stod(amounts("fundavl"));
        EXPECT_EQ(repay(r.amount), "");
        debt -= r.value;
        EXPECT_EQ(amounts("fundavl"), money(before - r.value));
        EXPECT_EQ(amounts("enable_return_balance"), money(debt));
        EXPECT_EQ(openFinancing(), r.open);
    }
    // Buying 400 to return pays the seeded short debt's 300 and Monday's 100; Tuesday's 200 stays open.
    ASSERT_EQ(seededShort.shares, 300);
    ASSERT_EQ(errorOf(ask(123, "&bsflag=1&price=" + money(stock.limitUp) + "&qty=400&entrust_type=7" + where)), "");
    EXPECT_EQ(rows(129, "", { "stkcode", "open_date", "debt_amount" }).size(), shorts.size() - 2);
    int64_t stillOwed = 0;
    for (auto& left : books().creditBook().securitiesOwed())
        stillOwed += left.code == code ? left.shares : 0;
    EXPECT_EQ(stillOwed, 200);
    const std::vector<std::string> settledFinancing { code + "|20260105|20260106|" + money(boughtMonday),
        seeded.code + "|" + seeded.openDate + "|20260106|" + money(seeded.amount) };
    const std::vector<std::string> settledShorts { code + "|20260105|20260106|100",
        code + "|" + seededShort.openDate + "|20260106|300" };

    // Wednesday, after a restart: what is open and what was settled on Tuesday, each on its dates.
    restartAt(tenOClock(2));
    EXPECT_EQ(openFinancing(), (std::vector<std::string> { code + "|20260106|" + money(boughtTuesday - 0.37) }));
    EXPECT_EQ(settled(139, "20260106"), settledFinancing);
    EXPECT_EQ(settled(141, "20260106"), settledShorts);
    EXPECT_TRUE(settled(139, "20260107").empty());
    EXPECT_TRUE(settled(141, "20260107").empty());
    // The rest repaid to the cent leaves nothing to repay, and nothing more is taken.
    const double rest = boughtTuesday - 0.37;
    EXPECT_EQ(repay(money(rest + 1)), std::string(SimCreditBook::kOverOwed) + "（应还" + money(rest) + "元）");
    EXPECT_EQ(repay(money(rest)), "");
    EXPECT_TRUE(openFinancing().empty());
    EXPECT_EQ(amounts("enable_return_balance"), "0.00");
    EXPECT_EQ(repay("1"), SimCreditBook::kNoDebt);
    EXPECT_EQ(settled(139, "20260107"), (std::vector<std::string> { code + "|20260106|20260107|" + money(boughtTuesday) }));
}

// A book written while a stock's debts were kept as one, with no days, no settled debts and no layout
// mark: each debt opens on a trading day before the clock, and the seeded settled debts are listed.
TEST_F(SimCreditBookTest, AnOlderBooksUndatedDebtsOpenOnATradingDayBeforeTheClock)
{
    const double recorded = sim.creditBook().financingDebts().at(0).amount;
    Value older = sim.creditBook().state();
    auto& kinds = *older.dictionaryValue();
    for (const char* kind : { "financing", "owed", "numbering" }) {
        ValueArray rows;
        for (size_t i = 0; i < older[kind].size(); ++i) {
            ValueArray row = *older[kind][i].arrayValue();
            row.resize(std::string(kind) == "numbering" ? 1 : 4);
            rows.push_back(Value(row));
        }
        kinds.set(kind, Value(rows));
    }
    for (const char* kind : { "financingSettled", "owedSettled", "offExchange" })
        kinds.remove(kind);
    sim.creditBook().reset();
    ASSERT_TRUE(sim.creditBook().setState(older));

    const int32_t today = std::stoi(SimTradeBook::today());
    auto tradingDayBefore = [&](const std::string& text) {
        const int32_t date = std::atoi(text.c_str());
        return date < today && SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(date)) == date;
    };
    for (int sub : { 128, 129 }) {
        auto open = ask(sub, "&creditid=1");
        ASSERT_TRUE(open && !open->isError());
        ASSERT_GT(open->rowsAffected(), 0);
        for (bool more = open->fetchFirst(); more; more = open->fetchNext())
            EXPECT_TRUE(tradingDayBefore(open->toStringWithFieldName("open_date").value_or(""))) << sub;
    }
    EXPECT_EQ(field(ask(128, "&creditid=1"), "debt_balance"), SimTextSet::money(recorded));
    for (int sub : { 139, 141 }) {
        auto settled = ask(sub, "&creditid=1");
        ASSERT_TRUE(settled && !settled->isError());
        EXPECT_EQ(settled->rowsAffected(), 4) << sub;
        for (bool more = settled->fetchFirst(); more; more = settled->fetchNext()) {
            const std::string opened = settled->toStringWithFieldName("open_date").value_or("");
            const std::string closed = settled->toStringWithFieldName("close_date").value_or("");
            EXPECT_TRUE(tradingDayBefore(opened) && tradingDayBefore(closed) && opened < closed) << opened << " " << closed;
        }
    }
    // Written again, the book reads back as it is.
    const Value dated = sim.creditBook().state();
    ASSERT_TRUE(sim.creditBook().setState(dated));
    EXPECT_EQ(sim.creditBook().state(), dated);
}

}

namespace {

// Collateral transfers on one state file over days, the simulator restarted between them: the cancel list
// holds today's transfers only, and a transfer can be cancelled until its day's close, after which it
// stands (its cancel refused, nothing moving), across a weekend and 1 January, for several seeds.
class SimCollateralDaysTest : public SimStateFileFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text) { return SimStateFileFixture::ask(sub, text, true); }
    static double at(const char* day, const char* time) { return SimExchange::wallTimeOf(day, time); }

    struct Taken {
        std::string ordersNo;
        std::string code;
        std::string market;
        std::string batchNo;
    };
    // A transfer of 100 shares of a holding of the giving side (direction "1" from the normal account, "2"
    // from the credit account), its first unless a code is given, over HTTP as the entry sends it.
    Taken transfer(const std::string& direction, const std::string& code = {})
    {
        auto& book = books().tradeBook();
        auto held = book.withAccount(direction == "2", [&](SimTradeBook::Account& a) {
            auto found = std::find_if(a.holdings.begin(), a.holdings.end(), [&](auto& h) { return code.empty() || h.code == code; });
            return found == a.holdings.end() ? SimTradeBook::Holding {} : *found;
        });
        auto& accounts = books().tradeAccounts();
        auto holder = [&](const std::vector<SimTradeAccounts::Shareholder>& holders) {
            return *std::find_if(holders.begin(), holders.end(), [&](auto& h) { return h.market == held.market; });
        };
        const auto creditHolder = holder(accounts.creditShareholders);
        const auto normalHolder = holder(accounts.normalShareholders);
        auto answer = ask(140, "&exchange_type=" + held.market + "&market=" + held.market + "&secuid=" + creditHolder.secuid + "&stkcode="
                + held.code + "&occur_amount=100&gh_type=" + direction + "&seat_no=" + creditHolder.seat + "&branch_no_df=" + accounts.branchNo
                + "&fund_account_df=" + accounts.normalAccount + "&stock_account_df=" + normalHolder.secuid + "&seat_no_df="
                + normalHolder.seat + "&password_df=" + accounts.normalPassword + "&creditid=1");
        const std::string number = numberOrRefusal(answer);
        EXPECT_NE(number.front(), '!') << number;
        return { number, held.code, held.market, "B" + number };
    }
    // The order numbers 500/134 lists, each checked to be a transfer taken today.
    std::vector<std::string> listed()
    {
        auto set = ask(134, "&creditid=1");
        std::vector<std::string> numbers;
        if (!set || set->isError())
            return { "error " + errorOf(set) };
        const auto made = books().creditBook().collateralTransfers();
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            numbers.push_back(set->toStringWithFieldName("ordersno").value_or("?"));
            auto found = std::find_if(made.begin(), made.end(), [&](auto& t) { return t.ordersNo == numbers.back(); });
            EXPECT_TRUE(found != made.end() && found->date == SimTradeBook::today()) << numbers.back();
        }
        return numbers;
    }
    std::string cancel(const Taken& t)
    {
        return errorOf(ask(135, "&creditid=1&stkcode=" + t.code + "&ordersno=" + t.ordersNo + "&market=" + t.market + "&batch_no=" + t.batchNo));
    }
    // The credit book as an older layout kept it: each transfer's first fields only.
    Value withTransfersCutTo(size_t fields)
    {
        Value older = books().creditBook().state();
        ValueArray rows;
        for (size_t i = 0; i < older["collateral"].size(); ++i) {
            ValueArray row = *older["collateral"][i].arrayValue();
            row.resize(fields);
            rows.push_back(Value(row));
        }
        older.dictionaryValue()->set("collateral", Value(rows));
        return older;
    }
    // Each side's holdings as the book keeps them, a row a line: code, market, shares, free shares, cost.
    std::string holdingsText(bool credit)
    {
        return books().tradeBook().withAccount(credit, [](SimTradeBook::Account& a) {
            std::string text;
            for (auto& h : a.holdings) {
                char cost[32];
                std::snprintf(cost, sizeof cost, "%.6f", h.costPrice);
                text += h.code + " " + h.market + " " + std::to_string(h.amount) + " " + std::to_string(h.enable) + " " + cost + "\n";
            }
            return text;
        });
    }
    // The codes a side's holdings list answers: 500/3 as 股份查询 and 卖券还款 ask it, and the collateral
    // transfer's list of the side (629 of the normal side, 3 with "getNum" of the credit side).
    std::vector<std::string> listedCodes(bool credit, bool collateralList)
    {
        const std::string text = collateralList ? (credit ? "&creditid=1&getNum=1" : "&creditid=0") : (credit ? "&creditid=1" : "");
        auto set = SimStateFileFixture::ask(collateralList && !credit ? 629 : 3, text, credit);
        return set && !set->isError() ? column(*set, "stkcode") : std::vector<std::string> { "error " + errorOf(set) };
    }
    // A stock the giving side may move 100 of and the receiving side holds (or not); with `receiverFree`,
    // one the receiving side may sell all of.
    std::string stockToMove(const std::string& direction, bool receiverHolds, bool receiverFree = false)
    {
        const bool fromCredit = direction == "2";
        auto receiving = books().tradeBook().withAccount(!fromCredit, [](SimTradeBook::Account& a) { return a.holdings; });
        auto giving = books().tradeBook().withAccount(fromCredit, [](SimTradeBook::Account& a) { return a.holdings; });
        for (auto& h : giving) {
            auto held = std::find_if(receiving.begin(), receiving.end(), [&](auto& r) { return r.code == h.code; });
            if ((held != receiving.end()) == receiverHolds && books().tradeBook().sellable(fromCredit, h.code) >= 100
                && (!receiverFree || (held != receiving.end() && books().tradeBook().sellable(!fromCredit, h.code) == held->amount)))
                return h.code;
        }
        return {};
    }
    // A universe A share neither side holds.
    SimTradeBook::Stock unheldStock()
    {
        auto held = books().tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; });
        auto credit = books().tradeBook().withAccount(true, [](SimTradeBook::Account& a) { return a.holdings; });
        held.insert(held.end(), credit.begin(), credit.end());
        for (auto& stock : books().tradeBook().aShares(1000)) {
            if (std::none_of(held.begin(), held.end(), [&](auto& h) { return h.code == stock.code; }))
                return stock;
        }
        return {};
    }
    // A limit order of a side on 500/6 ("B" or "S") that the market deals at once: its number or refusal.
    std::string trade(bool credit, const char* side, const std::string& code, int64_t qty)
    {
        auto stock = *books().tradeBook().stockOfCode(code);
        const double price = side[0] == 'B' ? stock.limitUp : stock.limitDown;
        return numberOrRefusal(SimStateFileFixture::ask(6, std::string("&bsflag=") + side + "&price=" + SimTextSet::money(price) + "&qty="
                + std::to_string(qty) + "&stkcode=" + code + "&market=" + stock.market + "&secuid="
                + books().tradeBook().shareholderOf(credit, stock.market) + (credit ? "&creditid=1" : ""),
            credit));
    }
    // The shares of a stock each side holds, normal first.
    std::pair<int64_t, int64_t> held(const std::string& code)
    {
        auto amount = [&](bool credit) {
            return books().tradeBook().withAccount(credit, [&](SimTradeBook::Account& a) {
                int64_t shares = 0;
                for (auto& h : a.holdings)
                    shares += h.code == code ? h.amount : 0;
                return shares;
            });
        };
        return { amount(false), amount(true) };
    }
};

TEST_F(SimCollateralDaysTest, TodaysTransfersAreListedAndCancelledUntilTheCloseThenTheyStand)
{
    struct Asked {
        double time;
        bool restart;
        bool cancellable;
    };
    struct Case {
        const char* name;
        double taken;
        const char* direction;
        std::vector<Asked> asks;
    };
    const Case cases[] = {
        { "Wednesday morning, cancelled after a restart", at("20260107", "100000"), "1", { { at("20260107", "103000"), true, true } } },
        { "Wednesday, asked at the close and on Thursday", at("20260107", "110000"), "1",
            { { at("20260107", "150000"), false, false }, { at("20260108", "090000"), true, false } } },
        { "a return on Thursday, cancelled in the closing call's minutes", at("20260108", "100000"), "2",
            { { at("20260108", "145900"), false, true } } },
        { "Friday, asked on Saturday and on Monday", at("20260109", "140000"), "1",
            { { at("20260110", "100000"), true, false }, { at("20260112", "093000"), true, false } } },
        { "31 December, asked on 1 January and on the 4th", at("20261231", "140000"), "2",
            { { at("20270101", "100000"), true, false }, { at("20270104", "100000"), true, false } } },
        { "the first trading day of the year, cancelled", at("20270104", "100000"), "1", { { at("20270104", "110000"), true, true } } },
    };
    sim.stop();
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t { 7 }, uint64_t { 2027 } }) {
        server = nullptr;
        running.reset();
        std::filesystem::remove(path);
        startOnFile(seed, at("20260105", "100000"));
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            clock->setNow(c.taken);
            const auto t = transfer(c.direction);
            const auto moved = held(t.code);
            EXPECT_EQ(listed(), std::vector<std::string> { t.ordersNo });
            for (auto& asked : c.asks) {
                if (asked.restart)
                    startOnFile(seed, asked.time);
                else
                    clock->setNow(asked.time);
                EXPECT_EQ(listed(), asked.cancellable ? std::vector<std::string> { t.ordersNo } : std::vector<std::string> {});
                EXPECT_EQ(cancel(t), asked.cancellable ? "" : SimCreditBook::kTransferStands);
                if (!asked.cancellable)
                    EXPECT_EQ(held(t.code), moved);
            }
            if (c.asks.back().cancellable) {
                const int64_t back = c.direction == std::string("1") ? 100 : -100;
                EXPECT_EQ(held(t.code), std::make_pair(moved.first + back, moved.second - back));
                EXPECT_TRUE(listed().empty());
                EXPECT_EQ(cancel(t), SimCreditBook::kTransferCancelled);
            }
        }
    }
}

// A cancelled transfer leaves both sides' holdings as they were, whichever way it went and whether the
// receiving side held the stock: a side that never held it lists no row of it, that day, after the next
// day's close and after a restart; one that held it keeps its shares and cost. A second cancel is refused
// with its reason and moves nothing. The first stock is the one the demo's recent short sale owes, which
// the credit account sold but never held.
TEST_F(SimCollateralDaysTest, ACancelledTransferLeavesBothSidesHoldingsAsTheyWere)
{
    struct Case {
        const char* name;
        const char* direction;
        bool receiverHolds;
    };
    const Case cases[] = {
        { "to the credit account, a stock it never held", "1", false },
        { "to the credit account, a stock it holds", "1", true },
        { "back to the normal account, a stock it never held", "2", false },
        { "back to the normal account, a stock it holds", "2", true },
    };
    sim.stop();
    // On Tuesday the credit account buys a stock the normal account has never held, to return on Wednesday.
    startOnFile(SimMarketUniverse::kDefaultSeed, at("20260106", "100000"));
    const std::string bought = unheldStock().code;
    ASSERT_FALSE(bought.empty());
    const std::string buy = trade(true, "B", bought, 100);
    ASSERT_NE(buy.front(), '!') << buy;
    clock->setNow(at("20260107", "100000"));
    const std::string normalBefore = holdingsText(false);
    const std::string creditBefore = holdingsText(true);
    std::vector<std::vector<std::string>> listsBefore;
    for (bool credit : { false, true })
        for (bool collateralList : { false, true })
            listsBefore.push_back(listedCodes(credit, collateralList));
    auto expectAsBefore = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(holdingsText(false), normalBefore);
        EXPECT_EQ(holdingsText(true), creditBefore);
        size_t n = 0;
        for (bool credit : { false, true })
            for (bool collateralList : { false, true })
                EXPECT_EQ(listedCodes(credit, collateralList), listsBefore[n++]) << credit << collateralList;
    };
    const auto owed = books().creditBook().securitiesOwed();
    ASSERT_TRUE(std::any_of(owed.begin(), owed.end(), [&](auto& debt) { return debt.code == stockToMove("1", false); }));
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = stockToMove(c.direction, c.receiverHolds);
        ASSERT_FALSE(code.empty());
        const bool toCredit = c.direction == std::string("1");
        const auto t = transfer(c.direction, code);
        auto codes = listedCodes(toCredit, false);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), code), 1);
        EXPECT_EQ(cancel(t), "");
        expectAsBefore("cancelled");
        EXPECT_EQ(cancel(t), SimCreditBook::kTransferCancelled);
        expectAsBefore("cancelled twice");
    }
    // Two transfers of a stock the credit account never held, cancelled in the order they were made.
    const std::string code = stockToMove("1", false);
    const auto first = transfer("1", code);
    const auto second = transfer("1", code);
    EXPECT_EQ(cancel(first), "");
    EXPECT_EQ(held(code).second, 100);
    EXPECT_EQ(cancel(second), "");
    expectAsBefore("two cancelled");

    clock->setNow(at("20260108", "153000"));
    expectAsBefore("after the next day's close");
    startOnFile(SimMarketUniverse::kDefaultSeed, at("20260109", "100000"));
    expectAsBefore("after a restart");
}

// A stock the credit account sold out keeps its empty row, with its cost, through a transfer in and its
// cancel. A book kept before a cancel took the empty row away: once read, the row of a stock only cancelled
// transfers brought is gone, and every row the customer holds or sold stays.
TEST_F(SimCollateralDaysTest, ASoldOutRowStaysAndAnOlderBooksRowOfACancelledTransferGoesWhenRead)
{
    sim.stop();
    // Both sides buy a stock on Tuesday; on Wednesday the credit account sells all of it.
    startOnFile(SimMarketUniverse::kDefaultSeed, at("20260106", "100000"));
    const auto sold = unheldStock();
    ASSERT_FALSE(sold.code.empty());
    for (bool credit : { false, true }) {
        const std::string buy = trade(credit, "B", sold.code, 200);
        ASSERT_NE(buy.front(), '!') << buy;
    }
    clock->setNow(at("20260107", "100000"));
    const std::string sale = trade(true, "S", sold.code, 200);
    ASSERT_NE(sale.front(), '!') << sale;
    ASSERT_EQ(held(sold.code), std::make_pair(int64_t { 200 }, int64_t { 0 }));
    const std::string normalBefore = holdingsText(false);
    const std::string creditBefore = holdingsText(true);
    ASSERT_NE(creditBefore.find(sold.code + " " + sold.market + " 0 0 "), std::string::npos) << creditBefore;

    const auto soldIn = transfer("1", sold.code);
    EXPECT_EQ(held(sold.code).second, 100);
    ASSERT_EQ(cancel(soldIn), "");
    EXPECT_EQ(holdingsText(true), creditBefore);
    const std::string code = stockToMove("1", false);
    ASSERT_FALSE(code.empty());
    const auto t = transfer("1", code);
    ASSERT_EQ(cancel(t), "");
    EXPECT_EQ(holdingsText(true), creditBefore);

    // What the book before this one kept: the cancelled transfers without their costs, the empty row left.
    ASSERT_TRUE(books().creditBook().setState(withTransfersCutTo(10)));
    books().tradeBook().withAccount(true, [&](SimTradeBook::Account& a) { a.holdings.push_back({ t.code, t.market, 0, 0, 5.551 }); });
    ASSERT_NE(holdingsText(true), creditBefore);
    // Any answer keeps the books in the file.
    listedCodes(true, false);

    startOnFile(SimMarketUniverse::kDefaultSeed, at("20260107", "110000"));
    EXPECT_EQ(holdingsText(false), normalBefore);
    EXPECT_EQ(holdingsText(true), creditBefore);
    auto codes = listedCodes(true, false);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), t.code), 0);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), sold.code), 1);
    EXPECT_EQ(cancel(t), SimCreditBook::kTransferCancelled);
}

// A book written before transfers were dated: its transfers were taken on an earlier day and stand.
TEST_F(SimCollateralDaysTest, AnOlderBooksUndatedTransfersStandOnAnEarlierDay)
{
    const auto t = transfer("1");
    ASSERT_EQ(listed(), std::vector<std::string> { t.ordersNo });
    Value older = withTransfersCutTo(8);
    sim.creditBook().reset();
    ASSERT_TRUE(sim.creditBook().setState(older));
    const auto moved = held(t.code);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(cancel(t), SimCreditBook::kTransferStands);
    EXPECT_EQ(held(t.code), moved);
    auto transfers = sim.creditBook().collateralTransfers();
    ASSERT_EQ(transfers.size(), 1u);
    const int32_t day = std::stoi(transfers[0].date);
    EXPECT_LT(transfers[0].date, SimTradeBook::today());
    EXPECT_TRUE(SimCalendar::isTradingDate(day)) << day;
    // Written again, the book reads back as it is.
    const Value dated = sim.creditBook().state();
    ASSERT_TRUE(sim.creditBook().setState(dated));
    EXPECT_EQ(sim.creditBook().state(), dated);
}

}
