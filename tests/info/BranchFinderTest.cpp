// The branch finder's two screens against the simulator over loopback HTTP.
#include "info/RMQTDepartmentDetailViewController.h"
#include "info/RMQTDepartmentsViewController.h"
#include "info/RMQTDetailCell.h"
#include "network/KAVUserDefoult.h"
#include "platform/services/URLOpener.h"
#include "platform/ui/UIAlertView.h"
#include "tests/info/InfoScreenFixture.h"

// Follows the branch finder from its requests to its table rows and the numbers it dials. Opening
// the first screen asks for the user's own branches (511/1) and, once that reply is good, for the
// provinces (504/32); choosing a province pushes the second screen, which asks for its branches
// (504/13). The tests mostly call the table's source and delegate methods directly and read the
// screens' fields. Which sections are open is state of the screen, so the order of the toggles
// within a test matters.
class BranchFinderTest : public InfoScreenFixture {
protected:
    std::shared_ptr<RMQTDepartmentsViewController> open(const std::string& mobile = SimServices::kDemoMobile)
    {
        // Stored before the push, because the requests sent on opening carry this number.
        KAVUserDefoult::standerDefoult().setString(mobile, "your phone number");
        auto screen = std::dynamic_pointer_cast<RMQTDepartmentsViewController>(ShellScreens::make("RMQTDepartmentsViewController"));
        EXPECT_TRUE(screen);
        screen->setTitle("营业网点");
        push(screen);
        return screen;
    }

    static std::shared_ptr<RMQTDetailCell> detailCell(UIViewController& screen, UITableView& table, int section, int row)
    {
        // Going through the data source interface lets one helper serve both screens. The result
        // is null for a row that is not a detail cell. Note that indexPathForRow takes the row
        // first, the other way round from this helper.
        auto* source = dynamic_cast<UITableViewDataSource*>(&screen);
        return std::dynamic_pointer_cast<RMQTDetailCell>(source->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, section)));
    }

    std::shared_ptr<RMQTDepartmentDetailViewController> top()
    {
        // Null when another kind of screen is on top, so the caller can assert that the push took
        // place.
        return std::dynamic_pointer_cast<RMQTDepartmentDetailViewController>(app->navigationController()->topViewController());
    }
};

