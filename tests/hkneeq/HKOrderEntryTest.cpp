// The Hong Kong connect order page against the simulator over loopback HTTP: the request chain in order
// (with and without a carried stock, on every appearance, not after a finder pick), every request text
// whole, the spread table, the quantity ratios, the checks in order, the confirmation and the order of
// each page, the reset, the account lists and the failures.
#include "market/RMQTStockFinderViewController.h"
#include "network/LinkParameters.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "sim/SimFault.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "uikit/KAVKeyboardDoneKey.h"

#include <cmath>

namespace {

// The subclass adds nothing to HKOrderFixture, which supplies helpers used bare below, such as
// openPage, lastOf and alertMessages; it only gives these tests a suite name of their own. A bare
// call of sent() in a test drops the function numbers gathered so far, so that the next one lists
// just what the step in between caused.
class HKOrderEntryTest : public HKOrderFixture { };

// Price fields and entrust_price carry three decimals, so an expected price has to pass through
// here before texts are compared: 9.98 becomes "9.980". Funds are compared through money() without
// the 3.
std::string priceText(double price) { return SimTextSet::money(price, 3); }

// With a stock carried in, the chain has five steps, and the last two need its code: 228 brings
// the quote, 219 the buy maximum at the last price. The requests are copied out before sent() is
// called, because sent() starts its list afresh.
TEST_F(HKOrderEntryTest, CarriedStockRunsTheWholeChainInOrder)
{
    const auto& stock = connect[0];
    auto page = openPage(0, carried(stock));
    auto requests = tradeRequests();
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223, 228, 219 }));
    ASSERT_EQ(requests.size(), 5u);
    expectText(requests[0], "tc_mfuncno=500&tc_sfuncno=231&position=poststr&" + normalSession);
    expectText(requests[1], "tc_mfuncno=500&tc_sfuncno=229&exchange_type=G&position=poststr&" + normalSession);
    expectText(requests[2], "tc_mfuncno=500&tc_sfuncno=223&" + normalSession);
    expectText(requests[3], "tc_mfuncno=500&tc_sfuncno=228&position=poststr&stock_code=" + stock.code + "&" + normalSession);
    expectText(requests[4], "tc_mfuncno=500&tc_sfuncno=219&position=poststr&" + normalSession + "&stock_code=" + stock.code
            + "&entrust_price=" + priceText(stock.last) + "&entrust_prop=HKN&exchange_type=G");
    // Each request went out after the previous answer.
    for (size_t i = 1; i < requests.size(); ++i)
        EXPECT_GE(requests[i].receivedAt, requests[i - 1].receivedAt);

    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(page->rateField()->text(), "0.8916");
    EXPECT_EQ(page->quotaLabel()->text(), "10500000000.00");
    // The funds are the A-share account's usable yuan: one purse.
    const double funds = purseUsable();
    EXPECT_EQ(page->fundsLabel()->text(), SimTextSet::money(funds));
    EXPECT_EQ(page->codeField()->text(), stock.code);
    EXPECT_EQ(page->priceField()->text(), priceText(stock.last));
    EXPECT_EQ(page->nameLabel()->text(), " " + stock.name);
    EXPECT_EQ(page->m_minCount, stock.lot);
    EXPECT_EQ(page->countField()->text(), "");
    EXPECT_EQ(page->countField()->placeholder(), "每手股数：" + std::to_string(stock.lot));
    // strtoll gives 0 for an empty or unreadable label, so the check against 0 also catches a
    // label that was never filled. The bound on the cost below leaves the fees out; the next test
    // counts them in.
    const int64_t most = std::strtoll(page->maxLabel()->text().c_str(), nullptr, 10);
    EXPECT_GT(most, 0);
    EXPECT_EQ(most % stock.lot, 0);
    EXPECT_LE(static_cast<double>(most) * stock.last * std::stod(page->rateField()->text()), funds);
    // Level 1 of the panel; the other levels keep "--".
    auto& panel = page->quotePanel();
    EXPECT_EQ(panel.priceLabel(true, 1)->text(), priceText(stock.bid));
    EXPECT_EQ(panel.volumeLabel(true, 1)->text(), std::to_string(stock.bidVolume));
    EXPECT_EQ(panel.priceLabel(false, 1)->text(), priceText(stock.ask));
    EXPECT_EQ(panel.priceLabel(true, 2)->text(), "--");
    EXPECT_EQ(panel.priceLabel(false, 5)->text(), "--");
}

