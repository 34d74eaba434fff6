// The funds over real HTTP as one market: every screen's answer (the fund market list, its filter, the
// search, the detail, the purchase forms' look-ups and the holdings) names a fund and values it as the
// market universe does at that moment; filters return only funds of their kind; codes the universe does
// not know as funds are refused, never answered with an invented fund.
#include "network/RMQTTCRS.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimQuoteFields.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <map>
#include <set>

namespace {

// Wednesday 2026-03-04, 10:30 in Beijing: a session is running.
constexpr double kWednesdayMorning = 1772591400;

// The funds the desks trade: open-end, in their subscription period, sold under a share's digits,
// money-market and listed on an exchange, and the cash product.
const char* const kTradedFunds[] = { "160105", "519066", "000001", "006001", "511990", "159001", "519899", "160106", "501018", "970188" };

class SimFundUniverseTest : public SimBothSidesFixture {
protected:
    void SetUp() override
    {
        SimBothSidesFixture::SetUp();
        clock->setNow(kWednesdayMorning);
    }
    const SimMarketUniverse& universe() { return sim.market().universe(); }
    const SimInstrument& instrumentOf(const SimFundProfile& fund) { return universe().instruments()[fund.instrument]; }
    std::string navText(const SimFundProfile& fund)
    {
        return SimTextSet::money(universe().publishedNetValue(fund.instrument, clock->now()).latest, 4);
    }
    std::shared_ptr<KAVTCRS> trade(int sub, const std::string& text) { return first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal + text); }
    // A number of a quote reply's current record as the screens show it.
    static std::string number(const RMQTTCRS& set, const char* name)
    {
        auto value = set.toRMQTFloatWithFieldName(name);
        return value ? value->toString() : "none";
    }
    // A quote reply, read as the quote screens read it.
    std::shared_ptr<RMQTTCRS> quoteOf(const std::string& text)
    {
        auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(post(plainBody(text, session)).body);
        return sets.empty() ? nullptr : sets[0];
    }
    std::shared_ptr<KAVTCRS> information(int sub, const std::string& text) { return first("tc_mfuncno=504&tc_sfuncno=" + std::to_string(sub) + text); }
    // The market list narrowed by type, status and rating, every row on one page.
    std::shared_ptr<KAVTCRS> marketList(const std::string& type, const std::string& status, const std::string& level)
    {
        return information(46, "&fundtype=" + type + "&fundstatus=" + status + "&fundlevel=" + level + "&icount=200&page=0");
    }
    // The fields of the record whose `key` field is `value`; empty when no record has it.
    static std::map<std::string, std::string> rowOf(const std::shared_ptr<KAVTCRS>& set, const char* key, const std::string& value,
        std::initializer_list<const char*> names)
    {
        std::map<std::string, std::string> row;
        if (!set || set->isError())
            return row;
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName(key).value_or("") != value)
                continue;
            for (const char* name : names)
                row[name] = set->toStringWithFieldName(name).value_or("?");
            return row;
        }
        return row;
    }
    // One fund of every type, and the funds the desks trade.
    std::vector<const SimFundProfile*> sample()
    {
        std::vector<const SimFundProfile*> funds;
        std::set<std::string> types;
        for (const auto& fund : universe().funds()) {
            if (types.insert(fund.type).second)
                funds.push_back(&fund);
        }
        for (const char* code : kTradedFunds) {
            const SimFundProfile* fund = universe().fund(code);
            EXPECT_TRUE(fund) << code;
            if (fund && std::find(funds.begin(), funds.end(), fund) == funds.end())
                funds.push_back(fund);
        }
        return funds;
    }
};

}

