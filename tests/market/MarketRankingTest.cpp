// The market ranking and the boards as a user meets them: the ranking's requests, server sort and paging,
// the four board-list requests and their sections, and a board's members paged on the device, all over
// loopback HTTP against the simulator.
#include "market/MarketLists.h"
#include "market/RMQTBKHQViewController.h"
#include "market/RMQTBoardMoreViewController.h"
#include "market/RMQTBoardViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimMarket.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimQuoteFields.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/market/MarketListFixture.h"
#include "tests/support/AppHarness.h"
#include "uikit/RMQTTableView.h"
#include "uikit/RMQTTitleCell.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MarketRankingTest : public MarketListFixture {
protected:
    RMQTBKHQViewController* openRanking()
    {
        harness.simulator().clearRequests();
        openMarketRanking("沪市A股", "2", "3");
        harness.wait(1);
        settle();
        return dynamic_cast<RMQTBKHQViewController*>(harness.topScreen());
    }
    // Lets a pulled strip's 2-second page step run and its request come back.
    void pageStep()
    {
        harness.wait(2.1);
        settle();
    }
    std::string firstCode(const RMQTBKHQViewController& screen)
    {
        screen.hqrs()->moveToIndex(0);
        return screen.hqrs()->toStringWithFieldName("code").value_or("");
    }
    // The stock the opened stock detail shows, as its opening call named it.
    std::vector<std::string> detailNotes() const
    {
        auto* detail = dynamic_cast<const RMQTKLineViewController*>(harness.topScreen());
        if (!detail || !detail->m_myStock)
            return {};
        const KAVStock& stock = *detail->m_myStock;
        return { "initWithKAVStock:" + stock.code() + ":" + stock.name() + ":" + std::to_string(stock.marketID()) };
    }
    void back()
    {
        app->navigationController()->popViewControllerAnimated(false);
        harness.wait(0.5);
        settle();
    }

};

TEST_F(MarketRankingTest, RankingAsksSortedPagesAndKeepsThePageAcrossSortsAndErrors)
{
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    auto first = requestsOf(31000, 12);
    ASSERT_EQ(first.size(), 1u);
    const std::pair<const char*, const char*> expected[] = { { "type", "21" }, { "direct", "1" }, { "offset", "0" }, { "count", "30" },
        { "market", "2" }, { "class", "3" }, { "field", "4|16|21|20|11|13|14|15|17|18|3|1|2" } };
    for (auto [key, value] : expected)
        EXPECT_EQ(first[0].valueOr(key), value) << key;
    EXPECT_EQ(ranking->tableView()->rows(), 30);
    const auto& titles = ranking->tableView()->titleArray();
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles[1], "涨幅");
    EXPECT_EQ(ranking->tableView()->lastSelectedButtonTag(), 2);
    EXPECT_FALSE(harness.screenshot("market-ranking-class").empty());

    // Pull-down on page 0 asks for page 0 again; pull-up asks for offset 30.
    struct Step {
        int position;
        const char* offset;
        int64_t page;
    };
    const Step steps[] = { { 0, "0", 0 }, { 1, "30", 1 }, { 1, "60", 2 } };
    for (const auto& s : steps) {
        harness.simulator().clearRequests();
        ranking->qxwRefreshTableDidTriggerRefresh(s.position);
        EXPECT_TRUE(ranking->reloading());
        pageStep();
        auto asked = requestsOf(31000, 12);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].valueOr("offset"), s.offset);
        EXPECT_EQ(ranking->pageNum(), s.page);
        EXPECT_FALSE(ranking->reloading());
    }

    // A sort keeps the page; the code column always sorts ascending; the name column sorts nothing.
    struct Sort {
        int tag;
        const char* type;
        const char* direct;
    };
    const Sort sorts[] = { { 1, "16", "1" }, { 1, "16", "0" }, { 10, "3", "0" }, { 10, "3", "0" } };
    for (const auto& s : sorts) {
        harness.simulator().clearRequests();
        auto title = s.tag == 10 ? nullptr : ranking->tableView()->topTitlesArray()[size_t(s.tag - 1)];
        if (title)
            ASSERT_TRUE(harness.tap(*title->btnTitleName()));
        else
            ranking->SortByTitle(s.tag, true);
        settle();
        auto asked = requestsOf(31000, 12);
        ASSERT_EQ(asked.size(), 1u) << s.tag;
        EXPECT_EQ(asked[0].valueOr("type"), s.type);
        EXPECT_EQ(asked[0].valueOr("direct"), s.direct);
        EXPECT_EQ(asked[0].valueOr("offset"), "60");
    }
    harness.simulator().clearRequests();
    ranking->SortByTitle(0, true);
    settle();
    EXPECT_TRUE(requestsOf(31000, 12).empty());

    // A failed next page leaves the page state on the page still shown.
    harness.simulator().setHandler(31000, 12, [](const SimRequest&) { return SimReply::error("行情服务暂停"); });
    ranking->qxwRefreshTableDidTriggerRefresh(1);
    pageStep();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "行情服务暂停");
    harness.dismissAlerts();
    EXPECT_EQ(ranking->pageNum(), 2);
    EXPECT_EQ(ranking->offset(), 60);
    EXPECT_FALSE(ranking->reloading());
    EXPECT_EQ(ranking->tableView()->rows(), 30);
}

