// Price alerts as a user meets them: the list with its prices from the simulator, the row panel's edit and
// delete, the editor's typing rules and its add and modify commands, and no server request without a token.
#include "info/RMQTInfoContentController.h"
#include "info/RMQTXiaoXiViewController.h"
#include "info/XiaoXiTableViewCell.h"
#include "market/RMQTStockFinderViewController.h"
#include "market/RMQTYuJingEditViewController.h"
#include "market/RMQTYuJingListCell.h"
#include "market/RMQTYuJingViewController.h"
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimMarket.h"
#include "tests/market/FirstStartWatchList.h"
#include "platform/ui/UIKeyboard.h"
#include "tests/support/AppHarness.h"
#include "tests/support/PriceAlertCrossing.h"
#include "uikit/RMQTNewTitleMenuView.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class PriceAlertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        ASSERT_TRUE(firstStartWatchListSettled(harness));
        token = app->strTokenID;
        ASSERT_FALSE(token.empty());
    }
    bool quiet()
    {
        return harness.waitForReplies();
    }
    // The first shares of the simulated market as alerts (market id, code).
    std::vector<std::pair<std::string, std::string>> shares(size_t n)
    {
        std::vector<std::pair<std::string, std::string>> found;
        for (auto& i : harness.simulator().market().universe().instruments())
            if ((i.market == 1 || i.market == 2) && i.classid == 3 && found.size() < n)
                found.push_back({ std::to_string(i.market), i.code });
        return found;
    }
    RMQTYuJingViewController* openList()
    {
        app->showCentreScreen(ShellScreens::make("RMQTYuJingViewController"), false);
        harness.wait(0.5);
        quiet();
        return dynamic_cast<RMQTYuJingViewController*>(harness.topScreen());
    }
    // The list's add button's way to the editor: the finder in alert mode, the code searched, its first
    // result picked.
    RMQTYuJingEditViewController* editorThroughTheFinder(RMQTYuJingViewController& list, const std::string& code)
    {
        list.gotoStockFinder();
        harness.wait(1);
        auto* finder = dynamic_cast<RMQTStockFinderViewController*>(harness.topScreen());
        if (!finder || finder->m_flagForYujingEdit() != 1)
            return nullptr;
        finder->displayTextField()->setText(code);
        finder->returnFromKeyboard(*finder->displayTextField());
        if (!quiet() || finder->results().empty())
            return nullptr;
        finder->didSelectRowAtIndexPath(*finder->myTableView(), NSIndexPath::indexPathForRow(0, 0));
        harness.wait(1);
        quiet();
        return dynamic_cast<RMQTYuJingEditViewController*>(harness.topScreen());
    }
    // A rise-to level set for the stock through the list's add button, typed as a finger does; the success
    // message is waited out.
    ::testing::AssertionResult addRiseLevelByTouch(RMQTYuJingViewController& list, const std::string& code, const std::string& level)
    {
        auto* editor = editorThroughTheFinder(list, code);
        if (!editor)
            return ::testing::AssertionFailure() << "no editor for " << code;
        if (!harness.tap(*editor->textFieldHigh()))
            return ::testing::AssertionFailure() << "the rise-to field took no tap";
        harness.wait(0.3);
        harness.typeText(level);
        harness.typeText("\n");
        harness.wait(0.5);
        auto confirm = harness.findButton("确认");
        if (!confirm || !harness.tap(*confirm))
            return ::testing::AssertionFailure() << "no 确认 to tap";
        if (!quiet())
            return ::testing::AssertionFailure() << "the add was never answered";
        if (!harness.findLabel("添加预警成功！"))
            return ::testing::AssertionFailure() << "no success message";
        harness.wait(1.8);
        if (!quiet())
            return ::testing::AssertionFailure() << "the list was never fetched again";
        return ::testing::AssertionSuccess();
    }
    // The message centre on its 预警通知 tab, its list fetched.
    RMQTXiaoXiViewController* openAlertNotices()
    {
        app->showCentreScreen(ShellScreens::make("RMQTXiaoXiViewController"), false);
        harness.wait(0.5);
        auto* centre = dynamic_cast<RMQTXiaoXiViewController*>(harness.topScreen());
        if (!quiet() || !centre || !harness.tap(*centre->titleView()->titleButton(1)) || !quiet())
            return nullptr;
        harness.wait(RMQTNewTitleMenuView::kSwitchDuration);
        return centre;
    }
    std::vector<std::string> sent()
    {
        std::vector<std::string> found;
        for (auto& r : harness.simulator().requests()) {
            const auto& f = r.function;
            // The watch list underneath may still refresh; its field lists end with "1|2".
            if (r.parameters.valueOr("field").ends_with("1|2"))
                continue;
            std::string text = std::to_string(f.mainFunction) + "/" + std::to_string(f.subFunction);
            for (const char* key : { "xgacc", "cmdstr", "code", "field" })
                if (auto v = r.parameters.value(key))
                    text += " " + std::string(key) + "=" + *v;
            found.push_back(text);
        }
        return found;
    }
    std::string boxText()
    {
        std::string text;
        for (auto& t : harness.visibleTexts())
            text += t + "|";
        return text;
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::string token;
};

