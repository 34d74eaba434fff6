// The initial pledge form filled in: the stock chain (lookup, available quantity, trial calculation) after
// a typed code or a finder pick, the account taken by the stock's market, the quantity clamp, the checks
// before the confirmation, the order and its reset, and the "完成" key.
#include "tests/pledge/PledgeFixture.h"

#include "market/RMQTStockFinderViewController.h"
#include "network/KAVStock.h"
#include "platform/foundation/ManualClock.h"

#include <cmath>
#include "platform/foundation/NSTimeZone.h"
#include "platform/ui/UIScrollView.h"
#include "trade/kit/NewShareFormParts.h"
#include "uikit/KAVKeyboardDoneKey.h"

namespace {

using PledgeFormTest = PledgeFixture;

TEST_F(PledgeFormTest, TypedCodeRunsTheChainAndTheTrialWaitsForEveryInput)
{
    auto screen = openReadyFinance();
    const auto stock = held("1");
    // Five digits are not yet a code; settle() gives a lookup sent too early the time to show up
    // in the list of requests.
    typeInto(*screen->codeField(), stock.code.substr(0, 5));
    settle();
    EXPECT_TRUE(takeRequests().empty());

    // The sixth digit: the lookup, then the available quantity; no quantity yet, so no trial calculation.
    harness.typeText(stock.code.substr(5));
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 4, 3 }));
    // The lookup goes by the fund account, while the quantity request goes by market; "1" is
    // Shanghai, the market held() was asked for.
    EXPECT_TRUE(sentPairs(sent[0].second, "&fundid=" + accounts().normalAccount + "&stkcode=" + stock.code));
    EXPECT_TRUE(sentPairs(sent[1].second, "&exchange_type=1&stock_code=" + stock.code));
    // The sixth digit closes the keyboard by itself, as no done key has been tapped up to here.
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    auto name = sim().tradeBook().stockOfCode(stock.code)->name;
    EXPECT_EQ(screen->valueLabel(1002)->text(), " " + name);
    // The last Shanghai account takes the stock.
    EXPECT_EQ(screen->accountLabel()->text(), " 上海B股9012345678");
    EXPECT_EQ(screen->valueLabel(1004)->text(), " " + std::to_string(sim().tradeBook().sellable(false, stock.code)));
    EXPECT_TRUE(screen->ifRequestSEC());

    // The quantity completes the inputs: its closing keyboard sends the trial calculation.
    typeInto(*screen->quantityField(), "500");
    tapDone();
    sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 412 }));
    // The trial joins what the chain has gathered: the account chosen by market, the code, the
    // funder, the typed quantity and the 14-day term.
    EXPECT_TRUE(sentPairs(sent[0].second, "&stock_account=9012345678&stock_code=" + stock.code + "&funder_no=F001&entrust_amount=500"
            "&srp_kind_days=14&srp_kind=1&action_in=1"));
    const double price = sim().tradeBook().stockOfCode(stock.code)->price;
    EXPECT_EQ(screen->valueLabel(1009)->text(), "0.50");
    // The amount is price times quantity times the 0.50 ratio, cut down to the cent and never
    // rounded up: a price of 12.35 gives 12.35 * 500 * 0.5 = 3087.50.
    EXPECT_EQ(screen->valueLabel(1010)->text(), SimTextSet::money(std::floor(price * 500 * 0.5 * 100) / 100));
    EXPECT_EQ(screen->valueLabel(1011)->text(), "14");
    EXPECT_EQ(screen->valueLabel(1012)->text(), "6.50");
    EXPECT_EQ(screen->backDate(), SimTradeBook::today(-14));

    // Every later choice asks again: a term from the pull-down.
    choose(*screen->dateButton(), 3, 3, [&] { return screen->listPicker(3); });
    settle();
    sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 412 }));
    // The closing ampersand matters: without it a term such as 70 would match as well.
    EXPECT_NE(sent[0].second.find("&srp_kind_days=7&"), std::string::npos);
    EXPECT_EQ(screen->valueLabel(1011)->text(), "7");
}

