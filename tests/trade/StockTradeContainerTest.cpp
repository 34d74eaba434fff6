// The stock trade container: its first page, which page asks for data as the tabs switch, the stock
// handed over by side, the query rows, and the trade time-out caught up when it appears again.
#include "network/KAVStock.h"

#include <algorithm>
#include "platform/ui/UIButton.h"
#include "tests/trade/TradeEntryRecorder.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeQueryViewController.h"
#include "uikit/RMQTNewTitleMenuView.h"

namespace {

class StockTradeContainerTest : public TradeQueryFixture {
protected:
    // The order pages are recorders: these tests look at what the container tells them.
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        TradeEntryRecorder::install();
    }

    std::shared_ptr<RMQTStockTradeViewController> openContainer(std::optional<int64_t> firstPage = std::nullopt)
    {
        app->setHasLoginStockTrade(true);
        auto screen = std::dynamic_pointer_cast<RMQTStockTradeViewController>(ShellScreens::make("RMQTStockTradeViewController"));
        if (firstPage)
            screen->setCurrectPageIndex(*firstPage);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }

    // What each page has been told since the last call (buy, sell, cancel, assets): a placeholder's notes,
    // or for a built page the trade requests it sent ("500/626" for the cancel page, "500/2" and "500/629"
    // for the assets page).
    std::vector<std::vector<std::string>> newMessages(RMQTStockTradeViewController& screen)
    {
        std::vector<std::vector<std::string>> result;
        auto requests = tradeRequests();
        sim().clearRequests();
        for (int64_t page : { 0, 1, 2, 4 }) {
            auto* placeholder = dynamic_cast<KAVPlaceholderViewController*>(screen.page(page).get());
            if (!placeholder) {
                std::vector<std::string> sent;
                for (auto& request : requests) {
                    const int sub = request.function.subFunction;
                    if ((page == 2) == (sub == 626 || sub == 625))
                        sent.push_back("500/" + std::to_string(sub));
                }
                result.push_back(sent);
                continue;
            }
            auto& all = placeholder->receivedMessages();
            size_t& seen = m_seen[page];
            result.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
            seen = all.size();
        }
        return result;
    }

