// Tables as a person sees them: sections with custom headers, reused cells, selection by tap with the
// delegate's order, and deleting a row in editing mode.
#include "tests/support/AppHarness.h"

#include "platform/foundation/NSInternalInconsistencyException.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

class Stocks : public UITableViewDataSource, public UITableViewDelegate {
public:
    std::vector<std::vector<std::string>> rows {
        { "浦发银行", "中国石化", "招商银行", "贵州茅台" },
        { "平安银行", "万科Ａ", "五粮液", "格力电器", "美的集团", "宁德时代", "东方财富", "比亚迪", "中兴通讯", "海康威视", "京东方Ａ", "牧原股份" },
    };
    int made { 0 };
    std::vector<std::string> events;
    std::optional<NSIndexPath> refuse;
    bool movable { false };
    // Whether it takes deletions, and the editing style of its rows.
    bool commits { true };
    UITableViewCellEditingStyle style { UITableViewCellEditingStyle::Delete };

    int numberOfSectionsInTableView(UITableView&) override { return int(rows.size()); }
    int numberOfRowsInSection(UITableView&, int section) override { return int(rows[section].size()); }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, const NSIndexPath& ip) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("stock");
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, "stock");
            cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
            ++made;
        }
        cell->textLabel()->setText(rows[ip.section][ip.row]);
        cell->detailTextLabel()->setText(ip.section == 0 ? "沪A" : "深A");
        return cell;
    }
    void commitEditingStyle(UITableView& table, UITableViewCellEditingStyle, const NSIndexPath& ip) override
    {
        events.push_back("commit " + rows[ip.section][ip.row]);
        rows[ip.section].erase(rows[ip.section].begin() + ip.row);
        table.deleteRowsAtIndexPaths({ ip }, UITableViewRowAnimation::Fade);
    }
    bool commitsEditingStyle() const override { return commits; }
    bool canMoveRowAtIndexPath(UITableView&, const NSIndexPath&) override { return movable; }
    void moveRowAtIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to) override
    {
        events.push_back("move " + std::to_string(from.row) + " to " + std::to_string(to.row));
        auto& section = rows[from.section];
        std::string name = section[from.row];
        section.erase(section.begin() + from.row);
        section.insert(section.begin() + to.row, name);
    }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return style; }
    double heightForHeaderInSection(UITableView&, int) override { return 30; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, int section) override
    {
        auto header = std::make_shared<UIView>(CGRectMake(0, 0, 320, 30));
        header->setBackgroundColor(section == 0 ? UIColor::rgb255(230, 60, 50) : UIColor::rgb255(40, 120, 220));
        auto label = std::make_shared<UILabel>(CGRectMake(12, 0, 200, 30));
        label->setText(section == 0 ? "沪市自选" : "深市自选");
        label->setTextColor(UIColor::whiteColor());
        header->addSubview(label);
        return header;
    }
    std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override
    {
        events.push_back("willSelect " + std::to_string(ip.section) + "," + std::to_string(ip.row));
        if (refuse == ip)
            return std::nullopt;
        return ip;
    }
    void didSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override
    {
        events.push_back("didSelect " + std::to_string(ip.section) + "," + std::to_string(ip.row));
    }
    void didDeselectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override
    {
        events.push_back("didDeselect " + std::to_string(ip.section) + "," + std::to_string(ip.row));
    }
};

struct TableScene {
    TableScene()
    {
        table = std::make_shared<UITableView>(CGRectMake(0, 20, 320, 548));
        auto controller = std::make_shared<UIViewController>();
        controller->view()->addSubview(table);
        table->setDataSource(stocks);
        table->setDelegate(stocks);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    }
    // Editing mode with rows that move by their grips.
    void editMovableRows(AppHarness& harness)
    {
        stocks->movable = true;
        table->setEditing(true);
        table->reloadData();
        harness.runUntilIdle();
    }
    std::shared_ptr<Stocks> stocks { std::make_shared<Stocks>() };
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
};

