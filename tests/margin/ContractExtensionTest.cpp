// The contract extension screen against the simulator: the dates from the clock, the list with its
// translations and lockable rows, "全选", the request texts and the extension.
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDatePicker.h"
#include "tests/margin/MarginFixture.h"
#include "trade/Margin/RMQTContractViewController.h"

#include <algorithm>

namespace {

// Runs the extension screen against a simulated credit book and checks the table, the logged
// requests and the book afterwards. Debts have to be in the book before openContracts, because the
// screen asks for its list while that helper settles. Row numbers in the tests follow the seeding
// order, so HT0001 is row 0. The tests tick rows through the table's corner, then call
// confirmCommit and run the action from clickButtonOK, which is what sends the extension.
// subFunctions() returns only what arrived since it was last read, so each reading also sets the
// starting point for the next.
class ContractExtensionTest : public MarginFixture {
protected:
    void SetUp() override
    {
        MarginFixture::SetUp();
        // Four financing debts falling due within the screen's first range: two may apply, one was applied
        // for and one is past its due day.
        credit().setFinancingDebts({ debtDue("HT0001", 0), debtDue("HT0002", 0, "1"), debtDue("HT0003", 0), debtDue("HT0004", 5) });
    }
    // A debt opened half a year ago whose contract falls due `daysAgo` before today.
    SimCreditBook::Debt debtDue(const std::string& id, int daysAgo, const char* postpone = "0", bool financing = true)
    {
        auto holding = creditHolding(0);
        // A financing debt carries 15000.00 of money and no shares, a securities debt no money and
        // 1000 shares. Each figure is given twice, so nothing counts as repaid and the total owed
        // equals the contract amount.
        SimCreditBook::Debt debt { holding.code, holding.market, financing ? 15000.0 : 0.0, financing ? 0 : 1000, SimTradeBook::today(190),
            {}, financing ? 15000.0 : 0.0, financing ? 0 : 1000 };
        debt.contractId = id;
        debt.dueDate = SimTradeBook::today(daysAgo);
        // "0" leaves the contract open to an extension; "1" makes the list show it as "已申请" and
        // locks its row.
        debt.postpone = postpone;
        return debt;
    }
    std::shared_ptr<RMQTContractViewController> openContracts(int type)
    {
        auto screen = std::make_shared<RMQTContractViewController>();
        screen->setTitle(type == 0 ? "融资合约展期申请" : "融券合约展期申请");
        // The type must be set before the push, since the list is requested during the settling
        // that follows and the type decides which debts it holds.
        screen->setEmContractType(type);
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    void tapCorner(RMQTContractViewController& screen)
    {
        auto corner = screen.tableView()->topLeftTitleLabel()->viewWithTag(RMQTTableView::kCornerTag);
        // A fatal assertion leaves only this helper; the calling test carries on with whatever
        // state the screen has.
        ASSERT_TRUE(corner);
        harness.tap(*corner);
        harness.runUntilIdle();
    }
    // A date button tapped, its panel checked to open on the button's date, the date turned to `daysAgo`
    // before today and confirmed.
    void chooseDate(RMQTContractViewController& screen, int slot, int daysAgo, const std::string& screenshot = {})
    {
        // Slot 1 is the start date; any other value picks the end date's button.
        auto& button = slot == 1 ? *screen.startButton() : *screen.stopButton();
        ASSERT_TRUE(harness.tap(button));
        harness.wait(0.5);
        auto picker = screen.datePicker(slot);
        ASSERT_TRUE(picker);
        EXPECT_FALSE(screen.pullDownPanel(slot)->isHidden());
        EXPECT_EQ(picker->datePickerMode(), UIDatePickerMode::Date);
        EXPECT_EQ(NSDateFormatter("yyyy/MM/dd").stringFromDate(picker->date()), button.currentTitle());
        // The offset is in seconds and negative for the past: 8 days ago is -691200. The time of
        // day stays the present one, which the day-only format drops.
        picker->setDate(NSDate::dateWithTimeIntervalSinceNow(-86400.0 * daysAgo));
        // Taken before confirming, while the panel is still open.
        if (!screenshot.empty())
            harness.screenshot(screenshot);
        auto confirm = harness.findButton("确 定");
        ASSERT_TRUE(confirm);
        ASSERT_TRUE(harness.tap(*confirm));
        harness.wait(0.5);
        EXPECT_TRUE(screen.pullDownPanel(slot)->isHidden());
    }
    // Turns "20261215" into "2026/12/15", the form the date buttons show. A string shorter than
    // six characters makes substr throw.
    static std::string slashed(const std::string& day) { return day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2); }
};

}

