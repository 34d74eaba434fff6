// The Hong Kong connect cancel list against the simulator: the day's orders of 500/224 with ticks, those a
// cancel can no longer reach (not yet reported, dealt, withdrawn in part or whole, lapsed, refused) left
// out, the 500/221 cancels one after another in row order, the end message
// once, an error stopping the run with the list asked again, an unreadable last answer, "取消" and "全选",
// and orders placed on the order page going through the list.
#include "tests/hkneeq/HKOrderFixture.h"

#include "network/TradeRequestPrefix.h"
#include "shell/ShellScreens.h"
#include "sim/SimExchange.h"
#include "sim/SimFault.h"
#include "trade/HKTrade/HKCancelOrderViewController.h"
#include "trade/kit/TradePagerViewController.h"
#include "uikit/RMQTMyRefreshControl.h"
#include "uikit/RMQTTableView.h"

namespace {

class HKCancelTest : public HKOrderFixture {
protected:
    // A whole lot of the connect stock bought on the order page, `steps` price steps away from the
    // carried price (down: it rests; up: it deals at once), the page closed again.
    void placeOrder(size_t stock, int steps)
    {
        auto order = openPage(0, carried(connect[stock]));
        order->countField()->setText(std::to_string(connect[stock].lot));
        for (int step = 0; step < std::abs(steps); ++step)
            tapButton(order->formButton(steps < 0 ? HKBuySaleViewController::kPriceDownTag : HKBuySaleViewController::kPriceUpTag).get());
        tapButton(order->orderButton().get());
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        settle();
    }
    std::shared_ptr<HKCancelOrderViewController> openList()
    {
        auto page = std::make_shared<HKCancelOrderViewController>();
        page->init();
        sim().clearRequests();
        stack()->pushViewController(page, false);
        settle();
        return page;
    }
    void tick(HKCancelOrderViewController& page, std::initializer_list<int> rows)
    {
        for (int row : rows) {
            harness.tap(*page.tableView()->showRow(row).title);
            harness.runUntilIdle();
        }
    }
    // Taps "撤单" and answers the sheet with the button; answers the sheet's title.
    std::string confirmWith(HKCancelOrderViewController& page, const std::string& button)
    {
        sim().clearRequests();
        harness.tap(*page.cancelButton());
        harness.wait(0.5);
        auto sheet = harness.alertTexts();
        if (!sheet)
            return {};
        EXPECT_EQ(sheet->buttons, (std::vector<std::string> { "确定", "取消" }));
        EXPECT_TRUE(harness.tapAlertButton(button));
        settle();
        return sheet->title;
    }
    std::vector<std::string> cancelled()
    {
        std::vector<std::string> numbers;
        for (auto& request : tradeRequests()) {
            if (request.function == SimFunction(500, 221))
                numbers.push_back(request.parameters.valueOr("entrust_no"));
        }
        return numbers;
    }
    // Whether the refusal of a stopped server reaches the user as an alert. Each refused try is resent
    // after a short delay of the app's clock, and a settle may end before the last resend is due: the
    // clock moves on while no transfer runs, for less than a second, so only a client that held the
    // refusal until a time-out would miss it.
    bool refusalTold()
    {
        return harness.runWithClockUntil([&] { return harness.alertTexts().has_value(); }, 1);
    }
    // Three resting orders placed on the order page, and the list showing them.
    std::shared_ptr<HKCancelOrderViewController> listOfThree()
    {
        for (size_t stock = 0; stock < 3; ++stock)
            placeOrder(stock, -5);
        auto page = openList();
        EXPECT_EQ(page->entrustNoArray(), openNumbers());
        return page->entrustNoArray().size() == 3 ? page : nullptr;
    }
    std::string statusOf(const std::string& number)
    {
        for (auto& order : book().orders()) {
            if (order.ordersNo == number)
                return order.status();
        }
        return {};
    }
    // The numbers of the book's open orders, newest first, as the list shows them.
    std::vector<std::string> openNumbers()
    {
        std::vector<std::string> numbers;
        auto orders = book().orders();
        for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
            if (it->open())
                numbers.push_back(it->ordersNo);
        }
        return numbers;
    }
};

}

