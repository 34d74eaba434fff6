/*
 * Checks the simulated market by handing parameter text to its query functions and decoding the
 * reply body with the client's own result-set parsers, so the wire format is tested along with the
 * data. Most tests build a request at a chosen clock time, call the market directly and read
 * columns by name through a shared cursor. The universe tests skip the replies and compare raw
 * quotes across instruments and times. One test goes through login and posted requests with a
 * manual clock, to show that separate replies agree on a price, and the last covers the
 * simulator's handler table.
 */
#include "SimTestSupport.h"

#include "network/RMQTTCRS.h"
#include "platform/foundation/ManualClock.h"
#include "sim/SimExchange.h"
#include "sim/SimQuoteFields.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double kMonday = ManualClock::defaultStart; // 2026-01-05 09:30 in Beijing
constexpr double kHour = 3600;

// The default time is 10:30 on the Monday, an hour into trading, so prices have moved away from
// the open. Tests that compare a reply with a direct quote must use this same time.
SimRequest requestOf(const std::string& text, double time = kMonday + kHour)
{
    SimRequest request;
    request.parameters = SimParameters::parse(text);
    // The market is not told the time in any other way here: quotes depend on this value, and two
    // requests with equal text and equal time must give equal bytes.
    request.receivedAt = time;
    return request;
}

using Sets = std::vector<std::shared_ptr<RMQTTCRS>>;

Sets decode(const SimReply& reply) { return RMQTTCRS::buildMuTableRMQTTCRSWithData(reply.body()); }

// An empty result means that no set was decoded or that the first set is not an error, so it
// proves only the absence of a refusal, not the presence of data.
std::string errorOf(const SimReply& reply)
{
    auto sets = decode(reply);
    if (sets.empty() || !sets[0]->isError())
        return "";
    sets[0]->fetchFirst();
    return sets[0]->getError().value_or("");
}

// Walks the cursor to the end, so a caller that wants a row afterwards must call fetchFirst again.
// An unreadable field becomes "?", which keeps it apart from a field that is present but empty;
// the watch list test depends on that difference.
std::vector<std::string> texts(RMQTTCRS& set, const std::string& field)
{
    std::vector<std::string> out;
    for (set.fetchFirst(); !set.isEOF(); set.fetchNext())
        out.push_back(set.toStringWithFieldName(field).value_or("?"));
    return out;
}

// Gives one element per row even when a field can't be read, so positions still match the rows.
// NAN marks the unreadable ones.
std::vector<double> numbers(RMQTTCRS& set, const std::string& field)
{
    std::vector<double> out;
    for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
        auto number = set.toRMQTFloatWithFieldName(field);
        out.push_back(number ? number->toFloat() : NAN);
    }
    return out;
}

std::vector<std::string> fieldNames(const RMQTTCRS& set)
{
    std::vector<std::string> names;
    for (int i = 0; i < set.fieldCount(); ++i)
        names.push_back(set.getFieldNameAtIndex(i));
    return names;
}

// Ten field ids with a closing separator, which must not produce an eleventh column. The quotes
// test pins the columns they map to: 11 is zrsp, 16 is zjcj, 21 is zdf, 27 is hsl.
const std::string kHomeFields = "1|2|3|4|11|16|20|21|22|27|";

class SimMarketTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so watch lists and price alerts kept by one
    // test are not seen by another.
    SimMarket market;
};