TEST_F(PriceAlertTest, ListShowsEachAlertWithItsPriceAndRefreshesOnTheTimer)
{
    auto s = shares(3);
    harness.simulator().market().setPriceAlerts(token, { { s[0].first, s[0].second, "12.5", "9.8", "5" },
        { s[1].first, s[1].second, "30", "", "" }, { s[2].first, s[2].second, "", "1.234", "3" } });
    harness.simulator().clearRequests();
    auto* list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "我的预警");
    const std::string codes = s[0].second + "." + s[0].first + "|" + s[1].second + "." + s[1].first + "|" + s[2].second + "." + s[2].first + "|";
    EXPECT_EQ(list->strCodeMarkID(), codes);
    EXPECT_EQ(sent(), (std::vector<std::string> { "800/1 xgacc=" + token, "31000/4 code=" + codes + " field=1|4|3|16|20|" }));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    harness.runUntilIdle();
    std::vector<std::shared_ptr<RMQTYuJingListCell>> cells;
    for (int row = 0; row < 3; ++row)
        cells.push_back(std::dynamic_pointer_cast<RMQTYuJingListCell>(list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))));
    ASSERT_TRUE(cells[0] && cells[1] && cells[2]);
    EXPECT_FALSE(cells[0]->m_labelName()->text().empty());
    EXPECT_FALSE(cells[0]->m_labelPrice()->text().empty());
    EXPECT_EQ(cells[0]->m_labelHigh()->text(), "至 12.500 元");
    EXPECT_EQ(cells[0]->m_labelLow()->text(), "至 9.800 元");
    // An unset fall-to price shows nothing beside the unavailable icon, in light grey; likewise an unset
    // rise-to price.
    EXPECT_EQ(cells[1]->m_labelHigh()->text(), "至 30.000 元");
    EXPECT_EQ(cells[1]->m_labelLow()->text(), "");
    EXPECT_EQ(cells[1]->m_labelLow()->textColor(), UIColor::rgb255(204, 204, 204));
    EXPECT_TRUE(cells[1]->m_imageViewMinus()->image()->isNamed("icon_lower_unavailable"));
    EXPECT_EQ(cells[2]->m_labelHigh()->text(), "");
    EXPECT_TRUE(cells[2]->m_imageViewPlus()->image()->isNamed("icon_rise_unavailable"));
    EXPECT_EQ(cells[2]->m_labelLow()->text(), "至 1.234 元");
    EXPECT_FALSE(harness.findLabel("至 0.000 元"));
    EXPECT_EQ(cells[0]->m_viewLeft()->backgroundColor(), UIColor::rgb255(238, 238, 238));
    EXPECT_EQ(cells[1]->m_viewLeft()->backgroundColor(), UIColor::rgb255(245, 245, 245));
    harness.screenshot("price-alert-list");

    // The timer starts after the quotes and asks for prices only.
    ASSERT_TRUE(list->refreshTimer());
    harness.simulator().clearRequests();
    harness.wait(list->autoRequestIntervel + 0.1);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(sent(), std::vector<std::string> { "31000/4 code=" + codes + " field=1|4|3|16|20|" });
    // With the drawer open a tick sends nothing.
    app->bShowLeftController = true;
    harness.simulator().clearRequests();
    harness.wait(list->autoRequestIntervel + 0.1);
    EXPECT_TRUE(sent().empty());
    app->bShowLeftController = false;
}