TEST_F(HKCancelTest, PlacedOrderListedAndCancelledWithRequestsWhole)
{
    placeOrder(0, 5);
    placeOrder(1, -5);
    auto orders = book().orders();
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_EQ(orders[0].status(), "8") << "the first deals at once";
    ASSERT_EQ(orders[1].status(), "2") << "the second rests";

    auto page = openList();
    ASSERT_TRUE(lastOf(224));
    expectText(*lastOf(224), "tc_mfuncno=500&tc_sfuncno=224&" + normalSession);
    EXPECT_EQ(sent(), std::vector<int> { 224 });
    // 500/224 lists both, the page offers only the resting order; the first column holds only its check
    // box, the name the first data column.
    auto& grid = *page->tableView();
    EXPECT_EQ(grid.titleName(), "全选");
    EXPECT_EQ(grid.myTableFirstColType(), 1);
    ASSERT_EQ(grid.rows(), 1);
    EXPECT_EQ(page->entrustNoArray(), std::vector<std::string> { orders[1].ordersNo });
    const auto& titles = grid.titleArray();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.front(), "证券名称");
    for (const char* hidden : { "交易类别", "股东代码", "资金账号", "定位串", "交易市场", "申报时间" })
        EXPECT_EQ(std::find(titles.begin(), titles.end(), hidden), titles.end()) << hidden;
    EXPECT_EQ(column(grid, "证券名称"), std::vector<std::string> { connect[1].name });
    EXPECT_EQ(column(grid, "委托编号"), std::vector<std::string> { orders[1].ordersNo });
    EXPECT_EQ(column(grid, "流水号"), std::vector<std::string> { "H" + orders[1].ordersNo });
    EXPECT_EQ(column(grid, "委托状态"), std::vector<std::string> { "已报" });
    EXPECT_EQ(column(grid, "买卖标志"), std::vector<std::string> { "买入" });
    EXPECT_EQ(column(grid, "委托属性"), std::vector<std::string> { "港股订单申报" });

    tick(*page, { 0 });
    harness.screenshot("hk-cancel-ticked");
    EXPECT_EQ(confirmWith(*page, "确定"), "您是要撤销单号为：" + orders[1].ordersNo + "的委托单吗？");
    ASSERT_TRUE(lastOf(221));
    expectText(*lastOf(221), makeTradeRequestString(221) + "&entrust_no=" + orders[1].ordersNo);
    EXPECT_EQ(sent(), (std::vector<int> { 221, 224 }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { CancelRunner::kSubmitted });
    dismissAlerts();
    EXPECT_EQ(statusOf(orders[1].ordersNo), "6");
    // The list asked again still holds the withdrawn order (the 当日委托 page shows it), but no longer offers it.
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_TRUE(page->entrustNoArray().empty());
    EXPECT_FALSE(page->isReadyToCancel());
}

// At the close an order still open lapses: the list shown after 16:00, though 500/224 still holds it as
// withdrawn, no longer offers it, and a cancel of it is refused with the exchange's text.
TEST_F(HKCancelTest, AnOrderStillOpenAtTheCloseLeavesTheList)
{
    placeOrder(1, -5);
    auto orders = book().orders();
    ASSERT_EQ(orders.size(), 1u);
    ASSERT_EQ(orders[0].status(), "2");
    auto page = openList();
    ASSERT_EQ(page->tableView()->rows(), 1);
    stack()->popViewControllerAnimated(false);
    settle();

    harness.clock().setNow(ManualClock::defaultStart + 6.5 * 3600 + 30); // 16:00:30
    page = openList();
    EXPECT_EQ(sent(), std::vector<int> { 224 });
    EXPECT_EQ(page->tableView()->rows(), 0);
    harness.screenshot("hk-cancel-after-the-close");
    EXPECT_EQ(statusOf(orders[0].ordersNo), "6");
    EXPECT_EQ(book().cancelOrder(orders[0].ordersNo), std::optional<std::string>(SimExchange::kLapsed));
}

// Which rows of the list the page offers, by "entrust_status": only those a cancel can still reach.
TEST_F(HKCancelTest, OffersOnlyTheRowsACancelCanReach)
{
    struct Case {
        const char* status;
        const char* text;
        bool offered;
    };
    const Case table[] = {
        { "0", "未报", false },
        { "2", "已报", true },
        { "5", "部撤", false },
        { "6", "已撤", false },
        { "7", "部成", true },
        { "8", "已成", false },
        { "9", "废单", false },
    };
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> offered;
    std::vector<std::string> offeredTexts;
    for (auto& c : table) {
        rows.push_back({ connect[0].name, connect[0].code, std::string("N") + c.status, c.status });
        if (c.offered) {
            offered.push_back(rows.back()[2]);
            offeredTexts.push_back(c.text);
        }
    }
    script(224, [rows] {
        return std::vector<RecordSetWriter> { textSet(
            { { "stock_name", "证券名称" }, { "stkcode", "证券代码" }, { "ordersno", "委托编号" }, { "entrust_status", "委托状态" } }, rows) };
    });
    auto page = openList();
    EXPECT_EQ(page->entrustNoArray(), offered);
    EXPECT_EQ(column(*page->tableView(), "委托编号"), offered);
    EXPECT_EQ(column(*page->tableView(), "委托状态"), offeredTexts);
}

