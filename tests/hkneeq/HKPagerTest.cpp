// The Hong Kong connect pagers over the simulator: the trade pager as the trade home opens it, its pages
// built once with their views, the start page read when the view loads, the title bar's offsets, arrows
// and line per pager and page, swipes that stop at the ends, title taps, the order page's chain when shown
// and its form cleared when left; the query menu and the query pager it opens; back and the log-out box
// with each place it returns to.
#include "network/KAVParamter.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/ShellNeighbours.h"
#include "shell/ShellScreens.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "tests/support/PageOverdraw.h"
#include "trade/HKTrade/HKCancelOrderViewController.h"
#include "trade/HKTrade/HKHistoryDetailViewController.h"
#include "trade/HKTrade/HKPageQueryViewController.h"
#include "trade/HKTrade/HKQueryExchangeRateViewController.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKTradeCorporateBehaviorViewController.h"
#include "trade/HKTrade/HKTradeQueryDetailViewController.h"
#include "trade/HKTrade/HKTradeQueryViewController.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/HKTrade/HKTradeVoteViewController.h"
#include "trade/StockTrade/RMQTTradeViewController.h"

#include <typeinfo>

namespace {

class HKPagerTest : public HKOrderFixture {
protected:
    void SetUp() override
    {
        HKOrderFixture::SetUp();
        app->setHasLoginStockTrade(true);
    }

    // The trade pager as the trade home's item 8 opens it: pushed, then its start page set.
    std::shared_ptr<HKTradeViewController> openFromHome()
    {
        sim().clearRequests();
        home()->transactionJumpToCorresponding(8);
        settle();
        auto pager = std::dynamic_pointer_cast<HKTradeViewController>(stack()->viewControllers().back());
        EXPECT_TRUE(pager);
        return pager;
    }

    std::shared_ptr<HKTradeViewController> openAt(int64_t start)
    {
        auto pager = std::dynamic_pointer_cast<HKTradeViewController>(ShellScreens::make("HKTradeViewController"));
        stack()->pushViewController(pager, true);
        pager->setM_BuyOrSell(start);
        settle();
        return pager;
    }

    std::shared_ptr<HKPageQueryViewController> openQueryAt(int64_t start)
    {
        auto pager = std::make_shared<HKPageQueryViewController>();
        pager->init(start);
        stack()->pushViewController(pager, false);
        settle();
        return pager;
    }

    // A finger across the page area; positive dx pulls the page before into view.
    void swipe(TradePagerViewController& pager, double dx)
    {
        const CGRect bounds = pager.view()->bounds();
        harness.dragFrom(pager.view()->convertPointToView(CGPointMake(bounds.size.width / 2, 300), nullptr), dx, 0);
        settle();
    }

    static bool highlighted(TradePagerViewController& pager, int64_t index)
    {
        return pager.titleButton(index)->backgroundColor() == UIColor::rgb255(61, 167, 240);
    }

    // A button of the pager's log-out box.
    void tapBoxButton(TradePagerViewController& pager, const std::string& title)
    {
        ASSERT_TRUE(pager.logoutBox());
        std::shared_ptr<UIButton> button;
        std::function<void(UIView&)> find = [&](UIView& view) {
            for (auto& child : view.subviews()) {
                auto candidate = std::dynamic_pointer_cast<UIButton>(child);
                if (candidate && candidate->titleForState(UIControlStateNormal).value_or("") == title)
                    button = candidate;
                find(*child);
            }
        };
        find(*pager.logoutBox());
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        settle();
    }

    static double offset(TradePagerViewController& pager) { return pager.titleScrollView()->contentOffset().x; }
};

TEST_F(HKPagerTest, TradeHomeOpensTheTradePagerWithEveryPageBuiltOnce)
{
    auto pager = openFromHome();
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->navigationItem().title(), "港股通交易");
    EXPECT_EQ(pager->titles(), (std::vector<std::string> { "买入", "卖出", "碎股卖出", "撤单", "资产", "查询", "投票", "公司行为" }));
    EXPECT_EQ(pager->shownPageIndex(), 0);

