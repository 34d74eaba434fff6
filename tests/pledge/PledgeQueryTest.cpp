// The pledge query screen against the simulator: each type's request (at creation, or only after "查询" for
// the dated ones), its titles, corner title and conversions; the dates from the clock and from the date
// panel; the 3-second rest of "查询"; the eligible-stock code closed with "完成"; and what bad input and bad
// answers show.
#include "tests/pledge/PledgeFixture.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIDatePicker.h"
#include "shell/KAVTradeLoginAnswer.h"
#include "sim/SimFault.h"

namespace {

class PledgeQueryTest : public PledgeFixture {
protected:
    void SetUp() override
    {
        PledgeFixture::SetUp();
        seedContracts({ held("0"), held("1") });
        takeRequests();
    }
    // The date as the bar shows it, days before the clock's today.
    static std::string shownDay(int daysBefore) { return NSDateFormatter("yyyy/MM/dd").stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-daysBefore * 86400.0)); }
    static std::string sentDay(int daysBefore) { return NSDateFormatter("yyyyMMdd").stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-daysBefore * 86400.0)); }
};

TEST_F(PledgeQueryTest, EachTypeAsksAsItShouldAndShowsItsTitles)
{
    struct Case {
        int type;
        int sub;
        std::string pairs;
        const char* corner;
        // A few of the column titles, in order from the first.
        std::vector<std::string> firstTitles;
    };
    const std::vector<Case> cases {
        { 0, 406, "&srp_kind=1&request_num=50", "名称", { "合同号", "关联合同号", "到期年利率" } },
        { 2, 401, "&stock_code=&srp_kind=1&request_num=50", "名称", { "交易市场", "参考价格", "折算率", "警戒线", "处置线" } },
        { 3, 411, "&srp_kind=1&request_num=50", "市场", { "产品天数", "产品名称", "年利率" } },
        { 4, 408, "&srp_kind=1&request_num=50", "名称", { "委托编号", "委托时间", "委托状态", "合同号" } },
        { 6, 410, "&srp_kind=1&request_num=50", "资产账号", { "融出方编号", "融出方名称", "质权人名称", "机构编号", "签约状态" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto screen = openQuery(c.type, 0);
        auto sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].first, c.sub);
        EXPECT_TRUE(sentPairs(sent[0].second, c.pairs));
        auto titles = gridTitles(*screen->tableView());
        ASSERT_GE(titles.size(), c.firstTitles.size() + 1);
        EXPECT_EQ(titles[0], c.corner);
        EXPECT_EQ(std::vector<std::string>(titles.begin() + 1, titles.begin() + 1 + c.firstTitles.size()), c.firstTitles);
        EXPECT_FALSE(screen->gridRows().empty());
        EXPECT_TRUE(takeAlerts().empty());
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // The new-share subscriptions: the list's own pairs around the session.
    auto screen = openQuery(7, 0);
    auto requests = tradeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 15));
    EXPECT_TRUE(startsWith(sentText(requests[0]), "unlist=|market|&sign=~bsflag&sort_direction=1&" + normalSession + "&request_num=50&"));
}

TEST_F(PledgeQueryTest, ConversionsOfMarketsStatusesAndTheFirstColumn)
{
    // Contracts: markets by name in their column, the stock in the first.
    auto contracts = openQuery(0, 0);
    ASSERT_EQ(contracts->gridRows().size(), 2u);
    EXPECT_EQ(contracts->gridRows()[0][0], sim().pledge().contracts()[0].name);
    EXPECT_EQ(contracts->gridRows()[0][1], held("0").code);
    EXPECT_EQ(contracts->gridRows()[0].back(), "深圳");
    EXPECT_EQ(contracts->gridRows()[1].back(), "上海");
    // One title per column.
    EXPECT_EQ(contracts->titles().size() + 2, contracts->gridRows()[0].size());

    // Rates: the market is the first column under "市场"; the three columns are the term, its name and rate.
    auto rates = openQuery(3, 0);
    ASSERT_FALSE(rates->gridRows().empty());
    bool shanghai = false;
    for (auto& row : rates->gridRows()) {
        EXPECT_TRUE(row[0] == "深圳" || row[0] == "上海") << row[0];
        shanghai = shanghai || row[0] == "上海";
        ASSERT_EQ(row.size(), 5u);
        EXPECT_EQ(row[3], row[2] + "天期");
    }
    EXPECT_TRUE(shanghai);
    EXPECT_EQ(rates->titles().size(), 3u);

    // Funders: the capital account of the normal kind in the first column, status "0" as "正常".
    RecordSetWriter accountsSet;
    accountsSet.addColumn(ColumnType::UnicodeText, "asset_prop", "资产属性").addColumn(ColumnType::UnicodeText, "fund_account", "资产账号");
    accountsSet.addRecord(SimTextSet::cells({ "7", "777000" })).addRecord(SimTextSet::cells({ "0", "100200300" }));
    KAVParamter::shareParamter().setObject(KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ accountsSet }))[0], "actListTCRS");
    auto funders = openQuery(6, 0);
    ASSERT_FALSE(funders->gridRows().empty());
    for (auto& row : funders->gridRows()) {
        EXPECT_EQ(row[0], "100200300");
        EXPECT_EQ(row.back(), "正常");
    }
}

