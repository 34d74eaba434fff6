// The exchange behind every order function, over real HTTP: the price unit, the day's limits, whole lots
// and enough cash or shares; a marketable order dealing at once at the best price, another resting until
// the clock's price comes to it or it is cancelled; the fees of a buy and a sale to the fen in the deal,
// fund-flow and balance answers; and date-range lists newest first.
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <functional>

namespace {

class SimExchangeTest : public SimBothSidesFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text, bool onCredit)
    {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + (onCredit ? credit : normal) + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    std::string account(const SimTradeBook::Stock& stock, bool onCredit)
    {
        return "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, stock.market);
    }
    // The record of an order in a list by its number, read by field name; "" when it is not there.
    std::string inList(int sub, bool onCredit, const std::string& ordersNo, const char* name)
    {
        return orderField(ask(sub, onCredit ? "&creditid=1" : "", onCredit), ordersNo, name);
    }
    double yuanEnable(bool onCredit)
    {
        return sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { return a.cash[0].enable; });
    }
    // The stock's terms at another clock time, the clock left where it was.
    SimExchange::Terms termsAt(const std::string& code, double time)
    {
        const double now = clock->now();
        clock->setNow(time);
        auto terms = sim.tradeBook().stockOfCode(code)->terms;
        clock->setNow(now);
        return terms;
    }
    static std::string price(double value) { return money(value); }
    static std::string money(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
};

// An order function: how it writes an order of a side, and which list cancels it.
struct OrderFunction {
    const char* name;
    bool credit;
    bool buy;
    std::function<std::string(const SimTradeBook::Stock&, const std::string& price, int64_t qty)> text;
    int sub;
    int cancelSub;
    const char* noMoney;
    // A short sale: taken at no less than the latest price.
    bool shortSale { false };
};