TEST_F(MarketRankingTest, TimerRefreshKeepsTheListWhereTheFingerLeftIt)
{
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time wifi");
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time 2g/3g/4g");
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->tableView()->rows(), 30);
    auto& list = *ranking->tableView()->contentView();
    harness.dragBy(list, 0, -300, false);
    const CGPoint scrolled = list.contentOffset();
    ASSERT_GT(scrolled.y, 200);

    for (int tick = 0; tick < 2; ++tick) {
        harness.simulator().clearRequests();
        harness.wait(5.6);
        settle();
        auto asked = requestsOf(31000, 12);
        ASSERT_EQ(asked.size(), 1u) << "tick " << tick;
        EXPECT_EQ(asked[0].valueOr("offset"), "0");
        EXPECT_EQ(ranking->tableView()->rows(), 30);
        EXPECT_EQ(list.contentOffset().y, scrolled.y) << "tick " << tick;
    }
    EXPECT_FALSE(harness.screenshot("market-ranking-after-refresh").empty());
}

// The user's place through the ranking's loads: a timer refresh keeps the rows and keeps the columns where
// the titles were dragged, with the titles over them; a sort shows the new order from its first row and
// a page step its page, both keeping the columns sideways.
TEST_F(MarketRankingTest, RefreshesKeepThePlaceSortsAndPageStepsStartAtTheTop)
{
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time wifi");
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time 2g/3g/4g");
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    auto& grid = *ranking->tableView();
    auto& rows = *grid.contentView();
    auto& titles = *grid.topTitleView();
    auto& columns = *grid.dataTableView();
    harness.dragBy(rows, 0, -300, false);
    harness.dragBy(titles, -150, 0, false);
    const double down = rows.contentOffset().y;
    const double sideways = titles.contentOffset().x;
    ASSERT_GT(down, 200);
    ASSERT_GT(sideways, 50);
    ASSERT_EQ(columns.contentOffset().x, sideways);

    harness.simulator().clearRequests();
    harness.wait(5.6);
    settle();
    ASSERT_EQ(requestsOf(31000, 12).size(), 1u);
    EXPECT_EQ(rows.contentOffset().y, down);
    EXPECT_EQ(columns.contentOffset().x, sideways);
    EXPECT_EQ(titles.contentOffset().x, sideways);

    // The title that stands in the middle of the screen now.
    std::shared_ptr<RMQTTitleCell> shownTitle;
    for (auto& title : grid.topTitlesArray())
        if (std::abs(AppHarness::screenCentre(*title).x - 200) < title->bounds().size.width / 2)
            shownTitle = title;
    ASSERT_TRUE(shownTitle);
    harness.simulator().clearRequests();
    ASSERT_TRUE(harness.tap(*shownTitle->btnTitleName()));
    settle();
    ASSERT_EQ(requestsOf(31000, 12).size(), 1u);
    EXPECT_EQ(rows.contentOffset().y, 0) << "a new order shows from its first row";
    EXPECT_EQ(columns.contentOffset().x, sideways);
    EXPECT_EQ(titles.contentOffset().x, sideways);

    harness.dragBy(rows, 0, -300, false);
    ASSERT_GT(rows.contentOffset().y, 200);
    ranking->qxwRefreshTableDidTriggerRefresh(1);
    pageStep();
    EXPECT_EQ(ranking->pageNum(), 1);
    EXPECT_EQ(rows.contentOffset().y, 0);
    EXPECT_EQ(columns.contentOffset().x, sideways);
}

