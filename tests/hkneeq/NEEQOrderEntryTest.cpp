// The NEEQ order page against the simulator: the look-up by side, the five-level quote on the quote market
// the trade market maps to, the panel's texts and colours, the steppers and their floor, the checks in
// order with nothing sent, the confirmation and the one 500/104 of each order kind, the form reset after
// it, a lone NEEQ account, and outside values that would change a request.
#include "tests/hkneeq/NEEQFixture.h"

#include "network/LinkParameters.h"
#include "network/TradeRequestPrefix.h"
#include "sim/SimQuoteFields.h"
#include "trade/kit/SlidingQuotePanel.h"
#include "trade/kit/TradeRecordText.h"

namespace {

const std::string kQuoteFields = NEEQBuySaleViewController::kQuoteFields;

class NEEQOrderEntryTest : public NEEQFixture {
protected:
    // The pager's first four pages are order forms: 0 limit buy, 1 limit sale, 2 fixed-price buy,
    // 3 fixed-price sale. A page of another type comes back null with a failed expectation, so
    // callers assert the result before using it.
    std::shared_ptr<NEEQBuySaleViewController> orderPage(UIPageMainViewController& pager, size_t index)
    {
        return shownPage<NEEQBuySaleViewController>(pager, index);
    }
};

TEST(NEEQOrderEntryRules, TradeMarketToQuoteMarket)
{
    // Markets "0" and "2" share quote market 1, "1" and "3" share 2, and the NEEQ market "6" has 5
    // for itself. A market outside these, the empty text included, must give no id rather than a
    // default one.
    const std::pair<const char*, std::optional<int64_t>> cases[] = { { "0", 1 }, { "2", 1 }, { "1", 2 }, { "3", 2 }, { "6", 5 },
        { "4", std::nullopt }, { "G", std::nullopt }, { "", std::nullopt } };
    for (auto& [market, id] : cases)
        EXPECT_EQ(tradeQuoteMarketId(market), id) << market;
}

TEST(NEEQOrderEntryRules, VolumesInHands)
{
    // A hand is 100 shares and the division cuts off: 99 shares give 0, 12345 give 123. From
    // 1,000,000 hands the text counts in 万, cut off again: 123456789 shares are 1234567 hands,
    // shown as 123万. The pair 99999999 and 100000000 stands on either side of that switch.
    const std::pair<int64_t, const char*> cases[] = { { 0, "0" }, { 99, "0" }, { 12345, "123" }, { 99999999, "999999" },
        { 100000000, "100万" }, { 123456789, "123万" }, { 12345678900, "12345万" } };
    for (auto& [shares, text] : cases)
        EXPECT_EQ(NEEQBuySaleViewController::handsText(shares), text) << shares;
}

TEST_F(NEEQOrderEntryTest, LimitBuyLooksUpQuotesAndOrdersWithRequestsWhole)
{
    auto pager = openPager(0);
    // openPager clears the requests before it pushes the pager, so this covers the whole opening.
    EXPECT_TRUE(requestsOf(500, 4).empty()) << "the order page sends nothing by itself";
    auto form = orderPage(*pager, 0);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->holderLabel()->text(), "股转A股" + neeqSecuid());

    const auto& stock = neeq[0];
    // Typing the sixth digit starts both requests, the quote after the look-up; typeCode clears
    // the earlier ones first, so the counts of one below belong to this code alone.
    typeCode(*form, stock.code);
    ASSERT_EQ(requestsOf(500, 4).size(), 1u);
    expectText(requestsOf(500, 4)[0], makeTradeRequestString(4) + "&stkcode=" + stock.code);
    ASSERT_EQ(requestsOf(31000, 4).size(), 1u);
    // The ".5" after the code is the quote market that trade market "6" maps to, the same number
    // the form then holds in m_marketID.
    expectText(requestsOf(31000, 4)[0], "tc_mfuncno=31000&tc_sfuncno=4&code=" + stock.code + ".5&direct=1&field=" + kQuoteFields);
    EXPECT_EQ(form->m_marketID, 5);
    EXPECT_EQ(form->nameLabel()->text(), " " + stock.name);
    // Kept now because the form is emptied after the order, while the confirmation, the request
    // and the panel are still compared with this price further down.
    const std::string price = form->priceField()->text();
    EXPECT_EQ(form->nowPriceLabel()->text(), price);
    EXPECT_FALSE(price.empty());
    EXPECT_FALSE(form->maxLabel()->text().empty());
    // The best bid stands at the latest price, the best ask one unit above it.
    EXPECT_EQ(form->quotePanel().priceLabel(true, 1)->text(), price);
    EXPECT_NE(form->quotePanel().priceLabel(false, 1)->text(), "--");
    EXPECT_FALSE(form->closeLabel()->text().empty());

