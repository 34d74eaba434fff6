// Hong Kong connect as its exchange takes it: every Hong Kong quote, book level, K-line and trend price on
// the step table of its band (the table the spread list 500/230 shows), the day's last K-line and minute
// bar closing at the quote, and every reply that carries them (the lists of both markets, the quotes by
// code, the chart's quote panes, the K-lines, the order page's quote) showing them so, and the book's one
// level (the best bid and ask, prices and volumes) the same in each of them; steps across the
// band edges; over real HTTP, orders on and off the step of each band, whole and odd lots, and the order
// and deal lists keeping the price's three decimals.
#include "network/RMQTTCRS.h"
#include "sim/SimExchange.h"
#include "sim/SimKLines.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "sim/SimTrend.h"
#include "tests/sim/SimTradeFixture.h"

#include <array>
#include <cmath>
#include <map>
#include <set>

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
            // The best level only, next to each other on the table: no step left out between bid and ask.
            auto book = universe.book(quote);
            EXPECT_EQ(book.bid[0], quote.latest);
            EXPECT_EQ(book.ask[0], SimExchange::hongKongStepUp(book.bid[0], d));
            EXPECT_TRUE(onTheTable(book.ask[0], d)) << book.ask[0];
            EXPECT_TRUE(book.bidVolume[0] > 0 && book.askVolume[0] > 0);
            for (int k = 1; k < 5; ++k)
                EXPECT_TRUE(!book.bid[k] && !book.ask[k] && !book.bidVolume[k] && !book.askVolume[k]) << "level " << k + 1;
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

TEST(SimHongKongStepTable, StepsCrossTheBandEdgesOntoTheNeighbouringBandsStep)
{
    struct EdgeCase {
        const char* what;
        int decimals;
        int64_t units;
        int64_t on;   // the nearest price on the table
        int64_t up;   // the next price on the table above
        int64_t down; // and below (0: none)
    };
    const EdgeCase cases[] = {
        { "the lowest price, with none below", 3, 10, 10, 11, 0 },
        { "below 0.25", 3, 249, 249, 250, 248 },
        { "0.25", 3, 250, 250, 255, 249 },
        { "off 0.005 above 0.25", 3, 252, 250, 255, 250 },
        { "0.50", 3, 500, 500, 510, 495 },
        { "0.50 in cents", 2, 50, 50, 51, 49 },
        { "9.99", 3, 9990, 9990, 10000, 9980 },
        { "10.00", 3, 10000, 10000, 10020, 9990 },
        { "10.00 in cents", 2, 1000, 1000, 1002, 999 },
        { "off 0.02 above 10", 2, 1001, 1002, 1002, 1000 },
        { "20.00", 2, 2000, 2000, 2005, 1998 },
        { "off 0.05", 2, 2976, 2975, 2980, 2975 },
        { "100.00", 2, 10000, 10000, 10010, 9995 },
        { "200.00", 2, 20000, 20000, 20020, 19990 },
        { "500.00", 2, 50000, 50000, 50050, 49980 },
        { "1000.00", 2, 100000, 100000, 100100, 99950 },
        { "2000.00", 2, 200000, 200000, 200200, 199900 },
        { "5000.00", 2, 500000, 500000, 500500, 499800 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SimExchange::onHongKongStep(c.units, c.decimals), c.on);
        EXPECT_EQ(SimExchange::hongKongStepUp(c.units, c.decimals), c.up);
        EXPECT_EQ(SimExchange::hongKongStepDown(c.units, c.decimals), c.down);
        for (int64_t price : { c.on, c.up, c.down }) {
            if (price) {
                EXPECT_TRUE(onTheTable(price, c.decimals)) << price;
            }
        }
    }
}

