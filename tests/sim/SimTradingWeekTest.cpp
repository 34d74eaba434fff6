// The trading week as an exchange runs it, over real HTTP on the manual clock, for several seeds: what was
// bought is sellable from the next day (the connect the same day); the opening call matches at 09:25 and
// publishes the open, the closing call at 15:00, and neither takes cancels in its last minutes; no short
// sale below the latest price; the cash less the usable is what open orders hold, the usable less the
// withdrawable what today's sales brought in; and a resting order's day is looked at once.
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <functional>

namespace {

class SimTradingWeekTest : public SimBothSidesFixture {
protected:
    SimTradeBook::Stock holdingStock(bool onCredit, size_t index)
    {
        auto held = sim.tradeBook().withAccount(onCredit, [&](SimTradeBook::Account& a) { return a.holdings.at(index); });
        return *sim.tradeBook().stockOfCode(held.code);
    }
    std::string where(const SimTradeBook::Stock& s, bool onCredit)
    {
        return "&stkcode=" + s.code + "&market=" + s.market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, s.market)
            + (onCredit ? "&creditid=1" : "");
    }
    // A limit order of a side on 500/6 ("B" or "S"); its number or "!" and the refusal.
    std::string order(const char* side, const SimTradeBook::Stock& s, double price, int64_t qty, bool onCredit = false)
    {
        return numberOrRefusal(ask(6, std::string("&bsflag=") + side + "&price=" + SimTextSet::money(price) + "&qty=" + std::to_string(qty)
                + where(s, onCredit), onCredit));
    }
    // A credit order on 500/123 (bsflag 1 buy / 2 sale, entrust_type 6 financing / 7 lending).
    std::string creditOrder(const char* bsflag, const char* type, const SimTradeBook::Stock& s, double price, int64_t qty)
    {
        return numberOrRefusal(ask(123, std::string("&bsflag=") + bsflag + "&entrust_type=" + type + "&price=" + SimTextSet::money(price)
                + "&qty=" + std::to_string(qty) + where(s, true), true));
    }
    // What the holdings answer (500/629) and the sale form (500/5) show as sellable.
    int64_t sellableShown(const std::string& code, bool onCredit)
    {
        const std::string listed = rowField(ask(629, onCredit ? "&creditid=1" : "", onCredit), "stkcode", code, "enable_amount");
        const std::string most = field(ask(5, "&stkcode=" + code + (onCredit ? "&creditid=1" : ""), onCredit), "num");
        EXPECT_EQ(listed, most) << "the holdings and the sale form agree";
        return std::atoll(most.c_str());
    }
    // The balance's yuan row (500/2): 现金, 可用, 可取.
    struct Cash {
        double current;
        double usable;
        double fetchable;
    };
    Cash cash(bool onCredit)
    {
        auto set = ask(2, onCredit ? "&creditid=1" : "", onCredit);
        auto of = [&](const char* name) { return std::atof(rowField(set, "moneytype", "0", name).c_str()); };
        return { of("current_balance"), of("enable_balance"), of("fetch_balance") };
    }
    // What the credit account's open short-sale debts hold of their proceeds.
    double heldProceeds(bool onCredit)
    {
        double held = 0;
        for (auto& debt : onCredit ? sim.creditBook().securitiesOwed() : std::vector<SimCreditBook::Debt>())
            held += debt.proceeds;
        return std::round(held * 100) / 100;
    }
    const SimMarketUniverse& universe() { return sim.market().universe(); }
    double price(const SimTradeBook::Stock& s, int64_t units)
    {
        return static_cast<double>(units) * std::pow(10.0, -universe().instruments()[s.instrument].decimals);
    }
};