// The maximum is pinned from both sides: the shown number of shares must be payable and one lot
// more must not be. Together with the whole-lot check this leaves one right answer, without
// repeating how the simulator finds it.
TEST_F(HKOrderEntryTest, TheBuyMaximumIsTheFundsInDollarsAtTheShownRateInWholeLots)
{
    // The funds are yuan and the price Hong Kong dollars: the maximum is the most whole lots whose cost
    // with the fees, at the reference rate the page shows, the funds pay; one lot more they do not.
    struct Case {
        double funds;
        double rate;
    };
    const auto& stock = connect[0];
    const SimExchange& exchange = sim().tradeBook().exchange;
    for (auto c : { Case { 150000, 0.8916 }, Case { 150000, 1.25 }, Case { 9876.5, 0.8916 }, Case { 0, 0.8916 } }) {
        // Cash and rate are set before the page opens, because the chain that runs on opening
        // reads both. Changed afterwards, they would not be in the label under test.
        book().setCash(c.funds);
        book().sellExchangeRate = c.rate;
        auto page = openPage(0, carried(stock));
        const double rate = std::stod(page->rateField()->text());
        EXPECT_DOUBLE_EQ(rate, c.rate);
        const double price = std::stod(page->priceField()->text());
        // Fees are charged in dollars on the dollar amount, and the sum is then turned into yuan.
        // At 10.00 and 1000 shares the amount is 10000, and with fees f the cost at 0.8916 is
        // (10000 + f) * 0.8916 yuan.
        auto yuanFor = [&](int64_t shares) {
            const double amount = SimExchange::amountOf(price, shares);
            return (amount + exchange.charges(false, false, amount).total()) * rate;
        };
        const int64_t most = std::strtoll(page->maxLabel()->text().c_str(), nullptr, 10);
        EXPECT_EQ(most % stock.lot, 0) << c.funds << " " << c.rate;
        // With funds of 0 the maximum is 0 and there is no purchase to check; the test of one lot
        // more below still holds the answer to account. The 1e-6 allows for rounding in the double
        // arithmetic when the cost comes out level with the funds.
        if (most > 0) {
            EXPECT_LE(yuanFor(most), c.funds + 1e-6) << c.funds << " " << c.rate;
        }
        EXPECT_GT(yuanFor(most + stock.lot), c.funds) << c.funds << " " << c.rate;
        // "全部" takes them all.
        page->buttonUpdown(page->formButton(103).get());
        // The maximum is already a whole number of lots, so cutting it to lots again must lose
        // nothing and the two texts are equal.
        EXPECT_EQ(page->countField()->text(), std::to_string(most));
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

// The sale pages run the same first four steps as the buy page but end with 222, the holdings, in
// place of 219. The maximum is then the number of shares the holding lets go, with no part played
// by funds or price.
TEST_F(HKOrderEntryTest, SalePagesAskTheHoldings)
{
    auto holdings = book().holdings();
    ASSERT_EQ(holdings.size(), 2u);
    struct Case {
        int type;
        const SimHKBook::Stock& stock;
        int64_t expected;
    };
    // Each sale page gets its own stock, and the pairing relies on the book's holdings standing in
    // the same order as the first two connect stocks. A change to the fixture's holdings has to
    // keep that order.
    const Case cases[] = { { 1, connect[0], holdings[0].enable }, { 2, connect[1], holdings[1].enable } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto page = openPage(c.type, carried(c.stock));
        ASSERT_TRUE(lastOf(222));
        expectText(*lastOf(222), "tc_mfuncno=500&tc_sfuncno=222&exchange_type=G&" + normalSession);
        EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223, 228, 222 }));
        // The sale pages show another rate than the buy page, which shows 0.8916 for the same
        // book; a page that took the wrong one of the two would fail here.
        EXPECT_EQ(page->rateField()->text(), "0.8652");
        EXPECT_EQ(page->maxLabel()->text(), std::to_string(c.expected));
        // The odd-lot page leaves the quantity as it was.
        EXPECT_EQ(page->countField()->placeholder(), c.type == 2 ? "单位：股" : "每手股数：" + std::to_string(c.stock.lot));
        EXPECT_EQ(page->tradeTypeLabel()->text(), c.type == 2 ? " 限价盘" : " 增强限价盘");
        // One comparison serves both pages: the button has to be missing exactly when the type is
        // 2, and present on page 1.
        EXPECT_EQ(page->formButton(HKBuySaleViewController::kFOKTag) == nullptr, c.type == 2);
        stack()->popViewControllerAnimated(false);
        settle();
    }
    // A holding that does not hold the code keeps the maximum shown.
    auto page = openPage(1, carried(connect[0]));
    sim().clearRequests();
    // 77 is put in by hand as a marker. The two holdings belong to connect[0] and connect[1], so
    // the answer to 222 has no row for connect[2], and any write to the label would replace the
    // marker.
    page->maxLabel()->setText("77");
    page->codeField()->setText(connect[2].code);
    // The code is set by the test and not typed, so the page's change handler is called by hand to
    // start the quote.
    page->stockCodeFieldChange(page->codeField().get());
    settle();
    EXPECT_EQ(sent(), (std::vector<int> { 228, 222 }));
    EXPECT_EQ(page->maxLabel()->text(), "77");
}

TEST_F(HKOrderEntryTest, ChainRestartsOnEachAppearanceButNotAfterAFinderPick)
{
    auto page = openPage(0);
    // Nothing carried: the chain ends with the funds.
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223 }));
    // Two rounds, so that something left behind by the first return, and not by the opening, would
    // show in the second. Covering the page with an empty controller and uncovering it is what
    // makes it appear again.
    for (int round = 0; round < 2; ++round) {
        stack()->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        stack()->popViewControllerAnimated(false);
        settle();
        EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223 })) << round;
    }

    // The finder's pick asks the quote; the page showing again does not start over.
    tapButton(page->searchButton().get());
    ASSERT_TRUE(dynamic_cast<RMQTStockFinderViewController*>(harness.topScreen()));
    sim().clearRequests();
    // The pick is handed to the page directly, in place of a tap on a row of the finder. The page
    // has to close the finder itself, which the check of the top screen confirms. The list was
    // cleared just before, so a chain restarted by the new appearance would show as 231, 229 and
    // 223 next to the two expected numbers.
    page->selectStock(carried(connect[2]));
    settle();
    EXPECT_EQ(harness.topScreen(), page.get());
    EXPECT_EQ(sent(), (std::vector<int> { 228, 219 }));
    EXPECT_EQ(page->codeField()->text(), connect[2].code);
    EXPECT_EQ(page->priceField()->text(), priceText(connect[2].last));
    EXPECT_FALSE(page->m_isSearch);
}

TEST_F(HKOrderEntryTest, TypedCodeAsksTheQuoteAndAShortCodeEmptiesPriceAndQuantity)
{
    const auto& stock = connect[1];
    auto page = openPage(0);
    sent();
    typeInto(*page->codeField(), stock.code);
    // The code is typed character by character, yet just one 228 goes out, so the incomplete codes
    // on the way asked nothing. The codes have five characters, as the delete below shows by
    // leaving the first four.
    EXPECT_EQ(sent(), (std::vector<int> { 228, 219 }));
    // A complete code puts the keyboard down by itself, with no done key pressed. This is why the
    // field has to be tapped again before the delete key can reach it.
    EXPECT_FALSE(page->codeField()->isFirstResponder());
    EXPECT_FALSE(page->doneKey().isShown());
    EXPECT_EQ(page->priceField()->text(), priceText(stock.last));
    // The quantity is filled so that the short code has something to empty; the quote leaves this
    // field blank.
    page->countField()->setText("400");

    ASSERT_TRUE(harness.tap(*page->codeField()));
    harness.tapKey(UIKeyboardDeleteKeyLabel);
    settle();
    EXPECT_EQ(page->codeField()->text(), stock.code.substr(0, 4));
    EXPECT_EQ(page->priceField()->text(), "");
    EXPECT_EQ(page->countField()->text(), "");
    // The hint falls back from the lot size to the bare unit, since a lot size belongs to a known
    // stock. The name, checked next, stays as the last quote left it, and the short code sends no
    // request.
    EXPECT_EQ(page->countField()->placeholder(), "单位：股");
    EXPECT_EQ(page->nameLabel()->text(), " " + stock.name);
    EXPECT_TRUE(sent().empty());
}

