// The trade home and the other-business list: the jump table by item number (what each item opens, with
// or without animation and the "登录成功" note), the exit item only while logged in, the confirmations
// after a log-out and what the margin log-out removes, the time-out notice on load, the tabs, and the
// other-business row opening the exchange-listed fund menu without a request.
#include "network/KAVParamter.h"
#include "network/KAVScreenRegistry.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/trade/TransferFixture.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/NEEQ/UIPageMainViewController.h"
#include "trade/StockTrade/RMQTOtherBussViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeViewController.h"
#include "trade/kit/KAVTradeQueryViewController.h"

namespace {

// Calls the trade home's controller directly and then reads the result from the navigation stack,
// the visible labels and the shared stores. Nothing is added to the fixture; its helpers bring up
// the home, find the top screen and record requests. The login flag on the app and the time-out
// setting are shared state: where a test depends on one during loading, it sets it before
// showTradeHome(), and a later change is followed by setCurrentView(). Waits are part of the
// checks, since a push or a note is looked for while it is still running and again after it has
// ended.
class TradeHomeTest : public TransferFixture { };

}

TEST_F(TradeHomeTest, JumpTableByItemNumber)
{
    struct Case {
        int64_t item;
        const char* opens; // nullptr: nothing
        // True when the push must still be running 0.1 s after the jump.
        bool animated;
        // True when the "登录成功" label must be found 0.4 s after the jump, by which time the push
        // has ended.
        bool note;
    };
    // Several items may share a controller and differ by page or type: 0, 2 and 4 lead to the
    // stock pages, 16 and 17 to one pager. Item 6 is the one row that slides in. 9, 18 and the
    // negative -1 open nothing, so an unknown number must leave the home on top.
    const Case cases[] = {
        { 0, "RMQTStockTradeViewController", false, true },
        { 2, "RMQTStockTradeViewController", false, true },
        { 4, "RMQTStockTradeViewController", false, true },
        { 5, "KAVTradeQueryViewController", false, true },
        { 6, "RMQTNewStockTitleViewController", true, false },
        { 7, "RMQTBankTransferViewController", false, true },
        { 8, "HKTradeViewController", false, false },
        { 9, nullptr, false, false },
        { 10, "RMQTFundAccountViewController", false, true },
        { 11, "RMQTCurrencyFundViewController", false, true },
        { 12, "RMQTOtherBussViewController", false, true },
        { 13, "RMQTVBQContentViewController", false, true },
        { 14, "RMQTModifyPasswordViewController", false, true },
        { 15, "RMQTVoteFirstViewController", false, true },
        { 16, "UIPageMainViewController", false, false },
        { 17, "UIPageMainViewController", false, false },
        { 18, nullptr, false, false },
        { -1, nullptr, false, false },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Brings the home back for each row; the stack sizes checked below count from a stack that
        // holds just the home.
        showTradeHome();
        auto* trade = home();
        ASSERT_TRUE(trade);
        trade->transactionJumpToCorresponding(c.item);
        // A short first wait catches an animated push in the middle; the further 0.3 s lets it
        // finish before the stack and the top screen are read.
        harness.wait(0.1);
        EXPECT_EQ(stack()->isTransitioning(), c.animated);
        harness.wait(0.3);
        // The home stays underneath, so an opened screen makes two; an item that opens nothing
        // leaves one.
        EXPECT_EQ(stack()->viewControllers().size(), c.opens ? 2u : 1u);
        EXPECT_EQ(topClass(), c.opens ? c.opens : "RMQTTradeViewController");
        EXPECT_EQ(static_cast<bool>(harness.findLabel("登录成功")), c.note);
        if (c.item >= 1 && c.item <= 4) {
            auto* pages = dynamic_cast<RMQTStockTradeViewController*>(harness.topScreen());
            ASSERT_TRUE(pages);
            // The item number is handed on as the page index: item 2 shows page 2 and item 4 shows
            // page 4.
            EXPECT_EQ(pages->currectPageIndex(), c.item);
        }
        if (c.item == 5) {
            auto* query = dynamic_cast<KAVTradeQueryViewController*>(harness.topScreen());
            ASSERT_TRUE(query);
            EXPECT_EQ(query->navigationItem().title(), "股东资料");
        }
        if (c.item == 8) {
            // The start page is set after the push, and the pager shows it.
            auto* pager = dynamic_cast<HKTradeViewController*>(stack()->viewControllers().back().get());
            ASSERT_TRUE(pager);
            EXPECT_EQ(pager->m_BuyOrSell, 0);
            EXPECT_EQ(pager->shownPageIndex(), 0);
        }
        if (c.item == 16 || c.item == 17) {
            auto* pager = dynamic_cast<UIPageMainViewController*>(stack()->viewControllers().back().get());
            ASSERT_TRUE(pager);
            EXPECT_EQ(pager->m_pageIndex, 0);
            // The pager's type is the item number less 16, so 16 gives type 0 with eleven titles
            // and 17 gives type 1 with two.
            EXPECT_EQ(pager->m_PageType, c.item - 16);
            EXPECT_EQ(pager->titles().size(), c.item == 16 ? 11u : 2u);
        }
        // Lets the "登录成功" note close. Without this wait the note from item 5 could still be found
        // while item 6, which expects none, is checked.
        harness.wait(1.5);
    }
}

