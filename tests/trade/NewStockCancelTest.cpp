// The new-share order cancel over loopback HTTP: the 500/15 list in the multi-choice grid, the corner
// "全选", the confirmation text, one 500/625 per chosen order in grid order with the list asked again,
// an error stopping the run, unreadable answers, and orders that cannot be cancelled.
#include "network/KAVScreenRegistry.h"
#include "platform/ui/UIButton.h"
#include "tests/trade/TransferFixture.h"
#include "trade/StockTrade/RMQTNewStockCancelViewController.h"

namespace {

class NewStockCancelTest : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        // Today's subscriptions after the seeded day's two orders; the last one's code is not a
        // six-character code, as some counters send subscription codes, and it cannot be cancelled from here.
        sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            const std::string today = SimTradeBook::today();
            int serial = 1011;
            for (auto [code, name, market, price, qty] : { std::tuple("732999", "天禾申购", "1", 21.35, 500), std::tuple("002999", "天禾股份", "0", 21.35, 500),
                     std::tuple("78399", "读者申购", "1", 5.41, 1000) }) {
                SimTradeBook::Order order { std::to_string(serial++), code, name, market, "申购", price, qty, 0, 0, today, "093000" };
                order.subscription = true;
                account.orders.push_back(order);
            }
            return true;
        });
    }
    // Opened as the stock-pledge screens open it.
    std::shared_ptr<RMQTNewStockCancelViewController> openCancel()
    {
        auto screen = std::dynamic_pointer_cast<RMQTNewStockCancelViewController>(KAVScreenRegistry::makeScreen("RMQTNewStockCancelViewController"));
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->navigationItem().setTitle("新股撤单");
        screen->view();
        screen->setTableViewType(1);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    std::vector<std::string> cancelledNumbers()
    {
        std::vector<std::string> numbers;
        for (auto& request : requestsOf(625))
            numbers.push_back(request.parameters.valueOr("ordersno"));
        return numbers;
    }
};

}

TEST_F(NewStockCancelTest, TwoChosenOrdersCancelledOneAfterTheOtherThenListedAgain)
{
    auto screen = openCancel();
    auto lists = requestsOf(15);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].parameters.valueOr("unlist"), "|market|");
    EXPECT_EQ(lists[0].parameters.valueOr("sign"), "~bsflag");
    EXPECT_EQ(lists[0].parameters.valueOr("sort_direction"), "1");
    EXPECT_EQ(lists[0].parameters.valueOr("request_num"), "50");
    EXPECT_NE(sentText(lists[0]).find(normalSession + "&request_num=50"), std::string::npos) << sentText(lists[0]);
    auto& grid = *screen->tableView();
    ASSERT_EQ(grid.rows(), 5);
    EXPECT_EQ(grid.titleName(), RMQTNewStockCancelViewController::kSelectAll);
    EXPECT_EQ(screen->cancelButton()->titleForState(UIControlStateNormal), "撤单");
    EXPECT_EQ(screen->gridRows()[2][1], "732999");

    tickRows(*screen, { 3, 2 });
    harness.screenshot("new-stock-cancel-grid");
    harness.tap(*screen->cancelButton());
    harness.wait(0.5);
    harness.screenshot("new-stock-cancel-sheet");
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    // Grid order, whatever order they were tapped in.
    EXPECT_EQ(sheet->title, "您是要撤销单号为：1011,1012的委托单吗？");
    EXPECT_EQ(sheet->buttons, (std::vector<std::string> { "确定", "取消" }));
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(cancelledNumbers(), (std::vector<std::string> { "1011", "1012" }));
    EXPECT_TRUE(startsWith(sentText(requestsOf(625)[0]), normalSession + "&ordersno=1011")) << sentText(requestsOf(625)[0]);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTNewStockCancelViewController::kSubmitted });
    EXPECT_EQ(requestsOf(15).size(), 2u);
    EXPECT_FALSE(screen->isReadyToCancel());
    // The book has them withdrawn.
    auto withdrawn = sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
        int count = 0;
        for (auto& order : account.orders)
            count += (order.ordersNo == "1011" || order.ordersNo == "1012") && order.withdrawn > 0;
        return count;
    });
    EXPECT_EQ(withdrawn, 2);
}

TEST_F(NewStockCancelTest, SelectAllAnOrderWithoutASixCharacterCodeAndNothingChosen)
{
    auto screen = openCancel();
    harness.tap(*screen->cancelButton());
    harness.runUntilIdle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTNewStockCancelViewController::kNothingChosen });
    dismissAlerts();

    // The corner selects every row.
    screen->SortByTitle(RMQTTableView::kCornerTag, false);
    EXPECT_EQ(screen->tableView()->getAllSelectedRowNum(), (std::vector<int> { 0, 1, 2, 3, 4 }));
    screen->SortByTitle(1, false);
    EXPECT_EQ(screen->tableView()->getAllSelectedRowNum().size(), 5u);

    // Only the order whose code has five characters: it is named, but with nothing to cancel no sheet asks.
    screen->tableView()->setRowToNormalWithIndex(0);
    screen->tableView()->setRowToNormalWithIndex(1);
    screen->tableView()->setRowToNormalWithIndex(2);
    screen->tableView()->setRowToNormalWithIndex(3);
    screen->Confirm();
    harness.runUntilIdle();
    EXPECT_EQ(screen->numarray(), std::vector<std::string> { "1013" });
    EXPECT_TRUE(screen->packer().empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTNewStockCancelViewController::kNoChosenRecord });
    dismissAlerts();
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_FALSE(screen->confirmationSheet());
    EXPECT_TRUE(requestsOf(625).empty());
    EXPECT_FALSE(screen->isReadyToCancel());
    EXPECT_EQ(requestsOf(15).size(), 1u);

    // A double tap confirms what is chosen at that moment; cancelling the sheet sends nothing.
    screen->tableView()->setRowToNormalWithIndex(4);
    screen->tableView()->setRowToHighligntWithIndex(1);
    screen->doubleClickAtIndex(*screen->tableView(), 1);
    harness.runUntilIdle();
    auto sheet = harness.alertTexts();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "您是要撤销单号为：1010的委托单吗？");
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    EXPECT_TRUE(requestsOf(625).empty());
}

TEST_F(NewStockCancelTest, AnErrorStopsTheRunAndSoDoesAnUnreadableAnswer)
{
    auto screen = openCancel();
    sim().addFault(SimFault::errorSet("该委托不能撤单", 1, SimFunction { 500, 625 }));
    tickRows(*screen, { 1, 2, 3 });
    EXPECT_EQ(confirmCancel(*screen, "确定"), "您是要撤销单号为：1010,1011,1012的委托单吗？");
    // The first answer is an error: nothing more is sent, and the list is asked again.
    EXPECT_EQ(cancelledNumbers(), std::vector<std::string> { "1010" });
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "该委托不能撤单" });
    EXPECT_EQ(requestsOf(15).size(), 2u);
    dismissAlerts();

    // An unreadable answer, the first here, ends the run without a new list: it never counts as sent.
    scriptRaw(625, Bytes { 7, 7, 7 });
    tickRows(*screen, { 1, 2 });
    ASSERT_EQ(screen->tableView()->getAllSelectedRowNum(), (std::vector<int> { 1, 2 }));
    confirmCancel(*screen, "确定");
    EXPECT_EQ(cancelledNumbers(), (std::vector<std::string> { "1010", "1010" }));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { RMQTNewStockCancelViewController::kUnreadableLast });
    EXPECT_EQ(requestsOf(15).size(), 2u);
    EXPECT_FALSE(screen->isReadyToCancel());
}
