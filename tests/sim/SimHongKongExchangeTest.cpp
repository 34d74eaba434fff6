// Hong Kong connect as its exchange takes it: every Hong Kong quote, book level, K-line and trend price on
// the step table of its band (the table the spread list 500/230 shows), the day's last K-line and minute
// bar closing at the quote; over real HTTP, orders on and off the step of each band, whole and odd lots,
// and the order and deal lists keeping the price's three decimals.
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>

namespace {

// Whether a price in units of 10^-decimals lies on the step table.
bool onTheTable(int64_t units, int decimals)
{
    const double price = static_cast<double>(units) / std::pow(10.0, decimals);
    const double step = SimExchange::hongKongStep(price);
    if (!(step > 0))
        return false;
    const double steps = price / step;
    return std::fabs(steps - std::round(steps)) < 1e-6;
}

class SimHongKongExchangeTest : public SimTradeFixture {
protected:
    void SetUp() override
    {
        SimTradeFixture::SetUp();
        normal = tradeSession(false);
        ASSERT_FALSE(normal.empty());
    }
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text)
    {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    // The order's number, or the refusal's text after "!".
    std::string order(const std::string& code, const char* prop, const char* bs, const std::string& price, int64_t qty)
    {
        auto set = ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + code
                + "&entrust_price=" + price + "&entrust_amount=" + std::to_string(qty) + "&entrust_prop=" + prop + "&entrust_bs=" + bs
                + "&max_price_levels= 0&trade_time_type=0");
        if (!set)
            return "!no set";
        if (set->isError())
            return "!" + set->getError().value_or("");
        return set->toStringWithFieldName("ordersno").value_or("!no number");
    }
    std::string inList(int sub, const std::string& ordersNo, const char* name) { return orderField(ask(sub, ""), ordersNo, name); }

    std::string normal;
};