    void tapTab(RMQTStockTradeViewController& screen, int index)
    {
        auto button = screen.titleMenuView()->titleButton(index);
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    // The tab the strip shows as chosen: the one under the underline, its title white.
    static int selectedTab(RMQTStockTradeViewController& screen)
    {
        auto& strip = *screen.titleMenuView();
        for (int i = 0; i < 5; ++i) {
            auto button = strip.titleButton(i);
            if (button->frame().origin.x == strip.underline()->frame().origin.x && button->currentTitleColor() == UIColor::whiteColor())
                return i;
        }
        return -1;
    }

    std::map<int64_t, size_t> m_seen;
};

TEST_F(StockTradeContainerTest, FirstPageAndTabs)
{
    auto screen = openContainer(1);
    EXPECT_EQ(selectedTab(*screen), 1);
    EXPECT_EQ(screen->frontPageView(), screen->page(1)->view());
    using Messages = std::vector<std::vector<std::string>>;
    // Made as buy and sell pages; of the two, only the sell page asked for data. The assets page, built
    // with the screen, asked for its balance and lists as its set-up does.
    auto first = newMessages(*screen);
    EXPECT_EQ(Messages(first.begin(), first.begin() + 3),
        (Messages { { "initWithType:0", "stopTimer" }, { "initWithType:1", "stopTimer", "tradeMakeRequest" }, {} }));
    EXPECT_NE(std::find(first[3].begin(), first[3].end(), "500/2"), first[3].end());
    EXPECT_TRUE(harness.findButton("买入"));
    harness.screenshot("stock-trade-sell");

    struct Step {
        int tab;
        Messages told;
        std::string shot;
    };
    const Step steps[] = {
        { 0, { { "stopTimer", "tradeMakeRequest" }, { "stopTimer" }, {}, {} }, "stock-trade-buy" },
        { 2, { { "stopTimer" }, { "stopTimer" }, { "500/626" }, {} }, "stock-trade-cancel" },
        // The query list asks for nothing.
        { 3, { { "stopTimer" }, { "stopTimer" }, {}, {} }, "stock-trade-query" },
        // The assets page asks every time it is chosen.
        { 4, { { "stopTimer" }, { "stopTimer" }, {}, { "500/2", "500/629" } }, "stock-trade-assets" },
        { 4, { { "stopTimer" }, { "stopTimer" }, {}, { "500/2", "500/629" } }, "" },
        { 3, { { "stopTimer" }, { "stopTimer" }, {}, {} }, "" },
    };
    for (auto& step : steps) {
        SCOPED_TRACE(step.tab);
        tapTab(*screen, step.tab);
        EXPECT_EQ(newMessages(*screen), step.told);
        EXPECT_EQ(selectedTab(*screen), step.tab);
        auto front = screen->frontPageView();
        if (step.tab == 3) {
            EXPECT_EQ(front, screen->queryTableView());
        } else {
            EXPECT_EQ(front, screen->page(step.tab)->view());
        }
        if (!step.shot.empty())
            harness.screenshot(step.shot);
    }
    EXPECT_EQ(screen->currectPageIndex(), 3);
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(StockTradeContainerTest, OpensOnBuyByDefault)
{
    auto screen = openContainer();
    EXPECT_EQ(selectedTab(*screen), 0);
    EXPECT_EQ(screen->frontPageView(), screen->page(0)->view());
    auto told = newMessages(*screen);
    EXPECT_EQ(told[0], (std::vector<std::string> { "initWithType:0", "stopTimer", "tradeMakeRequest" }));
    EXPECT_EQ(screen->title(), "");
    EXPECT_EQ(screen->m_CurrenttopTitle, "股票交易");
}

TEST_F(StockTradeContainerTest, StockHandedOverBySide)
{
    auto screen = openContainer(0);
    newMessages(*screen);
    auto stock = std::make_shared<KAVStock>("600000", "浦发银行", 2, 1);
    // Side 1 goes to the sell page although the buy page is in front.
    screen->tradeForBuyAndSell(stock, 1, Value());
    EXPECT_EQ(newMessages(*screen)[1], (std::vector<std::string> { "SelectedStockForFourButton:600000" }));
    EXPECT_EQ(screen->frontPageView(), screen->page(0)->view());
    screen->tradeForBuyAndSell(stock, 0, Value());
    EXPECT_EQ(newMessages(*screen)[0], (std::vector<std::string> { "SelectedStockForFourButton:600000" }));

    // From a list row inside trading: the caller switches the page first, then hands the stock over.
    screen->tradeWithStockForTrade(stock, 1, 0, Value());
    harness.runUntilIdle();
    auto told = newMessages(*screen);
    EXPECT_EQ(told[1], (std::vector<std::string> { "stopTimer", "tradeMakeRequest", "SelectedStockForFourButton:600000" }));
    EXPECT_EQ(selectedTab(*screen), 1);
    EXPECT_EQ(screen->frontPageView(), screen->page(1)->view());
}

TEST_F(StockTradeContainerTest, QueryRowsOpenTheQueryContainerAtTheirTab)
{
    auto screen = openContainer(3);
    auto& table = *screen->queryTableView();
    EXPECT_EQ(table.numberOfRowsInSection(0), 5);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), RMQTStockTradeViewController::queryTitles()[static_cast<size_t>(row)]);
        ASSERT_TRUE(harness.tap(*cell));
        harness.wait(0.5);
        auto* query = dynamic_cast<RMQTTradeQueryViewController*>(harness.topScreen());
        ASSERT_TRUE(query);
        EXPECT_EQ(query->queryType(), row);
        EXPECT_TRUE(alertTitles().empty());
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(StockTradeContainerTest, TimeOutCaughtUpOnceWhenItAppearsAgain)
{
    auto screen = openContainer();
    const std::string notice = "您已经30分钟未操作，请重新登录!";
    // A time-out while another screen was on top leaves the flag.
    stack()->pushViewController(ShellScreens::make("RMQTFundAccountViewController"), false);
    harness.wait(0.5);
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "trade_time_out");
    stack()->popViewControllerAnimated(false);
    harness.runUntilIdle();
    harness.wait(0.1);
    EXPECT_FALSE(harness.findLabel(notice)) << "not before 0.2 s";
    harness.wait(0.15);
    EXPECT_TRUE(harness.findLabel(notice));
    EXPECT_FALSE(settings.getBoolForKey("trade_time_out"));
    screen->clearMsgBoxTimeOut();
    harness.runUntilIdle();

    // Appearing again without a new time-out shows nothing.
    stack()->pushViewController(ShellScreens::make("RMQTFundAccountViewController"), false);
    harness.wait(0.5);
    stack()->popViewControllerAnimated(false);
    harness.wait(1);
    EXPECT_FALSE(harness.findLabel(notice));
}

}
