// The trade query container against the simulator: which page asks for data when it is shown (first
// showing, tab taps, swipes), the field lists the card pages get, and the tab-bar arrows.
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/StockTrade/RMQTStockQueryViewController.h"
#include "trade/StockTrade/RMQTTradeQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"

namespace {

class TradeQueryContainerTest : public TradeQueryFixture {
protected:
    std::shared_ptr<RMQTTradeQueryViewController> openContainer(int first)
    {
        std::shared_ptr<UIViewController> screen;
        auto services = ShellScreens::makeAs<RMQTTradeQueryViewControllerServices>("RMQTTradeQueryViewController", &screen);
        services->initWithType(first);
        sim().clearRequests();
        stack()->pushViewController(screen, false);
        harness.wait(0.1);
        EXPECT_TRUE(tradeRequests().empty()) << "nothing before the first showing";
        harness.wait(0.2);
        settle();
        return std::dynamic_pointer_cast<RMQTTradeQueryViewController>(screen);
    }
    // Scrolls the strip to the tab, as a person would before tapping it.
    void tapTab(RMQTTradeQueryViewController& screen, int index)
    {
        auto tab = screen.tabBar()->tabAtIndex(index);
        ASSERT_TRUE(tab);
        screen.tabBar()->setScollerViewOffset(tab->frame().origin.x + tab->frame().size.width / 2);
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*tab));
        settle();
    }
    int highlighted(RMQTTradeQueryViewController& screen)
    {
        auto tab = screen.tabBar()->currentTab();
        return tab ? tab->tag() - RMQTSubMenuView::kFirstTabTag : -1;
    }
};

TEST_F(TradeQueryContainerTest, FirstShowingByTab)
{
    struct Case {
        int first;
        std::vector<int> sent;
    };
    const Case cases[] = { { 0, { 628 } }, { 1, {} }, { 2, { 627 } }, { 3, {} }, { 4, { 11 } } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.first);
        auto screen = openContainer(c.first);
        EXPECT_EQ(screen->title(), "查询");
        EXPECT_EQ(highlighted(*screen), c.first);
        EXPECT_EQ(screen->pagingArea()->contentOffset().x, c.first * screen->pagingArea()->frame().size.width);
        EXPECT_EQ(subFunctions(), c.sent);
        EXPECT_TRUE(alertTitles().empty());
        if (c.first == 4) {
            auto request = screen->balancePage();
            ASSERT_TRUE(request);
        }
        stack()->popViewControllerAnimated(false);
        harness.wait(0.5);
    }
}

TEST_F(TradeQueryContainerTest, TabsAndSwipes)
{
    auto screen = openContainer(0);
    subFunctions();
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(screen->cardPage(kind)->arrayEnglishTitles(), RMQTTradeQueryViewController::pageFields()[static_cast<size_t>(kind)]);
    harness.screenshot("trade-query-container");

    // Swiping from 当日成交 to 历史成交 highlights it and sends nothing; on to 当日委托 sends its request.
    auto& paging = *screen->pagingArea();
    const double width = paging.frame().size.width;
    harness.dragFrom(CGPointMake(width - 30, 300), -(width - 80), 0);
    settle();
    EXPECT_EQ(paging.contentOffset().x, width);
    EXPECT_EQ(highlighted(*screen), 1);
    EXPECT_EQ(subFunctions(), std::vector<int> {});
    harness.dragFrom(CGPointMake(width - 30, 300), -(width - 80), 0);
    settle();
    EXPECT_EQ(highlighted(*screen), 2);
    EXPECT_EQ(subFunctions(), std::vector<int> { 627 });
    harness.screenshot("trade-query-container-orders");

    // Tapped tabs: the fund flow asks each time, the history orders wait for their date query.
    struct Step {
        int tab;
        std::vector<int> sent;
    };
    const Step steps[] = { { 4, { 11 } }, { 3, {} }, { 0, { 628 } }, { 4, { 11 } } };
    for (auto& step : steps) {
        SCOPED_TRACE(step.tab);
        tapTab(*screen, step.tab);
        EXPECT_EQ(subFunctions(), step.sent);
        EXPECT_EQ(paging.contentOffset().x, step.tab * width);
    }
    // The history page asks with its own search button.
    tapTab(*screen, 3);
    subFunctions();
    ASSERT_TRUE(harness.tap(*screen->cardPage(3)->searchButton()));
    settle();
    EXPECT_EQ(subFunctions(), std::vector<int> { 18 });
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(TradeQueryContainerTest, TabBarArrowsFollowTheStrip)
{
    auto screen = openContainer(1);
    auto& strip = *screen->tabBar()->m_submenuView();
    EXPECT_EQ(strip.tag(), RMQTTradeQueryViewController::kTabStripTag);
    strip.setContentSize(CGSizeMake(strip.bounds().size.width + 200, strip.bounds().size.height));
    struct Case {
        double x;
        bool leftHidden;
        bool rightHidden;
    };
    const double end = 200 - 20;
    const Case cases[] = { { 0, true, false }, { 8.35, true, false }, { 50, false, false }, { end + 5, false, true } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.x);
        strip.setContentOffset(CGPointMake(c.x, 0));
        screen->scrollViewDidScroll(strip);
        bool left = true, right = true;
        for (auto& view : screen->tabBar()->subviews()) {
            if (auto image = std::dynamic_pointer_cast<UIImageView>(view)) {
                if (image->frame().origin.x < 20)
                    left = image->isHidden();
                else
                    right = image->isHidden();
            }
        }
        EXPECT_EQ(left, c.leftHidden);
        EXPECT_EQ(right, c.rightHidden);
    }
}

}

namespace {

class TradeQueryAfterLostSessionTest : public TradeQueryContainerTest { };

}

// The trade server forgot the session (it was restarted) while the user was on 当日委托: after the login that
// follows, the page asks again by itself and shows the day's orders; twice, as the second loss finds the
// login of the first recovery.
TEST_F(TradeQueryAfterLostSessionTest, TheDaysOrdersAskAgainOnceTheLoginSucceeds)
{
    auto login = openLogin([](RMQTTradeLoginViewController& l) { l.setM_flagForFuWuDingZhi(2); });
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    ASSERT_TRUE(app->hasLoginStockTrade());
    sim().tradeBook().addOpenOrder(false, "600000", "1", 100);
    auto screen = openContainer(2);
    auto orders = screen->cardPage(2);
    const size_t shown = orders->arrayQueryList().size();
    ASSERT_GT(shown, 0u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        accounts().expireSessions();
        orders->makeRequest();
        settle();
        EXPECT_EQ(alertTitles(), std::vector<std::string> { "交易会话无效，请重新登录" });
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        harness.runUntilIdle();
        auto again = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
        ASSERT_TRUE(again);
        subFunctions();
        logIn(*again, accounts().normalAccount, accounts().normalPassword);
        settle();
        EXPECT_EQ(stack()->topViewController(), screen);
        // Nothing asked by hand: the login's own requests, then the page's list.
        auto sent = subFunctions();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), 627);
        EXPECT_EQ(orders->arrayQueryList().size(), shown);
        EXPECT_TRUE(alertTitles().empty());
    }
}
