/*
 * Drives the fund market list and its filter screen through the simulator, checking the request
 * text the server received as well as what the grid shows. A test opens the list, which asks for
 * its first page at once, so stored choices or scripted answers that the first page must see are
 * set up before opening. After that, pulls move the page counter, and closing the filter sends its
 * codes and starts again at page 0. Expected requests are built by one helper and compared with
 * the last request of function 504/46, so a check made after several loads speaks only for the
 * latest.
 */
#include "tests/funds/FundMarketFixture.h"

#include "platform/ui/UIPickerView.h"
#include "trade/Funds/RMQTFoundSeachViewController.h"
#include "trade/Funds/RMQTJJSCSetSearchViewController.h"
#include "uikit/QXWRefreshTableFooterView.h"
#include "uikit/QXWRefreshTableHeaderView.h"

namespace {

using Choice = RMQTJJSCSetSearchViewController::Choice;

// The pairs must keep this order because expectLast looks for them as one unbroken run. A choice
// that is not made still sends its key with an empty value: page 1 without a filter reads
// fundtype=&fundstatus=&fundlevel=&icount=20&page=1.
std::string listRequest(const std::string& type, const std::string& status, const std::string& level, int page)
{
    return "tc_mfuncno=504&tc_sfuncno=46&fundtype=" + type + "&fundstatus=" + status + "&fundlevel=" + level + "&icount=20&page="
        + std::to_string(page);
}

class FundMarketListTest : public FundMarketFixture {
protected:
    // The open funds as the simulator's information server lists them, in its order.
    std::vector<size_t> funds() const { return const_cast<FundMarketListTest*>(this)->sim().fundInformation().funds(); }
    // n counts in the information server's order; funds() turns it into an index into the whole
    // instrument universe, so n must be below funds().size().
    const SimInstrument& fund(size_t n) { return sim().market().universe().instruments()[funds()[n]]; }

    // A pull on the grid's strip (0 header, 1 footer) and the 2 s until the page is asked for.
    void pull(RMQTJJSCViewController& list, int position)
    {
        // The trigger is called directly instead of dragging the strip. Loading must be reported
        // immediately, while the request goes out only after kPageDelay; settling without that
        // wait would find nothing sent yet.
        list.qxwRefreshTableDidTriggerRefresh(position);
        EXPECT_TRUE(list.reloading());
        harness.wait(RMQTJJSCViewController::kPageDelay);
        settle();
    }
};

}

TEST_F(FundMarketListTest, FirstPageIsAskedWithTheStoredChoicesAndFillsTheGrid)
{
    auto list = openList();
    EXPECT_EQ(list->title(), "开放式基金");
    expectLast(504, 46, listRequest("", "", "", 0));
    ASSERT_TRUE(list->hqrs());
    // A full page is the 20 records asked for with icount.
    ASSERT_EQ(list->hqrs()->rowsAffected(), 20);
    EXPECT_EQ(list->tableView()->rows(), 20);
    EXPECT_EQ(list->tableView()->titleName(), "基金名称");
    EXPECT_EQ(list->tableView()->titleArray(), (std::vector<std::string> { "最新净值", "最新涨幅", "上期净值", "公布时间", "总份额" }));
    // Row 0 is the simulator's first fund, shown in the column formats.
    list->hqrs()->moveToIndex(0);
    EXPECT_EQ(list->hqrs()->toStringWithFieldName("FUND_CODE").value_or(""), fund(0).code);
    EXPECT_EQ(list->hqrs()->toStringWithFieldName("FUND_NAME").value_or(""), fund(0).name);
    // rowTexts takes no row number: it formats the record the cursor stands on, so the cursor has
    // to be on record 0 for this comparison with grid row 0.
    EXPECT_EQ(gridRow(*list->tableView(), 0), RMQTJJSCViewController::rowTexts(*list->hqrs()));
    // The filter button is back once the page is in.
    ASSERT_TRUE(list->filterButton());
    EXPECT_FALSE(list->filterButton()->isHidden());
}

