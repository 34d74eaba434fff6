// The Hong Kong connect vote and corporate-action forms as pages of the trade pager, against the
// simulator: the name look-up on the quote server past four characters, the order of the checks with
// their messages (a refused text sends nothing), the confirmation texts, the reports as sent and kept by
// the book (its lists show them), the pickers' codes, resets, keyboard moves, and the shareholder
// accounts from a session of one row or several.
#include "network/KAVParamter.h"
#include "network/LinkParameters.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIScrollView.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"
#include "tests/hkneeq/HKOrderFixture.h"
#include "trade/HKTrade/HKPageQueryViewController.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKTradeCorporateBehaviorViewController.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/HKTrade/HKTradeVoteViewController.h"
#include "trade/kit/KAVRZRQAccounts.h"
#include "uikit/RMQTTableView.h"

namespace {

// Builds on the order fixture. A test opens a page through openVote or openAction, fills its
// boxes, taps the report button with tapReport and, where a confirmation is expected, goes on with
// confirmReport. The helpers below also write and read the shareholder rows of the session that
// the forms show.
class HKReportFormsTest : public HKOrderFixture {
protected:
    // The stock login flag is set after the base set-up, so the pages a test opens find a
    // logged-in session.
    void SetUp() override
    {
        HKOrderFixture::SetUp();
        app->setHasLoginStockTrade(true);
    }

    // Pushes a new pager on the navigation stack and turns it to the given page: 6 is the vote
    // form, 7 the corporate-action form. The page is chosen after the push, on a pager already on
    // the stack.
    std::shared_ptr<HKTradeViewController> openPager(int64_t page)
    {
        auto pager = std::dynamic_pointer_cast<HKTradeViewController>(ShellScreens::make("HKTradeViewController"));
        stack()->pushViewController(pager, false);
        pager->setM_BuyOrSell(page);
        settle();
        // Drops the requests made while the page opened, so a later "nothing was sent" or "one
        // request" check counts only what the test itself caused.
        sim().clearRequests();
        return pager;
    }
    // The pager is kept in m_pager, so a test can reach the other form of the same pager
    // afterwards.
    std::shared_ptr<HKTradeVoteViewController> openVote() { return (m_pager = openPager(6))->m_tradeVoteViewController; }
    std::shared_ptr<HKTradeCorporateBehaviorViewController> openAction()
    {
        return (m_pager = openPager(7))->m_tradeCorporateBehaviorViewController;
    }

    // The quote server's requests received since the last call.
    std::vector<SimRequest> lookUps()
    {
        std::vector<SimRequest> found;
        for (auto& request : sim().requests()) {
            // Keeps only function 31000/1, the name look-up, so other requests do not disturb the
            // counts.
            if (request.function == SimFunction(31000, 1))
                found.push_back(request);
        }
        return found;
    }

    // Taps the form's report button; answers the alert's texts (none when no alert showed).
    std::optional<AppHarness::AlertTexts> tapReport(HKReportFormViewController& form)
    {
        // The alert is left open: the caller has to confirm, cancel or dismiss it before going on.
        tapButton(form.reportButton().get());
        return harness.alertTexts();
    }

    // Confirms the open confirmation and answers the message that followed.
    std::vector<std::string> confirmReport()
    {
        // EXPECT and not ASSERT, because a googletest ASSERT can only return from a function whose
        // result is void.
        EXPECT_TRUE(harness.tapAlertButton("确定"));
        settle();
        return alertMessages();
    }

    // Sets the code and the five boxes. When rest is shorter than five, the remaining boxes are
    // emptied, so nothing of an earlier case stays behind: { "2001", "3" } gives the notice, the
    // bill and three empty amounts.
    void fillVote(HKTradeVoteViewController& vote, const std::string& code, const std::vector<std::string>& rest)
    {
        setText(*vote.codeField(), code);
        // The order must match that of rest: notice, bill, agree, oppose, waiver.
        UITextField* boxes[] = { vote.noticeField().get(), vote.billField().get(), vote.agreeField().get(), vote.opposeField().get(),
            vote.waiverField().get() };
        for (size_t i = 0; i < 5; ++i)
            setText(*boxes[i], i < rest.size() ? rest[i] : "");
    }