TEST_F(HKOrderEntryTest, SpreadTableAtItsBandEdges)
{
    struct Case {
        double price;
        double step;
    };
    // Each band includes its lower end and leaves out its upper one: 0.249 still steps by 0.001,
    // while 0.25 already steps by 0.005. Outside the table, below 0.01 and from 9995 up, the step
    // is 0.
    const Case table[] = { { 0.009, 0 }, { 0.01, 0.001 }, { 0.249, 0.001 }, { 0.25, 0.005 }, { 0.499, 0.005 }, { 0.5, 0.01 },
        { 9.99, 0.01 }, { 10, 0.02 }, { 19.98, 0.02 }, { 20, 0.05 }, { 100, 0.1 }, { 200, 0.2 }, { 500, 0.5 }, { 1000, 1 },
        { 2000, 2 }, { 4998, 2 }, { 5000, 5 }, { 9990, 5 }, { 9995, 0 }, { 20000, 0 } };
    for (auto& c : table) {
        EXPECT_DOUBLE_EQ(HKBuySaleViewController::getMinimumPrice(c.price), c.step) << c.price;
        // The exchange steps by the same table.
        EXPECT_DOUBLE_EQ(SimExchange::hongKongStep(c.price), c.step) << c.price;
    }

    auto page = openPage(0, carried(connect[0]));
    sent();
    constexpr int up = HKBuySaleViewController::kPriceUpTag;
    constexpr int down = HKBuySaleViewController::kPriceDownTag;
    struct Step {
        const char* typed;
        int tag;
        const char* to;
    };
    // Down from an edge takes the edge's own step where the result is a valid price: 0.5 - 0.01 =
    // 0.490, not 0.495. From 20 the same sum gives 19.95, which is no multiple of the 0.02 used
    // beneath, so the highest valid price under 20 is taken, 19.98. Likewise 500 gives 499.8 and
    // not 499.5, and 5000 gives 4998 and not 4995.
    const Step steps[] = {
        // On the step: a step of the price's band, across the edges too.
        { "9.99", up, "10.000" }, { "10", down, "9.980" }, { "0.495", up, "0.500" }, { "0.5", down, "0.490" }, { "0.25", down, "0.245" },
        { "99.95", up, "100.000" }, { "1000", down, "999.000" }, { "9990", up, "9995.000" },
        // A whole step down from 20, 500 or 5000 is off the band beneath's steps: the next price on them.
        { "20", down, "19.980" }, { "500", down, "499.800" }, { "5000", down, "4998.000" },
        // Typed off the step: the nearest price on it that way.
        { "257.3", up, "257.400" }, { "257.3", down, "257.200" }, { "19.99", up, "20.000" }, { "19.99", down, "19.980" },
        { "500.3", up, "500.500" }, { "500.3", down, "500.000" }, { "4999", up, "5000.000" }, { "4999", down, "4998.000" },
        { "0.497", down, "0.495" }, { "9.995", up, "10.000" },
        // Where the step is 0, or no price of the table lies below, the price stays.
        { "0.005", up, "0.005" }, { "0.01", down, "0.010" }, { "9995", up, "9995.000" },
    };
    // The second pass starts from the price and maximum the first one left, so a result that hung
    // on the page's earlier state would differ between the two.
    for (int round = 0; round < 2; ++round) {
        for (auto& s : steps) {
            SCOPED_TRACE(std::string(s.typed) + (s.tag == up ? " +" : " -"));
            typeInto(*page->priceField(), s.typed);
            EXPECT_EQ(page->priceField()->text(), s.typed);
            tapButton(page->formButton(s.tag).get());
            EXPECT_EQ(page->priceField()->text(), s.to);
            // The maximum is asked again at the new price, and answered.
            ASSERT_TRUE(lastOf(219));
            // The request has to carry the stepped price as the field now shows it, not the text
            // typed before. lastOf() is read ahead of sent(), which empties the list.
            EXPECT_EQ(lastOf(219)->parameters.valueOr("entrust_price"), s.to);
            // The list spans the typing as well as the button, so a single 219 also shows that
            // typing the price asked nothing by itself.
            EXPECT_EQ(sent(), (std::vector<int> { 219 }));
            EXPECT_TRUE(alertTitles().empty());
            // Within the table the exchange takes the price: it lies on its step.
            const int64_t units = std::llround(std::stod(s.to) * 1000);
            // Prices are compared as whole thousandths, so 0.245 is 245 and no double rounding
            // gets in. The limits are the table's ends, 0.01 and 9995. onHongKongStep gives back
            // the same number only for a price already on its step.
            if (units >= 10 && units < 9995000) {
                EXPECT_EQ(SimExchange::onHongKongStep(units, 3), units);
            }
        }
    }
}

// A price typed off the step and stepped onto it is one the exchange takes: the order stands.
TEST_F(HKOrderEntryTest, AnOrderAtAPriceSteppedFromAnOffStepTypedPriceStands)
{
    // Stocks that do not suit the test are skipped in the loop, so this count keeps the test from
    // passing without having placed a single order.
    int tested = 0;
    for (auto& stock : connect) {
        const int64_t units = std::llround(stock.last * 1000);
        // The step is taken in thousandths like the price, so the arithmetic below is exact: a
        // step of 0.05 becomes 50. The purse has to cover 2.5 lots at the last price, because two
        // orders of one lot are placed and both hold money, fees included.
        const int64_t step = std::llround(SimExchange::hongKongStep(stock.last) * 1000);
        // Steps of a thousandth cannot be missed by a typed price; two lots must be within the funds.
        if (step < 2 || book().yuanOf(stock.last * static_cast<double>(stock.lot), true) * 2.5 > book().cash())
            continue;
        ++tested;
        SCOPED_TRACE(stock.code);
        auto page = openPage(0, carried(stock));
        for (int tag : { HKBuySaleViewController::kPriceDownTag, HKBuySaleViewController::kPriceUpTag }) {
            const size_t before = book().orders().size();
            // Half a step above a price on the step: off it, within the band.
            const int64_t grid = units / step * step;
            // With a last price of 45.60 the step is 50 thousandths and the grid price 45600, so
            // 45.625 is typed. The down button must then give 45600 and the up button 45650: each
            // goes to the nearest valid price on its side, not a full step away from the typed
            // one.
            const std::string typed = SimTextSet::money(static_cast<double>(grid + step / 2) / 1000, 3);
            typeInto(*page->priceField(), typed);
            tapButton(page->formButton(tag).get());
            const int64_t stepped = std::llround(std::stod(page->priceField()->text()) * 1000);
            EXPECT_EQ(stepped, tag == HKBuySaleViewController::kPriceUpTag ? grid + step : grid) << typed;
            // The pad's 完成 key puts the price down, uncovering the quantity.
            ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
            settle();
            orderWithTypedQuantity(*page, std::to_string(stock.lot));
            auto orders = book().orders();
            // On failure the alert titles are printed, since a refused order leaves the book's
            // count unchanged and only the alert tells the reason.
            ASSERT_EQ(orders.size(), before + 1) << ::testing::PrintToString(alertTitles());
            EXPECT_EQ(alertMessages(), std::vector<std::string> { "委托成功，合同编号：" + orders.back().ordersNo });
            // The form was reset with the order: the stock again for the other button.
            reveal(*page->codeField());
            // The typed code fetches the quote again and with it price, name and lot. After the
            // second button this round is not needed, and the page is simply left.
            typeInto(*page->codeField(), stock.code);
        }
        stack()->popViewControllerAnimated(false);
        settle();
    }
    EXPECT_GT(tested, 0);
}

