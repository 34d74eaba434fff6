// The NEEQ order query and cancel pages and the fixed-price report list against the simulator: the 500/105
// list's cells by the NEEQ code tables, the market and side texts and the report time; the cancel grid
// without the orders not reported, dealt or refused; a batch of 500/106 one after another with the sheet
// naming them; an error or an unreadable answer ending the batch with the list asked again; ticks beyond
// the list passed over; the 500/107 list by code; on the next day both lists hold that day's orders only.
#include "tests/hkneeq/NEEQFixture.h"
#include "tests/support/PageOverdraw.h"

#include "network/TradeRequestPrefix.h"
#include "trade/NEEQ/NEEQCancelOrderViewController.h"
#include "trade/NEEQ/NEEQDealQueryViewController.h"
#include "trade/NEEQ/NEEQReportViewController.h"

namespace {

class NEEQListsTest : public NEEQFixture {
protected:
    SimNEEQBook::Order bookOrder(const std::string& number, const std::string& status, const std::string& time, const std::string& bs = "1",
        const std::string& prop = "d")
    {
        SimNEEQBook::Order order;
        order.ordersNo = number;
        order.code = neeq[0].code;
        order.name = neeq[0].name;
        order.bs = bs;
        order.prop = prop;
        order.price = 1;
        order.qty = 1000;
        order.time = time;
        order.date = SimTradeBook::today();
        order.status = status;
        return order;
    }

    // Three resting orders the customer can withdraw, and the cancel page showing them.
    std::shared_ptr<NEEQCancelOrderViewController> cancelPageOfThree(UIPageMainViewController& pager)
    {
        neeqBook().setOrders({ bookOrder("7101", "2", "093015"), bookOrder("7102", "2", "100000", "2", "b"), bookOrder("7103", "2", "110000") });
        showPage(pager, 9);
        return page<NEEQCancelOrderViewController>(pager, 9);
    }

    void tick(NEEQCancelOrderViewController& list, std::initializer_list<int> rows)
    {
        for (int row : rows) {
            ASSERT_TRUE(harness.tap(*list.tableView()->showRow(row).title));
            harness.runUntilIdle();
        }
    }

    std::string confirmWith(NEEQCancelOrderViewController& list, const std::string& button)
    {
        sim().clearRequests();
        harness.tap(*list.cancelButton());
        harness.wait(0.5);
        auto sheet = harness.alertTexts();
        if (!sheet)
            return {};
        EXPECT_TRUE(harness.tapAlertButton(button));
        settle();
        return sheet->title;
    }