    // Stores a shareholder set of these rows (market, ~market, secuid); a set whose rows have no market
    // names lacks that field, so its rows are incomplete.
    void storeRows(const std::vector<std::vector<std::string>>& rows)
    {
        // One named row is enough for the column to be written. An empty set counts as named, so
        // it differs from a full one only in having no rows.
        bool named = rows.empty();
        for (auto& row : rows)
            named = named || !row[1].empty();
        RecordSetWriter set;
        set.addColumn(101, "market", "市场");
        if (named)
            set.addColumn(101, "~market", "市场名称");
        set.addColumn(101, "secuid", "股东代码");
        // A record needs one value for each column added above, in the same order: three with the
        // market name, two without it.
        for (auto& row : rows)
            set.addRecord(named ? ValueArray { Value(row[0]), Value(row[1]), Value(row[2]) } : ValueArray { Value(row[0]), Value(row[2]) });
        // The set is written out as a reply body and parsed again, so the session holds what the
        // parser makes of a reply and not a hand-made object.
        auto sets = KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body({ set }));
        // Guards sets[0] below. A failure here leaves this helper only; the calling test runs on.
        ASSERT_EQ(sets.size(), 1u);
        // The same key that shareholderEntry reads, so after this call the demo customer's own
        // rows are replaced.
        KAVParamter::shareParamter().setObject(sets[0], "tradeUserTCRS");
    }

    // Looks for a cell whose whole text equals the given one, column by column; a cell that merely
    // contains it does not count.
    static bool gridHas(const RMQTTableView& grid, const std::string& text)
    {
        for (int column = 0; column < grid.dataColumnCount(); ++column) {
            auto texts = grid.columnTexts(column);
            if (std::find(texts.begin(), texts.end(), text) != texts.end())
                return true;
        }
        return false;
    }

    // The demo customer's connect account as the forms show it.
    static std::string shareholderEntry()
    {
        // The first row of market "G" gives the entry; with no such row the answer is an empty
        // string.
        for (auto& row : storedAccountRows("tradeUserTCRS")) {
            if (row.market == "G")
                return row.label();
        }
        return {};
    }

    // The pager opened last; openVote and openAction replace it.
    std::shared_ptr<HKTradeViewController> m_pager;
};

TEST_F(HKReportFormsTest, LookUpPastFourCharactersShowsTheName)
{
    auto vote = openVote();
    const auto& stock = connect[0];
    sim().clearRequests();
    // Exactly four characters: the limit itself must not start a look-up, and the field keeps the
    // keyboard.
    typeInto(*vote->codeField(), stock.code.substr(0, 4));
    EXPECT_TRUE(lookUps().empty());
    EXPECT_TRUE(vote->codeField()->isFirstResponder());
    // Goes on typing in the field that still has the focus, which is why the first responder was
    // checked just before.
    harness.typeText(stock.code.substr(4));
    settle();
    auto sentLookUps = lookUps();
    ASSERT_EQ(sentLookUps.size(), 1u);
    expectText(sentLookUps[0], "tc_mfuncno=31000&tc_sfuncno=1&time=0&date=0&freq=2&maxvol=999999999&code=" + stock.code);
    // The look-up also closes the keyboard.
    EXPECT_FALSE(vote->codeField()->isFirstResponder());
    EXPECT_EQ(vote->nameLabel()->text(), " " + stock.name);

    // An unknown code: the server's message, the form as it was.
    auto action = openAction();
    sim().clearRequests();
    typeInto(*action->codeField(), "99998");
    EXPECT_EQ(lookUps().size(), 1u);
    EXPECT_EQ(alertMessages(), std::vector<std::string> { "股票代码不存在" });
    EXPECT_EQ(action->codeField()->text(), "99998");
    EXPECT_EQ(action->nameLabel()->text(), "");
}