    tapButton(form->quotationsButton().get());
    // The panel slides, so its state is read only after the wait; the same button slides it in and
    // out.
    harness.wait(0.6);
    EXPECT_TRUE(form->isShowing5Quotations());
    harness.screenshot("neeq-limit-buy-panel");
    tapButton(form->quotationsButton().get());
    harness.wait(0.6);
    EXPECT_FALSE(form->isShowing5Quotations());
    harness.screenshot("neeq-limit-buy-form");

    // Emptied so that the stepper starts from nothing: an empty count is taken as 0 and one step
    // adds 1000.
    form->countField()->setText("");
    tapButton(form->formButton(NEEQOrderForm::kCountUpTag).get());
    EXPECT_EQ(form->countField()->text(), "1000");
    const std::string message = placeOrder(*form);
    EXPECT_EQ(message, "您确定要买入： " + stock.name + "\n买入价格：" + price + " 元\n买入数量：1000 股\n");
    auto orders = requestsOf(500, 104);
    ASSERT_EQ(orders.size(), 1u);
    // The request is compared whole, so an added, missing or reordered parameter fails too. Here
    // entrust_bs=1 is the buy and entrust_prop=d the limit order, and the price goes out exactly
    // as the field showed it.
    expectText(orders[0], "tc_mfuncno=500&tc_sfuncno=104&stock_account=" + neeqSecuid() + "&stock_code=" + stock.code + "&entrust_price=" + price
            + "&entrust_amount=1000&entrust_bs=1&entrust_prop=d&" + normalSession);
    auto placed = neeqBook().orders();
    ASSERT_EQ(placed.size(), 1u);
    // The number comes from the simulator's book, so the alert has to carry the one the server
    // gave to this order.
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "委托成功，合同编号：" + placed[0].ordersNo });
    dismissAlerts();
    for (auto* text : { form->codeField().get(), form->priceField().get(), form->countField().get() })
        EXPECT_EQ(text->text(), "");
    EXPECT_EQ(form->nameLabel()->text(), "");
    EXPECT_EQ(form->quotePanel().priceLabel(true, 1)->text(), price) << "the reset keeps the panel";
}

// The quote panel slid in on a page lifted for the keyboard shows 卖⑤ below the pager's title bar, and goes
// back to the top of the form when the page is let down.
TEST_F(NEEQOrderEntryTest, TheQuotePanelKeepsBelowTheTitleBarAsThePageMoves)
{
    auto pager = openPager(0);
    auto form = orderPage(*pager, 0);
    ASSERT_TRUE(form);
    typeCode(*form, neeq[0].code);
    auto& panel = form->quotePanel();
    // Converting to a null view gives window coordinates. The page moves under the bar when it is
    // lifted, so the bar and the panel's label can only be compared in a space they share.
    const double barBottom = CGRectGetMaxY(pager->titleView()->convertRectToView(pager->titleView()->bounds(), nullptr));
    auto expectBelowTheBar = [&](const char* when) {
        // The fifth ask is the row the title bar would cover first; half a point is allowed for
        // rounding.
        auto label = panel.priceLabel(false, 5);
        EXPECT_GE(label->convertRectToView(label->bounds(), nullptr).origin.y, barBottom - 0.5) << when;
    };
    // The second round shows that lifting and letting down once leaves no offset behind in the
    // panel.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(harness.tap(*form->priceField()));
        harness.wait(0.5);
        // Without the lift the position check below would pass while proving nothing, so the test
        // stops here if the page did not move.
        ASSERT_TRUE(form->hasViewMoveUp());
        tapButton(form->quotationsButton().get());
        harness.wait(0.6);
        ASSERT_TRUE(form->isShowing5Quotations());
        expectBelowTheBar("slid in on the lifted page");
        if (round == 0)
            EXPECT_FALSE(harness.screenshot("neeq-panel-page-lifted").empty());
        // The page is let down while the panel is still in sight, so the panel has to follow: its
        // origin must be back at 0 in the form.
        form->Done(nullptr);
        harness.wait(0.5);
        ASSERT_FALSE(form->hasViewMoveUp());
        expectBelowTheBar("page let down");
        EXPECT_EQ(panel.view()->frame().origin.y, 0);
        // Slid out again, since the next round's tap on this button must slide the panel in.
        tapButton(form->quotationsButton().get());
        harness.wait(0.6);
        ASSERT_FALSE(form->isShowing5Quotations());
    }
}

