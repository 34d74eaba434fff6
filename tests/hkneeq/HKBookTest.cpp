// The simulator's Hong Kong connect book as the order page meets it: orders pass the exchange's checks
// (spread table, board lots, odd lots, cash, shares), deal at once when they meet the market or rest
// holding their cash until cancelled, and every later answer shows the change; and the shareholder rows
// the later forms read ("main_flag", completeness) from the stored account set.
#include "sim/SimExchange.h"
#include "sim/SimFault.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "trade/kit/NewShareFormParts.h"

#include <cmath>

namespace {

class HKBookTest : public HKOrderFixture {
protected:
    // Fills the page's price and quantity, confirms, and answers the alert the answer showed.
    std::vector<std::string> order(HKBuySaleViewController& page, const std::string& price, const std::string& quantity)
    {
        page.priceField()->setText(price);
        page.countField()->setText(quantity);
        tapButton(page.orderButton().get());
        EXPECT_TRUE(harness.tapAlertButton("确定"));
        settle();
        return alertMessages();
    }
};

std::string hkPriceText(double price) { return SimTextSet::money(price, 3); }

TEST_F(HKBookTest, OrdersPassTheExchangeAndChangeTheBook)
{
    const auto& stock = connect[0];
    auto page = openPage(0, carried(stock));
    const double cash = book().cash();

    // Refused before they are taken: not whole lots, off the price unit, a price of nothing, beyond the cash.
    struct Refusal {
        std::string price;
        std::string quantity;
        std::string message;
    };
    const double tick = stock.terms.tick;
    const Refusal refusals[] = { { hkPriceText(stock.last), std::to_string(stock.lot + 1), SimExchange::kNotBoardLots },
        { SimTextSet::money(stock.last + tick / 2, 4), std::to_string(stock.lot), SimExchange::hongKongOffStep(tick) },
        { "0", std::to_string(stock.lot), SimExchange::kBadPrice },
        { hkPriceText(stock.last), std::to_string(stock.lot * 100000), SimHKBook::kNoFunds } };
    for (auto& r : refusals) {
        page->codeField()->setText(stock.code);
        EXPECT_EQ(order(*page, r.price, r.quantity), std::vector<std::string> { r.message }) << r.price << " " << r.quantity;
    }
    // A fourth decimal: the form refuses it before any confirmation, nothing is sent.
    page->codeField()->setText(stock.code);
    page->priceField()->setText(SimTextSet::money(stock.last + 0.0001, 4));
    page->countField()->setText(std::to_string(stock.lot));
    tapButton(page->orderButton().get());
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "价格输入错误" });
    EXPECT_TRUE(book().orders().empty());
    EXPECT_DOUBLE_EQ(book().cash(), cash);

    // A buy below the market rests and holds its cash; the funds answer shows it; a cancel gives it back.
    const double low = std::max(tick, std::round((stock.bid - 20 * tick) / tick) * tick);
    page->codeField()->setText(stock.code);
    ASSERT_EQ(order(*page, hkPriceText(low), std::to_string(stock.lot)).size(), 1u);
    auto orders = book().orders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].status(), "2");
    EXPECT_LT(book().cash(), cash - book().yuanOf(low * static_cast<double>(stock.lot), true) + 0.001);
    stack()->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(page->fundsLabel()->text(), SimTextSet::money(book().cash()));
    // Its value is taken from the day's quota, which the page shows too; the cancel gives it back.
    const double value = book().yuanOf(SimExchange::amountOf(low, stock.lot), true);
    EXPECT_NEAR(book().remainingQuota(), book().surplusQuota - value, 0.001);
    EXPECT_EQ(page->quotaLabel()->text(), SimTextSet::money(book().remainingQuota()));
    EXPECT_FALSE(book().cancelOrder(orders[0].ordersNo));
    EXPECT_EQ(book().orders()[0].status(), "6");
    EXPECT_DOUBLE_EQ(book().cash(), cash);
    EXPECT_DOUBLE_EQ(book().remainingQuota(), book().surplusQuota);
    EXPECT_EQ(book().cancelOrder(orders[0].ordersNo), std::string(SimHKBook::kNotCancellable));

    // A buy above the ask deals at once at the ask (wherever the clock has moved it meanwhile): shares in,
    // cash out with the fees, what the limit held beyond that back.
    page->codeField()->setText(stock.code);
    ASSERT_EQ(order(*page, hkPriceText(stock.ask + 20 * tick), std::to_string(stock.lot)).size(), 1u);
    orders = book().orders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].status(), "8");
    EXPECT_LT(orders[1].dealPrice, stock.ask + 20 * tick);
    EXPECT_EQ(book().holdings()[0].amount, 5 * stock.lot);
    const double amount = SimExchange::amountOf(orders[1].dealPrice, stock.lot);
    // The funds are yuan, kept to the cent: the dollars of the deal and its fees at the rate the buy page shows.
    EXPECT_NEAR(book().cash(), cash - (amount + sim().tradeBook().exchange.charges(false, false, amount).total()) * book().sellExchangeRate, 0.0101);
}