TEST_F(HKReportFormsTest, VoteChecksInOrderAndNothingIsSentOnARefusal)
{
    auto vote = openVote();
    const std::string code = connect[0].code;
    // An empty message stands for a text that passes the checks and brings up the confirmation.
    struct Case {
        std::string code;
        std::vector<std::string> rest;
        std::string message;
    };
    // The first six rows fill one box more each time, so the message must name the first box still
    // empty. In the last two an "&" or "=" is refused: the report is sent as name=value pairs
    // joined by "&", so "2001&x=1" would otherwise add a field x to the request.
    const Case cases[] = {
        { "", {}, "请输入股票代码!" },
        { code, {}, "请输入公告编号!" },
        { code, { "2001" }, "请输入议案编号!" },
        { code, { "2001", "3" }, "赞成数量不能为空!" },
        { code, { "2001", "3", "100" }, "反对数量不能为空!" },
        { code, { "2001", "3", "100", "0" }, "弃权数量不能为空!" },
        // Spaces count as typed.
        { code, { " ", " ", " ", " ", " " }, "" },
        { code, { "2001&x=1", "3", "100", "0", "0" }, kIllegalParameterMessage },
        { code, { "2001", "3=4", "100", "0", "0" }, kIllegalParameterMessage },
    };
    for (auto& c : cases) {
        fillVote(*vote, c.code, c.rest);
        auto alert = tapReport(*vote);
        // ASSERT, since the alert is dereferenced below.
        ASSERT_TRUE(alert);
        if (c.message.empty()) {
            EXPECT_EQ(alert->title, "委托确认");
            // Cancelling must send as little as a refusal does, so this case runs through the same
            // checks below.
            EXPECT_TRUE(harness.tapAlertButton("取消"));
        } else {
            EXPECT_EQ(alert->title, c.message);
            dismissAlerts();
        }
        settle();
        EXPECT_TRUE(tradeRequests().empty()) << c.message;
        // Neither a refusal nor a cancel clears what was entered.
        EXPECT_EQ(vote->codeField()->text(), c.code);
    }
}

TEST_F(HKReportFormsTest, VoteConfirmedOnceSentWholeKeptAndListed)
{
    auto vote = openVote();
    const auto& stock = connect[1];
    EXPECT_EQ(vote->holderLabel()->text(), shareholderEntry());
    // Typing the code brings the name that the confirmation shows. fillVote then sets the same
    // code again, and the name stays.
    typeInto(*vote->codeField(), stock.code);
    fillVote(*vote, stock.code, { "2001", "3", "1000", "200", "0" });
    auto alert = tapReport(*vote);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "委托确认");
    EXPECT_EQ(alert->message, "股东账号:" + shareholderEntry() + "\n证卷代码:" + stock.code + "\n证卷名称: " + stock.name
            + "\n公告编码:2001\n议案编号:3\n赞成数量:1000\n反对数量:200\n弃权数量:0\n是否确认投票？");
    EXPECT_EQ(alert->buttons, (std::vector<std::string> { "确定", "取消" }));
    // Cleared before confirming, so the single request expected below is the report itself.
    sim().clearRequests();
    EXPECT_EQ(confirmReport(), std::vector<std::string> { "投票成功!" });
    auto reports = tradeRequests();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].function, SimFunction(500, 234));
    expectText(reports[0], "tc_mfuncno=500&tc_sfuncno=234&" + normalSession + "&hkdc_business_type=H62&stock_account="
            + accounts().hongKongShareholder() + "&stock_code=" + stock.code + "&placard_id=2001&motion_id=3&approve_amount=1000"
            + "&oppose_amount=200&waive_amount=0");
    // Cleared but for the account.
    for (auto* box : { vote->codeField().get(), vote->noticeField().get(), vote->billField().get(), vote->agreeField().get(),
             vote->opposeField().get(), vote->waiverField().get() })
        EXPECT_EQ(box->text(), "");
    // The name goes together with the code it belonged to.
    EXPECT_EQ(vote->nameLabel()->text(), "");
    EXPECT_EQ(vote->holderLabel()->text(), shareholderEntry());
    ASSERT_EQ(book().reports().size(), 1u);
    EXPECT_EQ(book().reports()[0].placardId, "2001");
    // The reports survive a restart; a file from before the book kept them has none.
    auto saved = book().state();
    // Emptied first, so a report found after setState can only come from the saved state.
    book().reset();
    EXPECT_TRUE(book().reports().empty());
    ASSERT_TRUE(book().setState(saved));
    ASSERT_EQ(book().reports().size(), 1u);
    // The book keeps the amount as a number, although the form sent it as text.
    EXPECT_EQ(book().reports()[0].approve, 1000);
    ASSERT_TRUE(saved.dictionaryValue());
    // A copy, so that removing "report" leaves saved whole for the restore further down.
    ValueDictionary older = *saved.dictionaryValue();
    older.remove("report");
    ASSERT_TRUE(book().setState(Value(older)));
    EXPECT_TRUE(book().reports().empty());
    // Puts the report back, because the query list opened next has to show it.
    ASSERT_TRUE(book().setState(saved));

    // "查询投票" opens the query pager on its vote list, which holds the report.
    tapButton(vote->queryButton().get());
    auto query = std::dynamic_pointer_cast<HKPageQueryViewController>(stack()->viewControllers().back());
    ASSERT_TRUE(query);
    EXPECT_EQ(query->shownPageIndex(), 6);
    auto grid = query->m_voteQueryController->tableView();
    ASSERT_TRUE(grid);
    // The count alone would not tell which reports are listed, so the notice number is looked for
    // as well.
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_TRUE(gridHas(*grid, "2001"));

    // An error answer keeps the form.
    stack()->popViewControllerAnimated(false);
    settle();
    // "x" passes the form's own checks, which look for empty boxes and illegal characters, so the
    // confirmation still opens. The refusal comes from the book after the report is sent.
    fillVote(*vote, stock.code, { "2001", "3", "x", "0", "0" });
    ASSERT_TRUE(tapReport(*vote));
    EXPECT_EQ(confirmReport(), std::vector<std::string> { SimHKBook::kBadReportAmount });
    // Only a successful answer clears the form, so the user can correct the amount.
    EXPECT_EQ(vote->agreeField()->text(), "x");
    EXPECT_EQ(book().reports().size(), 1u);
}