TEST_F(PledgeFormTest, FinderPickRunsTheSameChain)
{
    auto screen = openReadyFinance();
    const auto stock = held("0");
    screen->showSearchController(nullptr);
    harness.wait(1);
    auto* finder = dynamic_cast<RMQTStockFinderViewController*>(harness.topScreen());
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder->title(), "股票查询");
    auto pick = std::make_shared<KAVStock>();
    pick->setCode(stock.code);
    pick->setMarketID(1);
    // Calling selectStock() stands in for a tap on a row of the finder. The form must then be on
    // top again and fill in the code itself, since the pick brings no more than a code and a
    // market id.
    screen->selectStock(pick);
    settle();
    EXPECT_EQ(harness.topScreen(), screen.get());
    EXPECT_EQ(screen->codeField()->text(), stock.code);
    // No quantity has been entered, so the chain stops after these two requests, as it does for a
    // typed code.
    EXPECT_EQ(subs(takeRequests()), (std::vector<int> { 4, 3 }));
    EXPECT_EQ(screen->accountLabel()->text(), " 深圳B股2012345678");
    EXPECT_EQ(screen->valueLabel(1004)->text(), " " + std::to_string(sim().tradeBook().sellable(false, stock.code)));
}

TEST_F(PledgeFormTest, AccountFollowsTheStocksMarketAndFallsBackToTheFirst)
{
    const auto all = accounts().normalShareholders;
    struct Case {
        const char* name;
        std::vector<SimTradeAccounts::Shareholder> rows;
        const char* market;
        std::string expected;
    };
    // The fallback works the other way round from a match: with a match the last account wins,
    // without one the first does. In the third row market "0" fits neither account, so all[1], the
    // Shanghai A-share one, is shown.
    const std::vector<Case> cases {
        // The last account of the market wins: the B-share account follows the A-share one.
        { "Shenzhen, last of two", all, "0", " 深圳B股2012345678" },
        { "Shanghai, last of two", all, "1", " 上海B股9012345678" },
        { "no Shenzhen account", { all[1], all[3] }, "0", " 上海A股A123456789" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The accounts are replaced before the form opens, so each pass starts from the rows of
        // its own case.
        keepShareholders(c.rows);
        auto screen = openReadyFinance();
        typeInto(*screen->codeField(), held(c.market).code);
        settle();
        EXPECT_EQ(screen->accountLabel()->text(), c.expected);
        // Leaves the form, so that the next pass opens a new one and does not stack it on a used
        // one.
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PledgeFormTest, QuantityAboveTheAvailableIsClamped)
{
    auto screen = openReadyFinance();
    const auto stock = held("0");
    typeInto(*screen->codeField(), stock.code);
    settle();
    // Drops the lookup and quantity requests, so the check at the end sees only what the quantity
    // field causes.
    takeRequests();
    // One share over what the holding has available is the smallest quantity that must be cut
    // back.
    typeInto(*screen->quantityField(), std::to_string(stock.enable + 1));
    tapDone();
    EXPECT_EQ(screen->quantityField()->text(), std::to_string(sim().tradeBook().sellable(false, stock.code)));
    EXPECT_EQ(alertTitle(), RMQTFinanceViewController::kOverQuantity);
    // Nothing else happens: no trial calculation on the clamped text.
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(PledgeFormTest, ChecksBeforeTheConfirmationInOrderAndNothingSent)
{
    auto screen = openReadyFinance();
    const auto stock = held("0");
    struct Case {
        const char* name;
        bool stock;
        std::string quantity;
        std::string amount;
        const char* message;
    };
    // Each row spoils a single input and keeps the others valid, so the message shows which check
    // spoke. "000" is not empty but counts as zero, and 0.0000001 is above zero but still too
    // small to be an amount.
    const std::vector<Case> cases {
        { "no stock", false, "100", "1000", RMQTFinanceViewController::kNoStock },
        { "no quantity", true, "", "1000", RMQTFinanceViewController::kNoQuantity },
        { "zero quantity", true, "000", "1000", RMQTFinanceViewController::kNoQuantity },
        { "no amount", true, "100", "", RMQTFinanceViewController::kNoAmount },
        { "zero amount", true, "100", "0", RMQTFinanceViewController::kNoAmount },
        { "amount below a millionth", true, "100", "0.0000001", RMQTFinanceViewController::kNoAmount },
        // Pasted text is no number: refused as an empty amount, never sent.
        { "amount with a pair", true, "100", "5&srp_agent_flag=0", RMQTFinanceViewController::kNoAmount },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the stock chosen by the row before; otherwise it would carry over into the next
        // case.
        screen->resetInputValueFinancel();
        if (c.stock) {
            screen->selectStock(std::make_shared<KAVStock>(stock.code, "", 1, 0));
            settle();
        }
        // Setting the text directly skips the filter that typing goes through, so the check on
        // submit has to deal with text such as "5&srp_agent_flag=0" by itself.
        screen->quantityField()->setText(c.quantity);
        screen->amountField()->setText(c.amount);
        // Choosing the stock has sent requests of its own; they are dropped here so that the later
        // check speaks for the submit alone.
        takeRequests();
        ASSERT_TRUE(tapSubmit(*screen));
        harness.runUntilIdle();
        EXPECT_EQ(alertTitle(), c.message);
        dismissAlerts();
        settle();
        EXPECT_TRUE(takeRequests().empty());
        // A refused submit leaves the typed amount in place for the user to correct.
        EXPECT_EQ(screen->amountField()->text(), c.amount);
    }
}

TEST_F(PledgeFormTest, CodeAndQuantityTakeDigitsOnly)
{
    auto screen = openReadyFinance();
    typeInto(*screen->codeField(), "60");
    // "&" and "=" separate the pairs of a request, so letting them into a field could change what
    // is sent.
    harness.typeWithDesktopKeys("x&=");
    EXPECT_EQ(screen->codeField()->text(), "60");
    tapDone();
    dismissAlerts();
    typeInto(*screen->quantityField(), "12");
    // Characters are filtered one by one: of "a&=3" only the 3 gets through, which makes 12 into
    // 123.
    harness.typeWithDesktopKeys("a&=3");
    EXPECT_EQ(screen->quantityField()->text(), "123");
}

TEST_F(PledgeFormTest, OrderCarriesTheDayAndTheAgentFlagThenResets)
{
    // 12:15 on 5 December 2015 in China.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneForSecondsFromGMT(8 * 3600));
    // The value is 04:15 UTC, and the zone of eight hours set above makes it 12:15, hence the
    // entrust_date of 20151205 in the order. The clock is set before the form opens.
    harness.clock().setNow(1449288900.0);
    auto screen = openReadyFinance();
    const auto stock = held("0");
    fillForm(*screen, stock.code, "400", "1000");
    ASSERT_FALSE(screen->backDate().empty());
    // Kept now, because the reset after a successful order empties the date before the request is
    // compared.
    const std::string back = screen->backDate();
    // The box unticked: the order still asks for the agent's repurchase.
    ASSERT_TRUE(tapInForm(*screen->scrollView(), *screen->checkButton()));
    EXPECT_FALSE(screen->isChecked());
    takeRequests();

    ASSERT_TRUE(tapSubmit(*screen));
    harness.runUntilIdle();
    ASSERT_EQ(alertTitle(), "提示信息");
    EXPECT_EQ(alertMessage(), "您是否要提交此股票质押初始交易申请？");
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 402 }));
    // The Shenzhen stock brings the Shenzhen account and funder F002, where the Shanghai stock of
    // the first test had F001. The joined contract number is empty because this order opens a
    // pledge; an additional pledge sends the number of the contract it adds to.
    EXPECT_TRUE(sentPairs(sent[0].second, "&exchange_type=1&srp_kind=1&stock_account=2012345678&stock_code=" + stock.code
            + "&funder_no=F002&entrust_amount=400&entrust_balance=1000&date_back=" + back
            + "&entrust_date=20151205&srp_agent_flag=1&srp_kind_days=14&join_contract_id="));

    // The contract number is made up by the simulated server, so the expected alert is built from
    // the contract it recorded.
    auto contracts = sim().pledge().contracts();
    ASSERT_EQ(contracts.size(), 1u);
    EXPECT_EQ(alertTitle(), "融资提交成功，合同号为：" + contracts[0].id + "，\n请进入当日委托进行查询");
    dismissAlerts();
    // The form is empty again, the box ticked, and nothing further is asked.
    EXPECT_EQ(screen->codeField()->text(), "");
    EXPECT_EQ(screen->quantityField()->text(), "");
    EXPECT_EQ(screen->valueLabel(1002)->text(), "");
    EXPECT_EQ(screen->valueLabel(1010)->text(), "");
    EXPECT_TRUE(screen->backDate().empty());
    EXPECT_TRUE(screen->isChecked());
    settle();
    EXPECT_TRUE(takeRequests().empty());
    // The pledged shares are no longer available.
    screen->selectStock(std::make_shared<KAVStock>(stock.code, "", 1, 0));
    settle();
    // stock is a copy taken before the order, so its count is still the old one: with 1000
    // available before, the label must now show 600.
    EXPECT_EQ(screen->valueLabel(1004)->text(), " " + std::to_string(stock.enable - 400));
    // The default zone belongs to the whole process and would carry over into later tests, so the
    // local one is put back.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::localTimeZone());
}