// A timer refresh answered between the pull and the page's own request shows the page before where the
// user has it; the page, when it comes, shows from its first row all the same.
TEST_F(MarketRankingTest, APageStepShowsItsPageFromTheTopThoughARefreshCameBetween)
{
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time wifi");
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time 2g/3g/4g");
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    auto& rows = *ranking->tableView()->contentView();
    // Steps of the clock until the timer's next refresh has been asked and answered.
    auto untilARefresh = [&](double atMost) {
        harness.simulator().clearRequests();
        // Whole tenths, so the clock never passes `atMost` (adding up 0.1 would reach 2.0 for 1.9); each step's
        // requests are answered before the next, so the refresh is seen at the step that sent it however slow
        // the machine (the drag that follows takes 0.36 s of the clock and must end before the page step).
        for (int tenths = 0; tenths < int(atMost * 10 + 0.5) && requestsOf(31000, 12).empty(); ++tenths) {
            harness.wait(0.1);
            settle();
        }
        return requestsOf(31000, 12);
    };
    ASSERT_EQ(untilARefresh(6).size(), 1u);
    // Pulled 1.5 s before the next refresh: the page is asked for 2 s after the pull.
    harness.wait(3.5);
    ranking->qxwRefreshTableDidTriggerRefresh(1);
    auto asked = untilARefresh(1.9);
    ASSERT_EQ(asked.size(), 1u) << "the timer's refresh of page 0";
    EXPECT_EQ(asked[0].valueOr("offset"), "0");
    harness.simulator().clearRequests();
    harness.dragBy(rows, 0, -300, false);
    const double down = rows.contentOffset().y;
    ASSERT_GT(down, 200);
    harness.wait(1);
    settle();
    asked = requestsOf(31000, 12);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].valueOr("offset"), "30");
    EXPECT_EQ(ranking->pageNum(), 1);
    EXPECT_EQ(rows.contentOffset().y, 0);
}

// A finger that goes down on a row just before a timer refresh and lifts after it opens the stock the row
// under it shows by then (here the refresh moved the stocks up by one).
TEST_F(MarketRankingTest, ATapAcrossARefreshOpensTheStockUnderTheFinger)
{
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time wifi");
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time 2g/3g/4g");
    auto replies = std::make_shared<int>(0);
    harness.simulator().setHandler(31000, 12, [replies](const SimRequest&) {
        const std::vector<std::pair<std::string, std::string>> stocks { { "浦发银行", "600000" }, { "白云机场", "600004" },
            { "东风汽车", "600006" }, { "中国国贸", "600007" } };
        RecordSetWriter set = quoteListSet();
        auto price = quotePrice;
        const size_t shift = (*replies)++ > 0 ? 1 : 0;
        for (size_t i = 0; i + shift < stocks.size(); ++i) {
            const auto& [name, code] = stocks[i + shift];
            set.addRecord({ Value(name), price(10), price(1), price(0.1), price(9.9), price(10), price(10), price(9.8), price(1000),
                price(10000), Value(code), Value(int64_t(2)), Value(int64_t(3)) });
        }
        return SimReply({ set });
    });
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    auto& grid = *ranking->tableView();
    ASSERT_EQ(grid.firstColumnTexts(1), (std::vector<std::string> { "白云机场", "600004" }));

    auto& touches = UIApplication::sharedApplication();
    constexpr int kFinger = 71;
    const CGPoint onRow1 = CGPointMake(200, AppHarness::screenCentre(*grid.showRow(1).title).y);
    const int before = *replies;
    ASSERT_TRUE(touches.sendTouch(kFinger, UITouchPhase::Began, onRow1));
    harness.wait(5.6);
    settle();
    ASSERT_GT(*replies, before) << "the refresh came while the finger was down";
    ASSERT_EQ(grid.firstColumnTexts(1), (std::vector<std::string> { "东风汽车", "600006" }));
    touches.sendTouch(kFinger, UITouchPhase::Ended, onRow1);
    harness.wait(1);
    EXPECT_EQ(detailNotes(), (std::vector<std::string> { "initWithKAVStock:600006:东风汽车:2" }));
}