TEST(UITableView, TwoSectionsWithCustomHeadersRenderAndReportSelectionByTap)
{
    AppHarness harness;
    TableScene scene;
    harness.runUntilIdle();
    auto& table = *scene.table;
    EXPECT_EQ(table.rectForHeaderInSection(1).origin.y, 30 + 4 * 44);
    EXPECT_EQ(table.contentSize().height, 2 * 30 + 16 * 44);
    EXPECT_EQ(table.visibleCells().size(), 16u - 4u) << "only the rows on screen have cells";

    auto row = harness.findLabel("招商银行");
    ASSERT_TRUE(row);
    ASSERT_TRUE(harness.tap(*row));
    ASSERT_TRUE(harness.tap(*harness.findLabel("五粮液")));
    std::vector<std::string> expected { "willSelect 0,2", "didSelect 0,2", "willSelect 1,2", "didDeselect 0,2", "didSelect 1,2" };
    EXPECT_EQ(scene.stocks->events, expected);
    EXPECT_EQ(table.indexPathForSelectedRow(), (NSIndexPath { 1, 2 }));
    EXPECT_TRUE(table.cellForRowAtIndexPath({ 1, 2 })->isSelected());
    EXPECT_FALSE(table.cellForRowAtIndexPath({ 0, 2 })->isSelected());

    std::string path = harness.screenshot("table-two-sections");
    ASSERT_FALSE(path.empty());
    auto shot = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(shot);
    double k = shot->size().width / 320;
    auto at = [&](double x, double y) { return shot->colorAt(CGPointMake(x * k, y * k)); };
    // The headers' colours, and the selected row's grey, where the layout puts them.
    auto red = at(300, 20 + 15);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.b, 80);
    auto blue = at(300, 20 + 30 + 176 + 15);
    EXPECT_GT(blue.b, 200);
    auto selected = at(200, 20 + table.rectForRowAtIndexPath({ 1, 2 }).origin.y + 22);
    EXPECT_LT(selected.r, 240);
    EXPECT_EQ(selected.r, selected.b);
}

TEST(UITableView, ScrollingReusesCellsAndKeepsTheSelectionOnItsRow)
{
    AppHarness harness;
    TableScene scene;
    scene.table->setFrame(CGRectMake(0, 20, 320, 300));
    harness.runUntilIdle();
    scene.table->selectRowAtIndexPath(NSIndexPath { 0, 1 }, false, UITableViewScrollPosition::None);
    int madeAtStart = scene.stocks->made;
    harness.dragBy(*scene.table, 0, -250, false);
    harness.dragBy(*scene.table, 0, -250, false);
    EXPECT_LE(scene.stocks->made, madeAtStart + 2) << "rows scrolled off are handed out again";
    EXPECT_TRUE(harness.findLabel("牧原股份"));
    EXPECT_FALSE(harness.findLabel("浦发银行"));
    harness.dragBy(*scene.table, 0, 800, false);
    EXPECT_EQ(scene.table->contentOffset().y, 0);
    EXPECT_TRUE(scene.table->cellForRowAtIndexPath({ 0, 1 })->isSelected());
    EXPECT_FALSE(scene.table->cellForRowAtIndexPath({ 0, 2 })->isSelected());
    EXPECT_TRUE(scene.stocks->events.empty()) << "selection in code and scrolling tell the delegate nothing";

    scene.table->scrollToRowAtIndexPath({ 1, 11 }, UITableViewScrollPosition::Bottom, false);
    EXPECT_EQ(scene.table->contentOffset().y, scene.table->contentSize().height - 300);
}

