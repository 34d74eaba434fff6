// The stock on show reaches the order form, over loopback HTTP and through the app's own screens: the
// detail's 买入 and 卖出 (logged in already, and through the trade login they ask for), the firm-press
// preview's 买入 of an A share and of a connect share (also by the whole gesture on the quote home's lists,
// which never move under it), the 买入 卖出 bar of the holdings on the assets page, and a trade timed out
// meanwhile.
#include "market/MarketLists.h"
#include "market/RMQTBKHQViewController.h"
#include "market/RMQTHQViewController.h"
#include "market/RMQTHSView.h"
#include "market/RMQTNewTableViewCell.h"
#include "network/KAVStock.h"
#include "network/KAVTCRS.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UILabel.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTradeBook.h"
#include "stock/detail/RMQTKLinePeekViewController.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "shell/RMQTMainMenuViewController.h"
#include "tests/trade/TradeQueryFixture.h"
#include "trade/HKTrade/HKBuySaleViewController.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/StockTrade/KAVTradeController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"
#include "uikit/RMQTNewTitleMenuView.h"

#include <algorithm>

namespace {

class StockHandOverTest : public TradeQueryFixture {
protected:
    void SetUp() override
    {
        TradeQueryFixture::SetUp();
        // The newcomer guide would cover the detail screen.
        KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
        holdings = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { return account.holdings; });
    }

    // What the trade login leaves behind, as if the customer had logged in earlier.
    void loggedInAlready()
    {
        storeShareholderAccounts();
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
        app->setHasLoginStockTrade(true);
    }

    const SimTradeBook::Holding& holdingIn(const std::string& market)
    {
        auto found = std::find_if(holdings.begin(), holdings.end(), [&](auto& holding) { return holding.market == market; });
        EXPECT_NE(found, holdings.end()) << market;
        return found == holdings.end() ? holdings.front() : *found;
    }

    // The stock as the lists hand it to the detail screen: its universe name, quote market and class.
    std::shared_ptr<KAVStock> listed(const std::string& code, int market)
    {
        for (auto& instrument : sim().market().universe().instruments()) {
            if (instrument.code == code && instrument.market == market)
                return std::make_shared<KAVStock>(code, instrument.name, market, instrument.classid);
        }
        ADD_FAILURE() << code << "." << market;
        return std::make_shared<KAVStock>(code, "", market, 0);
    }