TEST_F(BranchFinderTest, OwnBranchesThenProvincesByAreaWithToggling)
{
    auto screen = open();
    auto own = requestsOf(511, 1);
    auto provinces = requestsOf(504, 32);
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(provinces.size(), 1u);
    EXPECT_TRUE(sends(own[0], "&tc_mfuncno=511&tc_sfuncno=1&ipaddr=&packageid=&mobile=13812345678&"));
    EXPECT_TRUE(sends(provinces[0], "&tc_mfuncno=504&tc_sfuncno=32&ipaddr=&packageid=&mobile=13812345678&"));

    auto& table = *screen->m_tableView();
    EXPECT_EQ(screen->m_areas, (std::vector<std::string> { "华东", "华北", "华南" }));
    // Section 0 holds the own branches and the three areas follow, so the area at index i is
    // section i + 1.
    ASSERT_EQ(screen->numberOfSectionsInTableView(table), 4);
    // This list is indexed by area, without the own section: entry 0 belongs to section 1.
    EXPECT_EQ(screen->m_provinceies[0].size(), 3u);
    EXPECT_EQ(screen->m_provinceies[0][1].name, "江苏");
    EXPECT_EQ(screen->m_provinceies[0][1].id, "32");

    // Three own records: the first is never shown, the other two as name and detail rows.
    ASSERT_EQ(screen->numberOfRowsInSection(table, 0), 4);
    // Two shown branches take two rows each: names in rows 0 and 2, details in rows 1 and 3. That
    // is where the four rows come from, and the lambda is only used for the name rows.
    auto cellText = [&](int section, int row) {
        return screen->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(row, section))->textLabel()->text();
    };
    EXPECT_EQ(cellText(0, 0), "上海浦东南路证券营业部");
    EXPECT_EQ(cellText(0, 2), "上海徐家汇证券营业部");
    auto first = detailCell(*screen, table, 0, 1);
    ASSERT_TRUE(first && first->button1() && first->button2());
    // The button's title keeps its leading spaces and the double hyphen; they are only cleaned up
    // when the number is dialled, as checked at the end.
    EXPECT_EQ(first->button1()->currentTitle(), "  021--58881234");
    EXPECT_EQ(first->button2()->currentTitle(), "  021-58885678"); // the third number has no button
    EXPECT_EQ(first->addLabel()->text(), " 地址：上海市浦东新区浦东南路500号");
    auto second = detailCell(*screen, table, 0, 3);
    EXPECT_TRUE(second->button1());
    EXPECT_FALSE(second->button2());
    // The height follows the kind of row: 150 for a detail row, 50 for a name row.
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(1, 0)), 150);
    EXPECT_EQ(screen->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0)), 50);

    // Areas start collapsed; the title or the arrow toggles them; a tag out of range does nothing.
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 0);
    auto header = screen->viewForHeaderInSection(table, 1);
    // The header's title has to be its first subview and the arrow its second; the test finds both
    // by position.
    auto title = std::dynamic_pointer_cast<UIButton>(header->subviews()[0]);
    auto arrow = std::dynamic_pointer_cast<UIButton>(header->subviews()[1]);
    EXPECT_EQ(title->currentTitle(), " 华东");
    screen->ShowDepartments(arrow.get());
    EXPECT_TRUE(arrow->isSelected());
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 3);
    harness.runUntilIdle();
    harness.screenshot("branch_finder");
    // The arrow opened the area and the title closes it again, so both buttons lead to the same
    // section's state.
    screen->ShowDepartments(title.get());
    EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 0);
    auto stray = UIButton::buttonWithType(UIButtonType::Custom);
    // With four sections the tags 0 to 3 are valid, so -1 and 4 are the nearest wrong ones on
    // either side and 99 is far off.
    for (int tag : { -1, 4, 99 }) {
        stray->setTag(tag);
        screen->ShowDepartments(stray.get());
    }
    // Comparing the whole vector shows that no flag changed and that a stray tag did not make it
    // longer. Only the own section is open.
    EXPECT_EQ(screen->m_groupStatus, (std::vector<bool> { true, false, false, false }));
    // The own section starts open, so one press on its title takes it from four rows to none.
    screen->ShowDepartments(screen->viewForHeaderInSection(table, 0)->subviews()[0]->sharedAs<UIButton>().get());
    EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 0);

    // Dialling: "--" leaves one hyphen in its place.
    screen->CallDeparment(first->button1().get());
    screen->CallDeparment(first->button2().get());
    auto opened = URLOpener::shared().openedURLs();
    // Asserted because size() - 2 below is unsigned and would wrap around on a shorter list. The
    // opener is shared, so the two calls are read from the end.
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[opened.size() - 2], "tel:021-58881234");
    EXPECT_EQ(opened.back(), "tel:021-58885678");
}

TEST_F(BranchFinderTest, DiallingTakesOnlyPlainNumbers)
{
    // What the cases pin down: outer spaces go; if there is a "--" it becomes the one hyphen and
    // single hyphens are dropped, so "0-21--5888-1234" gives "021-58881234"; without a "--" a
    // single hyphen stays. Anything else, such as an inner space, a comma, letters or no digits,
    // gives no number.
    struct Case {
        std::string title;
        std::optional<std::string> dialled;
    } cases[] = {
        { "  021--58881234", "021-58881234" },
        { "0755--83001234 ", "0755-83001234" },
        { "0-21--5888-1234", "021-58881234" },
        { "021-64071234", "021-64071234" },
        { "+8621-64071234", "+8621-64071234" },
        { "95500", "95500" },
        { "  ", std::nullopt },
        { "021 6407", std::nullopt },
        { "021--6407&x=1", std::nullopt },
        { "tel:110", std::nullopt },
        { "021,6407", std::nullopt },
    };
    for (auto& c : cases)
        EXPECT_EQ(RMQTDetailCell::dialNumber(c.title), c.dialled) << c.title;
}