TEST_F(PriceAlertTest, NoAlertsNoTokenAndEmptyNames)
{
    harness.simulator().clearRequests();
    auto* list = openList();
    ASSERT_TRUE(list);
    // No alerts: no quote request, no rows, no timer.
    EXPECT_EQ(sent(), std::vector<std::string> { "800/1 xgacc=" + token });
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(list->refreshTimer());

    // A list whose first alert has no name yet shows no rows.
    auto s = shares(1);
    app->arrayYuJing = { Value(ValueDictionary { { "markid", Value(s[0].first) }, { "code", Value(s[0].second) }, { "name", Value(std::string()) } }) };
    list->tableView()->reloadData();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);

    // Without a push token nothing goes to the server; the list shows empty with its message.
    app->strTokenID.clear();
    harness.simulator().clearRequests();
    list->downRefresh();
    harness.runUntilIdle();
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(app->arrayYuJing.empty());
    EXPECT_NE(boxText().find("数据返回为空"), std::string::npos);
    EXPECT_NE(boxText().find("错误提示"), std::string::npos);
}

TEST_F(PriceAlertTest, RowPanelEditsAndDeletesTheChosenAlert)
{
    auto s = shares(4);
    harness.simulator().market().setPriceAlerts(token, { { s[0].first, s[0].second, "12.5", "9.8", "5" },
        { s[1].first, s[1].second, "30", "", "" }, { s[2].first, s[2].second, "", "1.5", "3" }, { s[3].first, s[3].second, "8", "7", "" } });
    auto* list = openList();
    ASSERT_TRUE(list);
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    auto tapRow = [&](int row) { list->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0)); };

    // Row 2 then row 2 closes the panel; row 2 then row 3 moves it.
    tapRow(2);
    ASSERT_TRUE(list->actionPanel());
    EXPECT_FALSE(list->actionPanel()->isHidden());
    EXPECT_EQ(list->actionPanel()->frame().origin.y, 140);
    tapRow(2);
    EXPECT_TRUE(list->actionPanel()->isHidden());
    EXPECT_EQ(list->chosenRow(), -1);
    tapRow(2);
    tapRow(3);
    EXPECT_EQ(list->chosenRow(), 3);
    EXPECT_EQ(list->actionPanel()->frame().origin.y, 210);
    harness.screenshot("price-alert-panel");

    // Delete asks first; confirmed, the row goes at once and the server gets the alert's command.
    auto name = app->arrayYuJing[3]["name"].toString();
    harness.tap(*harness.findButton("删除"));
    EXPECT_NE(boxText().find("是否删除预警 " + name + "(" + s[3].second + ")"), std::string::npos);
    EXPECT_NE(boxText().find("删除确认"), std::string::npos);
    harness.simulator().clearRequests();
    harness.tap(*harness.findButton("确定"));
    EXPECT_EQ(app->arrayYuJing.size(), 3u);
    EXPECT_EQ(list->chosenRow(), -1);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(sent(), std::vector<std::string> { "800/4 cmdstr=" + token + "," + s[3].first + "," + s[3].second + ",8,7,,,1,1" });
    EXPECT_EQ(harness.simulator().market().priceAlerts(token).size(), 3u);
    harness.wait(0.5);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);

    // A list reply hides the panel and forgets the row: edit and delete then act on nothing.
    tapRow(2);
    list->downRefresh();
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(list->actionPanel()->isHidden());
    EXPECT_EQ(list->chosenRow(), -1);
    harness.simulator().clearRequests();
    list->deleteAction(nullptr);
    list->editAction(nullptr);
    harness.runUntilIdle();
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTYuJingViewController");

    // Edit opens the editor for the alert's stock with its values.
    tapRow(0);
    harness.tap(*harness.findButton("编辑"));
    harness.wait(1);
    auto* editor = dynamic_cast<RMQTYuJingEditViewController*>(harness.topScreen());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->myStock()->code(), s[0].second);
    EXPECT_TRUE(editor->bModify());
    EXPECT_EQ(editor->textFieldHigh()->text(), "12.500");
    EXPECT_EQ(editor->textFieldLow()->text(), "9.800");
    EXPECT_EQ(editor->textFieldPercent()->text(), "5");
    EXPECT_EQ(list->chosenRow(), 0);
}

