// The stock peek against the simulator over loopback HTTP: its one request per appearance, the panels it
// fills, the preview actions of a stock and an index, the watch-list action's notification, error boxes.
#include "stock/detail/RMQTKLinePeekViewController.h"
#include "stock/detail/RMQTKLineViewCopy.h"

#include "market/MarketLists.h"
#include "market/RMQTBKHQViewController.h"
#include "market/RMQTHQViewController.h"
#include "market/RMQTHSView.h"
#include "market/RMQTNewTableViewCell.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSTimer.h"
#include "platform/services/DrawerController.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPreviewAction.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTMainMenuViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimFault.h"
#include "tests/stock/LoopbackScreenSupport.h"
#include "tests/support/AppHarness.h"
#include "uikit/RMQTNewTitleMenuView.h"
#include "uikit/RMQTTableView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The whole text of the peek's request for the stock that show("600000", 2, 1) hands over: the
// code and the market are joined as code=600000.2. The test compares it as one string, so a
// changed field order or value fails as much as a second request does.
const std::string kPeekRequest = "tc_mfuncno=31000&tc_sfuncno=1&freq=2&addup=0&time=0&data=0&maxvol=999999999&code=600000.2&index=3";

// Launches the app against the harness's simulator and puts one peek at a time on the navigation
// stack. The members are destroyed in reverse order, so the peek and the app go before the harness
// they run in.
class StockPeekTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = loopback_test::launchInTheAfternoon(harness, 5);
        KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    }

    // Makes the peek through the screen registry, as the app would, and replaces the one held from
    // an earlier call. It returns void because ASSERT_TRUE may only stand in a void function.
    void show(const std::string& code, int64_t market, int64_t type)
    {
        peek = std::dynamic_pointer_cast<RMQTKLinePeekViewController>(ShellScreens::make("RMQTKLinePeekViewController"));
        ASSERT_TRUE(peek) << "the real peek is registered";
        // The stock goes in before the push, because the request sent on appearing carries its
        // code and market.
        peek->initWithKAVStock(std::make_shared<KAVStock>(code, "浦发银行", market, type));
        // Cleared right before the push, so that what the simulator has recorded afterwards comes
        // from the peek's appearance and not from the launch.
        harness.simulator().clearRequests();
        app->navigationController()->pushViewController(peek, false);
        loopback_test::settle(harness);
    }
    // Asks the peek for its actions anew on each call, so a test can see the first title change
    // once the watch list has changed.
    std::vector<std::string> titles()
    {
        std::vector<std::string> t;
        for (const auto& item : peek->previewActionItems())
            t.push_back(item->title());
        return t;
    }
    // The Shanghai and Shenzhen A-share ranking, opened and loaded.
    RMQTBKHQViewController* openRanking()
    {
        openMarketRanking("沪深A股", "1|2", "3");
        harness.wait(1);
        loopback_test::settle(harness);
        // Null when another kind of screen is on top; the callers assert the result before using
        // it.
        return dynamic_cast<RMQTBKHQViewController*>(harness.topScreen());
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<RMQTKLinePeekViewController> peek;
};

TEST_F(StockPeekTest, AStockAsksOnceAndFillsQuoteBookAndFigures)
{
    show("600000", 2, 1);
    EXPECT_EQ(loopback_test::sentTexts(harness), (std::vector<std::string> { kPeekRequest }));
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_NE(peek->label(1000)->text(), "");
    EXPECT_TRUE(peek->label(1004)->text().ends_with("手"));
    // "--" is the text of a figure that has not been filled, so these tags sample the price and
    // volume columns of the book and the quote's figures.
    for (int tag : { 10000, 10004, 20005, 20009, 30010, 40019, 1007, 1008, 1013 })
        EXPECT_NE(peek->label(tag)->text(), "--") << tag;
    // Market values carry the share count's magnitude suffix, not a stray last character.
    const std::string value = peek->label(1009)->text();
    // 亿 is a hundred million and 万 ten thousand; which of the two appears depends on the simulated
    // value, so either passes.
    EXPECT_TRUE(value.ends_with("亿") || value.ends_with("万")) << value;
    EXPECT_EQ(titles(), (std::vector<std::string> { "添加自选", "买入", "卖出", "取消" }));
    harness.screenshot("stock-peek");

    // Each appearance asks again, no timer in between.
    harness.simulator().clearRequests();
    // Long enough to bring out a repeating timer with a period below twelve seconds; the record
    // was cleared first, so one request of any kind would show.
    harness.wait(12);
    loopback_test::settle(harness);
    EXPECT_TRUE(loopback_test::sentTexts(harness).empty());
    // Calls the appearance method directly, which makes the same peek appear again without pushing
    // a second one.
    peek->viewWillAppear(false);
    loopback_test::settle(harness);
    EXPECT_EQ(loopback_test::sentTexts(harness).size(), 1u);
}

