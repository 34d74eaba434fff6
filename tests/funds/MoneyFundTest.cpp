// The money-fund screen against the simulator: its six tabs and what they ask, the three order forms
// (information, funds and order texts whole, the account of the fund's market, the quantity rule, the
// form emptied by an accepted order only, "error_info" against the success texts, the refusals that send
// nothing), the cancel list with one sheet per ticked order, today's orders without their code fields,
// the history's dates and its date panel holding the screen still, the unopened combined query by its page
// word, and the deferred time-out notice.
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIDatePicker.h"
#include "tests/funds/ExchangeFundFixture.h"
#include "trade/Funds/RMQTCurrencyEntrustQueryViewController.h"
#include "trade/Funds/RMQTCurrencyFundViewController.h"
#include "trade/Funds/RMQTEtfTradeQueryController.h"
#include "trade/Funds/RMQTEtfTradeWithdrawControllerViewController.h"
#include "trade/kit/KAVHistoryViewController.h"
#include "uikit/KAVDateView.h"
#include "uikit/RMQTCustomLabel.h"

#include <algorithm>
#include <regex>

namespace {

// Drives the money-fund screen by taps, typed text and drags, then compares three things: the
// request data that went out, the alerts shown, and the orders left on the simulated desk. The
// helpers open the screen by its name, reach one of its forms, put orders straight on the desk,
// and build the order text a form is expected to send. State runs through a test in sequence:
// subFunctions() hands back the function numbers asked since its last call and empties that
// record, so a bare call sets a fresh starting point. Alerts are dismissed before the next step
// for the same reason.
class MoneyFundTest : public ExchangeFundFixture {
protected:
    std::shared_ptr<RMQTCurrencyFundViewController> openScreen()
    {
        return openByName<RMQTCurrencyFundViewController>("RMQTCurrencyFundViewController");
    }
    // Shows the tab first, then casts its page. The result is null when the page is not an order
    // form, so callers pass 0 to 2; the list tabs hold other controllers.
    std::shared_ptr<RMQTEtfTradeController> form(RMQTCurrencyFundViewController& screen, int tab)
    {
        tapTab(*screen.hub(), tab);
        return std::dynamic_pointer_cast<RMQTEtfTradeController>(screen.page(tab));
    }
    // A money-fund order of today on the desk, as the forms place them; its number.
    std::string placeMoneyOrder(int function, const std::string& code, double units)
    {
        // Goes to the desk directly, so the list tests start with an order but without any order
        // request in the record.
        SimFundDesk::Order order;
        order.function = function;
        order.code = code;
        // The code must be one the desk knows: name and market are read through the lookup's
        // result without a check.
        order.name = desk().exchangeFund(code)->name;
        order.amount = units;
        order.date = SimTradeBook::today();
        // Six digits with no separators. The lists are expected to turn such a time into hh:mm:ss,
        // which the list test checks in both places.
        order.time = "093000";
        order.market = desk().exchangeFund(code)->market;
        return desk().addOrder(order);
    }
    std::string orderText(int function, const std::string& code, const std::string& market, const std::string& secuid, const std::string& units)
    {
        // Function 900 alone carries entrust_prop, straight after the prefix. Market and account
        // each go twice under different keys: for 511990 both market and exchange_type are 1, and
        // both secuid and stock_account are A123456789.
        return prefix(function) + (function == 900 ? "&entrust_prop=3" : "") + "&tc_service=300&tc_isunicode=1&fundid=" + fundid
            + "&password=" + accounts().normalPassword + "&stock_code=" + code + "&market=" + market + "&secuid=" + secuid + "&stock_account=" + secuid
            + "&entrust_amount=" + units + "&exchange_type=" + market;
    }
};

}