TEST_F(FundMarketListTest, CellsFollowTheColumnFormatsAndColours)
{
    // The script has to be in place before openList, whose opening already asks for the page. The
    // values cover a zero, a negative and a positive change, and a date with a time, without one
    // and without a day.
    script(46, [](const SimRequest&) {
        return std::vector<RecordSetWriter> { listSet({
            { "甲基金", "100001", "1.2345", "0", "1.2", "2016-06-14", "123456789" },
            { "乙基金", "100002", "0.987", "-1.5", "1", "2016-06-14 15:00:00", "250000000" },
            { "丙基金", "100003", "2", "2.345", "1.95", "2016-06", "0" },
        }) };
    });
    auto list = openList();
    ASSERT_EQ(list->tableView()->rows(), 3);
    // Figures are shown with two decimals and the share total in units of 亿 (100,000,000):
    // 123456789 becomes 1.23亿. A time after the date is dropped, while the shorter 2016-06 stays
    // as it is.
    EXPECT_EQ(gridRow(*list->tableView(), 0), (std::vector<std::string> { "1.23", "0.00%", "1.20", "2016-06-14", "1.23亿" }));
    EXPECT_EQ(gridRow(*list->tableView(), 1), (std::vector<std::string> { "0.99", "-1.50%", "1.00", "2016-06-14", "2.50亿" }));
    EXPECT_EQ(gridRow(*list->tableView(), 2), (std::vector<std::string> { "2.00", "2.35%", "1.95", "2016-06", "0.00亿" }));
    // The sign of the change picks the block: 0 is grey, -1.5 green, 2.345 red. Only column 1
    // follows it; the other four stay grey in every row.
    const char* const blocks[3] = { "stocklist_bg_grey", "stocklist_bg_green", "stocklist_bg_red" };
    for (int row = 0; row < 3; ++row) {
        list->hqrs()->moveToIndex(row);
        auto colours = RMQTJJSCViewController::rowColours(*list->hqrs());
        ASSERT_EQ(colours.size(), 5u);
        EXPECT_EQ(colours[1].patternImageName(), blocks[row]) << row;
        for (int column : { 0, 2, 3, 4 })
            EXPECT_EQ(colours[size_t(column)].patternImageName(), "stocklist_bg_grey") << row << "/" << column;
    }
}