    // Every page is made once with its view, in the order of the titles.
    const std::vector<const std::type_info*> kinds = { &typeid(HKBuySaleViewController), &typeid(HKBuySaleViewController),
        &typeid(HKBuySaleViewController), &typeid(HKCancelOrderViewController), &typeid(HKQueryPositionViewController),
        &typeid(HKTradeQueryViewController), &typeid(HKTradeVoteViewController), &typeid(HKTradeCorporateBehaviorViewController) };
    auto pages = pager->pages();
    ASSERT_EQ(pages.size(), kinds.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        const UIViewController& page = *pages[i];
        EXPECT_TRUE(typeid(page) == *kinds[i]) << i;
        EXPECT_TRUE(pages[i]->isViewLoaded()) << i;
        EXPECT_EQ(pages[i]->view()->backgroundColor(), UIColor::whiteColor()) << i;
        EXPECT_EQ(pager->titleButton(static_cast<int64_t>(i))->tag(), 100 + static_cast<int>(i));
    }
    EXPECT_EQ(pager->m_sellSaleController->m_type, 1);
    EXPECT_EQ(pager->m_scatteredSaleController->m_type, 2);

    // Turning through every page and back keeps the same pages.
    for (int64_t i = 0; i < 8; ++i)
        tapTitle(*pager, i);
    for (int64_t i = 7; i > 0; --i)
        swipe(*pager, 200);
    EXPECT_EQ(pager->shownPageIndex(), 0);
    EXPECT_EQ(pager->pages(), pages);
}

TEST_F(HKPagerTest, StartPageSetAfterThePushIsHonoured)
{
    auto pager = openAt(1);
    EXPECT_EQ(pager->shownPageIndex(), 1);
    EXPECT_TRUE(highlighted(*pager, 1));
    EXPECT_FALSE(highlighted(*pager, 0));
    EXPECT_FALSE(pager->leftArrow()->isHidden());
    EXPECT_FALSE(pager->rightArrow()->isHidden());
    // Set once the view has loaded, it changes nothing.
    pager->setM_BuyOrSell(5);
    settle();
    EXPECT_EQ(pager->shownPageIndex(), 1);
}

TEST_F(HKPagerTest, TitleOffsetsAtStartMiddleAndEnd)
{
    // The rule itself: bar 280 wide over 600 of titles.
    struct Case {
        double x;
        double expected;
    };
    for (auto c : { Case { 0, 0 }, Case { 139, 0 }, Case { 140, 0 }, Case { 300, 160 }, Case { 459, 319 }, Case { 460, 320 }, Case { 590, 320 } })
        EXPECT_DOUBLE_EQ(TradePagerViewController::titleOffsetFor(c.x, 280, 600), c.expected) << c.x;

    auto pager = openAt(0);
    const double s = pager->titleScrollView()->frame().size.width;
    const double c = pager->titleScrollView()->contentSize().width;
    EXPECT_DOUBLE_EQ(s, UIScreen::mainScreen().bounds().size.width - 40);
    ASSERT_GT(c, s);
    EXPECT_DOUBLE_EQ(offset(*pager), 0);
    tapTitle(*pager, 4);
    auto middle = pager->titleButton(4)->frame();
    EXPECT_DOUBLE_EQ(offset(*pager), TradePagerViewController::titleOffsetFor(middle.origin.x + middle.size.width / 2, s, c));
    EXPECT_GT(offset(*pager), 0);
    EXPECT_LT(offset(*pager), c - s);
    tapTitle(*pager, 7);
    EXPECT_DOUBLE_EQ(offset(*pager), c - s);
    // Button widths follow the bold title plus 20; the content is their sum.
    double sum = 0;
    for (int64_t i = 0; i < 8; ++i)
        sum += pager->titleButton(i)->frame().size.width;
    EXPECT_DOUBLE_EQ(c, sum);
    EXPECT_GT(pager->titleButton(2)->frame().size.width, pager->titleButton(0)->frame().size.width);
}