TEST_F(StockPeekTest, AFirmPressOnARankingRowShowsTheFiveLevelsWholeInTheCard)
{
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    ASSERT_GT(ranking->tableView()->rows(), 2);
    auto row = ranking->tableView()->contentView();
    // With rows 55 high, 55 * 1.5 = 82.5 is the middle of the second row. Converting to a null
    // view gives window coordinates, which the window's hitTest below takes.
    const CGPoint at = row->convertPointToView(CGPointMake(40, 55 * 1.5), nullptr);
    auto cell = harness.keyWindow()->hitTest(at, nullptr);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(harness.peek(*cell));
    loopback_test::settle(harness);
    // The card has no accessor, so it is recognised by its shape: a visible view with corner
    // radius 13 and a single subview, somewhere above the last volume label, 40019.
    std::shared_ptr<UIView> card;
    for (auto& view : harness.allViews())
        if (view->subviews().size() == 1 && view->layer().cornerRadius() == 13 && !view->isHidden()
            && std::dynamic_pointer_cast<UILabel>(view->viewWithTag(40019)))
            card = view;
    ASSERT_TRUE(card) << "the preview's card";
    // The card's right edge in window coordinates, the common system in which the labels and
    // buttons below are compared with it.
    const double cardRight = card->convertPointToView(CGPointMake(card->bounds().size.width, 0), nullptr).x;
    // The card has to be narrower than the screen, or content laid out for the full screen width
    // would pass the checks below.
    ASSERT_LT(cardRight, UIScreen::mainScreen().bounds().size.width);
    // Prices 10000-10004 and 20005-20009, volumes 30010-30014 and 40015-40019: inside the card and their
    // texts within their labels.
    for (int first : { 10000, 20005, 30010, 40015 }) {
        for (int tag = first; tag < first + 5; ++tag) {
            auto label = std::dynamic_pointer_cast<UILabel>(card->viewWithTag(tag));
            ASSERT_TRUE(label) << tag;
            EXPECT_NE(label->text(), "--") << tag;
            // The right edge comes from the label's own bounds converted to the window, so the
            // offsets of the panels between label and card are counted.
            const double right = label->convertPointToView(CGPointMake(label->bounds().size.width, 0), nullptr).x;
            EXPECT_LE(right, cardRight) << tag;
            // Being inside the card is not enough, since a label can be narrower than its text.
            // The text is measured in the font the label draws with, with half a point allowed for
            // rounding.
            const double drawn = TextLayout::sizeOfText(label->text(), label->fontForDrawing()).width;
            EXPECT_LE(drawn, label->bounds().size.width + 0.5) << tag << " " << label->text();
        }
    }
    // The watch and alert buttons of the quote panel keep their room on the right too.
    for (auto& button : harness.findViews<UIButton>()) {
        // The search covers the whole window, so buttons outside the card are dropped, and the
        // width of 32 picks out the two buttons meant here.
        if (!button->isDescendantOfView(card.get()) || button->frame().size.width != 32)
            continue;
        EXPECT_LE(button->convertPointToView(CGPointMake(32, 0), nullptr).x, cardRight);
    }
    harness.screenshot("stock-peek-card");
}

TEST_F(StockPeekTest, IndexesOfferOnlyTheWatchListAction)
{
    // Two ways of being an index: type 2 in market 1, and type 0 in market 3.
    struct Case {
        const char* code;
        int64_t market, type;
    } cases[] = { { "000001", 1, 2 }, { "HSI", 3, 0 } };
    for (const Case& c : cases) {
        show(c.code, c.market, c.type);
        EXPECT_TRUE(peek->m_bIndex) << c.code;
        EXPECT_EQ(titles(), (std::vector<std::string> { "添加自选", "取消" })) << c.code;
        EXPECT_FALSE(peek->label(10000)) << "no book for an index";
        // With no book beside it the chart panel takes the screen's width less 20.
        EXPECT_EQ(peek->m_treadView->frame().size.width, UIScreen::mainScreen().bounds().size.width - 20);
    }
}

