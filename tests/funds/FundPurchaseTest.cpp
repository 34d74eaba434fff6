// The subscription and purchase page against the simulator: the look-up and its three sets, the unknown
// fund, the contract rule, the way to the signing screen and the order refused until the contract is
// signed, the fund list loaded once, the confirmation with and without the risk warning, the risk refusal
// with its one re-send, bad input, a broken order connection, an order answer without record sets, and
// the fund carried into trade.
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "network/LinkParameters.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIKeyboard.h"
#include "tests/funds/FundOrderFixture.h"

namespace {

// Drives the purchase page (type 2) and the subscription page (type 1) by typing and tapping, then
// compares what the simulator received with texts built here and reads the labels, alerts and desk
// orders. The usual path is a six-character code that sends look-up 100/24, a contract query
// 500/303 for some funds, then an amount, a confirmation box and order 500/35, or 500/34 for a
// subscription. Requests add up during a test and expectRequest compares the last one, so counts
// are cumulative unless a test clears them. Alerts are dismissed between steps so that the next
// check sees its own.
class FundPurchaseTest : public FundOrderFixture {
protected:
    // The clearing comes after the base set-up, so that the request counts in the tests start from
    // zero and hold the test's own traffic.
    void SetUp() override
    {
        FundOrderFixture::SetUp();
        sim().clearRequests();
    }
    // The function pairs are in upper case here; expectRequest recognises the "TC_" prefix in
    // either case and checks those pairs in the clear part. The other pairs must open the
    // decrypted text in exactly this order.
    std::string lookUpText(const std::string& code) const
    {
        return "TC_MFUNCNO=100&TC_SFUNCNO=24&ofcode=" + code + "&" + normalSession + "&fundid=" + fundid;
    }
    // The check is 1 for a first order and 0 for the re-send after a risk refusal: orderText(35,
    // "519066", "1000", 0) ends in "&ofcode=519066&balance=1000&chkriskflag=0".
    std::string orderText(int sub, const std::string& code, const std::string& amount, int check) const
    {
        return fundPrefix(sub) + "&ofcode=" + code + "&balance=" + amount + "&chkriskflag=" + std::to_string(check);
    }
};

}

TEST_F(FundPurchaseTest, TheSixthCharacterLooksTheFundUpAndTheThreeSetsFillTheForm)
{
    auto page = showBuySale(2);
    EXPECT_TRUE(requestsOf({ 100, 24 }).empty());
    // The shareholder rows' tolerance shows before any look-up.
    EXPECT_FALSE(page->suiteLabel()->text().empty());
    // typeCode settles before it returns, so a look-up started by five characters would already be
    // in the list when the next line finds it empty.
    typeCode(*page, "16010");
    EXPECT_TRUE(requestsOf({ 100, 24 }).empty());
    typeCode(*page, "160105");
    ASSERT_EQ(requestsOf({ 100, 24 }).size(), 1u);
    expectRequest({ 100, 24 }, lookUpText("160105"));
    EXPECT_EQ(page->fundName()->text(), "澄岚积极配置");
    EXPECT_EQ(page->fundState()->text(), "正常开放");
    EXPECT_EQ(page->fundValue()->text(), fundNav("160105"));
    EXPECT_EQ(page->riskLabel()->text(), "中风险");
    EXPECT_EQ(page->moneyCanUsed()->text(), SimTextSet::money(yuanAvailable()));
    EXPECT_EQ(page->suiteLabel()->text(), "稳健型");
    // The tolerance covers this fund's level, so no warning is due, and the empty 500/303 list
    // shows that this fund asks for no contract either.
    EXPECT_FALSE(page->flagForRisk());
    EXPECT_TRUE(requestsOf({ 500, 303 }).empty());

    // An unknown code clears the fund's values; the code, the amount and the cash stay.
    typeAmount(*page, "500");
    typeInto(*page->fundCode(), "999999");
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJBuySaleViewController::kUnknownFund });
    dismissAlerts();
    EXPECT_EQ(page->fundCode()->getText(), "999999");
    EXPECT_EQ(page->tradePrice()->getText(), "500");
    EXPECT_FALSE(page->moneyCanUsed()->text().empty());
    // The tolerance goes too, although it showed before any look-up: it counts among the values an
    // unknown fund clears.
    for (auto& label : { page->fundName(), page->fundState(), page->fundValue(), page->riskLabel(), page->suiteLabel() })
        EXPECT_EQ(label->text(), "");
}