// The buy maximum follows a price the user types, asked when the price is put down (its 完成 key); an
// off-step price is answered too. The sale pages' holdings do not follow the price; a price that is no
// number asks nothing.
TEST_F(HKOrderEntryTest, TheBuyMaximumFollowsATypedPrice)
{
    const auto& stock = connect[0];
    auto page = openPage(0, carried(stock));
    sent();
    const SimExchange& exchange = sim().tradeBook().exchange;
    const double funds = book().cash();
    const double rate = std::stod(page->rateField()->text());
    // The maximum at the last price is kept to compare with the one at half the price, which has
    // to differ.
    const std::string lastMost = page->maxLabel()->text();
    // An ASSERT inside this lambda returns from the lambda only, so the checks after a call still
    // run when it fails. The sent() in it also empties the list, which leaves just the requests
    // caused by the return key for the caller to look at.
    auto typePrice = [&](const std::string& text) {
        typeInto(*page->priceField(), text);
        EXPECT_TRUE(sent().empty()) << "nothing while typing";
        ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
        settle();
        EXPECT_FALSE(page->priceField()->isFirstResponder());
    };
    for (int round = 0; round < 2; ++round) {
        // Half the price has to raise the maximum and three times the price to lower it. The last
        // factor brings the price back next to the opening one, so the second round starts under
        // nearly the same conditions as the first.
        for (double factor : { 0.5, 3.0, 1.0 }) {
            // Thousandths off the step where the band's step allows it.
            const std::string typed = SimTextSet::money(stock.last * factor + 0.001, 3);
            SCOPED_TRACE(typed);
            typePrice(typed);
            ASSERT_TRUE(lastOf(219));
            // The price goes out as typed, not first moved to its step: stepping is left to the
            // two buttons.
            EXPECT_EQ(lastOf(219)->parameters.valueOr("entrust_price"), typed);
            EXPECT_EQ(sent(), (std::vector<int> { 219 }));
            EXPECT_TRUE(alertTitles().empty());
            const double price = std::stod(typed);
            auto yuanFor = [&](int64_t shares) {
                const double amount = SimExchange::amountOf(price, shares);
                return (amount + exchange.charges(false, false, amount).total()) * rate;
            };
            // The same two-sided check as in the test of the buy maximum, here with the typed
            // price. Rate and funds were read once at the start and stay valid, because no order
            // is placed.
            const int64_t most = std::strtoll(page->maxLabel()->text().c_str(), nullptr, 10);
            EXPECT_EQ(most % stock.lot, 0);
            if (most > 0) {
                EXPECT_LE(yuanFor(most), funds + 1e-6);
            }
            EXPECT_GT(yuanFor(most + stock.lot), funds);
            if (factor == 0.5) {
                EXPECT_NE(page->maxLabel()->text(), lastMost);
            }
        }
        // No number: nothing asked, the maximum stays.
        const std::string shown = page->maxLabel()->text();
        // The field takes the second point without objection, so the refusal to ask has to come
        // when the price is put down. The maximum then still belongs to the last readable price.
        typePrice("1..5");
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(page->maxLabel()->text(), shown);
    }
    stack()->popViewControllerAnimated(false);
    settle();

    auto sale = openPage(1, carried(stock));
    // This drops the page's opening chain, in which 222 has already given the sale maximum. That
    // figure is the holding's, so a new price gives no cause to ask again.
    sent();
    typeInto(*sale->priceField(), SimTextSet::money(stock.last * 0.5, 3));
    ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
    settle();
    EXPECT_TRUE(sent().empty());
}

TEST_F(HKOrderEntryTest, RatiosTakeWholeUnitsOfTheMaximum)
{
    auto page = openPage(0);
    struct Case {
        const char* maximum;
        int64_t unit;
        int tag;
        const char* quantity;
    };
    // The share of the maximum is cut down to whole units: "all" of 999 in units of 100 gives 900.
    // A unit of 0, as before the first quote, has to give "0" and not a division by zero, and a
    // maximum of 0 gives "0" as well.
    const Case table[] = { { "1000", 300, 102, "300" }, { "999", 100, 103, "900" }, { "1000", 100, 101, "200" }, { "1000", 100, 100, "0" },
        { "0", 100, 103, "0" }, { "1000", 0, 103, "0" }, { "2500", 500, 101, "500" } };
    for (auto& c : table) {
        page->maxLabel()->setText(c.maximum);
        // Maximum and unit are set by hand, so the table needs no stock and no request.
        // buttonUpdown works from these two values and the button's tag.
        page->m_minCount = c.unit;
        auto button = page->formButton(c.tag);
        ASSERT_TRUE(button);
        page->buttonUpdown(button.get());
        EXPECT_EQ(page->countField()->text(), c.quantity) << c.maximum << " " << c.unit << " " << c.tag;
        // The four buttons act as one choice: the pressed one is selected and the other three are
        // not, whichever was selected in the row before.
        for (int tag = 100; tag <= 103; ++tag)
            EXPECT_EQ(page->formButton(tag)->isSelected(), tag == c.tag);
    }
    // A new quote puts the ratio back on "0".
    page->codeField()->setText(connect[0].code);
    page->stockCodeFieldChange(page->codeField().get());
    settle();
    EXPECT_TRUE(page->formButton(100)->isSelected());
    EXPECT_FALSE(page->formButton(102)->isSelected());
}

