// The share-transfer hub and its order forms against the simulator: the lists' requests at build (only
// the last answered), per tab press and per swipe; the fixed-price and deal-confirmation orders typed by
// touch, confirmed on their sheets and sent whole; the info request on the sixth digit only; the checks.
#include "tests/hkneeq/ShareTransferFixture.h"

#include "network/LinkParameters.h"
#include "platform/ui/UIKeyboard.h"
#include "uikit/RMQTCustomLabel.h"
#include "uikit/RMQTTableView.h"

namespace {

// Each test opens the hub on the centre stack, drives one of its pages by touch and compares what
// reached the simulator, as whole request text, with text built here or in the fixture.
class ShareTransferHubTest : public ShareTransferFixture {
protected:
    // A list's request is expected to be the parameters of its menu link followed by the normal
    // login's session. The quotes are not checked this way: their text is built from
    // makeTradeRequestString(107).
    std::string linkRequest(const std::string& link) { return linkParameterText(link) + "&" + normalSession; }
};

TEST_F(ShareTransferHubTest, ListsAskAtBuildOnTheQuotesTabAndOnSwipes)
{
    auto hub = openHub();
    ASSERT_TRUE(hub);
    // Links and tabs share their numbering: links[4] is what the orders on tab 4 send, and
    // links[3] what the cancel list on tab 3 sends.
    auto& links = RMQTStockTransferViewController::menuLinks();
    // The three lists ask as they load; the orders ask last and are the ones answered. The dropped requests
    // may still reach the server, in any order.
    std::optional<SimRequest> orders;
    // Requests under 500/105 are told apart by action_in, the orders' being "0". Picking by value
    // instead of by position keeps the check independent of the order of arrival.
    for (auto& request : requestsOf(500, 105)) {
        if (request.parameters.valueOr("action_in") == "0")
            orders = request;
    }
    ASSERT_TRUE(orders);
    expectText(*orders, linkRequest(links[4]));
    // Only the page whose request was answered holds data. The other two stay empty until
    // something makes them ask again.
    EXPECT_TRUE(hub->ordersPage()->data());
    EXPECT_FALSE(hub->quotesPage()->data());
    EXPECT_FALSE(hub->cancelPage()->data());
    EXPECT_EQ(RMQTStockTransferViewController::tabMenuTitles().size(), hub->hub()->pages().size());
    harness.screenshot("share-transfer-hub-buy");

    // The quotes tab asks every time it is pressed, shown already or not.
    for (int press = 0; press < 2; ++press) {
        // Cleared before each press, so that the count of one below belongs to this press alone
        // and a press that sent nothing cannot pass on the previous one's request.
        sim().clearRequests();
        tapTab(*hub, 2);
        ASSERT_EQ(requestsOf(500, 107).size(), 1u);
        expectText(requestsOf(500, 107)[0], makeTradeRequestString(107) + "&market=6");
        EXPECT_EQ(hub->quotesPage()->rowsShownNow(), KAVYXHQQueryViewController::kShownRows);
    }
    harness.screenshot("share-transfer-hub-quotes");
    // The cancel list and the orders only show on their tabs.
    for (int tab : { 3, 4, 0, 6 }) {
        sim().clearRequests();
        tapTab(*hub, tab);
        EXPECT_TRUE(tradeRequests().empty()) << tab;
    }
    // A swipe that comes to rest on them asks; on a form it does not.
    tapTab(*hub, 5);
    // The page a swipe should rest on and the request it should cause; an empty `sent` would mean
    // that no request is expected.
    struct Step {
        int to;
        std::optional<std::string> sent;
    };
    // Starting from tab 5, a positive step drags to the right and so goes back one page at a time:
    // 5 to 4, 4 to 3, 3 to 2.
    const Step steps[] = { { 4, linkRequest(links[4]) }, { 3, linkRequest(links[3]) }, { 2, makeTradeRequestString(107) + "&market=6" } };
    for (auto& step : steps) {
        SCOPED_TRACE(step.to);
        sim().clearRequests();
        swipe(*hub, 1);
        EXPECT_EQ(hub->hub()->currentPage(), step.to);
        // The highlighted tab has to follow a swipe too, not just a tap on the tab itself.
        EXPECT_EQ(highlightedHubTab(*hub->hub()), step.to);
        auto sent = tradeRequests();
        ASSERT_EQ(sent.size(), step.sent ? 1u : 0u);
        if (step.sent)
            expectText(sent[0], *step.sent);
    }
    // The other direction: from page 0 a negative step goes forward to page 1, which is an order
    // form.
    tapTab(*hub, 0);
    sim().clearRequests();
    swipe(*hub, -1);
    EXPECT_EQ(hub->hub()->currentPage(), 1);
    EXPECT_TRUE(tradeRequests().empty()) << "a form asks nothing";
}

TEST_F(ShareTransferHubTest, FixedPriceOrdersAreTypedConfirmedAndSentOnce)
{
    auto hub = openHub();
    auto form = hub->buyPage();
    // Twice, as a user would: each order goes once, and the form keeps its contents.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        sim().clearRequests();
        // The code is split after its fifth digit. The rest is then typed with no new tap, into
        // the field still being edited, so the request can be tied to the sixth digit.
        type(*form->stockCode(), neeq[0].code.substr(0, 5));
        settle();
        EXPECT_TRUE(tradeRequests().empty()) << "five digits ask nothing";
        harness.typeText(neeq[0].code.substr(5));
        settle();
        ASSERT_EQ(requestsOf(500, 4).size(), 1u);
        expectText(requestsOf(500, 4)[0], makeTradeRequestString(4) + "&stkcode=" + neeq[0].code);
        // The complete code ends the editing by itself; the test has pressed no key for that.
        EXPECT_FALSE(form->stockCode()->isFirstResponder());
        EXPECT_EQ(form->stockNameLabel()->text(), neeq[0].name);
        EXPECT_EQ(form->title(), "定价买入-" + neeq[0].name);
        // The stock trades on the share-transfer market: its account is chosen.
        EXPECT_EQ(form->gdhLabel()->text(), "股转A股" + neeqSecuid());
        // A maximum of "0" would make the comparison after the next tap say little, so it is ruled
        // out first.
        EXPECT_NE(form->maxNum()->text(), "0");
        ASSERT_TRUE(harness.tap(*form->allButton()));
        EXPECT_EQ(form->num()->text(), form->maxNum()->text());
        type(*form->num(), "1000");
        form->Done(nullptr);
        // The test never types a price. The one the form filled in is read before submitting, and
        // the same text must turn up in the sheet and in the request.
        const std::string price = form->price()->text();
        auto sheet = submit(*form);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(*sheet, "请确认您的操作\n证券名称：" + neeq[0].name + " \n证券代码：" + neeq[0].code + " \n买入价格：" + price + " \n买入数量：1000 \n");
        ASSERT_EQ(requestsOf(500, 104).size(), 1u);
        // Side "1" is a buy and prop "b" a fixed-price order. The tail is empty because such an
        // order carries no seat and no agreement number.
        expectText(requestsOf(500, 104)[0], orderText("1", "b", price, "1000", neeq[0].code, ""));
        EXPECT_EQ(alertMessages(), std::vector<std::string> { KAVSBBuySaleViewController::kSubmitted });
        EXPECT_FALSE(form->isSureToTrade());
        EXPECT_EQ(form->num()->text(), "1000");
        // One order more per round, 1 after the first and 2 after the second, so an order sent
        // twice would show here as well as in the request count.
        EXPECT_EQ(neeqBook().orders().size(), static_cast<size_t>(round + 1));
        EXPECT_EQ(neeqBook().orders().back().prop, "b");
        // The code is emptied so that the next round enters it from nothing and its sixth digit
        // asks for the stock again.
        type(*form->stockCode(), "");
        form->Done(nullptr);
    }
}