TEST_F(PriceAlertTest, DailyChangeTypedByTouchIsKeptAndComesBackInTheEditor)
{
    auto s = shares(1);
    auto* list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    auto* editor = editorThroughTheFinder(*list, s[0].second);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(harness.tap(*editor->textFieldPercent()));
    harness.wait(0.3);
    harness.typeText("5");
    harness.typeText("\n");
    harness.wait(0.5);
    harness.simulator().clearRequests();
    ASSERT_TRUE(harness.tap(*harness.findButton("确认")));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(sent(), std::vector<std::string> { "800/3 cmdstr=" + token + "," + s[0].first + "," + s[0].second + ",,,5,5,15,1" });
    harness.wait(1.8);
    ASSERT_TRUE(quiet());
    ASSERT_EQ(harness.simulator().market().priceAlerts(token).size(), 1u);
    EXPECT_EQ(harness.simulator().market().priceAlerts(token)[0].percent, "5");

    // Back on the list, fetched afresh: the row's panel opens the editor with the kept target, under the
    // editor's one title.
    ASSERT_EQ(harness.topScreen(), list);
    auto table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(app->arrayYuJing[0]["percent"].toString(), "5");
    ASSERT_TRUE(harness.tap(*table->cellForRowAtIndexPath({ 0, 0 })));
    ASSERT_TRUE(harness.tap(*harness.findButton("编辑")));
    harness.wait(1);
    auto* again = dynamic_cast<RMQTYuJingEditViewController*>(harness.topScreen());
    ASSERT_TRUE(again);
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(again->bModify());
    EXPECT_EQ(again->title(), "添加预警");
    EXPECT_EQ(again->textFieldPercent()->text(), "5");
    harness.screenshot("price-alert-editor-with-kept-daily-change");
}

TEST(PriceAlertEditor, TypingRules)
{
    AppHarness harness;
    auto editor = RMQTYuJingEditViewController::make();
    editor->view();
    auto field = editor->textFieldHigh();
    struct Case {
        const char* before;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        { "", "1", true }, { "12", ".", true }, { "12.5", ".", false }, { "12.567", "8", false }, { "12.56", "7", true },
        { "12345678901234", "5", true }, { "123456789012345", "6", false }, { "12", "a", false }, { "12.5", "", true },
        { "12", "&", false }, { "1", "2&=", false }, { "1", "23", true }, { "", ".", true },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + c.typed);
        field->setText(c.before);
        EXPECT_EQ(editor->shouldChangeCharactersInRange(*field, NSRange { 0, 0 }, c.typed), c.accepted);
    }
    EXPECT_EQ(RMQTYuJingEditViewController::alertCommand("tok", 2, "600000", "12.5", "", ""), "&cmdstr=tok,2,600000,12.5,,,,15,1");
}

