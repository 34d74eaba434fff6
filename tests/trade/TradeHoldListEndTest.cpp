// The assets page's holdings reach the screen's bottom edge and scroll to their last row, at both phone
// heights: by a finger and by the window's wheel, with five and then six holdings, and still after the
// page has been shown again and the lists switched (the room under the last row does not grow).
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "sim/SimMarketUniverse.h"
#include "tests/trade/TradeQueryFixture.h"

#include <algorithm>

namespace {

class TradeHoldListEndTest : public TradeQueryFixture, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen().setSize(CGSizeMake(320, GetParam()));
        TradeQueryFixture::SetUp();
    }

    // Tops the customer's stock holdings up to `count` with Shenzhen shares of the universe.
    void holdStocks(size_t count)
    {
        auto& universe = sim().market().universe();
        sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
            for (auto& instrument : universe.instruments()) {
                if (account.holdings.size() >= count)
                    break;
                const bool held = std::any_of(account.holdings.begin(), account.holdings.end(), [&](auto& h) { return h.code == instrument.code; });
                if (instrument.classid == SimClassId::AShare && instrument.market == SimMarketId::Shenzhen && !held)
                    account.holdings.push_back({ instrument.code, "0", 500, 500, 10 });
            }
        });
    }

    // How much of a row of the grid the screen shows.
    static double shownHeightOfRow(RMQTTableView& grid, int row)
    {
        const CGRect rect = CGRectMake(0, RMQTTableView::kRowHeight * row, 1, RMQTTableView::kRowHeight);
        return AppHarness::shownPart(*grid.contentView(), rect).size.height;
    }

    // The list reaches the screen's bottom edge, and its rows view does not reach past the list.
    static void expectListEndsAtScreenEnd(RMQTTableView& grid)
    {
        const double screenEnd = UIScreen::mainScreen().bounds().size.height;
        EXPECT_EQ(CGRectGetMaxY(grid.convertRectToView(grid.bounds(), nullptr)), screenEnd);
        auto& rows = *grid.contentView();
        EXPECT_EQ(CGRectGetMaxY(rows.convertRectToView(rows.bounds(), nullptr)), screenEnd);
    }
};

TEST_P(TradeHoldListEndTest, TheLastHoldingScrollsIntoViewByFingerAndWheel)
{
    const std::string size = std::to_string(static_cast<int>(GetParam()));
    holdStocks(5);
    auto screen = openStockTrade(RMQTStockTradeViewController::Assets);
    ASSERT_TRUE(screen);
    auto page = std::dynamic_pointer_cast<RMQTTradeHoldViewController>(screen->page(RMQTStockTradeViewController::Assets));
    ASSERT_TRUE(page);
    auto& grid = *page->stockList()->tableView();
    auto& rows = *grid.contentView();

    for (int count : { 5, 6 }) {
        SCOPED_TRACE(count);
        ASSERT_EQ(grid.rows(), count);
        expectListEndsAtScreenEnd(grid);
        // Too many to show at once: from the top, the last one is out of sight.
        harness.dragBy(rows, 0, 600);
        ASSERT_EQ(rows.contentOffset().y, 0);
        EXPECT_EQ(shownHeightOfRow(grid, count - 1), 0);

        // A finger throws the list to its end: the last holding shows whole.
        harness.dragBy(rows, 0, -600);
        EXPECT_EQ(shownHeightOfRow(grid, count - 1), RMQTTableView::kRowHeight);
        harness.screenshot("trade-assets-end-" + std::to_string(count) + "-" + size);

        // Back at the top, the wheel turned towards the end until the list stops: the same.
        harness.dragBy(rows, 0, 600);
        ASSERT_EQ(rows.contentOffset().y, 0);
        double before = -1;
        for (int notch = 0; notch < 40 && rows.contentOffset().y != before; ++notch) {
            before = rows.contentOffset().y;
            harness.wheel(rows, -1);
        }
        EXPECT_EQ(shownHeightOfRow(grid, count - 1), RMQTTableView::kRowHeight);
        EXPECT_EQ(rows.contentOffset().y, rows.maximumContentOffset().y);

        // A sixth holding, and the page shown again.
        holdStocks(6);
        tapStockTradeTab(*screen, RMQTStockTradeViewController::Assets);
    }

    // Shown again and again, and the lists switched back and forth, the list keeps its end: the room under
    // the last row stays what it was.
    const double end = rows.maximumContentOffset().y;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(harness.tap(*page->fundButton()));
        settle();
        expectListEndsAtScreenEnd(*page->fundList()->tableView());
        ASSERT_TRUE(harness.tap(*page->stockButton()));
        settle();
        tapStockTradeTab(*screen, RMQTStockTradeViewController::Buy);
        tapStockTradeTab(*screen, RMQTStockTradeViewController::Assets);
    }
    expectListEndsAtScreenEnd(grid);
    EXPECT_EQ(rows.maximumContentOffset().y, end);
    harness.dragBy(rows, 0, -600);
    EXPECT_EQ(shownHeightOfRow(grid, 5), RMQTTableView::kRowHeight);
}

INSTANTIATE_TEST_SUITE_P(PhoneHeights, TradeHoldListEndTest, ::testing::Values(480, 568), [](const auto& info) {
    return "Height" + std::to_string(static_cast<int>(info.param));
});

}