// One home controller is carried through all the steps, so each step starts from what the one
// before it left; moving a step changes what the later ones see.
TEST_F(TradeHomeTest, TabsExitItemAndConfirmations)
{
    // Logged out before the home is built, so that its first build has no exit item.
    app->setHasLoginStockTrade(false);
    showTradeHome();
    auto* trade = home();
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->navigationItem().title(), "交易");
    ASSERT_TRUE(trade->previousController());
    EXPECT_EQ(trade->flagForTrade(), 1);
    EXPECT_FALSE(trade->navigationItem().rightBarButtonItem());
    EXPECT_EQ(trade->stockTradeButton()->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    EXPECT_EQ(trade->rzrqTradeButton()->titleColorForState(UIControlStateNormal), UIColor::lightGrayColor());

    // Logged in: the exit item.
    app->setHasLoginStockTrade(true);
    // The home was built while logged out, so it is rebuilt here before the exit item is looked
    // for.
    trade->setCurrentView();
    EXPECT_TRUE(trade->navigationItem().rightBarButtonItem());
    harness.screenshot("trade-home");

    // The margin tab removes the menu and builds nothing; the normal tab builds it again. (The menu lies
    // over the tabs, so the tab is sent its action.)
    trade->rzrqTradeButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(trade->currentTradeType(), 1);
    EXPECT_FALSE(trade->previousController());
    EXPECT_EQ(trade->rzrqTradeButton()->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    // The type goes back to 0 before the rebuild, because the menu is expected for the normal type
    // and absent for the margin type 1.
    trade->setCurrentTradeType(0);
    trade->updateUIStatus(0);
    trade->setCurrentView();
    EXPECT_TRUE(trade->previousController());
    // 7 is neither of the tab values 0 and 1; the top background is then left without an image.
    trade->updateUIStatus(7);
    EXPECT_FALSE(trade->topBackgroundImage()->image());

    // A margin log-out: the note, and the collateral-transfer login values gone; consumed by one rebuild.
    auto& store = KAVParamter::shareParamter();
    // Filled first, so that finding the keys empty later proves a removal and not that they were
    // never set.
    for (const char* key : { "rzrqDBPtradepassword", "tradeDBPRZRQUserInfo", "tradeDBPRZRQUserTCRS" })
        store.setString("kept", key);
    // Setting the value shows nothing yet. The next setCurrentView() acts on it, 3 being the
    // margin log-out, and puts it back to 0.
    trade->setM_exit_for_login(3);
    trade->setCurrentView();
    EXPECT_EQ(trade->m_exit_for_loginValue(), 0);
    harness.wait(0.3);
    EXPECT_TRUE(harness.findLabel(RMQTTradeViewController::kMarginLoggedOut));
    for (const char* key : { "rzrqDBPtradepassword", "tradeDBPRZRQUserInfo", "tradeDBPRZRQUserTCRS" })
        EXPECT_FALSE(store.getStringForKey(key)) << key;
    // With the 0.3 s above this makes 1.5 s, after which the note must have closed by itself. The
    // rebuild that follows can then be blamed for any note found.
    harness.wait(1.2);
    EXPECT_FALSE(harness.findLabel(RMQTTradeViewController::kMarginLoggedOut));
    trade->setCurrentView();
    harness.wait(0.3);
    EXPECT_FALSE(harness.findLabel(RMQTTradeViewController::kMarginLoggedOut));
    // A normal log-out keeps them.
    store.setString("kept", "rzrqDBPtradepassword");
    // 1 is the normal log-out, with its own note. The key set again just above must outlast it,
    // though the margin log-out removed that same key.
    trade->setM_exit_for_login(1);
    trade->setCurrentView();
    harness.wait(0.3);
    EXPECT_TRUE(harness.findLabel(RMQTTradeViewController::kLoggedOut));
    EXPECT_TRUE(store.getStringForKey("rzrqDBPtradepassword"));
}

TEST_F(TradeHomeTest, TimeOutNoticeOnLoadClearsTheFlag)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // Must be set before the home loads, as loading is what reads it.
    settings.setBool(true, "trade_time_out");
    showTradeHome();
    // Cleared by the load that showed the notice, so the same time-out isn't announced a second
    // time.
    EXPECT_FALSE(settings.getBoolForKey("trade_time_out"));
    EXPECT_TRUE(harness.findLabel("您已经30分钟未操作，请重新登录!"));
    harness.screenshot("trade-home-time-out");
}

TEST_F(TradeHomeTest, OtherBusinessOpensTheExchangeFundMenuWithoutARequest)
{
    auto list = std::dynamic_pointer_cast<RMQTOtherBussViewController>(KAVScreenRegistry::makeScreen("RMQTOtherBussViewController"));
    ASSERT_TRUE(list);
    // Emptied before the push, so the final check covers loading the list as well as opening the
    // fund menu.
    sim().clearRequests();
    stack()->pushViewController(list, false);
    settle();
    EXPECT_EQ(list->navigationItem().title(), "其他业务");
    EXPECT_TRUE(list->navigationItem().rightBarButtonItem());
    // An assertion that stops the test, since the lines below use row 0.
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    auto cell = list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(cell->textLabel()->text(), "场内基金");
    EXPECT_EQ(cell->reuseIdentifier(), RMQTOtherBussViewController::kCellIdentifier);
    harness.screenshot("other-business");
    // The row is chosen through the delegate method and not by a tap; the second that follows
    // gives the push time to end and a stray request time to show up.
    list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTCNJJViewController");
    EXPECT_TRUE(tradeRequests().empty());
}
