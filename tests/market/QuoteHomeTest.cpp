// The quote home: the market pages' request sequence and caches, the more panel, the global page, the
// index tiles, the full ranking list and the refresh timer, against the simulator.
#include "market/RMQTBKHQViewController.h"
#include "market/RMQTGlobalMarketViewController.h"
#include "market/RMQTHQMoreView.h"
#include "market/RMQTHQViewController.h"
#include "market/RMQTHSView.h"
#include "market/RMQTIndexLabelView.h"
#include "market/RMQTIndexTableViewCell.h"
#include "market/RMQTNewGlobalView.h"
#include "market/RMQTNewListViewController.h"
#include "market/RMQTNewMoreViewController.h"
#include "market/RMQTNewTableViewCell.h"
#include "market/RMQTZSViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVParamter.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "platform/graphics/UIImage.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "platform/services/DrawerController.h"
#include "shell/KAVPlaceholderViewController.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "shell/RMQTMainMenuViewController.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimMarket.h"
#include "sim/SimQuoteFields.h"
#include "tests/support/AppHarness.h"
#include "uikit/RMQTMyRefreshControl.h"
#include "uikit/RMQTNewTitleMenuView.h"

#include <gtest/gtest.h>

namespace {

// One scripted quote record.
struct Quote {
    const char* code;
    const char* name;
    int exchid;
    int classid;
    double zrsp;
    double zjcj;
    double zdf;
    double hsl { 1.5 };
    double zhf { 2.25 };
    int precision { 2 };
};

// A quote set with the fields the quote home asks for (1|2|3|4|11|16|20|21|22|27) and "precision".
RecordSetWriter quoteSet(const std::vector<Quote>& quotes)
{
    RecordSetWriter set;
    const int ids[] = { 1, 2, 3, 4, 11, 16, 20, 21, 22, 27 };
    for (int id : ids) {
        auto c = SimQuoteFields::column(id);
        set.addColumn(c.type, c.name, c.title);
    }
    set.addColumn(4, "precision");
    for (const auto& q : quotes) {
        set.addRecord({ Value(int64_t(q.exchid)), Value(int64_t(q.classid)), Value(std::string(q.code)), Value(std::string(q.name)),
            Value(SimQuoteFields::fixedWire(q.zrsp, q.precision)), Value(SimQuoteFields::fixedWire(q.zjcj, q.precision)),
            Value(SimQuoteFields::fixedWire(q.zjcj - q.zrsp, q.precision)), Value(SimQuoteFields::fixedWire(q.zdf, 2)),
            Value(SimQuoteFields::fixedWire(q.zhf, 2)), Value(SimQuoteFields::fixedWire(q.hsl, 2)), Value(int64_t(q.precision)) });
    }
    return set;
}

class QuoteHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        // The stock detail's newcomer guide would cover the window after the first opening.
        KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    }
    // Opens the quote home from the drawer, as a person does, and waits for its first refresh.
    RMQTHQViewController* openHome()
    {
        app->drawerController()->openDrawerSide(DrawerSide::Left, false);
        harness.runUntilIdle();
        harness.simulator().clearRequests();
        EXPECT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(1)));
        harness.wait(1);
        quiet();
        return home();
    }
    RMQTHQViewController* home() const { return dynamic_cast<RMQTHQViewController*>(harness.topScreen()); }
    bool quiet()
    {
        return harness.waitForReplies();
    }
    void tapTab(int index)
    {
        ASSERT_TRUE(harness.tap(*home()->titleMenuView()->titleButton(index)));
        harness.wait(0.5);
        quiet();
    }
    // The quote requests received ("4" or "12" and the request's parameters); a screen pushed over the home
    // (the K-line screen's own trend refresh, 31000/1) asks other functions.
    std::vector<std::pair<int, SimParameters>> quoteRequests()
    {
        std::vector<std::pair<int, SimParameters>> list;
        for (auto& r : harness.simulator().requests())
            if (r.function.mainFunction == 31000 && (r.function.subFunction == 4 || r.function.subFunction == 12))
                list.emplace_back(r.function.subFunction, r.parameters);
        return list;
    }
    // A cached reply body of the configuration; nothing without that entry.
    std::optional<Bytes> cached(const std::string& key, const std::string& sub) const
    {
        auto config = KAVUIFactory::GetCfg().value_or(ValueDictionary());
        auto entry = config.dictionaryForKey(key);
        const Bytes* data = entry ? (*entry)[sub].data() : nullptr;
        return data ? std::optional<Bytes>(*data) : std::nullopt;
    }
    std::string topClass() const { return AppHarness::className(harness.topScreen()); }
    // The "更多" button of a ranking section of a market page (the first by default), scrolled into view.
    std::shared_ptr<UIButton> moreButton(int section, int64_t page = 0)
    {
        auto table = home()->marketPage(page)->tableView();
        table->setContentOffset(CGPointMake(0, table->rectForHeaderInSection(section).origin.y));
        harness.runUntilIdle();
        std::shared_ptr<UIButton> more;
        for (auto& view : table->headerViewForSection(section)->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(view))
                more = button;
        return more;
    }
    // The full ranking that "更多" of a ranking section opens, once its first reply is in.
    RMQTNewMoreViewController* openMore(int section, int64_t page = 0)
    {
        auto more = moreButton(section, page);
        EXPECT_TRUE(more);
        if (!more || !harness.tap(*more))
            return nullptr;
        harness.wait(1);
        quiet();
        return dynamic_cast<RMQTNewMoreViewController*>(harness.topScreen());
    }
    // What the opened screen was told: a placeholder's messages, the stock a stock detail was opened on, or
    // the market and class a ranking was opened for.
    std::vector<std::string> notes() const
    {
        if (auto* detail = dynamic_cast<const RMQTKLineViewController*>(harness.topScreen()); detail && detail->m_myStock) {
            const KAVStock& stock = *detail->m_myStock;
            return { "initWithKAVStock:" + stock.code() + ":" + stock.name() + ":" + std::to_string(stock.marketID()) };
        }
        // The market ranking is reported as the values its opener set.
        if (auto ranking = dynamic_cast<const RMQTBKHQViewController*>(harness.topScreen()))
            return { "setM_selectedMarket:" + ranking->selectedMarket(), "setM_selectedType:" + ranking->selectedType() };
        auto placeholder = dynamic_cast<const KAVPlaceholderViewController*>(harness.topScreen());
        return placeholder ? placeholder->receivedMessages() : std::vector<std::string> {};
    }
    void back()
    {
        app->navigationController()->popViewControllerAnimated(false);
        harness.wait(0.5);
        quiet();
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

const std::string kFields = "1|2|3|4|11|16|20|21|22|27|";

TEST_F(QuoteHomeTest, EachMarketPageSendsItsRequestsAndKeepsItsOwnCache)
{
    ASSERT_TRUE(openHome());
    EXPECT_EQ(home()->title(), "行情");
    struct Case {
        int tab;
        const char* indexCodes; // null: the page sends only its ranking
        const char* market;
        const char* klass;
        size_t sections;
    };
    const Case cases[] = {
        { 0, "000001.2|399001.1|399006.1", "1|2", "3", 5 },
        { 1, nullptr, "6", "0", 4 },
        { 2, "HSI.3|HSCEI.3|HSCACI.3", "3", "108", 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        if (c.tab != 0) {
            harness.simulator().clearRequests();
            tapTab(c.tab);
        }
        auto requests = quoteRequests();
        ASSERT_EQ(requests.size(), c.indexCodes ? 2u : 1u);
        if (c.indexCodes) {
            EXPECT_EQ(requests[0].first, 4);
            EXPECT_EQ(requests[0].second.valueOr("code"), c.indexCodes);
            EXPECT_EQ(requests[0].second.valueOr("field"), kFields);
        }
        const auto& ranking = requests.back().second;
        EXPECT_EQ(requests.back().first, 12);
        EXPECT_EQ(ranking.valueOr("market"), c.market);
        EXPECT_EQ(ranking.valueOr("class"), c.klass);
        EXPECT_EQ(ranking.valueOr("count"), "10");
        EXPECT_EQ(ranking.valueOr("field"), kFields);
        EXPECT_FALSE(ranking.contains("type"));

        auto page = home()->marketPage(c.tab);
        EXPECT_EQ(page->tableView()->numberOfSections(), int(c.sections));
        // The four lists arrive in one reply; each section shows ten rows.
        for (int section = 1; section < int(c.sections); ++section)
            EXPECT_EQ(page->tableView()->numberOfRowsInSection(section), 10) << section;
        EXPECT_EQ(page->m_arrayIndex().size(), c.indexCodes ? 3u : 0u);
        EXPECT_EQ(page->tableView()->rectForRowAtIndexPath({ 0, 0 }).size.height, c.indexCodes ? 80 : 0.000001);
        EXPECT_FALSE(harness.screenshot("quote-home-page-" + std::to_string(c.tab)).empty());
    }
    // Leaving page 2 saved it; every page left kept only its own replies: the connect page never asks for
    // index quotes, and its cache says so.
    tapTab(0);
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        auto key = RMQTHQViewController::cacheKeyOfPage(page);
        ASSERT_TRUE(cached(key, "bangdan"));
        EXPECT_FALSE(cached(key, "bangdan")->empty());
        EXPECT_EQ(cached(key, "zhishu")->empty(), page == 1);
    }
    // 全球 and the more panel send nothing.
    for (int tab : { 3, 4 }) {
        harness.simulator().clearRequests();
        tapTab(tab);
        EXPECT_TRUE(quoteRequests().empty()) << tab;
    }
    EXPECT_FALSE(harness.screenshot("quote-home-more-panel").empty());
}

TEST_F(QuoteHomeTest, CachedRepliesShowAtOnceOnTheNextQuoteHome)
{
    ASSERT_TRUE(openHome());
    // The next quote home shows page 0 from the cache before any reply comes back.
    harness.simulator().addFault(SimFault::delayed(3, 10));
    app->drawerController()->openDrawerSide(DrawerSide::Left, false);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(1)));
    harness.runUntilIdle();
    ASSERT_TRUE(home());
    auto page = home()->marketPage(0);
    EXPECT_EQ(page->m_arrayIndex().size(), 3u);
    EXPECT_EQ(page->list(1).size(), 10u);
    harness.simulator().clearFaults();
}