TEST_F(HKPagerTest, ArrowsAndLinePerPagerAndPage)
{
    struct Step {
        int64_t index;
        bool leftHidden;
        bool rightHidden;
        bool lineHidden;
    };
    auto trade = openAt(0);
    for (auto step : { Step { 0, true, false, false }, Step { 3, false, false, false }, Step { 4, false, false, true }, Step { 7, false, true, false },
             Step { 5, false, false, false } }) {
        tapTitle(*trade, step.index);
        EXPECT_EQ(trade->leftArrow()->isHidden(), step.leftHidden) << step.index;
        EXPECT_EQ(trade->rightArrow()->isHidden(), step.rightHidden) << step.index;
        EXPECT_EQ(trade->blueLine()->isHidden(), step.lineHidden) << step.index;
    }

    // The query pager leaves the other arrow as it was at either end, and never hides the line.
    auto query = openQueryAt(8);
    EXPECT_TRUE(query->rightArrow()->isHidden());
    EXPECT_FALSE(query->leftArrow()->isHidden());
    for (auto step : { Step { 0, true, true, false }, Step { 4, false, false, false }, Step { 0, true, false, false }, Step { 8, true, true, false } }) {
        tapTitle(*query, step.index);
        EXPECT_EQ(query->leftArrow()->isHidden(), step.leftHidden) << step.index;
        EXPECT_EQ(query->rightArrow()->isHidden(), step.rightHidden) << step.index;
        EXPECT_EQ(query->blueLine()->isHidden(), step.lineHidden) << step.index;
    }
}

TEST_F(HKPagerTest, SwipesStopAtTheEndsAndTitleTapsShowAgain)
{
    auto pager = openAt(0);
    swipe(*pager, 200);
    EXPECT_EQ(pager->shownPageIndex(), 0);
    EXPECT_DOUBLE_EQ(offset(*pager), 0);
    swipe(*pager, -200);
    EXPECT_EQ(pager->shownPageIndex(), 1);
    EXPECT_TRUE(highlighted(*pager, 1));
    EXPECT_FALSE(highlighted(*pager, 0));

    tapTitle(*pager, 7);
    const double end = offset(*pager);
    swipe(*pager, -200);
    EXPECT_EQ(pager->shownPageIndex(), 7);
    EXPECT_DOUBLE_EQ(offset(*pager), end);
    EXPECT_FALSE(pager->viewControllerAfterViewController(*pager, *pager->pages().back()));
    EXPECT_FALSE(pager->viewControllerBeforeViewController(*pager, *pager->pages().front()));

    // The shown page's title tapped again shows it again, recentred.
    pager->titleScrollView()->setContentOffset(CGPointMake(0, 0), false);
    tapTitle(*pager, 7);
    EXPECT_EQ(pager->shownPageIndex(), 7);
    EXPECT_TRUE(highlighted(*pager, 7));
    EXPECT_DOUBLE_EQ(offset(*pager), end);
}

TEST_F(HKPagerTest, OrderPageRestartsItsChainWhenShownAndClearsWhenLeft)
{
    auto pager = openAt(0);
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223 }));
    auto buy = pager->m_buySaleController;
    setText(*buy->codeField(), connect[0].code);
    buy->priceField()->setText("1.000");
    tapTitle(*pager, 1);
    EXPECT_EQ(buy->codeField()->text(), "");
    EXPECT_EQ(buy->priceField()->text(), "");
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223 }));
    swipe(*pager, 200);
    EXPECT_EQ(pager->shownPageIndex(), 0);
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223 }));
    // The forms send nothing when they show.
    tapTitle(*pager, 6);
    tapTitle(*pager, 7);
    EXPECT_TRUE(sent().empty());
}