    std::vector<std::string> cancelled()
    {
        std::vector<std::string> numbers;
        for (auto& request : requestsOf(500, 106))
            numbers.push_back(request.parameters.valueOr("entrust_no"));
        return numbers;
    }
};

TEST_F(NEEQListsTest, QueryListShowsEveryOrderInItsTexts)
{
    neeqBook().setOrders({ bookOrder("7001", "0", "093015"), bookOrder("7002", "2", "143000", "2", "b"), bookOrder("7003", "8", "000930", "1", "c"),
        bookOrder("7004", "9", "100000", "2", "e"), bookOrder("7005", "6", "101010") });
    auto pager = openPager(0);
    showPage(*pager, 8);
    auto list = page<NEEQDealQueryViewController>(*pager, 8);
    ASSERT_TRUE(list);
    ASSERT_EQ(requestsOf(500, 105).size(), 1u);
    expectText(requestsOf(500, 105)[0], "tc_mfuncno=500&tc_sfuncno=105&" + normalSession);
    auto& grid = *list->tableView();
    ASSERT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.titleName(), "证券名称");
    for (const char* hidden : { "定位串", "委托价格2", "委托数量2", "证券代码" })
        EXPECT_EQ(std::count(grid.titleArray().begin(), grid.titleArray().end(), hidden), 0) << hidden;
    EXPECT_EQ(column(grid, "合同序号"), (std::vector<std::string> { "7001", "7002", "7003", "7004", "7005" }));
    EXPECT_EQ(column(grid, "交易市场"), std::vector<std::string>(5, "新三板"));
    EXPECT_EQ(column(grid, "买卖方向"), (std::vector<std::string> { "买入", "卖出", "买入", "卖出", "买入" }));
    EXPECT_EQ(column(grid, "申报时间"), (std::vector<std::string> { "09:30:15", "14:30:00", "930", "10:00:00", "10:10:10" }));
    EXPECT_EQ(column(grid, "委托状态"), (std::vector<std::string> { "未报", "已报", "已成", "废单", "已撤" }));
    EXPECT_EQ(column(grid, "委托类别"), std::vector<std::string>(5, "委托"));
    EXPECT_EQ(column(grid, "委托属性"), (std::vector<std::string> { "限价委托", "定价委托", "确认委托", "互报确认委托", "限价委托" }));
    auto first = grid.firstColumnTexts(0);
    EXPECT_NE(std::find(first.begin(), first.end(), neeq[0].name), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), neeq[0].code), first.end());
    harness.screenshot("neeq-order-query");

    // The cancel page leaves off the orders not reported, dealt or refused.
    showPage(*pager, 9);
    auto cancel = page<NEEQCancelOrderViewController>(*pager, 9);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->entrustNoArray(), (std::vector<std::string> { "7002", "7005" }));
    EXPECT_EQ(cancel->tableView()->rows(), 2);
    EXPECT_EQ(cancel->tableView()->titleName(), "全选");
    EXPECT_EQ(cancel->tableView()->titleArray().front(), "证券名称");
    EXPECT_EQ(cancel->tableView()->titleArray().at(1), "证券代码");
}

// 委托查询 then 委托撤单: the query grid's title row, which runs on past its page, leaves 全选 in sight.
TEST_F(NEEQListsTest, TheQueryGridDrawsNothingOverTheCancelPage)
{
    auto pager = openPager(0);
    neeqBook().setOrders({ bookOrder("7101", "2", "093015"), bookOrder("7102", "2", "100000", "2", "b") });
    for (int round = 0; round < 2; ++round) {
        for (int64_t index : { 8, 9, 10 }) {
            showPage(*pager, index);
            for (size_t i = 0; i < pager->pages().size(); ++i) {
                auto& page = *pager->pages()[i];
                if (page.isViewLoaded() && page.view()->isDescendantOfView(pager->view().get()))
                    EXPECT_EQ(viewsDrawnOutsidePage(*page.view()), std::vector<std::string> {}) << index << ": page " << pager->titles()[i];
            }
        }
    }
    showPage(*pager, 8);
    showPage(*pager, 9);
    auto list = page<NEEQCancelOrderViewController>(*pager, 9);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableView()->titleName(), "全选");
    EXPECT_FALSE(harness.screenshot("neeq-pager-cancel-after-query").empty());
}

TEST_F(NEEQListsTest, ABatchGoesOutOneAfterTheOther)
{
    auto pager = openPager(0);
    auto list = cancelPageOfThree(*pager);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->rows(), 3);
    tick(*list, { 0, 1, 2 });
    harness.screenshot("neeq-cancel-ticked");
    EXPECT_EQ(confirmWith(*list, "确定"), "您是要撤销单号为：7101,7102,7103的委托单吗？");
    EXPECT_EQ(cancelled(), (std::vector<std::string> { "7101", "7102", "7103" }));
    auto requests = requestsOf(500, 106);
    ASSERT_EQ(requests.size(), 3u);
    expectText(requests[1], makeTradeRequestString(106) + "&entrust_no=7102");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { CancelRunner::kSubmitted });
    dismissAlerts();
    EXPECT_EQ(requestsOf(500, 105).size(), 1u) << "the list follows";
    for (auto& order : neeqBook().orders())
        EXPECT_EQ(order.status, "6") << order.ordersNo;
    EXPECT_EQ(list->tableView()->rows(), 3) << "withdrawn orders can still be seen";
}

