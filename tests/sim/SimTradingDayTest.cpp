// The trading day as the exchange runs it, over real HTTP, at the day's moments and for several seeds:
// before the open the coming session's limits; a resting order deals when the session runs, at the
// market's price then and timed at that moment; the seeded day never lies ahead of the market's moment;
// at the close what is still open lapses in every book and can no longer be cancelled.
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>

namespace {

constexpr double kDayHour = 3600;
// Monday 2026-01-05 00:00 in Beijing.
constexpr double kDayMonday = ManualClock::defaultStart - 9.5 * kDayHour;

double atMonday(int days, int hours, int minutes, int seconds = 0)
{
    return kDayMonday + days * 24 * kDayHour + hours * kDayHour + minutes * 60 + seconds;
}

// "HHmmss" of a Beijing moment as the lists send it (leading zero kept).
std::string hhmmss(double time) { return SimExchange::timeText(time); }

class SimTradingDayTest : public SimBothSidesFixture {
protected:
    SimTradeBook::Stock firstHolding()
    {
        auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings.at(0); });
        return *sim.tradeBook().stockOfCode(held.code);
    }
    std::string account(const SimTradeBook::Stock& s, bool onCredit)
    {
        return "&stkcode=" + s.code + "&market=" + s.market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, s.market);
    }
    // An A-share buy of the normal side (500/6) at a price.
    std::string buy(const SimTradeBook::Stock& s, double price, bool onCredit = false)
    {
        return numberOrRefusal(ask(6, "&bsflag=B&price=" + SimTextSet::money(price) + "&qty=100" + account(s, onCredit) + (onCredit ? "&creditid=1" : ""),
            onCredit));
    }
    std::string hkBuy(const SimHKBook::Stock& s, double price)
    {
        const double onStep = static_cast<double>(SimExchange::onHongKongStep(std::llround(price * 1000), 3)) / 1000;
        return numberOrRefusal(ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + s.code
            + "&entrust_price=" + SimTextSet::money(onStep, 3) + "&entrust_amount=" + std::to_string(s.lot)
            + "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0"));
    }
    std::string neeqBuy(double price)
    {
        auto neeq = sim.neeqBook().stocks(1).at(0);
        return numberOrRefusal(ask(104, "&stock_code=" + neeq.code + "&stock_account=" + sim.tradeBook().shareholderOf(false, "6")
            + "&entrust_prop=d&entrust_bs=1&entrust_price=" + SimTextSet::money(price) + "&entrust_amount=100"));
    }
    double usableYuan(bool onCredit = false)
    {
        return std::atof(rowField(ask(2, onCredit ? "&creditid=1" : "", onCredit), "moneytype", "0", "enable_balance").c_str());
    }
    double hkFunds() { return std::atof(field(ask(223, "&exchange_type=G"), "fundavl").c_str()); }
    const SimMarketUniverse& universe() { return sim.market().universe(); }
};

TEST_F(SimTradingDayTest, BeforeTheOpenTheQuoteAndTheExchangeGiveTheComingSessionsLimits)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        // Friday: before the open, in the opening call; Thursday in the session for the limits of the day before.
        startDay(seed, atMonday(4, 10, 0));
        const auto during = firstHolding();
        clock->setNow(atMonday(3, 14, 0));
        const auto yesterday = firstHolding();
        for (double moment : { atMonday(4, 8, 40), atMonday(4, 9, 20) }) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " at " + hhmmss(moment));
            clock->setNow(moment);
            const auto before = firstHolding();
            // The coming session's limits: the last close's band, as the same stock shows once trading.
            const double lastClose = before.price;
            EXPECT_DOUBLE_EQ(before.limitUp, during.limitUp);
            EXPECT_DOUBLE_EQ(before.limitDown, during.limitDown);
            EXPECT_NEAR(before.limitUp, std::round(lastClose * 110) / 100, 0.011);
            EXPECT_NEAR(before.limitDown, std::round(lastClose * 90) / 100, 0.011);
            EXPECT_DOUBLE_EQ(before.terms.limitUp, during.limitUp) << "the exchange's terms";
            // The quote's own fields agree.
            auto quote = universe().quote(before.instrument, moment);
            EXPECT_EQ(quote.limitUp, std::llround(during.limitUp * 100));
            // Yesterday's limit is refused before the open as during the session; the coming one is taken and rests.
            if (yesterday.limitUp > during.limitUp + 0.001)
                EXPECT_EQ(buy(before, yesterday.limitUp), std::string("!") + SimExchange::kOutsideLimits);
            if (yesterday.limitDown < during.limitDown - 0.001)
                EXPECT_EQ(buy(before, yesterday.limitDown), std::string("!") + SimExchange::kOutsideLimits);
            const std::string taken = buy(before, during.limitUp);
            ASSERT_NE(taken.front(), '!') << taken;
            EXPECT_EQ(orderField(ask(15, ""), taken, "business_amount"), "0") << "nothing deals before the session";
        }
    }
}