TEST_F(FundMarketListTest, EveryOptionOfTheFilterHasItsCode)
{
    // Codes are matched to options by position, and they are not the row numbers: status row 1 has
    // code 0, and row 11 has b. An option inserted in the middle of a list would shift every pair
    // after it.
    const std::vector<std::string> typeCodes { "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "d", "s" };
    const std::vector<std::string> statusCodes { "", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "b" };
    const std::vector<std::string> levelCodes { "", "1", "2", "3", "4", "5" };
    for (auto [choice, codes] : { std::pair { Choice::Type, typeCodes }, std::pair { Choice::Status, statusCodes }, std::pair { Choice::Level, levelCodes } }) {
        const auto& list = RMQTJJSCSetSearchViewController::optionList(choice);
        // The sizes must agree before the loop below indexes codes with the positions of the
        // option list.
        ASSERT_EQ(list.size(), codes.size());
        EXPECT_EQ(list[0], "不限");
        for (size_t n = 0; n < list.size(); ++n)
            EXPECT_EQ(RMQTJJSCSetSearchViewController::codeOf(choice, list[n]), codes[n]) << list[n];
        // A text outside the list counts as no choice.
        EXPECT_EQ(RMQTJJSCSetSearchViewController::codeOf(choice, "全部"), "");
    }
    EXPECT_EQ(RMQTJJSCSetSearchViewController::codeOf(Choice::Status, "发行成功"), "b");
    EXPECT_EQ(RMQTJJSCSetSearchViewController::codeOf(Choice::Type, "短期理财产品"), "s");
}

TEST_F(FundMarketListTest, StoredTextsBecomeTheRequestCodesAndAnUnknownOneIsNoChoice)
{
    // The store holds the option texts, not the codes, and must be filled before the list opens.
    // 债券型 goes out as 6 and 5星 as 5; 不知道 is in no list and goes out empty.
    auto& store = KAVUserDefoult::standerDefoult();
    store.setString("债券型", "mold");
    store.setString("不知道", "statusjijin");
    store.setString("5星", "leveljijin");
    auto list = openList();
    expectLast(504, 46, listRequest("6", "", "5", 0));
}

TEST_F(FundMarketListTest, TheFilterSendsItsChoicesStoresTheTextsAndTheListRestartsAtPageZero)
{
    auto list = openList();
    // Moving to page 1 first gives the later return to page 0 something to prove.
    pull(*list, 1);
    expectLast(504, 46, listRequest("", "", "", 1));

    ASSERT_TRUE(harness.tap(*list->filterButton()));
    settle();
    auto filter = std::dynamic_pointer_cast<RMQTJJSCSetSearchViewController>(stack()->topViewController());
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->title(), "筛选条件");
    for (auto choice : { Choice::Type, Choice::Status, Choice::Level })
        EXPECT_EQ(filter->valueLabel(choice)->text(), "不限");

    // 申购状态: the picker opens on the text shown; 发行成功 is chosen and confirmed.
    filter->didSelectRowAtIndexPath(*filter->tableView(), NSIndexPath::indexPathForRow(1, 0));
    harness.runUntilIdle();
    // Pickers are numbered from 1 and table rows from 0, so row 1 has picker 2.
    auto picker = filter->listPicker(2);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    picker->selectRow(11, 0, false);
    ASSERT_TRUE(harness.tap(*harness.findButton("确 定")));
    EXPECT_EQ(filter->valueLabel(Choice::Status)->text(), "发行成功");
    // Confirming the panel already hands the list the code, here b for row 11, before the filter
    // is closed.
    EXPECT_EQ(list->m_strFundStatus(), "b");

    // 基金类型: cancelling the panel changes nothing.
    filter->didSelectRowAtIndexPath(*filter->tableView(), NSIndexPath::indexPathForRow(0, 0));
    harness.runUntilIdle();
    filter->listPicker(1)->selectRow(3, 0, false);
    ASSERT_TRUE(harness.tap(*harness.findButton("取 消")));
    EXPECT_EQ(filter->valueLabel(Choice::Type)->text(), "不限");

    // The tick closes the filter: the texts are stored (and saved), the list asks for page 0 again.
    sim().clearRequests();
    // The request log was just cleared, so the request checked below can only come from closing
    // the filter.
    filter->gotoback(nullptr);
    settle();
    EXPECT_EQ(stack()->topViewController(), list);
    expectLast(504, 46, listRequest("", "b", "", 0));
    EXPECT_EQ(list->pageNum(), 0);
    // The store is reset and fetched anew, so the texts have to come from what was saved. Choices
    // left alone are stored as 不限, not as an empty text.
    KAVUserDefoult::resetForTesting();
    auto& reloaded = KAVUserDefoult::standerDefoult();
    EXPECT_EQ(reloaded.getStringForKey("mold").value_or(""), "不限");
    EXPECT_EQ(reloaded.getStringForKey("statusjijin").value_or(""), "发行成功");
    EXPECT_EQ(reloaded.getStringForKey("leveljijin").value_or(""), "不限");

    // After the filter the next pull-up asks for page 1, whatever page was shown before.
    pull(*list, 1);
    // The counter went from 1 to 0 with the filter and now to 1; had it not restarted, this pull
    // would ask for page 2.
    expectLast(504, 46, listRequest("", "b", "", 1));
}

TEST_F(FundMarketListTest, AStoredTextOutsideItsListOpensThePickerOnItsFirstRow)
{
    KAVUserDefoult::standerDefoult().setString("全部", "leveljijin");
    auto list = openList();
    list->ShowSetSearchParameterWindow(nullptr);
    settle();
    auto filter = std::dynamic_pointer_cast<RMQTJJSCSetSearchViewController>(stack()->topViewController());
    ASSERT_TRUE(filter);
    // The label shows the stored text unchanged even though the level list has no such option;
    // only the picker falls back to row 0.
    EXPECT_EQ(filter->valueLabel(Choice::Level)->text(), "全部");
    filter->didSelectRowAtIndexPath(*filter->tableView(), NSIndexPath::indexPathForRow(2, 0));
    harness.runUntilIdle();
    ASSERT_TRUE(filter->listPicker(3));
    EXPECT_EQ(filter->listPicker(3)->selectedRowInComponent(0), 0);
    // The tag carries the table row, one less than the picker's number.
    EXPECT_EQ(filter->listPicker(3)->tag(), 2);
}