TEST_F(NEEQOrderEntryTest, EachPageSendsItsSideAndKind)
{
    struct Case {
        size_t page;
        int lookup;
        const char* side;
        const char* prop;
    };
    // Page 0 has its own test above. The buy page looks up with 500/4 and the sale pages with
    // 500/5; side "1" buys and "2" sells; "d" is the limit order and "b" the fixed-price one. Page
    // 2 therefore sends 500/4, then side 1 with prop b.
    const Case cases[] = { { 1, 5, "2", "d" }, { 2, 4, "1", "b" }, { 3, 5, "2", "b" } };
    auto pager = openPager(0);
    for (auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto form = orderPage(*pager, c.page);
        ASSERT_TRUE(form);
        typeCode(*form, neeq[0].code);
        ASSERT_EQ(requestsOf(500, c.lookup).size(), 1u);
        expectText(requestsOf(500, c.lookup)[0], makeTradeRequestString(c.lookup) + "&stkcode=" + neeq[0].code);
        form->countField()->setText("1000");
        // Read before the order is placed, because a successful order empties the field.
        const std::string price = form->priceField()->text();
        placeOrder(*form);
        ASSERT_EQ(requestsOf(500, 104).size(), 1u);
        expectText(requestsOf(500, 104)[0], "tc_mfuncno=500&tc_sfuncno=104&stock_account=" + neeqSecuid() + "&stock_code=" + neeq[0].code
                + "&entrust_price=" + price + "&entrust_amount=1000&entrust_bs=" + c.side + "&entrust_prop=" + c.prop + "&" + normalSession);
        dismissAlerts();
    }
    EXPECT_EQ(neeqBook().orders().size(), 3u);
}