TEST_F(FundPurchaseTest, ALookUpWithoutItsCashOrRiskSetKeepsWhatTheySHowed)
{
    auto page = showBuySale(2);
    // This fund's full answer raises the risk flag first. With a full answer 160105 would lower
    // it, so a flag still up at the end can only be the kept one.
    typeCode(*page, "519066");
    const std::string cash = page->moneyCanUsed()->text();
    ASSERT_TRUE(page->flagForRisk());
    sim().setHandler(100, 24, [](const SimRequest&) {
        // One set in place of the usual three: the fund's own values are there, the sets for the
        // cash and the risk are not.
        return SimReply({ textSet({ { "ofcode", "" }, { "ofname", "" }, { "nav", "" } }, { { "160105", "澄岚积极配置", "1.2350" } }) });
    });
    typeCode(*page, "160105");
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(page->fundName()->text(), "澄岚积极配置");
    EXPECT_EQ(page->moneyCanUsed()->text(), cash);
    EXPECT_EQ(page->suiteLabel()->text(), "稳健型");
    EXPECT_TRUE(page->flagForRisk());
}

TEST_F(FundPurchaseTest, OnlyAFlagOfEightCharactersWithOneAsTheSeventhAsksForTheContract)
{
    struct Case {
        std::string flag;
        bool checked;
    };
    // The length is a minimum: nine characters with "1" as the seventh still ask. "0000001" has
    // the "1" in place but is one character short, and "00000001" has it as the eighth.
    const Case cases[] = { { "00000010", true }, { "000000100", true }, { "0000001", false }, { "00000001", false }, { "", false } };
    auto page = showBuySale(2);
    for (auto& c : cases) {
        desk().contractFlags["000001"] = c.flag;
        // Cleared in each round, so that the count after the look-up is 0 or 1 for this flag
        // alone.
        sim().clearRequests();
        typeCode(*page, "000001");
        EXPECT_EQ(requestsOf({ 500, 303 }).size(), c.checked ? 1u : 0u) << c.flag;
        EXPECT_EQ(boxShows("温馨提示", KAVJJBuySaleViewController::kContractMessage), c.checked) << c.flag;
        if (c.checked) {
            expectRequest({ 500, 303 }, "tc_mfuncno=500&tc_sfuncno=303&" + normalSession + "&ofcode=000001");
            // The box is closed here, or the next round's boxShows could find the one left by this
            // round.
            tapIn(*page->m_showMsg->myContentView(), "取消");
        }
    }
}

TEST_F(FundPurchaseTest, AnUnsignedContractLeadsToTheSigningScreenWithTheFundsFourStrings)
{
    auto page = showBuySale(2);
    typeCode(*page, "000001");
    ASSERT_TRUE(boxShows("温馨提示", KAVJJBuySaleViewController::kContractMessage));
    tapIn(*page->m_showMsg->myContentView(), "签署");
    harness.wait(1);
    // The cast gives null for a screen of another class, and the ASSERT below stops the test
    // before the pointer is used.
    auto* signing = dynamic_cast<RMQTSignatureAndContractViewController*>(harness.topScreen());
    ASSERT_TRUE(signing);
    EXPECT_EQ(signing->title(), "详情");
    EXPECT_EQ(signing->strTACode(), "05");
    EXPECT_EQ(signing->strExchangeName(), "溯溪基金");
    EXPECT_EQ(signing->strOFCode(), "000001");
    EXPECT_EQ(signing->strOFName(), "溯溪成长混合");

    // A signed contract (a first set with rows) shows nothing.
    stack()->popViewControllerAnimated(false);
    settle();
    // Same fund, same flag: just the answer to 303 differs from the first part of the test, so the
    // missing box comes from the row in its set.
    script(303, [] { return std::vector<RecordSetWriter> { textSet({ { "ofcode", "" } }, { { "000001" } }) }; });
    typeCode(*page, "000001");
    EXPECT_FALSE(boxShows("温馨提示", KAVJJBuySaleViewController::kContractMessage));
}

