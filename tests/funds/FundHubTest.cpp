// The open-end fund hub and its query container against the simulator: what building the hub asks and
// which answer arrives, the requests of every tab tapped and swiped to, the short-term and query menus,
// the wealth product shares (320), the account-opening agreement, a fund carried into trade, the deferred
// time-out notice; the container's start tab, its single request, its swipes and every page's request
// text (41, 607, 52, 40 and 42 with their dates, 317), and the e-contract list.
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"
#include "tests/funds/FundOrderFixture.h"
#include "tests/trade/PagedHubDriver.h"
#include "trade/Funds/KAVJJExchangeViewController.h"
#include "trade/Funds/KAVJJNewAccount.h"
#include "trade/Funds/KAVJJRedeemViewController.h"
#include "trade/Funds/KAVJJWTCDQueryViewController.h"
#include "trade/Funds/RMQTE_ContractQueryViewController.h"
#include "trade/Funds/RMQTFoundDetailViewController.h"
#include "trade/Funds/RMQTFundAccountViewController.h"
#include "trade/Funds/RMQTFundQueryViewController.h"
#include "trade/kit/KAVHistoryViewController.h"

#include <algorithm>
#include <cstdio>

namespace {

class FundHubTest : public FundOrderFixture {
protected:
    // The hub as the trade menu opens it: by class name, pushed.
    std::shared_ptr<RMQTFundAccountViewController> openHub()
    {
        auto screen = ShellScreens::make("RMQTFundAccountViewController");
        auto hub = std::dynamic_pointer_cast<RMQTFundAccountViewController>(screen);
        EXPECT_TRUE(hub);
        stack()->pushViewController(screen, false);
        settle();
        return hub;
    }
    double width() const { return UIScreen::mainScreen().bounds().size.width; }
    // A menu row tapped, as a person taps it.
    void tapMenuRow(UITableView& menu, int row)
    {
        auto cell = menu.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(press(*cell));
        settle();
    }
    std::shared_ptr<RMQTFundQueryViewController> openQuery(RMQTFundAccountViewController& hub, int row)
    {
        tapHubTab(harness, *hub.hub(), 5);
        settle();
        tapMenuRow(*hub.queryMenu(), row);
        auto query = std::dynamic_pointer_cast<RMQTFundQueryViewController>(stack()->topViewController());
        EXPECT_TRUE(query);
        return query;
    }
    std::string session() const { return "&" + normalSession; }
};

}

TEST_F(FundHubTest, BuildingAsksThreePagesAndOnlyTheLastIsAnswered)
{
    sim().clearRequests();
    auto hub = openHub();
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->navigationItem().title(), "");
    for (int tab = 0; tab < RMQTFundAccountViewController::kPageCount; ++tab)
        EXPECT_EQ(hub->hub()->tabBar()->tabAtIndex(tab)->currentTitle(), RMQTFundAccountViewController::tabMenuTitles()[tab]);
    EXPECT_EQ(highlightedHubTab(*hub->hub()), 0);
    EXPECT_EQ(hub->hub()->pageArea()->contentOffset().x, 0);
    // Redemption holdings, the cancel list, conversion holdings: asked in that order as the pages load.
    // Each new request drops the one before it, so whether (and when) the server saw the earlier two depends
    // on how far they got; it saw the conversion holdings, and only that page has its answer.
    auto subs = subFunctions();
    EXPECT_NE(std::find(subs.begin(), subs.end(), 41), subs.end());
    EXPECT_LE(subs.size(), 3u);
    auto redeem = std::dynamic_pointer_cast<KAVJJRedeemViewController>(hub->page(3));
    auto cancel = std::dynamic_pointer_cast<KAVJJWTCDQueryViewController>(hub->page(4));
    auto convert = std::dynamic_pointer_cast<KAVJJExchangeViewController>(hub->page(7));
    ASSERT_TRUE(redeem && cancel && convert);
    EXPECT_EQ(convert->fundCode()->text(), "160105");
    EXPECT_EQ(redeem->fundCode()->text(), "");
    EXPECT_FALSE(cancel->data());
    harness.screenshot("fund-hub-tab-0");
}