TEST_F(SimFundUniverseTest, EveryScreenNamesAndValuesAFundAsTheUniverseDoes)
{
    const auto funds = sample();
    // Holdings of every sample fund, entered under names and values of their own: the answer is the universe's.
    sim.tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
        for (const auto* fund : funds) {
            if (std::none_of(account.funds.begin(), account.funds.end(), [&](auto& held) { return held.code == instrumentOf(*fund).code; }))
                account.funds.push_back({ instrumentOf(*fund).code, "旧名", "旧公司", 100, 9.9 });
        }
        return true;
    });
    const auto holdings = trade(41, "");
    for (const auto* fund : funds) {
        const std::string code = instrumentOf(*fund).code;
        const std::string name = instrumentOf(*fund).name;
        const std::string nav = navText(*fund);
        SCOPED_TRACE(code + " " + name + " type " + fund->type);
        const auto listed = rowOf(marketList(fund->type, "", ""), "FUND_CODE", code, { "FUND_NAME", "ljjz" });
        EXPECT_EQ(listed, (std::map<std::string, std::string> { { "FUND_NAME", name }, { "ljjz", nav } })) << "market list";
        const auto detail = rowOf(information(47, "&Fundcode=" + code), "FUND_CODE", code, { "FUND_NAME", "ljjz", "FUND_TYPE" });
        EXPECT_EQ(detail, (std::map<std::string, std::string> { { "FUND_NAME", name }, { "ljjz", nav }, { "FUND_TYPE", fund->type } }))
            << "detail";
        EXPECT_EQ(rowOf(information(45, "&itype=1&Content=" + code), "code", code, { "jc" }),
            (std::map<std::string, std::string> { { "jc", name } }))
            << "search";
        if (fund->listed) {
            // The money-fund and listed-fund forms look the fund up on 500/4.
            const auto form = rowOf(trade(4, "&stkcode=" + code + "&hbjjsh=0&creditflag=5"), "stkcode", code, { "stkname", "price" });
            EXPECT_EQ(form, (std::map<std::string, std::string> { { "stkname", name }, { "price", nav } })) << "exchange-fund form";
        }
        // The fund detail's 认购 / 申购 opens the open-end purchase form for every fund, listed ones too.
        {
            const auto form = rowOf(first("TC_MFUNCNO=100&TC_SFUNCNO=24&ofcode=" + code + "&" + normal), "ofcode", code, { "ofname", "nav", "exchange_name" });
            EXPECT_EQ(form, (std::map<std::string, std::string> { { "ofname", name }, { "nav", nav }, { "exchange_name", fund->company } }))
                << "purchase form";
        }
        EXPECT_EQ(rowOf(holdings, "ofcode", code, { "ofname", "nav", "fund_company" }),
            (std::map<std::string, std::string> { { "ofname", name }, { "nav", nav }, { "fund_company", fund->company } }))
            << "holdings";
    }
}

TEST_F(SimFundUniverseTest, NetValuesMoveAsTheFundsKindDoes)
{
    // Over a year of trading days: a money-market fund stays near 1 and barely moves; a bond fund moves
    // little; a share fund moves as shares do. A fund in its subscription period keeps its issue value.
    struct Kind {
        const char* type;
        const char* status;
        double lowest;
        double highest;
        double largestDailyMove; // at most, as a share of the value
        double someDailyMove;    // reached on some day
    };
    const Kind kinds[] = {
        { "2", "0", 0.999, 1.001, 0.0002, 0 },
        { "b", "0", 0.999, 1.001, 0.0002, 0 },
        { "6", "0", 0.5, 5, 0.01, 0 },
        { "1", "0", 0.3, 6, 0.1, 0.01 },
        { "8", "0", 0.3, 6, 0.1, 0.01 },
    };
    const int64_t today = SimMarketUniverse::tradingDayOf(20260304);
    for (const auto& kind : kinds) {
        const auto it = std::find_if(universe().funds().begin(), universe().funds().end(),
            [&](const SimFundProfile& f) { return f.type == kind.type && f.status == kind.status; });
        ASSERT_NE(it, universe().funds().end()) << kind.type;
        double lowest = HUGE_VAL, highest = 0, largest = 0;
        for (int64_t day = today - 260; day < today; ++day) {
            const double value = universe().netValue(it->instrument, day);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
            largest = std::max(largest, std::fabs(value / universe().netValue(it->instrument, day - 1) - 1));
        }
        EXPECT_GE(lowest, kind.lowest) << kind.type;
        EXPECT_LE(highest, kind.highest) << kind.type;
        EXPECT_LE(largest, kind.largestDailyMove) << kind.type;
        EXPECT_GE(largest, kind.someDailyMove) << kind.type;
    }
    const SimFundProfile* subscribing = universe().fund("006001");
    ASSERT_TRUE(subscribing);
    EXPECT_EQ(subscribing->status, "1");
    for (int64_t day : { today - 200, today - 1 })
        EXPECT_EQ(universe().netValue(subscribing->instrument, day), 1.0);
}

