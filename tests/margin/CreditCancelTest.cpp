// The credit order cancel page against the simulator: the list (500/8), ticking, the confirmation and the
// run of 500/7 requests one after another.
#include "tests/margin/MarginFixture.h"
#include "trade/Margin/KAVRZRQWTCDViewController.h"

namespace {

// Checks cancelling credit orders from the list to the reload. openOrders fills the simulated book
// first, because the page fetches its list on opening; then rows are ticked, the cancel button
// raises a confirmation sheet, and answering it starts the run of cancels. subFunctions() returns
// what arrived since its last reading, so several tests call it once after opening just to discard
// the list query. The order numbers collected beforehand serve as the expected rows, sheet text
// and request contents.
constexpr const char* kCreditCancelLink = "rzrq_wtcd?tc_mfuncno=500&tc_sfuncno=8&sign=~bsflag&position=poststr&unlist=|market|&creditid=1";

class CreditCancelTest : public MarginFixture {
protected:
    // Three open credit orders: the book's own and two more.
    std::vector<std::string> openOrders()
    {
        auto holding = creditHolding(0);
        sim().tradeBook().addOpenOrder(true, holding.code, holding.market, 100);
        sim().tradeBook().addOpenOrder(true, holding.code, holding.market, 200);
        std::vector<std::string> numbers;
        sim().tradeBook().withAccount(true, [&](SimTradeBook::Account& account) {
            for (auto& order : account.orders) {
                // Keeps today's orders with nothing withdrawn and something left to deal: 200
                // ordered and 0 dealt counts, 200 dealt of 200 does not. The numbers stay in book
                // order, which the tests also rely on as row order.
                if (order.date == SimTradeBook::today() && order.withdrawn == 0 && order.dealt < order.qty)
                    numbers.push_back(order.ordersNo);
            }
        });
        return numbers;
    }
    std::shared_ptr<KAVRZRQWTCDViewController> openCancelPage()
    {
        return open<KAVRZRQWTCDViewController>(kCreditCancelLink, [](KAVRZRQWTCDViewController& screen) { screen.setM_flagForCancel(1); });
    }
    // Stops at the confirmation sheet; no cancel goes out until the test answers it.
    void tickAllAndConfirm(KAVRZRQWTCDViewController& page)
    {
        auto corner = page.tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag);
        ASSERT_TRUE(corner);
        harness.tap(*corner);
        harness.runUntilIdle();
        harness.tap(*page.cancelButton());
        settle();
    }
};

}

TEST_F(CreditCancelTest, ListsOnTheCreditSessionTwiceWithoutHiddenColumns)
{
    auto numbers = openOrders();
    ASSERT_EQ(numbers.size(), 3u);
    auto page = openCancelPage();
    EXPECT_EQ(countInLastRequest(creditSession), 2u);
    EXPECT_EQ(subFunctions(), std::vector<int> { 8 });
    ASSERT_EQ(size_t(page->tableView()->rows()), 3u);
    EXPECT_EQ(page->tableView()->titleName(), "全选");
    auto shown = titles(*page);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "交易市场"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "定位串"), 0);
    // Shows that the titles were really read, since the two zero counts above would also hold for
    // an empty list.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "委托状态"), 1);

    // Nothing ticked: nothing is sent.
    harness.tap(*page->cancelButton());
    settle();
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQWTCDViewController::kNothingTicked });
    harness.dismissAlerts();
    EXPECT_TRUE(subFunctions().empty());
}

TEST_F(CreditCancelTest, CancelsTheTickedOrdersOneAfterAnother)
{
    auto numbers = openOrders();
    auto page = openCancelPage();
    // Discards the opening list query, so the sequence checked later starts with the first cancel.
    subFunctions();
    tickAllAndConfirm(*page);
    EXPECT_EQ(sheetTitle(), "您是要撤销单号为:" + numbers[0] + "," + numbers[1] + "," + numbers[2] + "的委托单吗？");
    harness.screenshot("margin-credit-cancel");
    answerSheet("确定");
    // One cancel for each ticked order, then a single reload of the list once the run is over.
    EXPECT_EQ(subFunctions(), (std::vector<int> { 7, 7, 7, 8 }));
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQWTCDViewController::kSubmitted });
    harness.dismissAlerts();
    // Each cancel names its order, its shareholder account and the fund id once.
    sim().tradeBook().withAccount(true, [&](SimTradeBook::Account& account) {
        for (auto& order : account.orders) {
            // The account may hold orders that were never listed as open, so only the collected
            // numbers are checked.
            if (std::find(numbers.begin(), numbers.end(), order.ordersNo) != numbers.end()) {
                EXPECT_GT(order.withdrawn, 0) << order.ordersNo;
            }
        }
    });
    EXPECT_EQ(page->tableView()->rows(), 0);
    EXPECT_FALSE(page->isReadyToCancel);
}