TEST_F(SimTradingWeekTest, WhatWasBoughtIsSellableFromTheNextDayInEveryBookWithTheRule)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startDay(seed, atWeekDay(0, 10, 0));
        sim.hkBook().setCash(1e9);
        // The day's seeded sales are withdrawn, so that nothing lapses at the close but what this buys.
        for (bool onCredit : { false, true }) {
            for (auto& seeded : sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { return a.orders; })) {
                if (seeded.sharesHeld(SimTradeBook::today()) > 0)
                    ASSERT_EQ(sim.tradeBook().cancelOrder(onCredit, seeded.ordersNo), std::nullopt);
            }
        }
        const auto normalStock = holdingStock(false, 1);
        const auto creditStock = holdingStock(true, 1);
        const int64_t normalBefore = sellableShown(normalStock.code, false);
        const int64_t creditBefore = sellableShown(creditStock.code, true);
        // Bought at the day's upper limit: each deals at once.
        ASSERT_NE(order("B", normalStock, normalStock.limitUp, 1000).front(), '!');
        ASSERT_NE(creditOrder("1", "6", creditStock, creditStock.limitUp, 500).front(), '!') << "a financing buy";
        auto neeq = sim.neeqBook().stocks(1).at(0);
        const int64_t neeqBefore = sim.neeqBook().sellable(neeq.code);
        const auto neeqTerms = SimExchange::termsOf(universe(), neeq.instrument);
        ASSERT_FALSE(ask(104, "&stock_code=" + neeq.code + "&stock_account=" + sim.tradeBook().shareholderOf(false, "6")
                             + "&entrust_prop=d&entrust_bs=1&entrust_price=" + SimTextSet::money(neeqTerms.limitUp) + "&entrust_amount=300")->isError());
        const auto hk = sim.hkBook().connectStocks(1).at(0);
        const int64_t hkBefore = sim.hkBook().sellable(hk.code);
        const double hkPrice = static_cast<double>(SimExchange::onHongKongStep(std::llround(hk.ask * 1.05 * 1000), 3)) / 1000;
        ASSERT_FALSE(ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code
                             + "&entrust_price=" + SimTextSet::money(hkPrice, 3) + "&entrust_amount=" + std::to_string(hk.lot)
                             + "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0")->isError());

        // The same day: held, not sellable; selling them is refused.
        for (double moment : { atWeekDay(0, 10, 0), atWeekDay(0, 15, 30), atWeekDay(0, 23, 59, 59) }) {
            SCOPED_TRACE(SimExchange::timeText(moment));
            clock->setNow(moment);
            EXPECT_EQ(sellableShown(normalStock.code, false), normalBefore);
            EXPECT_EQ(sellableShown(creditStock.code, true), creditBefore);
            EXPECT_EQ(sim.neeqBook().sellable(neeq.code), neeqBefore);
            EXPECT_EQ(sim.hkBook().sellable(hk.code), hkBefore + hk.lot) << "the connect sells the same day";
        }
        clock->setNow(atWeekDay(0, 14, 0));
        EXPECT_EQ(order("S", normalStock, normalStock.limitDown, normalBefore + 100), std::string("!") + SimCreditBook::kNoShares);

        // The next day (the simulator ran across midnight) and the Saturday: every share free.
        for (double moment : { atWeekDay(1, 0, 0), atWeekDay(1, 10, 0), atWeekDay(5, 10, 0) }) {
            SCOPED_TRACE(SimExchange::dayText(moment) + " " + SimExchange::timeText(moment));
            clock->setNow(moment);
            EXPECT_EQ(sellableShown(normalStock.code, false), normalBefore + 1000);
            EXPECT_EQ(sellableShown(creditStock.code, true), creditBefore + 500);
            EXPECT_EQ(sim.neeqBook().sellable(neeq.code), neeqBefore + 300);
        }
        clock->setNow(atWeekDay(1, 10, 0));
        const auto tuesday = *sim.tradeBook().stockOfCode(normalStock.code);
        EXPECT_NE(order("S", tuesday, tuesday.limitDown, normalBefore + 1000).front(), '!') << "all of it sold the next day";
    }
}

