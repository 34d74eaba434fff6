// The watch list: the group storage rules, the group picker, the watch-list screen's quote request,
// its rows, sort and timer against the simulator, and the editor rewriting the group.
#include "market/GroupStockView.h"
#include "market/NewGroupStockView.h"
#include "market/RMQTEditStockViewController.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "network/WatchLists.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/KAVPlaceholderViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewGuideView.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimMarket.h"
#include "sim/SimQuoteFields.h"
#include "sim/SimTextSet.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "tests/market/FirstStartWatchList.h"
#include "tests/support/AppHarness.h"
#include "uikit/RMQTTitleCell.h"

#include "platform/ui/UIKeyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace {

ValueArray texts(std::initializer_list<const char*> items)
{
    ValueArray array;
    for (const char* item : items)
        array.push_back(Value(std::string(item)));
    return array;
}

class WatchListTest : public WatchListScreenFixture {
protected:
    // The first n stocks of the simulated universe as group entries "code.market.type".
    ValueArray stocks(size_t n)
    {
        ValueArray entries;
        for (const auto& i : harness.simulator().market().universe().instruments()) {
            if (entries.size() == n)
                break;
            if (i.market == 1 || i.market == 2)
                entries.push_back(Value(watchListEntry(i.code, i.market, i.classid)));
        }
        return entries;
    }
    std::vector<std::string> quoteRequests()
    {
        std::vector<std::string> codes;
        for (auto& r : harness.simulator().requests())
            if (r.function.mainFunction == 31000 && r.function.subFunction == 4)
                codes.push_back(r.parameters.valueOr("code"));
        return codes;
    }

};