// 沪深A股 as a finger meets it: a quick sideways flick over the data columns (in one move or a few fast
// ones) opens nothing, a tap that stops a sideways or an upward glide only stops it, and a plain tap
// opens the stock of the row under the finger.
TEST_F(MarketRankingTest, AFlickOrATapOnAGlideOpensNoStockAPlainTapDoes)
{
    harness.simulator().clearRequests();
    openMarketRanking("沪深A股", "1|2", "3");
    harness.wait(1);
    settle();
    auto* ranking = dynamic_cast<RMQTBKHQViewController*>(harness.topScreen());
    ASSERT_TRUE(ranking);
    ASSERT_FALSE(requestsOf(31000, 12).empty());
    auto& grid = *ranking->tableView();
    ASSERT_GE(grid.rows(), 20);
    auto& columns = *grid.dataTableView();
    auto& rows = *grid.contentView();
    const CGPoint onData = CGPointMake(220, AppHarness::screenCentre(*grid.showRow(3).title).y);
    auto nothingOpened = [&] { return harness.topScreen() == ranking && detailNotes().empty(); };

    for (int moves : { 1, 3 }) {
        SCOPED_TRACE(moves);
        harness.flick(onData, -90, 2, moves, 0.008);
        harness.wait(3);
        settle();
        EXPECT_TRUE(nothingOpened());
    }
    EXPECT_GT(columns.contentOffset().x, 0) << "the fast flick scrolled the columns";

    struct Glide {
        const char* what;
        UIScrollView& view;
        double dx, dy;
    };
    for (const Glide& g : { Glide { "sideways", columns, 120, 0 }, Glide { "upward", rows, 0, -150 } }) {
        SCOPED_TRACE(g.what);
        harness.flick(CGPointMake(g.dx > 0 ? 110 : 220, g.dy < 0 ? 450 : onData.y), g.dx, g.dy);
        harness.wait(0.05);
        ASSERT_TRUE(g.view.isDecelerating());
        ASSERT_TRUE(harness.tapAt(onData));
        EXPECT_FALSE(g.view.isDecelerating()) << "the tap stops the glide";
        harness.wait(1);
        settle();
        EXPECT_TRUE(nothingOpened());
    }

    const int under = int(std::floor(rows.convertPointFromView(onData, nullptr).y / RMQTTableView::kRowHeight));
    const auto stock = grid.firstColumnTexts(under);
    ASSERT_EQ(stock.size(), 2u);
    ASSERT_TRUE(harness.tapAt(onData));
    harness.wait(1);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTKLineViewController");
    ASSERT_EQ(detailNotes().size(), 1u);
    EXPECT_EQ(detailNotes()[0].rfind("initWithKAVStock:" + stock[1] + ":" + stock[0] + ":", 0), 0u) << detailNotes()[0];
}