TEST_F(SimExchangeTest, EveryOrderFunctionMeetsTheSameExchange)
{
    // A Shanghai holding of each side, so that sales have shares and the stock sits inside its limits.
    auto heldOf = [&](bool onCredit) {
        return sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    };
    auto normalStock = *sim.tradeBook().stockOfCode(heldOf(false).code);
    auto creditStock = *sim.tradeBook().stockOfCode(heldOf(true).code);
    auto plain = [&](const char* side, bool onCredit) {
        return [=, this](const SimTradeBook::Stock& s, const std::string& p, int64_t q) {
            return std::string("&bsflag=") + side + "&price=" + p + "&qty=" + std::to_string(q) + "&stkcode=" + s.code + account(s, onCredit)
                + (onCredit ? "&creditid=1" : "");
        };
    };
    auto share = [&](const char* side) {
        return [=, this](const SimTradeBook::Stock& s, const std::string& p, int64_t q) {
            return std::string("&bsflag=") + side + "&price=" + p + "&qty=" + std::to_string(q) + "&stkcode=" + s.code
                + (s.market == "1" ? ".2" : ".1") + account(s, false) + "&entrust_prop=0";
        };
    };
    auto creditKind = [&](const char* bsflag, const char* type) {
        return [=, this](const SimTradeBook::Stock& s, const std::string& p, int64_t q) {
            return std::string("&bsflag=") + bsflag + "&entrust_type=" + type + "&price=" + p + "&qty=" + std::to_string(q) + "&stkcode=" + s.code
                + account(s, true) + "&creditid=1";
        };
    };
    const OrderFunction functions[] = {
        { "500/6 buy", false, true, plain("B", false), 6, 625, SimCreditBook::kNoCash },
        { "500/6 sell", false, false, plain("S", false), 6, 625, SimCreditBook::kNoShares },
        { "500/900 buy", false, true, share("B"), 900, 625, SimCreditBook::kNoCash },
        { "500/900 sell", false, false, share("S"), 900, 625, SimCreditBook::kNoShares },
        { "500/6 collateral buy", true, true, plain("B", true), 6, 7, SimCreditBook::kNoCash },
        { "500/123 financing buy", true, true, creditKind("1", "6"), 123, 7, SimCreditBook::kNoFinancing },
        { "500/123 sell to repay", true, false, creditKind("2", "6"), 123, 7, SimCreditBook::kNoShares },
        { "500/123 short sale", true, false, creditKind("2", "7"), 123, 7, SimCreditBook::kNoShortLine, true },
    };
    for (auto& f : functions) {
        SCOPED_TRACE(f.name);
        const auto& stock = f.credit ? creditStock : normalStock;
        auto terms = sim.tradeBook().stockOfCode(stock.code)->terms;
        ASSERT_GT(terms.ask, 0);
        ASSERT_GT(terms.bid, 0);
        const double tick = terms.tick;
        auto order = [&](double at, int64_t qty) { return ask(f.sub, f.text(stock, price(at), qty), f.credit); };
        // Refusals, each with its text.
        const double inside = f.buy ? terms.bid : terms.ask;
        EXPECT_EQ(errorOf(ask(f.sub, f.text(stock, price(inside) + "12", 100), f.credit)), SimExchange::kOffTick);
        EXPECT_EQ(errorOf(order(terms.limitUp + tick, 100)), SimExchange::kOutsideLimits);
        EXPECT_EQ(errorOf(order(terms.limitDown - tick, 100)), SimExchange::kOutsideLimits);
        if (f.buy) {
            EXPECT_EQ(errorOf(order(inside, 150)), SimExchange::kNotLots);
        }
        EXPECT_EQ(errorOf(order(inside, 10000000)), f.noMoney);
        if (f.shortSale) {
            // One tick under the latest price is refused; the best bid stands at the latest.
            EXPECT_EQ(errorOf(order(stock.price - tick, 100)), SimCreditBook::kShortBelowLatest);
            EXPECT_DOUBLE_EQ(terms.bid, stock.price);
        }

        // Marketable: it deals at once at the best price of the other side, not at its own.
        const double best = f.buy ? terms.ask : terms.bid;
        auto dealt = order(f.buy ? terms.limitUp : f.shortSale ? terms.bid : terms.limitDown, 100);
        const std::string now = field(dealt, "ordersno");
        ASSERT_FALSE(now.empty()) << errorOf(dealt);
        EXPECT_EQ(inList(9, f.credit, now, "business_price"), SimTextSet::money(best));
        EXPECT_EQ(inList(9, f.credit, now, "business_amount"), "100");
        EXPECT_EQ(inList(f.credit ? 8 : 626, f.credit, now, "ordersno"), "") << "a dealt order is not cancellable";

        // Resting: reported, unfilled, among the user's cancellable orders, and cancelled.
        const double away = f.buy ? terms.bid - 3 * tick : terms.ask + 3 * tick;
        const double enableBefore = yuanEnable(f.credit);
        auto rested = order(away, 100);
        const std::string resting = field(rested, "ordersno");
        ASSERT_FALSE(resting.empty()) << errorOf(rested);
        EXPECT_EQ(inList(15, f.credit, resting, "~entrust_status"), "已报");
        EXPECT_EQ(inList(15, f.credit, resting, "business_amount"), "0");
        EXPECT_EQ(inList(9, f.credit, resting, "ordersno"), "");
        EXPECT_EQ(inList(f.credit ? 8 : 626, f.credit, resting, "ordersno"), resting);
        if (f.buy && f.sub != 123) {
            EXPECT_LT(yuanEnable(f.credit), enableBefore) << "a resting buy holds its cash";
        }
        auto cancelled = ask(f.cancelSub, "&ordersno=" + resting + (f.credit ? "&creditid=1" : ""), f.credit);
        EXPECT_EQ(errorOf(cancelled), "");
        EXPECT_EQ(inList(15, f.credit, resting, "~entrust_status"), "已撤");
        EXPECT_EQ(inList(f.credit ? 8 : 626, f.credit, resting, "ordersno"), "");
        EXPECT_NEAR(yuanEnable(f.credit), enableBefore, 0.001) << "the cancel gives the held cash back";
        EXPECT_EQ(errorOf(ask(f.cancelSub, "&ordersno=" + resting + (f.credit ? "&creditid=1" : ""), f.credit)), SimTradeBook::kNotCancellable);
    }
}