TEST_F(NEEQOrderEntryTest, PanelTextsAndColoursFromTheQuote)
{
    // A scripted quote: previous close 10.00; bids at, below and (level 5) with no price; asks above.
    struct Level {
        double price;
        int64_t volume;
        const char* priceText;
        const char* volumeText;
        UIColor colour;
    };
    // The colour follows the previous close of 10.00: red above it, green below it, white when
    // equal.
    const UIColor red = UIColor::rgb255(228, 76, 72), green = UIColor::rgb255(48, 196, 69), white = UIColor::whiteColor();
    // Level 1 equals the close and is white. Levels 2 and 3 differ by one share across the switch
    // to 万. Level 5 has no price and still shows 0.00, in green, because 0 is below 10.00.
    const Level bids[] = { { 10.00, 12345, "10.00", "123", white }, { 9.99, 99999999, "9.99", "999999", green }, { 9.98, 100000000, "9.98", "100万", green },
        { 9.5, 0, "9.50", "0", green }, { 0, 0, "0.00", "0", green } };
    const Level asks[] = { { 10.01, 500, "10.01", "5", red }, { 10.02, 123456789, "10.02", "123万", red }, { 10.03, 100, "10.03", "1", red },
        { 10.04, 100, "10.04", "1", red }, { 10.05, 100, "10.05", "1", red } };
    // Only the quote's answer is replaced; the look-up before it is still answered by the
    // simulator. The handler holds the level arrays by reference, so they must live as long as
    // quotes can be asked.
    sim().setHandler(31000, 4, [&](const SimRequest&) {
        RecordSetWriter set;
        // Column 3 carries the code and 11 the previous close. 50 to 59 are the bids and 70 to 79
        // the asks, a price and then its volume for each level: the second ask is in 72 and 73.
        std::vector<int> ids { 3, 11 };
        for (int id = 50; id <= 59; ++id)
            ids.push_back(id);
        for (int id = 70; id <= 79; ++id)
            ids.push_back(id);
        for (int id : ids)
            set.addColumn(id == 3 ? ColumnType::Text : ColumnType::Fixed, "f" + std::to_string(id));
        ValueArray row { Value(neeq[0].code), Value(SimQuoteFields::fixedWire(10.00, 2)) };
        // The values must follow the order in which the columns were added, bids before asks, or
        // prices and volumes would land in the wrong rows of the panel.
        for (const auto* side : { bids, asks }) {
            for (int level = 0; level < 5; ++level) {
                row.push_back(Value(SimQuoteFields::fixedWire(side[level].price, 2)));
                row.push_back(Value(SimQuoteFields::fixedWire(static_cast<double>(side[level].volume), 0)));
            }
        }
        set.addRecord(row);
        return SimReply({ set });
    });
    auto pager = openPager(0);
    auto form = orderPage(*pager, 0);
    ASSERT_TRUE(form);
    typeCode(*form, neeq[0].code);
    EXPECT_EQ(form->closeLabel()->text(), "10.00");
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        for (bool bid : { true, false }) {
            // The panel counts its levels from 1, the arrays from 0.
            const Level& expected = (bid ? bids : asks)[level - 1];
            auto& panel = form->quotePanel();
            EXPECT_EQ(panel.priceLabel(bid, level)->text(), expected.priceText);
            EXPECT_EQ(panel.volumeLabel(bid, level)->text(), expected.volumeText);
            EXPECT_EQ(panel.priceLabel(bid, level)->textColor(), expected.colour);
        }
    }
}

TEST_F(NEEQOrderEntryTest, SteppersStopAtNothing)
{
    auto pager = openPager(0);
    auto form = orderPage(*pager, 0);
    ASSERT_TRUE(form);
    struct Case {
        int tag;
        const char* before;
        const char* after;
        UITextField* field;
    };
    // A price step is 0.01, written with three decimals, and a count step is 1000. Steps down stop
    // at zero: 0.005 less 0.01 gives 0.000, and 500 less 1000 gives 0. An empty field counts as
    // zero in both directions.
    const Case cases[] = { { NEEQOrderForm::kPriceDownTag, "0.005", "0.000", form->priceField().get() },
        { NEEQOrderForm::kPriceDownTag, "", "0.000", form->priceField().get() },
        { NEEQOrderForm::kPriceUpTag, "1.5", "1.510", form->priceField().get() },
        { NEEQOrderForm::kCountDownTag, "500", "0", form->countField().get() },
        { NEEQOrderForm::kCountDownTag, "3000", "2000", form->countField().get() },
        { NEEQOrderForm::kCountUpTag, "", "1000", form->countField().get() } };
    for (auto& c : cases) {
        c.field->setText(c.before);
        tapButton(form->formButton(c.tag).get());
        EXPECT_EQ(c.field->text(), c.after) << c.tag << " from " << c.before;
    }
    EXPECT_TRUE(requestsOf(500, 4).empty());
}