TEST_F(HKCancelTest, BatchInRowOrderOneAfterTheOther)
{
    auto page = listOfThree();
    ASSERT_TRUE(page);
    const auto numbers = openNumbers();

    // Nothing ticked: nothing asked, nothing sent.
    sim().clearRequests();
    harness.tap(*page->cancelButton());
    harness.runUntilIdle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { CancelRunner::kNothingTicked });
    dismissAlerts();
    EXPECT_TRUE(sent().empty());

    // "取消" sends nothing and leaves the ticks.
    tick(*page, { 2, 0 });
    EXPECT_EQ(confirmWith(*page, "取消"), "您是要撤销单号为：" + numbers[0] + "," + numbers[2] + "的委托单吗？");
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(page->tableView()->getAllSelectedRowNum(), (std::vector<int> { 0, 2 }));

    // "全选" ticks every row, and again leaves them ticked.
    auto corner = page->tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag);
    ASSERT_TRUE(corner);
    for (int times = 0; times < 2; ++times) {
        harness.tap(*corner);
        harness.runUntilIdle();
        EXPECT_EQ(page->tableView()->getAllSelectedRowNum(), (std::vector<int> { 0, 1, 2 }));
    }
    harness.screenshot("hk-cancel-all-ticked");
    EXPECT_EQ(confirmWith(*page, "确定"), "您是要撤销单号为：" + numbers[0] + "," + numbers[1] + "," + numbers[2] + "的委托单吗？");
    // Each cancel after the previous answer, in row order, the list once at the end and the message once.
    EXPECT_EQ(cancelled(), numbers);
    EXPECT_EQ(sent(), (std::vector<int> { 221, 221, 221, 224 }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { CancelRunner::kSubmitted });
    dismissAlerts();
    EXPECT_EQ(page->tableView()->rows(), 0) << "the withdrawn orders are no longer offered";
}

TEST_F(HKCancelTest, ErrorStopsTheRunAndUnreadableLastAnswer)
{
    auto page = listOfThree();
    ASSERT_TRUE(page);
    const auto numbers = openNumbers();
    // The second is withdrawn elsewhere after the list came: its cancel is refused.
    ASSERT_FALSE(book().cancelOrder(numbers[1]));
    tick(*page, { 0, 1, 2 });
    confirmWith(*page, "确定");
    EXPECT_EQ(cancelled(), (std::vector<std::string> { numbers[0], numbers[1] }));
    EXPECT_EQ(sent(), (std::vector<int> { 221, 221, 224 }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimHKBook::kNotCancellable });
    dismissAlerts();
    EXPECT_EQ(statusOf(numbers[2]), "2") << "the third was not sent";

    // The list asked again offers only the third, the one still open.
    EXPECT_EQ(page->entrustNoArray(), std::vector<std::string> { numbers[2] });
    // An unreadable answer, wherever it falls, ends the run without a new list: it never counts as sent.
    scriptRaw(221, Bytes { 7, 7, 7 });
    tick(*page, { 0 });
    confirmWith(*page, "确定");
    EXPECT_EQ(sent(), (std::vector<int> { 221 }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { CancelRunner::kUnreadableLast });
    EXPECT_FALSE(page->isReadyToCancel());
}

// The server gone: the list that could not be had leaves the grid's titles and rows as they were, and a
// pull on the rows asks again, empty grid or not, once the server is back.
TEST_F(HKCancelTest, WithTheServerGoneTheTitlesStayAndAPullAsksAgain)
{
    placeOrder(1, -5);
    auto pager = std::dynamic_pointer_cast<TradePagerViewController>(ShellScreens::make("HKTradeViewController"));
    ASSERT_TRUE(pager);
    stack()->pushViewController(pager, false);
    settle();
    auto page = std::dynamic_pointer_cast<HKCancelOrderViewController>(pager->pages()[3]);
    ASSERT_TRUE(page);
    auto& grid = *page->tableView();
    auto pull = [&] {
        sim().clearRequests();
        harness.dragFrom(grid.contentView()->convertPointToView(CGPointMake(200, 20), nullptr), 0, 300, false, 30);
        settle();
    };

    const int port = sim().port();
    // Shown for the first time with the server gone: nothing to show, but a pull asks again.
    sim().stop();
    tapTitle(*pager, 3);
    ASSERT_TRUE(refusalTold());
    dismissAlerts();
    EXPECT_EQ(grid.rows(), 0);
    ASSERT_TRUE(sim().start(port));
    pull();
    EXPECT_EQ(sent(), std::vector<int> { 224 });
    ASSERT_EQ(grid.rows(), 1);
    const auto titles = grid.titleArray();
    ASSERT_FALSE(titles.empty());
    EXPECT_FALSE(page->pullControl()->isRefreshing());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int shown = grid.rows();
        sim().stop();
        pull();
        ASSERT_TRUE(refusalTold());
        EXPECT_EQ(alertTitles(), std::vector<std::string> { "网络故障,请刷新!" });
        dismissAlerts();
        EXPECT_EQ(grid.titleName(), "全选");
        EXPECT_EQ(grid.titleArray(), titles);
        EXPECT_EQ(grid.rows(), shown);
        EXPECT_FALSE(page->pullControl()->isRefreshing());
        if (round == 0) {
            EXPECT_FALSE(harness.screenshot("hk-cancel-server-gone").empty());
        }
        // Back: a pull, and the page shown again, each ask once more.
        ASSERT_TRUE(sim().start(port));
        if (round == 0)
            placeOrder(0, -5);
        pull();
        EXPECT_EQ(sent(), std::vector<int> { 224 });
        EXPECT_EQ(grid.rows(), 2);
        tapTitle(*pager, 4);
        sim().clearRequests();
        tapTitle(*pager, 3);
        EXPECT_EQ(sent(), std::vector<int> { 224 });
    }
}