TEST_F(BranchFinderTest, ErrorsAndEmptyOwnBranches)
{
    sim().addFault(SimFault::errorSet("查询营业部失败", 1, SimFunction { 511, 1 }));
    auto failed = open();
    ASSERT_EQ(UIAlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(UIAlertView::visibleAlerts()[0]->title(), "查询营业部失败");
    // The provinces are asked for only after the own branches came without an error, so one failed
    // reply leaves the table with its own section alone.
    EXPECT_TRUE(requestsOf(504, 32).empty());
    EXPECT_EQ(failed->numberOfRowsInSection(*failed->m_tableView(), 0), 0);
    EXPECT_EQ(failed->numberOfSectionsInTableView(*failed->m_tableView()), 1);
    harness.dismissAlerts();

    // No stored number: "mobile=" stays empty; no own branch, yet the provinces come.
    sim().clearRequests();
    // The requests were cleared above, so the single 511/1 counted next is this second screen's.
    auto empty = open("");
    ASSERT_EQ(requestsOf(511, 1).size(), 1u);
    EXPECT_TRUE(sends(requestsOf(511, 1)[0], "&mobile=&"));
    // An empty answer is not an error: all four sections are there, against one after the failure
    // above.
    EXPECT_EQ(empty->numberOfSectionsInTableView(*empty->m_tableView()), 4);
    EXPECT_EQ(empty->numberOfRowsInSection(*empty->m_tableView(), 0), 0);
}

TEST_F(BranchFinderTest, ProvinceBranchesWithHeightsByTheFormula)
{
    auto screen = open();
    auto& table = *screen->m_tableView();
    // Opens the first area, so that the row selected next is one the table really shows.
    screen->ShowDepartments(screen->viewForHeaderInSection(table, 1)->subviews()[0]->sharedAs<UIButton>().get());
    screen->didSelectRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 1)); // 上海
    harness.runUntilIdle();
    settle();
    auto detail = top();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "营业部地址");
    auto requests = requestsOf(504, 13);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(sends(requests[0], "&tc_mfuncno=504&tc_sfuncno=13&provinceid=31&"));
    ASSERT_EQ(detail->m_details.size(), 3u);
    auto& dtable = *detail->m_tableView();
    EXPECT_EQ(detail->numberOfSectionsInTableView(dtable), 3);
    for (size_t i = 0; i < 3; ++i) {
        const auto& d = detail->m_details[i];
        // Repeats the page's own measurement, so the font of 18 points and the 20 points taken off
        // the width have to match the ones used there. Each branch is a section with one row, 38
        // points taller than its address label.
        double measured = KAVViewControllers::getFontSize(d.address, UIFont::systemFontOfSize(18), detail->contentView->bounds().size.width - 20).height;
        EXPECT_EQ(d.labelHeight, RMQTDepartmentDetailViewController::labelHeightFor(measured));
        EXPECT_EQ(detail->heightForRowAtIndexPath(dtable, NSIndexPath::indexPathForRow(0, static_cast<int>(i))), d.labelHeight + 38);
    }
    EXPECT_EQ(detail->m_details[0].address, "地址：上海市浦东新区浦东南路500号");
    auto cell = detailCell(*detail, dtable, 0, 0);
    EXPECT_TRUE(cell->button1() && cell->button2());
    EXPECT_FALSE(detailCell(*detail, dtable, 2, 0)->button1()); // a branch without numbers
    harness.wait(0.6); // the push slides in
    harness.screenshot("branch_detail");

    // The label grows in steps of 38: whole steps in the measured height plus one, times 38. So
    // 37.9 gives 38, while 38 already gives 76 and 76 gives 114; an exact multiple gets a further
    // step.
    struct Height {
        double measured, label;
    } heights[] = { { 0, 38 }, { 21, 38 }, { 37.9, 38 }, { 38, 76 }, { 75, 76 }, { 76, 114 } };
    for (auto& h : heights)
        EXPECT_EQ(RMQTDepartmentDetailViewController::labelHeightFor(h.measured), h.label) << h.measured;

    // An error set: no alert, an empty list.
    sim().addFault(SimFault::errorSet("没有数据", 1, SimFunction { 504, 13 }));
    // Asked again on a screen that already holds three branches. They must stay, and the error is
    // silent here, unlike one for the own branches on the first screen.
    detail->makeRequest();
    settle();
    EXPECT_TRUE(detail->m_details.size() == 3u); // left as it was
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}