TEST_F(FundMarketListTest, PagingStepsCountFromThePageCounter)
{
    // The simulator lists 70 funds: pages 0 to 2 are full, page 3 holds 10, page 4 is empty.
    ASSERT_EQ(funds().size(), 70u);
    auto list = openList();
    // A pull on the header at page 0 asks for page 0 again; the counter does not go below zero.
    pull(*list, 0);
    expectLast(504, 46, listRequest("", "", "", 0));
    EXPECT_FALSE(list->reloading());
    pull(*list, 1);
    pull(*list, 1);
    pull(*list, 1);
    expectLast(504, 46, listRequest("", "", "", 3));
    EXPECT_EQ(list->tableView()->rows(), 10);
    pull(*list, 1);
    expectLast(504, 46, listRequest("", "", "", 4));
    // The empty page leaves page 3 on screen and the counter on 4.
    EXPECT_EQ(list->tableView()->rows(), 10);
    EXPECT_FALSE(list->reloading());
    // The footer strip stays available after an empty page, so a further pull up is still
    // possible.
    EXPECT_TRUE(list->strips().footerShown());
    // The step counts from 4, the page last asked for, not from page 3 still on screen. Getting
    // back to page 3 therefore takes two pulls down, through 4.
    pull(*list, 1);
    expectLast(504, 46, listRequest("", "", "", 5));
    pull(*list, 0);
    expectLast(504, 46, listRequest("", "", "", 4));
    pull(*list, 0);
    expectLast(504, 46, listRequest("", "", "", 3));
    EXPECT_EQ(list->tableView()->rows(), 10);
}

TEST_F(FundMarketListTest, AFilterThatMatchesNothingEmptiesTheGrid)
{
    auto list = openList();
    ASSERT_EQ(list->tableView()->rows(), 20);
    list->ShowSetSearchParameterWindow(nullptr);
    settle();
    auto filter = std::dynamic_pointer_cast<RMQTJJSCSetSearchViewController>(stack()->topViewController());
    ASSERT_TRUE(filter);
    // No simulated money-market fund is "发行失败".
    filter->valueLabel(Choice::Type)->setText("货币型");
    // Closing the filter reads the label texts, so setting them directly stands in for the
    // pickers: 货币型 goes out as 2 and 发行失败 as 9.
    filter->valueLabel(Choice::Status)->setText("发行失败");
    filter->gotoback(nullptr);
    settle();
    expectLast(504, 46, listRequest("2", "9", "", 0));
    // An empty first page of a filter clears the grid, unlike an empty page reached by paging,
    // which leaves the earlier rows.
    EXPECT_EQ(list->tableView()->rows(), 0);
}

TEST_F(FundMarketListTest, ErrorsKeepTheGridAndEndTheLoadingState)
{
    auto list = openList();
    list->hqrs()->moveToIndex(0);
    const std::string first = list->hqrs()->toStringWithFieldName("FUND_CODE").value_or("");

    // The fault is added after the first page has loaded, so there are rows to keep when the next
    // page fails.
    sim().addFault(SimFault::errorSet("行情服务忙", 1, SimFunction(504, 46)));
    pull(*list, 1);
    EXPECT_EQ(alertMessage(), "行情服务忙");
    harness.dismissAlerts();
    EXPECT_FALSE(list->reloading());
    EXPECT_EQ(list->tableView()->rows(), 20);
    list->hqrs()->moveToIndex(0);
    EXPECT_EQ(list->hqrs()->toStringWithFieldName("FUND_CODE").value_or(""), first);

    // Bytes that form no record set bring the list's own message, where the error set above showed
    // the server's text.
    scriptRaw(46, Bytes { 1, 2, 3 });
    pull(*list, 1);
    EXPECT_EQ(alertMessage(), "数据解析错误");
    harness.dismissAlerts();
    EXPECT_FALSE(list->reloading());
    EXPECT_EQ(list->tableView()->rows(), 20);
    EXPECT_FALSE(list->filterButton()->isHidden());
}