TEST_F(QuoteHomeTest, MorePanelOpensCategoriesByTheirQuoteSettingPositions)
{
    ASSERT_TRUE(openHome());
    struct Case {
        const char* button;
        const char* title;
        const char* market;
        const char* klass;
    };
    // The simulator's settings: markets 1|2 沪深, 1 深市, 2 沪市, 3 港股; classes 1 指数, 3 A股, 4 B股, ..., 11 创业板.
    const Case cases[] = {
        { "沪深A股", "沪深A股", "1|2", "3" }, { "沪市A股", "沪市A股", "2", "3" }, { "深市A股", "深市A股", "1", "3" },
        { "沪深B股", "沪深B股", "1|2", "4" }, { "沪市B股", "沪市B股", "2", "4" }, { "深市B股", "深市B股", "1", "4" },
        { "创业板", "创业板", "1", "11" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The panel stays open under the screens it opens.
        if (!home()->isMoreSelected())
            tapTab(4);
        ASSERT_TRUE(home()->isMoreSelected());
        auto button = harness.findButton(c.button);
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        harness.wait(1);
        EXPECT_EQ(topClass(), "RMQTBKHQViewController");
        EXPECT_EQ(harness.topScreen()->title(), c.title);
        EXPECT_EQ(notes(), (std::vector<std::string> { std::string("setM_selectedMarket:") + c.market, std::string("setM_selectedType:") + c.klass }));
        back();
    }
    // The other buttons: the boards and the three category lists.
    ASSERT_TRUE(harness.tap(*harness.findButton("板块")));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTBoardViewController");
    back();
    const char* lists[] = { "指数", "基金", "债券" };
    for (int type = 0; type < 3; ++type) {
        ASSERT_TRUE(harness.tap(*harness.findButton(lists[type])));
        harness.wait(1);
        auto list = dynamic_cast<RMQTNewListViewController*>(harness.topScreen());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->title(), lists[type]);
        EXPECT_EQ(list->rowTitles().size(), type == 1 ? 4u : 3u);
        if (type == 1) {
            EXPECT_FALSE(harness.screenshot("quote-home-fund-categories").empty());
        }
        back();
    }

    // Over page 1, "更多+" again closes the panel, keeps the page and asks for nothing.
    tapTab(4);
    EXPECT_FALSE(home()->isMoreSelected());
    tapTab(1);
    tapTab(4);
    EXPECT_EQ(home()->lastPageIndex(), 1);
    harness.simulator().clearRequests();
    tapTab(4);
    EXPECT_FALSE(home()->isMoreSelected());
    EXPECT_EQ(home()->m_iPageIndex(), 1);
    EXPECT_TRUE(quoteRequests().empty());
    // A tap below the grid closes it too.
    tapTab(4);
    const CGRect grid = home()->moreView()->listView()->frame();
    ASSERT_TRUE(harness.tapAt(home()->moreView()->convertPointToView(CGPointMake(100, grid.size.height + 100), nullptr)));
    harness.wait(0.5);
    EXPECT_FALSE(home()->isMoreSelected());
}