TEST_F(NEEQListsTest, AnErrorOrAnUnreadableAnswerEndsTheBatch)
{
    auto pager = openPager(0);
    // The second order is dealt before its cancel arrives: the server refuses it, the third is never sent.
    auto list = cancelPageOfThree(*pager);
    ASSERT_TRUE(list);
    tick(*list, { 0, 1, 2 });
    auto orders = neeqBook().orders();
    orders[1].status = "8";
    neeqBook().setOrders(orders);
    confirmWith(*list, "确定");
    EXPECT_EQ(cancelled(), (std::vector<std::string> { "7101", "7102" }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimNEEQBook::kNotCancellable });
    dismissAlerts();
    EXPECT_EQ(requestsOf(500, 105).size(), 1u);
    EXPECT_FALSE(list->isReadyToCancel());

    // An answer that cannot be read: the page's alert, the batch ends, the list is asked again.
    list = cancelPageOfThree(*pager);
    tick(*list, { 0, 1 });
    neeqBook().undecodableCancel = true;
    confirmWith(*list, "确定");
    EXPECT_EQ(cancelled(), std::vector<std::string> { "7101" });
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "数据解析错误!" });
    dismissAlerts();
    EXPECT_EQ(requestsOf(500, 105).size(), 1u);
    EXPECT_FALSE(list->isReadyToCancel());
}

TEST_F(NEEQListsTest, NothingTickedCancelAndTicksPastTheList)
{
    auto pager = openPager(0);
    auto list = cancelPageOfThree(*pager);
    ASSERT_TRUE(list);
    sim().clearRequests();
    harness.tap(*list->cancelButton());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { CancelRunner::kNothingTicked });
    dismissAlerts();
    tick(*list, { 1 });
    EXPECT_EQ(confirmWith(*list, "取消"), "您是要撤销单号为：7102的委托单吗？");
    EXPECT_TRUE(cancelled().empty());
    // "全选" ticks every row.
    list->SortByTitle(RMQTTableView::kCornerTag, false);
    EXPECT_EQ(list->tableView()->getAllSelectedRowNum().size(), 3u);
    // A tick the grid reports past the rows of the list (index 3 of three) is passed over.
    sim().clearRequests();
    list->cancelRun()->confirm({ 2, 3 });
    harness.wait(0.5);
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "您是要撤销单号为：7103的委托单吗？");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(cancelled(), std::vector<std::string> { "7103" });
}

TEST_F(NEEQListsTest, ReportListByCode)
{
    auto pager = openPager(0);
    showPage(*pager, 10);
    auto reports = page<NEEQReportViewController>(*pager, 10);
    ASSERT_TRUE(reports);
    type(*reports->codeField(), neeq[1].code);
    reports->Done(nullptr);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*reports->queryButton()));
    settle();
    ASSERT_EQ(requestsOf(500, 107).size(), 1u);
    expectText(requestsOf(500, 107)[0], "tc_mfuncno=500&tc_sfuncno=107&stock_code=" + neeq[1].code + "&" + normalSession);
    auto& grid = *reports->tableView();
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(column(grid, "业务类别"), (std::vector<std::string> { "定价卖", "定价买" }));
    EXPECT_EQ(column(grid, "记录状态"), (std::vector<std::string> { "有效", "有效" }));
    for (const char* hidden : { "申报序号", "备注" })
        EXPECT_EQ(std::count(grid.titleArray().begin(), grid.titleArray().end(), hidden), 0) << hidden;
    // Showing the page again asks for the code still typed.
    showPage(*pager, 9);
    // The empty cancel list's notice goes after a second.
    harness.wait(1.5);
    showPage(*pager, 10);
    ASSERT_EQ(requestsOf(500, 107).size(), 1u);
    EXPECT_EQ(requestsOf(500, 107)[0].parameters.valueOr("stock_code"), neeq[1].code);
    // A lapsed report shows "无效".
    reports->codeField()->setText(neeqBook().reports().back().code);
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*reports->queryButton()));
    settle();
    EXPECT_EQ(column(grid, "记录状态"), (std::vector<std::string> { "有效", "无效" }));
}

}