TEST_F(HKBookTest, SalesHoldTheirSharesAndOddLotsAreSalesBelowOneLot)
{
    const auto& stock = connect[1];
    const int64_t held = book().holdings()[1].enable;
    auto odd = openPage(2, carried(stock));
    // An odd-lot order of a whole lot is refused; one below the bid deals at once.
    const double below = std::max(stock.terms.tick, stock.bid - 20 * stock.terms.tick);
    odd->codeField()->setText(stock.code);
    EXPECT_EQ(order(*odd, hkPriceText(below), std::to_string(stock.lot)), std::vector<std::string> { SimExchange::kNotOddLot });
    // The page offers what the holdings answer calls sellable, whole lots too; the server takes no more
    // than the odd part, and the page shows its answer naming that part.
    EXPECT_EQ(odd->maxLabel()->text(), std::to_string(held));
    ASSERT_EQ(held % stock.lot, 50);
    odd->codeField()->setText(stock.code);
    odd->priceField()->setText(hkPriceText(below));
    orderWithTypedQuantity(*odd, "51");
    harness.screenshot("hk-odd-lot-over-the-odd-part");
    EXPECT_EQ(alertMessages(), std::vector<std::string> { SimExchange::oddLotOver(50) });
    EXPECT_TRUE(book().orders().empty());
    odd->codeField()->setText(stock.code);
    ASSERT_EQ(order(*odd, hkPriceText(below), "50").size(), 1u);
    EXPECT_EQ(book().orders().back().status(), "8");
    EXPECT_EQ(book().holdings()[1].amount, held - 50);
    // Once the odd part is sold there is none left to sell.
    odd->codeField()->setText(stock.code);
    EXPECT_EQ(order(*odd, hkPriceText(below), "1"), std::vector<std::string> { SimExchange::kNoOddLot });
    stack()->popViewControllerAnimated(false);
    settle();

    // More than is held is refused; the sale page's maximum follows the book.
    auto sale = openPage(1, carried(stock));
    EXPECT_EQ(sale->maxLabel()->text(), std::to_string(held - 50));
    sale->codeField()->setText(stock.code);
    EXPECT_EQ(order(*sale, hkPriceText(stock.bid), std::to_string(2 * stock.lot)), std::vector<std::string> { SimHKBook::kNoShares });
}

TEST_F(HKBookTest, StoredRowsCarryTheMainFlagAndTheirCompleteness)
{
    auto rows = storedAccountRows("tradeUserTCRS");
    ASSERT_EQ(rows.size(), accounts().normalShareholders.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].market, accounts().normalShareholders[i].market);
        EXPECT_EQ(rows[i].mainFlag, "1");
        EXPECT_TRUE(rows[i].complete);
    }
    EXPECT_EQ(rows.back().market, "G");
    EXPECT_EQ(rows[rows.size() - 2].market, "6");

    // The new-share forms take a market's main account from the same rows.
    NewShareAccountChoice choice;
    choice.takeMainAccountOf("G");
    ASSERT_TRUE(choice.code());
    EXPECT_EQ(*choice.code(), "market=G&secuid=A223456789");

    accounts().shareholderSetWithoutNames = true;
    storeShareholderAccounts();
    rows = storedAccountRows("tradeUserTCRS");
    ASSERT_FALSE(rows.empty());
    for (auto& row : rows)
        EXPECT_FALSE(row.complete);
}

}

namespace {

TEST(HKBookStateTest, TheBookSurvivesARestart)
{
    AppHarness harness;
    const std::string path = harness.homeDirectory() + "/hk-state.sqlite";
    {
        BrokerSimulator first;
        auto stocks = first.hkBook().connectStocks(1);
        ASSERT_EQ(stocks.size(), 1u);
        first.hkBook().setCash(1234.5);
        first.hkBook().setHoldings({ { stocks[0].code, "G", 700, 300, 1.25 } });
        ASSERT_FALSE(first.keepStateIn(path));
    }
    BrokerSimulator second;
    ASSERT_FALSE(second.keepStateIn(path));
    EXPECT_DOUBLE_EQ(second.hkBook().cash(), 1234.5);
    auto holdings = second.hkBook().holdings();
    ASSERT_EQ(holdings.size(), 1u);
    EXPECT_EQ(holdings[0].amount, 700);
    EXPECT_EQ(holdings[0].enable, 300);
    EXPECT_DOUBLE_EQ(holdings[0].costPrice, 1.25);
}

}
