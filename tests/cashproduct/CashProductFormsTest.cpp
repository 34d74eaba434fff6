// The cash product's four form tabs inside the container, against the simulator over loopback: each step's
// request read back whole, the fields its answer fills, the list rules, the amount rule, the trigger status,
// the confirmations, the reserved withdrawals and their cancel runs, and the separate cancel list.
#include "platform/foundation/NSDate.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextField.h"
#include "network/KAVScreenRegistry.h"
#include "sim/SimParameters.h"
#include "tests/cashproduct/CashProductFixture.h"
#include "trade/CashProduct/RMQTLCCPEndViewController.h"
#include "trade/CashProduct/RMQTLCCPGetCancelViewController.h"
#include "trade/CashProduct/RMQTLCCPModifyViewController.h"
#include "trade/CashProduct/RMQTLCCPRegisterViewController.h"
#include "trade/CashProduct/RMQTLCCPYuYueViewController.h"
#include "uikit/RMQTTableView.h"

namespace {

// Runs against a container that openTab pushes with the wanted tab in front. Request checks depend
// on the simulator's log: requestsOf only reads it, while functions() empties it, so a test that
// needs whole requests reads them before it calls functions().
class CashProductFormsTest : public CashProductFixture {
protected:
    // The simulator files products, registrations and reservations under this account, so tests
    // seed and read back the product's state with it.
    std::string account() { return accounts().normalAccount; }

    // Empties the log before opening, so what the log holds afterwards comes from the opening
    // itself. A call pushes a new container and replaces m_container; pages fetched earlier belong
    // to the older container. Gives null when the container fails to open or the tab's page is not
    // a Page, hence the callers' ASSERT_TRUE.
    template <typename Page> std::shared_ptr<Page> openTab(int tab)
    {
        sim().clearRequests();
        m_container = openContainer(tab);
        settleChain();
        return m_container ? std::dynamic_pointer_cast<Page>(m_container->page(tab)) : nullptr;
    }
    // Only the requests of the tab's own chain: the other pages' first ones are replaced.
    std::vector<SimRequest> last(int sub)
    {
        // Oldest first, so callers take back() for the newest request. That needs at least one
        // request in the log, which openTab's own requests provide.
        auto found = requestsOf(500, sub);
        return found;
    }
    // Rows count from 0. In a grid that allows several choices, a second tap on a chosen row drops
    // it again. A failed ASSERT in here ends only this helper, and the test itself goes on.
    void tapGridRow(RMQTTableView& grid, int row)
    {
        ASSERT_LT(row, grid.rows());
        ASSERT_TRUE(harness.tap(*grid.showRow(row).title));
        settleChain();
    }
    // Settles after the tap, so the answers and the requests they lead to are in before the caller
    // looks. A button that opens a confirmation sends its request only once that is answered.
    void tapButton(UIView& button)
    {
        ASSERT_TRUE(harness.tap(button));
        settleChain();
    }
    // The front alert's title, then closed with its first button.
    std::string takeAlert()
    {
        // Without an alert the result is an empty string, so a comparison with the expected title
        // fails instead of passing unnoticed. Only the title is returned; a test that needs the
        // message reads harness.alertTexts() before closing the alert.
        auto texts = harness.alertTexts();
        if (!texts)
            return {};
        std::string title = texts->title;
        EXPECT_TRUE(harness.tapAlertButton(texts->buttons.empty() ? "确定" : texts->buttons.front()));
        settleChain();
        return title;
    }
    std::string gridTitles(RMQTTableView& grid)
    {
        // The first column's title is kept apart from the others, so an index into titleArray is
        // one less than the position in this joined text. In "产品名称|产品代码|产品类型" the product type
        // stands third but has index 1.
        std::string joined = grid.titleName();
        for (auto& title : grid.titleArray())
            joined += "|" + title;
        return joined;
    }

    // Keeps the container of the latest openTab within reach, for its tab bar and its other pages.
    // It is null when the opening failed.
    std::shared_ptr<RMQTVBQContentViewController> m_container;
};

}

TEST_F(CashProductFormsTest, TheAmountRuleTakesWholeNumbersWithAnOptionalFraction)
{
    struct Case {
        const char* text;
        bool accepted;
    };
    // Accepted are digits, optionally followed by a point with digits on both sides. No sign,
    // blank or second point passes. The "1&a=2" case matters because the amount becomes a value in
    // a request text whose pairs are joined by "&", where it would read as a further pair.
    for (const Case& c : { Case { "0", true }, Case { "12", true }, Case { "12.5", true }, Case { "", false }, Case { ".5", false },
             Case { "12.", false }, Case { "1.2.3", false }, Case { "1 2", false }, Case { " 12", false }, Case { "-1", false },
             Case { "1&a=2", false } })
        EXPECT_EQ(LCCPFormPage::isAcceptedAmount(std::string(c.text)), c.accepted) << c.text;
    // A field without any text is refused just like one with an empty text.
    EXPECT_FALSE(LCCPFormPage::isAcceptedAmount(std::nullopt));
}

TEST_F(CashProductFormsTest, TheChargeTypeShowsItsName)
{
    // Known codes get their name behind the number. An unknown number such as "7" is shown as it
    // came, while a text that is no number, such as "x", reads as code 0.
    for (auto [value, shown] : std::vector<std::pair<std::string, std::string>> {
             { "0", "0-前端收费" }, { "1", "1-后端收费" }, { "2", "2-混合方式" }, { "7", "7" }, { "x", "0-前端收费" } })
        EXPECT_EQ(LCCPFormPage::chargeTypeText(value), shown) << value;
}