// One screen serves all three passes, so each form is also checked after another form has already
// sent an order from the same screen.
TEST_F(MoneyFundTest, EachFormLooksUpTheFundTakesTheMarketsMainAccountAndSendsItsOrderWhole)
{
    struct Case {
        int tab;
        const char* code;
        const char* market;
        const char* secuid;
        // Runs opposite to the market in these rows: the two funds of market 1 expect 0, the fund
        // of market 0 expects 1.
        const char* hbjjsh;
        int function;
        const char* confirmation;
        const char* success;
    };
    const Case cases[] = {
        { 0, "519899", "1", "A123456789", "0", 900, "认购数量：300\n", "认购已提交，请在当日委托中查询！" },
        { 1, "511990", "1", "A123456789", "0", 200, "申购数量：300\n", "申购已提交，请在当日委托中查询！" },
        { 2, "159001", "0", "0012345678", "1", 201, "赎回份额：300\n", "赎回已提交，请在当日委托中查询！" },
    };
    auto screen = openScreen();
    for (auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto page = form(*screen, c.tab);
        ASSERT_TRUE(page);
        // Drops what building the screen, the previous pass and the tab tap asked, so the next two
        // checks see the typing alone.
        subFunctions();
        // Five digits ask nothing; the sixth asks the information, then the funds.
        typeInto(*page->stockCode(), std::string(c.code).substr(0, 5));
        EXPECT_TRUE(subFunctions().empty());
        typeInto(*page->stockCode(), c.code);
        expectRequest({ 500, 4 }, prefix(4) + "&stkcode=" + c.code + "&hbjjsh=" + c.hbjjsh + "&creditflag=5");
        expectRequest({ 500, 2 }, "tc_mfuncno=500&tc_sfuncno=2" + session());
        // The exact list proves both the order, information before funds, and that neither was
        // asked twice. The two checks above look at the content of each request but not at how
        // many there were.
        EXPECT_EQ(subFunctions(), (std::vector<int> { 4, 2 }));
        EXPECT_EQ(page->fundNameLabel()->text(), desk().exchangeFund(c.code)->name);
        // This text is already in request form; its two values are the ones expected again in the
        // order sent below.
        EXPECT_EQ(page->gdhCode(), std::string("market=") + c.market + "&secuid=" + c.secuid);
        // The label is a leading space, the market's name and the account with nothing between
        // them, as in " 上海A股A123456789". The market is turned into a std::string so that the text
        // is compared and not the pointer.
        EXPECT_EQ(page->gdhLabel()->text(), std::string(" ") + (c.market == std::string("1") ? "上海A股" : "深圳A股") + c.secuid);
        EXPECT_TRUE(page->availableFund()->text().ends_with(" 元")) << page->availableFund()->text();

        // The confirmation sheet is still open when its text is returned; the order goes out only
        // after the tap on 确定 that follows.
        EXPECT_EQ(fillAndConfirm(*page, c.code, "300"), std::string("请确认您的操作\n货币基金：") + desk().exchangeFund(c.code)->name + "\n基金代码："
            + c.code + "\n" + c.confirmation);
        // Once the order is accepted the form is empty; the account stays.
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        // The answer arrives later than the tap, so the run continues until its notice is up;
        // reading the alerts at once could find none.
        ASSERT_TRUE(harness.runUntil([&] { return !alerts().empty(); }));
        EXPECT_EQ(alerts(), std::vector<std::string> { c.success });
        EXPECT_TRUE(page->stockCode()->text().empty());
        EXPECT_TRUE(page->volume()->text().empty());
        EXPECT_TRUE(page->fundNameLabel()->text().empty());
        EXPECT_FALSE(page->gdhLabel()->text().empty());
        harness.dismissAlerts();
        expectRequest({ 500, c.function }, orderText(c.function, c.code, c.market, c.secuid, "300"));
        // Orders pile up on the desk over the three passes, so the newest one, at the back,
        // belongs to this case. The emptiness check must come first, because back() on an empty
        // vector is undefined.
        auto orders = desk().orders();
        ASSERT_FALSE(orders.empty());
        EXPECT_EQ(orders.back().function, c.function);
        EXPECT_EQ(orders.back().code, c.code);
    }
    harness.screenshot("money-fund-redemption");
}