TEST_F(WatchListTest, GroupStorageRules)
{
    ASSERT_TRUE(firstScreen());
    // First run: four free slots, the default group current, only "默认" listed.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(watchListGroup(watchListSlotKey(slot)), texts({ "NONE" }));
    EXPECT_EQ(watchListCurrentGroupKey(), "your stocks");
    EXPECT_EQ(listedWatchListGroups(), std::vector<std::string> { "your stocks" });

    // New groups fill the first free slot; a fifth group is refused.
    EXPECT_EQ(addWatchListGroup(), "your stocks1");
    EXPECT_EQ(addWatchListGroup(), "your stocks2");
    EXPECT_EQ(watchListGroup("your stocks2"), texts({ "新建分组" }));
    EXPECT_EQ(addWatchListGroup(), "your stocks3");
    EXPECT_EQ(addWatchListGroup(), "your stocks4");
    EXPECT_EQ(addWatchListGroup(), std::nullopt);
    deleteWatchListGroup("your stocks1");
    EXPECT_EQ(listedWatchListGroups(), (std::vector<std::string> { "your stocks", "your stocks2", "your stocks3", "your stocks4" }));
    EXPECT_EQ(addWatchListGroup(), "your stocks1");

    // Renames: the name is the first element without "."; stocks added before it keep it the name.
    settings().setArray(texts({ "600000.2.1", "新建分组", "000001.1.1" }), "your stocks2");
    struct Case {
        const char* typed;
        WatchListRename result;
        const char* stored;
        const char* message;
    };
    const Case cases[] = {
        { "ab cd", WatchListRename::Stored, "abcd", "" },
        { "  ", WatchListRename::Stored, "", "" },
        { "一二三四五六七八九十", WatchListRename::Stored, "一二三四五六七八九十", "" },
        { "一二三四五六七八九十一", WatchListRename::TooLong, "一二三四五六七八九十", "长度不能超过十个字！" },
        { "a.b", WatchListRename::IllegalCharacter, "一二三四五六七八九十", "名字含有非法字符！" },
        { "x", WatchListRename::TooShort, "一二三四五六七八九十", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(renameWatchListGroup("your stocks2", c.typed), c.result);
        EXPECT_EQ(watchListRenameMessage(c.result), c.message);
        EXPECT_EQ(watchListGroupName(watchListGroup("your stocks2")), c.stored);
        EXPECT_EQ(watchListGroup("your stocks2").size(), 3u);
    }
    // The empty name still marks a group in use; an absent slot too.
    settings().setArray({}, "your stocks3");
    EXPECT_EQ(watchListDisplayName("your stocks3"), "");
    EXPECT_EQ(listedWatchListGroups().size(), 5u);

    // The quote request's entries leave the name out and are cut before their last ".".
    EXPECT_EQ(watchListStockEntries("your stocks2"), (std::vector<std::string> { "600000.2.1", "000001.1.1" }));
    EXPECT_EQ(watchListRequestCode("000001.2.2"), "000001.2");
    EXPECT_EQ(watchListRequestCode("000001"), "000001");

    // 55 elements, the name counted, refuse one more stock.
    ValueArray full = texts({ "满" });
    auto fifty = stocks(54);
    ASSERT_EQ(fifty.size(), 54u);
    full.insert(full.end(), fifty.begin(), fifty.end());
    settings().setArray(full, "your stocks1");
    settings().setString(std::string("your stocks1"), "your selected");
    EXPECT_FALSE(addStockToWatchList("399001", 1, 2));
    EXPECT_EQ(watchListGroup("your stocks1").size(), 55u);
}

TEST_F(WatchListTest, PickerDeleteMakesTheDefaultGroupCurrentAndRenameWarns)
{
    settings().setArray(texts({ "甲组" }), "your stocks1");
    settings().setArray(texts({ "乙组" }), "your stocks2");
    settings().setString(std::string("your stocks2"), "your selected");
    ASSERT_TRUE(firstScreen());
    auto* screen = watchList();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->titleLabel()->text(), "乙组");
    // A group without stocks sends no quote request, yet keeps its edit button: the editor is where stocks
    // are added to it.
    harness.runUntilIdle();
    auto items = screen->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    auto edit = items[1]->customView()->viewWithTag(200);
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_TRUE(quoteRequests().empty());
    screen->sendMakeRequest();
    harness.runUntilIdle();
    EXPECT_FALSE(edit->isHidden());
    ASSERT_TRUE(harness.tap(*edit));
    harness.wait(1);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTEditStockViewController");
    app->navigationController()->popViewControllerAnimated(false);
    harness.wait(1);

    screen->showGroupBoxAction3();
    harness.runUntilIdle();
    auto picker = screen->groupPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->groupkeyNameArray(), (std::vector<std::string> { "your stocks", "your stocks1", "your stocks2" }));
    EXPECT_TRUE(harness.findButton("模拟持仓"));
    harness.screenshot("watchlist-group-picker");

    // A name of 11 characters is refused under "警告" and the row keeps its field.
    auto row = picker->rows()[1];
    row->celllRightAction(nullptr);
    EXPECT_EQ(row->middleField->text(), "甲组");
    row->middleField->setText("一二三四五六七八九十一");
    row->cellRightSaveButtonAction(nullptr);
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "警告");
    EXPECT_EQ(alert->message, "长度不能超过十个字！");
    EXPECT_TRUE(harness.tapAlertButton("确定"));
    EXPECT_TRUE(row->isRenaming());

    // Renamed by touch: the letter keyboard's delete empties the field, its keys type the name, its
    // return key ends editing, and the confirm control stores the name without its spaces.
    ASSERT_TRUE(harness.tap(*row->middleField));
    ASSERT_TRUE(row->middleField->isFirstResponder());
    for (int n = 0; n < 11; ++n)
        harness.tapKey(UIKeyboardDeleteKeyLabel);
    EXPECT_EQ(row->middleField->text(), "");
    harness.typeText("Tech 1");
    harness.screenshot("watchlist-group-rename-keyboard");
    harness.typeText("\n");
    EXPECT_FALSE(row->middleField->isFirstResponder());
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    ASSERT_TRUE(harness.tap(*row->rightButtonAboveForOk));
    EXPECT_FALSE(row->isRenaming());
    EXPECT_EQ(watchListGroupName(watchListGroup("your stocks1")), "Tech1");

    // Deleting a group that is not current still makes "your stocks" current.
    row->celllLeftAction(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(watchListGroup("your stocks1"), texts({ "NONE" }));
    EXPECT_EQ(watchListCurrentGroupKey(), "your stocks");
    EXPECT_EQ(screen->selectedGroupKeyName(), "your stocks");
    EXPECT_EQ(screen->titleLabel()->text(), "默认");
    EXPECT_FALSE(screen->groupPicker());
}