TEST_F(SimHongKongExchangeTest, EveryReplyShowsHongKongPricesOnTheStepTable)
{
    const auto& universe = sim.market().universe();
    SimTrend trend(sim.market());
    SimKLines kLines(sim.market());
    // The lists' price fields, and the book: asks in 50-59, bids in 70-79, a price and a volume a level.
    std::string fields = "1|2|3|6|11|13|14|15|16|24|25|";
    for (int id = 50; id < 60; ++id)
        fields += std::to_string(id) + "|" + std::to_string(id + 20) + "|";
    const char* const listPrices[] = { "zrsp", "jrkp", "zgcj", "zdcj", "zjcj", "zt", "dt" };
    std::string codes;
    size_t shares = 0;
    for (const auto& instrument : universe.instruments()) {
        if (instrument.classid == SimClassId::HongKongShare) {
            codes += instrument.code + "." + std::to_string(instrument.market) + "|";
            ++shares;
        }
    }
    auto marketSets = [&](const std::string& text) {
        return RMQTTCRS::buildMuTableRMQTTCRSWithData(post(plainBody(text, session)).body);
    };
    auto inProcess = [&](int sub, const std::string& text, double time) {
        SimRequest request;
        request.parameters = SimParameters::parse(text);
        request.function = { 31000, sub };
        request.receivedAt = time;
        return RMQTTCRS::buildMuTableRMQTTCRSWithData(sub == 1 ? trend.answer(request).body() : kLines.answer(request).body());
    };
    // A price cell in units of the instrument's decimals; nothing for an empty level.
    auto units = [](const std::optional<RMQTFloat>& cell, int decimals) -> std::optional<int64_t> {
        if (!cell)
            return std::nullopt;
        EXPECT_EQ(cell->unit(), decimals);
        return cell->value();
    };

    const double day = ManualClock::defaultStart - 9.5 * 3600;
    for (double time : { day + 8 * 3600.0, day + 10.25 * 3600, day + 12.5 * 3600, day + 14.75 * 3600, day + 17 * 3600 }) {
        clock->setNow(time);
        std::map<std::string, int64_t> shown; // "code.market": the latest price the lists show
        // "code.market": the one level the lists show, bid and ask prices and volumes (shares).
        std::map<std::string, std::array<int64_t, 4>> shownLevel;
        auto checkList = [&](RMQTTCRS& set, const std::string& what) {
            for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
                if (set.toIntWithFieldName("classid") != SimClassId::HongKongShare)
                    continue;
                const std::string code = set.toStringWithFieldName("code").value_or("");
                const auto market = int(set.toIntWithFieldName("exchid"));
                const auto n = universe.find(code, market);
                ASSERT_TRUE(n) << code;
                const int d = universe.instruments()[*n].decimals;
                SCOPED_TRACE(what + " " + code + "." + std::to_string(market) + " at " + SimMarketUniverse::beijingTimeText(time));
                for (const char* name : listPrices) {
                    auto price = units(set.toRMQTFloatWithFieldName(name), d);
                    ASSERT_TRUE(price) << name;
                    EXPECT_TRUE(onTheTable(*price, d)) << name << " " << *price;
                }
                const int64_t latest = *units(set.toRMQTFloatWithFieldName("zjcj"), d);
                EXPECT_EQ(latest, universe.quote(*n, time).latest);
                // One level: the best bid at the latest price, the best ask one step of the band above; the
                // other four empty, as the detail and the order page show them.
                const auto bid = units(set.toRMQTFloatWithFieldName("bj1"), d);
                const auto ask = units(set.toRMQTFloatWithFieldName("sj1"), d);
                ASSERT_TRUE(bid && ask);
                EXPECT_EQ(*bid, latest);
                EXPECT_TRUE(onTheTable(*ask, d)) << *ask;
                EXPECT_EQ(*ask, SimExchange::hongKongStepUp(*bid, d));
                for (int k = 2; k <= 5; ++k) {
                    for (const char* side : { "bj", "sj", "bl", "sl" })
                        EXPECT_FALSE(set.toRMQTFloatWithFieldName(side + std::to_string(k))) << side << k;
                }
                const auto volume = [&](const char* name) {
                    auto cell = set.toRMQTFloatWithFieldName(name);
                    return cell ? cell->value() : int64_t(-1);
                };
                shown[code + "." + std::to_string(market)] = latest;
                shownLevel[code + "." + std::to_string(market)] = { *bid, *ask, volume("bl1"), volume("sl1") };
            }
        };
        for (const char* market : { "6", "3" }) {
            auto lists = marketSets("tc_mfuncno=31000&tc_sfuncno=12&market=" + std::string(market) + "&type=3&direct=0&count=500&field=" + fields);
            ASSERT_EQ(lists.size(), 1u);
            checkList(*lists[0], std::string("the list of market ") + market);
        }
        auto quotes = marketSets("tc_mfuncno=31000&tc_sfuncno=4&code=" + codes + "&field=" + fields);
        ASSERT_EQ(quotes.size(), 1u);
        const size_t listed = shown.size();
        checkList(*quotes[0], "the quotes by code");
        EXPECT_EQ(shown.size(), listed) << "the quotes by code are the lists' shares";
        EXPECT_EQ(shown.size(), shares);

        // Each share's chart and order page at the same moment.
        std::set<std::string> quotedCodes;
        for (const auto& [entry, latest] : shown) {
            const auto n = sim.market().findEntry(entry);
            ASSERT_TRUE(n);
            const int d = universe.instruments()[*n].decimals;
            SCOPED_TRACE(entry + " at " + SimMarketUniverse::beijingTimeText(time));
            auto chart = inProcess(1, "freq=2&addup=0&time=0&data=0&maxvol=999999999&code=" + entry, time);
            ASSERT_EQ(chart.size(), 5u);
            ASSERT_TRUE(chart[0]->fetchFirst());
            for (const char* name : { "zjcj", "zrsp", "jrkp", "zgcj", "zdcj" })
                EXPECT_TRUE(onTheTable(units(chart[0]->toRMQTFloatWithFieldName(name), d).value_or(-1), d)) << "chart quote " << name;
            EXPECT_EQ(units(chart[0]->toRMQTFloatWithFieldName("zjcj"), d), latest);
            for (chart[1]->fetchFirst(); !chart[1]->isEOF(); chart[1]->fetchNext())
                EXPECT_TRUE(onTheTable(units(chart[1]->toRMQTFloatWithFieldName("zjcj"), d).value_or(-1), d)) << "trend point";
            ASSERT_TRUE(chart[1]->fetchLast());
            EXPECT_EQ(units(chart[1]->toRMQTFloatWithFieldName("zjcj"), d), latest) << "the newest trend point";
            // The chart's book (the detail and the peek read it) is the lists' one level.
            const auto& level = shownLevel[entry];
            ASSERT_TRUE(chart[2]->fetchFirst());
            EXPECT_EQ(units(chart[2]->toRMQTFloatWithFieldName("bj1"), d), level[0]);
            EXPECT_EQ(units(chart[2]->toRMQTFloatWithFieldName("sj1"), d), level[1]);
            EXPECT_EQ(chart[2]->toIntWithFieldName("bl1"), level[2]);
            EXPECT_EQ(chart[2]->toIntWithFieldName("sl1"), level[3]);
            for (int k = 2; k <= 5; ++k) {
                for (const char* side : { "bj", "sj" })
                    EXPECT_FALSE(chart[2]->toRMQTFloatWithFieldName(side + std::to_string(k))) << "chart's book " << side << k;
                for (const char* side : { "bl", "sl" })
                    EXPECT_EQ(chart[2]->toIntWithFieldName(side + std::to_string(k)), 0) << "chart's book " << side << k;
            }
            for (int type : { 0x201, 0x100 }) {
                auto bars = inProcess(2, "type=" + std::to_string(type) + "&date=0&count=5&techname=&code=" + entry, time);
                ASSERT_EQ(bars.size(), 2u);
                for (bars[1]->fetchFirst(); !bars[1]->isEOF(); bars[1]->fetchNext()) {
                    for (const char* name : { "jrkp", "zgcj", "zdcj", "zjcj", "zrsp" })
                        EXPECT_TRUE(onTheTable(units(bars[1]->toRMQTFloatWithFieldName(name), d).value_or(-1), d)) << type << " " << name;
                }
                ASSERT_TRUE(bars[1]->fetchLast());
                EXPECT_EQ(units(bars[1]->toRMQTFloatWithFieldName("zjcj"), d), latest) << "the newest K-line " << type;
            }
            // The order page's quote, once a code (the connect listing where there is one).
            const std::string code = entry.substr(0, entry.find('.'));
            if (!quotedCodes.insert(code).second)
                continue;
            auto page = ask(228, "&exchange_type=G&stock_code=" + code);
            ASSERT_TRUE(page && !page->isError());
            auto pageUnits = [&](const char* name) {
                return std::llround(std::atof(page->toStringWithFieldName(name).value_or("-1").c_str()) * std::pow(10.0, d));
            };
            for (const char* name : { "last_price", "close_price", "buy_price1", "sale_price1" })
                EXPECT_TRUE(onTheTable(pageUnits(name), d)) << "order page " << name;
            EXPECT_EQ(pageUnits("last_price"), latest);
            // The order page's level is the lists' too (its connect listing's, the page's quote).
            if (auto listed = shownLevel.find(code + "." + std::to_string(SimMarketId::Connect)); listed != shownLevel.end()) {
                EXPECT_EQ(pageUnits("buy_price1"), listed->second[0]);
                EXPECT_EQ(pageUnits("sale_price1"), listed->second[1]);
                EXPECT_EQ(page->toStringWithFieldName("buy_amount1"), std::to_string(listed->second[2]));
                EXPECT_EQ(page->toStringWithFieldName("sale_amount1"), std::to_string(listed->second[3]));
            }
            EXPECT_EQ(pageUnits("sale_price1"), SimExchange::hongKongStepUp(pageUnits("buy_price1"), d));
        }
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

    // Board lots, each side; odd lots only as a sale of less than one lot, out of the holding's odd part
    // (the demo holds a lot and 50 shares of it).
    const auto& odd = stocks[1];
    const std::string bid = SimTextSet::money(odd.bid, 3);
    ASSERT_GT(odd.lot, 50);
    ASSERT_EQ(sim.hkBook().holdings().at(1).amount % odd.lot, 50);
    const std::string overOddPart = SimExchange::oddLotOver(50);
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
        { "an odd-lot sale of the odd part and one share", "HKO", "2", 51, overOddPart.c_str() },
        { "an odd-lot sale", "HKO", "2", 50, nullptr },
        { "an odd-lot sale once the odd part is sold", "HKO", "2", 1, SimExchange::kNoOddLot },
        { "a sale of a whole lot", "HKN", "2", odd.lot, nullptr },
        { "an odd-lot sale with nothing left held", "HKO", "2", 50, SimExchange::kNoOddLot },
    };
    for (auto& l : lots) {
        SCOPED_TRACE(l.what);
        const std::string placed = order(odd.code, l.prop, l.bs, bid, l.qty);
        if (l.refusal)
            EXPECT_EQ(placed, std::string("!") + l.refusal);
        else
            EXPECT_NE(placed.front(), '!') << placed;
    }

    // An odd-lot sale resting above the market holds the odd part it sells; its cancel frees it again.
    hk.setHoldings({ { odd.code, "G", odd.lot + 30, odd.lot + 30, odd.close } });
    const std::string high = SimTextSet::money(static_cast<double>(SimExchange::onHongKongStep(std::llround(odd.ask * 1.2 * 1000), 3)) / 1000, 3);
    const std::string resting = order(odd.code, "HKO", "2", high, 20);
    ASSERT_NE(resting.front(), '!') << resting;
    EXPECT_EQ(order(odd.code, "HKO", "2", high, 11), "!" + SimExchange::oddLotOver(10));
    ASSERT_EQ(hk.cancelOrder(resting), std::nullopt);
    EXPECT_NE(order(odd.code, "HKO", "2", high, 30).front(), '!');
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
