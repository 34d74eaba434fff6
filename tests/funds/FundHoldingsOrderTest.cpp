// The three order pages on the customer's fund holdings against the simulator: redemption (36),
// conversion (38, its target looked up by 50) and the dividend method (39). The holdings (41) kept under
// "the funds you have", the pickers, each page's sheet and messages, bad input, empty holdings, and an
// order whose connection breaks.
#include "network/KAVParamter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "tests/funds/FundOrderFixture.h"
#include "trade/Funds/KAVJJExchangeViewController.h"
#include "trade/Funds/KAVJJFHViewController.h"
#include "trade/Funds/KAVJJRedeemViewController.h"

namespace {

// Opens the redemption, conversion and dividend pages and works their forms as a person would.
// Most tests then compare three things: what the page shows, which requests reached the simulator,
// and what its trade book or desk recorded.
class FundHoldingsOrderTest : public FundOrderFixture {
protected:
    void SetUp() override
    {
        FundOrderFixture::SetUp();
        // Drops what the set-up may have sent, so that the counts in the tests cover the pages'
        // own requests.
        sim().clearRequests();
    }
    std::shared_ptr<KAVJJRedeemViewController> showRedeem() { return showPage<KAVJJRedeemViewController>("of_sh"); }
    std::shared_ptr<KAVJJExchangeViewController> showExchange() { return showPage<KAVJJExchangeViewController>("of_zh"); }
    std::shared_ptr<KAVJJFHViewController> showDividend() { return showPage<KAVJJFHViewController>("of_fh"); }

    // A row of the form tapped, as a person taps it.
    void tapFormRow(KAVJJOrderPage& page, int row)
    {
        auto cell = page.myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        // A failed ASSERT leaves this helper but not the test that called it, so a missing row can
        // bring further failures after the first.
        ASSERT_TRUE(cell);
        ASSERT_TRUE(press(*cell));
        // Gives what the row opens, a picker or a message, time to come up before the caller
        // touches it.
        harness.wait(0.5);
    }
    // The slot names the picker and the choice counts from 0. Row 0 with slot 1 picks the fund on
    // all three pages, so choice 1 is the second holding, 519066. The closing settle lets a
    // request caused by the pick be answered.
    void pickFormRow(KAVJJOrderPage& page, int row, int slot, int choice)
    {
        tapFormRow(page, row);
        pickInSlot(page, slot, choice);
        settle();
    }
    std::string storedCode()
    {
        auto set = KAVParamter::shareParamter().getObjectForKey<KAVTCRS>(KAVJJOrderPage::kFundsYouHave);
        // Gives an empty string both when no holdings are kept and when the kept set has no
        // ofcode.
        return set ? set->toStringWithFieldName("ofcode").value_or("") : std::string();
    }
    void emptyHoldings()
    {
        // Call it before a page asks for its holdings: redemption and conversion do so on opening,
        // the dividend page on makeRequest.
        sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { account.funds.clear(); });
    }
};

}