TEST(UITableView, ATapOnAGlidingListOnlyStopsItAndTheNextTapOpensARow)
{
    AppHarness harness;
    TableScene scene;
    harness.runUntilIdle();
    auto& table = *scene.table;
    const CGPoint finger = CGPointMake(160, 300);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        table.setContentOffset(CGPointZero);
        scene.stocks->events.clear();
        // A quick upward throw leaves the list gliding.
        harness.flick(CGPointMake(160, 500), 0, -180);
        harness.wait(0.05);
        ASSERT_TRUE(table.isDecelerating());

        // The tap stops it where it is and opens nothing, quick or held.
        ASSERT_TRUE(harness.tapAt(finger));
        EXPECT_FALSE(table.isDecelerating());
        // It rests where it stopped, or, caught beyond an edge, at that edge.
        const double low = table.minimumContentOffset().y, high = table.maximumContentOffset().y;
        const CGPoint stopped = CGPointMake(0, std::clamp(table.contentOffset().y, low, high));
        harness.wait(1);
        EXPECT_EQ(table.contentOffset(), stopped);
        EXPECT_TRUE(scene.stocks->events.empty());
        EXPECT_FALSE(table.indexPathForSelectedRow());

        // The next tap opens the row under the finger.
        auto under = table.indexPathForRowAtPoint(CGPointMake(finger.x, finger.y - 20 + stopped.y));
        ASSERT_TRUE(under);
        ASSERT_TRUE(harness.tapAt(finger));
        EXPECT_EQ(table.indexPathForSelectedRow(), under);
        ASSERT_FALSE(scene.stocks->events.empty());
        EXPECT_EQ(scene.stocks->events.back(), "didSelect " + std::to_string(under->section) + "," + std::to_string(under->row));
        table.deselectRowAtIndexPath(*under, false);
    }
}

TEST(UITableView, ScrollingToARowCountsTheContentInsets)
{
    AppHarness harness;
    TableScene scene;
    scene.table->setFrame(CGRectMake(0, 20, 320, 300));
    scene.table->setContentInset(UIEdgeInsetsMake(64, 0, 49, 0));
    harness.runUntilIdle();
    CGRect row = scene.table->rectForRowAtIndexPath({ 1, 5 });
    struct Case {
        UITableViewScrollPosition position;
        double offset;
    };
    for (auto [position, offset] : { Case { UITableViewScrollPosition::Top, row.origin.y - 64 },
             Case { UITableViewScrollPosition::Middle, CGRectGetMidY(row) - 64 - (300 - 64 - 49) / 2.0 },
             Case { UITableViewScrollPosition::Bottom, CGRectGetMaxY(row) - 300 + 49 } }) {
        scene.table->setContentOffset(CGPointMake(0, -64));
        scene.table->scrollToRowAtIndexPath({ 1, 5 }, position, false);
        EXPECT_DOUBLE_EQ(scene.table->contentOffset().y, offset) << int(position);
    }
    // None moves only as far as shows the row between the insets.
    scene.table->setContentOffset(CGPointMake(0, -64));
    scene.table->scrollToRowAtIndexPath({ 1, 5 }, UITableViewScrollPosition::None, false);
    EXPECT_DOUBLE_EQ(scene.table->contentOffset().y, CGRectGetMaxY(row) - 300 + 49);
    scene.table->scrollToRowAtIndexPath({ 0, 0 }, UITableViewScrollPosition::Top, false);
    EXPECT_DOUBLE_EQ(scene.table->contentOffset().y, 30 - 64) << "the first row, under its 30-point header, rests below the top inset";
}

TEST(UITableView, AnInsertOrDeleteThatDisagreesWithTheDataSourceIsReported)
{
    AppHarness harness;
    TableScene scene;
    harness.runUntilIdle();
    // Told of a deletion the data source never made: the harness fails the test, naming section and counts.
    EXPECT_NONFATAL_FAILURE(scene.table->deleteRowsAtIndexPaths({ { 1, 0 } }, UITableViewRowAnimation::Fade),
        "invalid number of rows in section 1. The number of rows after the update (12) must be equal to the number before the update (12), plus 0 inserted, minus 1 deleted");

    // Consistent changes, one by one or in a block, pass quietly.
    std::vector<std::string> reasons;
    auto previous = NSInternalInconsistencyException::setHandler([&](const std::string& r) { reasons.push_back(r); });
    scene.stocks->rows[0].push_back("中国平安");
    scene.table->insertRowsAtIndexPaths({ { 0, 4 } }, UITableViewRowAnimation::Fade);
    scene.table->beginUpdates();
    scene.stocks->rows[1].erase(scene.stocks->rows[1].begin());
    scene.table->deleteRowsAtIndexPaths({ { 1, 0 } }, UITableViewRowAnimation::Fade);
    scene.stocks->rows[1].push_back("招商蛇口");
    scene.table->insertRowsAtIndexPaths({ { 1, 11 } }, UITableViewRowAnimation::Fade);
    scene.table->endUpdates();
    EXPECT_TRUE(reasons.empty());
    // A block whose sum disagrees is reported at its end.
    scene.table->beginUpdates();
    scene.table->insertRowsAtIndexPaths({ { 0, 0 } }, UITableViewRowAnimation::Fade);
    EXPECT_TRUE(reasons.empty());
    scene.table->endUpdates();
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_NE(reasons[0].find("section 0"), std::string::npos);
    NSInternalInconsistencyException::setHandler(previous);
    harness.runUntilIdle();
    EXPECT_EQ(scene.table->numberOfRowsInSection(0), 5);
}

