// Fund purchases made by touch on a Thursday (an open-end fund's and a money-market fund's), and where
// the customer then looks for them over loopback: the shares (份额查询), the assets page's balance and
// 持有基金明细, and the order and deal history. That evening each order waits for confirmation with its
// money held; from Friday, confirmed at Thursday's net value, its shares are held and its money has left
// the cash.
#include "sim/SimTextSet.h"
#include "tests/funds/ExchangeFundFixture.h"
#include "tests/trade/PagedHubDriver.h"
#include "trade/Funds/RMQTCurrencyFundViewController.h"
#include "trade/Funds/RMQTFundQueryViewController.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"

namespace {

// Thursday 2026-12-17 00:00 in Beijing (the manual clock starts on Monday 2026-01-05 at 09:30).
constexpr double kPurchaseThursday = ManualClock::defaultStart - 9.5 * 3600 + 346 * 86400.0;

class FundConfirmationScreensTest : public ExchangeFundFixture {
protected:
    // The text under a title in the row of a grid that shows the fund's code; "" when no row does.
    static std::string cellOfFund(const RMQTTableView& grid, const std::string& code, const std::string& title)
    {
        const auto& titles = grid.titleArray();
        const auto column = std::find(titles.begin(), titles.end(), title);
        for (int row = 0; column != titles.end() && row < grid.rows(); ++row) {
            auto texts = grid.firstColumnTexts(row);
            for (size_t c = 0; c < titles.size(); ++c)
                texts.push_back(grid.cellText(row, static_cast<int>(c)));
            if (std::find(texts.begin(), texts.end(), code) != texts.end())
                return grid.cellText(row, static_cast<int>(column - titles.begin()));
        }
        return {};
    }
    // The query container on a tab, as the hub's 查询 menu opens it; the page of that tab.
    std::shared_ptr<KAVTradeQueryViewController> queryPage(int type)
    {
        auto query = std::make_shared<RMQTFundQueryViewController>();
        query->initWithQueryType(type);
        stack()->pushViewController(query, false);
        settle();
        dismissAlerts();
        queries.push_back(query);
        return std::dynamic_pointer_cast<KAVTradeQueryViewController>(query->page(type));
    }
    // The assets page's header: 总资产, 现金, 可取, 可用, 总市值 as numbers.
    struct Balance {
        double assets, cash, fetch, usable, value;
    };
    Balance balance(RMQTTradeHoldViewController& page)
    {
        auto labels = page.valueLabels();
        auto number = [&](size_t i) { return std::stod(labels.at(i)->text()); };
        return { number(0), number(1), number(2), number(3), number(4) };
    }
    void back()
    {
        stack()->popToRootViewControllerAnimated(false);
        settle();
        dismissAlerts();
    }
    static std::string money(double value) { return SimTextSet::money(value); }
    // The money-fund screen as the trade menu opens it, on a tab; the page of that tab.
    std::shared_ptr<UIViewController> moneyFundTab(int tab)
    {
        auto screen = openByName<RMQTCurrencyFundViewController>("RMQTCurrencyFundViewController");
        if (!screen)
            return nullptr;
        dismissAlerts();
        tapTab(*screen->hub(), tab);
        return screen->page(tab);
    }

    std::vector<std::shared_ptr<RMQTFundQueryViewController>> queries;
};

}