TEST_F(HKReportFormsTest, CorporateActionPickersCodesAndReset)
{
    auto action = openAction();
    const auto& stock = connect[0];
    EXPECT_EQ(action->businessTypeLabel()->text(), "公司收购申报业务");
    EXPECT_EQ(action->reportTypeLabel()->text(), "申报");

    // The checks in order.
    struct Case {
        std::string code, behavior, amount, message;
    };
    // Each case gets one check further than the one before; the last fills every box and fails
    // only on the "&" in the behaviour code.
    for (auto& c : { Case { "", "", "", "请输入股票代码!" }, Case { stock.code, "", "", "请输入公司行为代码!" },
             Case { stock.code, "77", "", "申报数量不能为空!" }, Case { stock.code, "7&7", "100", kIllegalParameterMessage } }) {
        setText(*action->codeField(), c.code);
        setText(*action->behaviorField(), c.behavior);
        setText(*action->amountField(), c.amount);
        auto alert = tapReport(*action);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, c.message);
        dismissAlerts();
        EXPECT_TRUE(tradeRequests().empty());
    }

    // "供股行权申报业务" and "撤销" from their pickers.
    tapButton(action->businessTypeButton().get());
    // Gives the picker time to appear before it is looked for.
    harness.wait(0.5);
    ASSERT_TRUE(action->businessTypePicker());
    EXPECT_EQ(action->businessTypePicker()->numberOfRowsInComponent(0), 4);
    // Rows count from 0, so row 2 is the third of the four business types.
    action->businessTypePicker()->selectRow(2, 0, false);
    // The picker's button has a space between its two characters, unlike the "确定" of the alerts.
    tapButton(harness.findButton("确 定").get());
    tapButton(action->reportTypeButton().get());
    harness.wait(0.5);
    ASSERT_TRUE(action->reportTypePicker());
    action->reportTypePicker()->selectRow(2, 0, false);
    tapButton(harness.findButton("确 定").get());
    EXPECT_EQ(action->businessTypeLabel()->text(), "供股行权申报业务");
    EXPECT_EQ(action->reportTypeLabel()->text(), "撤销");

    // The code is set here and not typed, so no name is looked up and the confirmation below has
    // nothing after "证卷名称:".
    setText(*action->codeField(), stock.code);
    setText(*action->behaviorField(), "5001");
    setText(*action->amountField(), std::to_string(stock.lot));
    auto alert = tapReport(*action);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "股东账号:" + shareholderEntry() + "\n证卷代码:" + stock.code + "\n证卷名称:\n业务类型:供股行权申报业务\n申报类型:撤销\n"
            + "公司行为代码:5001\n申报数量:" + std::to_string(stock.lot) + "\n是否确认申报？");
    sim().clearRequests();
    EXPECT_EQ(confirmReport(), std::vector<std::string> { "申报成功!" });
    auto reports = tradeRequests();
    ASSERT_EQ(reports.size(), 1u);
    // The confirmation shows the pickers' names, the request carries their codes: H65 for
    // "供股行权申报业务" and HCD for "撤销".
    expectText(reports[0], "tc_mfuncno=500&tc_sfuncno=232&" + normalSession + "&hkdc_business_type=H65&stock_account="
            + accounts().hongKongShareholder() + "&stock_code=" + stock.code + "&hkdc_corpbehavior_code=5001&hkdc_report_type=HCD&report_amount="
            + std::to_string(stock.lot));
    // After a success both pickers are back at their first choices, while the account stays.
    EXPECT_EQ(action->businessTypeLabel()->text(), "公司收购申报业务");
    EXPECT_EQ(action->reportTypeLabel()->text(), "申报");
    EXPECT_EQ(action->holderLabel()->text(), shareholderEntry());
    EXPECT_EQ(action->amountField()->text(), "");

    // The list opened from the form shows it after the earlier two.
    tapButton(action->queryButton().get());
    auto query = std::dynamic_pointer_cast<HKPageQueryViewController>(stack()->viewControllers().back());
    ASSERT_TRUE(query);
    EXPECT_EQ(query->shownPageIndex(), 7);
    EXPECT_EQ(query->m_corporateBehaviorCotroller->tableView()->rows(), 3);
}