TEST_F(FundMarketListTest, ARowOpensItsDetailUnlessADetailIsOnTheStack)
{
    auto list = openList();
    // Record 3 and grid row 3 are the same fund, so its code tells which detail the tap must open.
    list->hqrs()->moveToIndex(3);
    const std::string code = list->hqrs()->toStringWithFieldName("FUND_CODE").value_or("");
    ASSERT_TRUE(harness.tap(*list->tableView()->showRow(3).title));
    settle();
    auto detail = std::dynamic_pointer_cast<RMQTFoundDetailViewController>(stack()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->m_strFoundCode(), code);
    expectLast(504, 47, "tc_mfuncno=504&tc_sfuncno=47&Fundcode=" + code);

    // A second list above the detail opens nothing.
    auto upper = openList();
    const size_t depth = stack()->viewControllers().size();
    upper->clickAtIndex(*upper->tableView(), 0);
    settle();
    EXPECT_EQ(stack()->viewControllers().size(), depth);
    EXPECT_EQ(stack()->topViewController(), upper);
}

TEST_F(FundMarketListTest, TheSearchButtonOpensTheFundSearch)
{
    auto list = openList();
    list->showTheJJFinder(nullptr);
    settle();
    auto search = std::dynamic_pointer_cast<RMQTFoundSeachViewController>(stack()->topViewController());
    ASSERT_TRUE(search);
    // The flag tells the search that it was opened from the list and not from a fund's detail.
    EXPECT_FALSE(search->bFromFoundDetailController());
}

// Where the list stands after each kind of load: another page shows from its first row with the columns
// kept sideways, a return from a fund's detail keeps the rows where they were, and the first page of a
// new filter shows from its top-left corner.
TEST_F(FundMarketListTest, EachPageShowsFromItsFirstRowAndANewFilterFromTheTopLeft)
{
    auto list = openList();
    auto& grid = *list->tableView();
    auto& rows = *grid.contentView();
    auto& columns = *grid.dataTableView();
    ASSERT_EQ(grid.rows(), 20);
    harness.dragBy(rows, 0, -250, false);
    harness.dragBy(columns, -150, 0, false);
    // Only a lower bound is checked, since the exact distance of a drag does not matter; the
    // offset just has to be clearly away from 0 for the reset to show.
    ASSERT_GT(rows.contentOffset().y, 150);
    const double sideways = columns.contentOffset().x;
    ASSERT_GT(sideways, 50);

    pull(*list, 1);
    expectLast(504, 46, listRequest("", "", "", 1));
    EXPECT_EQ(rows.contentOffset().y, 0);
    EXPECT_EQ(columns.contentOffset().x, sideways);
    // The column titles scroll in a view of their own and must stand at the same sideways offset
    // as the cells beneath them.
    EXPECT_EQ(grid.topTitleView()->contentOffset().x, sideways);

    harness.dragBy(rows, 0, -250, false);
    auto tapped = grid.showRow(6);
    // Read after showRow, so that any scrolling it did to bring row 6 into view is already part of
    // the position to be kept.
    const double down = rows.contentOffset().y;
    ASSERT_GT(down, 150);
    ASSERT_TRUE(harness.tap(*tapped.bodyShadow));
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<RMQTFoundDetailViewController>(stack()->topViewController()));
    stack()->popViewControllerAnimated(false);
    settle();
    // The last list request still names page 1: coming back from the detail has not restarted the
    // paging.
    expectLast(504, 46, listRequest("", "", "", 1));
    EXPECT_EQ(rows.contentOffset().y, down);

    // Both offsets are away from 0 before the filter opens, so the zeros below show a real return
    // to the corner. Closing the filter with nothing changed counts as a new filter too.
    harness.dragBy(columns, -150, 0, false);
    list->ShowSetSearchParameterWindow(nullptr);
    settle();
    auto filter = std::dynamic_pointer_cast<RMQTJJSCSetSearchViewController>(stack()->topViewController());
    ASSERT_TRUE(filter);
    filter->gotoback(nullptr);
    settle();
    expectLast(504, 46, listRequest("", "", "", 0));
    EXPECT_EQ(rows.contentOffset().y, 0);
    EXPECT_EQ(columns.contentOffset().x, 0);
    EXPECT_EQ(grid.topTitleView()->contentOffset().x, 0);
}