// What a screen places after a reload or an update (a strip below the last row, a scroll to a row) reads
// the new rows at once, before any layout; and rows that shrink under the offset bring it back at once.
TEST(UITableView, GeometryIsCurrentAsSoonAsAReloadOrAnUpdateReturns)
{
    AppHarness harness;
    TableScene scene;
    scene.table->setFrame(CGRectMake(0, 20, 320, 300));
    harness.runUntilIdle();
    auto& table = *scene.table;
    auto& rows = scene.stocks->rows[1];
    auto height = [&] { return 2 * 30 + 44.0 * double(scene.stocks->rows[0].size() + rows.size()); };
    auto lastRowEnd = [&] { return CGRectGetMaxY(table.rectForRowAtIndexPath({ 1, int(rows.size()) - 1 })); };

    // Thirty rows: the content ends with the thirtieth at once.
    while (rows.size() < 30)
        rows.push_back("新股" + std::to_string(rows.size()));
    table.reloadData();
    EXPECT_EQ(table.contentSize().height, height());
    EXPECT_EQ(lastRowEnd(), table.contentSize().height);
    table.scrollToRowAtIndexPath({ 1, 29 }, UITableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table.contentOffset().y, height() - 300);

    // Scrolled to the end, the list reloads to two rows: the offset comes back within the content at once.
    rows.resize(2);
    table.reloadData();
    EXPECT_EQ(table.contentSize().height, height());
    EXPECT_EQ(table.contentOffset().y, height() - 300);
    harness.runUntilIdle();
    EXPECT_TRUE(table.cellForRowAtIndexPath({ 1, 1 }));
    rows.resize(1);
    table.reloadData();
    EXPECT_EQ(table.contentOffset().y, 0) << "content shorter than the list rests at the top";

    // A row inserted or deleted, alone or in an update block once the block ends.
    rows.push_back("招商蛇口");
    table.insertRowsAtIndexPaths({ { 1, 1 } }, UITableViewRowAnimation::Fade);
    EXPECT_EQ(table.contentSize().height, height());
    EXPECT_EQ(lastRowEnd(), height());
    scene.stocks->rows[0].erase(scene.stocks->rows[0].begin());
    table.deleteRowsAtIndexPaths({ { 0, 0 } }, UITableViewRowAnimation::Fade);
    EXPECT_EQ(table.contentSize().height, height());
    table.beginUpdates();
    rows.push_back("万科Ａ");
    table.insertRowsAtIndexPaths({ { 1, 2 } }, UITableViewRowAnimation::Fade);
    table.endUpdates();
    EXPECT_EQ(table.contentSize().height, height());
    EXPECT_EQ(lastRowEnd(), height());
}

TEST(UITableView, RefusedSelectionsAndEditingModeDeleteThroughTheDataSource)
{
    AppHarness harness;
    TableScene scene;
    harness.runUntilIdle();
    scene.stocks->refuse = NSIndexPath { 0, 0 };
    harness.tap(*harness.findLabel("浦发银行"));
    EXPECT_EQ(scene.stocks->events, std::vector<std::string> { "willSelect 0,0" });
    EXPECT_FALSE(scene.table->indexPathForSelectedRow());

    scene.stocks->events.clear();
    scene.table->setEditing(true, true);
    harness.runUntilIdle();
    // Taps on rows select nothing while editing; the delete control offers the delete button.
    harness.tap(*harness.findLabel("中国石化"));
    EXPECT_TRUE(scene.stocks->events.empty());
    auto cell = scene.table->cellForRowAtIndexPath({ 0, 1 });
    CGPoint control = cell->convertPointToView(CGPointMake(19, 22), nullptr);
    harness.tapAt(control);
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    auto confirm = harness.findLabel("删除");
    ASSERT_TRUE(confirm);
    harness.tap(*confirm);
    EXPECT_EQ(scene.stocks->events, std::vector<std::string> { "commit 中国石化" });
    EXPECT_FALSE(harness.findLabel("中国石化"));
    EXPECT_TRUE(harness.findLabel("招商银行"));
    EXPECT_EQ(scene.table->numberOfRowsInSection(0), 3);
}

}