TEST_F(SimTradingWeekTest, TheOpeningCallMatchesAt0925AndPublishesTheOpenTheClosingCallAt1500)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startDay(seed, atWeekDay(2, 9, 10));
        const auto stock = holdingStock(false, 2);
        const auto yesterday = universe().quote(stock.instrument, atWeekDay(1, 15, 0));
        // Until 09:25 the quote is yesterday's whole day; from 09:25 it is today's open, timed at the match.
        auto before = universe().quote(stock.instrument, atWeekDay(2, 9, 24, 59));
        EXPECT_EQ(before.open, yesterday.open);
        EXPECT_EQ(before.latest, yesterday.latest);
        const auto called = universe().quote(stock.instrument, atWeekDay(2, 9, 25));
        const auto opened = universe().quote(stock.instrument, atWeekDay(2, 9, 30));
        EXPECT_EQ(called.open, opened.open);
        EXPECT_EQ(called.latest, opened.open);
        EXPECT_EQ(called.date, opened.date);
        EXPECT_EQ(called.secondOfDay, 9 * 3600 + 25 * 60);
        clock->setNow(atWeekDay(2, 9, 26));
        EXPECT_DOUBLE_EQ(sim.tradeBook().stockOfCode(stock.code)->price, price(stock, opened.open)) << "the order form's price";

        // Taken before 09:25 and reaching the open: dealt at 09:25:00 at it. Taken at 09:26: rests until 09:30.
        clock->setNow(atWeekDay(2, 9, 10));
        const std::string early = order("B", stock, stock.limitUp, 100);
        clock->setNow(atWeekDay(2, 9, 26));
        const std::string matched = order("B", stock, stock.limitUp, 100);
        ASSERT_NE(early.front(), '!');
        ASSERT_NE(matched.front(), '!');
        EXPECT_EQ(orderField(ask(15, ""), early, "business_amount"), "100");
        EXPECT_EQ(orderField(ask(628, ""), early, "business_time"), "092500");
        EXPECT_EQ(orderField(ask(628, ""), early, "business_price"), SimTextSet::money(price(stock, opened.open)));
        EXPECT_EQ(orderField(ask(15, ""), matched, "business_amount"), "0");
        clock->setNow(atWeekDay(2, 9, 30, 5));
        EXPECT_EQ(orderField(ask(628, ""), matched, "business_time"), "093000");

        // From 14:57 a marketable order rests; at 15:00:00 what reaches the close deals at it, the rest lapses.
        const auto close = universe().quote(stock.instrument, atWeekDay(2, 15, 0)).latest;
        clock->setNow(atWeekDay(2, 14, 57));
        const auto late = *sim.tradeBook().stockOfCode(stock.code);
        const std::string reaching = order("B", late, late.limitUp, 100);
        const std::string under = order("B", late, price(stock, close - 1), 100);
        ASSERT_NE(reaching.front(), '!');
        ASSERT_NE(under.front(), '!');
        clock->setNow(atWeekDay(2, 14, 59, 59));
        EXPECT_EQ(orderField(ask(15, ""), reaching, "business_amount"), "0") << "nothing deals in the closing call";
        clock->setNow(atWeekDay(2, 15, 0));
        auto deals = ask(628, "");
        EXPECT_EQ(orderField(deals, reaching, "business_time"), "150000");
        EXPECT_EQ(orderField(deals, reaching, "business_price"), SimTextSet::money(price(stock, close)));
        EXPECT_EQ(orderField(deals, under, "business_amount"), "");
        EXPECT_EQ(orderField(ask(15, ""), under, "~entrust_status"), "已撤");
    }
}