// Monday's fixed-price buy and sale placed on the pager's forms, then Tuesday: 委托查询 and 委托撤单 show
// Tuesday's order only, and Monday's lapsed at their close, giving back the cash and shares they held.
TEST_F(NEEQListsTest, TheNextDaysListsHoldThatDaysOrdersOnly)
{
    harness.clock().setNow(ManualClock::defaultStart + 1800); // Monday 10:00 in Beijing
    // What open orders hold of the yuan: its cash less the usable.
    auto held = [&] {
        return sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            auto* yuan = account.yuanCash();
            return yuan->current - yuan->enable;
        });
    };
    ASSERT_NEAR(held(), 0, 0.001);
    const int64_t free = neeqBook().sellable(neeq[0].code);
    auto pager = openPager(0);
    // 定价买入 and 定价卖出: the code typed on the keys, 1000 shares by the stepper.
    auto order = [&](size_t index) {
        auto form = shownPage<NEEQBuySaleViewController>(*pager, index);
        EXPECT_TRUE(form);
        if (!form)
            return;
        typeCode(*form, neeq[0].code);
        tapButton(form->formButton(NEEQOrderForm::kCountUpTag).get());
        EXPECT_EQ(form->countField()->text(), "1000");
        EXPECT_FALSE(placeOrder(*form).empty());
        dismissAlerts();
    };
    order(2);
    order(3);
    auto monday = neeqBook().orders();
    ASSERT_EQ(monday.size(), 2u);
    EXPECT_NEAR(held(), monday[0].frozen, 0.001);
    EXPECT_GT(monday[0].frozen, 0);
    EXPECT_EQ(neeqBook().sellable(neeq[0].code), free - 1000);
    showPage(*pager, 8);
    auto query = page<NEEQDealQueryViewController>(*pager, 8);
    ASSERT_TRUE(query);
    EXPECT_EQ(column(*query->tableView(), "合同序号"), (std::vector<std::string> { monday[0].ordersNo, monday[1].ordersNo }));

    // Tuesday 10:00, the user back after the night: the pager again and a buy of the day.
    ASSERT_NO_FATAL_FAILURE(comeBackAt(ManualClock::defaultStart + 86400 + 1800));
    pager = openPager(0);
    order(2);
    auto orders = neeqBook().orders();
    ASSERT_EQ(orders.size(), 3u);
    const std::string tuesday = orders[2].ordersNo;
    EXPECT_EQ(orders[0].status, "6");
    EXPECT_EQ(orders[1].status, "6");
    showPage(*pager, 8);
    EXPECT_EQ(requestsOf(500, 105).size(), 1u);
    query = page<NEEQDealQueryViewController>(*pager, 8);
    ASSERT_TRUE(query);
    EXPECT_EQ(column(*query->tableView(), "合同序号"), std::vector<std::string> { tuesday });
    harness.screenshot("neeq-order-query-next-day");
    showPage(*pager, 9);
    auto cancel = page<NEEQCancelOrderViewController>(*pager, 9);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->entrustNoArray(), std::vector<std::string> { tuesday });
    EXPECT_EQ(cancel->tableView()->rows(), 1);
    harness.screenshot("neeq-cancel-next-day");
    EXPECT_NEAR(held(), orders[2].frozen, 0.001) << "Monday's buy gave back what it held";
    EXPECT_EQ(neeqBook().sellable(neeq[0].code), free) << "Monday's sale holds nothing";
}