TEST_F(CashProductFormsTest, RegistrationListsOnlyTheProductsRowsAndRegistersTheChosenOne)
{
    auto page = openTab<RMQTLCCPRegisterViewController>(1);
    ASSERT_TRUE(page);
    // The chain: the list, the first row's cash, then its share.
    ASSERT_FALSE(last(312).empty());
    // The page adds the session after the function pairs and then its own arguments. expectWhole
    // compares this order too, so moving a pair in the page's request text fails here.
    expectWhole(last(312).back(), "tc_mfuncno=500&tc_sfuncno=312&" + session() + "&request_num=0&position_str=0&ofund_type=m");
    expectWhole(last(2).back(), "tc_mfuncno=500&tc_sfuncno=2&" + session());
    expectWhole(last(311).back(), "tc_mfuncno=500&tc_sfuncno=311&" + session() + "&fund_company=98&fund_code=970188");
    auto& grid = *page->tableView();
    // The other kind's row is gone, "状态" is no column, name and code changed places, the charge named.
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(gridTitles(grid), "产品名称|产品代码|产品类型|收费方式|登记公司代码|登记公司");
    // The data behind the grid counts the same two rows as the grid, so the row left out is
    // missing from both and row numbers fit either one.
    EXPECT_EQ(page->listData()->rowsAffected(), 2);
    EXPECT_EQ(page->codeField()->text(), "970188");
    EXPECT_EQ(page->companyField()->text(), "深市TA");
    EXPECT_EQ(page->cashField()->text(), "125680.50");
    EXPECT_EQ(page->shareField()->text(), "25000.00");
    // The grid ends at the screen's bottom, so a long list scrolls every row into view.
    const CGRect onScreen = grid.convertRectToView(grid.bounds(), nullptr);
    EXPECT_EQ(onScreen.origin.y + onScreen.size.height, UIScreen::mainScreen().bounds().size.height);

    // The second row chosen: its code and company, its cash and share again.
    sim().clearRequests();
    // Row 1 is the second product, 970189. The expected functions show that choosing a row asks
    // cash and share again but leaves the list (500/312) alone.
    tapGridRow(grid, 1);
    EXPECT_EQ(page->codeField()->text(), "970189");
    // Reading the functions also empties the log. The empty check after "取消" therefore covers
    // everything from here on: the refused amount as well as the confirmation turned down.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/2", "500/311" }));
    EXPECT_EQ(page->shareField()->text(), "0.00");

    // A bad amount is told and nothing goes out; "取消" sends nothing; "确定" registers.
    typeInto(*page->amountField(), "12.");
    tapButton(*page->actionButton());
    EXPECT_EQ(takeAlert(), "认购金额输入错误");
    typeInto(*page->amountField(), "300.5");
    tapButton(*page->actionButton());
    auto confirm = harness.alertTexts();
    ASSERT_TRUE(confirm);
    // The leading spaces belong to the title and are compared with it. The modification tab asks
    // with the same words without them.
    EXPECT_EQ(confirm->title, "              请确认以下信息");
    EXPECT_EQ(confirm->message, "产品代码:970189\n产品名称:Ostrel证券QuillonFenwood保证金现金管理集合\n保留金额:300.5");
    answerSheet("取消");
    EXPECT_TRUE(functions().empty());
    tapButton(*page->actionButton());
    answerSheet("确定");
    settleChain();
    // Looked at through requestsOf, which leaves the log as it is. The functions() call at the end
    // of the test still has to find this one 500/305.
    ASSERT_EQ(requestsOf(500, 305).size(), 1u);
    expectWhole(requestsOf(500, 305)[0],
        "tc_mfuncno=500&tc_sfuncno=305&" + session() + "&fund_company=98&fund_code=970189&ofcash_status=0&ofcash_balance=300.5");
    auto notice = harness.alertTexts();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "系统提示");
    // rfind with position 0 can match only at the very start, so this tests for a beginning. The
    // rest of the serial number is left open.
    EXPECT_EQ(notice->message.rfind("请求已提交，流水号：7", 0), 0u) << notice->message;
    answerSheet("确定");
    // One registration is there from the start and the new one joins it.
    EXPECT_EQ(product().registrations(account()).size(), 2u);
    // The list is not asked again after a registration.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/305" }));
    harness.screenshot("cashproduct-register");
}

TEST_F(CashProductFormsTest, RegistrationWithoutProductRowsStillAsksCashAndShareForTheFundCode)
{
    // The only product offered is one the list leaves out, so the grid is empty. The form must
    // then fall back on the product's own fund code and company instead of a row's, and still ask
    // for cash and share.
    product().setProducts(account(), { { "1", "160105", "澄岚积极配置", "1", "01", "澄岚基金", "0" } });
    auto page = openTab<RMQTLCCPRegisterViewController>(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->tableView()->rows(), 0);
    EXPECT_EQ(page->codeField()->text(), "970188");
    EXPECT_EQ(page->companyField()->text(), "深市TA");
    expectWhole(last(311).back(), "tc_mfuncno=500&tc_sfuncno=311&" + session() + "&fund_company=98&fund_code=970188");
    EXPECT_EQ(page->shareField()->text(), "25000.00");
}

TEST_F(CashProductFormsTest, FailedRepliesAreToldAndTheStepStays)
{
    auto page = openTab<RMQTLCCPEndViewController>(3);
    ASSERT_TRUE(page);
    // The single row seen here is the baseline: after the failed reload below the grid must still
    // show it.
    ASSERT_EQ(page->tableView()->rows(), 1);
    // An error set for the list of the next visit: the message, the old grid, nothing more sent; then an
    // answer that cannot be read: "数据解析错误!".
    sim().addFault(SimFault::errorSet("柜台忙", 1, SimFunction(500, 304)));
    sim().clearRequests();
    // Tapping the tab that is already in front counts as a new visit and asks for the list again.
    // A tab's view tag is kFirstTabTag plus the tab's number, here 3.
    ASSERT_TRUE(harness.tap(*m_container->hub()->tabBar()->viewWithTag(RMQTSubMenuView::kFirstTabTag + 3)));
    settleChain();
    EXPECT_EQ(takeAlert(), "柜台忙");
    // Only the list request is in the log: a failed step does not go on to the share (500/311) and
    // the cash (500/2).
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/304" }));
    EXPECT_EQ(page->tableView()->rows(), 1);
    // From here the handler answers the list request itself, with a body that cannot be decoded as
    // a reply. This takes another path than the error set above, which decodes well and carries
    // its own message.
    sim().setHandler(500, 304, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes { 7, 7, 7 };
        return reply;
    });
    ASSERT_TRUE(harness.tap(*m_container->hub()->tabBar()->viewWithTag(RMQTSubMenuView::kFirstTabTag + 3)));
    settleChain();
    EXPECT_EQ(takeAlert(), "数据解析错误!");
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/304" }));
}