TEST_F(FundPurchaseTest, AFundUnderContractIsNotSoldUntilTheContractIsSignedAndARefusalKeepsTheForm)
{
    logInWithRights("e");
    const double cash = yuanAvailable();
    auto page = showBuySale(2);
    // Used twice, before and after the refused order. The code is typed afresh each time because
    // the look-up is what brings the box up. A failed ASSERT in here leaves the lambda, not the
    // whole test.
    auto signFromTheBox = [&] {
        typeCode(*page, "000001");
        ASSERT_TRUE(boxShows("温馨提示", KAVJJBuySaleViewController::kContractMessage));
        tapIn(*page->m_showMsg->myContentView(), "签署");
        harness.wait(1);
        ASSERT_TRUE(dynamic_cast<RMQTSignatureAndContractViewController*>(harness.topScreen()));
    };

    // The user backs out of the signing screen and buys all the same: refused, the form as it was typed.
    signFromTheBox();
    goBack();
    ASSERT_EQ(harness.topScreen(), page.get());
    // The amount is typed after the return from the signing screen; the second visit below then
    // shows that signing leaves a typed amount in place.
    typeAmount(*page, "1000");
    confirm(*page);
    confirmBox(*page, "确定");
    expectRequest({ 500, 35 }, orderText(35, "000001", "1000", 1));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { SimFundDesk::kContractUnsigned });
    dismissAlerts();
    EXPECT_EQ(page->fundCode()->getText(), "000001");
    EXPECT_EQ(page->tradePrice()->getText(), "1000");
    EXPECT_EQ(page->fundName()->text(), "溯溪成长混合");
    // A refusal leaves no trace at the desk: no order is recorded and the cash is what it was
    // before the page opened.
    EXPECT_TRUE(desk().orders().empty());
    EXPECT_DOUBLE_EQ(yuanAvailable(), cash);
    harness.screenshot("fund-purchase-unsigned-refused");

    // Signed through the screen the box opens: the same order from the kept form is taken.
    signFromTheBox();
    auto* signing = dynamic_cast<RMQTSignatureAndContractViewController*>(harness.topScreen());
    readAll(*signing);
    tickAll(*signing);
    ASSERT_TRUE(press(*box(*signing, RMQTSignatureAndContractViewController::kThirdSignButton)));
    settle();
    closeBox();
    // The desk itself must hold the signature before the order is repeated, since the desk is what
    // refused it.
    ASSERT_TRUE(desk().contractSigned("000001"));
    goBack();
    ASSERT_EQ(harness.topScreen(), page.get());
    EXPECT_EQ(page->tradePrice()->getText(), "1000");
    confirm(*page);
    confirmBox(*page, "确定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "申购已提交，请在当日委托中查询" });
    dismissAlerts();
    // Two orders were sent and one is recorded, the one that followed the signature.
    ASSERT_EQ(desk().orders().size(), 1u);
    EXPECT_EQ(desk().orders()[0].code, "000001");
    EXPECT_DOUBLE_EQ(desk().orders()[0].amount, 1000);
    EXPECT_TRUE(page->tradePrice()->getText().empty());
}

