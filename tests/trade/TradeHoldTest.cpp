// The assets page against the simulator: the balance first and the holdings after its answer, the
// balance read by position under the currency tabs, the profit-and-loss colours, the fund list on
// demand, the failures, and a trade session the server no longer knows.
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "sim/SimFault.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"

namespace {

class TradeHoldTest : public TradeQueryFixture {
protected:
    std::vector<std::string> values(RMQTTradeHoldViewController& page)
    {
        std::vector<std::string> texts;
        for (auto& label : page.valueLabels())
            texts.push_back(label->text());
        return texts;
    }
};

TEST_F(TradeHoldTest, BalanceThenHoldings)
{
    auto page = openAssetsPage();
    subFunctions();
    page->makeRequest();
    settle();
    // The balance first (the link's pairs, then the session), the holdings once it is shown; the funds
    // wait to be chosen.
    auto requests = tradeRequests();
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_TRUE(requests[0].decryptedData);
    EXPECT_EQ(requests[0].decryptedData->rfind(normalSession, 0), 0u);
    EXPECT_EQ(requests[1].parameters.valueOr("sign"), "income");
    EXPECT_EQ(requests[1].parameters.valueOr("unlist"), "|market|");
    EXPECT_EQ(subFunctions(), (std::vector<int> { 2, 629 }));
    auto balance = page->moneyRows();
    ASSERT_EQ(balance.size(), 3u);
    // The simulator's 人民币 row, by position.
    auto& rmb = balance[0];
    EXPECT_EQ(values(*page), (std::vector<std::string> { rmb[4], rmb[1], rmb[5], rmb[2], rmb[3], page->valueLabels()[5]->text(), "--", "--", "--" }));
    EXPECT_EQ(highlightedCurrencyTab(*page), 0);
    // The holdings' total gains and losses, with two decimals.
    const float total = page->stockList()->incomeTotal();
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", total);
    EXPECT_EQ(page->valueLabels()[5]->text(), text);
    EXPECT_TRUE(alertTitles().empty());
    harness.screenshot("trade-assets");

    // 持有基金明细 asks for the fund list once, however often it is tapped.
    ASSERT_TRUE(harness.tap(*page->fundButton()));
    settle();
    ASSERT_TRUE(harness.tap(*page->fundButton()));
    settle();
    EXPECT_EQ(subFunctions(), std::vector<int> { 41 });
    EXPECT_FALSE(page->fundList()->view()->isHidden());
    EXPECT_TRUE(page->stockList()->view()->isHidden());
    EXPECT_GT(page->fundList()->data()->rowsAffected(), 0);
    harness.screenshot("trade-assets-funds");
    ASSERT_TRUE(harness.tap(*page->stockButton()));
    settle();
    EXPECT_EQ(subFunctions(), std::vector<int> { 629 });
    EXPECT_EQ(page->listChoice(), 1);
}

TEST_F(TradeHoldTest, CurrencyTabs)
{
    scriptBalance({ { "美元", "1.00", "2.00", "3.00", "4.00", "5.00" }, { "港币", "10.00", "20.00", "30.00", "40.00", "50.00" },
        { "港币", "11.00", "21.00", "31.00", "41.00", "51.00" } });
    auto page = openAssetsPage();
    page->makeRequest();
    settle();
    // A first row in 美元 highlights 美元 and shows that row.
    EXPECT_EQ(highlightedCurrencyTab(*page), 1);
    const auto shown = values(*page);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5), (std::vector<std::string> { "4.00", "1.00", "5.00", "2.00", "3.00" }));
    // Two 港币 rows: the later one.
    ASSERT_TRUE(harness.tap(*page->currencyTab(2)));
    harness.runUntilIdle();
    EXPECT_EQ(highlightedCurrencyTab(*page), 2);
    EXPECT_EQ(values(*page)[0], "41.00");
    // No 人民币 row: nothing changes.
    ASSERT_TRUE(harness.tap(*page->currencyTab(0)));
    harness.runUntilIdle();
    EXPECT_EQ(highlightedCurrencyTab(*page), 2);
    EXPECT_EQ(values(*page)[0], "41.00");
}

TEST_F(TradeHoldTest, TotalColours)
{
    auto page = openAssetsPage();
    struct Case {
        float total;
        std::string text;
        UIColor colour;
    };
    const Case cases[] = { { 3, "3.00", UIColor::rgb255(255, 24, 24) }, { -12.5f, "-12.50", UIColor::rgb255(48, 196, 69) },
        { 0.0000005f, "0.00", UIColor::whiteColor() }, { -0.0000005f, "0.00", UIColor::whiteColor() } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        page->responseMyHold(c.total);
        EXPECT_EQ(page->valueLabels()[5]->text(), c.text);
        EXPECT_EQ(page->valueLabels()[5]->textColor(), c.colour);
    }
}

TEST_F(TradeHoldTest, Failures)
{
    auto page = openAssetsPage();
    page->makeRequest();
    settle();
    const auto shown = values(*page);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        { "undecodable", [&] { scriptRaw(2, Bytes { 4, 4, 4 }); }, { "数据解析错误!" } },
        { "error set", [&] { sim().addFault(SimFault::errorSet("资金查询失败", 1, SimFunction(500, 2))); }, { "资金查询失败" } },
        { "no rows", [&] { scriptBalance({}); }, {} },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        sim().clearRequests();
        page->makeRequest();
        settle();
        EXPECT_EQ(alertTitles(), c.alerts);
        dismissAlerts();
        EXPECT_EQ(values(*page), shown);
        // The holdings are not asked for.
        EXPECT_EQ(subFunctions(), std::vector<int> { 2 });
        sim().clearFaults();
        sim().restoreStandardHandlers();
    }
}


// A trade server that no longer knows the trade session (it was restarted): the answer ends the trade login as a
// log-out does, the trade login shows over the page, and once logged in again the user carries on there.
TEST_F(TradeHoldTest, AnUnknownSessionEndsTheLoginAndTheUserLogsInAgainAndCarriesOn)
{
    auto& store = KAVParamter::shareParamter();
    auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    ASSERT_TRUE(app->hasLoginStockTrade());
    auto page = openAssetsPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(alertTitles().empty());
    ASSERT_FALSE(page->moneyRows().empty());

    // Twice: the second restart finds the login of the first recovery.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        accounts().expireSessions();
        sim().clearRequests();
        page->makeRequest();
        settle();
        EXPECT_EQ(subFunctions(), std::vector<int> { 2 });
        EXPECT_EQ(alertTitles(), std::vector<std::string> { "交易会话无效，请重新登录" });
        EXPECT_FALSE(app->hasLoginStockTrade());
        EXPECT_FALSE(app->hasLoginRZRQTrade());
        EXPECT_FALSE(store.getStringForKey("tradeUserInfo"));
        EXPECT_FALSE(store.getStringForKey("tradepassword"));
        ASSERT_EQ(topClass(), "RMQTTradeLoginViewController");
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        harness.runUntilIdle();
        EXPECT_TRUE(alertTitles().empty());

        auto again = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->logintype(), 0);
        logIn(*again, accounts().normalAccount, accounts().normalPassword);
        EXPECT_TRUE(app->hasLoginStockTrade());
        EXPECT_EQ(stack()->topViewController(), page);
        subFunctions();
        page->makeRequest();
        settle();
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_EQ(subFunctions(), (std::vector<int> { 2, 629 }));
        EXPECT_FALSE(page->moneyRows().empty());
    }
}


}