TEST_F(SimTradingDayTest, ARestingOrderDealsAtTheMarketsPriceAtTheMomentTheSessionRuns)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startDay(seed, atMonday(4, 8, 41, 3));
        sim.hkBook().setCash(1e9);
        const auto stock = firstHolding();
        const auto hk = sim.hkBook().connectStocks(1).at(0);
        // Before the open: a buy at the coming limit takes the opening price in the opening call at 09:25:00
        // (Hong Kong's at its open, 09:30:00), not its limit.
        const std::string preOpen = buy(stock, stock.limitUp);
        const std::string hkPreOpen = hkBuy(hk, hk.last * 1.08);
        ASSERT_NE(preOpen.front(), '!') << preOpen;
        ASSERT_NE(hkPreOpen.front(), '!') << hkPreOpen;
        // At lunch: a buy at the limit deals at 13:00:00 at the best ask then.
        clock->setNow(atMonday(4, 12, 58, 44));
        const std::string atLunch = buy(stock, stock.limitUp);
        ASSERT_NE(atLunch.front(), '!') << atLunch;
        // In the session: a buy at the day's low rests until the market comes down to it.
        const double open = static_cast<double>(universe().quote(stock.instrument, atMonday(4, 9, 30)).open) / 100;
        const double low = static_cast<double>(universe().quote(stock.instrument, atMonday(4, 15, 0)).low) / 100;
        clock->setNow(atMonday(4, 9, 31));
        const double askNow = firstHolding().terms.ask;
        const double lowLimit = low + 0.01;
        const std::string resting = askNow > lowLimit + 0.001 ? buy(stock, lowLimit) : std::string();

        clock->setNow(atMonday(4, 15, 0, 30));
        auto deals = ask(628, "");
        EXPECT_EQ(orderField(deals, preOpen, "business_time"), "092500");
        EXPECT_EQ(orderField(deals, preOpen, "business_price"), SimTextSet::money(open));
        EXPECT_EQ(orderField(deals, atLunch, "business_time"), "130000");
        const auto lunchTerms = SimExchange::termsAt(universe(), stock.instrument, atMonday(4, 13, 0));
        EXPECT_EQ(orderField(deals, atLunch, "business_price"), SimTextSet::money(lunchTerms.ask));
        if (!resting.empty()) {
            // It deals at the first moment the ask came to its limit, at that ask; never above its limit.
            const std::string time = orderField(deals, resting, "business_time");
            ASSERT_EQ(time.size(), 6u) << "the market came down to the day's low";
            const double when = SimExchange::wallTimeOf(SimTradeBook::today(), time);
            const auto then = SimExchange::termsAt(universe(), stock.instrument, when);
            EXPECT_EQ(then.session, SimExchange::Session::Trading);
            EXPECT_EQ(orderField(deals, resting, "business_price"), SimTextSet::money(then.ask));
            EXPECT_LE(then.ask, lowLimit + 0.001);
            EXPECT_GT(SimExchange::termsAt(universe(), stock.instrument, when - SimMarketUniverse::kStepSeconds).ask, lowLimit + 0.001);
        }
        // The Hong Kong buy took its market's opening price at its open.
        auto hkDeals = ask(225, "");
        EXPECT_EQ(orderField(hkDeals, hkPreOpen, "business_time"), "093000");
        const auto hkOpen = universe().quote(hk.instrument, atMonday(4, 9, 30));
        const double hkUnit = std::pow(10.0, -universe().instruments()[hk.instrument].decimals);
        EXPECT_EQ(orderField(hkDeals, hkPreOpen, "business_price"), SimTextSet::money(static_cast<double>(hkOpen.open) * hkUnit, 3));
    }
}

