// The income-certificate pages against the simulator: the holdings (500/905) joined to the product details
// (500/906) with the status texts and the yield as a percentage, products not held left out; the order
// history (500/907) only on "查询", with the date bar's range, the time written out and the three-second
// rest of the button; an error set restarting the holdings page at the holdings; a certificate from held
// to 产品终止 to paid, its money in the fund flow and gone from the holdings.
#include "tests/hkneeq/NEEQFixture.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "sim/SimExchange.h"
#include "sim/SimIncomeCertificates.h"
#include "trade/IncomeCertificate/IncomeProductInfoViewController.h"
#include "trade/kit/KAVHistoryViewController.h"

namespace {

class IncomeCertificatesTest : public NEEQFixture {
};

TEST(IncomeCertificateTexts, StatusAndTime)
{
    const std::pair<const char*, const char*> statuses[] = { { "1", "开放期" }, { "2", "认购期" }, { "3", "预约认购期" }, { "4", "产品成立" },
        { "5", "产品终止" }, { "6", "停止交易" }, { "7", "停止申购" }, { "8", "停止赎回" }, { "9", "9" } };
    for (auto& [code, text] : statuses)
        EXPECT_EQ(IncomeProductInfoViewController::statusText(code), text) << code;
    const std::pair<const char*, const char*> times[] = { { "93015", "09:30:15" }, { "143000", "14:30:00" }, { "0930", "0930" } };
    for (auto& [sent, shown] : times)
        EXPECT_EQ(IncomeProductInfoViewController::entrustTimeText(sent), shown) << sent;
}

TEST_F(IncomeCertificatesTest, HoldingsJoinedToTheirDetails)
{
    auto pager = openPager(1);
    auto holdings = page<IncomeProductInfoViewController>(*pager, 0);
    ASSERT_TRUE(holdings);
    ASSERT_EQ(requestsOf(500, 905).size(), 1u);
    expectText(requestsOf(500, 905)[0], "tc_mfuncno=500&tc_sfuncno=905&" + normalSession);
    ASSERT_EQ(requestsOf(500, 906).size(), 1u);
    expectText(requestsOf(500, 906)[0], "tc_mfuncno=500&tc_sfuncno=906&" + normalSession);
    auto& grid = *holdings->tableView();
    EXPECT_EQ(grid.titleName(), "产品代码");
    EXPECT_EQ(grid.titleArray(), (std::vector<std::string> { "产品名称", "购买金额", "产品状态", "起息日", "产品结束日", "预期收益率" }));
    ASSERT_EQ(grid.rows(), 2) << "the product not held is left out";
    EXPECT_EQ(column(grid, "产品名称"), (std::vector<std::string> { "收益凭证1号", "收益凭证2号" }));
    EXPECT_EQ(column(grid, "购买金额"), (std::vector<std::string> { "50000.00", "120000.00" }));
    EXPECT_EQ(column(grid, "产品状态"), (std::vector<std::string> { "产品成立", "开放期" }));
    EXPECT_EQ(column(grid, "预期收益率"), (std::vector<std::string> { "5.50%", "4.80%" }));
    EXPECT_EQ(holdings->noteLabel()->text(), IncomeProductInfoViewController::kNote);
    harness.screenshot("income-holdings");

    // A holding without its product in the details has no row.
    auto products = sim().incomeCertificates().products();
    products.erase(products.begin());
    sim().incomeCertificates().setProducts(products);
    showPage(*pager, 1);
    showPage(*pager, 0);
    EXPECT_EQ(requestsOf(500, 905).size(), 1u) << "showing the page again asks again";
    EXPECT_EQ(grid.rows(), 1);
}

TEST_F(IncomeCertificatesTest, HistoryOnQueryWithTheRangeAndARest)
{
    auto pager = openPager(1);
    showPage(*pager, 1);
    auto history = page<IncomeProductInfoViewController>(*pager, 1);
    ASSERT_TRUE(history);
    EXPECT_TRUE(sim().requests().empty()) << "the history waits for 查询";
    NSDateFormatter format("yyyyMMdd");
    const std::string from = format.stringFromDate(NSDate::dateWithTimeIntervalSinceNow(-2592000.0));
    const std::string to = format.stringFromDate(NSDate::date());
    EXPECT_EQ(history->startButton()->currentTitle(), from.substr(0, 4) + "/" + from.substr(4, 2) + "/" + from.substr(6));

    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*history->queryButton()));
    settle();
    ASSERT_EQ(requestsOf(500, 907).size(), 1u);
    expectText(requestsOf(500, 907)[0],
        "tc_mfuncno=500&tc_sfuncno=907&strdate=" + from + "&enddate=" + to + "&begin_date=" + from + "&" + normalSession);
    auto& grid = *history->tableView();
    EXPECT_EQ(grid.titleName(), "产品代码");
    EXPECT_EQ(grid.titleArray(), (std::vector<std::string> { "产品名称", "委托日期", "委托时间", "委托金额", "委托数量", "委托价格" }));
    ASSERT_EQ(grid.rows(), 2) << "both bought within the month";
    EXPECT_EQ(column(grid, "委托日期"), (std::vector<std::string> { "20251212", "20251225" }));
    EXPECT_EQ(column(grid, "委托时间"), (std::vector<std::string> { "09:30:15", "14:30:00" }));
    harness.screenshot("income-history");

    // A second tap within three seconds does nothing; after them the button answers again.
    sim().clearRequests();
    harness.tap(*history->queryButton());
    settle();
    EXPECT_TRUE(requestsOf(500, 907).empty());
    harness.wait(3);
    harness.tap(*history->queryButton());
    settle();
    EXPECT_EQ(requestsOf(500, 907).size(), 1u);
}