TEST_F(CashProductFormsTest, ModificationFollowsTheRowOrThePickersConfirmAndReloadsAfterAChange)
{
    // A row holds code, company code, status, balance and date. The first row starts at status 1,
    // so that a change to 0 can be seen at the counter; the second has 5, which the picker does
    // not offer.
    product().setRegistrations(account(), { { "970188", "98", "1", "1000.00", "20260105" }, { "970189", "98", "5", "200.00", "20260106" } });
    auto page = openTab<RMQTLCCPModifyViewController>(2);
    ASSERT_TRUE(page);
    expectWhole(last(304).back(), "tc_mfuncno=500&tc_sfuncno=304&" + session());
    expectWhole(last(311).back(), "tc_mfuncno=500&tc_sfuncno=311&" + session() + "&fund_company=98&fund_code=970188");
    expectWhole(last(2).back(), "tc_mfuncno=500&tc_sfuncno=2&" + session());
    EXPECT_EQ(page->tableView()->rows(), 2);
    // Every described column, in reply order; the product flag renames the account column.
    EXPECT_EQ(gridTitles(*page->tableView()), "产品代码|产品名称|股东账号|登记公司代码|触发状态|保留金额|登记日期");
    EXPECT_EQ(page->codeField()->text(), "970188");
    EXPECT_EQ(page->statusText(), "停止");
    // The picker's index equals the status code: 0 is "正常" and 1 is "停止". The index chosen is what
    // later travels as ofcash_status.
    EXPECT_EQ(page->selectedStatusIndex(), 1);
    EXPECT_EQ(page->shareField()->text(), "25000.00");
    EXPECT_EQ(page->cashField()->text(), "125680.50");

    // A row whose status is neither 0 nor 1 leaves the status as it was.
    tapGridRow(*page->tableView(), 1);
    // The code follows the tapped row although its status 5 does not reach the status box. The
    // test then goes back to row 0, whose status 1 gives "停止" again.
    EXPECT_EQ(page->codeField()->text(), "970189");
    EXPECT_EQ(page->statusText(), "停止");
    tapGridRow(*page->tableView(), 0);

    // The wheel alone, or the panel's cancel, change nothing; its confirm does.
    tapButton(*page->statusBox().button);
    ASSERT_TRUE(page->statusPicker());
    page->statusPicker()->selectRow(0, 0, false);
    // Buttons in a pull-down's panel are tagged with the pull-down's number times 1000 plus a
    // fixed part. For pull-down 1 that gives 1039 for cancel and 1040 for confirm.
    ASSERT_TRUE(harness.tap(*page->pullDownPanel(1)->viewWithTag(1 * 1000 + 39)));
    harness.runUntilIdle();
    EXPECT_EQ(page->statusText(), "停止");
    EXPECT_EQ(page->selectedStatusIndex(), 1);
    tapButton(*page->statusBox().button);
    page->statusPicker()->selectRow(0, 0, false);
    ASSERT_TRUE(harness.tap(*page->pullDownPanel(1)->viewWithTag(1 * 1000 + 40)));
    harness.runUntilIdle();
    EXPECT_EQ(page->statusText(), "正常");

    typeInto(*page->amountField(), "800");
    sim().clearRequests();
    tapButton(*page->actionButton());
    auto confirm = harness.alertTexts();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title, "请确认以下信息");
    EXPECT_EQ(confirm->message, "产品代码:970188\n产品名称:Ostrel证券QuillonFenwood保证金现金管理集合\n保留金额:800");
    answerSheet("确定");
    settleChain();
    ASSERT_EQ(requestsOf(500, 306).size(), 1u);
    // ofcash_status=0 comes from the picker, not from the row, which still had 1. The code and
    // company come from the chosen row and the balance is sent as typed.
    expectWhole(requestsOf(500, 306)[0],
        "tc_mfuncno=500&tc_sfuncno=306&" + session() + "&fund_company=98&fund_code=970188&ofcash_status=0&ofcash_balance=800");
    EXPECT_EQ(takeAlert(), "系统提示");
    // The list comes again and its first row, now changed, is chosen.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/306", "500/304", "500/311", "500/2" }));
    EXPECT_EQ(product().registrations(account())[0].status, "0");
    // The counter keeps money with two decimals, so the typed 800 reads back as 800.00.
    EXPECT_EQ(product().registrations(account())[0].balance, "800.00");
    harness.screenshot("cashproduct-modify");
}

TEST_F(CashProductFormsTest, ModificationOfAnEmptyListSendsNothing)
{
    product().setRegistrations(account(), {});
    auto page = openTab<RMQTLCCPModifyViewController>(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->codeField()->text(), "");
    // The fund code appears only as the placeholder; the field's text stays empty. With no row
    // chosen there is no registration to change.
    EXPECT_EQ(page->codeField()->placeholder(), "970188");
    EXPECT_TRUE(requestsOf(500, 311).empty());
    // The amount is a valid one, so the silence after the press below is due to the empty list and
    // not to the amount rule.
    typeInto(*page->amountField(), "5");
    sim().clearRequests();
    tapButton(*page->actionButton());
    EXPECT_FALSE(harness.alertTexts());
    EXPECT_TRUE(functions().empty());
}