TEST_F(HKOrderEntryTest, ChecksComeInOrderAndSendNothing)
{
    // Only pages 0 and 1 are taken: the odd-lot page has no FOK button, so the step with the
    // auction type and its time in force does not apply to it.
    for (int type : { 0, 1 }) {
        SCOPED_TRACE(type);
        const bool buy = type == 0;
        auto page = openPage(type);
        sent();
        // The handler is called directly and the alerts are collected after each press. Each press
        // comes after one more field is filled, so the message shows which check is now first to
        // fail; a check out of order would bring another text.
        auto press = [&] {
            page->commissionedOrder(page->orderButton().get());
            harness.runUntilIdle();
            return alertMessages();
        };
        using Texts = std::vector<std::string>;
        EXPECT_EQ(press(), Texts { "请输入股票代码!" });
        page->codeField()->setText(connect[0].code);
        EXPECT_EQ(press(), Texts { buy ? "买入价格不能为空！" : "买出价格不能为空！" });
        page->priceField()->setText("12.34");
        EXPECT_EQ(press(), Texts { buy ? "买入数量不能为空！" : "买出数量不能为空！" });
        page->countField()->setText("1000");

        // The auction order type wants a time in force.
        tapButton(page->tradeTypeButton().get());
        // The picker needs a moment to come up before it can be found and used.
        harness.wait(0.5);
        ASSERT_TRUE(page->tradeTypePicker());
        // Choosing a row changes nothing on the page until the picker's button confirms it. That
        // button's text is written with a space, "确 定", unlike the "确定" of the alerts, and has to
        // be searched for in just that form.
        page->tradeTypePicker()->selectRow(1, 0, false);
        auto confirm = harness.findButton("确 定");
        ASSERT_TRUE(confirm);
        tapButton(confirm.get());
        EXPECT_EQ(page->tradeTypeLabel()->text(), " 竞价限价盘");
        EXPECT_TRUE(page->formButton(HKBuySaleViewController::kFOKTag)->isEnabled());
        // Switching to the auction type enables the time buttons but picks neither, so the user
        // has to choose. GFD is tapped next to get past this check and reach the one after it.
        EXPECT_EQ(press(), Texts { "请选择时间有效类型GFD或FOK！" });
        tapButton(page->formButton(HKBuySaleViewController::kGFDTag).get());

        // A value that would change the request's structure is refused.
        page->priceField()->setText("12.34&x=1");
        // The text is no number either, yet this message comes and not "价格输入错误", so the check for
        // characters that break the request runs ahead of the number check.
        EXPECT_EQ(press(), Texts { kIllegalParameterMessage });
        EXPECT_TRUE(sent().empty());
        // Nothing was lost.
        EXPECT_EQ(page->codeField()->text(), connect[0].code);
        EXPECT_EQ(page->countField()->text(), "1000");
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // Without an account of the connect, the order is refused last.
    accounts().normalShareholders.erase(accounts().normalShareholders.end() - 1);
    // The shortened list has to be stored before the page opens, as the page builds its account
    // choice on opening.
    storeShareholderAccounts();
    auto page = openPage(0, carried(connect[0]));
    EXPECT_EQ(page->holderLabel()->text(), " 无股东代码");
    page->countField()->setText("100");
    page->commissionedOrder(page->orderButton().get());
    harness.runUntilIdle();
    // Code, price and quantity are all in place here, so the missing account is the one thing left
    // to refuse.
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "无股东代码!" });
    EXPECT_FALSE(lastOf(220));
}

TEST_F(HKOrderEntryTest, TypedPriceAndQuantityPassTheNumberCheckBeforeAnyConfirmation)
{
    struct Case {
        const char* price;
        const char* quantity;
        // Empty: the confirmation shows.
        const char* refusal;
    };
    // The form of the number is checked: at most three decimals, one point, and digits on both
    // sides of it. Whether the price lies on its step is not part of this: 0.901 is off the 0.01
    // step of its band and still reaches the confirmation.
    const Case cases[] = {
        { "0.9012..3", "100", "价格输入错误" },
        { "0.9012", "100", "价格输入错误" },
        { "12.", "100", "价格输入错误" },
        { ".5", "100", "价格输入错误" },
        { "0.901", "100", "" },
        { "12", "100", "" },
    };
    auto page = openPage(0, carried(connect[0]));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // The newline ends the entry in each field. Putting the price down can ask the maximum, so
        // the requests are dropped below before the order button is pressed.
        type(*page->priceField(), std::string(c.price) + "\n");
        type(*page->countField(), std::string(c.quantity) + "\n");
        settle();
        EXPECT_EQ(page->priceField()->text(), c.price);
        sent();
        tapButton(page->orderButton().get());
        auto alert = harness.alertTexts();
        ASSERT_TRUE(alert);
        if (*c.refusal) {
            EXPECT_EQ(alert->title, c.refusal);
            dismissAlerts();
        } else {
            EXPECT_EQ(alert->title, "买入确定");
            EXPECT_NE(alert->message.find(std::string("买入价格：") + c.price + " 港币\n"), std::string::npos) << alert->message;
            ASSERT_TRUE(harness.tapAlertButton("取消"));
            settle();
        }
        // Checked on both paths: a refused value must not send an order, and neither must a
        // confirmation answered with "取消".
        EXPECT_FALSE(lastOf(220));
        // The form keeps what was typed, to be mended.
        EXPECT_EQ(page->priceField()->text(), c.price);
        EXPECT_EQ(page->countField()->text(), c.quantity);
    }
    // A quantity is whole: one that came with a point (pasted, or a ratio of old) is refused as well.
    page->priceField()->setText("0.901");
    // The price is made valid first, so the message can only be about the quantity.
    page->countField()->setText("100.5");
    tapButton(page->orderButton().get());
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "数量输入错误" });
    EXPECT_FALSE(lastOf(220));
}