TEST_F(NEEQOrderEntryTest, ChecksInOrderSendNothingAndKeepTheForm)
{
    auto pager = openPager(0);
    struct Case {
        size_t page;
        const char* code;
        const char* price;
        const char* count;
        std::string expected;
    };
    // The cases pin the order of the checks. With price and count both empty only the price is
    // named, so it is checked before the count. "1.0&x=1" would add a parameter to the request and
    // gets the illegal-parameter message, not the price one. "1.005" has a decimal too many, and
    // "1." ends in a bare point.
    const Case cases[] = { { 0, "", "1.00", "1000", "请输入股票代码!" }, { 0, "430001", "", "", "买入价格不能为空！" },
        { 1, "430001", "", "1000", "买出价格不能为空！" }, { 0, "430001", "1.00", "", "买入数量不能为空！" },
        { 1, "430001", "1.00", "", "买出数量不能为空！" }, { 0, "430001", "1.0&x=1", "1000", kIllegalParameterMessage },
        // Prices go to the cent, quantities are whole, before any confirmation.
        { 0, "430001", "0.9012..3", "1000", "价格输入错误" }, { 1, "430001", "1.005", "1000", "价格输入错误" },
        { 0, "430001", "1.", "1000", "价格输入错误" }, { 0, "430001", "1.00", "10.5", "数量输入错误" } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.expected);
        auto form = orderPage(*pager, c.page);
        ASSERT_TRUE(form);
        form->codeField()->setText(c.code);
        form->priceField()->setText(c.price);
        form->countField()->setText(c.count);
        sim().clearRequests();
        tapButton(form->orderButton().get());
        // Exactly one alert: the first check that fails ends the attempt.
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.expected });
        dismissAlerts();
        EXPECT_TRUE(requestsOf(500, 104).empty());
        EXPECT_EQ(form->priceField()->text(), c.price);
        EXPECT_EQ(form->countField()->text(), c.count);
    }
}

TEST_F(NEEQOrderEntryTest, WithoutANEEQAccountTheChooserIsEmptyAndTheOrderStops)
{
    // The NEEQ account is taken out and the list stored again before the pager opens, so the form
    // is built without one.
    accounts().normalShareholders.erase(std::remove_if(accounts().normalShareholders.begin(), accounts().normalShareholders.end(),
                                            [](auto& holder) { return holder.market == "6"; }),
        accounts().normalShareholders.end());
    storeShareholderAccounts();
    auto pager = openPager(0);
    auto form = orderPage(*pager, 0);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->holderLabel()->text(), "无股东代码");
    // With no account to offer, the tap must open no box at all.
    tapButton(form->accountButton().get());
    harness.wait(0.5);
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_TRUE(form->accountTexts().empty());
    // Code, price and count are all valid here, so the missing account is the only thing left to
    // stop the order.
    form->codeField()->setText("430001");
    form->priceField()->setText("1.00");
    form->countField()->setText("1000");
    tapButton(form->orderButton().get());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "股东代码不能为空!" });
}

TEST_F(NEEQOrderEntryTest, ALoneNEEQAccountCanTrade)
{
    // The opposite of the test before: every account but the NEEQ one is removed, so the form must
    // choose it without the others.
    accounts().normalShareholders.erase(std::remove_if(accounts().normalShareholders.begin(), accounts().normalShareholders.end(),
                                            [](auto& holder) { return holder.market != "6"; }),
        accounts().normalShareholders.end());
    storeShareholderAccounts();
    auto pager = openPager(0);
    auto form = orderPage(*pager, 0);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->accountTexts().size(), 1u);
    EXPECT_EQ(form->holderLabel()->text(), "股转A股" + neeqSecuid());
    typeCode(*form, neeq[1].code);
    form->countField()->setText("1000");
    placeOrder(*form);
    ASSERT_EQ(requestsOf(500, 104).size(), 1u);
    // The expected number comes from the simulator's trade book, not from the stored list the form
    // reads.
    EXPECT_EQ(requestsOf(500, 104)[0].parameters.valueOr("stock_account"), neeqSecuid());
    EXPECT_EQ(neeqBook().orders().size(), 1u);
}

TEST_F(NEEQOrderEntryTest, ALookupErrorShowsItsMessageAndAsksNoQuote)
{
    auto pager = openPager(0);
    auto form = orderPage(*pager, 0);
    ASSERT_TRUE(form);
    // A code of full length that the simulator does not know, so the look-up is sent and answered
    // with an error.
    typeCode(*form, "439999");
    EXPECT_EQ(requestsOf(500, 4).size(), 1u);
    // The quote needs the market the look-up returns; without it none is asked and m_marketID
    // stays 0.
    EXPECT_TRUE(requestsOf(31000, 4).empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimCreditBook::kUnknownStock });
    EXPECT_EQ(form->m_marketID, 0);
}

}