TEST_F(SimMarketTest, QuotesByCodeAnswerTheAskedFieldsInOrderAndLeaveOutUnknownCodes)
{
    // Mixes the accepted forms of a code: with a market, with a market and a further part, and
    // bare. Six codes go in and five rows come out, because 999999.1 is dropped without an error;
    // the bare 600000 resolves to exchid 2.
    auto sets = decode(market.quotes(requestOf("field=" + kHomeFields + "&code=000001.2|399001.1|999999.1|399006.1.2|HSI.3|600000|")));
    ASSERT_EQ(sets.size(), 1u);
    auto& set = *sets[0];
    EXPECT_EQ(fieldNames(set), (std::vector<std::string> { "exchid", "classid", "code", "name", "zrsp", "zjcj", "zhd", "zdf", "zhf", "hsl" }));
    // Indexes count from 0 in the order asked, so 5 is zjcj and 7 is zdf.
    EXPECT_EQ(set.getFieldDescAtIndex(5), "最近");
    EXPECT_EQ(set.getFieldDescAtIndex(7), "涨跌幅度");
    EXPECT_EQ(texts(set, "code"), (std::vector<std::string> { "000001", "399001", "399006", "HSI", "600000" }));
    EXPECT_EQ(texts(set, "name")[0], "上证指数");
    EXPECT_EQ(texts(set, "exchid"), (std::vector<std::string> { "2", "1", "1", "3", "2" }));
    EXPECT_EQ(texts(set, "classid"), (std::vector<std::string> { "2", "2", "2", "2", "3" }));
    // The change and its percentage agree with the prices, in the decimals of each field.
    for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
        auto previous = set.toRMQTFloatWithFieldName("zrsp");
        auto latest = set.toRMQTFloatWithFieldName("zjcj");
        auto change = set.toRMQTFloatWithFieldName("zhd");
        auto percent = set.toRMQTFloatWithFieldName("zdf");
        ASSERT_TRUE(previous && latest && change && percent);
        EXPECT_EQ(latest->unit(), 2);
        EXPECT_EQ(percent->unit(), 2);
        EXPECT_EQ(change->value(), latest->value() - previous->value());
        // The percentage has two decimals, so rounding alone may put it 0.005 off; the rest of the
        // tolerance covers floating point. A change of 0.10 on 3.00 is 3.3333, sent as 3.33, which
        // is 0.0033 away.
        EXPECT_NEAR(percent->toFloat(), change->toFloat() / previous->toFloat() * 100, 0.006);
    }

    // The full-screen chart's title quote: its last-update text is the moment of the quote.
    auto title = decode(market.quotes(requestOf("code=600000.2&tc_isunicode=1&field=4|3|16|21|20|17|18|11|13|14|15|1|7|2|33&direct=1")));
    ASSERT_EQ(title.size(), 1u);
    ASSERT_TRUE(title[0]->fetchFirst());
    std::string update = title[0]->toStringWithFieldName("lastupd").value_or("");
    auto n = market.findEntry("600000.2");
    ASSERT_TRUE(n);
    // The expected text is built from a quote taken straight from the universe at the request's
    // default time. The literal on the next check then pins the format: 09:30 plus 3600 seconds is
    // 10:30:00.
    EXPECT_EQ(update, SimMarketUniverse::lastUpdateText(market.universe().quote(*n, kMonday + kHour)));
    EXPECT_EQ(update, "20260105103000");
    for (const char* name : { "zrsp", "zjcj", "cjsl" })
        EXPECT_TRUE(title[0]->toRMQTFloatWithFieldName(name)) << name;

    // An empty code list is answered with one set of zero rows rather than an error, while a
    // single bad field id refuses the whole request even though the other id is valid.
    EXPECT_EQ(decode(market.quotes(requestOf("field=3|4&code=")))[0]->rowsAffected(), 0);
    EXPECT_EQ(errorOf(market.quotes(requestOf("field=3|x&code=600000.2"))), "参数field无效");
}