namespace {

// A finger swiped to the left over a row: the delete button shows only where the data source takes
// deletions, and a row it refuses to edit, or gives another editing style, offers none. A tap on the
// button deletes the row and selects nothing; the swipe itself selects nothing either.
TEST(UITableView, ASwipeOffersDeleteOnlyWhereTheDataSourceTakesIt)
{
    struct Case {
        const char* what;
        bool commits;
        UITableViewCellEditingStyle style;
        bool offered;
    };
    const Case cases[] = {
        { "takes deletions", true, UITableViewCellEditingStyle::Delete, true },
        { "takes none", false, UITableViewCellEditingStyle::Delete, false },
        { "no editing style", true, UITableViewCellEditingStyle::None, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness harness;
        TableScene scene;
        scene.stocks->commits = c.commits;
        scene.stocks->style = c.style;
        scene.table->reloadData();
        harness.runUntilIdle();
        auto cell = scene.table->cellForRowAtIndexPath({ 0, 1 });
        ASSERT_TRUE(cell);
        // A finger that moves on after the list's short hold on a touch, as a person's swipe does.
        const CGPoint middle = AppHarness::screenCentre(*cell);
        harness.drag(middle, CGPointMake(middle.x - 120, middle.y), 20);
        EXPECT_EQ(cell->showingDeleteConfirmation(), c.offered);
        auto button = harness.findLabel("删除");
        EXPECT_EQ(bool(button), c.offered);
        EXPECT_TRUE(scene.stocks->events.empty());
        if (!button)
            continue;
        harness.tap(*button);
        EXPECT_EQ(scene.stocks->events, std::vector<std::string> { "commit 中国石化" });
        EXPECT_FALSE(scene.table->indexPathForSelectedRow());
        EXPECT_FALSE(harness.findLabel("中国石化"));
    }
}

TEST(UITableView, PlainHeadersStayAtTheTopUntilTheNextSectionPushesThemUp)
{
    AppHarness harness;
    TableScene scene;
    scene.table->setFrame(CGRectMake(0, 20, 320, 300));
    harness.runUntilIdle();
    auto& table = *scene.table;
    double second = table.rectForHeaderInSection(1).origin.y;
    struct Case {
        double offset;
        double first;
        double secondTop;
    };
    for (auto c : { Case { 0, 0, second }, Case { 100, 100, second }, Case { second - 10, second - 30, second },
             Case { second + 50, second - 30, second + 50 } }) {
        table.setContentOffset(CGPointMake(0, c.offset));
        table.layoutIfNeeded();
        EXPECT_EQ(table.headerViewForSection(0)->frame().origin.y, c.first) << c.offset;
        EXPECT_EQ(table.headerViewForSection(1)->frame().origin.y, c.secondTop) << c.offset;
        EXPECT_EQ(table.rectForHeaderInSection(1).origin.y, second) << "the section's own place does not move";
    }
    table.setContentOffset(CGPointMake(0, 60));
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel("沪市自选")) << "the pinned header is drawn over the rows";
}

}

TEST(UITableViewCell, TextLabelJoinsTheContentOnlyWhenFirstAskedFor)
{
    UITableViewCell cell(UITableViewCellStyle::Default, "cell");
    auto own = std::make_shared<UILabel>(CGRectMake(32, 0, 200, 60));
    cell.contentView()->addSubview(own);
    // A screen's own label is the first label of a cell whose text label nobody used.
    std::shared_ptr<UILabel> first;
    for (auto& view : cell.contentView()->subviews())
        if ((first = std::dynamic_pointer_cast<UILabel>(view)))
            break;
    EXPECT_EQ(first, own);
    auto text = cell.textLabel();
    EXPECT_EQ(text->superview(), cell.contentView().get());
    EXPECT_EQ(cell.textLabel(), text);
    EXPECT_EQ(cell.contentView()->subviews().back(), text);
}

