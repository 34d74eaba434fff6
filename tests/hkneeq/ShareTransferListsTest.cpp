// The share-transfer cancel and intent-quote lists against the simulator: the cancel list's columns,
// sign colours and one sheet per ticked order, each order's own 500/106 sent after the previous answer;
// the intent quotes capped at 20 rows with the full count in a title; the double-tap handler's three cases
// when it is called (the grid itself never calls it); the next day's cancel list holds that day's orders only.
#include "tests/hkneeq/ShareTransferFixture.h"

#include "platform/ui/UINavigationController.h"
#include "trade/kit/CancelRunner.h"
#include "uikit/RMQTTableView.h"

namespace {

class ShareTransferListsTest : public ShareTransferFixture {
protected:
    // Two resting orders (a buy and a sale) and a dealt one, of the first stock.
    void placeOrders()
    {
        auto order = [&](const char* number, const char* side, const char* status) {
            SimNEEQBook::Order o;
            o.ordersNo = number;
            o.code = neeq[0].code;
            o.name = neeq[0].name;
            o.bs = side;
            o.prop = "b";
            o.price = 9.5;
            o.qty = 1000;
            o.time = "100000";
            o.date = SimTradeBook::today();
            o.status = status;
            return o;
        };
        neeqBook().setOrders({ order("7001", "1", "2"), order("7002", "2", "2"), order("7003", "1", "8") });
    }

    void tickRows(TickedCancelList& list, std::initializer_list<int> rows)
    {
        for (int row : rows) {
            harness.tap(*list.tableView()->showRow(row).title);
            harness.runUntilIdle();
        }
    }

    std::string sheetOf(const std::string& number)
    {
        return "请仔细确定撤单信息：\n股票：" + neeq[0].name + "(" + neeq[0].code + ")\n委托价格：9.500\n委托数量：1000\n委托单号：" + number;
    }

    std::string cancelText(const std::string& number)
    {
        return makeTradeRequestString(106) + "&fundid=" + accounts().normalAccount + "&ordersno=" + number + "&market=6&secuid=" + neeqSecuid()
            + "&batch_flag=0";
    }
};

TEST_F(ShareTransferListsTest, TickedOrdersAreOfferedAndCancelledOneAtATime)
{
    placeOrders();
    auto hub = openHub();
    // The list asks when a swipe comes to rest on it.
    tapTab(*hub, 4);
    sim().clearRequests();
    swipe(*hub, 1);
    auto list = hub->cancelPage();
    ASSERT_TRUE(list->data());
    const std::vector<std::string> expected { "全选", "证券名称", "证券代码", "买卖方向", "委托价格", "委托数量", "成交数量", "委托状态", "委托时间",
        "委托编号", "交易市场", "股东代码" };
    EXPECT_EQ(titles(*list), expected) << "all but the last two fields";
    ASSERT_EQ(list->gridRows().size(), 2u) << "the dealt order cannot be cancelled";
    // The side's sign colours its column: a buy red, a sale green.
    auto& grid = *list->tableView();
    EXPECT_TRUE(grid.cellLook(0, 2).value().textColor.isPatternOfImage("stocklist_bg_red"));
    EXPECT_TRUE(grid.cellLook(1, 2).value().textColor.isPatternOfImage("stocklist_bg_green"));
    EXPECT_EQ(grid.cellLook(0, 0).value().textColor, UIColor::darkGrayColor());
    harness.screenshot("share-transfer-cancel-list");

    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*list->cancelButton()));
    harness.runUntilIdle();
    EXPECT_EQ(alertMessages(), std::vector<std::string> { CancelRunner::kNothingTicked });
    EXPECT_TRUE(tradeRequests().empty());

    tickRows(*list, { 0, 1 });
    ASSERT_TRUE(harness.tap(*list->cancelButton()));
    harness.runUntilIdle();
    for (const char* number : { "7001", "7002" }) {
        SCOPED_TRACE(number);
        auto sheet = harness.alertTexts();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title, sheetOf(number));
        EXPECT_TRUE(requestsOf(500, 106).empty()) << "nothing goes before its sheet is confirmed";
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        ASSERT_EQ(requestsOf(500, 106).size(), 1u);
        expectText(requestsOf(500, 106)[0], cancelText(number));
        sim().clearRequests();
    }
    EXPECT_EQ(alertMessages(), std::vector<std::string> { CancelRunner::kSubmitted });
    for (auto& order : neeqBook().orders())
        EXPECT_EQ(order.status, order.ordersNo == "7003" ? "8" : "6") << order.ordersNo;
    // The list was asked again and shows what stands.
    EXPECT_EQ(list->gridRows().size(), 0u);
}

TEST_F(ShareTransferListsTest, AnUnreadableCancelAnswerIsToldAndNothingElseGoes)
{
    placeOrders();
    auto hub = openHub();
    tapTab(*hub, 4);
    swipe(*hub, 1);
    auto list = hub->cancelPage();
    tickRows(*list, { 0, 1 });
    neeqBook().undecodableCancel = true;
    ASSERT_TRUE(harness.tap(*list->cancelButton()));
    harness.runUntilIdle();
    sim().clearRequests();
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(requestsOf(500, 106).size(), 1u);
    EXPECT_EQ(alertMessages(), std::vector<std::string> { CancelRunner::kUnreadableLast });
    EXPECT_FALSE(list->isReadyToCancel());
}

