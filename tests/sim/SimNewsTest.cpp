// The simulator's news universe over loopback HTTP: the fixed columns first, pages of a category set that
// end where the articles do, articles about a stock list (each stock once), help texts by alias, and clear
// errors for an unknown column, alias or paging. Whatever names a stock (alerts, news, company items)
// takes the universe's name for its code, and the simulator's own items are dated just before its first
// start and keep that time on every later day and restart.
#include "network/KAVTCRS.h"
#include "platform/foundation/ManualClock.h"
#include "tests/sim/SimTradeFixture.h"

#include <filesystem>
#include <map>
#include <memory>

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
        std::string newest = SimMarketUniverse::beijingTimeText(clock->now());
        std::string weekAgo = SimMarketUniverse::beijingTimeText(clock->now() - 7 * 86400);
        ASSERT_GT(set.rowsAffected(), 0) << field;
        for (bool more = set.fetchFirst(); more && !set.isEOF(); more = set.fetchNext()) {
            std::string date = set.toStringWithFieldName(field).value_or("").substr(0, 19);
            EXPECT_LE(date, newest) << field;
            EXPECT_GE(date, weekAgo) << field;
        }
    }

    std::vector<std::string> ownItems();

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

    // A day later the messages keep their times.
    auto before = ask(lists[0].first);
    clock->setNow(kClockTime + 86400);
    auto later = ask(lists[0].first);
    ASSERT_TRUE(before && later);
    EXPECT_EQ(later->toStringWithFieldName("msgtime").value_or(""), before->toStringWithFieldName("msgtime").value_or(""));
}

// What a client is told of the simulator's own messages and articles: every system message of the list
// with its detail, the demo customer's personal messages by id and two articles, as "field: value" lines.
// A list row and its detail must agree.
std::vector<std::string> SimNamesAndDatesTest::ownItems()
{
    std::vector<std::string> told;
    auto keep = [&told](const std::string& what, KAVTCRS& set, std::initializer_list<const char*> fields) {
        for (const char* field : fields)
            told.push_back(what + " " + field + ": " + set.toStringWithFieldName(field).value_or("?"));
    };
    auto list = ask("tc_mfuncno=505&tc_sfuncno=1&msg_type=0&begin_id=0&pagerows=100");
    EXPECT_TRUE(list && list->rowsAffected() == 3);
    for (bool more = list && list->fetchFirst(); more && !list->isEOF(); more = list->fetchNext()) {
        const std::string id = std::to_string(list->toIntWithFieldName("id"));
        auto detail = ask("tc_mfuncno=505&tc_sfuncno=2&view_id=" + id + "&customno_no=0");
        EXPECT_TRUE(detail && !detail->isError()) << id;
        if (!detail)
            continue;
        for (const char* field : { "msgtime", "msgtitle", "msgcontent" })
            EXPECT_EQ(detail->toStringWithFieldName(field), list->toStringWithFieldName(field)) << "message " << id << " " << field;
        keep("message " + id, *list, { "msgtime", "msgtitle", "msgcontent" });
    }
    for (const char* id : { "4", "5" }) {
        auto detail = ask(std::string("tc_mfuncno=505&tc_sfuncno=5&view_id=") + id + "&customno_no=880001");
        EXPECT_TRUE(detail && !detail->isError()) << id;
        if (detail)
            keep(std::string("personal ") + id, *detail, { "msgtime", "msgtitle", "msgcontent" });
    }
    for (const char* id : { "90001", "90002" }) {
        auto article = ask(std::string("tc_mfuncno=504&tc_sfuncno=80&newsid=") + id + "&eventype=1003");
        EXPECT_TRUE(article && !article->isError()) << id;
        if (article)
            keep(std::string("article ") + id, *article, { "PUBDATE", "ABSTRACT" });
    }
    return told;
}