TEST_F(SimFundUniverseTest, EveryFilterRowIsAFundOfItsKind)
{
    struct Filter {
        const char* type;
        const char* status;
        const char* level;
    };
    std::vector<Filter> filters;
    for (const char* type : { "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "s" })
        filters.push_back({ type, "", "" });
    for (const char* status : { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "b" })
        filters.push_back({ "", status, "" });
    for (const char* level : { "1", "2", "3", "4", "5" })
        filters.push_back({ "", "", level });
    filters.push_back({ "2", "0", "" });
    for (const auto& filter : filters) {
        SCOPED_TRACE(std::string("type ") + filter.type + " status " + filter.status + " level " + filter.level);
        auto list = marketList(filter.type, filter.status, filter.level);
        ASSERT_TRUE(list && !list->isError());
        EXPECT_GT(list->rowsAffected(), 0) << "every kind has funds";
        for (bool more = list->fetchFirst(); more; more = list->fetchNext()) {
            const std::string code = list->toStringWithFieldName("FUND_CODE").value_or("");
            const SimFundProfile* fund = universe().fund(code);
            ASSERT_TRUE(fund) << code;
            if (*filter.level)
                EXPECT_EQ(fund->rating, filter.level) << code;
            // The detail says the same kind as the filter that listed the fund.
            const auto detail = rowOf(information(47, "&Fundcode=" + code), "FUND_CODE", code, { "FUND_TYPE", "FUND_STATUS" });
            if (*filter.type)
                EXPECT_EQ(detail.at("FUND_TYPE"), filter.type) << code;
            if (*filter.status)
                EXPECT_EQ(detail.at("FUND_STATUS"), filter.status) << code;
            // A money-market fund is listed near 1 with a small daily move.
            if (std::string(filter.type) == "2") {
                const double latest = std::stod(list->toStringWithFieldName("ljjz").value_or("0"));
                EXPECT_NEAR(latest, 1.0, 0.001) << code;
                EXPECT_LT(std::fabs(std::stod(list->toStringWithFieldName("zxzf").value_or("9"))), 0.05) << code;
            }
        }
    }
}

TEST_F(SimFundUniverseTest, TheSearchesFindEveryFundTheDesksTrade)
{
    for (const char* code : kTradedFunds) {
        SCOPED_TRACE(code);
        const SimFundProfile* fund = universe().fund(code);
        ASSERT_TRUE(fund);
        EXPECT_EQ(rowOf(information(45, std::string("&itype=1&Content=") + code), "code", code, { "jc" }).size(), 1u) << "fund search";
        if (!fund->listed)
            continue;
        // The money-fund and listed-fund forms pick a fund in the stock finder: the quote server's code search.
        auto found = first(std::string("tc_mfuncno=31000&tc_sfuncno=10&type=1&pattern=") + code + "&offset=0&count=20");
        ASSERT_TRUE(found && !found->isError());
        std::vector<std::string> names;
        for (bool more = found->fetchFirst(); more; more = found->fetchNext()) {
            if (found->toStringAtIndex(0).value_or("") == code)
                names.push_back(found->toStringAtIndex(1).value_or(""));
        }
        EXPECT_EQ(names, std::vector<std::string> { instrumentOf(*fund).name }) << "stock finder";
    }
}

TEST_F(SimFundUniverseTest, CodesThatAreNoFundAreRefused)
{
    // A share's code (600000, and 000001 on the exchange side) and a code nothing has.
    const auto shareCode = universe().instruments()[*universe().find("600000", SimMarketId::Shanghai)].code;
    for (const std::string& code : { shareCode, std::string("999999") }) {
        SCOPED_TRACE(code);
        auto detail = information(47, "&Fundcode=" + code);
        ASSERT_TRUE(detail);
        EXPECT_TRUE(detail->isError());
        EXPECT_EQ(detail->getError(), "基金代码不存在");
        EXPECT_EQ(information(45, "&itype=1&Content=" + code)->rowsAffected(), 0);
        // The purchase form's look-up answers no fund (the form says "查无此基金信息！"), and an order is refused.
        auto look = first("TC_MFUNCNO=100&TC_SFUNCNO=24&ofcode=" + code + "&" + normal);
        ASSERT_TRUE(look && !look->isError());
        EXPECT_EQ(look->rowsAffected(), 0);
        auto order = trade(35, "&ofcode=" + code + "&balance=1000&chkriskflag=0");
        ASSERT_TRUE(order);
        EXPECT_EQ(order->getError(), "基金代码不存在");
        auto exchange = trade(4, "&stkcode=" + code + "&hbjjsh=0&creditflag=5");
        ASSERT_TRUE(exchange);
        EXPECT_EQ(exchange->getError(), "基金代码不存在");
    }
    // 000001 is a fund to the fund side and the share to the exchange side.
    EXPECT_EQ(rowOf(first("TC_MFUNCNO=100&TC_SFUNCNO=24&ofcode=000001&" + normal), "ofcode", "000001", { "ofname" }).at("ofname"),
        instrumentOf(*universe().fund("000001")).name);
    auto quote = sim.tradeBook().stockOfCode("000001");
    ASSERT_TRUE(quote);
    EXPECT_NE(quote->name, instrumentOf(*universe().fund("000001")).name);
}

TEST_F(SimFundUniverseTest, AnOpenEndFundIsQuotedAtItsNetValueAndApartFromAShareOfItsDigits)
{
    // The quote server answers an open-end fund with the net value and change the fund list shows (the
    // value to the three decimals a quote carries), and no trade; 000001 the fund is quoted off-exchange,
    // 000001 the share in Shenzhen.
    for (const char* code : { "008361", "000001", "160105" }) {
        SCOPED_TRACE(code);
        const SimFundProfile* fund = universe().fund(code);
        ASSERT_TRUE(fund);
        const SimInstrument& listing = instrumentOf(*fund);
        ASSERT_EQ(listing.classid, SimClassId::OpenFund);
        const SimNetValue value = universe().publishedNetValue(fund->instrument, clock->now());
        auto quote = quoteOf(std::string("tc_mfuncno=31000&tc_sfuncno=4&field=3|4|16|11|21|17|1|2&code=") + code + "." + std::to_string(listing.market));
        ASSERT_TRUE(quote && !quote->isError());
        ASSERT_EQ(quote->rowsAffected(), 1);
        EXPECT_EQ(quote->toStringWithFieldName("name").value_or(""), listing.name);
        EXPECT_EQ(quote->toStringWithFieldName("classid").value_or(""), "100");
        EXPECT_EQ(number(*quote, "zjcj"), SimTextSet::money(value.latest, 3));
        EXPECT_EQ(number(*quote, "zrsp"), SimTextSet::money(value.previous, 3));
        EXPECT_EQ(number(*quote, "cjsl"), "0");
        // Nobody bids for or offers it: every level of the book is empty.
        auto book = quoteOf(std::string("tc_mfuncno=31000&tc_sfuncno=4&field=3|50|51|58|59|70|71|78|79&code=") + code + "." + std::to_string(listing.market));
        ASSERT_TRUE(book && book->rowsAffected() == 1);
        for (int id : { 50, 51, 58, 59, 70, 71, 78, 79 })
            EXPECT_EQ(number(*book, SimQuoteFields::column(id).name.c_str()), "none") << id;
        const auto listed = rowOf(marketList(fund->type, "", ""), "FUND_CODE", code, { "ljjz", "zxzf" });
        EXPECT_EQ(SimTextSet::money(std::stod(listed.at("ljjz")), 3), number(*quote, "zjcj"));
        EXPECT_EQ(listed.at("zxzf"), number(*quote, "zdf"));
    }
    auto share = quoteOf("tc_mfuncno=31000&tc_sfuncno=4&field=3|4|1|2&code=000001.1");
    ASSERT_TRUE(share && share->rowsAffected() == 1);
    EXPECT_EQ(share->toStringWithFieldName("classid").value_or(""), std::to_string(SimClassId::AShare));
    EXPECT_NE(share->toStringWithFieldName("name").value_or(""), instrumentOf(*universe().fund("000001")).name);
}

TEST_F(SimFundUniverseTest, AFundInItsSubscriptionPeriodHasNoHistoryBeforeItsLaunch)
{
    // Asked for a year, a fund in its subscription period answers the weeks since its subscription opened,
    // at its issue value, and that first day is its 成立日期; an open fund answers the whole year.
    const std::string year = "&Begdate=" + SimMarketUniverse::beijingTimeText(clock->now() - 366 * 86400) + "&enddate=" +
        SimMarketUniverse::beijingTimeText(clock->now());
    int subscribing = 0;
    for (const auto& fund : universe().funds()) {
        const std::string code = instrumentOf(fund).code;
        SCOPED_TRACE(code);
        auto history = information(48, "&Code=" + code + year);
        ASSERT_TRUE(history && !history->isError());
        const auto facts = rowOf(information(47, "&Fundcode=" + code), "FUND_CODE", code, { "clsj" });
        ASSERT_TRUE(history->fetchFirst());
        const std::string first = history->toStringWithFieldName("bbrq").value_or("");
        if (fund.status != "1") {
            EXPECT_GT(history->rowsAffected(), 240);
            EXPECT_LT(facts.at("clsj").substr(0, 10), first);
            continue;
        }
        ++subscribing;
        EXPECT_GE(history->rowsAffected(), 5);
        EXPECT_LE(history->rowsAffected(), 21);
        EXPECT_EQ(facts.at("clsj").substr(0, 10), first);
        for (bool more = true; more; more = history->fetchNext())
            EXPECT_EQ(history->toStringWithFieldName("dw").value_or(""), "1.0000");
    }
    EXPECT_GT(subscribing, 2);
}

TEST_F(SimFundUniverseTest, AMoneyMarketFundKeepsItsUnitValueAtOne)
{
    for (const auto& fund : universe().funds()) {
        if (!fund.moneyMarket)
            continue;
        SCOPED_TRACE(instrumentOf(fund).code);
        for (int64_t day = SimMarketUniverse::tradingDayOf(20250101); day < SimMarketUniverse::tradingDayOf(20260301); day += 7)
            ASSERT_EQ(universe().netValue(fund.instrument, day), 1.0);
    }
}