TEST_F(SimTradingDayTest, TheSeededDayLiesBehindTheMarketsMomentForAnySeed)
{
    struct Moment {
        const char* name;
        double time;
        bool frozen;
        bool traded; // whether today has orders and deals
    };
    const Moment moments[] = {
        { "08:33", atMonday(0, 8, 33), false, false },
        { "09:20 in the opening call", atMonday(0, 9, 20), false, false },
        { "09:30:00 the open", atMonday(0, 9, 30), false, true },
        { "09:35", atMonday(0, 9, 35), false, true },
        { "10:45", atMonday(0, 10, 45), false, true },
        { "12:00 lunch", atMonday(0, 12, 0), false, true },
        { "15:30 after the close", atMonday(0, 15, 30), false, true },
        { "Saturday 10:00", atMonday(5, 10, 0), false, false },
        { "08:33 with a frozen market", atMonday(0, 8, 33), true, true },
    };
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(99) }) {
        for (auto& m : moments) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " at " + m.name);
            startDay(seed, m.time, m.frozen);
            const double market = universe().marketTime(m.time);
            // The market's moment in the clock's day: what of today may have happened by now.
            const std::string now = hhmmss(market);
            for (bool onCredit : { false, true }) {
                const std::string side = onCredit ? "&creditid=1" : "";
                auto orders = ask(15, side, onCredit);
                auto deals = ask(9, side, onCredit);
                ASSERT_TRUE(orders && deals && !orders->isError() && !deals->isError());
                // The lists' times read "hh:mm:ss".
                auto digits = [](std::vector<std::string> times) {
                    for (auto& time : times)
                        std::erase(time, ':');
                    return times;
                };
                const auto orderTimes = digits(column(*orders, "entrust_time"));
                const auto dealTimes = digits(column(*deals, "business_time"));
                if (!m.traded) {
                    EXPECT_TRUE(orderTimes.empty()) << "no order before the market's first session";
                    EXPECT_TRUE(dealTimes.empty());
                    continue;
                }
                EXPECT_FALSE(orderTimes.empty());
                EXPECT_FALSE(dealTimes.empty());
                for (auto& time : orderTimes)
                    EXPECT_LE(time, now) << "an order of today after the market's moment";
                for (auto& time : dealTimes) {
                    EXPECT_LE(time, now) << "a deal of today after the market's moment";
                    const double when = SimExchange::wallTimeOf(SimExchange::dayText(market), time);
                    EXPECT_EQ(SimExchange::sessionAt(false, when), SimExchange::Session::Trading) << time << ": a deal while the market was shut";
                }
            }
            // The day's holdings still add up with its deals: the first holding's 100 shares bought today are
            // held back from sale only when today traded.
            auto holding = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings.at(0); });
            EXPECT_EQ(holding.amount - sim.tradeBook().sellable(false, holding.code), m.traded ? 100 : 0);
        }
    }
}

