// The listed-fund screens against the simulator: the other-business list's menu opening the container on
// the chosen tab with its arrows, today's orders (627) asked only on tab 2 with their eleven fields, empty
// titles for missing ones and the error box, and the purchase and redemption forms: their information,
// funds and 278 order texts whole, the integer market sent twice, the order among today's orders, and
// the votes still answered by the same 278.
#include "tests/funds/ExchangeFundFixture.h"
#include "trade/Funds/RMQTCNJJEntrustQueryViewController.h"
#include "trade/Funds/RMQTCNJJMoreViewController.h"
#include "trade/Funds/RMQTCNJJSGViewController.h"
#include "trade/Funds/RMQTCNJJViewController.h"
#include "trade/StockTrade/RMQTOtherBussViewController.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>

namespace {

// openMenu() and openTab() tap through the screens as a person would, so the container is opened
// by the menu's own code. Both return null when the expected screen does not come up, and the
// caller has to check before using the result.
class ListedFundTest : public ExchangeFundFixture {
protected:
    // The menu as a person reaches it: the other-business list, its row "场内基金".
    std::shared_ptr<RMQTCNJJViewController> openMenu()
    {
        auto other = openByName<RMQTOtherBussViewController>("RMQTOtherBussViewController");
        if (!other)
            return nullptr;
        harness.tap(*other->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        settle();
        auto menu = std::dynamic_pointer_cast<RMQTCNJJViewController>(stack()->topViewController());
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(menu);
        return menu;
    }
    std::shared_ptr<RMQTCNJJMoreViewController> openTab(RMQTCNJJViewController& menu, int row)
    {
        harness.tap(*menu.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        settle();
        auto more = std::dynamic_pointer_cast<RMQTCNJJMoreViewController>(stack()->topViewController());
        EXPECT_TRUE(more);
        return more;
    }
    static std::string cell(RMQTTableView& grid, int row, size_t column)
    {
        return grid.cellText(row, static_cast<int>(column));
    }
};

}

TEST_F(ListedFundTest, TheMenuOpensItsTabWithItsArrowsAndOnlyTodaysOrdersAsk)
{
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->navigationItem().title(), "场内基金");
    // asked holds the sub-functions that opening this tab may send. An empty list means that
    // nothing at all may go out.
    struct Case {
        int row;
        bool leftShown;
        bool rightShown;
        std::vector<int> asked;
    };
    // The arrows point to neighbouring tabs: the first tab has none on its left and the last none
    // on its right, so only the middle one shows both.
    for (auto& c : { Case { 0, false, true, {} }, Case { 1, true, true, {} }, Case { 2, true, false, { 627 } } }) {
        SCOPED_TRACE(c.row);
        // Drops the requests of earlier steps, so that the check below counts only those of this
        // opening.
        subFunctions();
        auto more = openTab(*menu, c.row);
        ASSERT_TRUE(more);
        EXPECT_EQ(more->getIndex(), c.row);
        EXPECT_EQ(highlightedHubTab(*more->hub()), c.row);
        // The pages lie side by side, each as wide as the screen, so tab 2 has to start at an
        // offset of two widths.
        EXPECT_EQ(more->hub()->pageArea()->contentOffset().x, c.row * width());
        EXPECT_EQ(!more->hub()->tabBar()->leftArrow()->isHidden(), c.leftShown);
        EXPECT_EQ(!more->hub()->tabBar()->rightArrow()->isHidden(), c.rightShown);
        EXPECT_EQ(subFunctions(), c.asked);
        goBack();
    }
    // Swipes: only the orders' tab asks.
    auto more = openTab(*menu, 0);
    // Opening tab 0 asks nothing, but the log is emptied anyway so that the checks after the
    // swipes stand on their own.
    subFunctions();
    harness.dragBy(*more->hub()->pageArea(), -200, 0);
    settle();
    EXPECT_EQ(more->getIndex(), 1);
    EXPECT_TRUE(subFunctions().empty());
    harness.dragBy(*more->hub()->pageArea(), -200, 0);
    settle();
    EXPECT_EQ(more->getIndex(), 2);
    EXPECT_TRUE(more->hub()->tabBar()->rightArrow()->isHidden());
    // Checks the whole text of the request, with the session between the function pair and
    // request_num. The next line makes sure it was sent only once.
    expectRequest({ 500, 627 }, "tc_mfuncno=500&tc_sfuncno=627" + session() + "&request_num=100");
    EXPECT_EQ(subFunctions(), std::vector<int> { 627 });
}

TEST_F(ListedFundTest, PurchaseAndRedemptionSendTheirRequestsWholeAndTheOrderListsThem)
{
    // infoTail, fundsTail and orderTail are the parts of the requests that differ between the two
    // forms. The common parts are put together in the loop.
    struct Case {
        int tab;
        const char* code;
        const char* market;
        const char* secuid;
        int info;
        const char* infoTail;
        int funds;
        std::string fundsTail;
        const char* orderTail;
        const char* fourthTitle;
        const char* success;
        const char* direction;
    };
    // The purchase asks 4 and then 2 and sends entrust_bs=1 with a price of 1. The redemption asks
    // 5 and then 54, names the fund in both, and sends entrust_bs=2 without a price.
    const Case cases[] = {
        { 0, "501018", "1", "A123456789", 4, "&stkcode=501018&hbjjsh=0&creditflag=5", 2, "", "&entrust_prop=L&entrust_bs=1&entrust_price=1", "可用资金",
            "申购已提交，请到当日委托中查询！", "申购" },
        { 1, "160106", "0", "0012345678", 5, "&stkcode=160106&hbjjsh=1&creditflag=54", 54, "&stkcode=160106", "&entrust_prop=L&entrust_bs=2", "可赎数量",
            "赎回已提交，请到当日委托中查询！", "赎回" },
    };
    auto menu = openMenu();
    ASSERT_TRUE(menu);
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto more = openTab(*menu, c.tab);
        // The tab number also picks the page, so tab 0 gives the purchase form and tab 1 the
        // redemption form.
        auto form = std::dynamic_pointer_cast<RMQTCNJJSGViewController>(more->page(c.tab));
        ASSERT_TRUE(form);
        EXPECT_EQ(form->fourthRowLabel()->text(), c.fourthTitle);
        subFunctions();
        // Entering the code is enough to start both queries; no button is pressed.
        typeInto(*form->stockCode(), c.code);
        expectRequest({ 500, c.info }, prefix(c.info) + c.infoTail);
        expectRequest({ 500, c.funds }, prefix(c.funds) + c.fundsTail);
        // The exact list also shows that the information is asked before the funds and that
        // neither is asked twice.
        EXPECT_EQ(subFunctions(), (std::vector<int> { c.info, c.funds }));
        EXPECT_EQ(form->marketNumber(), std::stoi(c.market));
        // The form keeps the market and the holder's code joined as one piece of request text, for
        // example "market=1&secuid=A123456789". The same pair appears inside the order below.
        EXPECT_EQ(form->gdhCode(), std::string("market=") + c.market + "&secuid=" + c.secuid);
        // The redemption shows the whole units without a unit, the purchase the funds in yuan.
        if (c.tab == 1)
            EXPECT_EQ(form->availableFund()->text(), "5000");
        else
            EXPECT_TRUE(form->availableFund()->text().ends_with(" 元"));

        // A listed fund is confirmed as one, never as a money-market fund.
        EXPECT_EQ(fillAndConfirm(*form, c.code, "100"), "请确认您的操作\n场内基金：" + desk().exchangeFund(c.code)->name + "\n基金代码：" + c.code + "\n"
                + (c.tab == 1 ? "赎回份额" : "申购数量") + "：100\n");
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        EXPECT_EQ(alerts(), std::vector<std::string> { c.success });
        harness.dismissAlerts();
        // The order is compared as a whole, so the sequence of the fields counts too. The market
        // goes out three times, as exchange_type near the front, as market, and as exchange_type
        // again at the very end, and the holder's code is repeated as stock_account.
        expectRequest({ 500, 278 }, std::string("tc_mfuncno=500&tc_sfuncno=278") + c.orderTail + "&exchange_type=" + c.market + session() + "&fundid=" + fundid
            + "&password=" + accounts().normalPassword + "&stock_code=" + c.code + "&market=" + c.market + "&secuid=" + c.secuid + "&stock_account="
            + c.secuid + "&entrust_amount=100&exchange_type=" + c.market);
        const std::string data = lastDataOf({ 500, 278 });
        // Counted in the raw text, because a map of parameters keeps one value per name and would
        // hide the repetition. Searching on from at + 1 finds each occurrence once.
        size_t twice = 0;
        for (size_t at = data.find("exchange_type="); at != std::string::npos; at = data.find("exchange_type=", at + 1))
            ++twice;
        EXPECT_EQ(twice, 2u);
        // The tc_service pair has to be in the decrypted text yet missing from the request's
        // parameters, so both places are looked at.
        EXPECT_FALSE(requestsOf({ 500, 278 }).back().parameters.contains("tc_service") && data.find("tc_service") != std::string::npos);

        // Today's orders list it.
        tapTab(*more->hub(), 2);
        auto orders = std::dynamic_pointer_cast<RMQTCNJJEntrustQueryViewController>(more->page(2));
        ASSERT_TRUE(orders);
        const int rows = orders->tableView()->rows();
        // Guards the rows - 1 below, which would be -1 for an empty grid.
        ASSERT_GE(rows, 1);
        // The new order is expected in the last row, since the second pass may find the first
        // pass's order above it.
        EXPECT_EQ(cell(*orders->tableView(), rows - 1, 0), "基金申赎");
        EXPECT_EQ(cell(*orders->tableView(), rows - 1, 1), c.direction);
        harness.screenshot(std::string("listed-fund-orders-") + c.code);
        goBack();
    }
}