TEST_F(CashProductFormsTest, TerminationEndsTheChosenRowAtOnce)
{
    product().setRegistrations(account(), { { "970188", "98", "0", "1000.00", "20260105" } });
    auto page = openTab<RMQTLCCPEndViewController>(3);
    ASSERT_TRUE(page);
    expectWhole(last(304).back(), "tc_mfuncno=500&tc_sfuncno=304&" + session());
    expectWhole(last(311).back(), "tc_mfuncno=500&tc_sfuncno=311&" + session() + "&fund_company=98&fund_code=970188");
    EXPECT_EQ(page->companyField()->text(), "深市TA");
    EXPECT_EQ(page->cashField()->text(), "125680.50");
    EXPECT_EQ(page->shareField()->text(), "25000.00");
    harness.screenshot("cashproduct-end");
    sim().clearRequests();
    tapButton(*page->actionButton());
    ASSERT_EQ(requestsOf(500, 307).size(), 1u);
    // The request goes out on the button press alone, with no confirmation in between. It sends
    // status 1 although the row has 0, and the row's own balance 1000.00, since nothing is typed
    // for it.
    expectWhole(requestsOf(500, 307)[0],
        "tc_mfuncno=500&tc_sfuncno=307&" + session() + "&fund_company=98&fund_code=970188&ofcash_status=1&ofcash_balance=1000.00");
    // Here the notice with the serial number is the alert's title. Registration puts the same text
    // into the message, under the title "系统提示".
    EXPECT_EQ(takeAlert().rfind("请求已提交，流水号：7", 0), 0u);
    EXPECT_TRUE(product().registrations(account()).empty());
    // Not reloaded; the next visit shows the list as it stands.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/307" }));
}

TEST_F(CashProductFormsTest, AReservationDefaultsToTomorrowAndReloadsTheList)
{
    product().setReservations(account(), {});
    auto page = openTab<RMQTLCCPYuYueViewController>(4);
    ASSERT_TRUE(page);
    // This request carries its own pairs before the session, unlike the lists of the other tabs,
    // and expectWhole holds it to that order.
    expectWhole(last(309).back(), "tc_mfuncno=500&tc_sfuncno=309&fundreserve_type=0&position=poststr&" + session());
    expectWhole(last(311).back(), "tc_mfuncno=500&tc_sfuncno=311&" + session() + "&fund_company=98&fund_code=970188");
    EXPECT_EQ(page->shareField()->text(), "25000.00");
    // Made with the page's own formatter from now plus 86400 seconds, which is one day, so the
    // expected text has the same date format as the field.
    const std::string tomorrow = RMQTLCCPYuYueViewController::stringFromDateNew(NSDate::dateWithTimeIntervalSinceNow(86400));
    EXPECT_EQ(page->dateField()->text(), tomorrow);

    typeInto(*page->amountField(), "1.2.3");
    tapButton(*page->actionButton());
    EXPECT_EQ(takeAlert(), "认购金额输入错误");
    typeInto(*page->amountField(), "2000");
    sim().clearRequests();
    tapButton(*page->actionButton());
    auto confirm = harness.alertTexts();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title, "理财产品取款");
    EXPECT_EQ(confirm->message, "请确认一下信息\n产品代码：970188\n产品名称：Ostrel证券QuillonFenwood保证金现金管理集合\n保留额度：2000\n保留期限至："
            + tomorrow + "\n");
    answerSheet("确定");

    settleChain();
    ASSERT_EQ(requestsOf(500, 308).size(), 1u);
    // The request names no fund: it carries the money type, the reservation type, the amount and
    // the date until which the amount is reserved.
    expectWhole(requestsOf(500, 308)[0],
        "tc_mfuncno=500&tc_sfuncno=308&" + session() + "&money_type=0&fundreserve_type=0&reserve_balance=2000&valid_date=" + tomorrow);
    EXPECT_EQ(takeAlert().rfind("请求已提交，流水号：7", 0), 0u);
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/308", "500/309", "500/311" }));
    EXPECT_EQ(page->tableView()->rows(), 1);
    // The reserved amount leaves the available share at once: 25000.00 less 2000 gives 23000.00.
    EXPECT_EQ(page->shareField()->text(), "23000.00");
    // A reservation taken leaves the amount and the date as they were typed and chosen.
    EXPECT_EQ(page->amountField()->text(), "2000");
    EXPECT_EQ(page->dateField()->text(), tomorrow);
    // The position field is never a column.
    for (auto& title : page->tableView()->titleArray())
        EXPECT_NE(title, "定位串");
}

