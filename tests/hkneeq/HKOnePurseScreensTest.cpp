// The one purse as the screens show it, over loopback HTTP: after a connect buy taken on the buy page, the
// A-share assets page's 可用 and the connect assets page's 港股可用资金 show the same figure, lower by what
// the buy holds, and the buy page shows it too when it asks again.
#include "platform/ui/UILabel.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"

#include <cmath>

namespace {

class HKOnePurseScreensTest : public HKOrderFixture {
protected:
    // The A-share assets page's 可用 and 可取 (header values 3 and 2).
    std::pair<std::string, std::string> aShareUsableAndFetchable()
    {
        auto page = openAssetsPage();
        EXPECT_TRUE(page);
        if (!page)
            return {};
        auto labels = page->valueLabels();
        auto shown = std::pair { labels[3]->text(), labels[2]->text() };
        stack()->popViewControllerAnimated(false);
        settle();
        return shown;
    }
    // The connect assets page's 港股可用资金.
    std::string connectFunds(const char* screenshot = nullptr)
    {
        auto page = std::make_shared<HKQueryPositionViewController>();
        page->setM_HKQueryType(0);
        stack()->pushViewController(page, false);
        settle();
        const std::string shown = page->fundsLabel()->text();
        if (screenshot)
            harness.screenshot(screenshot);
        stack()->popViewControllerAnimated(false);
        settle();
        return shown;
    }
};

TEST_F(HKOnePurseScreensTest, TheAShareUsableAndTheConnectFundsShowOnePurseAfterAConnectBuy)
{
    const auto& stock = connect[0];
    const auto [usableBefore, fetchableBefore] = aShareUsableAndFetchable();
    ASSERT_FALSE(usableBefore.empty());
    EXPECT_EQ(connectFunds(), usableBefore);

    // A buy below the market rests, holding its yuan from the purse.
    auto page = openPage(0, carried(stock));
    EXPECT_EQ(page->fundsLabel()->text(), usableBefore);
    const double tick = stock.terms.tick;
    const double low = std::max(tick, std::round((stock.bid - 20 * tick) / tick) * tick);
    page->codeField()->setText(stock.code);
    page->priceField()->setText(SimTextSet::money(low, 3));
    page->countField()->setText(std::to_string(stock.lot));
    tapButton(page->orderButton().get());
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto orders = book().orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "委托成功，合同编号：" + orders[0].ordersNo });
    const double held = orders[0].frozen;
    ASSERT_GT(held, 0);
    stack()->popViewControllerAnimated(false);
    settle();

    const std::string usableAfter = SimTextSet::money(std::stod(usableBefore) - held);
    const auto [usable, fetchable] = aShareUsableAndFetchable();
    EXPECT_EQ(usable, usableAfter);
    EXPECT_EQ(fetchable, SimTextSet::money(std::stod(fetchableBefore) - held));
    EXPECT_EQ(connectFunds("hk-one-purse-connect-funds"), usableAfter);
    auto again = openPage(0);
    EXPECT_EQ(again->fundsLabel()->text(), usableAfter);
}

}