TEST_F(WatchListTest, FillsFromTheSimulatorCapsAtFiftyRowsSortsLocallyAndRefreshesOnItsTimer)
{
    auto group = stocks(55);
    ASSERT_EQ(group.size(), 55u);
    settings().setArray(group, "your stocks");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(50));
    auto* screen = watchList();

    // The request names the configured fields and every entry as code.market, in group order.
    auto sent = quoteRequests();
    ASSERT_FALSE(sent.empty());
    std::string expected;
    for (size_t i = 0; i < group.size(); ++i)
        expected += (i ? "|" : "") + watchListRequestCode(group[i].toString());
    EXPECT_EQ(sent.back(), expected);
    settings().setArray({ group[0], group[1] }, "your stocks");
    EXPECT_EQ(RMQTZXViewController::quoteRequestForGroup("your stocks"),
        "&tc_mfuncno=31000&tc_sfuncno=4&field=4|16|21|20|11|13|14|15|17|18|3|1|2&code=" + watchListRequestCode(group[0].toString())
            + "|" + watchListRequestCode(group[1].toString()));
    settings().setArray(group, "your stocks");
    screen->sendMakeRequest();
    ASSERT_TRUE(waitForRows(50));
    EXPECT_EQ(screen->hqrs()->rowsAffected(), 55);
    EXPECT_EQ(app->arrayTitlesName[1].toString(), "涨幅");
    harness.screenshot("watchlist-50-rows");

    // Bytes that hold no record set: "数据解析错误", and the rows and record set stay.
    auto records = screen->hqrs();
    screen->parsResponseWithData(Bytes { 1, 2, 3 }, 0);
    EXPECT_EQ(screen->hqrs(), records);
    EXPECT_EQ(screen->tableView()->rows(), 50);
    harness.runUntilIdle();
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title + alert->message, "数据解析错误");
    ASSERT_TRUE(harness.tapAlertButton(alert->buttons.at(0)));

    // With the picker open, its add strip adds a group and the picker stays; a tap on a row below it only
    // closes the picker.
    ASSERT_TRUE(harness.tap(*screen->titleLabel()));
    ASSERT_TRUE(screen->groupPicker());
    ASSERT_TRUE(harness.tap(*harness.findButton("+ 新增分组")));
    harness.wait(1);
    ASSERT_TRUE(screen->groupPicker());
    EXPECT_EQ(screen->groupPicker()->groupkeyNameArray().size(), 2u);
    EXPECT_TRUE(harness.findButton("新建分组"));
    ASSERT_TRUE(harness.tapAt(CGPointMake(160, 500)));
    harness.wait(1);
    EXPECT_FALSE(screen->groupPicker());
    EXPECT_EQ(harness.topScreen(), screen);
    ASSERT_TRUE(harness.tapAt(CGPointMake(160, 500)));
    harness.wait(1);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTKLineViewController");
    app->navigationController()->popViewControllerAnimated(false);
    harness.wait(1);
    ASSERT_EQ(harness.topScreen(), screen);

    // 涨幅 (tag 2) descending, then ascending; every row stays exactly once.
    auto percents = [&] {
        std::vector<double> values;
        for (auto& row : app->arrayMarketData)
            values.push_back(std::strtod(row["items"].arrayValue()->at(1).toString().c_str(), nullptr));
        return values;
    };
    screen->SortByTitle(2, true);
    EXPECT_EQ(screen->sortType(), "21");
    EXPECT_EQ(screen->sortColumn(), 2);
    auto down = percents();
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    screen->SortByTitle(2, false);
    auto up = percents();
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    EXPECT_EQ(app->arrayMarketData.size(), 50u);
    // The corner (id 3) goes back to server order with a new request.
    size_t before = quoteRequests().size();
    screen->SortByTitle(10, false);
    EXPECT_EQ(screen->sortType(), "3");
    ASSERT_TRUE(harness.runUntil([&] { return quoteRequests().size() > before; }));

    // The timer starts 2 s after the appearance and asks again every interval; the open drawer skips a tick.
    harness.wait(2.1);
    ASSERT_TRUE(screen->refreshTimer());
    const double interval = screen->autoRequestIntervel;
    ASSERT_GT(interval, 0);
    before = quoteRequests().size();
    harness.wait(interval + 0.1);
    ASSERT_TRUE(harness.runUntil([&] { return quoteRequests().size() > before; }));
    app->bShowLeftController = true;
    ASSERT_TRUE(harness.waitForReplies());
    before = quoteRequests().size();
    harness.wait(interval + 0.1);
    ASSERT_TRUE(harness.waitForReplies());
    EXPECT_EQ(quoteRequests().size(), before);
    app->bShowLeftController = false;

    // Leaving stops the timer: opening a stock pushes its detail, no timer fires into the covered screen.
    screen->clickAtIndex(*screen->tableView(), 49);
    harness.runUntilIdle();
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTKLineViewController");
    EXPECT_FALSE(screen->refreshTimer());
    auto* detail = dynamic_cast<RMQTKLineViewController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    // The 50th row has no right neighbour.
    EXPECT_EQ(detail->iFromZXIndex, 49);
    EXPECT_EQ(detail->iFromZXRight, -1);
}