TEST_F(HKOrderEntryTest, EachPageSendsItsOrderOncePerConfirmationAndResets)
{
    // stock is an index into connect, timeTag is 0 where no time button is pressed, and tail is
    // the end of the request after the quantity, up to the session.
    struct Case {
        int type;
        int stock;
        bool auction;
        int timeTag;
        const char* tail;
    };
    // The request is compared whole, so the space in "max_price_levels= 0" is part of what must be
    // sent. The auction type turns that value to 1, and FOK turns trade_time_type to 4, while GFD
    // sends the same 0 as the plain order type. Only the odd-lot page sends HKO.
    const Case table[] = {
        { 0, 0, false, 0, "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0" },
        { 0, 0, true, HKBuySaleViewController::kGFDTag, "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 1&trade_time_type=0" },
        { 1, 0, true, HKBuySaleViewController::kFOKTag, "&entrust_prop=HKN&entrust_bs=2&max_price_levels= 1&trade_time_type=4" },
        { 2, 1, false, 0, "&entrust_prop=HKO&entrust_bs=2&max_price_levels= 0&trade_time_type=0" },
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.tail);
        const auto& stock = connect[static_cast<size_t>(c.stock)];
        auto page = openPage(c.type, carried(stock));
        const size_t before = book().orders().size();
        const std::string quantity = c.type == 2 ? "50" : std::to_string(stock.lot);
        page->countField()->setText(quantity);
        if (c.auction) {
            tapButton(page->tradeTypeButton().get());
            harness.wait(0.5);
            page->tradeTypePicker()->selectRow(1, 0, false);
            tapButton(harness.findButton("确 定").get());
            tapButton(page->formButton(c.timeTag).get());
        }
        sent();
        tapButton(page->orderButton().get());
        auto alert = harness.alertTexts();
        ASSERT_TRUE(alert);
        // The price is read while the confirmation is up, because a successful order empties the
        // field and the request is compared with it afterwards.
        const std::string price = page->priceField()->text();
        if (c.type == 0) {
            EXPECT_EQ(alert->title, "买入确定");
            EXPECT_EQ(alert->message, "您确定要买入： " + stock.name + "\n买入价格：" + price + " 港币\n买入数量：" + quantity + " 股\n");
        } else {
            EXPECT_EQ(alert->title, "卖出确定");
            EXPECT_EQ(alert->message, "您确定要卖出 " + stock.name + "？\n卖出价格：" + price + " 港币\n卖出数量：" + quantity + " 股\n");
        }
        EXPECT_EQ(alert->buttons, (std::vector<std::string> { "确定", "取消" }));
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        ASSERT_TRUE(lastOf(220));
        expectText(*lastOf(220), "tc_mfuncno=500&tc_sfuncno=220&exchange_type=G&stock_account=A223456789&stock_code=" + stock.code
                + "&entrust_price=" + price + "&entrust_amount=" + quantity + c.tail + "&" + normalSession);
        // One confirmation gives one 220 and nothing else: neither the answer nor the reset of the
        // form starts a quote or a maximum request.
        EXPECT_EQ(sent(), std::vector<int> { 220 });
        auto orders = book().orders();
        ASSERT_EQ(orders.size(), before + 1);
        EXPECT_EQ(alertMessages(), std::vector<std::string> { "委托成功，合同编号：" + orders.back().ordersNo });
        EXPECT_EQ(orders.back().prop, c.type == 2 ? "HKO" : "HKN");
        // The form is reset; the rate, quota and funds stay.
        EXPECT_EQ(page->codeField()->text(), "");
        EXPECT_EQ(page->priceField()->text(), "");
        EXPECT_EQ(page->countField()->text(), "");
        EXPECT_EQ(page->nameLabel()->text(), "");
        // The maximum goes back to "0" and not to an empty text, while the fields above it are
        // emptied. The stock is dropped both by the page and by the app object, which had carried
        // it in.
        EXPECT_EQ(page->maxLabel()->text(), "0");
        EXPECT_EQ(page->tradeTypeLabel()->text(), c.type == 2 ? " 限价盘" : " 增强限价盘");
        EXPECT_NE(page->rateField()->text(), "");
        EXPECT_FALSE(page->stock());
        EXPECT_FALSE(app->currentTradeStock);
        // The odd-lot page has no such button, so formButton gives null there and must not be
        // followed.
        if (c.type != 2) {
            EXPECT_FALSE(page->formButton(HKBuySaleViewController::kFOKTag)->isEnabled());
        }
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // "取消" sends nothing.
    auto page = openPage(0, carried(connect[0]));
    page->countField()->setText(std::to_string(connect[0].lot));
    sent();
    tapButton(page->orderButton().get());
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(page->countField()->text(), std::to_string(connect[0].lot));
}

TEST_F(HKOrderEntryTest, ADroppedOrderIsNotSentAgain)
{
    auto page = openPage(0, carried(connect[0]));
    page->countField()->setText(std::to_string(connect[0].lot));
    sim().addFault(SimFault(SimFault::Kind::DropConnection, -1, SimFunction { 500, 220 }));
    sent();
    tapButton(page->orderButton().get());
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    // The wait gives a delayed second attempt time to show up. When the connection drops, the page
    // cannot know whether the exchange took the order, so a repeat might place it twice; the list
    // must hold a single 220.
    harness.wait(5);
    settle();
    EXPECT_EQ(sent(), std::vector<int> { 220 });
    auto messages = alertMessages();
    // Only the presence of a message is asked for, since its wording comes from the request core
    // and not from this page.
    ASSERT_FALSE(messages.empty());
    // The form is kept for the user to look again.
    EXPECT_EQ(page->codeField()->text(), connect[0].code);
    EXPECT_EQ(page->countField()->text(), std::to_string(connect[0].lot));
}

TEST_F(HKOrderEntryTest, AccountListsOfManyOneAndNoRows)
{
    using Holder = SimTradeAccounts::Shareholder;
    const Holder shenzhen { "0", "0", "深圳A股", "0012345678", "397000" };
    const Holder hk { "", "G", "沪港通", "A223456789", "21345" };
    struct Case {
        const char* name;
        std::vector<Holder> rows;
        bool withoutNames;
        std::vector<std::string> texts;
        std::string secuid;
    };
    const auto all = accounts().normalShareholders;
    // An account is offered as a space, its market's name and its number. Out of several rows only
    // those of market "G" are offered; a list without names offers nothing, even with a single
    // row. The first offered account is the one ordered with, which secuid holds.
    const Case table[] = {
        { "many", all, false, { " 沪港通A223456789" }, "A223456789" },
        { "two of the connect", { hk, { "", "G", "沪港通", "A223456790", "21345" } }, false, { " 沪港通A223456789", " 沪港通A223456790" }, "A223456789" },
        // A single account is offered whatever its market.
        { "one", { shenzhen }, false, { " 深圳A股0012345678" }, "0012345678" },
        { "none of the connect", { all[0], all[1] }, false, {}, "" },
        { "no names", all, true, {}, "" },
        { "one without its name", { hk }, true, {}, "" },
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.name);
        accounts().normalShareholders = c.rows;
        accounts().shareholderSetWithoutNames = c.withoutNames;
        // Rows and the flag for missing names are both set before the list is stored, and it is
        // stored before the page opens; in another order the page would still show the previous
        // case's accounts.
        storeShareholderAccounts();
        auto page = openPage(0, carried(connect[0]));
        EXPECT_EQ(page->accountTexts(), c.texts);
        // The member is true when there is no account to offer, so read it against its name: an
        // empty list of texts goes with true.
        EXPECT_EQ(page->isExistHolder, c.texts.empty());
        EXPECT_EQ(page->holderLabel()->text(), c.texts.empty() ? " 无股东代码" : c.texts.front());
        if (!c.texts.empty()) {
            page->countField()->setText(std::to_string(connect[0].lot));
            sent();
            tapButton(page->orderButton().get());
            ASSERT_TRUE(harness.tapAlertButton("确定"));
            settle();
            auto order = lastOf(220);
            ASSERT_TRUE(order);
            EXPECT_EQ(order->parameters.valueOr("stock_account"), c.secuid);
            // This test is about the account number in the request. What the exchange answers
            // differs by account, so the alert is closed without a look at its text.
            dismissAlerts();
        }
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // The picker of two accounts: the one confirmed is the one ordered with.
    accounts().normalShareholders = { hk, { "", "G", "沪港通", "A223456790", "21345" } };
    // The last row of the table left this flag on, and with it the picker would have no account to
    // offer.
    accounts().shareholderSetWithoutNames = false;
    storeShareholderAccounts();
    auto page = openPage(0, carried(connect[0]));
    tapButton(page->accountButton().get());
    harness.wait(0.5);
    ASSERT_TRUE(page->accountPicker());
    // The second account is chosen, because the first is what the page takes without any choice
    // and would prove nothing.
    page->accountPicker()->selectRow(1, 0, false);
    tapButton(harness.findButton("确 定").get());
    EXPECT_EQ(page->holderLabel()->text(), " 沪港通A223456790");
    page->countField()->setText(std::to_string(connect[0].lot));
    tapButton(page->orderButton().get());
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    ASSERT_TRUE(lastOf(220));
    EXPECT_EQ(lastOf(220)->parameters.valueOr("stock_account"), "A223456790");
}

