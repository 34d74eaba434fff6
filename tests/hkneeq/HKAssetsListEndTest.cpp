// The Hong Kong assets pages bring their last holding into view at both phone heights, by a finger and by
// the window's wheel: the trade pager's 资产 page (the connect holdings, its list down to the screen's
// bottom edge) and the holdings page built on the query table.
#include "platform/ui/UIScreen.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKTradeHoldViewController.h"
#include "trade/HKTrade/HKTradeViewController.h"

namespace {

class HKAssetsListEndTest : public HKOrderFixture, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        UIScreen::mainScreen().setSize(CGSizeMake(320, GetParam()));
        HKOrderFixture::SetUp();
    }

    static double shownHeightOfRow(RMQTTableView& grid, int row)
    {
        const CGRect rect = CGRectMake(0, RMQTTableView::kRowHeight * row, 1, RMQTTableView::kRowHeight);
        return AppHarness::shownPart(*grid.contentView(), rect).size.height;
    }

    // From the top the last row is out of sight; a throw, and the wheel turned until the list stops, each
    // bring it whole into view.
    void expectLastRowReached(RMQTTableView& grid, const std::string& shot)
    {
        auto& rows = *grid.contentView();
        const int last = grid.rows() - 1;
        harness.dragBy(rows, 0, 600);
        EXPECT_LT(shownHeightOfRow(grid, last), RMQTTableView::kRowHeight);
        harness.dragBy(rows, 0, -600);
        EXPECT_EQ(shownHeightOfRow(grid, last), RMQTTableView::kRowHeight);
        harness.screenshot(shot);
        harness.dragBy(rows, 0, 600);
        double before = -1;
        for (int notch = 0; notch < 40 && rows.contentOffset().y != before; ++notch) {
            before = rows.contentOffset().y;
            harness.wheel(rows, -1);
        }
        EXPECT_EQ(shownHeightOfRow(grid, last), RMQTTableView::kRowHeight);
    }
};

TEST_P(HKAssetsListEndTest, TheLastHoldingScrollsIntoView)
{
    const std::string size = std::to_string(static_cast<int>(GetParam()));
    // Eight connect holdings (more than the taller screen shows at once); six stock holdings in the trade book.
    std::vector<SimHKBook::Holding> connectHeld;
    for (auto& stock : book().connectStocks(8))
        connectHeld.push_back({ stock.code, "G", stock.lot, stock.lot, 1 });
    book().setHoldings(connectHeld);
    auto& universe = sim().market().universe();
    sim().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
        for (auto& instrument : universe.instruments()) {
            if (account.holdings.size() >= 6)
                break;
            const bool held = std::any_of(account.holdings.begin(), account.holdings.end(), [&](auto& h) { return h.code == instrument.code; });
            if (instrument.classid == SimClassId::AShare && instrument.market == SimMarketId::Shenzhen && !held)
                account.holdings.push_back({ instrument.code, "0", 500, 500, 10 });
        }
    });

    app->setHasLoginStockTrade(true);
    auto pager = std::dynamic_pointer_cast<HKTradeViewController>(ShellScreens::make("HKTradeViewController"));
    ASSERT_TRUE(pager);
    stack()->pushViewController(pager, false);
    pager->setM_BuyOrSell(4);
    settle();
    auto assets = std::dynamic_pointer_cast<HKQueryPositionViewController>(pager->pages()[4]);
    ASSERT_TRUE(assets);
    auto& connectGrid = *assets->tableView();
    ASSERT_EQ(connectGrid.rows(), 8);
    EXPECT_EQ(CGRectGetMaxY(AppHarness::shownPart(connectGrid, connectGrid.bounds())), GetParam());
    EXPECT_EQ(CGRectGetMaxY(connectGrid.convertRectToView(connectGrid.bounds(), nullptr)), GetParam());
    expectLastRowReached(connectGrid, "hk-assets-end-" + size);
    stack()->popViewControllerAnimated(false);
    settle();

    auto holdings = std::dynamic_pointer_cast<HKTradeHoldViewController>(ShellScreens::make("HKTradeHoldViewController"));
    ASSERT_TRUE(holdings);
    stack()->pushViewController(holdings, false);
    settle();
    auto& stockGrid = *holdings->stockList()->tableView();
    ASSERT_EQ(stockGrid.rows(), 6);
    // The list stays on the screen.
    EXPECT_LE(CGRectGetMaxY(stockGrid.contentView()->convertRectToView(stockGrid.contentView()->bounds(), nullptr)), GetParam());
    expectLastRowReached(stockGrid, "hk-holdings-end-" + size);
}

INSTANTIATE_TEST_SUITE_P(PhoneHeights, HKAssetsListEndTest, ::testing::Values(480, 568), [](const auto& info) {
    return "Height" + std::to_string(static_cast<int>(info.param));
});

}