// The user's place through the watch list's loads: a timed refresh keeps the rows where they are (also
// while they glide), a sort by 涨幅 or by the corner shows the new order from its first row, and the
// refreshes after it keep that place rather than going back to where the rows were before the sort.
// The list's columns scrolled sideways, then the drawer opened by its button or by a swipe from the edge:
// the grid's titles stay inside the grid, so at their height the menu shows just what it shows over a list
// at rest (its 行情 row among it).
TEST_F(WatchListTest, TitlesScrolledSidewaysStayInTheGridWhenTheDrawerOpens)
{
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(harness.runUntil([&] { return watchList() && watchList()->tableView()->rows() > 0 && !KAVNetwork::shareNetwork().isNetWorking(); }));
    auto grid = watchList()->tableView();
    auto drawer = app->drawerController();
    auto drawerButton = [&] {
        return std::dynamic_pointer_cast<UIButton>(app->topScreen()->navigationItem().leftBarButtonItem()->customView());
    };
    const CGRect titles = grid->topTitleView()->convertRectToView(grid->topTitleView()->bounds(), nullptr);
    // The menu's pixels at the title row's height.
    auto menuBand = [&] {
        auto shot = ScreenRenderer::render();
        std::vector<RGBA8> band;
        for (int y = int(titles.origin.y * 2); y < int(CGRectGetMaxY(titles) * 2); ++y)
            for (int x = 0; x < int(drawer->maximumLeftDrawerWidth() * 2); ++x)
                band.push_back(shot->pixel(x, y));
        return band;
    };
    auto setDrawer = [&](bool open) {
        ASSERT_TRUE(harness.tap(*drawerButton()));
        harness.wait(1);
        ASSERT_EQ(drawer->openSide(), open ? DrawerSide::Left : DrawerSide::None);
    };
    setDrawer(true);
    const auto atRest = menuBand();
    setDrawer(false);

    struct Way {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        { "button", [&] { ASSERT_TRUE(harness.tap(*drawerButton())); } },
        { "edge-swipe", [&] { harness.drag({ 5, 300 }, { 250, 300 }); } },
    };
    const CGPoint row = grid->contentView()->convertPointToView(CGPointMake(250, 27), nullptr);
    for (int round = 0; round < 2; ++round) {
        for (const auto& way : ways) {
            SCOPED_TRACE(way.name);
            harness.dragFrom(row, -300, 0, false);
            ASSERT_GT(grid->topTitleView()->contentOffset().x, 100);
            way.open();
            harness.wait(1);
            ASSERT_EQ(drawer->openSide(), DrawerSide::Left);
            EXPECT_TRUE(menuBand() == atRest) << "the titles show over the menu";
            if (round == 1)
                harness.screenshot(std::string("watchlist-scrolled-drawer-") + way.name);
            setDrawer(false);
            harness.dragFrom(row, 300, 0, false);
        }
    }
}

TEST_F(WatchListTest, ASortShowsTheFirstRowAndTimedRefreshesKeepThePlace)
{
    settings().setArray(stocks(30), "your stocks");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(30));
    auto* screen = watchList();
    auto& grid = *screen->tableView();
    auto& rows = *grid.contentView();
    harness.wait(2.1);
    ASSERT_TRUE(screen->refreshTimer());
    const double interval = screen->autoRequestIntervel;
    auto timedRefresh = [&] {
        const size_t before = quoteRequests().size();
        harness.wait(interval + 0.1);
        return harness.runUntil([&] { return quoteRequests().size() > before; }) && waitForRows(30);
    };
    auto firstRowShown = [&] {
        auto name = harness.findLabel(grid.firstColumnTexts(0).at(0));
        return rows.contentOffset().y == 0 && name && AppHarness::isOnScreen(*name);
    };

    harness.dragBy(rows, 0, -300, false);
    const double down = rows.contentOffset().y;
    ASSERT_GT(down, 200);
    ASSERT_TRUE(timedRefresh());
    EXPECT_EQ(rows.contentOffset().y, down);

    auto title = grid.topTitlesArray().at(1);
    ASSERT_EQ(title->lblTitleName()->text(), "涨幅");
    ASSERT_TRUE(harness.tap(*title->btnTitleName()));
    EXPECT_EQ(screen->sortType(), "21");
    EXPECT_TRUE(firstRowShown()) << "the new order from its first row";
    harness.screenshot("watchlist-sorted-from-the-top");
    ASSERT_TRUE(timedRefresh());
    EXPECT_TRUE(firstRowShown()) << "the refresh keeps the sorted list at its top";

    harness.dragBy(rows, 0, -200, false);
    const double again = rows.contentOffset().y;
    ASSERT_GT(again, 100);
    ASSERT_TRUE(timedRefresh());
    EXPECT_EQ(rows.contentOffset().y, again);

    // A refresh answered while the rows glide leaves them gliding on from where they are.
    harness.flick(CGPointMake(200, 430), 0, -125, 5);
    harness.wait(0.1);
    ASSERT_TRUE(rows.isDecelerating());
    const double gliding = rows.contentOffset().y;
    ASSERT_GT(gliding, again + 100);
    screen->sendMakeRequest();
    ASSERT_TRUE(waitForRows(30));
    EXPECT_EQ(rows.contentOffset().y, gliding);
    harness.wait(3);
    EXPECT_FALSE(rows.isDecelerating());
    EXPECT_GT(rows.contentOffset().y, gliding);

    // The corner asks the server's order anew, shown from its first row too.
    harness.dragBy(rows, 0, -200, false);
    ASSERT_GT(rows.contentOffset().y, 100);
    auto corner = harness.findButton(grid.titleName());
    ASSERT_TRUE(corner);
    const size_t before = quoteRequests().size();
    ASSERT_TRUE(harness.tap(*corner));
    ASSERT_TRUE(harness.runUntil([&] { return quoteRequests().size() > before; }) && waitForRows(30));
    EXPECT_EQ(screen->sortType(), "3");
    EXPECT_TRUE(firstRowShown());
}