TEST_F(SimTradingDayTest, AtTheCloseWhatIsStillOpenLapsesInEveryBook)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startDay(seed, atMonday(1, 14, 0));
        const auto stock = firstHolding();
        const auto hk = sim.hkBook().connectStocks(1).at(0);
        const auto neeqTerms = SimExchange::termsOf(universe(), sim.neeqBook().stocks(1).at(0).instrument);
        const double usable = usableYuan(), creditUsable = usableYuan(true), funds = hkFunds();
        // Buys the market will not come to today (the lowest price of the day's band), each holding its cash.
        const std::string normalOrder = buy(stock, stock.limitDown);
        const std::string creditOrder = buy(stock, stock.limitDown, true);
        const std::string hkOrder = hkBuy(hk, hk.bid * 0.8);
        const std::string neeqOrder = neeqBuy(neeqTerms.limitDown);
        for (auto& placed : { normalOrder, creditOrder, hkOrder, neeqOrder })
            ASSERT_NE(placed.front(), '!') << placed;
        EXPECT_LT(usableYuan(), usable);
        EXPECT_LT(hkFunds(), funds);

        struct Book {
            const char* name;
            std::function<std::string()> cancellable; // its qty in the book's cancel list, "" when not there
            std::function<std::string()> cancel;      // the cancel's refusal, "" when taken
            double closes;
        };
        const Book books[] = {
            { "A share", [&] { return orderField(ask(626, ""), normalOrder, "qty"); },
                [&] { return errorOf(first("tc_mfuncno=500&tc_sfuncno=625&" + normal + "&ordersno=" + normalOrder)); }, atMonday(1, 15, 0) },
            { "credit", [&] { return orderField(ask(8, "&creditid=1", true), creditOrder, "qty"); },
                [&] { return errorOf(first("tc_mfuncno=500&tc_sfuncno=7&" + credit + "&creditid=1&ordersno=" + creditOrder)); }, atMonday(1, 15, 0) },
            { "Hong Kong", [&] { return orderField(ask(224, ""), hkOrder, "entrust_status") == "2" ? std::string("open") : std::string(); },
                [&] { return errorOf(first("tc_mfuncno=500&tc_sfuncno=221&" + normal + "&entrust_no=" + hkOrder)); }, atMonday(1, 16, 0) },
            { "NEEQ", [&] { return orderField(ask(105, "&sign=bs_name&action_in=1"), neeqOrder, "qty"); },
                [&] { return errorOf(first("tc_mfuncno=500&tc_sfuncno=106&" + normal + "&entrust_no=" + neeqOrder)); }, atMonday(1, 15, 0) },
        };
        // Half a minute before the mainland's close, after it, and after Hong Kong's.
        for (double moment : { atMonday(1, 14, 59, 30), atMonday(1, 15, 0, 30), atMonday(1, 16, 0, 30) }) {
            clock->setNow(moment);
            for (auto& book : books) {
                SCOPED_TRACE(std::string(book.name) + " at " + hhmmss(moment));
                if (moment < book.closes) {
                    EXPECT_FALSE(book.cancellable().empty()) << "open until the close";
                    continue;
                }
                EXPECT_EQ(book.cancellable(), "") << "lapsed at the close: no longer in the cancel list";
                EXPECT_EQ(book.cancel(), SimExchange::kLapsed);
            }
        }
        // Shown as no longer open, and the cash each held is free again.
        EXPECT_EQ(orderField(ask(15, ""), normalOrder, "~entrust_status"), "已撤");
        EXPECT_EQ(orderField(ask(15, "&creditid=1", true), creditOrder, "~entrust_status"), "已撤");
        EXPECT_EQ(orderField(ask(226, "&strdate=" + SimTradeBook::today() + "&enddate=" + SimTradeBook::today()), hkOrder, "entrust_status"), "6");
        EXPECT_NEAR(usableYuan(), usable, 0.001);
        EXPECT_NEAR(usableYuan(true), creditUsable, 0.001);
        EXPECT_NEAR(hkFunds(), funds, 0.001);
    }
}

TEST_F(SimTradingDayTest, TodaysHongKongOrdersComeWholeWhateverBecameOfThem)
{
    startDay(SimMarketUniverse::kDefaultSeed, atMonday(1, 10, 0));
    sim.hkBook().setCash(1e9);
    const auto hk = sim.hkBook().connectStocks(1).at(0);
    const std::string withdrawn = hkBuy(hk, hk.bid * 0.8);
    const std::string open = hkBuy(hk, hk.bid * 0.8);
    const std::string dealt = hkBuy(hk, hk.ask * 1.05);
    ASSERT_FALSE(ask(221, "&entrust_no=" + withdrawn)->isError());
    // Newest first, each with its status: reported, withdrawn, dealt.
    auto list = ask(224, "");
    EXPECT_EQ(column(*list, "ordersno"), (std::vector<std::string> { dealt, open, withdrawn }));
    EXPECT_EQ(column(*list, "entrust_status"), (std::vector<std::string> { "8", "2", "6" }));
    EXPECT_EQ(orderField(ask(225, ""), dealt, "business_amount"), std::to_string(hk.lot));
    // After the close the open one has lapsed (withdrawn), and the day's orders are all still there.
    clock->setNow(atMonday(1, 16, 1));
    list = ask(224, "");
    EXPECT_EQ(column(*list, "entrust_status"), (std::vector<std::string> { "8", "6", "6" }));
    EXPECT_EQ(errorOf(first("tc_mfuncno=500&tc_sfuncno=221&" + normal + "&entrust_no=" + open)), SimExchange::kLapsed);
    // The next day holds none of them.
    clock->setNow(atMonday(2, 10, 0));
    EXPECT_TRUE(column(*ask(224, ""), "ordersno").empty());
}

}