TEST_F(ContractExtensionTest, ListsTheLastThirtyDaysAndLocksRowsThatCannotApply)
{
    auto screen = openContracts(0);
    const std::string from = SimTradeBook::today(30);
    const std::string to = SimTradeBook::today();
    EXPECT_EQ(screen->startDate(), from.substr(0, 4) + "/" + from.substr(4, 2) + "/" + from.substr(6, 2));
    EXPECT_EQ(subFunctions(), std::vector<int> { 126 });
    // Financing contracts only: four, of which two may apply.
    ASSERT_EQ(size_t(screen->tableView()->rows()), 4u);
    // The array keeps one entry per row, with "ERROR" standing in for a contract that may not
    // apply, so an index here is also a table row. HT0002 was already applied for and HT0004 is
    // past its due day.
    EXPECT_EQ(screen->arrayContractNo(), (std::vector<std::string> { "HT0001", "ERROR", "HT0003", "ERROR" }));
    auto shown = titles(*screen);
    EXPECT_EQ(shown[0], "全选");
    // The corner's text comes first, so 15 titles mean 14 data columns.
    EXPECT_EQ(shown.size(), 15u);
    // Each row is its debt: its day, its due day, what it still owes and borrowed, no interest nor fee;
    // the one past its due day has expired.
    auto cells = [&](int row, std::vector<const char*> columns) {
        std::string joined;
        for (auto* title : columns) {
            // The search skips the corner at index 0, and the extra 1 taken off turns a title
            // position into a column: shown[1] is column 0. A title that is not found gives 14,
            // one past the last column.
            const int column = static_cast<int>(std::find(shown.begin() + 1, shown.end(), title) - shown.begin() - 1);
            joined += (joined.empty() ? "" : "|") + screen->tableView()->cellText(row, column);
        }
        return joined;
    };
    const std::vector<const char*> columns { "开仓日期", "到期日期", "负债总额", "合约类型", "合约状态", "展期状态", "合约金额", "合约利息",
        "合约费用", "合约编号" };
    EXPECT_EQ(cells(0, columns), SimTradeBook::today(190) + "|" + to + "|15000.00|融资|开仓未归还|可申请|15000.00|0.00|0.00|HT0001");
    EXPECT_EQ(cells(1, { "展期状态" }), "已申请");
    EXPECT_EQ(cells(3, { "到期日期", "合约状态", "展期状态" }), SimTradeBook::today(5) + "|合约已过期|不可申请");

    // A locked row stays unticked; "全选" takes the others and turns into "取消".
    harness.tap(*screen->tableView()->showRow(1).title);
    harness.runUntilIdle();
    EXPECT_TRUE(screen->tableView()->getAllSelectedRowNum().empty());
    tapCorner(*screen);
    // Exactly the rows whose entry above is not "ERROR".
    EXPECT_EQ(screen->tableView()->getAllSelectedRowNum(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ(screen->tableView()->titleName(), "取消");
    harness.screenshot("margin-contract-extension");
    tapCorner(*screen);
    EXPECT_TRUE(screen->tableView()->getAllSelectedRowNum().empty());
}

TEST_F(ContractExtensionTest, TheExtensionCarriesTheTickedContractsAndReloads)
{
    auto screen = openContracts(0);
    // Drops the query made on opening, so that requests[0] below is the first thing the
    // confirmation sends.
    sim().clearRequests();
    tapCorner(*screen);
    screen->confirmCommit();
    settle();
    EXPECT_EQ(screen->strSelectedContractNo(), "HT0001,HT0003");
    // clickButtonOK() returns the action and the second pair of parentheses runs it. Up to here
    // nothing has been sent: the first request logged is the extension itself.
    screen->clickButtonOK()();
    settle();
    auto requests = tradeRequests();
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0].function, SimFunction(500, 190));
    // The extra character compared is the "&", so the text must start with the whole session and
    // not merely with something that begins like it.
    EXPECT_EQ(requests[0].decryptedData->substr(0, creditSession.size() + 1), creditSession + "&");
    EXPECT_NE(requests[0].decryptedData->find("&compact_type=0&compact_id_str=HT0001,HT0003"), std::string::npos);
    EXPECT_EQ(requests[1].function, SimFunction(500, 126));
    EXPECT_EQ(credit().contracts()[0].postpone, "1");
    EXPECT_EQ(credit().contracts()[2].postpone, "1");
    // After the reload all rows are locked: two have just been extended, HT0002 was applied for
    // earlier and HT0004 has expired.
    EXPECT_EQ(screen->arrayContractNo(), (std::vector<std::string> { "ERROR", "ERROR", "ERROR", "ERROR" }));
}