// The accepted form is one or more digits, optionally followed by a point and one or two digits:
// 12.5 and 12.55 pass, while "12." and 12.555 do not. Zero passes too, so this rule sets no lower
// bound. The blanks before and after 12 show that a match inside a longer text is not enough.
TEST_F(MoneyFundTest, TheQuantityMustMatchItsPatternWhole)
{
    struct Case {
        const char* text;
        bool passes;
    };
    for (auto& c : { Case { "0", true }, Case { "12", true }, Case { "12.5", true }, Case { "12.", false }, Case { ".5", false },
             Case { " 12", false }, Case { "12 ", false }, Case { "", false }, Case { "1.2.3", false }, Case { "1e3", false },
             Case { "12.55", true }, Case { "12.555", false } })
        EXPECT_EQ(RMQTEtfTradeController::isValidQuantity(c.text), c.passes) << "'" << c.text << "'";
}

// The form checks the code, then the quantity, then the account, and stops at the first that
// fails. Each step fills in just enough to get past the check before it, so the steps cannot be
// reordered.
TEST_F(MoneyFundTest, BadInputGivesItsMessageAndSendsNothing)
{
    auto screen = openScreen();
    auto page = form(*screen, 1);
    subFunctions();
    // No code: the code is asked for before the quantity is looked at.
    tapIn(*page->contentView, "确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { RMQTEtfTradeController::kEnterCode });
    harness.dismissAlerts();
    // A code, no quantity (the number pad types digits only; the pattern's other refusals are above).
    typeInto(*page->stockCode(), "51199");
    closeNumberPad();
    tapIn(*page->contentView, "确定");
    // Five digits count as an entered code here but are too short to start the information lookup.
    // A full code would name an account and hide the third refusal.
    EXPECT_EQ(alerts(), std::vector<std::string> { "申购数量输入错误" });
    harness.dismissAlerts();
    // A good quantity, but no information answer has named the account and none was picked.
    typeInto(*page->volume(), "100");
    closeNumberPad();
    tapIn(*page->contentView, "确定");
    EXPECT_EQ(alerts(), std::vector<std::string> { RMQTEtfTradeController::kNoAccount });
    harness.dismissAlerts();
    // Looks behind the dismissed notice: no confirmation sheet may be waiting there.
    EXPECT_FALSE(harness.alertTexts());
    // Covers all three attempts at once, as nothing has emptied the record since the start of the
    // test.
    EXPECT_TRUE(subFunctions().empty());
    EXPECT_EQ(page->volume()->text(), "100");
}

TEST_F(MoneyFundTest, TheAnswerSaysWhatTheServerSays)
{
    auto screen = openScreen();
    auto page = form(*screen, 1);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string shown;
    };
    // Both faults are bound to 500/200, the order itself, so the lookups made while the code is
    // typed still get normal answers and the form can reach its confirmation.
    const Case cases[] = {
        { "error_info", [&] { KAVParamter::shareParamter().setString("135790", "tradepassword"); }, SimTradeAccounts::kWrongPassword },
        { "error set", [&] { sim().addFault(SimFault::errorSet("系统繁忙", 1, SimFunction(500, 200))); }, "系统繁忙" },
        { "no record set", [&] { sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction(500, 200))); }, RMQTEtfTradeController::kOddAnswer },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before arrange(): the first case leaves a wrong password behind, which would
        // otherwise decide the outcome of the later cases too.
        KAVParamter::shareParamter().setString(accounts().normalPassword, "tradepassword");
        c.arrange();
        fillAndConfirm(*page, "511990", "100");
        ASSERT_TRUE(harness.tapAlertButton("确定"));
        settle();
        EXPECT_EQ(alerts(), std::vector<std::string> { c.shown });
        harness.dismissAlerts();
        // Not taken (or not known to be): the form keeps what the user typed, for correcting.
        EXPECT_EQ(page->stockCode()->text(), "511990");
        EXPECT_EQ(page->volume()->text(), "100");
        EXPECT_FALSE(page->fundNameLabel()->text().empty());
    }
    // Checked over all three cases, including the reply without a record set, where the form
    // cannot tell whether the order was taken.
    EXPECT_TRUE(desk().orders().empty());
}