// Monday's orders, then Tuesday: the cancel list holds Tuesday's order only, Monday's having lapsed at
// their close.
TEST_F(ShareTransferListsTest, TheNextDaysCancelListHoldsThatDaysOrdersOnly)
{
    placeOrders();
    ASSERT_NO_FATAL_FAILURE(comeBackAt(ManualClock::defaultStart + 86400 + 1800));
    auto hub = openHub();
    auto form = hub->buyPage();
    fillOrder(*form, neeq[0].code, "1000");
    ASSERT_TRUE(submit(*form));
    dismissAlerts();
    auto orders = neeqBook().orders();
    ASSERT_EQ(orders.size(), 4u);
    tapTab(*hub, 4);
    swipe(*hub, 1);
    auto list = hub->cancelPage();
    ASSERT_TRUE(list->data());
    ASSERT_EQ(list->gridRows().size(), 1u);
    harness.screenshot("share-transfer-cancel-next-day");
    // The one row is Tuesday's: its sheet names it, and its cancel is taken.
    tickRows(*list, { 0 });
    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*list->cancelButton()));
    harness.runUntilIdle();
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    EXPECT_NE((sheet->title + sheet->message).find("委托单号：" + orders[3].ordersNo), std::string::npos);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    ASSERT_EQ(requestsOf(500, 106).size(), 1u);
    expectText(requestsOf(500, 106)[0], cancelText(orders[3].ordersNo));
    EXPECT_EQ(alertMessages(), std::vector<std::string> { CancelRunner::kSubmitted });
    EXPECT_EQ(neeqBook().orders()[3].status, "6");
}

TEST_F(ShareTransferListsTest, IntentQuotesShowTwentyRowsAndCountAllInTheTitle)
{
    auto list = open<KAVYXHQQueryViewController>("sbbjhq?tc_mfuncno=500&tc_sfuncno=107", [](KAVYXHQQueryViewController& screen) {
        screen.setTitle("意向行情");
    });
    const auto quotes = neeqBook().intentQuotes();
    ASSERT_GT(quotes.size(), 20u);
    ASSERT_TRUE(list->data());
    EXPECT_EQ(list->rowsShownNow(), 20);
    EXPECT_EQ(list->tableView()->titleName(), "证券代码");
    EXPECT_EQ(list->tableView()->titleArray(), (std::vector<std::string> { "证券名称", "买卖类别", "申报价格", "申报数量", "约定号", "席位代码" }));
    EXPECT_EQ(list->title(), "意向行情(" + std::to_string(quotes.size()) + ")");
    // Asked again, the count replaces the old one.
    list->makeRequest();
    settle();
    EXPECT_EQ(list->title(), "意向行情(" + std::to_string(quotes.size()) + ")");
}

TEST_F(ShareTransferListsTest, TheDoubleTapHandlerOpensAFilledDealForm)
{
    auto list = open<KAVYXHQQueryViewController>("sbbjhq?tc_mfuncno=500&tc_sfuncno=107");
    const auto quotes = neeqBook().intentQuotes();
    struct Case {
        int row;
        std::optional<int> type;
        std::string title;
    };
    // Rows 0-3: 定价买入, 定价卖出, 意向买入, 意向卖出.
    const Case cases[] = { { 0, 1, "成交确认卖出" }, { 1, 0, "成交确认买入" }, { 2, std::nullopt, "" } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        sim().clearRequests();
        list->doubleClickAtIndex(*list->tableView(), c.row);
        settle();
        if (!c.type) {
            EXPECT_EQ(alertTitles(), std::vector<std::string> { "系统提示" });
            EXPECT_EQ(harness.alertTexts()->message, KAVYXHQQueryViewController::kNotPairable);
            dismissAlerts();
            EXPECT_EQ(stack()->topViewController(), list);
            continue;
        }
        auto form = std::dynamic_pointer_cast<KAVSBBuySaleQueryViewController>(stack()->topViewController());
        ASSERT_TRUE(form);
        auto& quote = quotes[static_cast<size_t>(c.row)];
        EXPECT_EQ(form->tradeType(), *c.type);
        EXPECT_EQ(form->stockCode()->text(), quote.code);
        EXPECT_EQ(form->otherPoslabel()->text(), quote.seat);
        EXPECT_EQ(form->pactNumlabel()->text(), quote.conferNo);
        EXPECT_EQ(form->num()->text(), std::to_string(quote.amount));
        // It asks for the stock's details as it loads; their answer retitles it.
        ASSERT_EQ(requestsOf(500, *c.type == 1 ? 5 : 4).size(), 1u);
        EXPECT_EQ(form->title(), std::string(*c.type == 1 ? "定价卖出-" : "定价买入-") + quote.name);
        EXPECT_EQ(form->gdhLabel()->text(), "股转A股" + neeqSecuid());
        if (c.row == 0)
            harness.screenshot("share-transfer-deal-from-quote");
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

}