TEST_F(StockPeekTest, TheWatchListActionPostsOnlyWhenItChangedTheList)
{
    // Starts from an empty list, so the first call of the action has to add the stock and the
    // second to remove it.
    KAVUserDefoult::standerDefoult().setArray(ValueArray {}, "your stocks");
    show("600000", 2, 1);
    int posted = 0;
    auto token = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(token, RMQTKLinePeekViewController::kThreeDTouchNotification,
        [&](const NSNotification&) { ++posted; });
    // The action is a toggle: each of the two calls changes the list and posts once, and the title
    // offered next follows the new state.
    peek->enterZiXuanAction();
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(isStockInWatchLists("600000", 2, 1));
    EXPECT_EQ(titles()[0], "删除自选");
    peek->enterZiXuanAction();
    EXPECT_EQ(posted, 2);
    EXPECT_FALSE(isStockInWatchLists("600000", 2, 1));

    // A code the list refuses changes nothing and posts nothing.
    peek->initWithKAVStock(std::make_shared<KAVStock>("6000001", "x", 2, 1));
    // The same peek now holds a seven-digit code; the count staying at 2 shows that the
    // notification depends on a real change and not on the action being run.
    peek->enterZiXuanAction();
    EXPECT_EQ(posted, 2);
}

TEST_F(StockPeekTest, ErrorSetsShowOneBoxTitledErrorTip)
{
    // Set before the peek is shown, so that its only request already meets the error.
    harness.simulator().addFault(SimFault::errorSet("代码错误", 1, SimFunction(31000, 1)));
    show("600000", 2, 1);
    EXPECT_TRUE(harness.findLabel("错误提示"));
    EXPECT_TRUE(harness.findLabel("代码错误"));
    // The first test finds this label filled after a good answer; empty here means the error set
    // wrote nothing into it.
    EXPECT_EQ(peek->label(1000)->text(), "") << "the panels keep what they showed";
}

TEST_F(StockPeekTest, NeighbourPagesOfAStockAnIndexAndMarketsThreeAndSix)
{
    const double W = UIScreen::mainScreen().bounds().size.width;
    // The buy and sell bar has three states: there and visible for a market 2 stock, not created
    // for an index or market 3, and created but hidden for market 6. That is why existence and
    // visibility are separate columns.
    struct Case {
        int64_t exchid, classid;
        bool index, bar, barHidden;
    } cases[] = { { 2, 1, false, true, false }, { 1, 2, true, false, false }, { 3, 1, false, false, false }, { 6, 1, false, true, true } };
    for (const Case& c : cases) {
        ValueDictionary d { { "zjcj", Value("10.00") }, { "zhd", Value("0.00") }, { "zdf", Value("0.00") }, { "zrsp", Value("10.00") },
            { "jrkp", Value("9.90") }, { "exchid", Value(c.exchid) }, { "classid", Value(c.classid) } };
        // Placed one screen width to the right, where a neighbouring page waits. It is built
        // straight from the quote's dictionary, with no request or navigation involved.
        RMQTKLineViewCopy page(CGRectMake(W, 64, W, 504), Value(d));
        EXPECT_EQ(page.m_bIndex, c.index) << c.exchid;
        // An index has no bar, and its chart takes the screen height less 64 and 128; on a screen
        // 568 high that would be 376, against the fixed 345 of the others.
        EXPECT_EQ(page.m_viewFenshi->frame().size.height, c.index ? UIScreen::mainScreen().bounds().size.height - 64 - 128 : 345) << c.exchid;
        EXPECT_EQ(bool(page.m_buyAndSellBar), c.bar) << c.exchid;
        if (page.m_buyAndSellBar) {
            EXPECT_EQ(page.m_buyAndSellBar->isHidden(), c.barHidden) << c.exchid;
        }
    }
}