// The amount of a purchase, the shares of a redemption and of a conversion lift their page while typed; the
// page comes back down however the keys go (the field's 完成, the pad's own done key), round after round.
TEST_F(FundHoldingsOrderTest, EachPageLiftedForItsFieldComesBackDown)
{
    // The field is a plain pointer into the page, so the shared pointer beside it must live as
    // long as the field is used. Opening inside a function leaves each page unopened until its
    // turn in the loop.
    struct Case {
        const char* name;
        std::function<std::pair<std::shared_ptr<KAVJJOrderPage>, KAVTextField*>()> open;
        double lift;
    };
    const Case cases[] = {
        { "purchase", [&] { auto page = showBuySale(2); return std::pair<std::shared_ptr<KAVJJOrderPage>, KAVTextField*>(page, page->tradePrice().get()); }, 100 },
        { "redemption", [&] { auto page = showRedeem(); return std::pair<std::shared_ptr<KAVJJOrderPage>, KAVTextField*>(page, page->redeemNum().get()); }, 100 },
        { "conversion", [&] { auto page = showExchange(); return std::pair<std::shared_ptr<KAVJJOrderPage>, KAVTextField*>(page, page->numOfChange().get()); }, 150 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [page, field] = c.open();
        // A message left from the opening would lie over the field and take the tap.
        dismissAlerts();
        // Taken once, before the first round, so a page that came back a little off its place
        // would fail in either round and not be measured from the shifted place.
        const CGRect rest = page->view()->frame();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(press(*field->field()));
            harness.wait(0.5);
            ASSERT_TRUE(field->field()->isFirstResponder());
            // A lift makes y smaller: the purchase and redemption pages go up by 100, the
            // conversion page by 150.
            EXPECT_EQ(page->view()->frame().origin.y, rest.origin.y - c.lift);
            harness.typeText("1");
            // The first round closes the keys with the field's own key, the second with the one on
            // the pad, because both ways have to bring the page down.
            if (round == 0)
                ASSERT_TRUE(harness.tap(*field->returnKey()));
            else
                ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
            harness.wait(0.5);
            EXPECT_FALSE(UIKeyboard::shared().isVisible());
            EXPECT_EQ(page->view()->frame(), rest);
        }
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundHoldingsOrderTest, RedemptionShowsTheHoldingsAndAskesAgainAfterAPick)
{
    auto page = showRedeem();
    // The count of 41 requests is followed through the whole test: 1 after opening, still 1 after
    // a repeated visit, 2 after a pick and 3 after an accepted order.
    ASSERT_EQ(requestsOf({ 500, 41 }).size(), 1u);
    expectRequest({ 500, 41 }, fundPrefix(41));
    EXPECT_EQ(page->fundName()->text(), "澄岚积极配置");
    EXPECT_EQ(page->fundCode()->text(), "160105");
    EXPECT_EQ(page->fundStatus()->text(), "正常开放");
    EXPECT_EQ(page->fundPrice()->text(), fundNav("160105"));
    EXPECT_EQ(page->numCanUsed()->text(), "12000.00");
    // The names stand in the order of the holdings, and a pick refers to this order by its index.
    EXPECT_EQ(page->myFunds(), (std::vector<std::string> { "澄岚积极配置", "栖梧蓝筹精选", "聆岳保证金货币", "澄岚高增长LOF" }));
    EXPECT_EQ(storedCode(), "160105");
    // A visit of the tab while the holdings show asks nothing.
    page->makeRequest();
    settle();
    EXPECT_EQ(requestsOf({ 500, 41 }).size(), 1u);

    pickFormRow(*page, 0, 1, 1);
    EXPECT_EQ(requestsOf({ 500, 41 }).size(), 2u);
    EXPECT_EQ(page->fundCode()->text(), "519066");
    EXPECT_EQ(page->numCanUsed()->text(), "5000.00");
    // The chosen index outlives the new answer, so the page shows the second holding and does not
    // fall back to the first.
    EXPECT_EQ(page->mMun(), 1);

    typeInto(*page->redeemNum(), "100.5");
    // Ends the editing, which brings the lifted page back down before the next row is tapped.
    page->redeemNum()->resignFirstResponder();
    pickFormRow(*page, 6, 2, 1);
    EXPECT_EQ(page->typeLabel()->text(), "顺延");
    tapIn(*page->view(), "确 定");
    // The shares appear as typed, 100.5 and not 100.50, and the request below carries the same
    // text.
    EXPECT_EQ(sheetTitle(), "交易类型：基金赎回 \n基金代码：519066\n基金名称：栖梧蓝筹精选\n赎回份额：100.5\n");
    answerSheet("确定");
    // The redeemtype sent is the index of the picked mode: 顺延 is choice 1, 取消 is choice 0.
    expectRequest({ 500, 36 }, fundPrefix(36) + "&ofcode=519066&amount=100.5&redeemtype=1");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJRedeemViewController::kDone });
    dismissAlerts();
    // An accepted redemption freezes the shares in the book.
    EXPECT_DOUBLE_EQ(heldFund("519066").frozen, 100.5);
    // Taken, the order moved the shares: the holdings are asked again and show what is left.
    EXPECT_EQ(requestsOf({ 500, 41 }).size(), 3u);
    EXPECT_EQ(page->fundCode()->text(), "519066");

    // With "取消" the mode sent is 0.
    typeInto(*page->redeemNum(), "10");
    page->redeemNum()->resignFirstResponder();
    pickFormRow(*page, 6, 2, 0);
    tapIn(*page->view(), "确 定");
    answerSheet("确定");
    expectRequest({ 500, 36 }, fundPrefix(36) + "&ofcode=519066&amount=10&redeemtype=0");
    dismissAlerts();
}

