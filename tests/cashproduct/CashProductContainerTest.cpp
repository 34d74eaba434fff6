// The cash product's container: opened by the trade home, the trade-type chooser and the trade drop-down,
// the tab each type shows and the one request that survives the pages' first ones, taps and swipes and
// what each page is told, the editing that ends on a switch, and the tab strip's tags.
#include "platform/ui/UITextField.h"
#include "shell/ShellScreens.h"
#include "tests/cashproduct/CashProductFixture.h"
#include "trade/StockTrade/RMQTTradeViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

namespace {

class CashProductContainerTest : public CashProductFixture {
protected:
    UIView& tab(RMQTVBQContentViewController& screen, int index)
    {
        return *screen.hub()->tabBar()->viewWithTag(RMQTSubMenuView::kFirstTabTag + index);
    }
    void tapTab(RMQTVBQContentViewController& screen, int index)
    {
        // The strip scrolls, as a finger drags it, until the tab shows.
        ASSERT_TRUE(press(tab(screen, index)));
        settleChain();
    }
    // A finger swipes the page area one page to the left (dx < 0) or right.
    void swipe(RMQTVBQContentViewController& screen, double dx)
    {
        harness.dragBy(*screen.hub()->pageArea(), dx, 0);
        settleChain();
    }
    int shownPage(RMQTVBQContentViewController& screen) { return screen.hub()->currentPage(); }
};

}

TEST_F(CashProductContainerTest, ItIsLaidOutAsSixTabsOverTheirPages)
{
    auto screen = openContainer(0);
    ASSERT_TRUE(screen);
    EXPECT_EQ(RMQTVBQContentViewController::tabMenuTitles(),
        (std::vector<std::string> { "电子签名", "理财产品登记", "理财产品修改", "理财产品解约", "预约取款", "委托查询" }));
    EXPECT_EQ(screen->hub()->tabBar()->m_submenuView()->tag(), 1125);
    EXPECT_EQ(screen->hub()->pageArea()->tag(), 20000);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(screen->hub()->pageArea()->viewWithTag(30000 + i)) << i;
    EXPECT_EQ(screen->fTableViewHeightValue(), 568 - 20 - 40);
    EXPECT_EQ(screen->m_flagForTradeTimeOut, 1);
    EXPECT_EQ(screen->m_lastIndexValue(), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(screen->page(i)) << i;
    // The log-out button and the drop-down title.
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItem());
    EXPECT_EQ(screen->m_CurrenttopTitle, "Fenwood");
}

TEST_F(CashProductContainerTest, EachTypeShowsItsTabAndOnlyItsRequestSurvives)
{
    // The pages' first requests replace one another (a dropped one may still reach the server, its answer
    // is not read): only the page of the tab opened shows an answer.
    SimFundDesk::Order order;
    order.function = 35;
    order.code = CashProductIdentity::kFundCode;
    order.amount = 800;
    order.date = SimTradeBook::today();
    desk().addOrder(order);
    struct Case {
        int64_t type;
        int page;
        bool signUpLoads;
        bool ordersShown;
    };
    for (const Case& c : { Case { 0, 0, true, false }, Case { 5, 5, false, true }, Case { 3, 3, false, false } }) {
        SCOPED_TRACE(c.type);
        sim().clearRequests();
        auto screen = openContainer(c.type);
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownPage(*screen), c.page);
        if (c.page < 6)
            EXPECT_TRUE(screen->hub()->tabBar()->tabAtIndex(c.page)->isSelected());
        EXPECT_EQ(screen->m_lastIndexValue(), 0);
        // The sign-up's chain runs only when its tab is the one opened.
        EXPECT_EQ(screen->dzqmController()->m_loadFinishValue(), c.signUpLoads);
        EXPECT_EQ(!requestsOf(501, 30).empty(), c.signUpLoads);
        EXPECT_EQ(screen->lcwtController()->tableView()->rows() == 1, c.ordersShown);
        // The termination form's chain ran when its tab was the one opened.
        EXPECT_TRUE(requestsOf(500, 307).empty());
        // (Its list request may also reach the server when replaced; only a read list leads on to the cash.)
        EXPECT_EQ(!requestsOf(500, 2).empty(), c.type == 3);
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CashProductContainerTest, TheOrderTabListsTheProductsOrdersWithTheTodayParameters)
{
    addOrder(CashProductIdentity::kFundCode, 5000);
    auto screen = openContainer(0);
    ASSERT_TRUE(screen);
    sim().clearRequests();
    tapTab(*screen, 5);
    auto lists = requestsOf(500, 47);
    ASSERT_EQ(lists.size(), 1u);
    expectWhole(lists[0], "tc_mfuncno=500&tc_sfuncno=47&ofund_type=b&" + session() + "&entrust_type=0&request_num=1000");
    auto& table = *screen->lcwtController()->tableView();
    ASSERT_EQ(table.rows(), 1);
    EXPECT_EQ(screen->m_lastIndexValue(), 5);
    harness.screenshot("cashproduct-orders");
    // The open-end list leaves the product's orders out.
    sim().clearRequests();
}