// Three stocks fill less than the screen: dragged up and let go, or thrown, the list comes back to its top
// with its first row whole under the title row, every time.
TEST_F(WatchListTest, AShortListRestsAtItsTopAfterEveryDragAndThrow)
{
    settings().setArray(stocks(3), "your stocks");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(3));
    auto& grid = *watchList()->tableView();
    auto& rows = *grid.contentView();
    ASSERT_LT(3 * 55, rows.bounds().size.height);
    const std::pair<const char*, std::function<void()>> gestures[] = {
        { "a drag up of 200 points, rested and let go", [&] { harness.dragBy(rows, 0, -200, false); } },
        { "a drag up of 200 points, let go at once", [&] { harness.dragBy(rows, 0, -200, true); } },
        { "a short quick throw up", [&] { harness.dragBy(rows, 0, -80, true, 3); } },
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto& [gesture, perform] : gestures) {
            perform();
            ASSERT_TRUE(waitForRows(3));
            EXPECT_EQ(rows.contentOffset().y, 0) << gesture << ", round " << round;
            auto first = grid.rowTitleCells().at(0);
            EXPECT_EQ(AppHarness::shownPart(*first, first->bounds()).size.height, 55) << gesture << ": the first row shows whole";
        }
    }
    harness.screenshot("watchlist-short-list-at-its-top");
}

TEST_F(WatchListTest, EditorDeleteAndMoveRewriteTheGroupNameFirst)
{
    auto three = stocks(3);
    ValueArray group = { three[0], Value(std::string("我的")), three[1], three[2] };
    settings().setArray(group, "your stocks1");
    settings().setString(std::string("your stocks1"), "your selected");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(3));
    watchList()->editMyStock();
    harness.wait(1);
    auto* editor = dynamic_cast<RMQTEditStockViewController*>(harness.topScreen());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(harness.runUntil([&] { return editor->stocksArray.size() == 3; }));
    harness.screenshot("watchlist-editor");
    EXPECT_EQ(watchListGroup("your stocks1"), group);

    auto table = editor->tableView();
    editor->moveRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0), NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(watchListGroup("your stocks1"), group);
    editor->moveRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0), NSIndexPath::indexPathForRow(5, 0));
    EXPECT_EQ(watchListGroup("your stocks1"), (ValueArray { Value(std::string("我的")), three[1], three[2], three[0] }));
    editor->commitEditingStyle(*table, UITableViewCellEditingStyle::Delete, NSIndexPath::indexPathForRow(1, 0));
    EXPECT_EQ(watchListGroup("your stocks1"), (ValueArray { Value(std::string("我的")), three[1], three[0] }));
}