TEST_F(SimTradingWeekTest, TheCallsTakeNoCancelInTheirLastMinutes)
{
    struct Moment {
        const char* name;
        int hours, minutes, seconds;
        bool taken;
    };
    const Moment moments[] = {
        { "09:19:59", 9, 19, 59, true },
        { "09:20:00", 9, 20, 0, false },
        { "09:24:59", 9, 24, 59, false },
        { "09:25:00 the call matched", 9, 25, 0, true },
        { "14:56:59", 14, 56, 59, true },
        { "14:57:00", 14, 57, 0, false },
        { "14:59:59", 14, 59, 59, false },
    };
    startDay(SimMarketUniverse::kDefaultSeed, atWeekDay(1, 9, 0));
    for (auto& m : moments) {
        SCOPED_TRACE(m.name);
        clock->setNow(atWeekDay(1, m.hours, m.minutes, m.seconds) - 1);
        const auto stock = holdingStock(false, 3);
        const auto creditStock = holdingStock(true, 0);
        // Buys the market does not come to today, each holding its cash; NEEQ's limit orders meet the same calls.
        const std::string normalOrder = order("B", stock, stock.limitDown, 100);
        const std::string creditBuy = order("B", creditStock, creditStock.limitDown, 100, true);
        auto neeq = sim.neeqBook().stocks(1).at(0);
        const std::string neeqOrder = numberOrRefusal(ask(104, "&stock_code=" + neeq.code + "&stock_account="
            + sim.tradeBook().shareholderOf(false, "6") + "&entrust_prop=d&entrust_bs=1&entrust_price="
            + SimTextSet::money(SimExchange::termsOf(universe(), neeq.instrument).limitDown) + "&entrust_amount=100"));
        for (auto& placed : { normalOrder, creditBuy, neeqOrder })
            ASSERT_NE(placed.front(), '!') << placed;
        clock->setNow(clock->now() + 1);
        const Cash held = cash(false);
        const std::string normalAnswer = errorOf(ask(625, "&ordersno=" + normalOrder));
        const std::string creditAnswer = errorOf(ask(7, "&ordersno=" + creditBuy, true));
        const std::string neeqAnswer = errorOf(ask(106, "&entrust_no=" + neeqOrder));
        if (m.taken) {
            EXPECT_EQ(normalAnswer, "");
            EXPECT_EQ(creditAnswer, "");
            EXPECT_EQ(neeqAnswer, "");
            continue;
        }
        EXPECT_EQ(normalAnswer, SimExchange::kNoCancelInCall);
        EXPECT_EQ(creditAnswer, SimExchange::kNoCancelInCall);
        EXPECT_EQ(neeqAnswer, SimExchange::kNoCancelInCall);
        // Refused, it stays open and keeps holding its cash.
        EXPECT_EQ(orderField(ask(626, ""), normalOrder, "ordersno"), normalOrder);
        EXPECT_EQ(orderField(ask(8, "&creditid=1", true), creditBuy, "ordersno"), creditBuy);
        EXPECT_NEAR(cash(false).usable, held.usable, 0.001);
        EXPECT_EQ(orderField(ask(15, ""), normalOrder, "~entrust_status"), "已报");
    }
}

TEST_F(SimTradingWeekTest, NoShortSaleBelowTheLatestPriceOrBeforeTheFirstTradeTheLastClose)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        for (double moment : { atWeekDay(3, 8, 50), atWeekDay(3, 9, 20), atWeekDay(3, 10, 30), atWeekDay(3, 14, 58) }) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " at " + SimExchange::timeText(moment));
            startDay(seed, moment);
            const auto stock = holdingStock(true, 0);
            // Before the day's first trade the reference is the last close; after it the latest price.
            const bool traded = moment >= atWeekDay(3, 9, 25);
            const double reference = price(stock, traded ? universe().quote(stock.instrument, moment).latest
                                                          : universe().quote(stock.instrument, atWeekDay(2, 15, 0)).latest);
            EXPECT_DOUBLE_EQ(stock.price, reference);
            EXPECT_EQ(creditOrder("2", "7", stock, reference - stock.terms.tick, 100), std::string("!") + SimCreditBook::kShortBelowLatest);
            EXPECT_NE(creditOrder("2", "7", stock, reference, 100).front(), '!');
            EXPECT_NE(creditOrder("2", "7", stock, reference + stock.terms.tick, 100).front(), '!');
            // The other sales are not bound by it.
            EXPECT_NE(creditOrder("2", "6", stock, stock.limitDown, 100).front(), '!') << "a sale to repay";
        }
    }
}

