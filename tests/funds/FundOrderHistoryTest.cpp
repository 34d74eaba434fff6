// The fund desk's order lists as the query container shows them: today's orders (607) and deals (52), the
// orders and deals of the chosen dates (40, 42), the close after which an order waits for the TA (it
// leaves the cancel list then) and its confirmation the next trading day, a restart that keeps cancels,
// and the one 500/47 handler other fund kinds extend.
#include "tests/funds/FundOrderFixture.h"
#include "tests/trade/PagedHubDriver.h"
#include "trade/Funds/KAVJJWTCDQueryViewController.h"
#include "trade/Funds/RMQTFundQueryViewController.h"

namespace {

class FundOrderHistoryTest : public FundOrderFixture {
protected:
    std::string order(int function, const std::string& code, double amount, const std::string& date, const std::string& time = "100000")
    {
        return desk().addOrder({ {}, function, code, desk().nameOf(code, ""), amount, {}, {}, date, time });
    }
    std::shared_ptr<RMQTFundQueryViewController> openQuery(int type)
    {
        auto query = std::make_shared<RMQTFundQueryViewController>();
        query->initWithQueryType(type);
        stack()->pushViewController(query, false);
        settle();
        return query;
    }
    int rowsOn(RMQTFundQueryViewController& query, int tab)
    {
        auto page = std::dynamic_pointer_cast<KAVTradeQueryViewController>(query.page(tab));
        return page && page->tableView() ? page->tableView()->rows() : -1;
    }
};

}

TEST_F(FundOrderHistoryTest, TodayAndTheChosenDatesListOrdersAndConfirmedDeals)
{
    // The history pages cover the month up to today: orders of 3 days ago and of today are in, one of 60 days
    // ago is out.
    order(35, "160105", 1000, SimTradeBook::today(3));
    order(36, "519066", 200, SimTradeBook::today(60));
    order(35, "000001", 500, SimTradeBook::today());
    auto query = openQuery(3);
    EXPECT_EQ(rowsOn(*query, 3), 2);
    struct Case {
        int tab;
        int rows;
    };
    // Today's purchase is an order, not a deal; the order of 3 days ago (the Friday before) is a deal,
    // confirmed today.
    for (auto c : { Case { 4, 1 }, Case { 1, 1 }, Case { 2, 1 } }) {
        tapHubTab(harness, *query->hub(), c.tab);
        settle();
        harness.dismissAlerts();
        EXPECT_EQ(rowsOn(*query, c.tab), c.rows) << c.tab;
    }

    // Past the close today's purchase waits for the TA: out of the cancel list, not yet a deal.
    harness.clock().setNow(harness.clock().now() + 6 * 3600);
    auto cancel = open<KAVJJWTCDQueryViewController>("of_wtcd?tc_mfuncno=500&tc_sfuncno=47", [](KAVJJWTCDQueryViewController& page) {
        page.setM_Flag_For_Today_EnTrust(1);
    });
    EXPECT_EQ(cancel->tableView()->rows(), 0);
    stack()->popViewControllerAnimated(false);
    settle();
    // The next trading day the TA confirms it: that day's one deal.
    harness.clock().setNow(harness.clock().now() + 24 * 3600);
    tapHubTab(harness, *query->hub(), 2);
    settle();
    EXPECT_EQ(rowsOn(*query, 2), 1);
    EXPECT_EQ(desk().orders().back().confirmDate, SimTradeBook::today());
}

TEST_F(FundOrderHistoryTest, CancelsOutliveARestartAndOtherKindsExtendTheOrderList)
{
    const std::string number = order(35, "160105", 1000, SimTradeBook::today());
    auto cancel = open<KAVJJWTCDQueryViewController>("of_wtcd?tc_mfuncno=500&tc_sfuncno=47", [](KAVJJWTCDQueryViewController& page) {
        page.setM_Flag_For_Today_EnTrust(1);
    });
    ASSERT_EQ(cancel->tableView()->rows(), 1);
    harness.tap(*cancel->tableView()->showRow(0).title);
    harness.runUntilIdle();
    ASSERT_TRUE(press(*cancel->cancelButton()));
    settle();
    answerSheet("确定");
    harness.dismissAlerts();

    SimFundDesk restarted(accounts(), sim().tradeBook(), sim().market());
    ASSERT_TRUE(restarted.setState(desk().state()));
    ASSERT_EQ(restarted.orders().size(), 1u);
    EXPECT_TRUE(restarted.orders()[0].cancelled);
    EXPECT_EQ(restarted.orders()[0].market, "0");
    EXPECT_EQ(restarted.orders()[0].taCode, "01");

    // A desk kept before orders had a market reads them with the fund's market, TA and account.
    Value older = desk().state();
    ValueArray rows;
    for (auto& row : *older["order"].arrayValue()) {
        ValueArray early(row.arrayValue()->begin(), row.arrayValue()->begin() + 9);
        rows.push_back(Value(std::move(early)));
    }
    older.dictionaryValue()->set("order", Value(std::move(rows)));
    ASSERT_TRUE(restarted.setState(older));
    ASSERT_EQ(restarted.orders().size(), 1u);
    EXPECT_FALSE(restarted.orders()[0].cancelled);
    EXPECT_EQ(restarted.orders()[0].secuid, accounts().normalShareholders[0].secuid);

    // Another kind of fund order answers its own list through the same function.
    desk().setOrderListFor("b", [](const SimRequest&) {
        auto set = SimTextSet::setOf({ { "prod_code", "产品代码" } });
        set.addRecord(SimTextSet::cells({ "SA0007" }));
        return SimReply({ set });
    });
    auto other = open<KAVTradeQueryViewController>("tradequery?tc_mfuncno=500&tc_sfuncno=47&ofund_type=b");
    EXPECT_EQ(other->tableView()->rows(), 1);
    auto shown = titles(*other);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "产品代码"), shown.end());
}
