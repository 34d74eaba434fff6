// The simulator's NEEQ book as the NEEQ pages meet it: one handler per function, the look-ups answered by
// the credit book's 500/4 and 500/5 for NEEQ codes, orders that hold the trade book's yuan or the NEEQ
// shares until they deal or are cancelled (every later answer showing it), and the book kept in the state.
#include "sim/SimExchange.h"
#include "tests/hkneeq/NEEQFixture.h"
#include "trade/NEEQ/NEEQCancelOrderViewController.h"

#include <cmath>

namespace {

class NEEQBookTest : public NEEQFixture {
protected:
    double yuanEnable()
    {
        return sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            for (auto& cash : account.cash) {
                if (cash.moneyType == "0")
                    return cash.enable;
            }
            return 0.0;
        });
    }

    std::string placeOn(UIPageMainViewController& pager, size_t index, const std::string& code, const std::string& price, const std::string& count)
    {
        if (pager.shownPageIndex() != static_cast<int64_t>(index))
            showPage(pager, static_cast<int64_t>(index));
        auto form = page<NEEQBuySaleViewController>(pager, index);
        EXPECT_TRUE(form);
        if (!form)
            return {};
        typeInto(*form->codeField(), code);
        if (!price.empty())
            form->priceField()->setText(price);
        form->countField()->setText(count);
        tapButton(form->orderButton().get());
        EXPECT_TRUE(harness.tapAlertButton("确定"));
        settle();
        auto texts = alertTitles();
        dismissAlerts();
        return texts.empty() ? std::string() : texts.front();
    }
};

TEST_F(NEEQBookTest, OneHandlerPerFunction)
{
    for (int sub : { 4, 5, 104, 105, 106, 107, 905, 906, 907 })
        EXPECT_TRUE(sim().hasHandler(500, sub)) << sub;
    EXPECT_TRUE(sim().hasHandler(31000, 4));
}

TEST_F(NEEQBookTest, OrdersHoldCashAndSharesUntilCancelled)
{
    auto pager = openPager(0);
    const double before = yuanEnable();
    const auto& stock = neeq[1];
    // A limit buy well below the market rests and holds its yuan in the trade book.
    const double low = std::round(stock.price * 90) / 100;
    char lowText[32];
    std::snprintf(lowText, sizeof lowText, "%.2f", low);
    const std::string placed = placeOn(*pager, 0, stock.code, lowText, "1000");
    EXPECT_EQ(placed.rfind("委托成功，合同编号：", 0), 0u) << placed;
    auto orders = neeqBook().orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].status, "2");
    EXPECT_NEAR(yuanEnable(), before - SimExchange::amountOf(low, 1000), 0.005);

    // A fixed-price sale of the shares held holds them: the sale page's look-up shows fewer to sell.
    auto held = neeqBook().holdings();
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(placeOn(*pager, 3, held[0].code, "", "2000").rfind("委托成功", 0), 0u);
    EXPECT_EQ(neeqBook().sellable(held[0].code), held[0].enable - 2000);
    showPage(*pager, 1);
    auto sale = page<NEEQBuySaleViewController>(*pager, 1);
    typeInto(*sale->codeField(), held[0].code);
    EXPECT_EQ(sale->maxLabel()->text(), " " + std::to_string(held[0].enable - 2000));
    // Selling more than is held, or buying beyond the cash, is refused and changes nothing.
    EXPECT_EQ(placeOn(*pager, 1, held[0].code, "", std::to_string(held[0].enable)), SimNEEQBook::kNoShares);
    EXPECT_EQ(placeOn(*pager, 0, stock.code, lowText, "100000000"), SimNEEQBook::kNoFunds);
    EXPECT_EQ(neeqBook().orders().size(), 2u);

    // Both cancelled on the cancel page: the yuan and the shares come back.
    showPage(*pager, 9);
    auto list = page<NEEQCancelOrderViewController>(*pager, 9);
    ASSERT_TRUE(list);
    list->SortByTitle(RMQTTableView::kCornerTag, false);
    sim().clearRequests();
    harness.tap(*list->cancelButton());
    harness.wait(0.5);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(requestsOf(500, 106).size(), 2u);
    EXPECT_NEAR(yuanEnable(), before, 0.005);
    EXPECT_EQ(neeqBook().sellable(held[0].code), held[0].enable);
}

TEST_F(NEEQBookTest, TheBookIsKeptInTheState)
{
    auto pager = openPager(0);
    const std::string placed = placeOn(*pager, 2, neeq[0].code, "", "1000");
    EXPECT_EQ(placed.rfind("委托成功", 0), 0u) << placed;
    auto state = neeqBook().state();
    auto orders = neeqBook().orders();
    neeqBook().reset();
    EXPECT_TRUE(neeqBook().orders().empty());
    ASSERT_TRUE(neeqBook().setState(state));
    auto restored = neeqBook().orders();
    ASSERT_EQ(restored.size(), orders.size());
    ASSERT_FALSE(restored.empty());
    EXPECT_EQ(restored[0].ordersNo, orders[0].ordersNo);
    EXPECT_EQ(restored[0].prop, "b");
    EXPECT_FALSE(neeqBook().setState(Value(std::string("not a book"))));
}

}