TEST_F(HKReportFormsTest, StockSearchPickFillsTheForms)
{
    const auto& stock = connect[2];
    // Opens the search from the form, then hands it a stock directly through selectStock. Requests
    // are cleared in between, so only those caused by the pick are counted.
    auto pick = [&](HKReportFormViewController& form) {
        tapButton(form.searchButton().get());
        sim().clearRequests();
        form.selectStock(std::make_shared<KAVStock>(stock.code, stock.name, 6, 108));
        settle();
    };
    auto vote = openVote();
    pick(*vote);
    EXPECT_EQ(vote->codeField()->text(), stock.code);
    // The vote page looks the name up again (a blank before it); the corporate-action page does not.
    EXPECT_EQ(lookUps().size(), 1u);
    EXPECT_EQ(vote->nameLabel()->text(), " " + stock.name);
    auto action = openAction();
    pick(*action);
    EXPECT_TRUE(lookUps().empty());
    // This name comes straight from the picked stock, so it lacks the blank that the looked-up
    // name has on the vote page.
    EXPECT_EQ(action->nameLabel()->text(), stock.name);
    EXPECT_EQ(action->codeField()->text(), stock.code);
}

TEST_F(HKReportFormsTest, KeyboardMovesTheForms)
{
    auto vote = openVote();
    auto form = vote->formView();
    // The resting position, against which every later move is measured.
    const double top = form->frame().origin.y;
    ASSERT_TRUE(harness.tap(*vote->codeField()));
    settle();
    EXPECT_DOUBLE_EQ(form->frame().origin.y, top);
    ASSERT_TRUE(harness.tap(*vote->noticeField()));
    settle();
    EXPECT_DOUBLE_EQ(form->frame().origin.y, top - HKTradeVoteViewController::kKeyboardMove);
    // Going from one lower box to the next must not add a second move: the form stays one
    // kKeyboardMove above its rest, not two.
    ASSERT_TRUE(harness.tap(*vote->billField()));
    settle();
    EXPECT_DOUBLE_EQ(form->frame().origin.y, top - HKTradeVoteViewController::kKeyboardMove);
    vote->keyboardHide(nullptr);
    settle();
    EXPECT_DOUBLE_EQ(form->frame().origin.y, top);
    EXPECT_FALSE(vote->billField()->isFirstResponder());

    auto action = openAction();
    // top is still the vote form's value, so these checks also need both forms to rest at the same
    // height.
    form = action->formView();
    ASSERT_TRUE(harness.tap(*action->behaviorField()));
    settle();
    EXPECT_DOUBLE_EQ(form->frame().origin.y, top);
    // Ends editing first, so the amount box is tapped with the form at rest and no other box
    // active.
    action->behaviorField()->endEditing(true);
    settle();
    ASSERT_TRUE(harness.tap(*action->amountField()));
    settle();
    EXPECT_TRUE(action->amountField()->isFirstResponder());
    EXPECT_DOUBLE_EQ(form->frame().origin.y, top - HKTradeCorporateBehaviorViewController::kKeyboardMove);
    action->amountField()->endEditing(true);
    settle();
    EXPECT_DOUBLE_EQ(form->frame().origin.y, top);
}