// Each case fetches two consecutive descending pages and one ascending page of the same list, then
// checks membership, order, the seam between the pages and that no row repeats.
TEST_F(SimMarketTest, RankingsSortPageAndFilter)
{
    struct Case {
        const char* parameters;
        std::set<std::string> markets;
        std::set<std::string> classes;
    };
    // The class asked for is a category and need not equal the classid in the rows: class=3 over
    // both markets admits 3, 9 and 11, and class=1 gives 2. The sets list what is allowed, so a
    // class missing from the page is not a failure.
    const Case cases[] = {
        { "market=1|2&class=3", { "1", "2" }, { "3", "9", "11" } },
        { "market=2&class=3", { "2" }, { "3" } },
        { "market=1&class=11", { "1" }, { "11" } },
        { "market=1|2&class=4", { "1", "2" }, { "4" } },
        { "market=3&class=108", { "3" }, { "108" } },
        { "market=6&class=0", { "6" }, { "108" } },
        { "market=1|2&class=1", { "1", "2" }, { "2" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        // Field 21 is asked twice on purpose: the reply must repeat the zdf column, and it adds
        // "precision" at the end without being asked.
        std::string base = std::string("tc_mfuncno=31000&tc_sfuncno=12&") + c.parameters + "&field=1|2|3|4|16|11|21|21&type=21&count=30";
        auto first = decode(market.ranking(requestOf(base + "&direct=1&offset=0")));
        auto second = decode(market.ranking(requestOf(base + "&direct=1&offset=30")));
        auto rising = decode(market.ranking(requestOf(base + "&direct=0&offset=0")));
        ASSERT_EQ(first.size(), 1u);
        // Besides checking the list, this protects high.back() further down, which needs at least
        // one row.
        ASSERT_GT(first[0]->rowsAffected(), 0);
        EXPECT_LE(first[0]->rowsAffected(), 30);
        EXPECT_EQ(fieldNames(*first[0]), (std::vector<std::string> { "exchid", "classid", "code", "name", "zjcj", "zrsp", "zdf", "zdf", "precision" }));
        for (auto* set : { first[0].get(), second[0].get() }) {
            for (const auto& m : texts(*set, "exchid"))
                EXPECT_TRUE(c.markets.count(m)) << m;
            for (const auto& k : texts(*set, "classid"))
                EXPECT_TRUE(c.classes.count(k)) << k;
        }
        auto high = numbers(*first[0], "zdf");
        auto next = numbers(*second[0], "zdf");
        auto low = numbers(*rising[0], "zdf");
        // Ascending order read backwards is descending order from the front. Equal neighbours
        // pass, so ties are allowed.
        EXPECT_TRUE(std::is_sorted(high.rbegin(), high.rend()));
        EXPECT_TRUE(std::is_sorted(low.begin(), low.end()));
        // A category with 30 rows or fewer has an empty second page, and front() on an empty
        // vector is undefined.
        if (!next.empty()) {
            EXPECT_LE(next.front(), high.back());
        }
        // Pages never share a row.
        std::set<std::string> seen;
        // The key joins code and market because a code alone is not unique: 000001 is an index in
        // market 2 and is also a valid code in market 1.
        for (auto* set : { first[0].get(), second[0].get() }) {
            auto codes = texts(*set, "code");
            auto markets = texts(*set, "exchid");
            for (size_t k = 0; k < codes.size(); ++k)
                EXPECT_TRUE(seen.insert(codes[k] + "." + markets[k]).second);
        }
    }

    // By code, by turnover, and a page past the end.
    auto byCode = decode(market.ranking(requestOf("market=1|2&class=3&field=3|4&type=3&direct=0&count=100")));
    auto codes = texts(*byCode[0], "code");
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    auto byTurnover = decode(market.ranking(requestOf("market=1|2&class=3&field=3|27&type=27&direct=1&count=50")));
    auto rates = numbers(*byTurnover[0], "hsl");
    EXPECT_TRUE(std::is_sorted(rates.rbegin(), rates.rend()));
    // A column of zeros would also count as sorted, so the top rate must be positive.
    EXPECT_GT(rates.front(), 0);
    // Paging past the end is a normal empty page, so a client can stop on zero rows; the
    // out-of-range parameters below are refused by name instead.
    EXPECT_EQ(decode(market.ranking(requestOf("market=1|2&class=3&type=21&offset=100000")))[0]->rowsAffected(), 0);

    EXPECT_EQ(errorOf(market.ranking(requestOf("market=1|2&type=21&count=0"))), "参数count无效");
    EXPECT_EQ(errorOf(market.ranking(requestOf("market=1|2&type=21&offset=-1"))), "参数offset无效");
    EXPECT_EQ(errorOf(market.ranking(requestOf("market=1|2&type=21&direct=2"))), "参数direct无效");
}

// Leaving out "type" is what selects the four-list answer; the same function with a type gives a
// single list.
TEST_F(SimMarketTest, MarketPageRankingAnswersItsFourListsAndHongKongPricesCarryTheirPrecision)
{
    auto sets = decode(market.ranking(requestOf("tc_mfuncno=31000&tc_sfuncno=12&market=3&class=108&count=10&field=" + kHomeFields)));
    ASSERT_EQ(sets.size(), 4u);
    for (auto& set : sets)
        EXPECT_EQ(set->rowsAffected(), 10);
    // The position of a set is its meaning: largest zdf first, smallest zdf first, largest hsl
    // first, largest zhf first.
    auto rise = numbers(*sets[0], "zdf"), fall = numbers(*sets[1], "zdf"), turnover = numbers(*sets[2], "hsl"), swing = numbers(*sets[3], "zhf");
    EXPECT_TRUE(std::is_sorted(rise.rbegin(), rise.rend()));
    EXPECT_TRUE(std::is_sorted(fall.begin(), fall.end()));
    EXPECT_TRUE(std::is_sorted(turnover.rbegin(), turnover.rend()));
    EXPECT_TRUE(std::is_sorted(swing.rbegin(), swing.rend()));
    EXPECT_GE(rise.front(), fall.back());
    // A Hong Kong price is written with the decimals its "precision" names.
    for (auto& set : sets) {
        for (set->fetchFirst(); !set->isEOF(); set->fetchNext()) {
            auto precision = set->toIntWithFieldName("precision");
            EXPECT_TRUE(precision == 2 || precision == 3);
            // The decimals are checked row by row, since prices with two and with three decimals
            // can stand in one list.
            EXPECT_EQ(set->toRMQTFloatWithFieldName("zjcj")->unit(), precision);
        }
    }

    // The world lists name only their region; without a field list they get the index columns.
    auto world = decode(market.ranking(requestOf("tc_mfuncno=31000&tc_sfuncno=12&market=9&region=1")));
    ASSERT_EQ(world.size(), 4u);
    EXPECT_EQ(world[0]->getFieldNameAtIndex(0), "name");
    EXPECT_EQ(world[0]->getFieldNameAtIndex(2), "zdf");
    EXPECT_EQ(world[0]->rowsAffected(), 5);
}

TEST_F(SimMarketTest, SearchFindsCodesAndPinyinInitialsPageByPage)
{
    // This reply is read with the KAVTCRS parser and the later ones with RMQTTCRS, so the search
    // body has to suit both.
    auto sets = KAVTCRS::buildMuTableTCRSWithData(market.search(requestOf("type=1&pattern=600&offset=0&count=20")).body());
    ASSERT_EQ(sets.size(), 1u);
    auto& set = *sets[0];
    // A full page is needed here: only then does offset 20 continue exactly where this page ends.
    EXPECT_EQ(set.rowsAffected(), 20);
    std::vector<std::string> page1;
    for (set.fetchFirst(); !set.isEOF(); set.fetchNext()) {
        page1.push_back(*set.toStringWithFieldName("code"));
        EXPECT_TRUE(page1.back().starts_with("600"));
        EXPECT_EQ(set.toIntWithFieldName("exchid"), 2);
        EXPECT_FALSE(set.toStringWithFieldName("name")->empty());
        EXPECT_FALSE(set.toStringWithFieldName("pycode")->empty());
    }
    auto next = decode(market.search(requestOf("type=1&pattern=600&offset=20&count=20")));
    auto page2 = texts(*next[0], "code");
    ASSERT_FALSE(page2.empty());
    // The strict comparison of the last code on one page with the first on the next shows that
    // codes go on ascending and that none is repeated at the seam.
    EXPECT_LT(page1.back(), page2.front());

    // Initials come from the client's own pinyin table.
    auto index = decode(market.search(requestOf("type=2&pattern=szzs")));
    auto names = texts(*index[0], "name");
    EXPECT_NE(std::find(names.begin(), names.end(), "上证指数"), names.end());
    // The pattern was sent in lower case and the stored initials are upper case, so matching
    // ignores case; a hit must be at the start of the initials.
    for (const auto& code : texts(*index[0], "pycode"))
        EXPECT_TRUE(code.starts_with("SZZS"));
    // Digits in a name stay in its initials, so HS3 reaches 沪深300 and nothing else.
    auto hs300 = decode(market.search(requestOf("type=2&pattern=HS3")));
    EXPECT_EQ(texts(*hs300[0], "name"), (std::vector<std::string> { "沪深300" }));
    // Type 1 reads codes only; letters of a code still match.
    EXPECT_EQ(texts(*decode(market.search(requestOf("type=1&pattern=hsce")))[0], "code"), (std::vector<std::string> { "HSCEI" }));
    EXPECT_EQ(decode(market.search(requestOf("type=1&pattern=SZZS")))[0]->rowsAffected(), 0);

    EXPECT_EQ(errorOf(market.search(requestOf("type=1&pattern="))), "请输入代码");
    EXPECT_EQ(errorOf(market.search(requestOf("type=3&pattern=6"))), "参数type无效");
}

// Follows the client's path through three requests: a category gives boards, a board id gives
// members, and the members' codes give quotes.
TEST_F(SimMarketTest, BoardsListTheirMembersWhoseQuotesCanBeAsked)
{
    for (int category : { 3000, 5000, 1000, 2000 }) {
        SCOPED_TRACE(category);
        auto boards = decode(market.boardList(requestOf("bklb=" + std::to_string(category))));
        ASSERT_EQ(boards.size(), 1u);
        ASSERT_GT(boards[0]->rowsAffected(), 3);
        // Field pairs: an id, then the board's name.
        boards[0]->fetchFirst();
        std::string id = *boards[0]->toStringAtIndex(0);
        EXPECT_FALSE(boards[0]->toStringAtIndex(1)->empty());

        // The board id goes back in the same "bklb" parameter that carried the category.
        auto members = decode(market.boardMembers(requestOf("bklb=" + id + "&page=0")));
        ASSERT_GT(members[0]->rowsAffected(), 0);
        std::string codes;
        // Column 1 is the code and column 2 the market, joined in the form the quotes request
        // takes, such as 600000.2|000001.1. The separator goes in front of every entry but the
        // first.
        for (members[0]->fetchFirst(); !members[0]->isEOF(); members[0]->fetchNext())
            codes += (codes.empty() ? "" : "|") + *members[0]->toStringAtIndex(1) + "." + *members[0]->toStringAtIndex(2);
        auto quotes = decode(market.quotes(requestOf("code=" + codes + "&field=4|16|21|1|2")));
        // Quotes leave out unknown codes silently, so equal row counts are what shows that each
        // member can be quoted.
        EXPECT_EQ(quotes[0]->rowsAffected(), members[0]->rowsAffected());
    }
    // A number that names no category or board gives an empty list; text that is not a number is
    // an error.
    EXPECT_EQ(decode(market.boardList(requestOf("bklb=4000")))[0]->rowsAffected(), 0);
    EXPECT_EQ(decode(market.boardMembers(requestOf("bklb=999999&page=0")))[0]->rowsAffected(), 0);
    EXPECT_EQ(errorOf(market.boardList(requestOf("bklb=abc"))), "参数bklb无效");
}

TEST_F(SimMarketTest, WatchListCopyIsKeptPerDevice)
{
    auto download = [&](const std::string& user) { return decode(market.downloadWatchList(requestOf("Usr_id=" + user))); };
    EXPECT_EQ(download("dev1")[0]->rowsAffected(), 0);
    EXPECT_FALSE(decode(market.uploadWatchList(requestOf("Usr_id=dev1&Usr_optional=600000.2.3|399001.1.2&Usr_other=")))[0]->isError());
    auto sets = download("dev1");
    ASSERT_EQ(sets[0]->rowsAffected(), 1);
    // The list comes back as one row holding the uploaded text unchanged, separators included.
    EXPECT_EQ(texts(*sets[0], "Usr_optional")[0], "600000.2.3|399001.1.2");
    EXPECT_EQ(download("dev2")[0]->rowsAffected(), 0);
    // An emptied list is kept as empty, not forgotten.
    market.uploadWatchList(requestOf("Usr_id=dev1&Usr_optional=&Usr_other="));
    // Reading element 0 needs a row to exist, and "" rather than "?" shows that the field is
    // there. A device that never uploaded gets no rows at all.
    EXPECT_EQ(texts(*download("dev1")[0], "Usr_optional")[0], "");
    EXPECT_EQ(errorOf(market.uploadWatchList(requestOf("Usr_optional=1"))), "缺少用户标识");
}

// A command has nine comma-separated parts, beginning with token, market, code, high, low and
// percent. Unused conditions stay as empty parts, so the commas must be kept.
TEST_F(SimMarketTest, PriceAlertsAreKeptPerPushToken)
{
    auto list = [&](const std::string& token) {
        return market.priceAlerts(token);
    };
    auto send = [&](const std::string& command) { return errorOf(market.keepPriceAlert(requestOf("cmdstr=" + command))); };
    EXPECT_EQ(send("tokA,2,600000,12.5,,,,15,1"), "");
    EXPECT_EQ(send("tokA,1,000001,,9.800,5,5,15,1"), "");
    EXPECT_EQ(send("tokB,2,600000,20,,,,15,1"), "");
    ASSERT_EQ(list("tokA").size(), 2u);
    // Prices are kept as the text received: "9.800" keeps its trailing zeros.
    EXPECT_EQ(list("tokA")[1].low, "9.800");
    EXPECT_EQ(list("tokA")[1].percent, "5");
    // A change of the stock's alert replaces it in place.
    EXPECT_EQ(send("tokA,2,600000,13,11,,,15,1"), "");
    // Token, market and code identify an alert. The new command matches the first one, so the
    // count stays at two and the entry keeps position 0 with high 13 and low 11.
    ASSERT_EQ(list("tokA").size(), 2u);
    EXPECT_EQ(list("tokA")[0].high, "13");
    EXPECT_EQ(list("tokA")[0].low, "11");

    // The push-account reply lists them as the splash and the alert list read them.
    auto set = decode(SimReply({ market.priceAlertSet("tokA") }));
    EXPECT_EQ(texts(*set[0], "field2"), (std::vector<std::string> { "600000", "000001" }));
    EXPECT_EQ(texts(*set[0], "field1"), (std::vector<std::string> { "2", "1" }));

    // The eighth part is 1 here but was 15 when the alert was stored, so deletion doesn't need the
    // whole command to match. The alert on the same stock under tokB must survive.
    EXPECT_FALSE(decode(market.deletePriceAlert(requestOf("cmdstr=tokA,2,600000,13,11,,,1,1")))[0]->isError());
    ASSERT_EQ(list("tokA").size(), 1u);
    EXPECT_EQ(list("tokB").size(), 1u);

    // Each command spoils one thing in an otherwise valid one. The first has eight parts instead
    // of nine, and the last has its nine parts but no condition.
    const std::pair<const char*, const char*> refused[] = {
        { "tokA,2,600000,12.5,,,15,1", "预警指令格式错误" },
        { ",2,600000,12.5,,,,15,1", "推送账号为空" },
        { "tokA,2,999999,12.5,,,,15,1", "股票代码不存在" },
        { "tokA,x,600000,12.5,,,,15,1", "股票代码不存在" },
        { "tokA,2,600000,1.2.3,,,,15,1", "预警价格格式错误" },
        { "tokA,2,600000,-1,,,,15,1", "预警价格格式错误" },
        { "tokA,2,600000,,,,,15,1", "预警条件不能为空" },
    };
    for (auto [command, message] : refused)
        EXPECT_EQ(send(command), message) << command;
    // Refused commands must leave the stored alerts as they were: the one left after the deletion
    // is still alone.
    EXPECT_EQ(list("tokA").size(), 1u);
}

TEST(SimMarketUniverseTest, OneSeedGivesTheSameBytesAndAnotherSeedAnotherMarket)
{
    SimMarket a, b, c;
    c.reset(7, false);
    std::string ranking = "market=1|2&class=3&count=100&type=21&direct=1&field=" + kHomeFields;
    // The times are Monday 09:40, Monday 14:30 and Wednesday 11:30, so equality is tested within a
    // day and across days.
    for (double time : { kMonday + 600, kMonday + 5 * kHour, kMonday + 50 * kHour }) {
        EXPECT_EQ(a.ranking(requestOf(ranking, time)).body(), b.ranking(requestOf(ranking, time)).body());
        EXPECT_NE(a.ranking(requestOf(ranking, time)).body(), c.ranking(requestOf(ranking, time)).body());
    }
    EXPECT_EQ(a.search(requestOf("type=2&pattern=Z")).body(), b.search(requestOf("type=2&pattern=Z")).body());
    EXPECT_EQ(a.boardList(requestOf("bklb=5000")).body(), b.boardList(requestOf("bklb=5000")).body());
}

TEST(SimMarketUniverseTest, PricesStayWithinTheDailyLimitsAndMoveWithTheClock)
{
    SimMarketUniverse universe;
    const auto& instruments = universe.instruments();
    size_t moved = 0;
    // Two weeks of Beijing days, every 17 minutes around the clock.
    for (double time = kMonday - 10 * kHour; time < kMonday + 14 * 24 * kHour; time += 17 * 60) {
        for (size_t n = 0; n < instruments.size(); n += 3) {
            SimQuote q = universe.quote(n, time);
            const auto& i = instruments[n];
            // Before the open the last day is shown whole, and the limits are the coming session's: the
            // band around its close (an open-end fund's quote is its published value, whatever the hour).
            const auto session = SimExchange::sessionAt(i.hongKongHours, time);
            const bool beforeOpen = (session == SimExchange::Session::BeforeOpen || session == SimExchange::Session::Auction)
                && i.classid != SimClassId::OpenFund;
            // With a base of 1000 and a limit of 0.1, limitUp may be at most 1100 and limitDown at
            // least 900. Using the previous close before the open would test the band of the
            // session already over.
            const double base = double(beforeOpen ? q.latest : q.previousClose);
            ASSERT_LE(q.limitUp, std::llround(base * (1 + i.limit))) << i.code;
            ASSERT_GE(q.limitDown, std::llround(base * (1 - i.limit))) << i.code;
            for (int64_t price : { q.open, q.high, q.low, q.latest }) {
                // Before the open, the open, high and low belong to the finished day and may lie
                // outside the coming band. Only the latest price, the centre of that band, has to
                // fit.
                if (beforeOpen && price != q.latest)
                    continue;
                ASSERT_GE(price, q.limitDown) << i.code << " at " << time;
                ASSERT_LE(price, q.limitUp) << i.code << " at " << time;
            }
            ASSERT_LE(q.low, q.latest);
            ASSERT_GE(q.high, q.latest);
            ASSERT_GE(q.volume, q.innerVolume);
        }
    }
    for (size_t n = 0; n < instruments.size(); ++n)
        moved += universe.quote(n, kMonday + 60).latest != universe.quote(n, kMonday + 2 * kHour).latest;
    EXPECT_GT(moved, instruments.size() * 3 / 4);

    // A day's close is the next day's previous close; the weekend keeps Friday's close.
    double friday = kMonday + 4 * 24 * kHour;
    for (size_t n = 0; n < instruments.size(); n += 11) {
        // Friday 17:30 is the reference close. It must still show at Friday 21:30 and Monday
        // 08:30, and must be the previous close by Monday 10:30.
        SimQuote close = universe.quote(n, friday + 8 * kHour);
        EXPECT_EQ(universe.quote(n, friday + 3 * 24 * kHour - kHour).latest, close.latest);
        EXPECT_EQ(universe.quote(n, friday + 3 * 24 * kHour + kHour).previousClose, close.latest);
        EXPECT_EQ(universe.quote(n, friday + 12 * kHour).latest, close.latest);
    }

    // With the second argument true, the clock no longer moves the price: 09:30 and 12:30 give the
    // same latest.
    SimMarketUniverse frozen(SimMarketUniverse::kDefaultSeed, true);
    for (size_t n = 0; n < instruments.size(); n += 7)
        EXPECT_EQ(frozen.quote(n, kMonday).latest, frozen.quote(n, kMonday + 3 * kHour).latest);
}

TEST(SimMarketUniverseTest, ConnectListingsShowTheirHongKongPrice)
{
    SimMarketUniverse universe;
    size_t connected = 0;
    for (size_t n = 0; n < universe.instruments().size(); ++n) {
        const auto& i = universe.instruments()[n];
        if (i.market != SimMarketId::Connect)
            continue;
        // A Connect listing shares its code with a Hong Kong instrument, which must exist; both
        // are quoted at the same moment, so the prices must be identical.
        auto line = universe.find(i.code, SimMarketId::HongKong);
        ASSERT_TRUE(line);
        EXPECT_EQ(universe.quote(n, kMonday + kHour).latest, universe.quote(*line, kMonday + kHour).latest);
        ++connected;
    }
    // Without this count the loop would pass even if it met no Connect listing.
    EXPECT_GT(connected, 10u);
}

TEST(SimQuoteFieldsTest, VolumesAndAmountsCarryTheirMagnitude)
{
    // The decimals grow with the magnitude: 56789 / 10^4 = 5.6789 shows as 5.7万, and 123456789 /
    // 10^8 shows as 1.23亿. Below 万 the number stays whole.
    const std::pair<double, const char*> cases[] = {
        { 0, "0" }, { 9999, "9999" }, { 56789, "5.7万" }, { 123456789, "1.23亿" }, { 3.21e12, "3.210万亿" },
    };
    for (auto [amount, text] : cases) {
        auto number = RMQTFloat::RMQTFloatWithLong(SimQuoteFields::magnitudeWire(amount));
        ASSERT_TRUE(number);
        EXPECT_EQ(number->toMoney(), text) << amount;
    }
    // Covers the sign and the leading zeros after the point, which must survive the packing into
    // an integer.
    EXPECT_EQ(RMQTFloat::RMQTFloatWithLong(SimQuoteFields::fixedWire(-12.34, 2))->toString(), "-12.34");
    EXPECT_EQ(RMQTFloat::RMQTFloatWithLong(SimQuoteFields::fixedWire(0.005, 3))->toString(), "0.005");
}

// Over loopback: one clock time gives one price in every reply that carries it.
TEST_F(SimTest, OneClockTimeGivesOnePriceInEveryReply)
{
    auto clock = ManualClock::install(kMonday + 47 * 60);
    // The clock is global to the process. A destructor puts the system clock back even when an
    // ASSERT leaves the test early; otherwise later tests would run on the manual time.
    struct SystemClockAfter {
        ~SystemClockAfter() { Clock::setCurrent(std::make_shared<SystemClock>()); }
    } restore;
    std::string session = login();
    ASSERT_FALSE(session.empty());
    // Posts in the session, unpacks and decodes. ASSERT can't be used in a lambda that returns a
    // value, so a failed unpack is recorded and an empty body is decoded instead.
    auto ask = [&](const std::string& text) {
        auto reply = post(plainBody(text, session, true));
        auto body = unpack(reply);
        EXPECT_TRUE(body);
        return RMQTTCRS::buildMuTableRMQTTCRSWithData(body.value_or(Bytes()));
    };
    auto home = ask("tc_mfuncno=31000&tc_sfuncno=12&market=1|2&class=3&count=10&field=" + kHomeFields);
    ASSERT_EQ(home.size(), 4u);
    home[0]->fetchFirst();
    std::string code = *home[0]->toStringWithFieldName("code");
    std::string market = *home[0]->toStringWithFieldName("exchid");
    auto price = home[0]->toRMQTFloatWithFieldName("zjcj");

    auto quote = ask("&tc_mfuncno=31000&tc_sfuncno=4&field=1|4|3|16|20|&code=" + code + "." + market + "|");
    ASSERT_EQ(quote.size(), 1u);
    ASSERT_TRUE(quote[0]->fetchFirst());
    EXPECT_EQ(quote[0]->toRMQTFloatWithFieldName("zjcj"), price);
    // Sorted by zdf descending from offset 0, this list must open with the same stock as the first
    // of the four home lists.
    auto full = ask("tc_mfuncno=31000&tc_sfuncno=12&market=1|2&class=3&type=21&direct=1&offset=0&count=100&field=1|2|3|4|16|11|21|21");
    ASSERT_EQ(full.size(), 1u);
    ASSERT_TRUE(full[0]->fetchFirst());
    EXPECT_EQ(full[0]->toStringWithFieldName("code"), code);
    EXPECT_EQ(full[0]->toRMQTFloatWithFieldName("zjcj"), price);

    // Later the market has moved on.
    clock->setNow(kMonday + 3 * kHour);
    // The same stock is asked again at 12:30 instead of 10:17, which rules out that the prices
    // agreed above only because they never change.
    auto later = ask("&tc_mfuncno=31000&tc_sfuncno=4&field=1|4|3|16|20|&code=" + code + "." + market);
    ASSERT_TRUE(later[0]->fetchFirst());
    EXPECT_NE(later[0]->toRMQTFloatWithFieldName("zjcj"), price);
}

TEST(BrokerSimulatorHandlerTable, RefusesASecondHandlerForAFunctionByName)
{
    BrokerSimulator sim;
    try {
        // A new simulator already holds its standard handlers, so the first addition for 31000/12
        // is a duplicate and must throw. FAIL is reached only if it doesn't.
        sim.addHandler(31000, 12, [](const SimRequest&) { return SimReply(); });
        FAIL() << "accepted a second handler";
    } catch (const std::logic_error& refusal) {
        EXPECT_NE(std::string(refusal.what()).find("31000/12"), std::string::npos);
    }
    sim.addHandler(31000, 999, [](const SimRequest&) { return SimReply(); });
    EXPECT_TRUE(sim.hasHandler(31000, 999));
    // A test's own answers go again when the standard table comes back.
    sim.restoreStandardHandlers();
    EXPECT_FALSE(sim.hasHandler(31000, 999));
    EXPECT_TRUE(sim.hasHandler(31000, 12));
    EXPECT_TRUE(sim.hasHandler(800, 1));
}

}