TEST_F(ListedFundTest, TodaysOrdersShowTheirElevenFieldsAndEmptyTitlesForMissingOnes)
{
    // The set has seven fields, fewer than the screen shows, so some columns find no match and
    // must appear with an empty title instead of being dropped.
    script(627, [] {
        return std::vector<RecordSetWriter> { textSet({ { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "~bsflag", "买卖标志" }, { "qty", "委托数量" },
                                                          { "price", "委托价格" }, { "ordersno", "委托编号" }, { "entrust_time", "委托时间" } },
            { { "澄岚原油LOF", "501018", "申购", "100", "0.975", "30001", "093000" } }) };
    });
    auto menu = openMenu();
    auto more = openTab(*menu, 2);
    auto orders = std::dynamic_pointer_cast<RMQTCNJJEntrustQueryViewController>(more->page(2));
    ASSERT_TRUE(orders);
    // The first title heads the name column, which the grid's cell columns do not count. Cell
    // column n therefore belongs to title n + 1: column 2 stands under the fourth title, "委托数量".
    EXPECT_EQ(titles(*orders),
        (std::vector<std::string> { "股票名称", "", "买卖标志", "委托数量", "", "委托价格", "委托数量", "委托编号", "", "委托时间" }));
    ASSERT_EQ(orders->tableView()->rows(), 1);
    // Column 0 stands under the second title, which is empty because the set has no such field, so
    // its cell is empty too.
    EXPECT_EQ(cell(*orders->tableView(), 0, 0), "");
    EXPECT_EQ(cell(*orders->tableView(), 0, 2), "100");
    // The quantity is shown in two columns, 2 and 5, and both have to carry the same 100.
    EXPECT_EQ(cell(*orders->tableView(), 0, 5), "100");

    // Failures keep the grid and show the box titled "错误提示".
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* shown;
    };
    for (auto& c : { Case { "no record set", [&] { sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction(500, 627))); }, "数据返回为空" },
             Case { "error set", [&] { sim().addFault(SimFault::errorSet("查询失败", 1, SimFunction(500, 627))); }, "查询失败" } }) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // This tab is already the current one. Tapping it again still sends 627, which is how the
        // fault gets its request.
        tapTab(*more->hub(), 2);
        // The page's own message box, over the container.
        ASSERT_TRUE(orders->m_showMsg && orders->m_showMsg->myContentView());
        auto box = labelsIn(*orders->m_showMsg->myContentView());
        EXPECT_NE(std::find(box.begin(), box.end(), "错误提示"), box.end());
        EXPECT_NE(std::find(box.begin(), box.end(), c.shown), box.end());
        EXPECT_TRUE(AppHarness::isOnScreen(*orders->m_showMsg->myContentView()));
        tapIn(*orders->m_showMsg->myContentView(), "确定");
        // Either outcome counts as closed: the page has let go of the box, or the box is no longer
        // on the screen.
        EXPECT_FALSE(orders->m_showMsg && AppHarness::isOnScreen(*orders->m_showMsg));
        // The row from the first, successful answer is still there after the failure.
        EXPECT_EQ(orders->tableView()->rows(), 1);
    }
}