TEST_F(HKPagerTest, QueryMenuSavesItsFlagsAndOpensThePagerOnTheRow)
{
    auto trade = openAt(5);
    auto menu = trade->m_tradeQueryViewController;
    EXPECT_EQ(menu->options(), (std::vector<std::string> { "当日成交", "历史成交", "当日委托", "历史委托", "汇率查询", "交割单查询", "投票查询", "公司行为委托查询", "价差查询" }));
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(false, "buy_sell");
    settings.setBool(false, "new_stock");
    auto table = menu->tableView();
    EXPECT_DOUBLE_EQ(table->frame().origin.y, 40);
    table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(8, 0), UITableViewScrollPosition::Bottom, false);
    harness.runUntilIdle();
    auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(8, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(harness.tap(*cell));
    settle();
    EXPECT_TRUE(settings.getBoolForKey("buy_sell"));
    EXPECT_TRUE(settings.getBoolForKey("new_stock"));
    auto query = std::dynamic_pointer_cast<HKPageQueryViewController>(stack()->viewControllers().back());
    ASSERT_TRUE(query);
    EXPECT_EQ(query->navigationItem().title(), "查询");
    EXPECT_EQ(query->shownPageIndex(), 8);
    EXPECT_TRUE(query->rightArrow()->isHidden());
    EXPECT_TRUE(highlighted(*query, 8));
    EXPECT_FALSE(harness.screenshot("hk-query-pager-last").empty());

    // Its pages in order, made with their types and links; only pages shown have loaded.
    EXPECT_EQ(query->titles(), menu->options());
    EXPECT_EQ(query->m_todayDealController->queryType(), 1);
    EXPECT_EQ(query->m_todayEntrustController->queryType(), 2);
    EXPECT_EQ(query->m_exchangeRateViewController->viewMenu()->link(), "hisquery?tc_mfuncno=500&tc_sfuncno=231&position=poststr");
    EXPECT_EQ(query->m_spreadsCotroller->viewMenu()->link(), "hisquery?tc_mfuncno=500&tc_sfuncno=230&position=poststr");
    EXPECT_EQ(query->pages().size(), 9u);
    EXPECT_EQ(query->pages()[8], query->m_spreadsCotroller);

    // Back cancels and pops to the trade pager.
    auto back = query->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back && back->customView());
    ASSERT_TRUE(harness.tap(*back->customView()));
    settle();
    EXPECT_EQ(stack()->viewControllers().back(), trade);
}

TEST_F(HKPagerTest, ScreenshotsOfTheTradePager)
{
    auto pager = openAt(0);
    for (int64_t page : { 0, 4, 6, 7 }) {
        tapTitle(*pager, page);
        EXPECT_FALSE(harness.screenshot("hk-trade-pager-" + std::to_string(page)).empty());
    }
}

// Pages lie side by side in the pager: a grid's title row running on past its page must not draw over the
// page beside it (the assets header's 港股可用资金, the query menu's 历史成交 row).
TEST_F(HKPagerTest, EachPageDrawsWithinItsOwnFrame)
{
    // Opened on 资产, its neighbours go into the page area after it.
    auto pager = openAt(4);
    auto expectInside = [&](TradePagerViewController& shown, const std::string& step) {
        for (size_t i = 0; i < shown.pages().size(); ++i) {
            auto& page = *shown.pages()[i];
            if (page.isViewLoaded() && page.view()->isDescendantOfView(shown.view().get())) {
                EXPECT_EQ(viewsDrawnOutsidePage(*page.view()), std::vector<std::string> {}) << step << ": page " << shown.titles()[i];
            }
        }
    };
    // 撤单 then 资产, 资产 then 查询, twice, then every page in turn.
    for (int64_t index : { 3, 4, 5, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7 }) {
        tapTitle(*pager, index);
        dismissAlerts();
        expectInside(*pager, "trade pager at " + pager->titles()[static_cast<size_t>(index)]);
    }

    stack()->popViewControllerAnimated(false);
    settle();
    pager = openAt(4);
    tapTitle(*pager, 3);
    tapTitle(*pager, 4);
    EXPECT_FALSE(harness.screenshot("hk-pager-assets-after-cancel").empty());
    stack()->popViewControllerAnimated(false);
    settle();
    pager = openAt(5);
    tapTitle(*pager, 4);
    tapTitle(*pager, 5);
    EXPECT_FALSE(harness.screenshot("hk-pager-query-after-assets").empty());
    stack()->popViewControllerAnimated(false);
    settle();
    auto query = openQueryAt(0);
    for (int64_t index = 0; index < static_cast<int64_t>(query->pages().size()); ++index) {
        tapTitle(*query, index);
        dismissAlerts();
        expectInside(*query, "query pager at " + query->titles()[static_cast<size_t>(index)]);
    }
}