TEST_F(FundHubTest, TabsAndSwipesAskOnlyRedemptionCancelDividendAndConversion)
{
    // The request each tab sends when chosen on a fresh hub.
    const std::vector<std::vector<int>> byTab { {}, {}, {}, { 41 }, { 47 }, {}, { 41 }, { 41 }, {} };
    for (bool swipe : { false, true }) {
        auto hub = openHub();
        subFunctions();
        for (int tab = swipe ? 1 : 0; tab < RMQTFundAccountViewController::kPageCount; ++tab) {
            if (swipe)
                harness.dragBy(*hub->hub()->pageArea(), -200, 0);
            else
                tapHubTab(harness, *hub->hub(), tab);
            settle();
            harness.dismissAlerts();
            EXPECT_EQ(hub->hub()->currentPage(), tab) << tab;
            EXPECT_EQ(highlightedHubTab(*hub->hub()), tab);
            EXPECT_EQ(hub->hub()->pageArea()->contentOffset().x, tab * width());
            EXPECT_EQ(subFunctions(), byTab[tab]) << (swipe ? "swipe " : "tab ") << tab;
            if (!swipe && (tab == 4 || tab == 8))
                harness.screenshot("fund-hub-tab-" + std::to_string(tab));
        }
        // Shown again, the redemption page asks for the holdings again (an order may have moved them), and
        // the cancel list for its list.
        tapHubTab(harness, *hub->hub(), 3);
        settle();
        tapHubTab(harness, *hub->hub(), 4);
        settle();
        EXPECT_EQ(subFunctions(), (std::vector<int> { 41, 47 }));
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundHubTest, ShortTermRowsMoveWithoutARequestAndListTheWealthShares)
{
    auto hub = openHub();
    subFunctions();
    tapMenuRow(*hub->shortTermMenu(), 0);
    EXPECT_EQ(highlightedHubTab(*hub->hub()), 2);
    EXPECT_EQ(hub->hub()->pageArea()->contentOffset().x, 2 * width());
    tapHubTab(harness, *hub->hub(), 0);
    settle();
    tapMenuRow(*hub->shortTermMenu(), 1);
    EXPECT_EQ(highlightedHubTab(*hub->hub()), 3);
    EXPECT_EQ(hub->hub()->pageArea()->contentOffset().x, 3 * width());
    EXPECT_TRUE(subFunctions().empty());

    tapHubTab(harness, *hub->hub(), 0);
    settle();
    tapMenuRow(*hub->shortTermMenu(), 2);
    auto shares = dynamic_cast<KAVTradeQueryViewController*>(harness.topScreen());
    ASSERT_TRUE(shares);
    EXPECT_EQ(shares->title(), "理财产品份额");
    expectRequest({ 500, 320 }, "tc_mfuncno=500&tc_sfuncno=320" + session());
    EXPECT_EQ(subFunctions(), std::vector<int> { 320 });
    EXPECT_EQ(size_t(shares->tableView()->rows()), desk().wealthShares.size());
}

TEST_F(FundHubTest, TheAgreementLeadsToTheAccountOpening)
{
    auto hub = openHub();
    tapHubTab(harness, *hub->hub(), 8);
    settle();
    ASSERT_TRUE(hub->agreementButton());
    EXPECT_EQ(hub->agreementButton()->currentTitle(), "确定");
    // The notice scrolls to its last line and no further, however far it is dragged.
    std::shared_ptr<UITextView> notice;
    for (auto& text : harness.findViews<UITextView>()) {
        if (text->text() == KAVJJNewAccount::kRiskNotice && AppHarness::isOnScreen(*text))
            notice = text;
    }
    ASSERT_TRUE(notice);
    EXPECT_GT(notice->contentSize().height, notice->bounds().size.height);
    dragPastTheEnd(*notice);
    harness.screenshot("fund-hub-agreement-dragged-past-end");
    ASSERT_TRUE(press(*hub->agreementButton()));
    settle();
    auto opening = dynamic_cast<KAVJJNewAccount*>(harness.topScreen());
    ASSERT_TRUE(opening);
    EXPECT_EQ(opening->viewMenu()->link(), "of_jjkh");
}

TEST_F(FundHubTest, ACarriedFundOpensItsTabOnceAndIsHandedOver)
{
    struct Case {
        int64_t action;
        int tab;
        std::string code;
    };
    for (auto& c : { Case { 2, 2, "160105" }, Case { 1, 1, "006001" } }) {
        app->currentTradeStock = std::make_shared<KAVStock>(c.code, desk().nameOf(c.code, ""), 1, 9);
        app->tradeBuySellType = c.action;
        auto hub = openHub();
        EXPECT_EQ(highlightedHubTab(*hub->hub()), c.tab) << c.action;
        EXPECT_EQ(hub->hub()->pageArea()->contentOffset().x, c.tab * width());
        EXPECT_FALSE(hub->pendingPurchaseTab() || hub->pendingSubscriptionTab());
        harness.wait(2.5);
        settle();
        auto page = std::dynamic_pointer_cast<KAVJJBuySaleViewController>(hub->page(c.tab));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->fundCode()->getText(), c.code);
        EXPECT_FALSE(app->currentTradeStock);
        // Back from a pushed screen the hub stays where the user left it.
        tapHubTab(harness, *hub->hub(), 0);
        settle();
        openQuery(*hub, 0);
        goBack();
        EXPECT_EQ(highlightedHubTab(*hub->hub()), 5);
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

// A listed or money-market fund's detail button leads, as an open-end fund's does, to the page of its
// action, which knows the fund (never "查无此基金信息！") and takes the order.
TEST_F(FundHubTest, EveryFundsDetailButtonReachesAFormThatTakesTheOrder)
{
    app->setHasLoginStockTrade(true);
    struct Case {
        const char* code;
        int tab;
        int function;
    };
    for (const auto& c : { Case { "159001", 2, 35 }, Case { "519899", 1, 34 } }) {
        SCOPED_TRACE(c.code);
        const std::string name = desk().nameOf(c.code, "");
        auto detail = std::make_shared<RMQTFoundDetailViewController>(name, c.code);
        stack()->pushViewController(detail, false);
        settle();
        EXPECT_EQ(detail->tradeButton()->titleForState(UIControlStateNormal), c.tab == 1 ? "认购" : "申购");
        ASSERT_TRUE(press(*detail->tradeButton()));
        harness.wait(2.5);
        settle();
        std::shared_ptr<RMQTFundAccountViewController> hub;
        for (auto& screen : stack()->viewControllers())
            if (auto found = std::dynamic_pointer_cast<RMQTFundAccountViewController>(screen))
                hub = found;
        ASSERT_TRUE(hub);
        auto page = std::dynamic_pointer_cast<KAVJJBuySaleViewController>(hub->page(c.tab));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->fundCode()->getText(), c.code);
        EXPECT_EQ(page->fundName()->text(), name);
        EXPECT_EQ(page->fundValue()->text(), fundNav(c.code));
        EXPECT_FALSE(harness.alertTexts()) << harness.alertTexts()->title;

        // The amount typed and the order confirmed by touch: the order the form sends is taken.
        const auto before = requestsOf(SimFunction(500, c.function)).size();
        typeAmount(*page, "1000");
        auto texts = confirm(*page);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], std::string("基金") + (c.tab == 1 ? "认购" : "申购") + "确认");
        confirmBox(*page, "确定");
        ASSERT_EQ(requestsOf(SimFunction(500, c.function)).size(), before + 1);
        EXPECT_EQ(alertTitles(), std::vector<std::string> { std::string(c.tab == 1 ? "认购" : "申购") + "已提交，请在当日委托中查询" });
        dismissAlerts();
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundHubTest, ATimeOutNotedElsewhereIsShownOnceAfterAppearing)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "trade_time_out");
    openHub();
    harness.wait(0.3);
    EXPECT_FALSE(settings.getBoolForKey("trade_time_out"));
    auto labels = harness.findViews<UILabel>();
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [](auto& label) { return label->text() == "您已经30分钟未操作，请重新登录!"; }), 1);
}