// A session of one row is read like one of several: only a complete connect row gives an entry.
TEST_F(HKReportFormsTest, ShareholderAccountsFromOneRowOrSeveral)
{
    // The rows are market, market name and secuid; an entry is the name followed by the secuid, so
    // "港股通" and "H001" give "港股通H001".
    struct Case {
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> entries;
    };
    // A row of another market is left out, and so is a connect row without its market name. In the
    // fourth case the first of three rows drops out and the other two keep their order.
    const Case cases[] = {
        { { { "G", "港股通", "H001" } }, { "港股通H001" } },
        { { { "1", "上海A股", "A001" } }, {} },
        { { { "G", "", "H001" } }, {} },
        { { { "1", "上海A股", "A001" }, { "G", "港股通", "H001" }, { "G", "港股通", "H002" } }, { "港股通H001", "港股通H002" } },
        { {}, {} },
    };
    for (auto& c : cases) {
        // Stored before the pager opens, so both forms are built on this case's rows.
        storeRows(c.rows);
        auto vote = openVote();
        // Taken from the pager that openVote has just opened, so both forms are compared on the
        // same session.
        auto action = m_pager->m_tradeCorporateBehaviorViewController;
        EXPECT_EQ(vote->accountEntries(), c.entries) << c.rows.size();
        EXPECT_EQ(action->accountEntries(), c.entries) << c.rows.size();
        // secuids leads from the entry shown back to the bare account. Cutting off the name's
        // length in bytes turns "港股通H001" into "H001".
        for (auto& entry : c.entries)
            EXPECT_EQ(vote->secuids().at(entry), entry.substr(std::string("港股通").size()));
        if (!c.entries.empty()) {
            EXPECT_EQ(vote->holderLabel()->text(), c.entries.front());
            continue;
        }
        // The two forms word the missing account differently, so each text is checked by itself.
        EXPECT_EQ(vote->holderLabel()->text(), "无股东代码");
        EXPECT_EQ(action->holderLabel()->text(), "无股东账号");
        // The list does not open, and a report is refused before the confirmation.
        tapButton(vote->accountButton().get());
        // Waits as long as the other tests do for a picker to appear, so its absence means
        // something.
        harness.wait(0.5);
        EXPECT_FALSE(vote->accountPicker());
        // Every box is filled, so the missing account is the only reason left for a refusal.
        fillVote(*vote, connect[0].code, { "1", "1", "1", "1", "1" });
        auto alert = tapReport(*vote);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "股东代码不能为空!");
        dismissAlerts();
        EXPECT_TRUE(tradeRequests().empty());
        stack()->popViewControllerAnimated(false);
        settle();
    }

    // Two entries: the list opens on the one shown and the choice shows.
    storeRows(cases[3].rows);
    // A new page is opened, because the rows were stored again just before.
    auto vote = openVote();
    tapButton(vote->accountButton().get());
    harness.wait(0.5);
    ASSERT_TRUE(vote->accountPicker());
    EXPECT_EQ(vote->accountPicker()->selectedRowInComponent(0), 0);
    // Row 1 is the second entry; after the button is tapped the label must change from H001 to
    // H002.
    vote->accountPicker()->selectRow(1, 0, false);
    tapButton(harness.findButton("确 定").get());
    EXPECT_EQ(vote->holderLabel()->text(), "港股通H002");
}

}
