// The simulator's news universe over loopback HTTP: the fixed columns first, pages of a category set that
// end where the articles do, articles about a stock list (each stock once), help texts by alias, and clear
// errors for an unknown column, alias or paging. Whatever names a stock (alerts, news, company items)
// takes the universe's name for its code, and the simulator's own items are dated just before the clock.
#include "network/KAVTCRS.h"
#include "platform/foundation/ManualClock.h"
#include "tests/sim/SimTestSupport.h"

#include <cmath>

namespace {

class SimNewsTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        session = login();
        ASSERT_FALSE(session.empty());
    }

    std::shared_ptr<KAVTCRS> ask(const std::string& text)
    {
        auto body = unpack(post(plainBody(text, session)));
        if (!body)
            return nullptr;
        auto sets = KAVTCRS::buildMuTableTCRSWithData(*body);
        if (sets.empty())
            return nullptr;
        sets[0]->fetchFirst();
        return sets[0];
    }

    std::string session;
};

TEST_F(SimNewsTest, ColumnsCategoriesAndPages)
{
    auto columns = ask("tc_mfuncno=504&tc_sfuncno=76&constlevel=1&index=11");
    ASSERT_TRUE(columns);
    std::vector<std::string> titles;
    for (bool more = columns->fetchFirst(); more && !columns->isEOF(); more = columns->fetchNext())
        titles.push_back(columns->toStringWithFieldName("Constdesc").value_or(""));
    ASSERT_GE(titles.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 4), (std::vector<std::string> { "要闻", "自选股", "操盘必读", "行业研究" }));

    auto categories = ask("tc_mfuncno=504&tc_sfuncno=77&constcode=1001&index=200");
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->rowsAffected(), 2);

    struct Case {
        int page;
        int rows;
    } cases[] = { { 1, 20 }, { 2, 20 }, { 3, 5 }, { 4, 0 } };
    for (const auto& c : cases) {
        auto page = ask("tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100101|100102|&curpage=" + std::to_string(c.page) + "&pagerows=20&index=200");
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->isError());
        EXPECT_EQ(page->rowsAffected(), c.rows) << c.page;
    }
    // Newest first, and every article served can then be read by its id.
    auto page = ask("tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100301|&curpage=1&pagerows=20&index=202");
    ASSERT_EQ(page->rowsAffected(), 12);
    std::string newer = page->toStringWithFieldName("PUBDATE").value_or("");
    page->fetchNext();
    EXPECT_GT(newer, page->toStringWithFieldName("PUBDATE").value_or(""));
    auto article = ask("tc_mfuncno=504&tc_sfuncno=80&newsid=" + page->toStringWithFieldName("ID").value_or("") + "&eventype=1003");
    ASSERT_TRUE(article);
    EXPECT_FALSE(article->isError());
}

TEST_F(SimNewsTest, StockNewsHelpTextsAndErrors)
{
    auto stocks = ask("tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|&Stocklist=600000|600000|000002&curpage=1&pagerows=20&index=201");
    ASSERT_TRUE(stocks);
    EXPECT_EQ(stocks->rowsAffected(), 4);
    auto none = ask("tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|&Stocklist=&curpage=1&pagerows=20&index=201");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rowsAffected(), 0);

    auto help = ask("tc_mfuncno=504&tc_sfuncno=5&alias=help_wxtx");
    ASSERT_TRUE(help);
    EXPECT_NE(help->toStringWithFieldName("cm_scont_cont").value_or("").find("投资需谨慎"), std::string::npos);

    for (const char* text : { "tc_mfuncno=504&tc_sfuncno=5&alias=nothing", "tc_mfuncno=504&tc_sfuncno=77&constcode=9999&index=200",
             "tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100101|&curpage=0&pagerows=20&index=200" }) {
        auto reply = ask(text);
        ASSERT_TRUE(reply) << text;
        EXPECT_TRUE(reply->isError()) << text;
    }
}