TEST_F(IncomeCertificatesTest, AnErrorSetRestartsAtTheHoldings)
{
    sim().setHandler(500, 906, [](const SimRequest&) { return SimReply::error("产品信息查询失败"); });
    auto pager = openPager(1);
    auto holdings = page<IncomeProductInfoViewController>(*pager, 0);
    ASSERT_TRUE(holdings);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "产品信息查询失败" });
    dismissAlerts();
    EXPECT_EQ(holdings->m_RTSOrder, IncomeProductInfoViewController::kDetailsStep);
    sim().restoreStandardHandlers();
    showPage(*pager, 1);
    showPage(*pager, 0);
    ASSERT_EQ(requestsOf(500, 905).size(), 1u) << "the holdings first";
    EXPECT_EQ(requestsOf(500, 906).size(), 1u);
    EXPECT_EQ(holdings->tableView()->rows(), 2);
}

TEST_F(IncomeCertificatesTest, ACertificateFromHeldToEndedToPaidIntoTheCash)
{
    // The books begin on the clock's Monday 2026-01-05: 收益凭证1号 runs from 2025-12-15 to Wednesday
    // 2026-01-14 and is paid on Thursday at 09:00: 50,000.00 and 30 days at 5.5%, 226.03. No new share is in
    // its course, so nothing else moves the cash.
    sim().newShareDesk().setSubscriptions({});
    std::shared_ptr<UIPageMainViewController> pager;
    std::shared_ptr<RMQTTableView> shown;
    // The pager opened afresh from the trade home, as the user comes back on another day.
    auto reopen = [&] {
        if (pager)
            stack()->popViewControllerAnimated(false);
        pager = openPager(1);
        auto holdings = page<IncomeProductInfoViewController>(*pager, 0);
        ASSERT_TRUE(holdings);
        shown = holdings->tableView();
    };
    auto codes = [&] {
        std::vector<std::string> found;
        for (int row = 0; row < shown->rows(); ++row)
            found.push_back(shown->firstColumnTexts(row).at(0));
        return found;
    };
    ASSERT_NO_FATAL_FAILURE(reopen());
    auto& grid = *shown;
    ASSERT_EQ(codes(), (std::vector<std::string> { "SF0001", "SF0002" }));
    EXPECT_EQ(column(grid, "起息日"), (std::vector<std::string> { "20251215", "20251226" }));
    EXPECT_EQ(column(grid, "产品结束日").at(0), "20260114");
    EXPECT_EQ(column(grid, "产品状态").at(0), "产品成立");
    const double cashBefore = purseUsable();

    // Its last day: still held, ended.
    harness.clock().setNow(SimExchange::wallTimeOf("20260114", "140000"));
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(codes(), (std::vector<std::string> { "SF0001", "SF0002" }));
    EXPECT_EQ(column(*shown, "产品状态"), (std::vector<std::string> { "产品终止", "开放期" }));
    EXPECT_EQ(purseUsable(), cashBefore);
    harness.screenshot("income-ended");

    // The next morning it has been paid and left the holdings.
    harness.clock().setNow(SimExchange::wallTimeOf("20260115", "093000"));
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(codes(), std::vector<std::string> { "SF0002" });
    EXPECT_DOUBLE_EQ(purseUsable(), SimExchange::fen(cashBefore + 50226.03));
    EXPECT_EQ(alertTitles(), std::vector<std::string> {});
    harness.screenshot("income-paid");

    // The fund flow lists the payment with the cash after it.
    auto flow = open<KAVHistoryViewController>("hisquery?tc_mfuncno=500&tc_sfuncno=11&position=poststr");
    ASSERT_TRUE(harness.tap(*flow->queryButton()));
    settle();
    auto& lines = *flow->tableView();
    const auto names = column(lines, "业务名称");
    const auto at = std::find(names.begin(), names.end(), SimIncomeCertificates::kPayment);
    ASSERT_NE(at, names.end());
    const auto row = static_cast<size_t>(at - names.begin());
    EXPECT_EQ(lines.firstColumnTexts(static_cast<int>(row)).at(0), "20260115");
    EXPECT_EQ(column(lines, "发生金额").at(row), "50226.03");
    EXPECT_EQ(column(lines, "资金余额").at(row), SimTextSet::money(cashBefore + 50226.03));
    EXPECT_EQ(column(lines, "证券名称").at(row), "收益凭证1号");
    harness.screenshot("income-paid-fund-flow");
}

}