// On a 568-point screen the lift alone leaves 买入数量 under the number pad: the form scrolls each field it
// edits into the room between the title bar and the keyboard, and gives it back when the keyboard goes,
// the form standing where it stood before.
TEST_F(HKPagerTest, TheEditedFieldOfTheOrderFormShowsAboveTheKeyboard)
{
    app->currentTradeStock = carried(connect[0]);
    auto pager = openAt(0);
    auto form = std::dynamic_pointer_cast<HKBuySaleViewController>(pager->pages()[0]);
    ASSERT_TRUE(form);
    const double barBottom = CGRectGetMaxY(pager->titleView()->convertRectToView(pager->titleView()->bounds(), nullptr));
    const double formTop = form->view()->frame().origin.y;
    const double formOffset = form->formView()->contentOffset().y;
    for (int round = 0; round < 2; ++round) {
        for (UITextField* field : { form->countField().get(), form->priceField().get(), form->rateField().get(), form->countField().get() }) {
            SCOPED_TRACE(field->placeholder());
            ASSERT_TRUE(harness.tap(*field));
            harness.wait(0.5);
            ASSERT_TRUE(field->isFirstResponder());
            const CGRect shown = field->convertRectToView(field->bounds(), nullptr);
            EXPECT_LE(CGRectGetMaxY(shown), UIKeyboard::shared().frame().origin.y);
            EXPECT_GE(shown.origin.y, barBottom);
            // What the key types shows in the field.
            harness.typeText("1");
            EXPECT_EQ(field->text().back(), '1');
            if (round == 0 && field == form->countField().get()) {
                EXPECT_FALSE(harness.screenshot("hk-buy-quantity-typing").empty());
            }
            form->Done(nullptr);
            harness.wait(0.5);
            EXPECT_FALSE(UIKeyboard::shared().isVisible());
            EXPECT_DOUBLE_EQ(form->view()->frame().origin.y, formTop);
            EXPECT_DOUBLE_EQ(form->formView()->contentInset().bottom, 0);
            EXPECT_DOUBLE_EQ(form->formView()->contentOffset().y, formOffset);
        }
    }
}

// An accepted buy takes its cost from the funds and its value from the day's quota: the buy page shows
// both lower once it asks again (shown again), and the form's own figures are what the book holds.
TEST_F(HKPagerTest, QuotaAndFundsFollowAnAcceptedBuy)
{
    const auto& stock = connect[0];
    auto pager = openAt(0);
    auto buy = pager->m_buySaleController;
    EXPECT_EQ(buy->quotaLabel()->text(), "10500000000.00");
    const std::string fundsBefore = SimTextSet::money(purseUsable());
    EXPECT_EQ(buy->fundsLabel()->text(), fundsBefore);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const double quota = book().remainingQuota();
        const double cash = book().cash();
        reveal(*buy->codeField());
        typeInto(*buy->codeField(), stock.code);
        const std::string price = buy->priceField()->text();
        ASSERT_FALSE(price.empty());
        orderWithTypedQuantity(*buy, std::to_string(stock.lot));
        auto orders = book().orders();
        ASSERT_EQ(orders.size(), static_cast<size_t>(round + 1));
        EXPECT_EQ(alertMessages(), std::vector<std::string> { "委托成功，合同编号：" + orders.back().ordersNo });
        EXPECT_NEAR(book().remainingQuota(), quota - book().yuanOf(SimExchange::amountOf(std::stod(price), stock.lot), true), 0.001);
        EXPECT_LT(book().cash(), cash);
        tapTitle(*pager, 1);
        tapTitle(*pager, 0);
        EXPECT_EQ(buy->quotaLabel()->text(), SimTextSet::money(book().remainingQuota()));
        EXPECT_EQ(buy->fundsLabel()->text(), SimTextSet::money(book().cash()));
    }
    EXPECT_NE(buy->quotaLabel()->text(), "10500000000.00");
    EXPECT_NE(buy->fundsLabel()->text(), fundsBefore);
}