TEST_F(MarketRankingTest, RankingTapOpensTheRowsStockOnceAndZeroPricesAreGrey)
{
    // One record with a zero open and high above a previous close that differs.
    harness.simulator().setHandler(31000, 12, [](const SimRequest&) {
        RecordSetWriter set = quoteListSet();
        auto price = quotePrice;
        set.addRecord({ Value(std::string("浦发银行")), price(10.50), price(-1.20), price(-0.13), price(10.63), price(0), price(0), price(10.40),
            price(1000), price(10500), Value(std::string("600000")), Value(int64_t(2)), Value(int64_t(3)) });
        return SimReply({ set });
    });
    auto* ranking = openRanking();
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->tableView()->rows(), 1);
    const auto& grid = *ranking->tableView();
    ASSERT_GE(grid.dataColumnCount(), 7);
    // The first value column shows its colour as background, the others as text colour.
    auto image = [&](int column) {
        auto look = grid.cellLook(0, column).value();
        return (column == 1 ? look.backgroundColor : look.textColor).patternImageName();
    };
    EXPECT_EQ(grid.cellText(0, 1), "-1.20%");
    EXPECT_EQ(image(0), "stocklist_bg_green"); // latest below the close
    EXPECT_EQ(image(1), "stocklist_bg_green"); // fall
    EXPECT_EQ(image(4), "stocklist_bg_grey");  // zero open
    EXPECT_EQ(image(5), "stocklist_bg_grey");  // zero high
    EXPECT_EQ(image(6), "stocklist_bg_green"); // low below the close

    ranking->clickAtIndex(*ranking->tableView(), 0);
    harness.wait(1);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTKLineViewController");
    EXPECT_EQ(detailNotes(), (std::vector<std::string> { "initWithKAVStock:600000:浦发银行:2" }));
    // With the stock detail on the stack a second tap opens nothing.
    const size_t depth = app->navigationController()->viewControllers().size();
    ranking->clickAtIndex(*ranking->tableView(), 0);
    harness.wait(1);
    EXPECT_EQ(app->navigationController()->viewControllers().size(), depth);
}

TEST_F(MarketRankingTest, BoardListAsksFourCategoriesInOrderAndExpandsASection)
{
    // Two boards of one name in the concept list give one row that opens the later id.
    harness.simulator().setHandler(501, 26, [](const SimRequest& r) {
        RecordSetWriter set;
        set.addColumn(ColumnType::Text, "bkid", "板块代码").addColumn(ColumnType::UnicodeText, "bkname", "板块名称");
        const std::string category = r.parameters.valueOr("bklb");
        set.addRecord({ Value(category + "1"), Value(std::string("板块") + category) });
        if (category == "5000")
            set.addRecord({ Value(std::string("5009")), Value(std::string("板块5000")) });
        set.addRecord({ Value(category + "2"), Value(std::string("另一") + category) });
        return SimReply({ set });
    });
    harness.simulator().clearRequests();
    pushControllerOnMainNavigation(ShellScreens::make("RMQTBoardViewController"));
    harness.wait(1);
    settle();
    auto* boards = dynamic_cast<RMQTBoardViewController*>(harness.topScreen());
    ASSERT_TRUE(boards);
    std::vector<std::string> order;
    for (auto& p : requestsOf(501, 26))
        order.push_back(p.valueOr("bklb"));
    EXPECT_EQ(order, (std::vector<std::string> { "3000", "5000", "1000", "2000" }));
    for (const char* title : { "指数板块", "概念板块", "行业板块", "地区板块" })
        EXPECT_TRUE(harness.findLabel(title)) << title;
    auto& table = *boards->tableView();
    EXPECT_EQ(table.numberOfRowsInSection(1), 0);
    auto arrowNamed = [&](const std::string& name) {
        for (auto& view : harness.findViews<UIImageView>())
            if (view->image() && view->image()->isNamed(name) && AppHarness::isOnScreen(*view))
                return true;
        return false;
    };
    EXPECT_FALSE(arrowNamed("arrow_expanded"));
    ASSERT_TRUE(harness.tap(*harness.findLabel("概念板块")));
    harness.runUntilIdle();
    EXPECT_TRUE(boards->sectionExpanded(1));
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_TRUE(arrowNamed("arrow_expanded"));
    EXPECT_TRUE(arrowNamed("jy_fk_jt"));
    EXPECT_FALSE(harness.screenshot("market-board-list").empty());

    auto row = harness.findLabel("板块5000");
    ASSERT_TRUE(row);
    ASSERT_TRUE(harness.tap(*row));
    harness.wait(1);
    settle();
    EXPECT_EQ(boards->subBlockId(), "5009");
    auto* members = dynamic_cast<RMQTBoardMoreViewController*>(harness.topScreen());
    ASSERT_TRUE(members);
    EXPECT_EQ(members->title(), "板块5000");
}