TEST_F(FundPurchaseTest, TheFundListComesOnceAndAChoiceLooksTheFundUp)
{
    for (int64_t type : { 1, 2 }) {
        auto page = showBuySale(type);
        // Each round opens a new page, so the count restarts here: one list request per page, not
        // one for both.
        sim().clearRequests();
        page->showFundList();
        settle();
        ASSERT_EQ(requestsOf({ 504, 24 }).size(), 1u);
        // The request's status is the page's type, 1 or 2, while the market marks the same funds
        // "1" and "0"; the expected codes below are therefore chosen by the market's own marks.
        expectRequest({ 504, 24 }, normalSession + "&tc_mfuncno=504&tc_sfuncno=24&status=" + std::to_string(type) + "&poststr=0&count=999");
        ASSERT_TRUE(page->myPicker());
        // Every fund of the market in its subscription period, or open, in code order: the exchange-traded
        // ones too, which the desk also sells at their net value.
        const auto& universe = sim().market().universe();
        std::vector<std::string> codes;
        for (const auto& fund : universe.funds()) {
            if (fund.status == (type == 1 ? "1" : "0"))
                codes.push_back(universe.instruments()[fund.instrument].code);
        }
        // With more than one fund the last row, picked below, differs from row 0, so the choice
        // has to move the picker.
        ASSERT_GT(codes.size(), 1u);
        const int rows = int(codes.size());
        ASSERT_EQ(page->numberOfRowsInComponent(*page->myPicker(), 0), rows);
        EXPECT_EQ(page->titleForRow(*page->myPicker(), 0, 0), "基金:" + desk().nameOf(codes[0], "") + " 净值:" + fundNav(codes[0]));
        if (type == 1) {
            EXPECT_EQ(page->titleForRow(*page->myPicker(), 0, 0), "基金:溯溪稳鑫债券 净值:1.0000") << "a fund in subscription is at its issue value";
        }
        pickInSlot(*page, 1, rows - 1);
        settle();
        EXPECT_EQ(page->fundCode()->getText(), codes.back());
        // A choice from the list takes the same path as a typed code: it fills the field and sends
        // the ordinary look-up.
        expectRequest({ 100, 24 }, lookUpText(page->fundCode()->getText()));
        // Opening again shows the list loaded before.
        page->showFundList();
        settle();
        EXPECT_EQ(requestsOf({ 504, 24 }).size(), 1u);
        EXPECT_FALSE(page->pullDownPanel(1)->isHidden());
        tapIn(*page->pullDownPanel(1), "取 消");
        // The last fund in the list may be one under contract, whose look-up opens this box; it is
        // closed if so before the page is left.
        if (boxShows("温馨提示", KAVJJBuySaleViewController::kContractMessage))
            tapIn(*page->m_showMsg->myContentView(), "取消");
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundPurchaseTest, BadInputIsRefusedWithItsMessageAndNothingGoesOut)
{
    struct Case {
        std::string code;
        std::string amount;
        const char* message;
    };
    const Case cases[] = {
        { "", "100", KAVJJBuySaleViewController::kEnterCode },
        { "160105", "", KAVJJBuySaleViewController::kEnterAmount },
        { "160105", "1.2.3", KAVJJBuySaleViewController::kBadAmount },
        // A third decimal would be confirmed as typed and then recorded cut to two.
        { "160105", "1000.555", KAVJJBuySaleViewController::kBadAmount },
    };
    auto page = showBuySale(2);
    for (auto& c : cases) {
        // The texts are set directly, not typed, so no look-up runs; the empty 100/24 list at the
        // end counts on that.
        page->fundCode()->setText(c.code);
        page->tradePrice()->setText(c.amount);
        // confirm returns an empty list when no confirmation box was opened, which means the input
        // was stopped before the user was asked.
        EXPECT_TRUE(confirm(*page).empty()) << c.message;
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.message });
        dismissAlerts();
        // The refused amount stays in the field for the user to correct.
        EXPECT_EQ(page->tradePrice()->getText(), c.amount);
    }
    // A code that would change the request's structure never reaches it.
    page->fundCode()->setText("1&a=b");
    // The text has five characters, and typing that many starts no look-up, so the field's handler
    // is called directly with 6. In a request, "1&a=b" would read as ofcode=1 and a second pair
    // a=b.
    page->myTextField(*page->fundCode(), size_t(6));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { kIllegalParameterMessage });
    dismissAlerts();
    settle();
    EXPECT_TRUE(requestsOf({ 500, 35 }).empty());
    EXPECT_TRUE(requestsOf({ 100, 24 }).empty());
}

TEST_F(FundPurchaseTest, TheConfirmationWarnsWhenTheToleranceIsBelowTheFundsLevel)
{
    auto page = showBuySale(2);
    typeCode(*page, "160105");
    typeAmount(*page, "1000");
    auto texts = confirm(*page);
    EXPECT_EQ(texts, (std::vector<std::string> { "基金申购确认", "基金名称 : 澄岚积极配置\n申购金额 : 1000", "取消", "确定" }));
    // The box grows with its content: 165 without the risk warning and 210 with it, 45 more for
    // the extra text.
    EXPECT_EQ(page->showTradeControllerAlertView2()->myContentView()->frame().size.height, 165);
    confirmBox(*page, "取消");
    EXPECT_FALSE(page->doTradeNow());
    EXPECT_TRUE(requestsOf({ 500, 35 }).empty());

    // Only the code is typed again; the amount of 1000 outlives both the cancelled box and the new
    // look-up, as the next texts show.
    typeCode(*page, "519066");
    texts = confirm(*page);
    EXPECT_EQ(texts, (std::vector<std::string> { "基金申购确认", KAVJJBuySaleViewController::kRiskWarning, "基金名称 : 栖梧蓝筹精选\n申购金额 : 1000", "取消", "确定" }));
    EXPECT_EQ(page->showTradeControllerAlertView2()->myContentView()->frame().size.height, 210);
}