TEST_F(PriceAlertTest, EditorAddsOrModifiesAndTellsTheUser)
{
    auto s = shares(1);
    auto* list = openList();
    ASSERT_TRUE(list);
    // Add: through the list's add button and the finder in alert mode.
    auto* editor = editorThroughTheFinder(*list, s[0].second);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "添加预警");
    EXPECT_FALSE(editor->bModify());
    EXPECT_EQ(editor->labelCode()->text(), s[0].second);
    EXPECT_FALSE(editor->labelPrice()->text().empty());
    EXPECT_NE(editor->labelZDF()->text().find('%'), std::string::npos);
    harness.screenshot("price-alert-editor");

    // Nothing filled: refused; only the rise-to price: empty fall-to and percentage fields.
    harness.tap(*harness.findButton("确认"));
    EXPECT_NE(boxText().find("预警条件不能为空"), std::string::npos);
    harness.tap(*harness.findButton("确定"));
    // The price typed on the decimal pad by touch, a slip deleted, and the pad put away by its done key.
    ASSERT_TRUE(harness.tap(*editor->textFieldHigh()));
    harness.wait(0.3);
    EXPECT_TRUE(UIKeyboard::shared().showsDecimalPoint());
    harness.typeText("12.57");
    harness.tapKey(UIKeyboardDeleteKeyLabel);
    EXPECT_EQ(editor->textFieldHigh()->text(), "12.5");
    harness.screenshot("price-alert-decimal-pad");
    harness.typeText("\n");
    harness.wait(0.5);
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
    harness.simulator().clearRequests();
    harness.tap(*harness.findButton("确认"));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(sent(), std::vector<std::string> { "800/3 cmdstr=" + token + "," + s[0].first + "," + s[0].second + ",12.5,,,,15,1" });
    EXPECT_NE(boxText().find("添加预警成功！"), std::string::npos);
    EXPECT_EQ(app->arrayYuJing.size(), 1u);
    harness.wait(1.3);
    harness.wait(0.5);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTYuJingViewController");
    ASSERT_TRUE(quiet());
    ASSERT_EQ(harness.simulator().market().priceAlerts(token).size(), 1u);

    // Modify: a target the alert does not have stays empty in its field and is sent empty, so a change
    // keeps only the targets the user set: first the rise-to price alone, then the fall-to price alone.
    auto modify = [&](const std::string& shownHigh, const std::string& shownLow, const std::optional<std::pair<std::string, std::string>>& typed,
                      const std::string& sentTargets) {
        SCOPED_TRACE(sentTargets);
        auto again = RMQTYuJingEditViewController::make();
        again->setMyStock(std::make_shared<KAVStock>(s[0].second, "", std::stoll(s[0].first), 0));
        app->navigationController()->pushViewController(again, false);
        harness.wait(0.5);
        ASSERT_TRUE(quiet());
        EXPECT_TRUE(again->bModify());
        EXPECT_EQ(again->textFieldHigh()->text(), shownHigh);
        EXPECT_EQ(again->textFieldLow()->text(), shownLow);
        if (typed) {
            again->textFieldHigh()->setText(typed->first);
            again->textFieldLow()->setText(typed->second);
        }
        harness.simulator().clearRequests();
        again->submitEdit(nullptr);
        ASSERT_TRUE(quiet());
        EXPECT_EQ(sent(), std::vector<std::string> { "800/6 cmdstr=" + token + "," + s[0].first + "," + s[0].second + "," + sentTargets + ",,15,1" });
        EXPECT_NE(boxText().find("修改预警成功！"), std::string::npos);
        // The editor leaves by itself after its message.
        harness.wait(1.8);
        EXPECT_NE(harness.topScreen(), again.get());
    };
    modify("12.500", "", std::nullopt, "12.500,,");
    ASSERT_EQ(harness.simulator().market().priceAlerts(token).size(), 1u);
    EXPECT_EQ(harness.simulator().market().priceAlerts(token)[0].low, "");
    modify("12.500", "", std::pair<std::string, std::string>("", "9.8"), ",9.8,");
    modify("", "9.800", std::nullopt, ",9.800,");
    ASSERT_EQ(harness.simulator().market().priceAlerts(token).size(), 1u);
    EXPECT_EQ(harness.simulator().market().priceAlerts(token)[0].high, "");
    EXPECT_EQ(harness.simulator().market().priceAlerts(token)[0].low, "9.800");

    // Before the quote arrived: refused with the network message.
    auto early = RMQTYuJingEditViewController::make();
    early->setMyStock(std::make_shared<KAVStock>(s[0].second, "", std::stoll(s[0].first), 0));
    early->view();
    early->setData();
    early->submitEdit(nullptr);
    harness.runUntilIdle();
    EXPECT_NE(boxText().find("当前网络环境较差，请在价格显示后再设置预警"), std::string::npos);
}

}