TEST_F(MoneyFundTest, WithoutAMainAccountInTheFundsMarketThePickedAccountStays)
{
    // The Shanghai account is no main account here.
    auto set = textSet({ { "market", "市场代码" }, { "~market", "交易市场" }, { "secuid", "股东代码" }, { "fundid", "资金账号" }, { "main_flag", "主账号标志" } },
        { { "0", "深圳A股", "0012345678", fundid, "1" }, { "1", "上海A股", "A123456789", fundid, "0" } });
    // Replaces the account table before the screen opens, since the form already shows the main
    // account from it when its tab appears. Only the Shenzhen row has main_flag 1.
    KAVParamter::shareParamter().setObject(KAVTCRS::buildMuTableTCRSWithData(set.bytes()).at(0), "tradeUserTCRS");
    auto screen = openScreen();
    auto page = form(*screen, 1);
    EXPECT_EQ(page->gdhLabel()->text(), " 深圳A股0012345678");
    page->showUserAccountList(nullptr);
    harness.wait(0.5);
    // Picks the second row, the Shanghai account, by hand, so that the next lookup has something
    // to replace.
    pickInSlot(*page, 1, 1);
    EXPECT_EQ(page->gdhCode(), "market=1&secuid=A123456789");
    // A fund of market 0 has a main account, 0012345678, and that one overrides the pick made by
    // hand.
    typeInto(*page->stockCode(), "159001");
    EXPECT_EQ(page->gdhCode(), "market=0&secuid=0012345678");
    // This fund is of market 1, whose only account has main_flag 0, so the lookup finds nothing to
    // put in. What stays is the account standing at that moment, from the lookup before, and not
    // the earlier Shanghai pick.
    typeInto(*page->stockCode(), "511990");
    EXPECT_EQ(page->gdhCode(), "market=0&secuid=0012345678");
    EXPECT_EQ(page->gdhLabel()->text(), " 深圳A股0012345678");
}