TEST_F(FundPurchaseTest, TheRiskRefusalIsAskedAndItsReSendGoesOnceWithoutTheCheck)
{
    auto page = showBuySale(2);
    // Read before the first send, so that the later difference of exactly 1000 shows that the two
    // requests were charged once.
    const double before = yuanAvailable();
    typeCode(*page, "519066");
    typeAmount(*page, "1000");
    confirm(*page);
    confirmBox(*page, "确定");
    ASSERT_EQ(requestsOf({ 500, 35 }).size(), 1u);
    // The first order goes out with the check on even though the box has already shown the user
    // the warning.
    expectRequest({ 500, 35 }, orderText(35, "519066", "1000", 1));
    EXPECT_FALSE(page->noTryAgian());
    // Refused, the order leaves the form as the user typed it.
    EXPECT_EQ(page->fundCode()->getText(), "519066");
    auto question = harness.alertTexts();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, SimFundDesk::kRiskRefusal);
    EXPECT_EQ(question->buttons, (std::vector<std::string> { "确定", "取消" }));
    answerSheet("确定");
    ASSERT_EQ(requestsOf({ 500, 35 }).size(), 2u);
    // The re-send differs from the refused order in chkriskflag alone, now 0.
    expectRequest({ 500, 35 }, orderText(35, "519066", "1000", 0));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "申购已提交，请在当日委托中查询" });
    dismissAlerts();
    EXPECT_DOUBLE_EQ(yuanAvailable(), before - 1000);
    ASSERT_EQ(desk().orders().size(), 1u);
    EXPECT_EQ(desk().orders()[0].function, 35);

    // The next order has the check on again.
    typeCode(*page, "160105");
    typeAmount(*page, "200");
    confirm(*page);
    confirmBox(*page, "确定");
    // The 0 of the re-send must not stick to the page: a later order would otherwise skip the risk
    // check unasked.
    expectRequest({ 500, 35 }, orderText(35, "160105", "200", 1));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "申购已提交，请在当日委托中查询" });
    dismissAlerts();

    // "取消" of the question sends nothing.
    typeCode(*page, "519066");
    typeAmount(*page, "300");
    confirm(*page);
    confirmBox(*page, "确定");
    answerSheet("取消");
    // Two for the first order and its re-send, one for 160105, one for this refused order: 4, so
    // "取消" added none.
    EXPECT_EQ(requestsOf({ 500, 35 }).size(), 4u);
    EXPECT_FALSE(page->iAmSure());
}

TEST_F(FundPurchaseTest, SubscriptionGoesBy34WithItsOwnWords)
{
    auto page = showBuySale(1);
    typeCode(*page, "006001");
    typeAmount(*page, "5000");
    auto texts = confirm(*page);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "基金认购确认");
    // The order text is the second label here because no risk warning stands before it; with one,
    // it would be the third.
    EXPECT_EQ(texts[1], "基金名称 : 溯溪稳鑫债券\n认购金额 : 5000");
    confirmBox(*page, "确定");
    expectRequest({ 500, 34 }, orderText(34, "006001", "5000", 1));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "认购已提交，请在当日委托中查询" });
}