TEST_F(FundHoldingsOrderTest, RedemptionRefusesBadSharesAndAResetCodeWithNothingSent)
{
    auto page = showRedeem();
    // In turn: nothing, a space inside, two decimal points, letters, and a third decimal. All of
    // them get the same message.
    for (const char* shares : { "", "1 0", "1.2.3", "abc", "100.555" }) {
        page->redeemNum()->setText(shares);
        tapIn(*page->view(), "确 定");
        EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJRedeemViewController::kEnterShares }) << shares;
        dismissAlerts();
    }
    // Reset leaves the fund's name on the page but not a usable code. With valid shares of 10 the
    // order is therefore still refused, with the request to choose a fund.
    page->Reset();
    EXPECT_EQ(page->fundName()->text(), "澄岚积极配置");
    EXPECT_EQ(page->typeLabel()->text(), "取消");
    page->redeemNum()->setText("10");
    tapIn(*page->view(), "确 定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJOrderPage::kChooseFund });
    dismissAlerts();
    EXPECT_TRUE(requestsOf({ 500, 36 }).empty());
    // A refusal leaves the typed shares in the field, so they need not be entered again.
    EXPECT_EQ(page->redeemNum()->getText(), "10");
}

TEST_F(FundHoldingsOrderTest, RedemptionHoldingsShorterThanTheChosenRowShowTheirFirst)
{
    auto page = showRedeem();
    // The holdings shrink while the page is open, so its picker still offers the four old names.
    // Picking index 1 asks again and gets a single record, and as that index is now out of range
    // the page shows record 0.
    sim().tradeBook().withAccount(false, [](SimTradeBook::Account& account) { account.funds.resize(1); });
    pickFormRow(*page, 0, 1, 1);
    EXPECT_EQ(page->fundCode()->text(), "160105");
    EXPECT_EQ(page->fundName()->text(), "澄岚积极配置");
    EXPECT_EQ(page->numCanUsed()->text(), "12000.00");
}

TEST_F(FundHoldingsOrderTest, EmptyHoldingsAreReportedByEachPageInItsWay)
{
    emptyHoldings();
    // Redemption asks on opening and reports the empty answer at once, then again when the fund
    // row is tapped.
    auto redeem = showRedeem();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJOrderPage::kNoFunds });
    dismissAlerts();
    tapFormRow(*redeem, 0);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJOrderPage::kNoFunds });
    dismissAlerts();

    auto exchange = showExchange();
    // Conversion stays silent on opening and leaves the code empty; the message waits until the
    // fund row is tapped.
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(exchange->fundCode()->text(), "");
    tapFormRow(*exchange, 0);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJOrderPage::kNoFunds });
    dismissAlerts();

    auto dividend = showDividend();
    // The dividend page does not ask on opening, so a visit has to be made here. Its message for
    // an empty answer differs from the one its fund row gives.
    dividend->makeRequest();
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJFHViewController::kNoHoldings });
    dismissAlerts();
    tapFormRow(*dividend, 0);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJOrderPage::kNoFunds });
    dismissAlerts();
}