// Runs the same expectations twice on a fresh screen, once by tapping tabs and once by swiping, so
// both ways of reaching a page must trigger the same requests.
TEST_F(MoneyFundTest, ListTabsAskEachTimeFormsNeverAndSwipesDoTheSame)
{
    // Indexed by tab. Tabs 3 and 4 ask the same function and differ only in parameters, which the
    // next test checks.
    const std::vector<std::vector<int>> byTab { {}, {}, {}, { 203 }, { 203 }, { 204 } };
    for (bool swipe : { false, true }) {
        subFunctions();
        auto screen = openScreen();
        // Building the screen loads the cancel list once.
        EXPECT_EQ(subFunctions(), std::vector<int> { 203 });
        // A new screen already stands on page 0 and a swipe moves one page on, so swiping begins
        // with page 1; tapping can also hit tab 0 itself.
        for (int tab = swipe ? 1 : 0; tab < RMQTCurrencyFundViewController::kPageCount; ++tab) {
            if (swipe)
                harness.dragBy(*screen->hub()->pageArea(), -200, 0);
            else
                tapTab(*screen->hub(), tab);
            settle();
            harness.dismissAlerts();
            EXPECT_EQ(screen->hub()->currentPage(), tab);
            // The highlight is checked apart from the page number, because a swipe has to move the
            // tab strip as well as the page.
            EXPECT_EQ(highlightedHubTab(*screen->hub()), tab);
            EXPECT_EQ(subFunctions(), byTab[tab]) << (swipe ? "swipe " : "tab ") << tab;
        }
        // The tab already shown asks again.
        tapTab(*screen->hub(), 5);
        // Both rounds end on page 5, so this tap falls on the tab already shown and must still ask
        // once.
        EXPECT_EQ(subFunctions(), std::vector<int> { 204 });
        stack()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(MoneyFundTest, TheListsSendTheirLinksWithTheirOwnParametersAndDates)
{
    placeMoneyOrder(200, "511990", 1000);
    auto screen = openScreen();
    // No tab has been tapped yet: this is the request the cancel list makes while the screen is
    // being built.
    expectRequest({ 500, 203 }, "tc_mfuncno=500&tc_sfuncno=203" + session() + "&query_kind=1&query_type=0");
    tapTab(*screen->hub(), 4);
    expectRequest({ 500, 203 }, "tc_mfuncno=500&tc_sfuncno=203" + session());
    // Looks at the latest 203 by itself, since the missing query_kind is what sets today's orders
    // apart from the cancel list's request.
    EXPECT_FALSE(requestsOf({ 500, 203 }).back().parameters.contains("query_kind"));
    // Today's orders never show the code fields, whatever the server sends.
    auto today = std::dynamic_pointer_cast<RMQTCurrencyEntrustQueryViewController>(screen->page(4));
    ASSERT_TRUE(today);
    auto shown = titles(*today);
    EXPECT_EQ(today->tableView()->rows(), 1);
    for (const char* hidden : { "状态代码", "委托方式", "委托类别", "买卖标志", "市场代码", "定位串" })
        EXPECT_EQ(std::count(shown.begin(), shown.end(), hidden), 0) << hidden;
    // Makes sure the hiding does not take neighbouring columns along, and that none of these is
    // doubled.
    for (const char* kept : { "委托状态", "基金名称", "委托份额" })
        EXPECT_EQ(std::count(shown.begin(), shown.end(), kept), 1) << kept;
    harness.screenshot("money-fund-today");

    tapTab(*screen->hub(), 5);
    auto history = std::dynamic_pointer_cast<KAVHistoryViewController>(screen->page(5));
    ASSERT_TRUE(history);
    // Turns the date shown on a button into the form sent: 2025/12/20 becomes 20251220.
    auto compact = [](std::string date) {
        std::erase(date, '/');
        return date;
    };
    // The start date goes out twice, as strdate and again as begin_date; the stop date goes once.
    // The dates are read from the screen, so the test does not depend on the default range.
    expectRequest({ 500, 204 }, "tc_mfuncno=500&tc_sfuncno=204" + session() + "&strdate=" + compact(history->startDateText()) + "&enddate="
        + compact(history->stopDateText()) + "&begin_date=" + compact(history->startDateText()));
    EXPECT_EQ(history->tableView()->rows(), 1);

    // The order's time reads the same hh:mm:ss in both lists (the server sends it as six digits).
    auto timeIn = [](const auto& screen) {
        auto shown = titles(screen);
        // Skips the first title, which heads the fixed left column that cellText does not count.
        // Hence the minus one below: a title at position 3 is cell column 2.
        auto column = std::find(shown.begin() + 1, shown.end(), "委托时间");
        return column == shown.end() ? std::string("no time column") : screen.tableView()->cellText(0, int(column - shown.begin()) - 1);
    };
    const std::string time = timeIn(*today);
    // The whole text has to match, so an unconverted 093000 or the "no time column" fallback fails
    // here and is printed.
    EXPECT_TRUE(std::regex_match(time, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << time;
    EXPECT_EQ(timeIn(*history), time);
}

// The orders are placed as first, second, third and listed newest first, so the sheets come up as
// third, second, first. Declining one sheet and confirming two shows that a refusal skips its own
// order without ending the run.
TEST_F(MoneyFundTest, TickedOrdersAreAskedOneSheetAtATimeAndCancelledInTurn)
{
    const std::string first = placeMoneyOrder(200, "511990", 1000);
    const std::string second = placeMoneyOrder(201, "159001", 500);
    const std::string third = placeMoneyOrder(200, "511990", 200);
    auto screen = openScreen();
    tapTab(*screen->hub(), 3);
    auto list = std::dynamic_pointer_cast<RMQTEtfTradeWithdrawControllerViewController>(screen->page(3));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->rows(), 3);
    // Every field but the last two, under "全选".
    auto shown = titles(*list);
    EXPECT_EQ(shown.front(), "全选");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "市场代码") + std::count(shown.begin(), shown.end(), "定位串"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "股东代码"), 1);
    harness.screenshot("money-fund-cancel-list");

    // Nothing ticked.
    subFunctions();
    ASSERT_TRUE(press(*list->cancelButton()));
    settle();
    EXPECT_EQ(alerts(), std::vector<std::string> { CancelRunner::kNothingTicked });
    harness.dismissAlerts();

    // All ticked: newest first, as the list shows them. The first sheet is declined, the others confirmed.
    auto corner = list->tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag);
    ASSERT_TRUE(corner);
    // The corner cell ticks every row at once; the three sheets that follow depend on it.
    harness.tap(*corner);
    settle();
    ASSERT_TRUE(press(*list->cancelButton()));
    settle();
    // The money an order holds: its units at the fund's net value.
    auto sheet = [&](const std::string& number, const std::string& code, double units) {
        // Worked out anew at each call from the units and the fund's net value at the clock's
        // present time, so no amount is fixed in the test.
        const std::string balance = SimTextSet::money(units * desk().netValueOf(code, Clock::current().now()));
        return "请仔细确定撤单信息：\n基金代码：" + desk().exchangeFund(code)->name + "(" + code + ")\n委托金额：" + balance + "\n委托单号：" + number;
    };
    // The alert may be absent, so its presence is asserted before the title is read through it; a
    // missing sheet then fails the test and does not read through nothing.
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, sheet(third, "511990", 200));
    ASSERT_TRUE(harness.tapAlertButton("取消"));
    settle();
    // Nothing has emptied the record since before the press with no ticks, so this covers that
    // press, the ticking and the declined sheet together.
    EXPECT_EQ(subFunctions(), std::vector<int> {});
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, sheet(second, "159001", 500));
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    // That order's own cancel went, and only after its answer does the next sheet show.
    expectRequest({ 500, 202 }, prefix(202) + "&entrust_no=" + second + "&stock_code=159001");
    EXPECT_EQ(subFunctions(), std::vector<int> { 202 });
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, sheet(first, "511990", 1000));
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    expectRequest({ 500, 202 }, prefix(202) + "&entrust_no=" + first + "&stock_code=511990");
    // The run ends in a single notice, even though two cancels were accepted.
    EXPECT_EQ(alerts(), std::vector<std::string> { RMQTEtfTradeWithdrawControllerViewController::kSubmitted });
    harness.dismissAlerts();
    // Fetched after the last cancel, so the flags read below are the final ones. The lookup
    // dereferences its result unchecked and must be given a number placed above.
    auto orders = desk().orders();
    auto cancelled = [&](const std::string& number) {
        return std::find_if(orders.begin(), orders.end(), [&](auto& o) { return o.serialNo == number; })->cancelled;
    };
    EXPECT_TRUE(cancelled(first));
    EXPECT_TRUE(cancelled(second));
    EXPECT_FALSE(cancelled(third));
    // The grid stays empty until the tab is shown again, which lists what is left.
    EXPECT_EQ(list->tableView()->rows(), 0);
    // Holds just the last cancel: no 203 followed it, which shows that the list was emptied
    // without being asked for again.
    EXPECT_EQ(subFunctions(), std::vector<int> { 202 });
    tapTab(*screen->hub(), 3);
    // The one row left is the third order, whose sheet was declined.
    EXPECT_EQ(list->tableView()->rows(), 1);
}