TEST_F(ContractExtensionTest, LongListsAreSentWholeAndShownCut)
{
    std::vector<SimCreditBook::Debt> many;
    // Numbers run from HTLONG1000 to HTLONG1059, ten characters each, so the joined text is 600
    // characters plus 59 commas, 659 in all.
    for (int i = 0; i < 60; ++i)
        many.push_back(debtDue("HTLONG" + std::to_string(1000 + i), 0, "0", false));
    credit().setSecuritiesOwed(many);
    auto screen = openContracts(1);
    ASSERT_EQ(size_t(screen->tableView()->rows()), 60u);
    tapCorner(*screen);
    screen->confirmCommit();
    settle();
    // Proves the list is longer than the shown limit; otherwise the test would pass without
    // reaching the cut.
    EXPECT_GT(screen->strSelectedContractNo().size(), RMQTContractViewController::kShownNumbersLength);
    sim().clearRequests();
    screen->clickButtonOK()();
    settle();
    // Every ticked contract got its extension.
    for (auto& contract : credit().contracts()) {
        // Type "1" is the securities side. The four financing debts from SetUp are still in the
        // book and were not ticked, so they are passed over.
        if (contract.type == "1")
            EXPECT_EQ(contract.postpone, "1") << contract.id;
    }
}

TEST_F(ContractExtensionTest, AnEmptyErrorTextShowsTheGeneralMessage)
{
    credit().silentExtensionError = true;
    auto screen = openContracts(0);
    tapCorner(*screen);
    screen->confirmCommit();
    settle();
    screen->clickButtonOK()();
    settle();
    // The refusal arrives without a text, so the box falls back to the general message instead of
    // staying blank.
    EXPECT_TRUE(boxShows("错误提示", "服务器返回错误！"));
    EXPECT_EQ(screen->frameStatus, 0);
}

TEST_F(ContractExtensionTest, TheDatePanelsSetTheRangeTheQueryAsks)
{
    auto screen = openContracts(0);
    sim().clearRequests();
    chooseDate(*screen, 1, 8, "margin-contract-date-picker");
    EXPECT_EQ(screen->startDate(), slashed(SimTradeBook::today(8)));
    EXPECT_EQ(screen->startButton()->currentTitle(), screen->startDate());
    chooseDate(*screen, 2, 4);
    EXPECT_EQ(screen->stopButton()->currentTitle(), slashed(SimTradeBook::today(4)));
    // Choosing asks nothing; "合约查询" asks the chosen range.
    EXPECT_TRUE(tradeRequests().empty());
    screen->queryCommit();
    settle();
    EXPECT_EQ(subFunctions(), std::vector<int> { 126 });
    // The range runs from 8 to 4 days ago. Only HT0004, due 5 days ago, falls inside it, and being
    // expired it appears as "ERROR"; the other three are due today and drop out.
    EXPECT_EQ(screen->arrayContractNo(), std::vector<std::string> { "ERROR" });
    harness.screenshot("margin-contract-date-chosen");
    // A start later than the end is told, not asked.
    chooseDate(*screen, 1, 2);
    screen->queryCommit();
    settle();
    // The start is now 2 days ago and the end still 4 days ago, so the query stops at the check.
    // The earlier reading of subFunctions() already consumed the valid query.
    EXPECT_TRUE(subFunctions().empty());
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "起始日期不能大于截止日期");
}

TEST_F(ContractExtensionTest, FailedAnswersAreToldApart)
{
    auto screen = openContracts(0);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
    };
    const Case cases[] = {
        { "undecodable", [&] { scriptRaw(126, Bytes { 9, 9, 9 }); }, "数据解析错误" },
        { "no record set", [&] { sim().addFault(SimFault(SimFault::Kind::EmptyReply, 1, SimFunction(500, 126))); }, "数据返回为空" },
        { "error set", [&] { sim().addFault(SimFault::errorSet("查询失败", 1, SimFunction(500, 126))); }, "查询失败" },
        { "error set without text", [&] { sim().addFault(SimFault::errorSet("", 1, SimFunction(500, 126))); }, "服务器返回错误！" },
    };
    // All cases share one screen, so each has to leave it and the simulator as the next one
    // expects them.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        screen->queryCommit();
        settle();
        EXPECT_TRUE(boxShows("错误提示", c.message));
        EXPECT_EQ(screen->frameStatus, 0);
        // Closes the box so that the next case is judged by its own message.
        screen->msgBoxDismiss();
        settle();
        // Without this the undecodable answer scripted by the first case would still be in place
        // for the later queries.
        sim().restoreStandardHandlers();
    }
}