TEST_F(MarketRankingTest, BoardMembersArePagedByTwentyOnTheDevice)
{
    const auto& universe = harness.simulator().market().universe();
    std::vector<const SimInstrument*> stocks;
    for (const auto& i : universe.instruments())
        if ((i.market == 1 || i.market == 2) && i.classid != 2 && stocks.size() < 45)
            stocks.push_back(&i);
    ASSERT_EQ(stocks.size(), 45u);
    harness.simulator().setHandler(501, 27, [stocks](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(ColumnType::Text, "bkid").addColumn(ColumnType::Text, "code", "代码").addColumn(ColumnType::Int32, "exchid", "市场");
        for (auto* s : stocks)
            set.addRecord({ Value(std::string("1001")), Value(s->code), Value(int64_t(s->market)) });
        return SimReply({ set });
    });
    auto screen = std::make_shared<RMQTBoardMoreViewController>();
    screen->setM_subBlockId("1001");
    screen->setTitle("银行");
    harness.simulator().clearRequests();
    pushControllerOnMainNavigation(screen);
    harness.wait(1);
    settle();
    auto members = requestsOf(501, 27);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].valueOr("bklb"), "1001");
    EXPECT_EQ(members[0].valueOr("page"), "0");
    auto quotes = requestsOf(31000, 4);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0].valueOr("code").substr(0, stocks[0]->code.size() + 2), stocks[0]->code + "." + std::to_string(stocks[0]->market));
    EXPECT_EQ(quotes[0].valueOr("field"), "4|16|21|20|11|13|14|15|17|18|3|1|2");
    EXPECT_EQ(screen->step(), 2);
    EXPECT_EQ(screen->tableView()->rows(), 20);

    // Pages of 20, 20 and 5; no request for a page; pull-up on the last page only ends the pull.
    harness.simulator().clearRequests();
    const int pageRows[] = { 20, 5, 5 };
    for (int rows : pageRows) {
        screen->qxwRefreshTableDidTriggerRefresh(1);
        harness.wait(2.1);
        harness.runUntilIdle();
        EXPECT_EQ(screen->tableView()->rows(), rows);
        EXPECT_FALSE(screen->reloading());
    }
    EXPECT_EQ(screen->indexStartValue(), 40);
    screen->qxwRefreshTableDidTriggerRefresh(0);
    harness.wait(2.1);
    harness.runUntilIdle();
    EXPECT_EQ(screen->indexStartValue(), 20);
    EXPECT_TRUE(requestsOf(501, 27).empty());
    EXPECT_FALSE(harness.screenshot("market-board-members").empty());

    // The third row of the second page is the 23rd stock.
    screen->clickAtIndex(*screen->tableView(), 2);
    harness.wait(1);
    auto notes = detailNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("initWithKAVStock:" + stocks[22]->code + ":", 0), 0u) << notes[0];
}

TEST_F(MarketRankingTest, EmptyBoardShowsNoDataOnEveryRefresh)
{
    harness.simulator().setHandler(501, 27, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(ColumnType::Text, "bkid").addColumn(ColumnType::Text, "code").addColumn(ColumnType::Int32, "exchid");
        return SimReply({ set });
    });
    auto screen = std::make_shared<RMQTBoardMoreViewController>();
    screen->setM_subBlockId("1999");
    harness.simulator().clearRequests();
    pushControllerOnMainNavigation(screen);
    harness.wait(0.5);
    settle();
    EXPECT_TRUE(harness.findLabel("没有数据"));
    EXPECT_EQ(screen->step(), 1);
    EXPECT_TRUE(requestsOf(31000, 4).empty());
    harness.wait(1.5);
    EXPECT_FALSE(harness.findLabel("没有数据"));
    screen->makeRequest();
    harness.wait(0.2);
    settle();
    EXPECT_GE(requestsOf(501, 27).size(), 2u);
    EXPECT_TRUE(harness.findLabel("没有数据"));
}

}