TEST_F(FundHoldingsOrderTest, ConversionLooksTheTargetUpAndPicksWithoutAsking)
{
    auto page = showExchange();
    ASSERT_EQ(requestsOf({ 500, 41 }).size(), 1u);
    expectRequest({ 500, 41 }, fundPrefix(41));
    EXPECT_EQ(page->fundCode()->text(), "160105");
    EXPECT_EQ(page->numCanUsed()->text(), "12000.00份");

    // Five digits are one short of a fund code, so no lookup goes out; the sixth digit sets it
    // off.
    typeInto(*page->newFundCode(), "00000");
    settle();
    EXPECT_TRUE(requestsOf({ 500, 50 }).empty());
    typeInto(*page->newFundCode(), "000001");
    settle();
    ASSERT_EQ(requestsOf({ 500, 50 }).size(), 1u);
    expectRequest({ 500, 50 }, fundPrefix(50) + "&ofcode=000001");
    EXPECT_EQ(page->newFundName()->text(), "溯溪成长混合");
    // An unknown target is reported and the name shown before stays.
    typeInto(*page->newFundCode(), "999999");
    settle();
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJExchangeViewController::kUnknownFund });
    dismissAlerts();
    EXPECT_EQ(page->newFundName()->text(), "溯溪成长混合");
    // After the failed lookup the field holds 999999 beside the name of 000001. Typing the known
    // code again makes the two match before the order is placed.
    typeInto(*page->newFundCode(), "000001");
    settle();

    pickFormRow(*page, 0, 1, 1);
    // Unlike redemption, a pick here is served from the holdings already received, so the count
    // stays at 1.
    EXPECT_EQ(requestsOf({ 500, 41 }).size(), 1u);
    EXPECT_EQ(page->fundCode()->text(), "519066");
    EXPECT_EQ(page->fundName()->text(), "栖梧蓝筹精选");
    EXPECT_EQ(page->numCanUsed()->text(), "5000.00份");

    typeInto(*page->numOfChange(), "100");
    page->numOfChange()->resignFirstResponder();
    tapIn(*page->view(), "确 定");
    EXPECT_EQ(sheetTitle(), "交易类型：基金转换 \n转出代码：519066\n转出名称：栖梧蓝筹精选\n转入代码：000001\n转入名称：溯溪成长混合\n转换份额：100\n");
    answerSheet("确定");
    // ofcode is the fund given up and otherofcode the one looked up. The form has offered no
    // choice of mode, and redeemtype goes out as 0.
    expectRequest({ 500, 38 }, fundPrefix(38) + "&ofcode=519066&trans_amount=100&otherofcode=000001&redeemtype=0");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJExchangeViewController::kDone });
    dismissAlerts();
    EXPECT_DOUBLE_EQ(heldFund("519066").frozen, 100);
    // Taken, the order moved the shares: the holdings are asked again for the fund shown.
    EXPECT_EQ(requestsOf({ 500, 41 }).size(), 2u);
    EXPECT_EQ(page->fundCode()->text(), "519066");
}

TEST_F(FundHoldingsOrderTest, ConversionRefusesMissingCodesAndBadShares)
{
    auto page = showExchange();
    // The rows share one page, and the one with Reset stands last because the lost fund code would
    // also affect rows after it.
    struct Case {
        std::string target;
        std::string shares;
        bool reset;
        const char* message;
    };
    const Case cases[] = {
        { "", "100", false, KAVJJExchangeViewController::kEnterCode },
        { "000001", "1.2.3", false, KAVJJExchangeViewController::kBadShares },
        // A third decimal would be confirmed and then recorded cut to two.
        { "000001", "100.555", false, KAVJJExchangeViewController::kBadShares },
        { "000001", "100", true, KAVJJOrderPage::kChooseFund },
    };
    for (auto& c : cases) {
        // Reset comes before the texts are set, so that the target and the shares are filled in
        // and the fund to convert from is what is missing.
        if (c.reset)
            page->Reset();
        page->newFundCode()->setText(c.target);
        page->numOfChange()->setText(c.shares);
        tapIn(*page->view(), "确 定");
        EXPECT_EQ(alertTitles(), std::vector<std::string> { c.message });
        dismissAlerts();
    }
    EXPECT_TRUE(requestsOf({ 500, 38 }).empty());
}