// On 全球 the more panel opened and closed every way a person does it: once closed it leaves nothing drawn,
// and the page shows just what it showed before the panel ever opened.
TEST_F(QuoteHomeTest, TheMorePanelLeavesNothingDrawnOnceClosed)
{
    ASSERT_TRUE(openHome());
    tapTab(3);
    ASSERT_EQ(home()->m_iPageIndex(), 3);
    const CGRect pager = home()->pager()->convertRectToView(home()->pager()->bounds(), nullptr);
    auto page = [&] {
        auto shot = ScreenRenderer::render();
        std::vector<RGBA8> pixels;
        for (int y = int(pager.origin.y * 2); y < int(CGRectGetMaxY(pager) * 2); ++y)
            for (int x = 0; x < int(pager.size.width * 2); ++x)
                pixels.push_back(shot->pixel(x, y));
        return pixels;
    };
    const auto before = page();

    // A swipe past the last page opens the panel and the next swipe closes it.
    auto swipe = [&] {
        harness.dragFrom(CGPointMake(200, pager.origin.y + 150), -120, 0);
        harness.wait(0.5);
    };
    auto moreTab = [&] { tapTab(4); };
    auto tapBelowButtons = [&] {
        const CGRect grid = home()->moreView()->listView()->frame();
        ASSERT_TRUE(harness.tapAt(home()->moreView()->convertPointToView(CGPointMake(100, CGRectGetMaxY(grid) + 100), nullptr)));
        harness.wait(0.5);
    };
    auto backFromBoards = [&] {
        ASSERT_TRUE(harness.tap(*harness.findButton("板块")));
        harness.wait(1);
        ASSERT_EQ(topClass(), "RMQTBoardViewController");
        back();
        swipe();
    };
    struct Way {
        const char* name;
        std::function<void()> open, close;
    } ways[] = {
        { "swipe, swipe", swipe, swipe },
        { "更多+, 更多+", moreTab, moreTab },
        { "swipe, a tap below the buttons", swipe, tapBelowButtons },
        { "更多+, 板块 and back, swipe", moreTab, backFromBoards },
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            way.open();
            ASSERT_TRUE(home()->isMoreSelected());
            if (round == 0 && &way == &ways[0])
                harness.screenshot("quote-home-more-panel-over-global");
            way.close();
            ASSERT_FALSE(home()->isMoreSelected());
            ASSERT_EQ(home()->m_iPageIndex(), 3);
            EXPECT_TRUE(page() == before) << "the closed panel still shows";
        }
    }
    harness.screenshot("quote-home-global-after-the-panel");
}

