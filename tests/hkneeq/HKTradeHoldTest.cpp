// The Hong Kong holdings page against the simulator: on each appearance the balance, then the holdings;
// the header read by position, the later row of a currency winning, the total profit coloured by the
// text shown, each list tab asking once, and a balance that fails or is empty asking nothing more.
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "sim/SimFault.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "trade/HKTrade/HKTradeHoldViewController.h"

namespace {

// Opens the holdings page by its registered name, lets it settle and compares the requests, label
// texts and alerts with expected lists. The request log is cleared just before the push, so
// whatever it holds afterwards was sent by the appearance itself. Scripted replies and faults must
// therefore be in place before openHoldings() runs. Later steps tap tabs or hand the page a total
// directly, and read the same labels again.
class HKTradeHoldTest : public HKOrderFixture {
protected:
    std::shared_ptr<HKTradeHoldViewController> openHoldings()
    {
        auto page = std::dynamic_pointer_cast<HKTradeHoldViewController>(ShellScreens::make("HKTradeHoldViewController"));
        EXPECT_TRUE(page);
        sim().clearRequests();
        stack()->pushViewController(page, false);
        settle();
        return page;
    }
    // Reads labels 0 to 4 only. Label 5 holds the total profit, which the tests check separately
    // because it comes from the stock list and not from the balance row.
    static std::vector<std::string> header(HKTradeHoldViewController& page)
    {
        std::vector<std::string> texts;
        auto labels = page.valueLabels();
        for (size_t i = 0; i < 5; ++i)
            texts.push_back(labels[i]->text());
        return texts;
    }
};

TEST_F(HKTradeHoldTest, BalanceThenHoldingsThenTheFundsOnDemand)
{
    auto page = openHoldings();
    ASSERT_TRUE(page);
    auto sent = tradeRequests();
    ASSERT_EQ(subFunctions(), (std::vector<int> { 2, 3 }));
    expectText(sent[0], "tc_mfuncno=500&tc_sfuncno=2&" + normalSession);
    expectText(sent[1], "tc_mfuncno=500&tc_sfuncno=3&sign=income&position=poststr&unlist=|market|&" + normalSession);
    // The simulator's first row is in 人民币: positions 4, 1, 5, 2, 3.
    ASSERT_FALSE(page->moneyRows().empty());
    auto& rmb = page->moneyRows()[0];
    EXPECT_EQ(header(*page), (std::vector<std::string> { rmb[4], rmb[1], rmb[5], rmb[2], rmb[3] }));
    EXPECT_EQ(highlightedCurrencyTab(*page), 0);
    ASSERT_TRUE(page->stockList()->data());
    // The expected total is formatted from the list's own sum, so the check holds whatever
    // holdings the simulator has.
    char total[32];
    std::snprintf(total, sizeof total, "%.2f", page->stockList()->incomeTotal());
    EXPECT_EQ(page->valueLabels()[5]->text(), total);
    harness.screenshot("hk-holdings");

    // Each tab asks once, however often it is tapped; the shown one asks nothing.
    struct Step {
        std::shared_ptr<UIButton> tab;
        std::vector<int> sent;
    };
    // Each expected list covers one step and is not cumulative. The round ends on the stock tab,
    // so the second round starts from the same state and shows that returning to a tab asks again:
    // funds 41, then stocks 3.
    for (int round = 0; round < 2; ++round) {
        const Step steps[] = { { page->stockButton(), {} }, { page->fundButton(), { 41 } }, { page->fundButton(), {} }, { page->stockButton(), { 3 } } };
        for (auto& step : steps) {
            ASSERT_TRUE(harness.tap(*step.tab));
            settle();
            EXPECT_EQ(subFunctions(), step.sent);
        }
    }
    ASSERT_TRUE(harness.tap(*page->fundButton()));
    settle();
    EXPECT_FALSE(page->fundList()->view()->isHidden());
    EXPECT_TRUE(page->stockList()->view()->isHidden());
    EXPECT_GT(page->fundList()->data()->rowsAffected(), 0);
    harness.screenshot("hk-holdings-funds");
}

TEST_F(HKTradeHoldTest, CurrencyButtonsShowTheLaterRowOfTheirCurrency)
{
    // The two 美元 rows differ by 1.00 in every value, so the text tells which one was used:
    // position 4 gives 41.00 from the later row, where the earlier would give 40.00.
    scriptBalance({ { "港币", "1.00", "2.00", "3.00", "4.00", "5.00" }, { "美元", "10.00", "20.00", "30.00", "40.00", "50.00" },
        { "美元", "11.00", "21.00", "31.00", "41.00", "51.00" } });
    auto page = openHoldings();
    EXPECT_EQ(highlightedCurrencyTab(*page), 2) << "the first row is in 港币";
    EXPECT_EQ(header(*page), (std::vector<std::string> { "4.00", "1.00", "5.00", "2.00", "3.00" }));
    ASSERT_TRUE(harness.tap(*page->currencyTab(1)));
    harness.runUntilIdle();
    EXPECT_EQ(highlightedCurrencyTab(*page), 1);
    EXPECT_EQ(header(*page), (std::vector<std::string> { "41.00", "11.00", "51.00", "21.00", "31.00" }));
    // No 人民币 row: nothing changes.
    ASSERT_TRUE(harness.tap(*page->currencyTab(0)));
    harness.runUntilIdle();
    EXPECT_EQ(highlightedCurrencyTab(*page), 1);
    EXPECT_EQ(header(*page)[0], "41.00");
}

TEST_F(HKTradeHoldTest, TotalProfitIsColouredByTheTextShown)
{
    auto page = openHoldings();
    struct Case {
        float total;
        std::string text;
        UIColor colour;
    };
    // The colour follows the rounded text, not the sign of the number: 0.004 shows 0.00 and stays
    // white, while 0.006 shows 0.01 and turns red. For -0.004 the text must also lose its minus
    // sign, which plain two-decimal formatting would keep.
    const Case cases[] = { { 3, "3.00", UIColor::rgb255(255, 24, 24) }, { -12.5f, "-12.50", UIColor::rgb255(48, 196, 69) },
        { 0.004f, "0.00", UIColor::whiteColor() }, { -0.004f, "0.00", UIColor::whiteColor() }, { 0.006f, "0.01", UIColor::rgb255(255, 24, 24) } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        page->responseMyHold(c.total);
        EXPECT_EQ(page->valueLabels()[5]->text(), c.text);
        EXPECT_EQ(page->valueLabels()[5]->textColor(), c.colour);
    }
}

TEST_F(HKTradeHoldTest, AFailedOrEmptyBalanceAsksNothingMore)
{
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
        // Must come before the page opens, because the balance is requested on appearance.
        c.arrange();
        auto page = openHoldings();
        EXPECT_EQ(subFunctions(), std::vector<int> { 2 });
        EXPECT_EQ(alertMessages(), c.alerts);
        // With no balance row the labels keep their placeholders, and the fifth one is 0.0 instead
        // of a dash.
        EXPECT_EQ(header(*page), (std::vector<std::string> { "-", "-", "-", "-", "0.0" }));
        // Takes the page off the stack so that the next case starts with a new one.
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

}