TEST_F(ShareTransferHubTest, DealConfirmationCarriesSeatAndAgreement)
{
    auto hub = openHub();
    tapTab(*hub, 5);
    auto form = hub->confirmSellPage();
    fillOrder(*form, neeq[0].code, "1000");
    EXPECT_EQ(form->maxNum()->text(), "20000") << "the reply's text as it came";
    // Editing the seat lifts the form 230 points, once; ending the edit puts it back.
    type(*form->otherPoslabel(), "002011");
    // The lift must not add up: going on from the seat to the agreement number leaves the offset
    // at -230 and does not take it to -460.
    EXPECT_TRUE(form->hasMoveUP());
    EXPECT_EQ(form->contentView->transform().ty, -KAVSBBuySaleQueryViewController::kLift);
    type(*form->pactNumlabel(), "10000001");
    EXPECT_EQ(form->contentView->transform().ty, -KAVSBBuySaleQueryViewController::kLift);
    form->Done(nullptr);
    // The form is given 1.1 seconds to come down before its flag and offset are read.
    harness.wait(1.1);
    EXPECT_FALSE(form->hasMoveUP());
    EXPECT_EQ(form->contentView->transform().ty, 0);
    harness.screenshot("share-transfer-deal-confirmation");
    const std::string price = form->price()->text();
    auto sheet = submit(*form);
    ASSERT_TRUE(sheet);
    // Just the sheet's last two lines are compared. Both lengths are in bytes, so cutting off the
    // tail's length lands on its first character although the text is Chinese.
    EXPECT_EQ(sheet->substr(sheet->size() - std::string("对方席位：002011 \n约定序号：10000001 \n").size()), "对方席位：002011 \n约定序号：10000001 \n");
    ASSERT_EQ(requestsOf(500, 104).size(), 1u);
    // A sale is side "2" and a deal confirmation prop "c". Seat and agreement number stand between
    // the stock code and the market.
    expectText(requestsOf(500, 104)[0], orderText("2", "c", price, "1000", neeq[0].code, "&oppo_seatno=002011&confer_no=10000001"));
    EXPECT_EQ(alertMessages(), std::vector<std::string> { KAVSBBuySaleViewController::kSubmitted });
    EXPECT_EQ(neeqBook().orders().back().conferNo, "10000001");
}