TEST_F(QuoteHomeTest, CategoryListOpensRankingsOfItsClass)
{
    ASSERT_TRUE(openHome());
    tapTab(4);
    ASSERT_TRUE(harness.tap(*harness.findButton("基金")));
    harness.wait(1);
    auto list = dynamic_cast<RMQTNewListViewController*>(harness.topScreen());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->selectedStockType(), "5");
    struct Case {
        int row;
        const char* className;
        const char* title;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        { 0, "RMQTBKHQViewController", "沪深基金", { "setM_selectedMarket:1|2", "setM_selectedType:5" } },
        { 1, "RMQTBKHQViewController", "沪市基金", { "setM_selectedMarket:2", "setM_selectedType:5" } },
        { 2, "RMQTBKHQViewController", "深市基金", { "setM_selectedMarket:1", "setM_selectedType:5" } },
        { 3, "RMQTJJSCViewController", "开放式基金", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto cell = list->tableView()->cellForRowAtIndexPath({ 0, c.row });
        ASSERT_TRUE(cell);
        ASSERT_TRUE(harness.tap(*cell));
        harness.wait(1);
        EXPECT_EQ(topClass(), c.className);
        EXPECT_EQ(harness.topScreen()->title(), c.title);
        EXPECT_EQ(notes(), c.notes);
        back();
    }
}

TEST_F(QuoteHomeTest, ShortQuoteSettingsMakeTapsDoNothing)
{
    // A configuration with two markets and three classes: the categories that need more open nothing.
    KAVParamter::shareParamter().setDictionary({ { "market", Value("1|2^沪深#1^深市") }, { "type", Value("1^指数#3^A股#4^B股") } },
        "commomdSettingForHQ");
    ASSERT_TRUE(openHome());
    const struct {
        const char* button;
        bool opens;
    } cases[] = { { "沪深A股", true }, { "深市B股", true }, { "沪市A股", false }, { "创业板", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        if (!home()->isMoreSelected())
            tapTab(4);
        ASSERT_TRUE(harness.tap(*harness.findButton(c.button)));
        harness.wait(1);
        EXPECT_EQ(topClass(), c.opens ? "RMQTBKHQViewController" : "RMQTHQViewController");
        if (c.opens)
            back();
    }
    // Without quote settings the panel tells the user once, when it is built.
    KAVParamter::shareParamter().removeValueForKey("commomdSettingForHQ");
    app->drawerController()->openDrawerSide(DrawerSide::Left, false);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(1)));
    harness.wait(1);
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "配置错误");
    EXPECT_EQ(alert->message, "请重新请求配置文件");
    harness.dismissAlerts();
}

TEST_F(QuoteHomeTest, GlobalRowsOpenTheRegionListsOfTheServerMenu)
{
    ASSERT_TRUE(openHome());
    tapTab(3);
    auto global = home()->globalView();
    ASSERT_EQ(global->globalSubMenus().size(), 6u);
    EXPECT_EQ(global->tableView()->numberOfRowsInSection(0), 6);
    const char* titles[] = { "沪深指数", "美洲股市", "欧洲股市", "澳洲股市", "亚洲股市", "非洲股市" };
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(global->tableView()->cellForRowAtIndexPath({ 0, row })->textLabel()->text(), titles[row]);
        harness.simulator().clearRequests();
        ASSERT_TRUE(harness.tap(*global->tableView()->cellForRowAtIndexPath({ 0, row })));
        harness.wait(1);
        quiet();
        EXPECT_EQ(topClass(), row == 0 ? "RMQTZSViewController" : "RMQTGlobalMarketViewController");
        EXPECT_EQ(harness.topScreen()->title(), titles[row]);
        auto requests = quoteRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].first, 12);
        if (row == 0) {
            EXPECT_EQ(requests[0].second.valueOr("field"), "4|16|21|20|17|18|11|13|14|15|3|32|1|2");
            auto list = dynamic_cast<RMQTZSViewController*>(harness.topScreen());
            ASSERT_TRUE(list->hqrs());
            EXPECT_EQ(list->tableView()->rows(), list->hqrs()->rowsAffected());
            EXPECT_GT(list->tableView()->rows(), 0);
            EXPECT_FALSE(harness.screenshot("quote-home-region-list").empty());
        } else {
            EXPECT_EQ(requests[0].second.valueOr("region"), std::to_string(row));
            if (row == 1) {
                // Numbers show as the values they stand for, not as their wire integers.
                auto world = dynamic_cast<RMQTGlobalMarketViewController*>(harness.topScreen());
                ASSERT_TRUE(world);
                ASSERT_GT(world->tableView()->dataColumnCount(), 0);
                EXPECT_NE(world->tableView()->cellText(0, 0).find('.'), std::string::npos);
                EXPECT_FALSE(harness.screenshot("quote-home-world-list").empty());
            }
        }
        back();
    }
}