// A row of the editor dragged slowly by its grip: it stays under the finger and the rows it passes move
// aside, the group is stored only when the finger lifts, in the order shown; a drag past the list's
// end and back up lands where the finger left it, and a row half covered gives way.
TEST_F(WatchListTest, EditorRowDraggedByItsGripFollowsTheFingerAndIsStoredOnRelease)
{
    auto five = stocks(5);
    settings().setArray(five, "your stocks");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(5));
    watchList()->editMyStock();
    harness.wait(1);
    auto* editor = dynamic_cast<RMQTEditStockViewController*>(harness.topScreen());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(harness.runUntil([&] { return editor->stocksArray.size() == 5; }));
    auto table = editor->tableView();
    auto& app = UIApplication::sharedApplication();
    const double h = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height;
    auto drag = [&](int row, std::vector<double> stops, const std::function<void(UITableViewCell&, CGPoint)>& midway) {
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        CGPoint at = cell->convertPointToView(CGPointMake(cell->bounds().size.width - 20, h / 2), nullptr);
        ASSERT_TRUE(app.sendTouch(4, UITouchPhase::Began, at));
        for (double stop : stops) {
            while (std::fabs(stop - at.y) > 0.01) {
                at.y += std::clamp(stop - at.y, -5.0, 5.0);
                app.sendTouch(4, UITouchPhase::Moved, at);
                harness.runUntilIdle();
            }
        }
        if (midway)
            midway(*cell, at);
        app.sendTouch(4, UITouchPhase::Ended, at);
        harness.runUntilIdle();
    };

    const double top = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).origin.y;
    const CGPoint grip = table->convertPointToView(CGPointMake(0, top + h / 2), nullptr);
    drag(0, { grip.y + 2 * h + 5 }, [&](UITableViewCell& held, CGPoint finger) {
        harness.screenshot("watchlist-editor-drag");
        EXPECT_TRUE(harness.keyWindow()->hitTest(finger, nullptr)->isDescendantOfView(&held)) << "the row is under the finger";
        EXPECT_DOUBLE_EQ(held.frame().origin.y, top + 2 * h + 5);
        EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))->frame().origin.y, top);
        EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0))->frame().origin.y, top + h);
        EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0))->frame().origin.y, top + 3 * h);
        EXPECT_EQ(watchListGroup("your stocks"), five) << "stored before the finger lifts";
    });
    EXPECT_EQ(watchListGroup("your stocks"), (ValueArray { five[1], five[2], five[0], five[3], five[4] }));

    // Past the end (and the screen's bottom), then back up between the last two rows.
    drag(0, { 700, grip.y + 3 * h + 5 }, nullptr);
    EXPECT_EQ(watchListGroup("your stocks"), (ValueArray { five[2], five[0], five[3], five[1], five[4] }));
    std::vector<std::string> shown;
    for (int r = 0; r < 5; ++r)
        shown.push_back(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(r, 0))->textLabel()->text());
    for (int r = 0; r < 5; ++r)
        EXPECT_NE(shown[r].find(editor->stocksArray[r]->code()), std::string::npos) << "row " << r << " shows " << shown[r];

    // Held over more than half of the next row, short of its middle: that row gives way, and the held
    // row lands in its place, where it is drawn.
    const CGPoint third = table->convertPointToView(CGPointMake(0, top + 2.5 * h), nullptr);
    drag(2, { third.y + h / 2 + 4 }, [&](UITableViewCell&, CGPoint) {
        EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0))->frame().origin.y, top + 2 * h) << "the next row gave way";
    });
    EXPECT_EQ(watchListGroup("your stocks"), (ValueArray { five[2], five[0], five[1], five[3], five[4] }));
}
}

namespace {

TEST_F(WatchListTest, GuideStepFromAnotherThreadWaitsForTheMainLoopAndTimersNeverReachAReleasedScreen)
{
    ASSERT_TRUE(firstScreen());
    auto* screen = watchList();
    settings().setInt(1, "EnterZX");
    std::thread drawer([&] { screen->showNewGuide(true); });
    drawer.join();
    // Nothing was touched off the main thread.
    EXPECT_EQ(settings().getIntForKey("EnterZX"), 1);
    EXPECT_TRUE(harness.findViews<RMQTNewGuideView>().empty());
    harness.runUntilIdle();
    EXPECT_EQ(settings().getIntForKey("EnterZX"), 10);
    EXPECT_EQ(app->iNewGuideImage, 10);
    ASSERT_EQ(harness.findViews<RMQTNewGuideView>().size(), 1u);
    harness.findViews<RMQTNewGuideView>()[0]->clickDismiss(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(app->iNewGuideImage, 0);

    // A watch list that appeared and is then released: its delayed timer start and its timer never fire.
    std::weak_ptr<UIViewController> gone;
    {
        auto other = RMQTZXViewController::make();
        gone = other;
        other->view();
        other->viewDidAppear(false);
        harness.wait(2.1);
        EXPECT_TRUE(other->refreshTimer());
        other->viewWillDisappear(false);
        EXPECT_FALSE(other->refreshTimer());
        other->viewDidAppear(false);
    }
    EXPECT_TRUE(gone.expired());
    harness.wait(2.1);
    harness.wait(120);
}

// The older picker: edit mode shows the controls of the extra rows only; rows pick their own slot; a delete
// frees the slot without changing the current group.
TEST_F(WatchListTest, OlderPickerEditModePickAndDelete)
{
    ASSERT_TRUE(firstScreen());
    settings().setArray(texts({ "一组" }), "your stocks1");
    settings().setArray(texts({ "NONE" }), "your stocks2");
    settings().setArray(texts({ "三组" }), "your stocks3");
    settings().setString(std::string("your stocks3"), "your selected");
    auto picker = GroupStockView::make(CGRectMake(0, 0, 290, 250));
    ASSERT_EQ(picker->rows().size(), 3u);
    for (auto& row : picker->rows())
        EXPECT_TRUE(row->leftButton->isHidden() && row->rightButton->isHidden());
    picker->rightBtnAction(nullptr);
    for (auto& row : picker->rows())
        EXPECT_EQ(row->leftButton->isHidden(), row->tag() == 0) << row->tag();
    EXPECT_FALSE(picker->addBtn()->isHidden());

    picker->deleteGroupStockCell(*picker->rows()[2], 2);
    EXPECT_EQ(watchListGroup("your stocks3"), texts({ "NONE" }));
    EXPECT_EQ(watchListCurrentGroupKey(), "your stocks3");
    EXPECT_EQ(picker->groupkeyNameArray(), (std::vector<std::string> { "your stocks", "your stocks1" }));

    settings().setArray(texts({ "三组" }), "your stocks3");
    picker->freshContenView();
    picker->selectGroupStockCell(*picker->rows()[2], 2);
    EXPECT_EQ(watchListCurrentGroupKey(), "your stocks3");
}

}

namespace {

// A firm press on a row previews its stock; below the last row there is no preview; pressing through
// opens the stock as a tap does.
TEST_F(WatchListTest, FirmPressPreviewsARowAndCommitsAsATap)
{
    settings().setArray(stocks(3), "your stocks");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(3));
    auto* screen = watchList();
    auto rowView = screen->tableView()->stockNameAndCodeArray().at(1);
    ASSERT_TRUE(harness.peek(*rowView, false));
    harness.wait(1);
    EXPECT_EQ(harness.topScreen(), screen);