TEST_F(MoneyFundTest, ACancelListRowWithoutASixCharacterCodeIsRefused)
{
    // Scripted before the screen opens, because building it already loads the cancel list. The
    // row's code, 5119, has four characters, and the row gives no values for the last two fields.
    script(203, [] {
        return std::vector<RecordSetWriter> { textSet({ { "entrust_no", "委托编号" }, { "stock_code", "基金代码" }, { "stock_name", "基金名称" },
                                                          { "market", "市场代码" }, { "poststr", "定位串" } },
            { { "30001", "5119", "短代码" } }) };
    });
    auto screen = openScreen();
    auto list = std::dynamic_pointer_cast<RMQTEtfTradeWithdrawControllerViewController>(screen->page(3));
    tapTab(*screen->hub(), 3);
    // The short code does not keep the row out of the list; the refusal comes only when it is to
    // be cancelled.
    ASSERT_EQ(list->tableView()->rows(), 1);
    harness.tap(*list->tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag));
    settle();
    subFunctions();
    ASSERT_TRUE(press(*list->cancelButton()));
    settle();
    // A different notice from the one for no ticks at all: a row was ticked, but none of the
    // ticked rows can be used.
    EXPECT_EQ(alerts(), std::vector<std::string> { CancelRunner::kNoChosenRecord });
    harness.dismissAlerts();
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_TRUE(subFunctions().empty());
}