TEST_F(HKOrderEntryTest, FailuresAlertAndKeepTheForm)
{
    // An error set stops the chain at its step.
    sim().addFault(SimFault::errorSet("汇率查询失败", 1, SimFunction { 500, 231 }));
    auto page = openPage(0, carried(connect[0]));
    // The chain goes on only from an answer it could use, so a failure at 231 leaves the quota at
    // its starting "0" and asks neither quote nor maximum. The carried code is already in the form
    // by then and stays.
    EXPECT_EQ(sent(), std::vector<int> { 231 });
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "汇率查询失败" });
    EXPECT_EQ(page->codeField()->text(), connect[0].code);
    EXPECT_EQ(page->quotaLabel()->text(), "0");

    // An answer without record sets cannot be read.
    sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 500, 229 }));
    // Covering the page and coming back runs the chain again on the same page. Leaving also
    // forgets the carried stock, so from here on a chain without failures would end at 223. The
    // first fault was for one request only, and 231 now passes.
    stack()->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229 }));
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "数据解析错误!" });
    // The rate was answered before 229 failed, and a later failure does not take back what earlier
    // steps filled in.
    EXPECT_NE(page->rateField()->text(), "");

    // Bytes that are no record sets either.
    scriptRaw(223, Bytes { 'n', 'o', ' ', 's', 'e', 't' });
    stack()->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223 }));
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "数据解析错误!" });
    // The scripted answer to 223 stays until the handlers are put back; left in place it would
    // spoil the chain of the next step.
    sim().restoreStandardHandlers();

    // A broken connection is told with the request core's text.
    sim().addFault(SimFault(SimFault::Kind::DropConnection, -1, SimFunction { 500, 229 }));
    stack()->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    stack()->popViewControllerAnimated(false);
    settle();
    harness.wait(3);
    settle();
    auto messages = alertMessages();
    // After the wait there is still just one alert, so the failure is told once. The request list
    // is not compared whole, since 229 may have gone out more than once; it only matters that the
    // chain never reached 223.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());
    auto subs = sent();
    EXPECT_EQ(std::count(subs.begin(), subs.end(), 223), 0);
    sim().clearFaults();
}

TEST_F(HKOrderEntryTest, TheQuotesSecondSet)
{
    auto page = openPage(0, carried(connect[0]));
    // The unit of the first stock is the baseline for both steps below: in each the new quote
    // brings no unit, and this value has to be found unchanged.
    ASSERT_EQ(page->m_minCount, connect[0].lot);
    sent();

    // A share the connect does not list: its quote shows, the trading unit's error set stops the chain.
    const std::string outside = shareOutsideConnect();
    page->codeField()->setText(outside);
    page->stockCodeFieldChange(page->codeField().get());
    settle();
    // The answer to 228 holds two sets, and the first is used before the second is looked at. So
    // the name of the new share is shown although the error in the second set keeps 219 from being
    // sent.
    EXPECT_EQ(sent(), std::vector<int> { 228 });
    EXPECT_EQ(alertMessages(), std::vector<std::string> { SimHKBook::kNotConnect });
    EXPECT_EQ(page->nameLabel()->text(), " " + book().stockOfCode(outside)->name);
    EXPECT_EQ(page->m_minCount, connect[0].lot);

    // A quote without the units set keeps the unit and still asks the maximum.
    book().quoteWithoutUnits = true;
    page->codeField()->setText(connect[2].code);
    page->stockCodeFieldChange(page->codeField().get());
    settle();
    EXPECT_EQ(sent(), (std::vector<int> { 228, 219 }));
    EXPECT_TRUE(alertTitles().empty());
    // The stock and its price are new, but the unit is still that of connect[0]. A missing set is
    // treated differently from an error set: no alert, and the chain goes on to 219.
    EXPECT_EQ(page->m_minCount, connect[0].lot);
    EXPECT_EQ(page->priceField()->text(), priceText(connect[2].last));
    book().quoteWithoutUnits = false;
}

TEST_F(HKOrderEntryTest, LeavingThePageResetsItAndForgetsTheCarriedStock)
{
    auto page = openPage(0, carried(connect[0]));
    // The code has to be there first, or the empty fields below would prove nothing.
    ASSERT_EQ(page->codeField()->text(), connect[0].code);
    page->countField()->setText("100");
    stack()->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    EXPECT_EQ(page->codeField()->text(), "");
    EXPECT_EQ(page->priceField()->text(), "");
    EXPECT_EQ(page->countField()->text(), "");
    EXPECT_EQ(page->nameLabel()->text(), "");
    EXPECT_FALSE(page->stock());
    EXPECT_FALSE(app->currentTradeStock);
    // The next appearance runs the chain without a stock.
    sent();
    stack()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(sent(), (std::vector<int> { 231, 229, 223 }));
}