    UIViewControllerPreviewing context(screen, std::weak_ptr<UIViewControllerPreviewingDelegate>(), screen->tableView());
    EXPECT_TRUE(screen->viewControllerForLocation(context, CGPointMake(100, RMQTTableView::kTitleHeight + 10)));
    EXPECT_FALSE(screen->viewControllerForLocation(context, CGPointMake(100, RMQTTableView::kTitleHeight + 3 * RMQTTableView::kRowHeight + 5)));

    ASSERT_TRUE(harness.forcePress(*rowView));
    harness.wait(1);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTKLineViewController");
}

// The preview is the real stock peek: it asks for the row's quote over the loopback channel and, with
// the finger slid up, offers the stock's actions.
TEST_F(WatchListTest, FirmPressShowsTheStockPeekWithItsActions)
{
    settings().setArray(stocks(3), "your stocks");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(3));
    auto rowView = watchList()->tableView()->stockNameAndCodeArray().at(0);
    harness.simulator().clearRequests();
    ASSERT_TRUE(harness.peek(*rowView, true));
    harness.waitForReplies();
    harness.runUntilIdle();
    bool asked = false;
    for (const SimRequest& r : harness.simulator().requests())
        asked = asked || (r.rawBody.find("tc_mfuncno=31000&tc_sfuncno=1&") != std::string::npos && r.rawBody.find("&index=3") != std::string::npos);
    EXPECT_TRUE(asked);
    // The watch-list action and cancel are offered for every row (buying and selling not for indexes).
    for (const char* title : { "删除自选", "取消" })
        EXPECT_TRUE(harness.findLabel(title)) << title;
    harness.screenshot("stock-peek-actions");
}

}