// The simulator dates its own messages and articles once, at its first start: on later days, asked of the
// same simulator or of one restarted on the same state file, they answer the first day's times and texts,
// and a notice names its own day instead of saying "today" on every day it is read.
TEST_F(SimNamesAndDatesTest, OwnMessagesKeepTheTimeOfTheFirstStartOnEveryDayAndRestart)
{
    const auto folder = freshTestFolder("talvex-sim-messages-");
    const std::string file = (folder / "books.sqlite").string();
    std::unique_ptr<BrokerSimulator> running;
    auto startOnFile = [&](double time) {
        server = nullptr;
        running.reset();
        clock->setNow(time);
        running = std::make_unique<BrokerSimulator>();
        ASSERT_EQ(running->keepStateIn(file), std::nullopt);
        ASSERT_TRUE(running->start());
        server = running.get();
        session = login();
        ASSERT_FALSE(session.empty());
    };
    constexpr double kDay = 86400;
    ASSERT_NO_FATAL_FAILURE(startOnFile(kClockTime));
    const auto firstDay = ownItems();
    ASSERT_EQ(firstDay.size(), 3u * 3 + 2 * 3 + 2 * 2);
    // The new-share notice of two days before (Monday 8 June) names that day.
    EXPECT_EQ(firstDay[3], "message 2 msgtime: 2026-06-08 09:15:00");
    EXPECT_EQ(firstDay[5], "message 2 msgcontent: 6月8日有两只新股可申购，请留意申购时间与额度。");
    for (const auto& line : firstDay)
        EXPECT_EQ(line.find("今日"), std::string::npos) << line;

    clock->setNow(kClockTime + kDay);
    EXPECT_EQ(ownItems(), firstDay) << "the next day, the same simulator";
    ASSERT_NO_FATAL_FAILURE(startOnFile(kClockTime + kDay + 3600));
    EXPECT_EQ(ownItems(), firstDay) << "the next day, restarted on the file";
    ASSERT_NO_FATAL_FAILURE(startOnFile(kClockTime + 5 * kDay));
    EXPECT_EQ(ownItems(), firstDay) << "days later, restarted again";

    // Without a file the simulator's first start dates them the same way.
    server = nullptr;
    running.reset();
    session = login();
    EXPECT_EQ(ownItems(), firstDay) << "in memory, days after its start";
    std::filesystem::remove_all(folder);
}

// A news article has one time: the rolling feed's list and the article's detail agree when asked at once,
// and an id listed again hours or a day later, or by a restarted simulator, keeps the time it had.
TEST_F(SimNamesAndDatesTest, AnArticleKeepsOneTimeInEveryListAndItsDetail)
{
    std::map<std::string, std::string> timeOfId;
    std::unique_ptr<BrokerSimulator> restarted;
    auto look = [&](const std::string& when) {
        SCOPED_TRACE(when);
        for (const char* list : { "tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100101|100102|&pagerows=20&index=200&curpage=",
                 "tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|&Stocklist=600000|000002&pagerows=20&index=201&curpage=" }) {
            for (int page = 1; page <= 3; ++page) {
                auto rows = ask(list + std::to_string(page));
                ASSERT_TRUE(rows);
                if (rows->rowsAffected() == 0)
                    break;
                expectDatedInTheLastWeek(*rows, "PUBDATE");
                for (bool more = rows->fetchFirst(); more && !rows->isEOF(); more = rows->fetchNext()) {
                    const std::string id = rows->toStringWithFieldName("ID").value_or("");
                    const std::string time = rows->toStringWithFieldName("PUBDATE").value_or("");
                    auto detail = ask("tc_mfuncno=504&tc_sfuncno=80&newsid=" + id + "&eventype=1003");
                    ASSERT_TRUE(detail && !detail->isError()) << id;
                    EXPECT_EQ(detail->toStringWithFieldName("PUBDATE").value_or(""), time) << "detail of " << id;
                    auto [known, fresh] = timeOfId.emplace(id, time);
                    EXPECT_EQ(known->second, time) << "listed before: " << id;
                }
            }
        }
    };
    const std::pair<double, const char*> moments[] = { { 0, "the first list" }, { 4000, "an hour later" }, { 86400 - 3600, "the next day" } };
    for (const auto& [later, when] : moments) {
        clock->setNow(kClockTime + later);
        look(when);
    }
    // A simulator started afresh in the same hour.
    restarted = std::make_unique<BrokerSimulator>();
    ASSERT_TRUE(restarted->start());
    server = restarted.get();
    session = login();
    ASSERT_FALSE(session.empty());
    look("after a restart");
    server = nullptr;
}

} // namespace