    // The detail screen of the stock, made through the app's registration and shown; its 买入 (side 0) or
    // 卖出 (side 1) tapped.
    void tapDetailSide(const std::shared_ptr<KAVStock>& stock, int side)
    {
        auto detail = std::dynamic_pointer_cast<RMQTKLineViewController>(ShellScreens::make("RMQTKLineViewController"));
        ASSERT_TRUE(detail);
        detail->initWithKAVStock(stock);
        stack()->pushViewController(detail, true);
        settle();
        auto button = detail->bottomView->viewWithTag(side == 0 ? RMQTKLineViewController::kBuyTag : RMQTKLineViewController::kSellTag);
        ASSERT_TRUE(button);
        ASSERT_TRUE(AppHarness::isOnScreen(*button));
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    RMQTStockTradeViewController* container() const { return dynamic_cast<RMQTStockTradeViewController*>(harness.topScreen()); }

    // The container shows the side's page in front with the stock's code and name, its price, the day's
    // limits and the quantity it may buy (or, for a holding, sell).
    void expectFormShows(int side, const std::string& code, std::optional<int64_t> sellable = std::nullopt)
    {
        auto* trade = container();
        ASSERT_TRUE(trade) << AppHarness::className(harness.topScreen());
        auto page = std::dynamic_pointer_cast<KAVTradeController>(trade->page(side));
        ASSERT_TRUE(page) << "the real order page";
        EXPECT_EQ(trade->frontPageView(), page->view());
        EXPECT_EQ(trade->titleMenuView()->underline()->frame().origin.x, trade->titleMenuView()->titleButton(side)->frame().origin.x);
        auto stock = sim().tradeBook().stockOfCode(code);
        ASSERT_TRUE(stock) << code;
        EXPECT_EQ(page->codeField()->text(), code + " " + stock->name);
        EXPECT_FALSE(page->priceField()->text().empty());
        EXPECT_GT(std::atof(page->priceField()->text().c_str()), 0) << page->priceField()->text();
        ASSERT_NE(page->limitUpLabel()->text(), "--");
        ASSERT_NE(page->limitDownLabel()->text(), "--");
        EXPECT_NEAR(std::stod(page->limitUpLabel()->text()), stock->limitUp, 0.0051);
        EXPECT_NEAR(std::stod(page->limitDownLabel()->text()), stock->limitDown, 0.0051);
        EXPECT_NE(page->panelLabel(0)->text(), "--") << "the five levels";
        if (sellable) {
            EXPECT_EQ(page->maxLabel()->text(), std::to_string(*sellable));
        } else {
            EXPECT_GT(std::atoll(page->maxLabel()->text().c_str()), 0) << page->maxLabel()->text();
        }
        EXPECT_TRUE(harness.findLabel(side == 0 ? "可买" : "可卖"));
    }

    // The buy page of the stock's market in front: the A-share order form, or the HK pager's buy page.
    void expectBuyPageShows(const KAVStock& stock, bool connect)
    {
        if (!connect) {
            expectFormShows(0, stock.code());
            return;
        }
        auto* pager = dynamic_cast<HKTradeViewController*>(stack()->topViewController().get());
        ASSERT_TRUE(pager) << topClass();
        EXPECT_EQ(pager->shownPageIndex(), 0);
        auto& page = *pager->m_buySaleController;
        EXPECT_EQ(page.codeField()->text(), stock.code());
        EXPECT_EQ(page.nameLabel()->text(), " " + stock.name());
        EXPECT_FALSE(page.priceField()->text().empty());
        EXPECT_NE(page.maxLabel()->text(), "0");
    }

    // Taps 买入 of the preview the list shows: the buy page of the stock's market comes with that stock.
    void tapPreviewsBuy(const UIViewController& list, bool connect)
    {
        auto peek = std::dynamic_pointer_cast<RMQTKLinePeekViewController>(list.presentedViewController());
        ASSERT_TRUE(peek && peek->kavStock);
        const auto stock = peek->kavStock;
        auto buy = harness.findButton("买入");
        ASSERT_TRUE(buy);
        ASSERT_TRUE(harness.tap(*buy));
        settle();
        expectBuyPageShows(*stock, connect);
    }

    void backToRoot()
    {
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }

    std::vector<SimTradeBook::Holding> holdings;
};

// From the detail screen: the page of the tapped side shows the stock, whether the customer was logged
// in already, logs in on the way, or has only the margin account in (the detail logs the normal one in
// with it); the stock does not stay waiting on the application.
TEST_F(StockHandOverTest, DetailBuyAndSellFillTheFormOfTheirSide)
{
    enum class Login { Already, OnTheWay, MarginOnly };
    struct Case {
        const char* name;
        Login login;
        int side;
        std::string market; // of the holding, in trade market codes
    };
    const Case cases[] = {
        { "logged-in-buy", Login::Already, 0, "1" },
        { "logged-in-sell", Login::Already, 1, "0" },
        { "login-buy", Login::OnTheWay, 0, "0" },
        { "login-sell", Login::OnTheWay, 1, "1" },
        { "margin-only-sell", Login::MarginOnly, 1, "1" },
    };
    auto& store = KAVParamter::shareParamter();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->setHasLoginStockTrade(false);
        app->setHasLoginRZRQTrade(false);
        store.removeValueForKey("tradeUserTCRS");
        if (c.login == Login::Already)
            loggedInAlready();
        if (c.login == Login::MarginOnly) {
            app->setHasLoginRZRQTrade(true);
            KAVUserDefoult::standerDefoult().setString("Z", "your trade account type");
            store.setString(accounts().creditPassword, "tradeRZRQpassword");
            auto list = KAVTCRS::buildMuTableTCRSWithData(accounts().fundAccountSet().bytes());
            ASSERT_FALSE(list.empty());
            store.setObject(list[0], "actListTCRS");
        }
        const auto& held = holdingIn(c.market);
        auto stock = listed(held.code, c.market == "1" ? 2 : 1);
        tapDetailSide(stock, c.side);
        if (c.login == Login::OnTheWay) {
            ASSERT_EQ(topClass(), "RMQTTradeLoginViewController");
            EXPECT_EQ(app->currentTradeStock, stock) << "held for the login";
            auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
            ASSERT_TRUE(login);
            logIn(*login, accounts().normalAccount, accounts().normalPassword);
        }
        EXPECT_TRUE(app->hasLoginStockTrade());
        expectFormShows(c.side, held.code, c.side == 1 ? std::optional<int64_t>(sim().tradeBook().sellable(false, held.code)) : std::nullopt);
        EXPECT_FALSE(app->currentTradeStock) << "taken by the form";
        harness.screenshot(std::string("stock-handover-") + c.name);
        backToRoot();
    }
}