TEST_F(ShareTransferHubTest, BadInputIsRefusedWithNothingSent)
{
    auto hub = openHub();
    tapTab(*hub, 6);
    auto form = hub->confirmBuyPage();
    // The form is first filled by touch with a known stock. Each case then overwrites code, price,
    // quantity and seat directly, so nothing is left over from the case before.
    fillOrder(*form, neeq[0].code, "1000");
    struct Case {
        std::string code, price, qty, seat;
        std::optional<std::string> refusal;
    };
    // Blanks around a price are accepted, as in " 1.5 ", but one inside it is not, as in "1 5".
    // The last seat holds "&", which separates parameters in the request text, and is refused with
    // a message of its own.
    const Case cases[] = {
        { "", "1.5", "100", "1", KAVSBBuySaleViewController::kNoStock },
        { neeq[0].code, "", "100", "1", KAVSBBuySaleViewController::kBadPrice },
        { neeq[0].code, "1.2.3", "100", "1", KAVSBBuySaleViewController::kBadPrice },
        { neeq[0].code, "1 5", "100", "1", KAVSBBuySaleViewController::kBadPrice },
        { neeq[0].code, "1a", "100", "1", KAVSBBuySaleViewController::kBadPrice },
        { neeq[0].code, " 1.5 ", "100", "1", std::nullopt },
        { neeq[0].code, "1.5", "", "1", KAVSBBuySaleViewController::kNoQuantity },
        { neeq[0].code, "1.5", "0", "1", KAVSBBuySaleViewController::kNoQuantity },
        { neeq[0].code, "1.5", "00", "1", std::nullopt },
        { neeq[0].code, "1.5", "100", "00&qty=9", kIllegalParameterMessage },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.price + "/" + c.qty + "/" + c.seat);
        form->stockCode()->setText(c.code);
        form->price()->setText(c.price);
        form->num()->setText(c.qty);
        form->otherPoslabel()->setText(c.seat);
        // Not confirmed, so an accepted case stops at its sheet and sends nothing either. A
        // refusal shows no two-button alert, for which submit returns an empty value.
        auto sheet = submit(*form, false);
        EXPECT_TRUE(tradeRequests().empty());
        if (c.refusal) {
            EXPECT_FALSE(sheet);
            EXPECT_EQ(alertMessages(), std::vector<std::string> { *c.refusal });
        } else {
            EXPECT_TRUE(sheet);
            // The sheet is still open here; cancelling it closes it for the next case and must
            // take the confirmation flag down.
            harness.tapAlertButton("取消");
            harness.runUntilIdle();
            EXPECT_FALSE(form->isSureToTrade());
        }
    }
}