// However the form was scrolled or lifted for the keyboard, the quote panel slides in with 卖⑤ below
// the title bar.
TEST_F(HKPagerTest, TheQuotePanelSlidesInBelowTheTitleBar)
{
    app->currentTradeStock = carried(connect[0]);
    auto pager = openAt(1);
    auto sell = pager->m_sellSaleController;
    auto& panel = sell->quotePanel();
    const double barBottom = CGRectGetMaxY(pager->titleView()->convertRectToView(pager->titleView()->bounds(), nullptr));
    auto top = [&] {
        auto label = panel.priceLabel(false, 5);
        return label->convertRectToView(label->bounds(), nullptr).origin.y;
    };
    auto slideIn = [&](const char* shot) {
        tapButton(sell->quotationsButton().get());
        harness.wait(0.6);
        ASSERT_TRUE(sell->isShowing5Quotations());
        EXPECT_GE(top(), barBottom - 0.5);
        if (shot) {
            EXPECT_FALSE(harness.screenshot(shot).empty());
        }
        tapButton(sell->quotationsButton().get());
        harness.wait(0.6);
        EXPECT_FALSE(sell->isShowing5Quotations());
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Scrolled to the foot of the form.
        reveal(*sell->orderButton());
        slideIn(round == 0 ? "hk-sell-scrolled-panel" : nullptr);
        // Lifted while the price is typed.
        ASSERT_TRUE(harness.tap(*sell->priceField()));
        harness.wait(0.5);
        ASSERT_TRUE(sell->hasViewMoveUp());
        slideIn(round == 0 ? "hk-sell-lifted-panel" : nullptr);
        sell->Done(nullptr);
        harness.wait(0.5);
        // At the top of the form the panel sits at its top.
        reveal(*sell->codeField());
        tapButton(sell->quotationsButton().get());
        harness.wait(0.6);
        EXPECT_DOUBLE_EQ(panel.view()->frame().origin.y, std::max(0.0, sell->formView()->contentOffset().y));
        tapButton(sell->quotationsButton().get());
        harness.wait(0.6);
    }
}

// Slid in, the quote panel keeps to what shows of the form while a finger scrolls it up and back down, and
// while the page is lifted for the keyboard and let down: 卖⑤ stays below the title bar and 买⑤ above the
// form's foot.
TEST_F(HKPagerTest, TheQuotePanelStaysInSightWhileTheFormScrolls)
{
    app->currentTradeStock = carried(connect[0]);
    auto pager = openAt(1);
    auto sell = pager->m_sellSaleController;
    auto& panel = sell->quotePanel();
    auto& form = *sell->formView();
    ASSERT_GT(form.contentSize().height, form.bounds().size.height);
    const double barBottom = CGRectGetMaxY(pager->titleView()->convertRectToView(pager->titleView()->bounds(), nullptr));
    const CGRect shownForm = form.convertRectToView(form.bounds(), nullptr);
    auto expectInSight = [&](const char* when) {
        const CGRect shown = panel.view()->convertRectToView(panel.view()->bounds(), nullptr);
        EXPECT_GE(shown.origin.y, barBottom - 0.5) << when;
        EXPECT_LE(CGRectGetMaxY(shown), CGRectGetMaxY(shownForm) + 0.5) << when;
    };
    // A finger on the form's row labels, clear of the panel.
    const CGPoint finger = CGPointMake(40, CGRectGetMidY(shownForm));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapButton(sell->quotationsButton().get());
        harness.wait(0.6);
        ASSERT_TRUE(sell->isShowing5Quotations());
        expectInSight("slid in");
        harness.dragFrom(finger, 0, -200, false);
        EXPECT_GT(form.contentOffset().y, 0);
        expectInSight("scrolled up");
        if (round == 0)
            EXPECT_FALSE(harness.screenshot("hk-sell-panel-form-scrolled-up").empty());
        harness.dragFrom(finger, 0, 200, false);
        EXPECT_EQ(form.contentOffset().y, 0);
        expectInSight("scrolled back");
        // The quantity field shows left of the panel.
        auto& count = *sell->countField();
        ASSERT_TRUE(harness.tapAt(count.convertPointToView(CGPointMake(4, count.bounds().size.height / 2), nullptr)));
        harness.wait(0.5);
        ASSERT_TRUE(count.isFirstResponder());
        ASSERT_TRUE(sell->hasViewMoveUp());
        expectInSight("page lifted");
        sell->Done(nullptr);
        harness.wait(0.5);
        ASSERT_FALSE(sell->hasViewMoveUp());
        expectInSight("page let down");
        tapButton(sell->quotationsButton().get());
        harness.wait(0.6);
        EXPECT_FALSE(sell->isShowing5Quotations());
    }
}