// Wednesday 2026-06-10 10:00 in Beijing.
constexpr double kClockTime = 1781056800;

class SimNamesAndDatesTest : public SimNewsTest {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(kClockTime);
        SimNewsTest::SetUp();
    }
    void TearDown() override
    {
        SimNewsTest::TearDown();
        Clock::setCurrent(nullptr);
    }

    // Every row's date field lies in the week before the clock's now.
    void expectDatedInTheLastWeek(KAVTCRS& set, const std::string& field)
    {
        std::string newest = SimMarketUniverse::beijingTimeText(kClockTime);
        std::string weekAgo = SimMarketUniverse::beijingTimeText(kClockTime - 7 * 86400);
        ASSERT_GT(set.rowsAffected(), 0) << field;
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            std::string date = set.toStringWithFieldName(field).value_or("").substr(0, 19);
            EXPECT_LE(date, newest) << field;
            EXPECT_GE(date, weekAgo) << field;
        }
    }

    std::shared_ptr<ManualClock> clock;
};

TEST_F(SimNamesAndDatesTest, NewsNameStocksByTheUniverseAndAreDatedNearTheClock)
{
    const SimMarketUniverse& universe = sim.market().universe();
    size_t n = *universe.find("600000");
    const SimInstrument& stock = universe.instruments()[n];

    // A device that set no alert has no alert notice. The token is the test's own: a sim test has no home
    // folder for the platform to keep one in.
    const std::string quietDevice(64, '7');
    auto notices = ask("tc_mfuncno=505&tc_sfuncno=7&xgaccount=" + quietDevice + "&pagerows=100");
    ASSERT_TRUE(notices);
    EXPECT_EQ(notices->rowsAffected(), 0);

    // Messages, articles and the stock's own news, announcements and reports.
    const std::pair<std::string, std::string> lists[] = {
        { "tc_mfuncno=505&tc_sfuncno=1&msg_type=0&begin_id=0&pagerows=100", "msgtime" },
        { "tc_mfuncno=505&tc_sfuncno=4&msg_type=0&customno_no=880001&pagerows=100", "msgtime" },
        { "tc_mfuncno=504&tc_sfuncno=80&newsid=90001&eventype=1003", "PUBDATE" },
        { "tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|&Stocklist=600000&curpage=1&pagerows=20", "PUBDATE" },
    };
    for (const auto& [request, field] : lists) {
        SCOPED_TRACE(request);
        auto set = ask(request);
        ASSERT_TRUE(set);
        expectDatedInTheLastWeek(*set, field);
    }
    auto stockNews = ask("tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|&Stocklist=600000&curpage=1&pagerows=20");
    EXPECT_EQ(stockNews->toStringWithFieldName("REPORTTITLE").value_or("").find(stock.name + "(600000)"), 0u);
    for (int list : { 49, 51, 69 }) {
        SCOPED_TRACE(list);
        auto items = ask("tc_mfuncno=504&tc_sfuncno=" + std::to_string(list) + "&code=600000&curpage=1&pagerows=20");
        ASSERT_TRUE(items);
        if (items->rowsAffected() == 0)
            continue; // a stock may have nothing of a kind
        std::string newest = items->toStringWithFieldName("PUBDATE").value_or("");
        EXPECT_LE(newest, SimMarketUniverse::beijingTimeText(kClockTime));
        EXPECT_GE(newest, SimMarketUniverse::beijingTimeText(kClockTime - 4 * 86400));
        std::string title = items->toStringWithFieldName(list == 49 ? "TITLE" : "REPORTTITLE").value_or("");
        EXPECT_EQ(title.find(stock.name), 0u) << title;
    }

    // A day later the messages have moved on with the clock.
    auto before = ask(lists[0].first);
    clock->setNow(kClockTime + 86400);
    auto later = ask(lists[0].first);
    ASSERT_TRUE(before && later);
    EXPECT_GT(later->toStringWithFieldName("msgtime").value_or(""), before->toStringWithFieldName("msgtime").value_or(""));
}

} // namespace