// A list that refreshes itself while a peek is up: one peek after another, and the list's tick coming
// while the second waits for its answer, or just before the press (the list's request then going out half
// a second later, with the peek up). The peek keeps its one request and shows the pressed stock.
class PeekOverARefreshingListTest : public StockPeekTest {
protected:
    // A row's view as the list shows it now: a refresh that has landed may have put new views in the rows.
    using RowView = std::function<std::shared_ptr<UIView>()>;
    // Firm presses `first` and lets go, then firm presses `pressed` with its tick at the moment given.
    void pressThroughATick(const UIViewController& list, const NSTimer& timer, const RowView& first, const RowView& pressed,
        const std::string& nameLine, bool tickFirst)
    {
        SCOPED_TRACE(tickFirst ? "the tick just before the press" : "the tick while the peek waits");
        // The presses go to screen coordinates, so both rows must exist and be visible, or the
        // finger would land on something else.
        ASSERT_TRUE(first() && AppHarness::isOnScreen(*first()) && pressed() && AppHarness::isOnScreen(*pressed()));
        // The upward slide leaves the peek presented after the finger lifts, which lets closePeek
        // find its cancel button.
        ASSERT_TRUE(harness.peekAndSlide(AppHarness::screenCentre(*first()), 0, -120, 8));
        loopback_test::settle(harness);
        closePeek(list);

        // Holds back the answer to the peek's request until releaseHeld. It is set after the first
        // peek has closed, so that it catches the second one's request.
        harness.simulator().addFault(SimFault::held(1, kTrend));
        if (tickFirst)
            toTheTick(timer);
        // Cleared after the early tick and before the press, so the count of trend requests below
        // belongs to the second peek alone.
        harness.simulator().clearRequests();
        // The row is looked up again, because the tick may have replaced the view found at the
        // start.
        ASSERT_TRUE(pressed() && AppHarness::isOnScreen(*pressed()));
        ASSERT_TRUE(harness.peekAndSlide(AppHarness::screenCentre(*pressed()), 0, -120, 8));
        if (!tickFirst)
            toTheTick(timer);
        // Outlasts the half second by which the list's request follows its tick, so that request
        // falls due while the peek's own answer is still held.
        harness.wait(0.6);
        harness.simulator().releaseHeld();
        loopback_test::settle(harness);

        auto shown = std::dynamic_pointer_cast<RMQTKLinePeekViewController>(list.presentedViewController());
        ASSERT_TRUE(shown);
        EXPECT_TRUE(harness.findLabel(nameLine)) << nameLine;
        // One request means that the list's refresh neither made the peek ask again nor kept its
        // first request from going out.
        EXPECT_EQ(harness.simulator().requestsOf(kTrend).size(), 1u);
        // A request that was sent could still have lost its answer; filled panels show that the
        // released answer reached the peek.
        for (int tag : { 1000, 1003, 10004, 20005, 1007 }) {
            const std::string text = shown->label(tag)->text();
            EXPECT_TRUE(!text.empty() && text != "--") << tag << " " << text;
        }
        closePeek(list);
    }
    // Waits exactly the time left: a fire date of 105 with the clock at 102.5 gives 2.5. The fire
    // date is read at each call, so a later call goes to the tick that is next by then.
    void toTheTick(const NSTimer& timer) { harness.wait(timer.fireDate() - harness.clock().now()); }
    void closePeek(const UIViewController& list)
    {
        // Does without the tap when no cancel button is up; the assertion below still demands that
        // nothing is presented any more.
        if (auto cancel = harness.findButton("取消"))
            harness.tap(*cancel);
        loopback_test::settle(harness);
        ASSERT_EQ(list.presentedViewController(), nullptr);
    }
    // Once the peek has closed the list refreshes again at its next tick.
    void expectRefreshAfterThePeek(const NSTimer& timer)
    {
        harness.simulator().clearRequests();
        toTheTick(timer);
        // The list's request follows its tick by half a second, so checking at the tick itself
        // would be too early.
        harness.wait(0.6);
        loopback_test::settle(harness);
        EXPECT_FALSE(harness.simulator().requests().empty());
    }

    // The same function pair as tc_mfuncno=31000 and tc_sfuncno=1 in the peek's request text.
    static constexpr SimFunction kTrend { 31000, 1 };
};

TEST_F(PeekOverARefreshingListTest, TheQuoteHomesPagesLeaveThePeekItsRequest)
{
    app->drawerController()->openDrawerSide(DrawerSide::Left, false);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(1)));
    loopback_test::settle(harness);
    auto* quotes = dynamic_cast<RMQTHQViewController*>(harness.topScreen());
    ASSERT_TRUE(quotes);
    harness.wait(2);
    loopback_test::settle(harness);
    ASSERT_TRUE(quotes->refreshTimer()) << "the pages refresh by themselves";
    // Page 1 comes first, so page 0 is tested after a switch back to it. Both pages are driven by
    // the one timer of the quote home.
    for (int index : { 1, 0 }) {
        SCOPED_TRACE(index == 1 ? "沪港通" : "沪深");
        ASSERT_TRUE(harness.tap(*quotes->titleMenuView()->titleButton(index)));
        loopback_test::settle(harness);
        auto table = quotes->marketPage(index)->tableView();
        ASSERT_GT(table->numberOfRowsInSection(1), 4);
        // Fetches the cell at each call and keeps none, so a press after a refresh uses the view
        // then in the row.
        auto cellAt = [&](int row) { return std::dynamic_pointer_cast<RMQTNewTableViewCell>(table->cellForRowAtIndexPath({ 1, row })); };
        for (bool tickFirst : { false, true }) {
            // Each pass presses its own row, and neither is row 0 of the first peek, so a peek
            // still showing an earlier stock would fail on the name line.
            const int row = tickFirst ? 3 : 2;
            auto pressed = cellAt(row);
            ASSERT_TRUE(pressed);
            // The expected "name(code)" line is read from the cell before any press, while the
            // list is uncovered.
            pressThroughATick(*quotes, *quotes->refreshTimer(), [&] { return std::shared_ptr<UIView>(cellAt(0)); },
                [&] { return std::shared_ptr<UIView>(cellAt(row)); },
                pressed->m_stockName()->text() + "(" + pressed->m_stockCode()->text() + ")", tickFirst);
        }
        expectRefreshAfterThePeek(*quotes->refreshTimer());
    }
}