// The log-out box: its texts, cancel, and where confirming returns to.
TEST_F(HKPagerTest, LogOutBoxAndWhereItReturns)
{
    auto pager = openAt(5);
    auto exit = pager->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(exit && exit->customView());
    ASSERT_TRUE(harness.tap(*exit->customView()->subviews().front()));
    settle();
    auto box = pager->logoutBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->tag(), 200);
    EXPECT_TRUE(harness.findLabel("退出登录"));
    EXPECT_TRUE(harness.findLabel("确定退出当前登录账号吗？"));
    tapBoxButton(*pager, "取消");
    EXPECT_FALSE(pager->logoutBox());
    EXPECT_TRUE(app->hasLoginStockTrade());
    EXPECT_EQ(stack()->viewControllers().back(), pager);

    // With the trade home at the root: back to it, the logins ended and their secrets gone.
    stack()->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    stack()->popViewControllerAnimated(false);
    settle();
    pager->exitLoginForTrade();
    settle();
    tapBoxButton(*pager, "确定");
    settle();
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
    EXPECT_TRUE(home());
    EXPECT_FALSE(app->hasLoginStockTrade());
    EXPECT_FALSE(app->hasLoginRZRQTrade());
    EXPECT_FALSE(KAVParamter::shareParamter().getStringForKey("tradeUserInfo"));
    EXPECT_FALSE(harness.findLabel("退出登录"));

    // Another root: the first fund detail, stock quote or news screen from the bottom, else the root.
    struct Case {
        std::vector<const char*> under;
        size_t returnsTo;
    };
    const Case cases[] = { { { "RMQTFoundDetailViewController" }, 1 }, { { "RMQTKLineViewController", "RMQTFoundDetailViewController" }, 1 },
        { { "RMQTYYTViewController", "RMQTNewsViewController" }, 2 }, { { "RMQTYYTViewController" }, 0 }, { {}, 0 } };
    for (auto& c : cases) {
        app->showCentreScreen(ShellScreens::make("RMQTZXViewController"), false);
        settle();
        for (auto* name : c.under)
            stack()->pushViewController(ShellScreens::make(name), false);
        // A fund detail opened with no fund is told the code does not exist; that box is not the one under test.
        settle();
        harness.dismissAlerts();
        // Logged in again.
        app->setHasLoginStockTrade(true);
        KAVParamter::shareParamter().setString(normalSession, "tradeUserInfo");
        storeShareholderAccounts();
        auto other = openAt(0);
        other->exitLoginForTrade();
        settle();
        tapBoxButton(*other, "确定");
        settle();
        ASSERT_EQ(stack()->viewControllers().size(), c.returnsTo + 1) << c.under.size();
        EXPECT_FALSE(app->hasLoginStockTrade());
        if (c.returnsTo > 0) {
            auto* target = stack()->viewControllers().back().get();
            if (auto* placeholder = dynamic_cast<KAVPlaceholderViewController*>(target)) {
                EXPECT_EQ(placeholder->receivedMessages().back(), "showExitInfo") << placeholder->className();
            }
        }
    }
}

}