TEST_F(QuoteHomeTest, TilesColourByChangeAndHongKongIndexesNotTradedShowTheirClose)
{
    const std::vector<Quote> indexes = {
        { "HSI", "恒生指数", 3, 2, 20500, 20601.5, 0.5 },
        { "HSCEI", "国企指数", 3, 2, 8600, 8500.25, -1.16 },
        { "HSCACI", "红筹指数", 3, 2, 3700, 0, 0 },
    };
    harness.simulator().setHandler(31000, 4, [&](const SimRequest&) { return SimReply({ quoteSet(indexes) }); });
    ASSERT_TRUE(openHome());
    tapTab(2);
    auto page = home()->marketPage(2);
    auto cell = std::dynamic_pointer_cast<RMQTIndexTableViewCell>(page->tableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    struct Expected {
        const char* latest;
        const char* change;
        const char* percent;
        const char* colour;
        const char* arrow;
    };
    const Expected expected[] = {
        { "20601.50", "101.50", "+0.50%", "stocklist_bg_red", "hk_up" },
        { "8500.25", "-99.75", "-1.16%", "stocklist_bg_green", "hk_down" },
        // Not traded yet: the previous close, unchanged and grey.
        { "3700.00", "0.00", "0.00%", "stocklist_bg_grey", "" },
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto tile = cell->tile(i);
        EXPECT_EQ(tile->labelName()->text(), indexes[i].name);
        EXPECT_EQ(tile->labelLatest()->text(), expected[i].latest);
        EXPECT_EQ(tile->labelRiseOrFall()->text(), expected[i].change);
        EXPECT_EQ(tile->labelRiseOrFallPer()->text(), expected[i].percent);
        EXPECT_TRUE(tile->labelLatest()->textColor().isPatternOfImage(expected[i].colour));
        EXPECT_TRUE(tile->labelRiseOrFallPer()->textColor().isPatternOfImage(expected[i].colour));
        auto image = tile->imageViewArrow()->image();
        EXPECT_EQ(image ? image->name() : "", expected[i].arrow);
        EXPECT_EQ(tile->code(), indexes[i].code);
        EXPECT_EQ(tile->marketID(), 3);
    }
    // A tap on a tile opens that index's detail.
    ASSERT_TRUE(harness.tap(*cell->tile(1)));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTKLineViewController");
    EXPECT_EQ(notes(), std::vector<std::string> { "initWithKAVStock:HSCEI:国企指数:3" });
}

TEST_F(QuoteHomeTest, RankingRowsAndSectionsOfAMarketPage)
{
    const std::vector<Quote> rows = {
        { "00700", "腾讯控股", 3, 108, 200, 201.4, 0.7, 0.31, 1.2, 3 },
        { "00005", "汇丰控股", 3, 108, 50, 50, 0, 0.2, 0.9, 2 },
        { "01398", "工商银行一个很长的名字", 3, 108, 4, 3.9, -2.5, 0.1, 3.1, 3 },
    };
    harness.simulator().setHandler(31000, 12, [&](const SimRequest&) {
        return SimReply({ quoteSet(rows), quoteSet(rows), quoteSet(rows), quoteSet(rows) });
    });
    ASSERT_TRUE(openHome());
    tapTab(2);
    auto page = home()->marketPage(2);
    EXPECT_EQ(page->m_arrayTitle(), (std::vector<std::string> { "指数", "涨幅榜", "跌幅榜", "振幅榜" }));
    struct Expected {
        const char* price;
        const char* change;
        const char* amplitude;
        const char* colour;
    };
    const Expected expected[] = {
        { "201.400", "+0.70%", "1.20%", "stocklist_bg_red" },
        { "50.00", "0.00%", "0.90%", "stocklist_bg_grey" },
        { "3.900", "-2.50%", "3.10%", "stocklist_bg_green" },
    };
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        auto rise = std::dynamic_pointer_cast<RMQTNewTableViewCell>(page->tableView()->cellForRowAtIndexPath({ 1, r }));
        ASSERT_TRUE(rise);
        EXPECT_EQ(rise->m_nowPrice()->text(), expected[r].price);
        EXPECT_EQ(rise->m_changeData()->text(), expected[r].change);
        EXPECT_TRUE(rise->m_nowPrice()->textColor().isPatternOfImage(expected[r].colour));
        EXPECT_TRUE(rise->m_changeData()->backgroundColor()->isPatternOfImage(expected[r].colour));
        EXPECT_EQ(rise->m_changeData()->textColor(), UIColor::whiteColor());
        EXPECT_FALSE(rise->m_stockMarkImage()->isHidden());
        EXPECT_EQ(rise->m_stockMarkImage()->image()->name(), "maket_hk");
        // Section 3 of the Hong Kong page is the amplitude list: grey text on white.
        page->tableView()->scrollToRowAtIndexPath({ 3, r }, UITableViewScrollPosition::Top, false);
        harness.runUntilIdle();
        auto amplitude = std::dynamic_pointer_cast<RMQTNewTableViewCell>(page->tableView()->cellForRowAtIndexPath({ 3, r }));
        ASSERT_TRUE(amplitude);
        EXPECT_EQ(amplitude->m_changeData()->text(), expected[r].amplitude);
        EXPECT_EQ(*amplitude->m_changeData()->backgroundColor(), UIColor::whiteColor());
        EXPECT_TRUE(amplitude->m_changeData()->textColor().isPatternOfImage("stocklist_bg_grey"));
        page->tableView()->setContentOffset(CGPointMake(0, 0));
        harness.runUntilIdle();
    }
    // A one-line name keeps the code at 25, a two-line name moves it to 35.
    auto first = std::dynamic_pointer_cast<RMQTNewTableViewCell>(page->tableView()->cellForRowAtIndexPath({ 1, 0 }));
    auto third = std::dynamic_pointer_cast<RMQTNewTableViewCell>(page->tableView()->cellForRowAtIndexPath({ 1, 2 }));
    EXPECT_EQ(first->m_stockCode()->frame().origin.y, 25);
    EXPECT_EQ(third->m_stockCode()->frame().origin.y, 35);

    // Collapsing a section hides its rows and its "更多" and turns the arrow once; expanding brings them back.
    auto header = page->tableView()->headerViewForSection(2);
    ASSERT_TRUE(header);
    ASSERT_TRUE(harness.tap(*header));
    harness.runUntilIdle();
    EXPECT_FALSE(page->isExpanded(2));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(2), 0);
    header = page->tableView()->headerViewForSection(2);
    bool hasMore = false, rotating = false;
    for (auto& view : header->subviews()) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(view))
            hasMore = true;
        if (auto arrow = std::dynamic_pointer_cast<UIImageView>(view)) {
            EXPECT_EQ(arrow->image()->name(), "jy_fk_jt");
            rotating = arrow->layer().basicAnimations().count("Rotate") == 1;
            if (rotating) {
                EXPECT_EQ(arrow->layer().basicAnimations().at("Rotate").keyPath, "transform.rotation.z");
            }
        }
    }
    EXPECT_FALSE(hasMore);
    EXPECT_TRUE(rotating);
    ASSERT_TRUE(harness.tap(*header));
    harness.runUntilIdle();
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(2), 3);

    // A row opens its stock's detail.
    ASSERT_TRUE(harness.tap(*page->tableView()->cellForRowAtIndexPath({ 2, 0 })));
    harness.wait(1);
    EXPECT_EQ(notes(), std::vector<std::string> { "initWithKAVStock:00700:腾讯控股:3" });
}