TEST_F(PeekOverARefreshingListTest, AMarketRankingLeavesThePeekItsRequest)
{
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    ASSERT_TRUE(ranking->timer()) << "the ranking refreshes by itself";
    ASSERT_GT(ranking->tableView()->rows(), 4);
    // Finds the view under the middle of a row in window coordinates; row 3 gives 55 * 3.5 = 192.5
    // down the content. It is a lookup by position, so it stays right after a refresh.
    auto rowAt = [&](int row) {
        auto content = ranking->tableView()->contentView();
        return harness.keyWindow()->hitTest(content->convertPointToView(CGPointMake(40, 55 * (row + 0.5)), nullptr), nullptr);
    };
    for (bool tickFirst : { false, true }) {
        const int row = tickFirst ? 3 : 2;
        auto pressed = rowAt(row);
        ASSERT_TRUE(pressed);
        auto& rows = *ranking->hqrs();
        // Moves the record set's cursor to the pressed row, since the field reads that follow take
        // the current record. The name line is a copy and does not change when the cursor moves
        // later.
        rows.moveToIndex(row);
        const std::string nameLine = rows.toStringWithFieldName("name").value_or("") + "(" + rows.toStringWithFieldName("code").value_or("") + ")";
        pressThroughATick(*ranking, *ranking->timer(), [&] { return rowAt(0); }, [&] { return rowAt(row); }, nameLine, tickFirst);
    }
    expectRefreshAfterThePeek(*ranking->timer());
}

TEST_F(PeekOverARefreshingListTest, TheWatchListLeavesThePeekItsRequest)
{
    auto* list = dynamic_cast<RMQTZXViewController*>(harness.topScreen());
    ASSERT_TRUE(list) << "the first screen";
    ASSERT_TRUE(list->refreshTimer()) << "the watch list refreshes by itself";
    ValueArray group;
    std::vector<std::string> nameLines;
    for (const auto& i : harness.simulator().market().universe().instruments()) {
        // Takes the first five instruments of markets 1 and 2 that are not of class 2. Both arrays
        // grow together, so a row number finds the entry and its expected name line alike.
        if ((i.market == 1 || i.market == 2) && i.classid != 2 && group.size() < 5) {
            group.push_back(Value(watchListEntry(i.code, i.market, i.classid)));
            nameLines.push_back(i.name + "(" + i.code + ")");
        }
    }
    KAVUserDefoult::standerDefoult().setArray(group, "your stocks");
    // The group was written to the stored defaults and not through the screen, so the list is
    // given a tick to load it before its rows are used.
    toTheTick(*list->refreshTimer());
    loopback_test::settle(harness);
    // The list's own refresh puts new views in its rows: each press finds its row's view as it is then.
    auto rowView = [list](size_t row) -> RowView {
        // Captures by value, because the returned function outlives this call and its row
        // argument.
        return [list, row] {
            const auto& rows = list->tableView()->stockNameAndCodeArray();
            // A row the list does not have gives null, which the on-screen assertions report,
            // where indexing would read past the end.
            return row < rows.size() ? rows[row] : nullptr;
        };
    };
    // The highest row pressed is 3, so at least four must be showing.
    ASSERT_GE(list->tableView()->stockNameAndCodeArray().size(), 4u);
    for (bool tickFirst : { false, true }) {
        const size_t row = tickFirst ? 3 : 2;
        pressThroughATick(*list, *list->refreshTimer(), rowView(0), rowView(row), nameLines[row], tickFirst);
    }
    expectRefreshAfterThePeek(*list->refreshTimer());
}

} // namespace