namespace {

// Signs and colours of the cells: a rise shows "+" in red, a fall its own text in green, no change a grey
// "0.00%", and a stock with no trade yet a grey latest price.
TEST_F(WatchListTest, CellsShowTheMoveAgainstThePreviousClose)
{
    ASSERT_TRUE(firstScreen());
    auto* screen = watchList();
    // The first start's download of the default group and its quotes are over before a reply is handed in.
    ASSERT_TRUE(harness.runUntil([&] { return !screen->downloadPending() && !KAVNetwork::shareNetwork().isNetWorking(); }));
    const auto& universe = harness.simulator().market().universe();
    std::vector<SimQuote> quotes;
    for (size_t i = 0; quotes.size() < 4 && i < universe.instruments().size(); ++i) {
        if (universe.instruments()[i].market != 2)
            continue;
        SimQuote q = universe.quote(i, 34200);
        q.previousClose = 1000;
        quotes.push_back(q);
    }
    ASSERT_EQ(quotes.size(), 4u);
    quotes[0].latest = 1100; // rise
    quotes[1].latest = 900;  // fall
    quotes[2].latest = 1000; // no change
    quotes[3].latest = 0;    // no trade yet
    RecordSetWriter set;
    SimQuoteFields::write(set, *SimQuoteFields::parseList("4|16|21|20|11|13|14|15|17|18|3|1|2"), universe, quotes);
    screen->parsResponseWithData(RecordSetWriter::body({ set }), 0);
    ASSERT_EQ(screen->tableView()->rows(), 4);

    auto cell = [&](int row, int column) { return app->arrayMarketData[size_t(row)]["items"].arrayValue()->at(size_t(column)).toString(); };
    auto colour = [&](int row, int column) { return app->arrayMarketData[size_t(row)]["rowColor"].arrayValue()->at(size_t(column)).toString(); };
    // Columns: latest (16), change percent (21), change (20).
    EXPECT_EQ(cell(0, 1).front(), '+');
    EXPECT_EQ(cell(0, 1).back(), '%');
    EXPECT_EQ(cell(0, 2).front(), '+');
    for (int column : { 0, 1, 2 })
        EXPECT_EQ(colour(0, column), "stocklist_bg_red.png") << column;
    EXPECT_EQ(cell(1, 1).front(), '-');
    EXPECT_EQ(cell(1, 2).front(), '-');
    for (int column : { 0, 1, 2 })
        EXPECT_EQ(colour(1, column), "stocklist_bg_green.png") << column;
    EXPECT_NE(cell(2, 1).front(), '+');
    EXPECT_EQ(cell(2, 1).back(), '%');
    for (int column : { 0, 1, 2 })
        EXPECT_EQ(colour(2, column), "stocklist_bg_grey.png") << column;
    EXPECT_EQ(colour(3, 0), "stocklist_bg_grey.png");
}

// An open-end fund in the watch list is a fund: its row shows the net value (to the three decimals a quote
// carries) and the change the fund list shows, a tap or a press through its preview opens the fund detail, and 000001 the fund stays apart from 000001 the share.
TEST_F(WatchListTest, AFundRowShowsItsNetValueAndOpensTheFundDetail)
{
    const auto& universe = harness.simulator().market().universe();
    const SimFundProfile* mixed = universe.fund("008361");
    const SimFundProfile* fund = universe.fund("000001");
    ASSERT_TRUE(mixed && fund);
    const SimInstrument& fundListing = universe.instruments()[fund->instrument];
    const auto share = universe.find("000001", SimMarketId::Shenzhen);
    ASSERT_TRUE(share);
    settings().setArray(texts({ "008361.1.100", "000001.1.3", watchListEntry("000001", fundListing.market, SimClassId::OpenFund).c_str() }),
        "your stocks");
    ASSERT_TRUE(firstScreen());
    ASSERT_TRUE(waitForRows(3));

    auto rowOf = [&](const std::string& name) -> int {
        for (size_t row = 0; row < app->arrayMarketData.size(); ++row)
            if (app->arrayMarketData[row]["stockName"].toString() == name)
                return int(row);
        return -1;
    };
    auto cell = [&](int row, int column) { return app->arrayMarketData[size_t(row)]["items"].arrayValue()->at(size_t(column)).toString(); };
    for (const SimFundProfile* f : { mixed, fund }) {
        const SimInstrument& listing = universe.instruments()[f->instrument];
        SCOPED_TRACE(listing.code);
        const SimNetValue value = universe.publishedNetValue(f->instrument, harness.clock().now());
        const double change = (value.latest - value.previous) / value.previous * 100;
        const int row = rowOf(listing.name);
        ASSERT_GE(row, 0);
        // Columns: latest (16), change percent (21), change (20).
        EXPECT_EQ(cell(row, 0), SimTextSet::money(value.latest, 3));
        EXPECT_EQ(cell(row, 1), (change > 0.000001 ? "+" : "") + SimTextSet::money(change, 2) + "%");
    }
    EXPECT_GE(rowOf(universe.instruments()[*share].name), 0) << "the share keeps its own row";

    // Tapped twice and pressed all the way through its firm-press preview twice, as a finger does: each time
    // the fund detail, no share figures, no order buttons.
    for (int round = 0; round < 4; ++round) {
        const bool firm = round >= 2;
        SCOPED_TRACE(firm ? "firm press" : "tap");
        const int row = rowOf(universe.instruments()[mixed->instrument].name);
        ASSERT_GE(row, 0);
        harness.simulator().clearRequests();
        auto& rowView = *watchList()->tableView()->stockNameAndCodeArray().at(size_t(row));
        ASSERT_TRUE(firm ? harness.forcePress(rowView) : harness.tap(rowView));
        harness.wait(1);
        ASSERT_TRUE(harness.waitForReplies());
        EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTFoundDetailViewController");
        EXPECT_EQ(harness.topScreen()->title(), universe.instruments()[mixed->instrument].name);
        EXPECT_FALSE(harness.findButton("买入"));
        EXPECT_FALSE(harness.findLabel("市盈率"));
        // A firm press shows the quote-list peek of the row first, which asks its own quote (31000/1); a tap
        // asks no share quote at all.
        const auto requests = harness.simulator().requests();
        if (!firm)
            EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](auto& r) { return r.function.mainFunction == 31000 && r.function.subFunction != 4; }));
        app->navigationController()->popViewControllerAnimated(false);
        harness.wait(0.5);
        ASSERT_TRUE(waitForRows(3));
    }
}

}