TEST_F(FundPurchaseTest, ABrokenOrderIsNotSentAgainAndTheNextRequestIsALookUp)
{
    auto page = showBuySale(2);
    typeCode(*page, "160105");
    typeAmount(*page, "100");
    // The fault is tied to 500/35, so the look-up that follows is answered normally.
    sim().addFault(SimFault(SimFault::Kind::DropConnection, 1, SimFunction { 500, 35 }));
    confirm(*page);
    confirmBox(*page, "确定");
    // The failure shows after some time on the clock, so the clock is run until an alert is up.
    // The single request counted below then covers that whole wait.
    harness.runWithClockUntil([&] { return !alertTitles().empty(); }, 4, 0.2);
    settle();
    EXPECT_FALSE(page->doTradeNow());
    dismissAlerts();
    EXPECT_EQ(requestsOf({ 500, 35 }).size(), 1u);
    // Counted after the failure, so the one extra look-up below can only come from typing the code
    // again. With doTradeNow off, that request is not taken for an order.
    const size_t lookUps = requestsOf({ 100, 24 }).size();
    typeCode(*page, "160105");
    EXPECT_EQ(requestsOf({ 500, 35 }).size(), 1u);
    EXPECT_EQ(requestsOf({ 100, 24 }).size(), lookUps + 1);
    EXPECT_EQ(page->fundName()->text(), "澄岚积极配置");
}

TEST_F(FundPurchaseTest, AnOrderAnswerWithoutRecordSetsSendsTheUserToTheDaysOrders)
{
    auto page = showBuySale(2);
    typeCode(*page, "160105");
    typeAmount(*page, "100");
    // The connection holds and an answer arrives, but it says neither accepted nor refused. The
    // page therefore shows its own message and drops the order state instead of reporting success.
    sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 500, 35 }));
    confirm(*page);
    confirmBox(*page, "确定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJOrderPage::kOddAnswer });
    EXPECT_FALSE(page->doTradeNow());
    // The order's alert goes first, so the empty alert list below speaks for the look-up alone.
    dismissAlerts();
    // A look-up answer without record sets stays silent.
    sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction { 100, 24 }));
    typeCode(*page, "160105");
    EXPECT_TRUE(alertTitles().empty());
}