TEST_F(QuoteHomeTest, FailedRankingEndsThePullToRefresh)
{
    ASSERT_TRUE(openHome());
    auto page = home()->marketPage(0);
    harness.simulator().addFault(SimFault::errorSet("行情服务暂停", 1, SimFunction { 31000, 12 }));
    // A pull let go past its mark.
    page->refreshControl()->setRefreshState(RMQTRefreshControl::kRefreshing);
    harness.wait(0.5);
    quiet();
    harness.wait(0.5);
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "行情服务暂停");
    harness.dismissAlerts();
    EXPECT_NE(page->refreshControl()->refreshState(), RMQTRefreshControl::kRefreshing);
    // The page keeps its rows.
    EXPECT_EQ(page->list(1).size(), 10u);
}

TEST_F(QuoteHomeTest, TimerRefreshesTheShownPageAndStopsWhenTheScreenLeaves)
{
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time wifi");
    KAVUserDefoult::standerDefoult().setInt(5, "auto refresh wait time 2g/3g/4g");
    ASSERT_TRUE(openHome());
    harness.simulator().clearRequests();
    // 2 seconds to start the timer, one interval to its first tick, half a second to the request.
    harness.wait(2);
    ASSERT_TRUE(home()->refreshTimer());
    EXPECT_TRUE(quoteRequests().empty());
    harness.wait(5.5);
    quiet();
    auto requests = quoteRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].first, 4);
    EXPECT_EQ(requests[1].first, 12);
    // On 全球 the ticks send nothing.
    tapTab(3);
    harness.simulator().clearRequests();
    harness.wait(6);
    EXPECT_TRUE(quoteRequests().empty());

    // A screen pushed over the home before its timer starts: no timer comes back while it is covered.
    tapTab(0);
    auto screen = app->navigationController()->topViewController();
    app->navigationController()->popToRootViewControllerAnimated(false);
    app->drawerController()->openDrawerSide(DrawerSide::Left, false);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(1)));
    harness.wait(1);
    quiet();
    auto fresh = app->navigationController()->topViewController();
    auto quoteHome = std::dynamic_pointer_cast<RMQTHQViewController>(fresh);
    ASSERT_TRUE(quoteHome);
    ASSERT_TRUE(harness.tap(*quoteHome->marketPage(0)->tableView()->cellForRowAtIndexPath({ 1, 0 })));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTKLineViewController");
    harness.simulator().clearRequests();
    harness.wait(12);
    EXPECT_FALSE(quoteHome->refreshTimer());
    // The detail screen on top asks for its own stock's quote (31000/1); the home's lists are 4 and 12.
    for (auto& [subFunction, parameters] : quoteRequests())
        EXPECT_TRUE(subFunction != 4 && subFunction != 12) << subFunction;
}

TEST_F(QuoteHomeTest, RankingListRequestTitlesAndCacheByListKind)
{
    ASSERT_TRUE(openHome());
    struct Case {
        int section; // on page 0
        int64_t field;
        const char* direct;
        const char* title;
        const char* column;
        const char* subKey;
    };
    const Case cases[] = {
        { 1, 21, "1", "涨幅榜", "涨幅", "zfb" },
        { 2, 21, "0", "跌幅榜", "跌幅", "dfb" },
        { 3, 27, "1", "换手率榜", "换手率", "hsl" },
        { 4, 22, "1", "振幅榜", "振幅", "zfbonce" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        harness.simulator().clearRequests();
        auto* list = openMore(c.section);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->title(), c.title);
        auto requests = quoteRequests();
        ASSERT_FALSE(requests.empty());
        const auto& p = requests.back().second;
        EXPECT_EQ(requests.back().first, 12);
        EXPECT_EQ(p.valueOr("market"), "1|2");
        EXPECT_EQ(p.valueOr("class"), "3");
        EXPECT_EQ(p.valueOr("type"), std::to_string(c.field));
        EXPECT_EQ(p.valueOr("direct"), c.direct);
        EXPECT_EQ(p.valueOr("offset"), "0");
        EXPECT_EQ(p.valueOr("count"), "100");
        EXPECT_EQ(p.valueOr("field"), "1|2|3|4|16|11|21|" + std::to_string(c.field));
        EXPECT_EQ(list->rows().size(), 100u);
        EXPECT_EQ(list->titles(), (std::vector<std::string> { "最近", c.column }));
        EXPECT_TRUE(harness.findLabel(c.column));
        if (c.section == 1) {
            EXPECT_FALSE(harness.screenshot("quote-home-ranking-list").empty());
            // Scrolled down, the list still draws its rows.
            harness.dragBy(*list->tableView(), 0, -400);
            EXPECT_GT(list->tableView()->contentOffset().y, 0);
            EXPECT_FALSE(harness.screenshot("quote-home-ranking-list-scrolled").empty());
        }
        back();
        auto data = cached("lastMoreHSHQData", c.subKey);
        ASSERT_TRUE(data);
        EXPECT_FALSE(data->empty());
    }
    // Cache keys by block; other blocks keep none.
    EXPECT_EQ(RMQTNewMoreViewController::cacheKeyOfMarket(1), "lastMoreHSHQData");
    EXPECT_EQ(RMQTNewMoreViewController::cacheKeyOfMarket(3), "lastHKMoreHQData");
    EXPECT_EQ(RMQTNewMoreViewController::cacheKeyOfMarket(6), "lastHGTMoreHQData");
    EXPECT_EQ(RMQTNewMoreViewController::cacheKeyOfMarket(2), std::nullopt);
}