TEST_F(FundHoldingsOrderTest, TheDividendPageAsksOnEveryVisitAndKeepsTheChosenMethod)
{
    auto page = showDividend();
    // Opening this page sends nothing; its holdings come with makeRequest, which asks on each
    // visit here, while redemption skips the request when its holdings already show.
    EXPECT_TRUE(requestsOf({ 500, 41 }).empty());
    EXPECT_EQ(page->fundName()->text(), KAVJJFHViewController::kNoFundYet);
    tapIn(*page->view(), "确 定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJOrderPage::kChooseFund });
    dismissAlerts();

    page->makeRequest();
    settle();
    expectRequest({ 500, 41 }, fundPrefix(41));
    EXPECT_EQ(page->fundCode()->text(), "160105");
    EXPECT_EQ(page->fundPrice()->text(), fundNav("160105"));
    pickFormRow(*page, 0, 1, 1);
    EXPECT_EQ(page->fundCode()->text(), "519066");
    // The pick reads the holdings already received, so there is still one request.
    EXPECT_EQ(requestsOf({ 500, 41 }).size(), 1u);
    pickFormRow(*page, 3, 2, 1);
    EXPECT_EQ(page->fundFH()->text(), "现金分红");
    // The next visit shows the first holding again; the method stays.
    page->makeRequest();
    settle();
    EXPECT_EQ(page->fundCode()->text(), "160105");
    EXPECT_EQ(page->fundFH()->text(), "现金分红");

    tapIn(*page->view(), "确 定");
    EXPECT_EQ(sheetTitle(), "交易类型：分红设置 \n基金代码：160105\n基金名称：澄岚积极配置\n分红方式：现金分红\n");
    answerSheet("确定");
    // dividendmethod is the index of the picked method, 1 for 现金分红, and the book stores it as the
    // text "1".
    expectRequest({ 500, 39 }, fundPrefix(39) + "&ofcode=160105&dividendmethod=1");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { KAVJJFHViewController::kDone });
    dismissAlerts();
    EXPECT_EQ(heldFund("160105").dividendMethod, "1");

    // An error answer leaves the page as before: the next visit asks for the holdings.
    sim().addFault(SimFault::errorSet("柜台忙，请稍后再试", 1, SimFunction { 500, 39 }));
    tapIn(*page->view(), "确 定");
    answerSheet("确定");
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "柜台忙，请稍后再试" });
    dismissAlerts();
    page->makeRequest();
    settle();
    // Two 39 requests are the accepted order and the refused one. The three 41 requests are the
    // three visits, so neither the pick nor the accepted order asked for the holdings here.
    EXPECT_EQ(requestsOf({ 500, 39 }).size(), 2u);
    EXPECT_EQ(requestsOf({ 500, 41 }).size(), 3u);
}