TEST_F(SimTradingWeekTest, CashLessUsableIsWhatOpenOrdersHoldAndUsableLessWithdrawableTodaysSales)
{
    struct Moment {
        const char* name;
        double time;
    };
    const Moment moments[] = {
        { "Monday 08:30 before the open", atWeekDay(0, 8, 30) },
        { "09:27 the call matched", atWeekDay(0, 9, 27) },
        { "10:00", atWeekDay(0, 10, 0) },
        { "12:00 lunch", atWeekDay(0, 12, 0) },
        { "15:30 after the close", atWeekDay(0, 15, 30) },
        { "Saturday", atWeekDay(5, 10, 0) },
    };
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(99) }) {
        for (auto& m : moments) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " at " + m.name);
            startDay(seed, m.time);
            for (bool onCredit : { false, true }) {
                SCOPED_TRACE(onCredit ? "credit" : "normal");
                // The seeded day holds no cash for orders (its open order is a sale) and sold nothing; the
                // credit account's seeded short sales brought in proceeds, held apart while they are owed.
                const Cash seeded = cash(onCredit);
                const double held = heldProceeds(onCredit);
                EXPECT_EQ(held > 0, onCredit);
                EXPECT_NEAR(seeded.current - seeded.usable, held, 0.001);
                EXPECT_NEAR(seeded.usable, seeded.fetchable, 0.001);
                EXPECT_NEAR(seeded.usable, onCredit ? 80000.00 : 125680.50, 0.001);
            }
        }
    }
    // In a session: a resting buy holds what it may cost; a sale brings in what is usable, withdrawable tomorrow.
    startDay(SimMarketUniverse::kDefaultSeed, atWeekDay(1, 10, 0));
    for (bool onCredit : { false, true }) {
        SCOPED_TRACE(onCredit ? "credit" : "normal");
        const auto stock = holdingStock(onCredit, 1);
        ASSERT_NE(order("B", stock, stock.limitDown, 100, onCredit).front(), '!');
        const double amount = SimExchange::amountOf(stock.limitDown, 100);
        const double holds = amount + sim.tradeBook().exchange.charges(stock.terms.shanghai, false, amount).total();
        Cash now = cash(onCredit);
        EXPECT_NEAR(now.current - now.usable, std::round(holds * 100) / 100 + heldProceeds(onCredit), 0.001);
        EXPECT_NEAR(now.usable, now.fetchable, 0.001);
        const std::string sale = order("S", stock, stock.limitDown, 200, onCredit);
        ASSERT_NE(sale.front(), '!');
        const double proceeds = std::atof(orderField(ask(9, onCredit ? "&creditid=1" : "", onCredit), sale, "clear_balance").c_str());
        EXPECT_GT(proceeds, 0);
        now = cash(onCredit);
        EXPECT_NEAR(now.usable - now.fetchable, proceeds, 0.001);
        clock->setNow(atWeekDay(2, 9, 0));
        now = cash(onCredit);
        EXPECT_NEAR(now.current - now.usable, heldProceeds(onCredit), 0.001) << "the buy lapsed, giving its cash back";
        EXPECT_NEAR(now.usable, now.fetchable, 0.001) << "yesterday's proceeds are withdrawable";
        clock->setNow(atWeekDay(1, 10, 0));
    }
}

// Looking at a resting order's day in many small walks finds what one walk over the whole day finds.
TEST(SimRestingWalkTest, ADayWalkedInPiecesDealsWhereAndWhenOneWalkDoes)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(42) }) {
        const SimMarketUniverse universe(seed);
        for (size_t instrument = 0, tried = 0; instrument < universe.instruments().size() && tried < 6; ++instrument) {
            const auto& listed = universe.instruments()[instrument];
            if (listed.classid != SimClassId::AShare && listed.classid != SimClassId::HongKongShare)
                continue;
            ++tried;
            const double since = atWeekDay(1, 8, 45), until = atWeekDay(1, 16, 30);
            const auto whole = universe.quote(instrument, until);
            const double unit = std::pow(10.0, -listed.decimals);
            // Limits across the day's range: some meet the opening call, some the session, some the close, some nothing.
            for (int64_t units : { whole.high, (whole.high + whole.low) / 2, whole.low + 1, whole.low, whole.low - 2 }) {
                for (bool buy : { true, false }) {
                    SCOPED_TRACE(listed.code + (buy ? " buy at " : " sale at ") + std::to_string(units) + " seed " + std::to_string(seed));
                    const double limit = static_cast<double>(units) * unit;
                    double once = 0;
                    const auto atOnce = SimExchange::restingDeal(universe, instrument, buy, limit, since, until, once);
                    double walked = 0;
                    std::optional<SimExchange::Deal> inPieces;
                    for (double t = since; t <= until && !inPieces; t += 7)
                        inPieces = SimExchange::restingDeal(universe, instrument, buy, limit, since, t, walked);
                    ASSERT_EQ(atOnce.has_value(), inPieces.has_value());
                    if (atOnce) {
                        EXPECT_DOUBLE_EQ(atOnce->price, inPieces->price);
                        EXPECT_DOUBLE_EQ(atOnce->time, inPieces->time);
                    }
                }
            }
        }
    }
}

}