TEST_F(QuoteHomeTest, RankingListShowsItsCacheAndHongKongPrecision)
{
    const std::vector<Quote> rows = {
        { "00700", "腾讯控股", 3, 108, 200, 201.4, 0.7, 0.31, 1.2, 3 },
        { "00005", "汇丰控股", 3, 108, 50, 50.5, 1, 0.2, 0.9, 2 },
    };
    harness.simulator().setHandler(31000, 12, [&](const SimRequest& r) {
        if (r.parameters.contains("type"))
            return SimReply({ quoteSet(rows) });
        return SimReply({ quoteSet(rows), quoteSet(rows), quoteSet(rows), quoteSet(rows) });
    });
    ASSERT_TRUE(openHome());
    tapTab(2);
    auto open = [&] {
        auto more = std::make_shared<RMQTNewMoreViewController>();
        more->setTitle("涨幅榜");
        more->setM_bAscending(true);
        more->setM_hqDBFields(21);
        more->setM_iMarket(3);
        app->navigationController()->pushViewController(more, false);
        harness.runUntilIdle();
        return more;
    };
    auto list = open();
    quiet();
    harness.runUntilIdle();
    ASSERT_EQ(list->rows().size(), 2u);
    EXPECT_EQ(list->rows()[0].zjcj, "201.400");
    EXPECT_EQ(list->rows()[1].zjcj, "50.50");
    EXPECT_EQ(list->rows()[0].change, "+0.70%");
    back();
    EXPECT_TRUE(cached("lastHKMoreHQData", "zfb"));

    // The next visit shows the cached rows while the server fails.
    harness.simulator().addFault(SimFault::errorSet("暂无数据", 5, SimFunction { 31000, 12 }));
    list = open();
    EXPECT_EQ(list->rows().size(), 2u);
    quiet();
    harness.runUntilIdle();
    harness.dismissAlerts();
    EXPECT_EQ(list->rows().size(), 2u);
    EXPECT_NE(list->refreshControl()->refreshState(), RMQTRefreshControl::kRefreshing);
    harness.simulator().clearFaults();
}

}

namespace {

TEST_F(QuoteHomeTest, RankingListWithoutItsMenuBlockAsksNothing)
{
    ASSERT_TRUE(openHome());
    // A configuration with two blocks has no ranking block to take the function numbers from.
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config);
    ValueArray blocks = *config->arrayForKey("BlockMenuItems");
    blocks.resize(2);
    config->set("BlockMenuItems", Value(blocks));
    ASSERT_TRUE(KAVUIFactory::SaveConfig(config));
    harness.simulator().clearRequests();
    auto more = std::make_shared<RMQTNewMoreViewController>();
    more->setM_hqDBFields(21);
    more->setM_iMarket(1);
    app->navigationController()->pushViewController(more, false);
    harness.wait(1);
    quiet();
    EXPECT_TRUE(quoteRequests().empty());
    EXPECT_FALSE(more->buildRequestString());
    EXPECT_TRUE(more->rows().empty());
}

}