TEST_F(FundHoldingsOrderTest, ABrokenOrderConnectionEndsTheSubmissionAndIsNotSentAgain)
{
    // prepare brings a page to the point where one tap on 确 定 opens its sheet. The dividend page
    // needs a visit first, since it has no fund until its holdings arrive.
    struct Case {
        std::string name;
        int sub;
        std::function<std::shared_ptr<KAVJJOrderPage>()> prepare;
    };
    const Case cases[] = {
        { "redemption", 36, [&] {
             auto page = showRedeem();
             page->redeemNum()->setText("10");
             return std::static_pointer_cast<KAVJJOrderPage>(page);
         } },
        { "conversion", 38, [&] {
             auto page = showExchange();
             page->newFundCode()->setText("000001");
             page->numOfChange()->setText("10");
             return std::static_pointer_cast<KAVJJOrderPage>(page);
         } },
        { "dividend", 39, [&] {
             auto page = showDividend();
             page->makeRequest();
             settle();
             return std::static_pointer_cast<KAVJJOrderPage>(page);
         } },
    };
    for (auto& c : cases) {
        auto page = c.prepare();
        // The fault is tied to the order's own function, so the requests for holdings and the
        // lookup are still answered.
        sim().addFault(SimFault(SimFault::Kind::DropConnection, 1, SimFunction { 500, c.sub }));
        tapIn(*page->view(), "确 定");
        answerSheet("确定");
        // The break is not reported at once, so the clock is run until a message shows.
        harness.runWithClockUntil([&] { return !alertTitles().empty(); }, 4, 0.2);
        settle();
        // A flag left set would mean that the page still counts the order as under way after its
        // connection has gone.
        EXPECT_FALSE(page->doTradeNow()) << c.name;
        dismissAlerts();
        page->makeRequest();
        settle();
        dismissAlerts();
        // The page cannot know whether the desk took the order before the break. Sending it again
        // on the next visit could place it twice, so the count has to stay at 1.
        EXPECT_EQ(requestsOf({ 500, c.sub }).size(), 1u) << c.name;
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(FundHoldingsOrderTest, ScreenshotsOfTheThreePages)
{
    auto redeem = showRedeem();
    harness.screenshot("fund-redemption-page");
    stack()->popToRootViewControllerAnimated(false);
    auto exchange = showExchange();
    // Fills in the target's name through the lookup, so that the picture shows a completed form.
    typeInto(*exchange->newFundCode(), "000001");
    settle();
    harness.screenshot("fund-conversion-page");
    stack()->popToRootViewControllerAnimated(false);
    auto dividend = showDividend();
    // Without this visit the picture would show the placeholder and no fund.
    dividend->makeRequest();
    settle();
    harness.screenshot("fund-dividend-page");
}

TEST_F(FundHoldingsOrderTest, TheDayOrdersAndFrozenSharesOutliveARestart)
{
    auto page = showRedeem();
    page->redeemNum()->setText("20");
    tapIn(*page->view(), "确 定");
    answerSheet("确定");
    dismissAlerts();
    ASSERT_EQ(desk().orders().size(), 1u);

    // Stands for the desk after a restart: a new object on the same accounts, book and market,
    // which gets the orders from the saved state alone.
    SimFundDesk restarted(accounts(), sim().tradeBook(), sim().market());
    ASSERT_TRUE(restarted.setState(desk().state()));
    ASSERT_EQ(restarted.orders().size(), 1u);
    EXPECT_EQ(restarted.orders()[0].function, 36);
    EXPECT_EQ(restarted.orders()[0].code, "160105");
    EXPECT_DOUBLE_EQ(restarted.orders()[0].amount, 20);
    // A desk written before it kept orders still reads.
    Value older = desk().state();
    ASSERT_TRUE(older.dictionaryValue());
    older.dictionaryValue()->remove("order");
    // The restarted desk still holds the order read above, so the empty list also proves that
    // setState replaces the orders and does not keep old ones when the entry is absent.
    ASSERT_TRUE(restarted.setState(older));
    EXPECT_TRUE(restarted.orders().empty());

    // The book keeps the frozen shares and the dividend method.
    SimTradeBook book(accounts(), sim().market());
    ASSERT_TRUE(book.setState(sim().tradeBook().state()));
    // Record 0 is 160105, the fund the page showed when 20 shares were redeemed.
    EXPECT_DOUBLE_EQ(book.withAccount(false, [](SimTradeBook::Account& a) { return a.funds.at(0).frozen; }), 20);
}