// The holdings of the assets page offer 买入 卖出 under a tapped row: the page of that side shows the holding.
TEST_F(StockHandOverTest, TheHoldingsBarFillsTheFormOfItsSide)
{
    loggedInAlready();
    auto stock = listed(holdingIn("1").code, 2);
    tapDetailSide(stock, 0);
    expectFormShows(0, stock->code());
    auto* trade = container();
    ASSERT_TRUE(trade);
    auto tapTab = [&](int index) {
        ASSERT_TRUE(harness.tap(*trade->titleMenuView()->titleButton(index)));
        settle();
    };
    for (int side : { 1, 0 }) {
        SCOPED_TRACE(side);
        tapTab(RMQTStockTradeViewController::Assets);
        auto assets = std::dynamic_pointer_cast<RMQTTradeHoldViewController>(trade->page(RMQTStockTradeViewController::Assets));
        ASSERT_TRUE(assets);
        auto& list = *assets->stockList();
        const auto& held = holdingIn("0");
        auto rows = list.pageRows();
        auto row = std::find_if(rows.begin(), rows.end(), [&](auto& cells) { return std::find(cells.begin(), cells.end(), held.code) != cells.end(); });
        ASSERT_NE(row, rows.end()) << held.code;
        ASSERT_TRUE(harness.tap(*list.tableView()->showRow(static_cast<int>(row - rows.begin())).title));
        harness.runUntilIdle();
        auto bar = list.fourButtonBar();
        ASSERT_TRUE(bar && !bar->isHidden());
        auto button = bar->viewWithTag(KAVTradeQueryViewController::kFirstBarButtonTag + side);
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
        expectFormShows(side, held.code, side == 1 ? std::optional<int64_t>(sim().tradeBook().sellable(false, held.code)) : std::nullopt);
    }
}

// A firm press on a ranking row, its 买入 slid up to: an A share opens the order form, a connect share the
// HK pager's buy page, each with the stock.
TEST_F(StockHandOverTest, ThePreviewsBuyReachesTheFormOfTheStocksMarket)
{
    loggedInAlready();
    struct Case {
        const char* title;
        const char* market;
        const char* type;
        bool connect;
    };
    const Case cases[] = { { "沪深A股", "1|2", "3", false }, { "沪港通", "6", "0", true } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.title);
        openMarketRanking(c.title, c.market, c.type);
        harness.wait(1);
        settle();
        auto* ranking = dynamic_cast<RMQTBKHQViewController*>(harness.topScreen());
        ASSERT_TRUE(ranking);
        ASSERT_GT(ranking->tableView()->rows(), 2);
        const CGPoint at = ranking->tableView()->contentView()->convertPointToView(CGPointMake(40, RMQTTableView::kRowHeight * 1.5), nullptr);
        auto cell = harness.keyWindow()->hitTest(at, nullptr);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(harness.peek(*cell));
        settle();
        tapPreviewsBuy(*ranking, c.connect);
        if (c.connect)
            harness.screenshot("stock-handover-connect-buy");
        backToRoot();
        EXPECT_FALSE(app->currentTradeStock) << "gone with the form that took it";
    }
}