TEST_F(HKOrderEntryTest, QuotePanelSlidesAndHandsOverPrices)
{
    auto page = openPage(0, carried(connect[0]));
    auto& panel = page->quotePanel();
    const double width = page->view()->bounds().size.width;
    // Closed, the panel lies just beyond the right edge, its left side at the page's width.
    // Opening moves it 225 points to the left, so on a page 320 points wide it starts at 95. The
    // wait covers the slide, as the frame is compared exactly.
    EXPECT_DOUBLE_EQ(panel.view()->frame().origin.x, width);
    tapButton(page->quotationsButton().get());
    harness.wait(0.6);
    EXPECT_TRUE(page->isShowing5Quotations());
    EXPECT_DOUBLE_EQ(panel.view()->frame().origin.x, width - 225);

    // The tap bands: sell rows by height alone, buy rows 2-5 only right of the handle.
    struct Band {
        double x;
        double y;
        std::optional<std::string> price;
    };
    const std::string buy1 = panel.priceLabel(true, 1)->text();
    const std::string sell1 = panel.priceLabel(false, 1)->text();
    // The heights fit ten rows of 38 points, sell above buy: 171 is the middle of the fifth, 209
    // of the sixth and 247 of the seventh. The exact borders at 38 and 190 belong to no row, and
    // 381 lies past the last border at 380.
    const Band bands[] = { { 10, 20, "--" }, { 10, 171, sell1 }, { 10, 209, buy1 }, { 20, 247, std::nullopt }, { 50, 247, "--" },
        { 50, 38, std::nullopt }, { 50, 190, std::nullopt }, { 50, 379, "--" }, { 50, 381, std::nullopt } };
    for (auto& band : bands)
        EXPECT_EQ(panel.priceAt(CGPointMake(band.x, band.y)), band.price) << band.x << "," << band.y;

    // A tap on 买① copies its price and slides the panel out.
    page->priceField()->setText("");
    const CGRect frame = panel.view()->frame();
    auto window = page->view()->window();
    ASSERT_TRUE(window);
    // The tap is given in window coordinates, so the point is converted after the panel has slid
    // in; converted earlier it would lie beyond the edge.
    const CGPoint point = panel.view()->convertPointToView(CGPointMake(60, 209), nullptr);
    ASSERT_TRUE(harness.tapAt(point)) << frame.origin.x;
    harness.wait(0.6);
    // The field was emptied beforehand because the quote may already have filled it; the price
    // found here can only come from the tap.
    EXPECT_EQ(page->priceField()->text(), buy1);
    EXPECT_FALSE(page->isShowing5Quotations());
    EXPECT_DOUBLE_EQ(panel.view()->frame().origin.x, width);
}

TEST_F(HKOrderEntryTest, NumberPadsGetTheDoneKeyAndTheFormMovesUpForTheLowerFields)
{
    auto page = openPage(0);
    ASSERT_TRUE(harness.tap(*page->codeField()));
    harness.wait(0.3);
    EXPECT_TRUE(page->doneKey().isShown());
    EXPECT_FALSE(page->hasViewMoveUp());
    // The position is noted while the code field is being edited, which does not move the form.
    // The later checks are relative to it, so they do not depend on where the page starts on the
    // screen.
    const double top = page->view()->frame().origin.y;
    page->Done(nullptr);
    harness.wait(0.5);
    EXPECT_FALSE(page->doneKey().isShown());
    EXPECT_FALSE(page->codeField()->isFirstResponder());

    page->priceField()->becomeFirstResponder();
    harness.wait(0.3);
    // The extra done key goes with the code field's pad only. The price pad brings its own return
    // key, and a second one over it must not appear.
    EXPECT_FALSE(page->doneKey().isShown());
    EXPECT_TRUE(page->hasViewMoveUp());
    EXPECT_DOUBLE_EQ(page->view()->frame().origin.y, top - 80);
    page->priceField()->resignFirstResponder();
    harness.wait(0.5);
    EXPECT_FALSE(page->hasViewMoveUp());
    EXPECT_DOUBLE_EQ(page->view()->frame().origin.y, top);
}

// Slid in on a 320-point screen, every price and volume of the panel shows whole, the longest too.
TEST_F(HKOrderEntryTest, TheFiveLevelsShowWholeWithinTheScreen)
{
    auto page = openPage(1, carried(connect[0]));
    auto& panel = page->quotePanel();
    // One pair for each level, from an ordinary figure to a price of eight digits and a volume of
    // ten, with the empty mark and a short price as well. They are set straight into the panel,
    // since no quote of the simulator has such lengths at five levels.
    const std::pair<const char*, const char*> figures[] = { { "2.946", "245200" }, { "1234.500", "12345678" }, { "99999.999", "1234567890" },
        { "--", "--" }, { "0.01", "100" } };
    // The second round checks that sliding out and in again leaves the labels as wide as they
    // were; the panel is closed at the end of each round so that the same button opens it next
    // time.
    for (int round = 0; round < 2; ++round) {
        tapButton(page->quotationsButton().get());
        harness.wait(0.6);
        ASSERT_TRUE(page->isShowing5Quotations());
        const double screenRight = UIScreen::mainScreen().bounds().size.width;
        for (int level = 1; level <= 5; ++level) {
            const auto& [price, volume] = figures[static_cast<size_t>(level - 1)];
            panel.setLevel(true, level, price, volume, UIColor::whiteColor());
            panel.setLevel(false, level, price, volume, UIColor::whiteColor());
        }
        harness.runUntilIdle();
        for (bool buy : { true, false }) {
            for (int level = 1; level <= 5; ++level) {
                for (auto* label : { panel.priceLabel(buy, level).get(), panel.volumeLabel(buy, level).get() }) {
                    // The label's rectangle is converted to the window, so the panel's position
                    // counts. A label can fit its panel and still run off the screen.
                    const CGRect shown = label->convertRectToView(label->bounds(), nullptr);
                    EXPECT_LE(CGRectGetMaxX(shown), screenRight + 0.5) << label->text();
                    // The text is measured in the font the label draws with and compared with the
                    // label's width, because a label within the screen may still cut its text
                    // short. The half point allows for rounding.
                    const double drawn = TextLayout::sizeOfText(label->text(), label->fontForDrawing()).width;
                    EXPECT_LE(drawn, label->bounds().size.width + 0.5) << label->text();
                }
            }
        }
        if (round == 0) {
            EXPECT_FALSE(harness.screenshot("hk-sell-panel-long-figures").empty());
        }
        tapButton(page->quotationsButton().get());
        harness.wait(0.6);
        EXPECT_FALSE(page->isShowing5Quotations());
    }
}

// These checks only ask that each picture was taken; how the filled pages look is for a person to
// judge from the pictures.
TEST_F(HKOrderEntryTest, FilledPagesOnScreen)
{
    auto page = openPage(0, carried(connect[0]));
    page->countField()->setText(std::to_string(connect[0].lot));
    EXPECT_FALSE(harness.screenshot("hk-buy-filled").empty());
    // The lower part of the form: the ratios and the buttons.
    reveal(*page->orderButton());
    EXPECT_FALSE(harness.screenshot("hk-buy-filled-lower").empty());
    stack()->popViewControllerAnimated(false);
    settle();
    auto odd = openPage(2, carried(connect[1]));
    odd->countField()->setText("50");
    tapButton(odd->quotationsButton().get());
    harness.wait(0.6);
    EXPECT_TRUE(odd->isShowing5Quotations());
    EXPECT_FALSE(harness.screenshot("hk-odd-panel").empty());
}

}