TEST_F(FundPurchaseTest, ACarriedFundIsHandedToThePageOfItsActionOnly)
{
    struct Case {
        int64_t action;
        bool timedOut;
    };
    for (auto& c : { Case { 2, false }, Case { 1, false }, Case { 2, true } }) {
        // The flag, the fund and the action are set before either page exists, because the pages
        // read them once shown.
        KAVUserDefoult::standerDefoult().setBool(c.timedOut, "trade_time_out");
        app->currentTradeStock = std::make_shared<KAVStock>("160105", "澄岚积极配置", 1, 9);
        app->tradeBuySellType = c.action;
        auto subscription = showBuySale(1);
        auto purchase = showBuySale(2);
        harness.wait(2.5);
        settle();
        // Both pages are opened in every case, whichever action is set, so a page that took a fund
        // meant for the other would show it in its code field.
        auto& carried = c.action == 1 ? subscription : purchase;
        auto& other = c.action == 1 ? purchase : subscription;
        EXPECT_EQ(carried->fundCode()->getText(), c.timedOut ? "" : "160105") << c.action;
        EXPECT_EQ(other->fundCode()->getText(), "");
        // Taking the fund over clears it from the app, so no later page gets it again. After a
        // time-out nothing takes it, and it is still there.
        EXPECT_EQ(app->currentTradeStock == nullptr, !c.timedOut);
        if (!c.timedOut) {
            EXPECT_EQ(carried->fundName()->text(), "澄岚积极配置");
            EXPECT_EQ(carried->currentStock(), "160105");
        }
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
    // The defaults and the app are shared beyond this page, and the last case leaves the flag on
    // and the fund in place, so both are put back by hand.
    KAVUserDefoult::standerDefoult().setBool(false, "trade_time_out");
    app->currentTradeStock = nullptr;
}

TEST_F(FundPurchaseTest, ShownAgainThePageLooksUpTheHandedOverCodeOnly)
{
    auto page = showBuySale(2);
    page->selectStock(std::make_shared<KAVStock>("519066", "栖梧蓝筹精选", 1, 9));
    settle();
    // The form is emptied first, so the code and name found below must come from viewDidAppear and
    // the remembered stock, not from the first look-up.
    page->Reset();
    page->viewDidAppear(false);
    settle();
    EXPECT_EQ(page->fundCode()->getText(), "519066");
    EXPECT_EQ(page->fundName()->text(), "栖梧蓝筹精选");
    harness.screenshot("fund-purchase-page");
    typeAmount(*page, "1000");
    confirm(*page);
    harness.screenshot("fund-purchase-confirmation");
}

TEST_F(FundPurchaseTest, ARefusedOrderKeepsTheFormAndAnAcceptedOneEmptiesIt)
{
    for (int type : { 1, 2 }) {
        SCOPED_TRACE(type);
        auto page = showBuySale(type);
        const std::string code = type == 1 ? "006001" : "160105";
        typeCode(*page, code);
        const std::string name = page->fundName()->text();
        ASSERT_FALSE(name.empty());
        // More than the cash there is: the server refuses it.
        const std::string tooMuch = std::to_string(static_cast<long long>(yuanAvailable()) + 150000);
        typeAmount(*page, tooMuch);
        confirm(*page);
        confirmBox(*page, "确定");
        EXPECT_EQ(alertTitles(), std::vector<std::string> { SimFundDesk::kNoCash });
        dismissAlerts();
        EXPECT_EQ(page->fundCode()->getText(), code);
        EXPECT_EQ(page->fundName()->text(), name);
        EXPECT_EQ(page->tradePrice()->getText(), tooMuch);

        // Corrected and confirmed again from the kept form: taken, and the form is empty.
        typeAmount(*page, "100");
        confirm(*page);
        confirmBox(*page, "确定");
        expectRequest({ 500, type == 1 ? 34 : 35 }, orderText(type == 1 ? 34 : 35, code, "100", 1));
        EXPECT_EQ(alertTitles(), std::vector<std::string> { (type == 1 ? std::string("认购") : std::string("申购")) + "已提交，请在当日委托中查询" });
        dismissAlerts();
        EXPECT_TRUE(page->fundCode()->getText().empty());
        EXPECT_TRUE(page->fundName()->text().empty());
        EXPECT_TRUE(page->tradePrice()->getText().empty());
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundPurchaseTest, TheCodesDoneKeyEndsTheEditAndLooksUpWhatWasTypedWithoutTouchingTheOrder)
{
    auto page = showBuySale(2);
    // Fewer than six characters and the keyboard's "完成": the edit ends and the code is looked up.
    typeCode(*page, "16010");
    EXPECT_TRUE(requestsOf({ 100, 24 }).empty());
    ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
    settle();
    EXPECT_FALSE(page->fundCode()->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    ASSERT_EQ(requestsOf({ 100, 24 }).size(), 1u);
    // The done key sends the code as it is, five characters here; the length of six matters for
    // the look-up that starts while typing.
    expectRequest({ 100, 24 }, lookUpText("16010"));
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJBuySaleViewController::kUnknownFund });
    dismissAlerts();

    // The "完成" beside the field does the same; a whole code shows its fund again.
    typeCode(*page, "160105");
    ASSERT_EQ(requestsOf({ 100, 24 }).size(), 2u);
    // Empties the form, so that the fund name checked in the loop comes from the loop's own
    // look-ups.
    page->Reset();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(harness.tap(*page->fundCode()->field()));
        harness.typeText("160105");
        settle();
        // The field is tapped again so that it is surely being edited when its own key is pressed;
        // the next line checks that before the edit is ended.
        ASSERT_TRUE(harness.tap(*page->fundCode()->field()));
        ASSERT_TRUE(page->fundCode()->isFirstResponder());
        ASSERT_TRUE(harness.tap(*page->fundCode()->returnKey()));
        settle();
        EXPECT_FALSE(page->fundCode()->isFirstResponder());
        // Two look-ups were made before the loop and each round adds two, one at the sixth
        // character and one at the key: 4 after round 0, 6 after round 1.
        EXPECT_EQ(requestsOf({ 100, 24 }).size(), 4u + 2u * round);
        expectRequest({ 100, 24 }, lookUpText("160105"));
        EXPECT_EQ(page->fundName()->text(), "澄岚积极配置");
        EXPECT_TRUE(alertTitles().empty());
        // The next round types into an empty field, and the last round leaves the empty code that
        // the step after the loop needs.
        page->Reset();
    }
    // "完成" on an empty code looks nothing up; no order was ever asked for.
    ASSERT_TRUE(harness.tap(*page->fundCode()->field()));
    ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
    settle();
    EXPECT_EQ(requestsOf({ 100, 24 }).size(), 6u);
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_TRUE(requestsOf({ 500, 35 }).empty());
}