TEST_F(SimExchangeTest, ARestingOrderDealsAtItsPriceWhenTheClocksPriceComesToIt)
{
    for (bool buy : { true, false }) {
        SCOPED_TRACE(buy ? "buy" : "sell");
        auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[1]; });
        auto stock = *sim.tradeBook().stockOfCode(held.code);
        const double start = clock->now();
        // A moment of the day after which the other side's best price first turns back (a peak of the ask
        // for a buy, a trough of the bid for a sale): the order placed then at the price it turns back to
        // waits until that later moment.
        const double step = SimMarketUniverse::kStepSeconds;
        double placedAt = start, when = 0, target = 0;
        double turn = buy ? stock.terms.ask : stock.terms.bid;
        for (int n = 1; n <= 6 * 120 && when == 0; ++n) {
            auto later = termsAt(stock.code, start + n * step);
            const double level = buy ? later.ask : later.bid;
            if (level <= 0)
                continue;
            if (buy ? level > turn + 1e-9 : level < turn - 1e-9) {
                turn = level;
                placedAt = start + n * step;
            } else if (buy ? level < turn - 1e-9 : level > turn + 1e-9) {
                target = level;
                when = start + n * step;
            }
        }
        ASSERT_GT(when, 0) << "the price turns within the day";
        clock->setNow(placedAt);
        auto placed = ask(6, std::string("&bsflag=") + (buy ? "B" : "S") + "&price=" + price(target) + "&qty=200&stkcode=" + stock.code
                + account(stock, false), false);
        const std::string number = field(placed, "ordersno");
        ASSERT_FALSE(number.empty()) << errorOf(placed);
        EXPECT_EQ(inList(15, false, number, "business_amount"), "0");
        const int64_t sellable = sim.tradeBook().sellable(false, held.code);
        clock->setNow(when - step);
        EXPECT_EQ(inList(15, false, number, "business_amount"), "0") << "not before the price comes";
        clock->setNow(when);
        EXPECT_EQ(inList(15, false, number, "business_amount"), "200");
        if (!buy) {
            // The shares it held are delivered: the holding is smaller by them, and what may be sold stays.
            EXPECT_EQ(sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[1].amount; }), held.amount - 200);
            EXPECT_EQ(sim.tradeBook().sellable(false, held.code), sellable);
        }
        EXPECT_EQ(inList(9, false, number, "business_price"), SimTextSet::money(target));
        EXPECT_EQ(errorOf(ask(625, "&ordersno=" + number, false)), SimTradeBook::kNotCancellable);
        clock->setNow(start);
    }
    // An order that never trades lapses at the close and gives its cash back.
    auto stock = *sim.tradeBook().stockOfCode(sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0].code; }));
    const double enable = yuanEnable(false);
    auto placed = ask(6, "&bsflag=B&price=" + price(stock.terms.limitDown) + "&qty=100&stkcode=" + stock.code + account(stock, false), false);
    ASSERT_EQ(errorOf(placed), "");
    EXPECT_LT(yuanEnable(false), enable);
    clock->setNow(clock->now() + 86400);
    ask(2, "", false);
    EXPECT_NEAR(yuanEnable(false), enable, 0.001);
}

TEST_F(SimExchangeTest, FeesShowToTheFenInDealFlowAndBalance)
{
    auto& fees = sim.tradeBook().exchange.fees;
    fees = { 0.0003, 5, 0.00002, 0.001 };
    // A Shanghai holding: the transfer fee applies.
    auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) {
        for (auto& h : a.holdings) {
            if (h.market == "1")
                return h;
        }
        return a.holdings[0];
    });
    ASSERT_EQ(held.market, "1");
    auto stock = *sim.tradeBook().stockOfCode(held.code);
    auto cashNow = [&] { return std::stod(field(ask(2, "", false), "current_balance")); };
    auto fen = [](double v) { return std::round(v * 100) / 100; };
    struct Case {
        const char* side;
        int64_t qty;
    };
    // 100 shares bought: the commission is the minimum; then every share that may be sold (those bought
    // today are not yet).
    for (Case c : { Case { "B", 100 }, Case { "S", 0 } }) {
        SCOPED_TRACE(c.side);
        const bool buy = std::string(c.side) == "B";
        if (!buy)
            c.qty = sim.tradeBook().sellable(false, held.code);
        const double before = cashNow();
        auto terms = sim.tradeBook().stockOfCode(held.code)->terms;
        const double at = buy ? terms.ask : terms.bid;
        auto placed = ask(6, std::string("&bsflag=") + c.side + "&price=" + price(at) + "&qty=" + std::to_string(c.qty) + "&stkcode=" + held.code
                + account(stock, false), false);
        const std::string number = field(placed, "ordersno");
        ASSERT_FALSE(number.empty()) << errorOf(placed);
        const double amount = fen(at * static_cast<double>(c.qty));
        const double commission = std::max(5.0, fen(amount * 0.0003));
        const double transfer = fen(amount * 0.00002);
        const double stamp = buy ? 0 : fen(amount * 0.001);
        const double clearing = fen(buy ? amount + commission + transfer + stamp : amount - commission - transfer - stamp);
        if (buy) {
            EXPECT_EQ(commission, 5.0);
        }
        // Today's deals: the amount is price × quantity, the clearing amount carries the fees.
        EXPECT_EQ(inList(9, false, number, "business_balance"), money(amount));
        EXPECT_EQ(inList(9, false, number, "clear_balance"), money(clearing));
        // The deal history names each fee.
        auto history = ask(10, "&strdate=" + SimTradeBook::today() + "&enddate=" + SimTradeBook::today(), false);
        ASSERT_TRUE(history && !history->isError());
        bool found = false;
        for (bool more = history->fetchFirst(); more; more = history->fetchNext()) {
            if (history->toStringWithFieldName("ordersno").value_or("") != number)
                continue;
            found = true;
            EXPECT_EQ(history->toStringWithFieldName("business_balance").value_or(""), money(amount));
            EXPECT_EQ(history->toStringWithFieldName("fare0").value_or(""), money(commission));
            EXPECT_EQ(history->toStringWithFieldName("fare1").value_or(""), money(stamp));
            EXPECT_EQ(history->toStringWithFieldName("fare2").value_or(""), money(transfer));
            EXPECT_EQ(history->toStringWithFieldName("clear_balance").value_or(""), money(clearing));
        }
        EXPECT_TRUE(found);
        // The fund flow's newest line moves the clearing amount and ends at the balance's cash.
        auto flow = ask(11, "&strdate=" + SimTradeBook::today() + "&enddate=" + SimTradeBook::today(), false);
        EXPECT_EQ(field(flow, "occur_balance"), money(buy ? -clearing : clearing));
        EXPECT_EQ(field(flow, "stkcode"), held.code);
        const double after = cashNow();
        EXPECT_EQ(money(after), money(fen(before + (buy ? -clearing : clearing))));
        EXPECT_EQ(field(flow, "post_balance"), money(after));
    }
}