TEST_F(ShareTransferHubTest, AnOrderAnswerWithoutRecordsOrARefusalEndsTheOrder)
{
    auto hub = openHub();
    auto form = hub->sellPage();
    tapTab(*hub, 1);
    fillOrder(*form, neeq[0].code, "1000");
    // An answer that holds no record set: whether the order stands is not known.
    scriptRaw(104, Bytes { 'n', 'o' });
    // A returned title means that the sheet came up and was confirmed. How the order ended is told
    // by the alert checked next.
    ASSERT_TRUE(submit(*form));
    EXPECT_EQ(alertMessages(), std::vector<std::string> { KAVSBBuySaleViewController::kUnreadable });
    EXPECT_FALSE(form->isSureToTrade());
    // A wrong trade password is the server's refusal.
    sim().setHandler(500, 104, [](const SimRequest& request) {
        // The form was opened before the password changed, yet the new one must arrive: it is read
        // when the order is built, not when the form loads.
        EXPECT_EQ(request.parameters.valueOr("trdpwd"), "135790");
        return SimReply::error(SimTradeAccounts::kWrongPassword);
    });
    KAVParamter::shareParamter().setString("135790", "tradepassword");
    // Submitted again without refilling: the unreadable answer has left the form's contents in
    // place.
    ASSERT_TRUE(submit(*form));
    EXPECT_EQ(alertMessages(), std::vector<std::string> { SimTradeAccounts::kWrongPassword });
    EXPECT_FALSE(form->isSureToTrade());
}

TEST_F(ShareTransferHubTest, ThePickerOffersTheUsableAccountsOnly)
{
    // Each row holds market, market name, shareholder account and fund account. An entry is two
    // blanks, the name and the account, as in "  深圳A股0012345678"; a row with an empty account,
    // like 上海A股, gives none.
    struct Case {
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        { { { "0", "深圳A股", "0012345678", "F1" }, { "1", "上海A股", "", "F1" }, { "6", "股转A股", "0812345678", "F1" } }, { "  深圳A股0012345678" } },
        { { { "6", "股转A股", "0812345678", "F1" } }, { "  股转A股0812345678" } },
        { {}, {} },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.rows.size());
        // The rows are written as a record set and read back through the client's own parser, so
        // the form gets them in the shape a reply would have.
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body(
            { textSet({ { "market", "市场代码" }, { "~market", "交易市场" }, { "secuid", "股东代码" }, { "fundid", "资金账号" } }, c.rows) }));
        // Stored before the form is made, so that its list is built from this case's accounts and
        // not from those of the login.
        KAVParamter::shareParamter().setObject(sets[0], "tradeUserTCRS");
        auto form = std::make_shared<KAVSBBuySaleViewController>();
        form->initWithTradeType(0);
        stack()->pushViewController(form, false);
        settle();
        EXPECT_EQ(form->tradeAccountArray(), c.entries);
        ASSERT_TRUE(harness.tap(*form->accountButton()));
        harness.runUntilIdle();
        ASSERT_TRUE(form->tradeAccountPicker());
        EXPECT_EQ(form->numberOfRowsInComponent(*form->tradeAccountPicker(), 0), static_cast<int>(c.entries.size()));
        // A row past the list changes nothing.
        const std::string before = form->gdhCode();
        // Row 1 lies past the end in all three cases, whose lists hold 1, 1 and 0 entries. Closing
        // the picker with 确定 must then leave the account as it was.
        form->didSelectRow(*form->tradeAccountPicker(), 1, 0);
        auto done = harness.findButton("确定");
        ASSERT_TRUE(done);
        ASSERT_TRUE(harness.tap(*done));
        harness.runUntilIdle();
        EXPECT_EQ(form->gdhCode(), before);
        // Code, price and quantity are all valid here, which leaves the missing account as the one
        // reason to refuse.
        if (c.entries.empty()) {
            form->stockCode()->setText(neeq[0].code);
            form->price()->setText("1.5");
            form->num()->setText("100");
            EXPECT_FALSE(submit(*form, false));
            EXPECT_EQ(alertMessages(), std::vector<std::string> { KAVSBBuySaleViewController::kNoAccount });
            EXPECT_TRUE(tradeRequests().empty());
        }
        // Taken off the stack so that the next case's search for 确定 cannot find a button of this
        // form.
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

}