TEST_F(FundHubTest, TheQueryContainerOpensOnTheChosenTabAndAsksOnlyThatPage)
{
    // A purchase of today and a signed contract, so the lists have rows.
    desk().addOrder({ {}, 35, "160105", "澄岚积极配置", 1000, {}, {}, SimTradeBook::today(), "093000" });
    desk().addContract({ "01", "160105", {}, SimTradeBook::today(), "093500" });
    auto hub = openHub();
    const std::vector<int> sub { 41, 607, 52, 40, 42, 317 };
    for (int type = 0; type < RMQTFundQueryViewController::kPageCount; ++type) {
        subFunctions();
        auto query = openQuery(*hub, type);
        ASSERT_TRUE(query);
        EXPECT_EQ(query->queryType(), type);
        EXPECT_EQ(highlightedHubTab(*query->hub()), type);
        EXPECT_EQ(query->hub()->pageArea()->contentOffset().x, type * width());
        std::string text = "tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub[type]) + session();
        if (type == 1)
            text += "&entrust_type=0&request_num=1000";
        if (type == 3 || type == 4) {
            auto history = std::dynamic_pointer_cast<KAVHistoryViewController>(query->page(type));
            ASSERT_TRUE(history);
            auto plain = [](std::string date) {
                date.erase(std::remove(date.begin(), date.end(), '/'), date.end());
                return date;
            };
            text += "&strdate=" + plain(history->startDateText()) + "&enddate=" + plain(history->stopDateText()) + "&begin_date="
                + plain(history->startDateText());
        }
        expectRequest({ 500, sub[type] }, text);
        EXPECT_EQ(subFunctions(), std::vector<int> { sub[type] }) << type;
        if (type == 0 || type == 5)
            harness.screenshot("fund-query-tab-" + std::to_string(type));
        goBack();
    }
}