namespace {

constexpr int kGripFinger = 3;

// The rows of the first section from the top down, as the cells on screen stand.
std::vector<std::string> shownOrder(UITableView& table)
{
    std::vector<std::pair<double, std::string>> shown;
    for (auto& cell : table.visibleCells()) {
        auto ip = table.indexPathForCell(cell.get());
        if (ip && ip->section == 0)
            shown.emplace_back(cell->frame().origin.y, cell->textLabel()->text());
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> names;
    for (auto& [y, name] : shown)
        names.push_back(name);
    return names;
}

// A finger on a row's reorder grip, moved slowly in 4-point steps (no wait for the list's hold on a
// touch: the grip has its touch at once).
struct GripFinger {
    GripFinger(UITableViewCell& cell)
        : at(cell.convertPointToView(CGPointMake(cell.bounds().size.width - 20, cell.bounds().size.height / 2), nullptr))
    {
        UIApplication::sharedApplication().sendTouch(kGripFinger, UITouchPhase::Began, at);
    }
    void moveBy(double dy)
    {
        double target = at.y + dy;
        while (std::fabs(target - at.y) > 0.01) {
            at.y += std::clamp(target - at.y, -4.0, 4.0);
            UIApplication::sharedApplication().sendTouch(kGripFinger, UITouchPhase::Moved, at);
        }
    }
    void lift() { UIApplication::sharedApplication().sendTouch(kGripFinger, UITouchPhase::Ended, at); }
    CGPoint at;
};

// A row gives way once the held row covers half of it, going down or up; let go, the held row lands in
// the gap the rows left, the place nearest to where it is drawn.
TEST(UITableView, ARowGivesWayOnceHalfCoveredAndTheHeldRowLandsWhereItIsDrawn)
{
    constexpr double h = 44;
    struct Case {
        const char* what;
        int row;
        double dy;
        int to; // the gap: where the held row lands
    };
    const Case cases[] = {
        { "down, the next row not half covered", 0, h / 2 - 1, 0 },
        { "down, the next row half covered", 0, h / 2, 1 },
        { "down, over most of the next row", 0, h - 3, 1 },
        { "down, the second row not half covered", 0, 1.5 * h - 1, 1 },
        { "down, the second row half covered", 0, 1.5 * h, 2 },
        { "up, the row above not half covered", 3, -(h / 2 - 1), 3 },
        { "up, the row above half covered", 3, -h / 2, 2 },
        { "up from the middle over two rows", 2, -1.5 * h, 0 },
        { "up past the top", 2, -5 * h, 0 },
        { "down past the end", 1, 9 * h, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness harness;
        TableScene scene;
        scene.editMovableRows(harness);
        auto& table = *scene.table;
        ASSERT_EQ(table.rectForRowAtIndexPath({ 0, 0 }).size.height, h);
        const double top = table.rectForRowAtIndexPath({ 0, 0 }).origin.y;
        const std::vector<std::string> before = scene.stocks->rows[0];
        auto held = table.cellForRowAtIndexPath({ 0, c.row });
        ASSERT_TRUE(held);

        GripFinger finger(*held);
        finger.moveBy(c.dy);
        const double drawn = held->frame().origin.y;
        EXPECT_DOUBLE_EQ(drawn, std::clamp(top + c.row * h + c.dy, top, top + 3 * h));
        // The rows between the held row's place and the gap moved over by one; the others stayed.
        for (int r = 0; r < 4; ++r) {
            if (r == c.row)
                continue;
            int shift = c.row < r && r <= c.to ? -1 : c.to <= r && r < c.row ? 1 : 0;
            EXPECT_EQ(table.cellForRowAtIndexPath({ 0, r })->frame().origin.y, top + (r + shift) * h) << "row " << r;
        }
        finger.lift();
        harness.runUntilIdle();
        std::vector<std::string> expected = before;
        expected.erase(expected.begin() + c.row);
        expected.insert(expected.begin() + c.to, before[size_t(c.row)]);
        EXPECT_EQ(scene.stocks->rows[0], expected);
        EXPECT_EQ(shownOrder(table), expected);
        EXPECT_EQ(scene.stocks->events.empty(), c.to == c.row);
        EXPECT_LE(std::fabs(table.rectForRowAtIndexPath({ 0, c.to }).origin.y - drawn), h / 2) << "it lands where it was drawn";
    }
}

// In editing mode a row dragged by its grip follows the finger within its section while the rows it
// passes make room; the data source hears of the move only when the finger lifts. Past either end of
// the section the row stops at the end, and coming back it follows the finger again.
TEST(UITableView, ARowDraggedByItsGripFollowsTheFingerAndLandsWhereLetGo)
{
    AppHarness harness;
    TableScene scene;
    scene.editMovableRows(harness);
    auto& table = *scene.table;
    const double top = table.rectForRowAtIndexPath({ 0, 0 }).origin.y;
    const double h = table.rectForRowAtIndexPath({ 0, 0 }).size.height;
    auto held = table.cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(held);

    GripFinger finger(*held);
    const CGPoint start = finger.at;
    // Down over more than half of two rows: they move up by the held row's height, the last stays.
    finger.moveBy(2 * h + 10);
    EXPECT_DOUBLE_EQ(held->frame().origin.y, top + 2 * h + 10) << "the row follows the finger";
    EXPECT_TRUE(scene.window->hitTest(finger.at, nullptr)->isDescendantOfView(held.get())) << "the finger holds the row";
    EXPECT_EQ(table.cellForRowAtIndexPath({ 0, 1 })->frame().origin.y, top);
    EXPECT_EQ(table.cellForRowAtIndexPath({ 0, 2 })->frame().origin.y, top + h);
    EXPECT_EQ(table.cellForRowAtIndexPath({ 0, 3 })->frame().origin.y, top + 3 * h);
    EXPECT_TRUE(scene.stocks->events.empty()) << "nothing moves in the data before the finger lifts";

    // Far past the section's end (over the next section): the row rests on the last place.
    finger.moveBy(400);
    EXPECT_DOUBLE_EQ(held->frame().origin.y, top + 3 * h);
    EXPECT_EQ(shownOrder(table), (std::vector<std::string> { "中国石化", "招商银行", "贵州茅台", "浦发银行" }));
    // Far above the list and back: the first place, then under the finger again.
    finger.moveBy(start.y - 300 - finger.at.y);
    EXPECT_DOUBLE_EQ(held->frame().origin.y, top);
    EXPECT_EQ(shownOrder(table), scene.stocks->rows[0]);
    finger.moveBy(start.y + h + 10 - finger.at.y);
    EXPECT_DOUBLE_EQ(held->frame().origin.y, top + h + 10);
    finger.lift();
    harness.runUntilIdle();
    EXPECT_EQ(scene.stocks->events, std::vector<std::string> { "move 0 to 1" });
    const std::vector<std::string> landed { "中国石化", "浦发银行", "招商银行", "贵州茅台" };
    EXPECT_EQ(scene.stocks->rows[0], landed);
    EXPECT_EQ(shownOrder(table), landed);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(table.cellForRowAtIndexPath({ 0, r })->frame().origin.y, top + r * h);

    // Let go past either end, or back where it was.
    struct Drop {
        const char* what;
        int row;
        double dy;
        std::vector<std::string> order;
    };
    const Drop drops[] = {
        { "past the end", 0, 600, { "浦发银行", "招商银行", "贵州茅台", "中国石化" } },
        { "past the top", 3, -600, { "中国石化", "浦发银行", "招商银行", "贵州茅台" } },
        { "back where it was", 1, 15, { "中国石化", "浦发银行", "招商银行", "贵州茅台" } },
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        scene.stocks->events.clear();
        auto cell = table.cellForRowAtIndexPath({ 0, drop.row });
        ASSERT_TRUE(cell);
        GripFinger again(*cell);
        again.moveBy(drop.dy);
        again.lift();
        harness.runUntilIdle();
        EXPECT_EQ(scene.stocks->rows[0], drop.order);
        EXPECT_EQ(shownOrder(table), drop.order);
        EXPECT_EQ(scene.stocks->events.empty(), drop.row == 1);
    }
}

}