TEST_F(SimHongKongExchangeTest, QuotesBooksAndChartsLieOnTheStepTable)
{
    const auto& universe = sim.market().universe();
    const double day = ManualClock::defaultStart - 9.5 * 3600;
    int checked = 0;
    // Before the open (yesterday's close), in the morning, at lunch, in the afternoon, after the close.
    for (double time : { day + 8 * 3600.0, day + 10.25 * 3600, day + 12.5 * 3600, day + 14.75 * 3600, day + 17 * 3600 }) {
        clock->setNow(time);
        for (size_t n = 0; n < universe.instruments().size(); ++n) {
            const auto& instrument = universe.instruments()[n];
            if (instrument.classid != SimClassId::HongKongShare)
                continue;
            SCOPED_TRACE(instrument.code + " at " + SimMarketUniverse::beijingTimeText(time));
            const int d = instrument.decimals;
            auto quote = universe.quote(n, time);
            for (int64_t price : { quote.latest, quote.open, quote.high, quote.low, quote.previousClose, quote.fiveMinutesAgo })
                EXPECT_TRUE(onTheTable(price, d)) << price;
            auto book = universe.book(quote);
            for (int k = 0; k < 5; ++k) {
                for (int64_t level : { book.bid[k], book.ask[k] }) {
                    if (level)
                        EXPECT_TRUE(onTheTable(level, d)) << level;
                }
                // Next to each other on the table: no step left out between two levels.
                if (k > 0 && book.ask[k])
                    EXPECT_EQ(book.ask[k], SimExchange::hongKongStepUp(book.ask[k - 1], d));
                if (k > 0 && book.bid[k])
                    EXPECT_EQ(book.bid[k], SimExchange::hongKongStepDown(book.bid[k - 1], d));
            }
            EXPECT_EQ(book.bid[0], quote.latest);
            const auto moment = universe.moment(n, time);
            EXPECT_EQ(universe.day(n, moment).close, quote.latest) << "the day's K-line closes at the quote";
            auto bars = universe.minuteBars(n, moment, 1);
            ASSERT_FALSE(bars.empty());
            EXPECT_EQ(bars.back().close, quote.latest) << "so does the trend";
            for (auto& bar : bars)
                EXPECT_TRUE(onTheTable(bar.open, d) && onTheTable(bar.high, d) && onTheTable(bar.low, d)) << bar.hhmm;
            for (int64_t back = 1; back <= 30; back += 7) {
                auto past = universe.day(n, { moment.day - back, 100000 });
                EXPECT_TRUE(onTheTable(past.open, d) && onTheTable(past.high, d) && onTheTable(past.low, d) && onTheTable(past.close, d)) << back;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 500);

    // The spread list shows the very table.
    auto spreads = ask(230, "");
    ASSERT_TRUE(spreads && !spreads->isError());
    const auto& bands = SimExchange::hongKongBands();
    ASSERT_EQ(spreads->rowsAffected(), static_cast<int>(bands.size()));
    size_t row = 0;
    for (bool more = spreads->fetchFirst(); more; more = spreads->fetchNext(), ++row) {
        EXPECT_EQ(spreads->toStringWithFieldName("begin_price").value_or(""), SimTextSet::money(bands[row].from, 3));
        EXPECT_EQ(spreads->toStringWithFieldName("step_price").value_or(""), SimTextSet::money(bands[row].step, 3));
    }
}

TEST_F(SimHongKongExchangeTest, OrdersMeetTheStepOfTheirBandAndTheBoardLot)
{
    auto& hk = sim.hkBook();
    hk.setCash(1e10);
    const auto stocks = hk.connectStocks(2);
    const auto& stock = stocks[0];
    struct PriceCase {
        const char* price;
        // The step the refusal names; none for a price that is taken.
        const char* step;
    };
    // Each band: a price on its step and one off it; the band edges; the prices once taken off the step.
    const PriceCase prices[] = {
        { "0.013", nullptr }, { "0.0135", "0.001" },
        { "0.255", nullptr }, { "0.252", "0.005" },
        { "0.510", nullptr }, { "2.185", "0.010" }, { "9.990", nullptr },
        { "10.000", nullptr }, { "10.010", "0.020" }, { "17.37", "0.020" }, { "19.980", nullptr },
        { "20.050", nullptr }, { "29.76", "0.050" },
        { "100.100", nullptr }, { "134.75", "0.100" },
        { "200.200", nullptr }, { "200.100", "0.200" },
        { "500.500", nullptr }, { "500.200", "0.500" },
        { "1001", nullptr }, { "1000.5", "1.000" },
        { "2002", nullptr }, { "2001", "2.000" },
        { "5005", nullptr }, { "5002", "5.000" }, { "9990", nullptr },
    };
    for (auto& p : prices) {
        SCOPED_TRACE(p.price);
        const std::string placed = order(stock.code, "HKN", "1", p.price, stock.lot);
        if (!p.step) {
            EXPECT_NE(placed.front(), '!') << placed;
            continue;
        }
        EXPECT_EQ(placed, "!" + SimExchange::hongKongOffStep(std::atof(p.step)));
        EXPECT_NE(placed.find(p.step), std::string::npos) << "the refusal names the step";
    }
    // Beyond the table's ends there is no step to be on.
    EXPECT_EQ(order(stock.code, "HKN", "1", "0.005", stock.lot), std::string("!") + SimExchange::kBadPrice);
    EXPECT_EQ(order(stock.code, "HKN", "1", "9995", stock.lot), std::string("!") + SimExchange::kBadPrice);

    // Board lots, each side; odd lots only as a sale of less than one lot.
    const auto& odd = stocks[1];
    const std::string bid = SimTextSet::money(odd.bid, 3);
    ASSERT_GT(odd.lot, 50);
    struct LotCase {
        const char* what;
        const char* prop;
        const char* bs;
        int64_t qty;
        const char* refusal;
    };
    const LotCase lots[] = {
        { "a buy of whole lots", "HKN", "1", 2 * odd.lot, nullptr },
        { "a buy of a lot and a half", "HKN", "1", odd.lot + odd.lot / 2, SimExchange::kNotBoardLots },
        { "a board-lot sale of an odd lot", "HKN", "2", 50, SimExchange::kNotBoardLots },
        { "an odd-lot buy", "HKO", "1", 50, SimExchange::kNotOddLot },
        { "an odd-lot sale of a whole lot", "HKO", "2", odd.lot, SimExchange::kNotOddLot },
        { "an odd-lot sale", "HKO", "2", 50, nullptr },
        { "a sale of a whole lot", "HKN", "2", odd.lot, nullptr },
    };
    for (auto& l : lots) {
        SCOPED_TRACE(l.what);
        const std::string placed = order(odd.code, l.prop, l.bs, bid, l.qty);
        if (l.refusal)
            EXPECT_EQ(placed, std::string("!") + l.refusal);
        else
            EXPECT_NE(placed.front(), '!') << placed;
    }
}

TEST_F(SimHongKongExchangeTest, OrderAndDealListsKeepThreeDecimals)
{
    auto& hk = sim.hkBook();
    hk.setCash(1e7);
    // A share quoted to the tenth of a cent and priced above 0.5, so a buy at 0.245 rests.
    std::optional<SimHKBook::Stock> stock;
    for (auto& candidate : hk.connectStocks(40)) {
        if (candidate.last > 0.6 && candidate.last < 10) {
            stock = candidate;
            break;
        }
    }
    ASSERT_TRUE(stock);
    const std::string resting = order(stock->code, "HKN", "1", "0.245", stock->lot);
    ASSERT_NE(resting.front(), '!') << resting;
    EXPECT_EQ(inList(224, resting, "entrust_price"), "0.245");
    EXPECT_EQ(inList(224, resting, "business_amount"), "0");
    const std::string dealt = order(stock->code, "HKN", "1", SimTextSet::money(stock->ask, 3), stock->lot);
    ASSERT_NE(dealt.front(), '!') << dealt;
    const std::string price = inList(225, dealt, "business_price");
    EXPECT_EQ(price, SimTextSet::money(stock->ask, 3));
    EXPECT_EQ(price.size() - price.find('.'), 4u) << price;
}

}