// On the quote home's 沪港通 and 沪深 pages, opened from the drawer: a firm press on a row followed by the slide
// up to the actions and 取消, by a flick, or by a lift outside the preview leaves the list where it stood;
// the next firm press previews the row under the finger, and its 买入 brings that stock to the buy page.
TEST_F(StockHandOverTest, APreviewByItsGestureKeepsTheListStillAndBuysTheRowUnderTheFinger)
{
    loggedInAlready();
    app->drawerController()->openDrawerSide(DrawerSide::Left, false);
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(1)));
    settle();
    auto* quotes = dynamic_cast<RMQTHQViewController*>(harness.topScreen());
    ASSERT_TRUE(quotes) << topClass();
    struct Gesture {
        const char* name;
        double dx, dy;
        int steps;
    };
    const Gesture gestures[] = { { "slide up, 取消", 0, -120, 8 }, { "flick up, 取消", 0, -300, 1 }, { "flick down", 0, 300, 1 },
        { "lift outside the preview", -150, 400, 6 } };
    struct Page {
        const char* title;
        int index;
        bool connect;
    };
    for (const Page& p : { Page { "沪港通", 1, true }, Page { "沪深", 0, false } }) {
        SCOPED_TRACE(p.title);
        ASSERT_TRUE(harness.tap(*quotes->titleMenuView()->titleButton(p.index)));
        settle();
        auto table = quotes->marketPage(p.index)->tableView();
        ASSERT_GT(table->numberOfRowsInSection(1), 6);
        const CGPoint stood = table->contentOffset();
        // The cell under a screen point, and the stock it shows there.
        auto cellAt = [&](const NSIndexPath& indexPath) {
            auto cell = std::dynamic_pointer_cast<RMQTNewTableViewCell>(table->cellForRowAtIndexPath(indexPath));
            EXPECT_TRUE(cell && AppHarness::isOnScreen(*cell));
            return cell;
        };
        auto pressed = cellAt({ 1, 1 });
        ASSERT_TRUE(pressed);
        for (const Gesture& g : gestures) {
            SCOPED_TRACE(g.name);
            ASSERT_TRUE(harness.peekAndSlide(AppHarness::screenCentre(*pressed), g.dx, g.dy, g.steps));
            if (auto cancel = harness.findButton("取消"))
                harness.tap(*cancel);
            harness.runUntilIdle();
            EXPECT_EQ(quotes->presentedViewController(), nullptr);
            EXPECT_EQ(table->contentOffset().y, stood.y);
            EXPECT_FALSE(table->isDragging() || table->isDecelerating());
        }

        auto under = cellAt({ 1, 5 });
        ASSERT_TRUE(under);
        const std::string name = under->m_stockName()->text(), code = under->m_stockCode()->text();
        ASSERT_TRUE(harness.peekAndSlide(AppHarness::screenCentre(*under), 0, -120, 8));
        settle();
        auto peek = std::dynamic_pointer_cast<RMQTKLinePeekViewController>(quotes->presentedViewController());
        ASSERT_TRUE(peek && peek->kavStock);
        EXPECT_EQ(peek->kavStock->name(), name);
        EXPECT_EQ(peek->kavStock->code(), code);
        EXPECT_TRUE(harness.findLabel(name + "(" + code + ")")) << "the preview's name line";
        harness.screenshot(std::string("stock-handover-preview-") + (p.connect ? "hgt" : "hs"));
        tapPreviewsBuy(*quotes, p.connect);
        stack()->popViewControllerAnimated(false);
        settle();
        ASSERT_EQ(harness.topScreen(), quotes);
        EXPECT_EQ(table->contentOffset().y, stood.y);
    }
}

// The trade timed out while the detail was on top: the container tells so at once and the form does not
// take the stock; the notice's re-login returns to the detail, where the trade it handed over is forgotten,
// and its 买入 again leads through the login to the filled form.
TEST_F(StockHandOverTest, ATimedOutTradeShowsTheNoticeAndTheNextBuyLogsInToTheForm)
{
    loggedInAlready();
    // The detail opened from the quote home: the re-login returns to it.
    app->showCentreScreen(ShellScreens::make("RMQTHQViewController"), false);
    harness.wait(1);
    settle();
    const auto& held = holdingIn("1");
    auto stock = listed(held.code, 2);
    KAVUserDefoult::standerDefoult().setBool(true, "trade_time_out");
    tapDetailSide(stock, 0);
    ASSERT_TRUE(container());
    auto page = std::dynamic_pointer_cast<KAVTradeController>(container()->page(0));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->strStkCode(), "");
    EXPECT_EQ(app->currentTradeStock, stock);
    EXPECT_TRUE(boxShows("交易提示", "您已经30分钟未操作，请重新登录!"));
    harness.screenshot("stock-handover-timed-out");
    auto confirm = harness.findButton("确定");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(harness.tap(*confirm));
    settle();
    EXPECT_FALSE(app->hasLoginStockTrade());
    auto* detail = dynamic_cast<RMQTKLineViewController*>(harness.topScreen());
    ASSERT_TRUE(detail) << topClass();
    EXPECT_FALSE(app->currentTradeStock);

    // The detail tells that trading was left; the note goes after a second.
    EXPECT_TRUE(harness.findLabel("成功退出交易"));
    harness.wait(1.5);
    auto button = detail->bottomView->viewWithTag(RMQTKLineViewController::kBuyTag);
    ASSERT_TRUE(button && AppHarness::isOnScreen(*button));
    ASSERT_TRUE(harness.tap(*button));
    settle();
    auto login = std::dynamic_pointer_cast<RMQTTradeLoginViewController>(stack()->topViewController());
    ASSERT_TRUE(login) << topClass();
    logIn(*login, accounts().normalAccount, accounts().normalPassword);
    expectFormShows(0, held.code);
    EXPECT_FALSE(app->currentTradeStock);
}

}