TEST_F(CashProductFormsTest, TheOrderTabListsTheReservationsJustTakenAndTellsAnEmptyList)
{
    product().setReservations(account(), {});
    auto page = openTab<RMQTLCCPYuYueViewController>(4);
    ASSERT_TRUE(page);
    auto& tabs = *m_container->hub()->tabBar();
    auto showOrders = [&] {
        ASSERT_TRUE(press(*tabs.viewWithTag(RMQTSubMenuView::kFirstTabTag + 5)));
        settleChain();
    };
    // The order tab's grid is taken once and used over several visits, so it must stay the same
    // object when the tab is shown again and its rows are replaced.
    auto& orders = *m_container->lcwtController()->tableView();
    // Nothing ordered yet: the list says so for a moment and shows no rows.
    ASSERT_TRUE(press(*tabs.viewWithTag(RMQTSubMenuView::kFirstTabTag + 5)));
    // The tab was pressed directly and not through showOrders, because settleChain runs long
    // enough for the short message to vanish. Waiting for the reply and another 0.2 seconds
    // catches it while it is on screen.
    harness.waitForReplies();
    harness.wait(0.2);
    EXPECT_TRUE(harness.findLabel("没有相关记录!"));
    settleChain();
    EXPECT_FALSE(harness.findLabel("没有相关记录!"));
    EXPECT_EQ(orders.rows(), 0);

    // Two reservations through the form, each answered with its serial number.
    ASSERT_TRUE(press(*tabs.viewWithTag(RMQTSubMenuView::kFirstTabTag + 4)));
    settleChain();
    for (const char* amount : { "3000", "1500" }) {
        typeInto(*page->amountField(), amount);
        tapButton(*page->actionButton());
        answerSheet("确定");
        settleChain();
        EXPECT_EQ(takeAlert().rfind("请求已提交，流水号：", 0), 0u) << amount;
    }
    // The serial numbers are given out by the simulator, so the expected ones are read from it and
    // not written out.
    auto taken = product().reservations(account());
    ASSERT_EQ(taken.size(), 2u);

    sim().clearRequests();
    showOrders();
    ASSERT_EQ(requestsOf(500, 47).size(), 1u);
    ASSERT_EQ(orders.rows(), 2);
    EXPECT_EQ(orders.titleName(), "委托日期");
    const auto& titles = orders.titleArray();
    for (const char* title : { "委托编号", "业务名称", "委托金额", "委托状态" })
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    // Expects a title that is in the grid: for one that is missing, the search ends past the last
    // column. The loop above reports missing titles first.
    auto column = [&](const char* title) {
        return orders.columnTexts(static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin()));
    };
    EXPECT_EQ(column("委托编号"), (std::vector<std::string> { taken[0].serialNo, taken[1].serialNo }));
    EXPECT_EQ(column("业务名称"), (std::vector<std::string> { "预约取款", "预约取款" }));
    EXPECT_EQ(column("委托金额"), (std::vector<std::string> { "3000.00", "1500.00" }));
    harness.screenshot("cashproduct-orders-reservations");
}

// A reservation typed on the form fills every column of the order tab with its own value.
TEST_F(CashProductFormsTest, TheOrderTabShowsEveryColumnOfAReservation)
{
    product().setReservations(account(), {});
    auto page = openTab<RMQTLCCPYuYueViewController>(4);
    ASSERT_TRUE(page);
    typeInto(*page->amountField(), "1000");
    tapButton(*page->actionButton());
    answerSheet("确定");
    settleChain();
    EXPECT_EQ(takeAlert().rfind("请求已提交，流水号：", 0), 0u);
    EXPECT_EQ(page->shareField()->text(), "24000.00");
    auto taken = product().reservations(account());
    ASSERT_EQ(taken.size(), 1u);

    auto& tabs = *m_container->hub()->tabBar();
    ASSERT_TRUE(press(*tabs.viewWithTag(RMQTSubMenuView::kFirstTabTag + 5)));
    settleChain();
    auto& orders = *m_container->lcwtController()->tableView();
    ASSERT_EQ(orders.rows(), 1);
    const auto& titles = orders.titleArray();
    // Looks a value up by its column title in row 0, so the order of the columns does not matter.
    // A missing column gives "(no column)", which shows up in the failed comparison.
    auto cell = [&](const std::string& title) {
        auto found = std::find(titles.begin(), titles.end(), title);
        return found == titles.end() ? std::string("(no column)") : orders.columnTexts(static_cast<int>(found - titles.begin())).at(0);
    };
    const std::string secuid = sim().tradeBook().shareholderOf(false, "0");
    // The expected time is cut from this text in three pairs, so its length is checked first. For
    // example, 093000 would be shown as 09:30:00.
    ASSERT_EQ(taken[0].initTime.size(), 6u);
    const std::string& time = taken[0].initTime;
    for (auto& [title, value] : std::vector<std::pair<std::string, std::string>> {
             { "委托时间", time.substr(0, 2) + ":" + time.substr(2, 2) + ":" + time.substr(4, 2) }, { "委托编号", taken[0].serialNo },
             { "业务名称", "预约取款" }, { "委托金额", "1000.00" }, { "委托份额", "1000.00" }, { "交易市场", "深A" }, { "股东代码", secuid },
             { "申请编号", "A" + taken[0].initDate + taken[0].serialNo } })
        EXPECT_EQ(cell(title), value) << title;
    // Goes over the columns not compared above as well and asks only that they hold something.
    // titleArray leaves out the first column, the order date, so that one is not covered here.
    for (size_t column = 0; column < titles.size(); ++column)
        EXPECT_FALSE(orders.columnTexts(static_cast<int>(column)).at(0).empty()) << titles[column];
    harness.screenshot("cashproduct-orders-every-column");
}