TEST_F(MoneyFundTest, TheCombinedQueryAsksByItsPageWord)
{
    placeMoneyOrder(200, "511990", 1000);
    struct Case {
        const char* link;
        std::string tail;
    };
    // The word before the question mark picks the tail: one gives query_kind 0, the next gives 1,
    // and an unknown word adds nothing. The part after it is the same in all three links.
    for (auto& c : { Case { "etf_hbjjwt?tc_mfuncno=500&tc_sfuncno=203", "&query_kind=0&query_type=0" },
             Case { "etf_hbjjcd?tc_mfuncno=500&tc_sfuncno=203", "&query_kind=1&query_type=0" }, Case { "other?tc_mfuncno=500&tc_sfuncno=203", "" } }) {
        SCOPED_TRACE(c.link);
        subFunctions();
        auto query = open<RMQTEtfTradeQueryController>(c.link);
        // The closing "&" pins the end of the tail: a longer query_type value would fail, and for
        // the unknown word the session must be followed directly by the next parameter.
        EXPECT_TRUE(lastDataOf({ 500, 203 }).starts_with(normalSession + c.tail + "&")) << lastDataOf({ 500, 203 });
        EXPECT_EQ(subFunctions(), std::vector<int> { 203 });
        EXPECT_EQ(query->tableView()->rows(), 1);
        EXPECT_FALSE(query->cancelButton());
    }
    // The cancellable list cancels a double-tapped row as the cancel list does.
    stack()->popViewControllerAnimated(false);
    settle();
    // Three queries were opened on top of each other; with the last popped, the one for etf_hbjjcd
    // is on top.
    auto cancellable = dynamic_cast<RMQTEtfTradeQueryController*>(harness.topScreen());
    ASSERT_TRUE(cancellable);
    cancellable->doubleClickAtIndex(*cancellable->tableView(), 0);
    ASSERT_TRUE(harness.alertTexts());
    // Checks the opening words only; the full text of such a sheet is compared in the cancel list
    // test.
    EXPECT_TRUE(harness.alertTexts()->title.starts_with("请仔细确定撤单信息：\n"));
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    settle();
    EXPECT_EQ(alerts(), std::vector<std::string> { RMQTEtfTradeWithdrawControllerViewController::kSubmitted });
    harness.dismissAlerts();

    // The history waits for its date sheet.
    subFunctions();
    auto history = open<RMQTEtfTradeQueryController>("etf_hbjjhist?tc_mfuncno=500&tc_sfuncno=204");
    ASSERT_TRUE(history->dateView());
    EXPECT_TRUE(history->dateView()->superview());
    EXPECT_TRUE(subFunctions().empty());
    // Accepts the sheet with the dates it came with; the request must carry exactly the text
    // getDate() gives.
    history->dateView()->onOK();
    settle();
    EXPECT_TRUE(lastDataOf({ 500, 204 }).starts_with(normalSession + "&" + history->dateView()->getDate())) << lastDataOf({ 500, 204 });
    EXPECT_EQ(subFunctions(), std::vector<int> { 204 });
}

TEST_F(MoneyFundTest, ATimeOutNotedElsewhereIsShownOnceShortlyAfterComingBack)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setBool(true, "trade_time_out");
    openScreen();
    // The note is cleared as soon as the screen opens, before the delayed notice is looked for, so
    // a later opening would not find it again.
    EXPECT_FALSE(settings.getBoolForKey("trade_time_out"));
    // Counts the labels carrying this exact text over the whole view tree, so a notice put up
    // twice would show as 2.
    auto notices = [&] {
        auto labels = harness.findViews<UILabel>();
        return std::count_if(labels.begin(), labels.end(), [](auto& label) { return label->text() == "您已经30分钟未操作，请重新登录!"; });
    };
    harness.wait(0.3);
    EXPECT_EQ(notices(), 1);
}