TEST_F(FundHubTest, AQueryContainerSwipeAsksThePageItRestsOn)
{
    auto hub = openHub();
    auto query = openQuery(*hub, 3);
    ASSERT_TRUE(query);
    subFunctions();
    harness.dragBy(*query->hub()->pageArea(), -200, 0);
    settle();
    EXPECT_EQ(query->hub()->currentPage(), 4);
    EXPECT_EQ(highlightedHubTab(*query->hub()), 4);
    EXPECT_EQ(subFunctions(), std::vector<int> { 42 });
    // Each swipe rests and its page is filled before the next, as a person swipes on.
    harness.dragBy(*query->hub()->pageArea(), 200, 0);
    settle();
    harness.dragBy(*query->hub()->pageArea(), 200, 0);
    settle();
    EXPECT_EQ(highlightedHubTab(*query->hub()), 2);
    EXPECT_EQ(subFunctions(), (std::vector<int> { 40, 52 }));
}

TEST_F(FundHubTest, TheEContractListShowsItsColumnsAndKeepsRowsOnAnError)
{
    const std::string serial = desk().addContract({ "01", "160105", {}, "20260105", "093500" });
    auto hub = openHub();
    auto query = openQuery(*hub, 5);
    ASSERT_TRUE(query);
    auto page = std::dynamic_pointer_cast<RMQTE_ContractQueryViewController>(query->page(5));
    ASSERT_TRUE(page);
    auto& grid = *page->tableView();
    EXPECT_EQ(grid.titleName(), "产品代码");
    EXPECT_EQ(grid.titleArray(), (std::vector<std::string> { "合同编号", "签署日期", "签署时间", "基金公司", "基金名称" }));
    ASSERT_EQ(grid.rows(), 1);
    ASSERT_EQ(grid.dataColumnCount(), 5);
    EXPECT_EQ(grid.cellText(0, 0), serial);
    EXPECT_EQ(grid.cellText(0, 3), "澄岚基金");
    EXPECT_EQ(grid.cellText(0, 4), "澄岚积极配置");

    // Errors keep the rows shown and are told in the screen's own box.
    struct Case {
        SimFault fault;
        std::string message;
    };
    for (auto& c : { Case { SimFault::errorSet("查询失败", 1, SimFunction { 500, 317 }), "查询失败" },
             Case { SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 500, 317 }), RMQTE_ContractQueryViewController::kEmpty } }) {
        sim().addFault(c.fault);
        page->makeRequest();
        settle();
        // The page's own box: its title and message.
        ASSERT_TRUE(page->m_showMsg && page->m_showMsg->myContentView());
        std::vector<std::string> box;
        for (auto& view : page->m_showMsg->myContentView()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(view))
                box.push_back(label->text());
        }
        EXPECT_NE(std::find(box.begin(), box.end(), c.message), box.end()) << c.message;
        EXPECT_NE(std::find(box.begin(), box.end(), "错误提示"), box.end());
        auto close = buttonIn(*page->m_showMsg->myContentView(), "确定");
        ASSERT_TRUE(close);
        harness.tap(*close);
        settle();
        EXPECT_EQ(grid.rows(), 1);
    }
}

TEST_F(FundHubTest, AnEmptyEContractListShowsTheTitlesOnly)
{
    auto hub = openHub();
    auto query = openQuery(*hub, 5);
    ASSERT_TRUE(query);
    auto page = std::dynamic_pointer_cast<RMQTE_ContractQueryViewController>(query->page(5));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->rows(), 0);
    EXPECT_EQ(page->tableView()->titleName(), "产品代码");
    EXPECT_EQ(page->tableView()->titleArray().size(), 5u);
}