TEST_F(FundConfirmationScreensTest, AThursdayPurchaseShowsItsSharesAndCashFromFriday)
{
    harness.clock().setNow(kPurchaseThursday + 14 * 3600);
    sim().tradeBook().reset();
    auto form = showBuySale(2);
    typeCode(*form, "160105");
    typeAmount(*form, "10000");
    confirm(*form);
    confirmBox(*form, "确定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "申购已提交，请在当日委托中查询" });
    dismissAlerts();
    back();

    // Thursday evening: the order waits for the TA and its money is held; the shares are as they were.
    harness.clock().setNow(kPurchaseThursday + 20 * 3600);
    auto assets = openAssetsPage();
    dismissAlerts();
    const Balance thursday = balance(*assets);
    EXPECT_EQ(money(thursday.cash - thursday.usable), "10000.00");
    EXPECT_NEAR(thursday.assets, thursday.cash + thursday.value, 0.001);
    back();
    auto orders = queryPage(3);
    EXPECT_EQ(cellOfFund(*orders->tableView(), "160105", "委托状态"), "待确认");
    back();
    EXPECT_EQ(cellOfFund(*queryPage(0)->tableView(), "160105", "持有份额"), "12000.00");
    back();

    // Friday: confirmed at Thursday's net value; the shares join 份额查询 and 持有基金明细, the money has left
    // the cash (现金 and 可用 agree again), and 总资产 counts the shares.
    harness.clock().setNow(kPurchaseThursday + 86400 + 10 * 3600);
    auto shares = queryPage(0);
    const auto order = desk().orders().back();
    ASSERT_EQ(order.confirmDate, "20261218");
    const std::string held = money(12000 + order.confirmShares);
    EXPECT_EQ(cellOfFund(*shares->tableView(), "160105", "持有份额"), held);
    EXPECT_EQ(cellOfFund(*shares->tableView(), "160105", "可用份额"), held);
    harness.screenshot("fund-confirmed-shares");
    back();
    auto deals = queryPage(4);
    EXPECT_EQ(cellOfFund(*deals->tableView(), "160105", "确认份额"), money(order.confirmShares));
    EXPECT_EQ(cellOfFund(*deals->tableView(), "160105", "确认净值"), SimTextSet::money(desk().netValueOf("160105", kPurchaseThursday + 86400 + 10 * 3600), 4))
        << "the net value published on Friday is Thursday's";
    harness.screenshot("fund-confirmed-deals");
    back();

    assets = openAssetsPage();
    dismissAlerts();
    const Balance friday = balance(*assets);
    EXPECT_EQ(money(friday.cash), money(thursday.cash - 10000));
    EXPECT_EQ(money(friday.usable), money(friday.cash));
    EXPECT_EQ(money(friday.usable), money(thursday.usable));
    EXPECT_NEAR(friday.assets, friday.cash + friday.value, 0.001);
    ASSERT_TRUE(harness.tap(*assets->fundButton()));
    settle();
    EXPECT_EQ(cellOfFund(*assets->fundList()->tableView(), "160105", "持有份额"), held);
    harness.screenshot("fund-confirmed-assets");
}

TEST_F(FundConfirmationScreensTest, AThursdayMoneyFundPurchaseWaitsOnItsHistoryAndShowsItsUnitsAndCashFromFriday)
{
    harness.clock().setNow(kPurchaseThursday + 14 * 3600);
    sim().tradeBook().reset();
    auto form = std::dynamic_pointer_cast<RMQTEtfTradeController>(moneyFundTab(1));
    ASSERT_TRUE(form);
    fillAndConfirm(*form, "511990", "2000");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    ASSERT_TRUE(harness.runUntil([&] { return !alerts().empty(); }));
    EXPECT_EQ(alerts(), std::vector<std::string> { "申购已提交，请在当日委托中查询！" });
    dismissAlerts();
    back();
    auto history = [&] {
        auto page = std::dynamic_pointer_cast<KAVTradeQueryViewController>(moneyFundTab(5));
        return page ? cellOfFund(*page->tableView(), "511990", "委托状态") : std::string("no page");
    };

    // Thursday evening: the history says it waits; its 2,000.00 are held, no unit has come yet.
    harness.clock().setNow(kPurchaseThursday + 20 * 3600);
    EXPECT_EQ(history(), "待确认");
    back();
    auto assets = openAssetsPage();
    dismissAlerts();
    const Balance thursday = balance(*assets);
    EXPECT_EQ(money(thursday.cash - thursday.usable), "2000.00");
    back();
    EXPECT_EQ(cellOfFund(*queryPage(0)->tableView(), "511990", "持有份额"), "");
    back();

    // Friday: confirmed; the units are on 份额查询 and 持有基金明细, the 2,000.00 have left 现金, which
    // agrees with 可用 again, and 总资产 counts the units.
    harness.clock().setNow(kPurchaseThursday + 86400 + 10 * 3600);
    EXPECT_EQ(history(), "已确认");
    harness.screenshot("money-fund-confirmed-history");
    back();
    auto shares = queryPage(0);
    EXPECT_EQ(cellOfFund(*shares->tableView(), "511990", "持有份额"), "2000.00");
    EXPECT_EQ(cellOfFund(*shares->tableView(), "511990", "可用份额"), "2000.00");
    harness.screenshot("money-fund-confirmed-shares");
    back();
    assets = openAssetsPage();
    dismissAlerts();
    const Balance friday = balance(*assets);
    EXPECT_EQ(money(friday.cash), money(thursday.cash - 2000));
    EXPECT_EQ(money(friday.usable), money(friday.cash));
    EXPECT_NEAR(friday.assets, friday.cash + friday.value, 0.001);
    ASSERT_TRUE(harness.tap(*assets->fundButton()));
    settle();
    EXPECT_EQ(cellOfFund(*assets->fundList()->tableView(), "511990", "持有份额"), "2000.00");
    harness.screenshot("money-fund-confirmed-assets");
}