// An amount beyond what the counter keeps is refused with its reason and changes nothing; one it keeps is
// listed to the cent as typed.
TEST_F(CashProductFormsTest, ARetainedAmountIsListedAsTypedOrRefused)
{
    const std::string tooLong = "123456789012345678901234";
    // Its 19 significant digits are more than a double can hold. At this size neighbouring doubles
    // lie 2 apart, so a way through a double would turn the value into 12345678901234568. Only an
    // amount handled as text or exact decimal comes back to the cent.
    const std::string exact = "12345678901234567.89";
    // Reads the kept amounts from a newly opened modification tab, so they come from the counter
    // and not from a form's memory. Since this puts another container on top, a form fetched
    // before the call has to be opened again before the next submit.
    auto retained = [&] {
        auto modification = openTab<RMQTLCCPModifyViewController>(2);
        EXPECT_TRUE(modification);
        std::vector<std::string> rows;
        if (!modification)
            return rows;
        const auto& titles = modification->tableView()->titleArray();
        const int column = static_cast<int>(std::find(titles.begin(), titles.end(), "保留金额") - titles.begin());
        return modification->tableView()->columnTexts(column);
    };
    // Types, confirms and returns the title of the alert that follows: "系统提示" when the counter
    // takes the amount, its reason when it refuses. The check of the field's text makes sure that
    // the field itself does not shorten a long amount.
    auto submit = [&](LCCPFormPage& page, const std::string& amount) {
        typeInto(*page.amountField(), amount);
        EXPECT_EQ(page.amountField()->text(), amount);
        tapButton(*page.actionButton());
        answerSheet("确定");
        settleChain();
        return takeAlert();
    };
    auto registration = openTab<RMQTLCCPRegisterViewController>(1);
    ASSERT_TRUE(registration);
    // The second product is chosen, so a registration that goes through adds a second row beside
    // the one already kept.
    tapGridRow(*registration->tableView(), 1);
    EXPECT_EQ(submit(*registration, tooLong), SimParameters::kAmountBeyondLimit);
    EXPECT_EQ(retained(), (std::vector<std::string> { "1000.00" }));

    registration = openTab<RMQTLCCPRegisterViewController>(1);
    ASSERT_TRUE(registration);
    tapGridRow(*registration->tableView(), 1);
    EXPECT_EQ(submit(*registration, exact), "系统提示");
    EXPECT_EQ(retained(), (std::vector<std::string> { "1000.00", exact }));

    // The modification of the first row: refused, then kept.
    auto modification = openTab<RMQTLCCPModifyViewController>(2);
    ASSERT_TRUE(modification);
    EXPECT_EQ(submit(*modification, tooLong), SimParameters::kAmountBeyondLimit);
    EXPECT_EQ(retained(), (std::vector<std::string> { "1000.00", exact }));
    modification = openTab<RMQTLCCPModifyViewController>(2);
    ASSERT_TRUE(modification);
    EXPECT_EQ(submit(*modification, exact), "系统提示");
    // Index 4 is "保留金额", because the first column, the product code, is not counted. The page is
    // the one that sent the change: its own reload must show the new amount in row 0, next to the
    // equal one in row 1.
    EXPECT_EQ(modification->tableView()->columnTexts(4), (std::vector<std::string> { exact, exact }));
    harness.screenshot("cashproduct-retained-exact");
}

TEST_F(CashProductFormsTest, ACancelRunSendsOneCancelAfterEachAnswerThenReloads)
{
    // A row begins with its serial number and its date, the two values a cancel request sends. The
    // dates differ from row to row, so a mix-up between rows would show in the requests.
    product().setReservations(account(), { { "81", "20261201", "100.00", "20261230", "未处理" }, { "82", "20261202", "200.00", "20261230", "未处理" },
                                            { "83", "20261203", "300.00", "20261230", "未处理" } });
    auto page = openTab<RMQTLCCPYuYueViewController>(4);
    ASSERT_TRUE(page);
    auto& grid = *page->tableView();
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.titleName(), "全选");

    // Nothing chosen.
    tapButton(*page->cancelButton());
    EXPECT_EQ(takeAlert(), "请选择需要撤销的委托单");
    for (int row = 0; row < 3; ++row)
        tapGridRow(grid, row);
    sim().clearRequests();
    tapButton(*page->cancelButton());
    EXPECT_EQ(sheetTitle(), "您是要撤销单号为:81,82,83的委托单吗？");
    harness.screenshot("cashproduct-yuyue-sheet");
    // "取消": nothing is sent, nothing is pending.
    answerSheet("取消");
    EXPECT_FALSE(page->cancelRun()->isReadyToCancel());
    EXPECT_TRUE(functions().empty());
    // The rows are not tapped again: turning the question down keeps the selection, and a second
    // press asks about the same three.
    tapButton(*page->cancelButton());
    answerSheet("确定");
    settleChain();
    auto cancels = requestsOf(500, 310);
    ASSERT_EQ(cancels.size(), 3u);
    const char* dates[] = { "20261201", "20261202", "20261203" };
    for (int i = 0; i < 3; ++i)
        expectWhole(cancels[i], "tc_mfuncno=500&tc_sfuncno=310&" + session() + "&allot_date=" + dates[i] + "&allot_serial_no=8" + std::to_string(i + 1));
    EXPECT_EQ(takeAlert(), "预约取款撤单已成功提交到柜台！");
    // The list and the share are asked once, after the last cancel. A reload between two cancels
    // would replace the rows the run still works through.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/310", "500/310", "500/310", "500/309", "500/311" }));
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_TRUE(product().reservations(account()).empty());
}

TEST_F(CashProductFormsTest, ARefusedCancelStopsTheRunAndAVoidedRowStopsTheWholeCancel)
{
    product().setReservations(account(), { { "81", "20261201", "100.00", "20261230", "未处理" }, { "82", "20261202", "200.00", "20261230", "未处理" },
                                            { "83", "20261203", "300.00", "20261230", "未处理" }, { "84", "20261204", "50.00", "20261230", "处理作废" } });
    auto page = openTab<RMQTLCCPYuYueViewController>(4);
    ASSERT_TRUE(page);
    auto& grid = *page->tableView();
    ASSERT_EQ(grid.rows(), 4);
    // A voided row among the chosen: its alert, no sheet, nothing sent.
    tapGridRow(grid, 0);
    tapGridRow(grid, 3);
    sim().clearRequests();
    tapButton(*page->cancelButton());
    EXPECT_EQ(takeAlert(), "成交编号84处理标志不允许此操作");
    EXPECT_EQ(sheetTitle(), "");
    EXPECT_TRUE(functions().empty());
    // This second tap takes the voided row out of the selection. Row 0 is still chosen, so with
    // the next two taps the run covers 81, 82 and 83.
    tapGridRow(grid, 3);

    // The second of three is gone at the counter: its refusal ends the run; no reload.
    tapGridRow(grid, 1);
    tapGridRow(grid, 2);
    // Changes the counter only. The page still shows its earlier list and offers 82, so the
    // refusal has to come from the answer to its cancel.
    product().setReservations(account(), { { "81", "20261201", "100.00", "20261230", "未处理" }, { "83", "20261203", "300.00", "20261230", "未处理" } });
    sim().clearRequests();
    tapButton(*page->cancelButton());
    answerSheet("确定");
    settleChain();
    EXPECT_EQ(takeAlert(), SimCashProduct::kUnknownReservation);
    // 81 is cancelled, 82 is refused and 83 is not sent. Neither the list nor the share is asked
    // again after the refusal.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/310", "500/310" }));
    EXPECT_FALSE(page->cancelRun()->isReadyToCancel());
    // The next visit loads the list normally.
    ASSERT_TRUE(harness.tap(*m_container->hub()->tabBar()->viewWithTag(RMQTSubMenuView::kFirstTabTag + 4)));
    settleChain();
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/309", "500/311" }));
    // Only 83 is left: 81 was cancelled before the run stopped, and 82 and 84 were already gone at
    // the counter.
    EXPECT_EQ(grid.rows(), 1);
}