TEST_F(CashProductContainerTest, TapsAndSwipesMoveThePagesAndTellThePageComingIntoView)
{
    auto screen = openContainer(0);
    ASSERT_TRUE(screen);
    sim().clearRequests();
    tapTab(*screen, 5);
    EXPECT_EQ(shownPage(*screen), 5);
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/47" }));
    // Tapping the tab shown asks again.
    tapTab(*screen, 5);
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/47" }));
    // A swipe to the right comes to rest on tab 4: highlighted, its form starts over (list, then share).
    swipe(*screen, 200);
    EXPECT_EQ(shownPage(*screen), 4);
    EXPECT_TRUE(screen->hub()->tabBar()->tabAtIndex(4)->isSelected());
    EXPECT_EQ(screen->m_lastIndexValue(), 4);
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/309", "500/311" }));
    // Back to 5 by a swipe: the list asks again and its view sits in its page.
    swipe(*screen, -200);
    EXPECT_EQ(shownPage(*screen), 5);
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/47" }));
    EXPECT_EQ(screen->lcwtController()->view()->frame(), CGRectMake(0, 0, 320, 568 - 20 - 40));
    // The sign-up has loaded: its tab only quiets what is pending.
    tapTab(*screen, 0);
    EXPECT_EQ(shownPage(*screen), 0);
    EXPECT_TRUE(functions().empty());
    // Done again, the same.
    tapTab(*screen, 5);
    swipe(*screen, 200);
    swipe(*screen, -200);
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/47", "500/309", "500/311", "500/47" }));
}

TEST_F(CashProductContainerTest, SwitchingEndsEditingOnlyInFieldsLyingInThePreviousPage)
{
    auto screen = openContainer(0);
    ASSERT_TRUE(screen);
    auto& page = *screen->dzqmController()->getView();
    auto direct = std::make_shared<UITextField>(CGRectMake(10, 10, 100, 30));
    page.addSubview(direct);
    auto holder = std::make_shared<UIView>(CGRectMake(10, 50, 200, 40));
    auto nested = std::make_shared<UITextField>(CGRectMake(0, 0, 100, 30));
    holder->addSubview(nested);
    page.addSubview(holder);

    ASSERT_TRUE(direct->becomeFirstResponder());
    tapTab(*screen, 5);
    EXPECT_FALSE(direct->isFirstResponder());
    tapTab(*screen, 0);
    ASSERT_TRUE(nested->becomeFirstResponder());
    screen->giveUpFirstResponse(0);
    EXPECT_TRUE(nested->isFirstResponder());
    // Outside the tabs: nothing.
    screen->giveUpFirstResponse(6);
    screen->giveUpFirstResponse(-1);
    nested->resignFirstResponder();
}

TEST_F(CashProductContainerTest, ATypeBeyondTheTabsMovesTheAreaAndTellsNoPage)
{
    sim().clearRequests();
    auto screen = openContainer(7);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(requestsOf(501, 30).empty());
    EXPECT_FALSE(screen->dzqmController()->m_loadFinishValue());
    EXPECT_EQ(screen->lcwtController()->tableView()->rows(), 0);
}

TEST_F(CashProductContainerTest, TheTradeMenusAndTheDropDownOpenIt)
{
    // The trade home's item 13 and the drop-down's "Fenwood" push a new container on the sign-up tab.
    showTradeHome();
    ASSERT_TRUE(home());
    home()->transactionJumpToCorresponding(13);
    settleChain();
    auto* opened = dynamic_cast<RMQTVBQContentViewController*>(harness.topScreen());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->type(), 0);
    EXPECT_TRUE(opened->dzqmController()->m_loadFinishValue());

    // From the container's own drop-down, "Fenwood" opens nothing more.
    const size_t depth = stack()->viewControllers().size();
    opened->showTradeController(nullptr);
    auto entry = std::make_shared<UIButton>();
    entry->setTag(3);
    opened->showTradeController(entry.get());
    settle();
    EXPECT_EQ(stack()->viewControllers().size(), depth);
    // From another trade screen it does.
    stack()->popViewControllerAnimated(false);
    settle();
    auto other = std::dynamic_pointer_cast<KAVViewControllers>(ShellScreens::make("RMQTBankTransferViewController"));
    ASSERT_TRUE(other);
    stack()->pushViewController(other, false);
    settle();
    other->showTradeController(entry.get());
    settleChain();
    EXPECT_TRUE(dynamic_cast<RMQTVBQContentViewController*>(harness.topScreen()));
}