// A redemption moves the shares the other holdings pages offer: conversion's maximum follows it, and the
// redemption page itself shows what is left once its order is taken.
TEST_F(FundHubTest, TheHoldingsPagesFollowEveryOrderOfTheHub)
{
    auto hub = openHub();
    auto redeem = std::dynamic_pointer_cast<KAVJJRedeemViewController>(hub->page(3));
    auto convert = std::dynamic_pointer_cast<KAVJJExchangeViewController>(hub->page(7));
    ASSERT_TRUE(redeem && convert);
    tapHubTab(harness, *hub->hub(), 3);
    settle();
    const std::string code = redeem->fundCode()->text();
    ASSERT_FALSE(code.empty());
    auto available = [&] {
        auto position = heldFund(code);
        return position.shares - position.frozen;
    };
    const double held = available();
    auto shares = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    EXPECT_EQ(redeem->numCanUsed()->text(), shares(held));

    typeInto(*redeem->redeemNum(), "100");
    redeem->redeemNum()->resignFirstResponder();
    settle();
    tapIn(*redeem->view(), "确 定");
    answerSheet("确定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJRedeemViewController::kDone });
    dismissAlerts();
    EXPECT_EQ(available(), held - 100);
    EXPECT_EQ(redeem->fundCode()->text(), code);
    EXPECT_EQ(redeem->numCanUsed()->text(), shares(held - 100));

    // Swiped to or tapped, the conversion page shows the same holding with what is left of it; that
    // maximum is what the server takes.
    for (bool swipe : { true, false }) {
        SCOPED_TRACE(swipe);
        if (swipe) {
            tapHubTab(harness, *hub->hub(), 6);
            settle();
            dismissAlerts();
            harness.dragBy(*hub->hub()->pageArea(), -200, 0);
        } else {
            tapHubTab(harness, *hub->hub(), 7);
        }
        settle();
        ASSERT_EQ(hub->hub()->currentPage(), 7);
        EXPECT_EQ(convert->fundCode()->text(), code);
        EXPECT_EQ(convert->numCanUsed()->text(), shares(held - 100) + "份");
    }
}

TEST_F(FundHubTest, AnAcceptedRedemptionEmptiesWhatWasTypedARefusedOneKeepsItAndTheTabShowsSoundAgain)
{
    auto hub = openHub();
    auto redeem = std::dynamic_pointer_cast<KAVJJRedeemViewController>(hub->page(3));
    ASSERT_TRUE(redeem);
    tapHubTab(harness, *hub->hub(), 3);
    settle();
    const std::string code = redeem->fundCode()->text();
    ASSERT_FALSE(code.empty());
    const std::string held = redeem->numCanUsed()->text();
    auto order = [&](const std::string& shares) {
        typeInto(*redeem->redeemNum(), shares);
        redeem->redeemNum()->resignFirstResponder();
        settle();
        auto mode = redeem->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(6, 0));
        ASSERT_TRUE(mode && press(*mode));
        harness.wait(0.5);
        pickInSlot(*redeem, 2, 1);
        settle();
        ASSERT_EQ(redeem->typeLabel()->text(), "顺延");
        tapIn(*redeem->view(), "确 定");
        answerSheet("确定");
    };

    // Refused by the server: the shares and the mode stay for the user to correct.
    order("99999999");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimFundDesk::kTooManyShares });
    dismissAlerts();
    EXPECT_EQ(redeem->redeemNum()->getText(), "99999999");
    EXPECT_EQ(redeem->typeLabel()->text(), "顺延");
    EXPECT_EQ(redeem->numCanUsed()->text(), held);

    // Accepted: what was typed is gone, the fund stays with the shares left.
    order("100");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJRedeemViewController::kDone });
    dismissAlerts();
    EXPECT_EQ(redeem->redeemNum()->getText(), "");
    EXPECT_EQ(redeem->typeLabel()->text(), "取消");
    EXPECT_EQ(redeem->fundCode()->text(), code);
    EXPECT_NE(redeem->numCanUsed()->text(), held);
    const std::string left = redeem->numCanUsed()->text();

    // Left for another tab and shown again: the same sound form, asked again, with no box.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        tapHubTab(harness, *hub->hub(), 2);
        settle();
        tapHubTab(harness, *hub->hub(), 3);
        settle();
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_EQ(redeem->fundCode()->text(), code);
        EXPECT_EQ(redeem->numCanUsed()->text(), left);
        EXPECT_EQ(redeem->redeemNum()->getText(), "");
        EXPECT_EQ(redeem->typeLabel()->text(), "取消");
    }
    // A second order starts from the empty form and is refused for want of shares before anything goes out.
    const size_t orders = requestsOf({ 500, 36 }).size();
    tapIn(*redeem->view(), "确 定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJRedeemViewController::kEnterShares });
    dismissAlerts();
    EXPECT_EQ(requestsOf({ 500, 36 }).size(), orders);
}