TEST_F(CashProductFormsTest, TheCancelListTicksEveryRowFromTheCornerAndEndsARunAtAnUndecodableAnswer)
{
    product().setReservations(account(), { { "81", "20261201", "100.00", "20261230", "未处理" }, { "82", "20261202", "200.00", "20261230", "未处理" } });
    auto menu = std::make_shared<KAVMenu>();
    menu->setLink("LCCPGetCancel?tc_mfuncno=500&tc_sfuncno=309&position=poststr");
    // This screen stands alone, outside the container: the registry makes it by name and hands it
    // the menu, whose link supplies the start of its requests.
    auto screen = std::dynamic_pointer_cast<RMQTLCCPGetCancelViewController>(KAVScreenRegistry::makeScreen("RMQTLCCPGetCancelViewController", menu));
    ASSERT_TRUE(screen);
    sim().clearRequests();
    stack()->pushViewController(screen, false);
    settleChain();
    ASSERT_EQ(requestsOf(500, 309).size(), 1u);
    // The link's pairs come first, position included, then the session, and last the reservation
    // type, which the link does not contain and the screen adds.
    expectWhole(requestsOf(500, 309)[0], "tc_mfuncno=500&tc_sfuncno=309&position=poststr&" + session() + "&fundreserve_type=0");
    auto& grid = *screen->tableView();
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.frame().size.height, 330);
    // The corner chooses every row.
    ASSERT_TRUE(harness.tap(*grid.topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag)));
    harness.runUntilIdle();
    EXPECT_EQ(grid.getAllSelectedRowNum(), (std::vector<int> { 0, 1 }));

    // A whole run: both cancelled one after the other, the final message, the list again.
    sim().clearRequests();
    tapButton(*screen->cancelButton());
    EXPECT_EQ(sheetTitle(), "您是要撤销单号为:81,82的委托单吗？");
    answerSheet("确定");
    settleChain();
    EXPECT_EQ(takeAlert(), "预约取款撤单已成功提交到柜台！");
    auto cancels = requestsOf(500, 310);
    ASSERT_EQ(cancels.size(), 2u);
    // The cancel keeps the link's position pair and changes only the function number, from 309 to
    // 310. The same cancel sent from the container's tab has no such pair.
    expectWhole(cancels[1], "tc_mfuncno=500&tc_sfuncno=310&position=poststr&" + session() + "&allot_date=20261202&allot_serial_no=82");
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/310", "500/310", "500/309" }));

    // The first cancel's answer cannot be read: told, the run ends (the second is not sent), the list comes again.
    product().setReservations(account(), { { "81", "20261201", "100.00", "20261230", "未处理" }, { "82", "20261202", "200.00", "20261230", "未处理" } });
    sim().clearRequests();
    // The reservations were put back behind the screen's back, so it is told to ask again;
    // otherwise the grid would still be empty from the run before.
    screen->makeRequest();
    settleChain();
    ASSERT_EQ(grid.rows(), 2);
    ASSERT_TRUE(harness.tap(*grid.topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag)));
    harness.runUntilIdle();
    sim().setHandler(500, 310, [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes { 7, 7, 7 };
        return reply;
    });
    sim().clearRequests();
    tapButton(*screen->cancelButton());
    answerSheet("确定");
    settleChain();
    EXPECT_EQ(takeAlert(), "数据解析错误!");
    // An unreadable answer is handled differently from a refusal in the container's tab: the run
    // ends as well, but the list is loaded again, since the answer does not tell whether the
    // cancel went through.
    EXPECT_EQ(functions(), (std::vector<std::string> { "500/310", "500/309" }));
    EXPECT_FALSE(screen->isReadyToCancel());
}

// The lists name the product type and the trigger status as their codes read; an unknown status shows as sent.
TEST_F(CashProductFormsTest, TheListsNameTheProductTypeAndTheTriggerStatus)
{
    // The labels leave out the first column, so index 1 in the product list is the type and index
    // 3 in the registration list is the trigger status. A column that is not there gives "(none)".
    auto cell = [](RMQTTableView& grid, int row, size_t column) {
        auto views = grid.showRow(row);
        return column < views.labels.size() ? views.labels[column]->text() : std::string("(none)");
    };
    auto registration = openTab<RMQTLCCPRegisterViewController>(1);
    ASSERT_TRUE(registration);
    auto& products = *registration->tableView();
    ASSERT_EQ(gridTitles(products).substr(0, std::string("产品名称|产品代码|产品类型").size()), "产品名称|产品代码|产品类型");
    ASSERT_EQ(products.rows(), 2);
    for (int row = 0; row < products.rows(); ++row)
        EXPECT_EQ(cell(products, row, 1), "现金管理产品") << row;

    product().setRegistrations(account(), { { "970188", "98", "0", "1000.00", "20260105" }, { "970189", "98", "1", "200.00", "20260106" },
                                              { "970190", "98", "5", "300.00", "20260107" } });
    auto modification = openTab<RMQTLCCPModifyViewController>(2);
    ASSERT_TRUE(modification);
    auto& registrations = *modification->tableView();
    ASSERT_EQ(gridTitles(registrations), "产品代码|产品名称|股东账号|登记公司代码|触发状态|保留金额|登记日期");
    ASSERT_EQ(registrations.rows(), 3);
    const char* statuses[] = { "正常", "停止", "5" };
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cell(registrations, row, 3), statuses[row]) << row;
}