namespace {

// A firm press on a ranking row or an index tile previews its stock; pressing through opens it as a tap does.
TEST_F(QuoteHomeTest, FirmPressPreviewsRowsAndTilesAndCommitsAsATap)
{
    ASSERT_TRUE(openHome());
    auto page = home()->marketPage(0);
    auto row = std::dynamic_pointer_cast<RMQTNewTableViewCell>(page->tableView()->cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(row);
    const NewHQRow first = page->list(1).at(0);
    ASSERT_TRUE(harness.peek(*row, false));
    harness.wait(1);
    EXPECT_EQ(harness.topScreen(), home());
    ASSERT_TRUE(harness.forcePress(*row));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTKLineViewController");
    EXPECT_EQ(notes(), std::vector<std::string> { "initWithKAVStock:" + first.code + ":" + first.name + ":" + first.exchid });
    back();

    auto tiles = std::dynamic_pointer_cast<RMQTIndexTableViewCell>(page->tableView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(tiles);
    ASSERT_TRUE(harness.forcePress(*tiles->tile(2)));
    harness.wait(1);
    EXPECT_EQ(topClass(), "RMQTKLineViewController");
    EXPECT_EQ(notes(), std::vector<std::string> { "initWithKAVStock:399006:创业板指:1" });
}

}

namespace {

// The full ranking keeps scrolling and opening its rows however often it is dragged: thrown by a finger, again,
// and by the wheel (whose short drag comes all at one moment), each time followed by a tap that opens the row's
// stock, and the same again after coming back; dragged on to its end, its last row opens too.
TEST_F(QuoteHomeTest, RankingListScrollsAndOpensItsRowsAfterEveryDrag)
{
    ASSERT_TRUE(openHome());
    auto* list = openMore(1);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->rows().size(), 100u);
    auto table = list->tableView();
    const CGPoint middle = AppHarness::screenCentre(*table);

    // A notch of the window host's wheel: a short drag whose moves and lift all come at one moment.
    auto wheel = [&](double dy) {
        auto& application = UIApplication::sharedApplication();
        ASSERT_TRUE(application.sendTouch(2, UITouchPhase::Began, middle));
        for (int i = 1; i <= 4; ++i)
            application.sendTouch(2, UITouchPhase::Moved, CGPointMake(middle.x, middle.y + dy * i / 4));
        application.sendTouch(2, UITouchPhase::Ended, CGPointMake(middle.x, middle.y + dy));
        harness.runUntilIdle();
        for (int i = 0; i < 600 && harness.anyScrollViewMoving(); ++i)
            harness.wait(1.0 / 60);
    };
    // Taps the first row wholly on screen and answers the stock it shows.
    auto tapVisibleRow = [&]() -> std::string {
        for (auto& ip : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRowAtIndexPath(ip);
            CGRect shown = cell->convertRectToView(cell->bounds(), nullptr);
            if (shown.origin.y < AppHarness::screenCentre(*table).y - table->bounds().size.height / 2 + 40)
                continue;
            std::string code = list->rows().at(ip.row).code;
            EXPECT_TRUE(harness.tap(*cell));
            harness.wait(1);
            return code;
        }
        return {};
    };

    // Down the list by thrown drags and the wheel, twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto moved = [&](double from) { return table->contentOffset().y - from; };
        const double start = table->contentOffset().y;
        harness.dragBy(*table, 0, -80);
        const double afterFirst = table->contentOffset().y;
        EXPECT_GT(moved(start), 0);
        EXPECT_FALSE(table->isDragging());
        EXPECT_FALSE(table->isDecelerating());
        harness.dragBy(*table, 0, -80);
        const double afterSecond = table->contentOffset().y;
        EXPECT_GT(moved(afterFirst), 0);
        wheel(-80);
        EXPECT_GT(moved(afterSecond), 0);
        EXPECT_FALSE(table->isDragging());

        std::string code = tapVisibleRow();
        ASSERT_FALSE(code.empty());
        EXPECT_EQ(topClass(), "RMQTKLineViewController");
        auto opened = notes();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened[0].rfind("initWithKAVStock:" + code + ":", 0), 0u) << opened[0];
        back();
        ASSERT_EQ(harness.topScreen(), list);
    }
    // Dragged on to the end, the last row shows and opens its stock too.
    for (int i = 0; i < 30 && table->contentOffset().y < table->maximumContentOffset().y; ++i)
        harness.dragBy(*table, 0, -300);
    EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
    auto last = table->cellForRowAtIndexPath({ 0, 99 });
    ASSERT_TRUE(last);
    ASSERT_TRUE(harness.tap(*last));
    harness.wait(1);
    EXPECT_EQ(notes(), std::vector<std::string> { "initWithKAVStock:" + list->rows().at(99).code + ":" + list->rows().at(99).name + ":" + list->rows().at(99).exchid });
}

}

namespace {

// The full rankings are read-only: a finger swiped to the left over a row offers no "删除" and opens
// nothing; a tap then opens the row's stock as ever.
TEST_F(QuoteHomeTest, ASwipeOnARankingRowOffersNoDelete)
{
    ASSERT_TRUE(openHome());
    struct Page {
        int tab;
        const char* name;
        int64_t market;
    };
    const Page pages[] = { { 0, "沪深", 1 }, { 1, "沪港通", 6 }, { 2, "港股", 3 } };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        if (page.tab != 0)
            tapTab(page.tab);
        auto* list = openMore(1, page.tab);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->title(), "涨幅榜");
        EXPECT_EQ(list->m_iMarketValue(), page.market);
        ASSERT_FALSE(list->rows().empty());

        auto cell = list->tableView()->cellForRowAtIndexPath({ 0, 0 });
        ASSERT_TRUE(cell);
        const CGPoint middle = AppHarness::screenCentre(*cell);
        // A finger that moves on after the list's short hold on a touch, as a person's swipe does.
        harness.drag(middle, CGPointMake(middle.x - 120, middle.y), 20);
        harness.wait(1);
        EXPECT_FALSE(cell->showingDeleteConfirmation());
        EXPECT_FALSE(harness.findLabel("删除"));
        EXPECT_EQ(harness.topScreen(), list);

        const std::string code = list->rows()[0].code;
        ASSERT_TRUE(harness.tap(*cell));
        harness.wait(1);
        EXPECT_EQ(topClass(), "RMQTKLineViewController");
        auto opened = notes();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened[0].rfind("initWithKAVStock:" + code + ":", 0), 0u) << opened[0];
        back();
        back();
        ASSERT_EQ(harness.topScreen(), home());
    }
}

}