TEST_F(PledgeQueryTest, DatedQueriesWaitForQueryAndSendTheDatesWithoutSlashes)
{
    for (int type : { 1, 5 }) {
        SCOPED_TRACE(type);
        auto screen = openQuery(type, 1);
        EXPECT_TRUE(takeRequests().empty());
        EXPECT_EQ(screen->startDate(), shownDay(30));
        EXPECT_EQ(screen->stopDate(), shownDay(0));
        EXPECT_EQ(screen->startButton()->titleForState(UIControlStateNormal), shownDay(30));
        EXPECT_TRUE(AppHarness::isOnScreen(*screen->queryButton()));

        harness.tap(*screen->queryButton());
        settle();
        auto sent = takeRequests();
        ASSERT_EQ(sent.size(), 1u);
        const std::string range = "&begin_date=" + sentDay(30) + "&end_date=" + sentDay(0);
        if (type == 1) {
            EXPECT_EQ(sent[0].first, 407);
            EXPECT_TRUE(sentPairs(sent[0].second, range + "&srp_kind=1&request_num=50"));
            // Both contracts began today.
            EXPECT_EQ(screen->gridRows().size(), 2u);
        } else {
            EXPECT_EQ(sent[0].first, 409);
            EXPECT_TRUE(sentPairs(sent[0].second, "&srp_kind=1" + range + "&request_num=50"));
            EXPECT_EQ(screen->gridRows().size(), 2u);
        }
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // A start chosen in the date panel: the day after today's orders, so none is in the range.
    auto screen = openQuery(5, 1);
    harness.tap(*screen->startButton());
    harness.wait(0.5);
    auto picker = screen->datePicker(1);
    ASSERT_TRUE(picker);
    picker->setDate(NSDate::dateWithTimeIntervalSinceNow(86400.0));
    screen->choicePickViewContent(1);
    EXPECT_EQ(screen->startButton()->titleForState(UIControlStateNormal), shownDay(-1));
    harness.wait(3);
    screen->searchData();
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sentPairs(sent[0].second, "&srp_kind=1&begin_date=" + sentDay(-1) + "&end_date=" + sentDay(0) + "&request_num=50"));
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { RMQTZUVQueryViewController::kNoRecords });
    EXPECT_TRUE(screen->gridRows().empty());
}

TEST_F(PledgeQueryTest, QueryRestsThreeSecondsAndTheGridIsRefilledNotDoubled)
{
    auto screen = openQuery(1, 1);
    harness.tap(*screen->queryButton());
    harness.wait(1);
    // The second tap within 3 s is not taken.
    harness.tap(*screen->queryButton());
    settle();
    EXPECT_EQ(subs(takeRequests()), std::vector<int> { 407 });
    const auto titles = gridTitles(*screen->tableView());
    const auto rows = screen->gridRows();

    harness.wait(3);
    harness.tap(*screen->queryButton());
    settle();
    EXPECT_EQ(subs(takeRequests()), std::vector<int> { 407 });
    EXPECT_EQ(gridTitles(*screen->tableView()), titles);
    EXPECT_EQ(screen->gridRows(), rows);
    EXPECT_EQ(screen->tableView()->rows(), static_cast<int>(rows.size()));
}

TEST_F(PledgeQueryTest, EligibleStocksByCodeClosedWithDone)
{
    auto screen = openQuery(2, 0);
    EXPECT_TRUE(sentPairs(takeRequests().at(0).second, "&stock_code=&srp_kind=1&request_num=50"));
    const size_t all = screen->gridRows().size();
    ASSERT_GE(all, 2u);

    const std::string code = held("1").code;
    harness.tap(*screen->stockCodeField());
    harness.wait(0.3);
    ASSERT_TRUE(screen->keys()->doneKey());
    EXPECT_TRUE(screen->keys()->doneKey()->isShown());
    harness.typeText(code);
    tapDone();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sentPairs(sent[0].second, "&stock_code=" + code + "&srp_kind=1&request_num=50"));
    ASSERT_EQ(screen->gridRows().size(), 1u);
    EXPECT_EQ(screen->gridRows()[0][1], code);
    EXPECT_EQ(screen->gridRows()[0][2], "上海");

    // Only digits reach the field.
    EXPECT_FALSE(screen->shouldChangeCharactersInRange(*screen->stockCodeField(), NSRange { 0, 0 }, "6&a"));
    EXPECT_TRUE(screen->shouldChangeCharactersInRange(*screen->stockCodeField(), NSRange { 0, 0 }, "60"));

    // A keyboard put away on a screen above this one asks nothing of this one.
    auto form = openAddPledge();
    takeRequests();
    harness.tap(*form->quantityField());
    harness.wait(0.3);
    tapDone();
    auto after = takeRequests();
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](auto& r) { return r.first == 401; }));
}

TEST_F(PledgeQueryTest, BadAnswersAndNoLoginShowTheirMessageWithAnEmptyGrid)
{
    struct Case {
        const char* name;
        SimFault fault;
        std::string alert;
    };
    const std::vector<Case> cases {
        { "undecodable", SimFault(SimFault::Kind::EmptyReply, 1, SimFunction(500, 406)), Pledge::kUndecodable },
        { "refused", SimFault::errorSet("查询失败", 1, SimFunction(500, 406)), "查询失败" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = openQuery(0, 0);
        ASSERT_FALSE(screen->gridRows().empty());
        sim().addFault(c.fault);
        screen->makeRequest();
        settle();
        EXPECT_EQ(takeAlerts(), std::vector<std::string> { c.alert });
        EXPECT_TRUE(screen->gridRows().empty());
        EXPECT_EQ(screen->tableView()->rows(), 0);
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // No contracts: "没有相关记录".
    sim().pledge().setContracts({});
    openQuery(0, 0);
    EXPECT_EQ(takeAlerts(), std::vector<std::string> { RMQTZUVQueryViewController::kNoRecords });

    // Without a trade login nothing goes out.
    KAVParamter::shareParamter().setString("", "tradeUserInfo");
    takeRequests();
    openQuery(4, 0);
    EXPECT_TRUE(takeRequests().empty());
}

}