TEST_F(PledgeFormTest, RefusedOrderShowsTheServersMessageAndKeepsTheForm)
{
    auto screen = openReadyFinance();
    const auto stock = held("0");
    // The amount is a valid number, so the form's own checks let it pass and the refusal comes
    // from the server after the confirmation.
    fillForm(*screen, stock.code, "100", "99999999");
    ASSERT_TRUE(tapSubmit(*screen));
    harness.runUntilIdle();
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(alertTitle(), SimPledge::kOverBalance);
    // Only an accepted order resets the form; after a refusal the code stays, so the user can
    // change the amount and submit again.
    EXPECT_EQ(screen->codeField()->text(), stock.code);
    EXPECT_TRUE(sim().pledge().contracts().empty());
}

TEST_F(PledgeFormTest, DoneKeyOverTheNumberPadAndTheLift)
{
    auto screen = openReadyFinance();
    // The resting position, taken before any keyboard is up; the later positions are measured
    // against it.
    const double top = screen->view()->frame().origin.y;
    typeInto(*screen->codeField(), "1");
    // The key comes 0.2 s after the keyboard.
    EXPECT_FALSE(screen->keys()->doneKey() && screen->keys()->doneKey()->isShown());
    harness.wait(0.3);
    ASSERT_TRUE(screen->keys()->doneKey());
    EXPECT_TRUE(screen->keys()->doneKey()->isShown());
    EXPECT_EQ(screen->view()->frame().origin.y, top);

    // The quantity lifts the form by 80 points; the amount's decimal pad has no key.
    harness.tap(*screen->quantityField());
    harness.wait(0.3);
    // The lift is relative to the resting position: a top of 64 would become -16.
    EXPECT_EQ(screen->view()->frame().origin.y, top - 80);
    EXPECT_TRUE(screen->keys()->doneKey()->isShown());
    harness.tap(*screen->amountField());
    harness.wait(0.3);
    EXPECT_FALSE(screen->keys()->doneKey()->isShown());
    // Moving from one lifted field to another must not add up: the form stays 80 points above its
    // resting place, not 160.
    EXPECT_EQ(screen->view()->frame().origin.y, top - 80);

    // A tap on the form ends editing and the form comes back down.
    tapFormBackground(*screen->scrollView());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    EXPECT_EQ(screen->view()->frame().origin.y, top);
}

}