// Every amount of the product's forms is typed on the decimal pad; its 完成 puts the pad away and the form
// comes back down from its lift.
TEST_F(CashProductFormsTest, AmountsTakeTheDecimalPadWhoseDoneKeyClosesIt)
{
    // Registration, modification and the reserved withdrawal.
    for (int tab : { 1, 2, 4 }) {
        SCOPED_TRACE(tab);
        // Opened as the forms' common base, which is enough here because the amount field and the
        // content view are reached through it. Tab 3 is left out, as the termination is sent
        // without a typed amount.
        auto page = openTab<LCCPFormPage>(tab);
        ASSERT_TRUE(page);
        auto field = page->amountField();
        ASSERT_TRUE(field);
        // Taken before typing, because the form is lifted while the pad is up. The same height
        // must be back after the pad closes.
        const double restY = page->contentView->frame().origin.y;
        typeInto(*field, "12.5");
        ASSERT_TRUE(UIKeyboard::shared().isVisible());
        EXPECT_TRUE(UIKeyboard::shared().showsDecimalPoint());
        EXPECT_EQ(field->text(), "12.5");
        ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel));
        harness.runUntilIdle();
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_EQ(page->contentView->frame().origin.y, restY);
        EXPECT_EQ(field->text(), "12.5");
        // Removes the container, so the next tab starts from the root screen with no earlier form
        // beneath it.
        stack()->popToRootViewControllerAnimated(false);
        settleChain();
    }
}

TEST_F(CashProductFormsTest, AReservedWithdrawalIsPaidOnItsDayAndEachScreenShowsIt)
{
    product().setReservations(account(), {});
    // No new share in its course either: the seeded win paid at 16:00 would move the purse too.
    sim().newShareDesk().setSubscriptions({});
    // 可取 and 可用 as the assets page shows them.
    auto purse = [&] {
        auto assets = openAssetsPage();
        EXPECT_TRUE(assets);
        if (!assets)
            return std::vector<double> {};
        std::vector<double> shown { std::stod(assets->valueLabels()[2]->text()), std::stod(assets->valueLabels()[3]->text()) };
        goBack();
        return shown;
    };
    const auto before = purse();
    ASSERT_EQ(before.size(), 2u);
    auto page = openTab<RMQTLCCPYuYueViewController>(4);
    ASSERT_TRUE(page);
    auto& tabs = *m_container->hub()->tabBar();
    auto& grid = *page->tableView();
    auto flags = [&] {
        const auto& titles = grid.titleArray();
        return grid.columnTexts(static_cast<int>(std::find(titles.begin(), titles.end(), "处理标志") - titles.begin()));
    };
    typeInto(*page->amountField(), "5000");
    tapButton(*page->actionButton());
    answerSheet("确定");
    settleChain();
    EXPECT_EQ(takeAlert().rfind("请求已提交，流水号：", 0), 0u);
    // Taken today: the share is held at once, the money waits for the day chosen (tomorrow).
    EXPECT_EQ(page->shareField()->text(), "20000.00");
    EXPECT_EQ(flags(), std::vector<std::string> { SimCashProduct::kWaiting });
    EXPECT_EQ(purse(), before);

    // Tomorrow just after nine: paid, its flag says so, and the money is usable and withdrawable.
    harness.clock().setNow(harness.clock().now() + 24 * 3600 - 29 * 60);
    ASSERT_TRUE(press(*tabs.viewWithTag(RMQTSubMenuView::kFirstTabTag + 1)));
    settleChain();
    auto registration = std::dynamic_pointer_cast<RMQTLCCPRegisterViewController>(m_container->page(1));
    ASSERT_TRUE(registration);
    // The cash field shows the withdrawable sum, the first of the two purse figures, now 5000
    // higher. It is read on the registration tab, whose visit asks for the cash again.
    EXPECT_EQ(registration->cashField()->text(), SimTextSet::money(before[0] + 5000));
    ASSERT_TRUE(press(*tabs.viewWithTag(RMQTSubMenuView::kFirstTabTag + 4)));
    settleChain();
    // Still 25000 less 5000: the share went down when the reservation was taken, so the payment
    // must not take it off a second time.
    EXPECT_EQ(page->shareField()->text(), "20000.00");
    EXPECT_EQ(flags(), std::vector<std::string> { SimCashProduct::kPaid });
    harness.screenshot("cashproduct-reserved-withdrawal-paid");
    // A cancel now is refused with the counter's reason; nothing comes back into the product.
    tapGridRow(grid, 0);
    tapButton(*page->cancelButton());
    answerSheet("确定");
    settleChain();
    EXPECT_EQ(takeAlert(), SimCashProduct::kAlreadyPaid);
    // Had the refused cancel been carried out, the share would be back at 25000.00 while the money
    // was already paid.
    EXPECT_EQ(page->shareField()->text(), "20000.00");
    // Leaves the container first, so the assets page is opened from the screen below it, as it was
    // for the first reading.
    goBack();
    EXPECT_EQ(purse(), (std::vector<double> { before[0] + 5000, before[1] + 5000 }));
}