TEST_F(SimExchangeTest, DateRangeListsComeNewestFirst)
{
    // A deal today on top of the earlier ones of the demo book, then a bank transfer.
    auto stock = *sim.tradeBook().stockOfCode(sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0].code; }));
    ASSERT_EQ(errorOf(ask(6, "&bsflag=B&price=" + price(stock.terms.limitUp) + "&qty=100&stkcode=" + stock.code + account(stock, false), false)),
        "");
    const std::string range = "&strdate=" + SimTradeBook::today(90) + "&enddate=" + SimTradeBook::today();
    struct Case {
        int sub;
        const char* dateField;
        std::string extra;
    };
    const Case cases[] = {
        { 10, "init_date", "" },
        { 18, "entrust_date", "" },
        { 11, "init_date", "" },
        { 25, "init_date", "&fund_account=" + sim.tradeAccounts().normalAccount },
        { 116, "init_date", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.sub);
        auto set = ask(c.sub, range + c.extra, false);
        ASSERT_TRUE(set && !set->isError());
        auto dates = column(*set, c.dateField);
        ASSERT_GE(dates.size(), 2u);
        EXPECT_TRUE(std::is_sorted(dates.rbegin(), dates.rend())) << ::testing::PrintToString(dates);
        EXPECT_EQ(dates.front(), c.sub == 116 ? dates.front() : SimTradeBook::today());
    }
}

TEST(SimExchangeWallTimeTest, ABeijingDayAndTimeReadBackAsTheWallTimeTheyName)
{
    // Across years, a leap day, the turn of a day in Beijing and a time left out.
    for (double time : { 0.0, 951782399.0, 951782400.0, 1767544200.0, 1767628799.0, 1767628800.0, 4102444800.0 }) {
        SCOPED_TRACE(std::to_string(time));
        EXPECT_DOUBLE_EQ(SimExchange::wallTimeOf(SimExchange::dayText(time), SimExchange::timeText(time)), time);
    }
    EXPECT_DOUBLE_EQ(SimExchange::wallTimeOf("20260105", ""), 1767542400.0);
    for (auto [day, time] : { std::pair { "20260230", "100000" }, { "20261301", "100000" }, { "2026010", "100000" }, { "2026O105", "100000" },
             { "20260105", "246000" }, { "20260105", "1a0000" }, { "", "" } }) {
        SCOPED_TRACE(std::string(day) + " " + time);
        EXPECT_EQ(SimExchange::wallTimeOf(day, time), 0) << "what does not read gives 0";
    }
}

}