// An alert set by touch outlives a restart of the server on its state file, and once the clock's price
// crosses its level the message centre's 预警通知 shows that alert's notice, timed at the crossing.
TEST_F(PriceAlertTest, AnAlertSetByTouchOutlivesARestartAndItsCrossingIsNoticed)
{
    const auto folder = std::filesystem::temp_directory_path() / ("talvex-alert-restart-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "books.sqlite").string();
    ASSERT_EQ(harness.simulator().keepStateIn(path), std::nullopt);

    const size_t n = *harness.simulator().market().universe().find("600000", 2);
    const auto crossing = PriceAlertCrossing::ahead(harness.simulator().market().universe(), n, harness.clock().now(), true);
    const std::string name = harness.simulator().market().universe().instruments()[n].name;
    ASSERT_GT(crossing.time, 0);

    auto* list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(addRiseLevelByTouch(*list, "600000", crossing.levelText()));

    ASSERT_EQ(harness.restartSimulator(path), std::nullopt);
    list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(app->arrayYuJing[0]["code"].toString(), "600000");
    EXPECT_EQ(app->arrayYuJing[0]["high"].toString(), crossing.levelText());
    harness.screenshot("price-alert-list-after-restart");

    // The clock moves past the crossing; the message centre's alert tab shows the notice.
    harness.clock().setNow(crossing.time + 120);
    auto* centre = openAlertNotices();
    ASSERT_TRUE(centre);
    ASSERT_EQ(centre->arrayDataTwo().size(), 1u);
    auto row = std::dynamic_pointer_cast<XiaoXiTableViewCell>(centre->tableView(1)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->titleLabel()->text(), name + "(600000)价格提醒");
    EXPECT_EQ(row->timeLabel()->text(), SimMarketUniverse::beijingTimeText(crossing.time));
    harness.screenshot("price-alert-notice-in-message-centre");
    ASSERT_TRUE(harness.tap(*row));
    harness.wait(0.5);
    ASSERT_TRUE(quiet());
    auto* detail = dynamic_cast<RMQTInfoContentController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->contentTextView()->text(), crossing.content);
    EXPECT_EQ(detail->timeLabel()->text(), SimMarketUniverse::beijingTimeText(crossing.time));
    harness.screenshot("price-alert-notice-detail");
    std::filesystem::remove_all(folder);
}

// Each home folder is a phone of its own. A second home against the same server registers another token,
// lists none of the first home's alerts and gets none of its notices; its own alert on the same stock
// leaves the first home's as it was; the first home, started again, has its token, its alert and its notice.
TEST_F(PriceAlertTest, EachHomeIsAPhoneWithAlertsAndNoticesOfItsOwn)
{
    const auto& universe = harness.simulator().market().universe();
    const auto crossing = PriceAlertCrossing::ahead(universe, *universe.find("600000", 2), harness.clock().now(), true);
    ASSERT_GT(crossing.time, 0);
    auto* list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(addRiseLevelByTouch(*list, "600000", crossing.levelText()));
    const std::string homeA = harness.homeDirectory(), tokenA = token;

    harness.switchHome();
    app = harness.launchToFirstScreen();
    ASSERT_TRUE(app);
    ASSERT_TRUE(firstStartWatchListSettled(harness));
    const std::string tokenB = app->strTokenID;
    EXPECT_EQ(tokenB.size(), 64u);
    EXPECT_NE(tokenB, tokenA);
    list = openList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(addRiseLevelByTouch(*list, "600000", "999.000"));
    ASSERT_EQ(app->arrayYuJing.size(), 1u);
    EXPECT_EQ(app->arrayYuJing[0]["high"].toString(), "999.000");
    EXPECT_EQ(harness.simulator().market().priceAlerts(tokenA)[0].high, crossing.levelText());

    // Past the first home's crossing the second home has no notice.
    harness.clock().setNow(crossing.time + 120);
    auto* centre = openAlertNotices();
    ASSERT_TRUE(centre);
    EXPECT_TRUE(centre->arrayDataTwo().empty());
    harness.screenshot("price-alert-notices-of-another-home");

    ASSERT_EQ(harness.switchHome(homeA), homeA);
    app = harness.launchToFirstScreen();
    ASSERT_TRUE(app);
    ASSERT_TRUE(quiet());
    EXPECT_EQ(app->strTokenID, tokenA);
    list = openList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(app->arrayYuJing[0]["high"].toString(), crossing.levelText());
    centre = openAlertNotices();
    ASSERT_TRUE(centre);
    ASSERT_EQ(centre->arrayDataTwo().size(), 1u);
    EXPECT_EQ(centre->arrayDataTwo()[0]["msgcontent"].toString(), crossing.content);
}