// The history's start date panel stands above its date strip and holds the whole screen still: 止, 查询, the
// list, the tabs and the back button take no tap, a sideways drag over the panel turns no page, and all but
// the panel is dimmed. The panel's own 确 定 sets the date, and then the strip queries as before.
TEST_F(MoneyFundTest, TheHistorysDatePanelHoldsTheScreenStill)
{
    placeMoneyOrder(200, "511990", 1000);
    auto screen = openScreen();
    tapTab(*screen->hub(), 5);
    auto history = std::dynamic_pointer_cast<KAVHistoryViewController>(screen->page(5));
    ASSERT_TRUE(history);
    EXPECT_EQ(history->tableView()->rows(), 1);
    subFunctions();
    // Taken before the panel opens, as the reference for the dimming check.
    auto before = ScreenRenderer::render();
    // The resting offset of page 5, which both drags below must leave unchanged.
    const CGPoint pageAt = screen->hub()->pageArea()->contentOffset();

    ASSERT_TRUE(harness.tap(*history->startButton()));
    harness.wait(0.5);
    auto panel = history->pullDownPanel(1);
    ASSERT_TRUE(panel && AppHarness::isOnScreen(*panel));
    const CGRect shown = AppHarness::shownPart(*panel, panel->bounds());
    // It stands above the strip.
    EXPECT_LE(CGRectGetMaxY(shown), AppHarness::shownPart(*history->dateBar(), history->dateBar()->bounds()).origin.y);
    harness.screenshot("money-fund-history-date-panel");

    auto back = screen->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(back && back->customView());
    // The points are taken in screen coordinates so that one list serves both the dimming check
    // and the taps. The check in the next loop makes sure none of them lies on the panel itself.
    const std::vector<std::pair<const char*, CGPoint>> outside {
        { "止", AppHarness::screenCentre(*history->stopButton()) },
        { "查询", AppHarness::screenCentre(*history->queryButton()) },
        { "始", AppHarness::screenCentre(*history->startButton()) },
        { "the list", CGPointMake(160, 150) },
        { "the tabs", CGPointMake(60, 85) },
        { "back", AppHarness::screenCentre(*back->customView()) },
    };
    auto after = ScreenRenderer::render();
    // Adds up the three colour channels, giving 0 to 765. The picture has two pixels to a point,
    // hence the doubling. A white spot at 765 must drop below 745 to count as dimmed.
    auto brightness = [](const CGContext& shot, CGPoint p) {
        RGBA8 c = shot.pixel(int(p.x * 2), int(p.y * 2));
        return int(c.r) + c.g + c.b;
    };
    for (auto& [where, point] : outside) {
        ASSERT_FALSE(CGRectContainsPoint(shown, point)) << where;
        EXPECT_LT(brightness(*after, point), brightness(*before, point) - 20) << where << " is not dimmed";
    }
    // A loop of its own, after the dimming check. After each tap the panel must still be open, so
    // tapping outside does not close it either.
    for (auto& [where, point] : outside) {
        harness.tapAt(point);
        settle();
        EXPECT_TRUE(subFunctions().empty()) << where;
        EXPECT_FALSE(history->pullDownPanel(2)) << where;
        EXPECT_EQ(stack()->topViewController(), screen) << where;
        EXPECT_EQ(screen->hub()->currentPage(), 5) << where;
        EXPECT_FALSE(panel->isHidden()) << where;
    }
    // A sideways drag over the panel, either way, leaves the page where it is.
    for (double dx : { 250.0, -250.0 }) {
        // Both drags span the middle of the screen: 250 runs from x 35 to 285, and -250 from 285
        // back to 35. The height is 25 points above the panel's lower edge.
        const CGPoint from = CGPointMake(160 - dx / 2, CGRectGetMaxY(shown) - 25);
        harness.drag(from, CGPointMake(from.x + dx, from.y));
        // Gives a page turn time to finish, so the offset compared is a resting one.
        harness.wait(1);
        EXPECT_EQ(screen->hub()->pageArea()->contentOffset(), pageAt) << dx;
        EXPECT_FALSE(panel->isHidden()) << dx;
    }

    history->datePicker(1)->setDate(*NSDateFormatter("yyyy/MM/dd").dateFromString("2025/12/20"));
    // This caption has a space in it, unlike the 确定 of the alerts.
    auto ok = harness.findButton("确 定");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(harness.tap(*ok));
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(history->startButton()->currentTitle(), "2025/12/20");
    ASSERT_TRUE(harness.tap(*history->queryButton()));
    settle();
    EXPECT_NE(lastTradeData().find("&strdate=20251220&"), std::string::npos) << lastTradeData();
    // One request in all since the taps: setting the date asked nothing, and only 查询 did.
    EXPECT_EQ(subFunctions(), std::vector<int> { 204 });
    EXPECT_EQ(history->tableView()->rows(), 1);
}