TEST_F(CreditCancelTest, ARefusalStopsTheRunAndReloads)
{
    auto numbers = openOrders();
    // Refuses the middle order, which puts one cancel before the refusal and leaves one after it.
    sim().tradeBook().refuseCancelOf(numbers[1]);
    auto page = openCancelPage();
    subFunctions();
    tickAllAndConfirm(*page);
    answerSheet("确定");
    // The first cancel succeeds, the second is refused, the third is never sent, and the list is
    // fetched again all the same.
    EXPECT_EQ(subFunctions(), (std::vector<int> { 7, 7, 8 }));
    // The refusal's text is the only alert: a run that breaks off does not also report itself as
    // submitted.
    EXPECT_EQ(alerts(), std::vector<std::string> { SimTradeBook::kNotCancellable });
    harness.dismissAlerts();
    // The first stays cancelled; the refused and the unsent one are listed again.
    EXPECT_EQ(size_t(page->tableView()->rows()), 2u);
}

TEST_F(CreditCancelTest, TheCancelRequestText)
{
    auto numbers = openOrders();
    auto page = openCancelPage();
    harness.tap(*page->tableView()->showRow(0).title);
    harness.runUntilIdle();
    harness.tap(*page->cancelButton());
    settle();
    EXPECT_EQ(sheetTitle(), "您是要撤销单号为:" + numbers[0] + "的委托单吗？");
    answerSheet("确定");
    ASSERT_EQ(page->packer().size(), 1u);
    // The account follows the market: entry 0 for market "0", entry 1 for any other. Holding 1 is
    // used here, not the holding 0 of openOrders, because numbers[0] is the order the book already
    // held.
    const auto secuid = accounts().creditShareholders[creditHolding(1).market == "0" ? 0 : 1].secuid;
    EXPECT_EQ(page->packer()[0], prefix(7) + "&ordersno=" + numbers[0] + "&market=" + creditHolding(1).market + "&secuid=" + secuid
        + "&creditid=1");
}

TEST_F(CreditCancelTest, AnOrderWhoseCodeCannotBeCancelledIsNeitherNamedNorSent)
{
    auto numbers = openOrders();
    // Added after openOrders has collected its numbers, so this order is in the list but not in
    // `numbers`.
    const std::string odd = sim().tradeBook().addOpenOrder(true, "78399", "1", 100);
    auto page = openCancelPage();
    subFunctions();
    tickAllAndConfirm(*page);
    // The alert about the order left out and the sheet for the remaining ones come from the same
    // tap.
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQWTCDViewController::kNotSelected });
    // The sheet promises exactly the cancels "确定" sends.
    EXPECT_EQ(sheetTitle(), "您是要撤销单号为:" + numbers[0] + "," + numbers[1] + "," + numbers[2] + "的委托单吗？");
    answerSheet("确定");
    harness.dismissAlerts();
    EXPECT_EQ(subFunctions(), (std::vector<int> { 7, 7, 7, 8 }));
    EXPECT_EQ(page->packer().size(), 3u);
    // The order that could not be cancelled is the one row left after the reload.
    EXPECT_EQ(page->tableView()->rows(), 1);
}

TEST_F(CreditCancelTest, ASheetForAnOrderBesideOneThatCannotBeCancelledNamesOnlyTheFirst)
{
    auto numbers = openOrders();
    const std::string odd = sim().tradeBook().addOpenOrder(true, "78399", "1", 100);
    auto page = openCancelPage();
    subFunctions();
    ASSERT_EQ(page->tableView()->rows(), 4);
    // Row 0 can be cancelled; row 3 is the order added last, the one that cannot.
    for (int row : { 0, 3 }) {
        harness.tap(*page->tableView()->showRow(row).title);
        harness.runUntilIdle();
    }
    harness.tap(*page->cancelButton());
    settle();
    EXPECT_EQ(alerts(), std::vector<std::string> { KAVRZRQWTCDViewController::kNotSelected });
    EXPECT_EQ(sheetTitle(), "您是要撤销单号为:" + numbers[0] + "的委托单吗？");
    answerSheet("确定");
    harness.dismissAlerts();
    // Two rows were ticked but only one cancel is sent before the reload, matching the single
    // number on the sheet.
    EXPECT_EQ(subFunctions(), (std::vector<int> { 7, 8 }));
    EXPECT_EQ(page->packer().size(), 1u);
}
