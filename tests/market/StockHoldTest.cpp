// The simulated holdings as a user meets them: the add panel's checks, search, pick and confirm lookup over
// loopback HTTP, the stored records, the totals and their colours, and the 20-second refresh on the manual
// clock.
#include "market/RMQTMyHoldEditViewController.h"
#include "market/RMQTMyHoldStore.h"
#include "market/RMQTStockHoldViewController.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVNetwork.h"
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimFault.h"
#include "sim/SimQuoteFields.h"
#include "tests/market/MarketListFixture.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class StockHoldTest : public MarketListFixture {
protected:
    RMQTStockHoldViewController* open()
    {
        harness.simulator().clearRequests();
        auto screen = ShellScreens::make("RMQTStockHoldViewController");
        screen->setTitle("模拟持仓");
        pushControllerOnMainNavigation(screen);
        harness.wait(1);
        settle();
        return dynamic_cast<RMQTStockHoldViewController*>(harness.topScreen());
    }
    void confirm()
    {
        auto button = harness.findButton("确 定");
        ASSERT_TRUE(button);
        ASSERT_TRUE(harness.tap(*button));
        harness.runUntilIdle();
        settle();
    }
    std::string alertMessage()
    {
        auto alert = harness.alertTexts();
        std::string text = alert ? alert->title + "/" + alert->message : std::string();
        harness.dismissAlerts();
        harness.runUntilIdle();
        return text;
    }
    static std::string colourName(const UILabel& label)
    {
        auto colour = label.textColor();
        return colour.patternImage() ? colour.patternImageName() : colour == UIColor::whiteColor() ? "white" : "other";
    }

};

// An addition the add panel refuses, and its note (title/message), in the order the checks run.
struct RefusedAddition {
    const char* code;
    const char* cost;
    const char* count;
    const char* message;
};
const RefusedAddition kRefusedAdditions[] = {
    { "", "10", "100", "温馨提示/股票代码不能为空" },
    { "600000", "", "100", "温馨提示/成本不能为空" },
    { "600000", "10", "", "温馨提示/持仓不能为空" },
    { "6000", "10", "100", "温馨提示/股票代码错误" },
};

TEST_F(StockHoldTest, EmptyStoreOpensThePanelWhoseChecksAndLookupStoreATypedHolding)
{
    // 31 December 2029 already belongs to the first week of 2030; the stored date keeps the calendar year.
    harness.clock().setNow(1893375000.0);
    auto* hold = open();
    ASSERT_TRUE(hold);
    EXPECT_TRUE(hold->panelShown());
    EXPECT_TRUE(harness.findLabel("添加持仓"));
    harness.wait(21);
    EXPECT_TRUE(requestsOf(31000, 4).empty());

    for (const auto& c : kRefusedAdditions) {
        hold->nameField()->setText(c.code);
        hold->priceField()->setText(c.cost);
        hold->countField()->setText(c.count);
        confirm();
        EXPECT_EQ(alertMessage(), c.message) << c.code << c.cost << c.count;
        EXPECT_TRUE(hold->panelShown());
    }
    EXPECT_FALSE(RMQTMyHoldStore::readMyHold());

    // Typed without a pick from the result list: the lookup's record gives the market.
    harness.simulator().clearRequests();
    hold->nameField()->setText("600000");
    hold->priceField()->setText("10.5");
    hold->countField()->setText("100");
    confirm();
    auto lookups = requestsOf(31000, 10);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].valueOr("pattern"), "600000");
    EXPECT_EQ(alertMessage(), "温馨提示/添加持仓成功");
    settle();
    auto stored = RMQTMyHoldStore::readMyHold();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    std::vector<std::string> record;
    for (auto& v : *(*stored)[0].arrayValue())
        record.push_back(v.toString());
    ASSERT_EQ(record.size(), 6u);
    EXPECT_EQ(record[0], "600000");
    EXPECT_EQ(record[1], "2");
    EXPECT_EQ(record[3], "10.5");
    EXPECT_EQ(record[4], "100");
    EXPECT_EQ(record[5], "20291231");
    auto lists = requestsOf(31000, 4);
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.back().valueOr("code"), "600000.2");
    EXPECT_EQ(hold->holdTableView()->rows(), 1);

    // A lookup that finds nothing stores nothing.
    harness.simulator().setHandler(31000, 10, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(ColumnType::Text, "code").addColumn(ColumnType::Text, "name");
        return SimReply({ set });
    });
    hold->addHoldStock();
    hold->nameField()->setText("999999");
    hold->priceField()->setText("1");
    hold->countField()->setText("1");
    confirm();
    EXPECT_EQ(alertMessage(), "温馨提示/股票代码输入错误，不存在指定的股票");
    EXPECT_EQ(RMQTMyHoldStore::readMyHold()->size(), 1u);
}

TEST_F(StockHoldTest, AHoldingTheDiskRefusedIsToldOnceAndNeverReportedAdded)
{
    auto* hold = open();
    ASSERT_TRUE(hold);
    NSFileManager::setReadOnlyFolderForTesting(harness.homeDirectory());
    const std::string notice = "系统提示/写入偏好设置文件" + NSUserDefaults::standardUserDefaults().filePath() + "失败，请检查次目录是否具有读写权限";
    for (const char* code : { "600000", "000001" }) {
        SCOPED_TRACE(code);
        if (!hold->panelShown())
            hold->addHoldStock();
        hold->nameField()->setText(code);
        hold->priceField()->setText("10.5");
        hold->countField()->setText("100");
        confirm();
        // The first failure of the run is told, the second not again; neither is a success.
        EXPECT_EQ(alertMessage(), std::string(code) == "600000" ? notice : std::string());
        EXPECT_FALSE(harness.alertTexts());
    }
    NSFileManager::setReadOnlyFolderForTesting("");
    NSUserDefaults::resetForTesting();
    EXPECT_FALSE(RMQTMyHoldStore::readMyHold()) << "nothing was kept";
}

TEST_F(StockHoldTest, CodeSearchPickAndPriceFillThePanelAndIndexesAreRefused)
{
    RMQTMyHoldStore::writeMyHold({});
    auto* hold = open();
    ASSERT_TRUE(hold);
    ASSERT_TRUE(hold->panelShown());
    harness.simulator().clearRequests();
    hold->nameField()->setText("60000");
    hold->nameField()->sendActionsForControlEvents(UIControlEventEditingChanged);
    settle();
    auto searches = requestsOf(31000, 10);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].valueOr("offset"), "0");
    EXPECT_EQ(searches[0].valueOr("count"), "50");
    ASSERT_TRUE(hold->overlayShown());
    ASSERT_GT(hold->stockTable()->numberOfRowsInSection(0), 0);

    harness.simulator().clearRequests();
    ASSERT_TRUE(harness.tap(*hold->stockTable()->cellForRowAtIndexPath({ 0, 0 })));
    settle();
    EXPECT_FALSE(hold->overlayShown());
    auto quotes = requestsOf(31000, 4);
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0].valueOr("field"), "1|4|3|16|6|11");
    EXPECT_EQ(quotes[0].valueOr("direct"), "1");
    EXPECT_FALSE(hold->realNameField()->text().empty());
    EXPECT_NE(hold->priceField()->text().find('.'), std::string::npos);

    // An index in the results is refused.
    harness.simulator().setHandler(31000, 10, [](const SimRequest&) {
        RecordSetWriter set;
        for (int id : { 3, 4, 1, 2 }) {
            auto c = SimQuoteFields::column(id);
            set.addColumn(c.type, c.name, c.title);
        }
        set.addRecord({ Value(std::string("000001")), Value(std::string("上证指数")), Value(int64_t(2)), Value(int64_t(2)) });
        return SimReply({ set });
    });
    hold->nameField()->setText("00000");
    hold->nameField()->sendActionsForControlEvents(UIControlEventEditingChanged);
    settle();
    ASSERT_TRUE(hold->overlayShown());
    ASSERT_TRUE(harness.tap(*hold->stockTable()->cellForRowAtIndexPath({ 0, 0 })));
    harness.runUntilIdle();
    EXPECT_EQ(alertMessage(), "温馨提示/指数不能添加");
    EXPECT_TRUE(hold->overlayShown());
}

// The code typed, corrected and typed again on the keys on screen, each key answered before the next: the
// keyboard stays with the code field throughout and every key lands in it; the result list under the field
// follows the text (from 5 characters on, the stocks whose codes begin with it; gone at 4), above the
// keyboard; its cancel leaves the typing alone, and a pick completes the code and prices it.
TEST_F(StockHoldTest, TheCodeKeepsItsKeyboardWhileTheResultListFollowsTheText)
{
    RMQTMyHoldStore::writeMyHold({});
    auto* hold = open();
    ASSERT_TRUE(hold);
    ASSERT_TRUE(hold->panelShown());
    auto& code = *hold->nameField();
    ASSERT_TRUE(harness.tap(code));
    harness.wait(0.3);
    auto& keyboard = UIKeyboard::shared();
    ASSERT_TRUE(keyboard.isVisible());

    const char* del = UIKeyboardDeleteKeyLabel;
    const std::pair<const char*, const char*> keys[] = { { "6", "6" }, { "0", "60" }, { "0", "600" }, { "0", "6000" },
        { "0", "60000" }, { "0", "600000" }, { del, "60000" }, { del, "6000" }, { "1", "60001" }, { del, "6000" },
        { "0", "60000" }, { "0", "600000" } };
    for (const auto& [key, text] : keys) {
        SCOPED_TRACE(text);
        harness.simulator().clearRequests();
        ASSERT_TRUE(harness.tapKey(key));
        settle();
        EXPECT_EQ(code.text(), text);
        EXPECT_TRUE(code.isFirstResponder());
        EXPECT_TRUE(keyboard.isVisible());
        const bool searched = std::string(text).size() > 4;
        EXPECT_EQ(hold->overlayShown(), searched);
        auto searches = requestsOf(31000, 10);
        ASSERT_EQ(searches.size(), searched ? 1u : 0u);
        if (!searched)
            continue;
        EXPECT_EQ(searches[0].valueOr("pattern"), text);
        for (const auto& stock : hold->resoult())
            EXPECT_EQ(stock->code().rfind(text, 0), 0u) << stock->code();
        if (std::string(text) == "60000")
            EXPECT_FALSE(hold->resoult().empty());
        // The list lies under the code field and above the keyboard.
        auto& table = *hold->stockTable();
        const CGRect list = table.convertRectToView(table.bounds(), nullptr);
        EXPECT_GE(list.origin.y, CGRectGetMaxY(code.convertRectToView(code.bounds(), nullptr)));
        EXPECT_LE(CGRectGetMaxY(list) + 40, keyboard.frame().origin.y);
        EXPECT_TRUE(AppHarness::isOnScreen(code));
    }
    EXPECT_FALSE(harness.screenshot("stock-hold-code-typed-with-its-list").empty());

    // The list's cancel takes it away; the typing goes on.
    std::shared_ptr<UIButton> cancel;
    for (auto& view : hold->stockTable()->superview()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view))
            cancel = button;
    ASSERT_TRUE(cancel);
    ASSERT_TRUE(harness.tap(*cancel));
    harness.runUntilIdle();
    EXPECT_FALSE(hold->overlayShown());
    EXPECT_TRUE(code.isFirstResponder());
    ASSERT_TRUE(harness.tapKey(del));
    ASSERT_TRUE(harness.tapKey("0"));
    settle();
    EXPECT_EQ(code.text(), "600000");
    ASSERT_TRUE(hold->overlayShown());
    ASSERT_FALSE(hold->resoult().empty());

    // A pick: the code is the stock's, the typing ends and the stock is priced.
    const std::string picked = hold->resoult()[0]->code();
    harness.simulator().clearRequests();
    ASSERT_TRUE(harness.tap(*hold->stockTable()->cellForRowAtIndexPath({ 0, 0 })));
    settle();
    EXPECT_FALSE(hold->overlayShown());
    EXPECT_EQ(code.text(), picked);
    EXPECT_FALSE(code.isFirstResponder());
    ASSERT_EQ(requestsOf(31000, 4).size(), 1u);
    EXPECT_EQ(requestsOf(31000, 4)[0].valueOr("code"), picked + "." + std::to_string(hold->resoult()[0]->marketID()));
    EXPECT_FALSE(hold->realNameField()->text().empty());
    EXPECT_NE(hold->priceField()->text().find('.'), std::string::npos);
}

TEST_F(StockHoldTest, ResultListHidesTheTotalsBandBehindIt)
{
    // One holding, so that the band shows its totals, and a search that finds one stock, so that the
    // list's empty rows lie over the band.
    RMQTMyHoldStore::writeMyHold({ Value(ValueArray { Value("600000"), Value("2"), Value("浦发银行"), Value("10"), Value("100"), Value("20200101") }) });
    auto* hold = open();
    ASSERT_TRUE(hold);
    ASSERT_FALSE(hold->panelShown());
    auto items = hold->navigationItem().rightBarButtonItems();
    ASSERT_FALSE(items.empty());
    ASSERT_TRUE(items.back()->customView() && !items.back()->customView()->subviews().empty());
    ASSERT_TRUE(harness.tap(*items.back()->customView()->subviews()[0]));
    harness.runUntilIdle();
    ASSERT_TRUE(hold->panelShown());
    ASSERT_TRUE(harness.tap(*hold->nameField()));
    harness.wait(0.3);
    harness.typeText("60000");
    settle();
    ASSERT_TRUE(hold->overlayShown());
    ASSERT_EQ(hold->stockTable()->numberOfRowsInSection(0), 1);

    const std::string path = harness.screenshot("stock-hold-result-list-over-the-totals");
    auto shot = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(shot);
    const double k = shot->size().width / 320;
    // The list below its one row, where the band's "总盈亏:" and "今日盈亏:" lie behind it: white all over.
    auto& table = *hold->stockTable();
    const CGRect row = table.rectForRowAtIndexPath({ 0, 0 });
    const CGRect below = table.convertRectToView(CGRectMake(0, CGRectGetMaxY(row) + 2, table.bounds().size.width, 40), nullptr);
    int marked = 0;
    for (double y = below.origin.y; y < CGRectGetMaxY(below); y += 0.5) {
        for (double x = below.origin.x + 6; x < CGRectGetMaxX(below) - 6; x += 0.5) {
            RGBA8 c = shot->colorAt(CGPointMake(x * k, y * k));
            marked += c.r < 250 || c.g < 250 || c.b < 250;
        }
    }
    EXPECT_EQ(marked, 0) << "the band shows through the list at " << below;
}

TEST_F(StockHoldTest, TotalsCountEveryHoldingOfARowAndTheTimerRunsOnlyWhileShown)
{
    const std::string today = "20260105";
    RMQTMyHoldStore::writeMyHold({
        Value(ValueArray { Value("600000"), Value("2"), Value("浦发银行"), Value("10"), Value("100"), Value(today) }),
        Value(ValueArray { Value("600000"), Value("2"), Value("浦发银行"), Value("9"), Value("200"), Value("20200101") }),
        Value(ValueArray { Value("000002"), Value("1"), Value("万科A"), Value("abc"), Value("50股"), Value("20200101") }),
    });
    struct Row {
        const char* code;
        const char* name;
        int exchid;
        double latest, change, close;
    };
    // The answer repeats a stock: its holdings still count once.
    const Row rows[] = { { "600000", "浦发银行", 2, 11, 0.5, 10.5 }, { "000002", "万科A", 1, 5, -0.2, 5.2 }, { "600000", "浦发银行", 2, 11, 0.5, 10.5 } };
    harness.simulator().setHandler(31000, 4, [&](const SimRequest&) {
        RecordSetWriter set = quoteListSet();
        auto price = quotePrice;
        for (const auto& r : rows)
            set.addRecord({ Value(std::string(r.name)), price(r.latest), price(r.change / r.close * 100), price(r.change), price(r.close), price(r.close),
                price(r.latest), price(r.latest), price(1000), price(10000), Value(std::string(r.code)), Value(int64_t(r.exchid)), Value(int64_t(3)) });
        return SimReply({ set });
    });
    auto* hold = open();
    ASSERT_TRUE(hold);
    EXPECT_FALSE(hold->panelShown());
    auto lists = requestsOf(31000, 4);
    ASSERT_EQ(lists.size(), 1u);
    // Each stock is asked once.
    EXPECT_EQ(lists[0].valueOr("code"), "600000.2|000002.1");
    EXPECT_EQ(hold->holdTableView()->rows(), 3);
    // Market value 100×11 + 200×11 + 50×5; total 100×1 + 200×2 + 50×5 (a cost that is no number is 0);
    // today 100×1 (added today) + 200×0.5 + 50×(−0.2).
    EXPECT_EQ(hold->totalSZValueLabel()->text(), "3550.00");
    EXPECT_EQ(hold->totalYKValueLabel()->text(), "750.0");
    EXPECT_EQ(hold->todayYHValueLabel()->text(), "190.0");
    EXPECT_EQ(colourName(*hold->totalSZValueLabel()), "white");
    EXPECT_EQ(colourName(*hold->totalYKValueLabel()), "stocklist_bg_red");
    EXPECT_FALSE(harness.screenshot("market-stock-hold").empty());

    // A tick every 20 seconds while shown.
    harness.simulator().clearRequests();
    harness.wait(20.5);
    settle();
    EXPECT_EQ(requestsOf(31000, 4).size(), 1u);
    // Another screen on top stops the refresh; coming back starts it again.
    pushControllerOnMainNavigation(ShellScreens::make("RMQTKLineViewController"));
    harness.wait(1);
    EXPECT_FALSE(hold->timerRunning());
    harness.simulator().clearRequests();
    harness.wait(45);
    settle();
    EXPECT_TRUE(requestsOf(31000, 4).empty());
    app->navigationController()->popViewControllerAnimated(false);
    harness.wait(1);
    EXPECT_TRUE(hold->timerRunning());
    harness.simulator().clearRequests();
    harness.wait(20.5);
    settle();
    EXPECT_EQ(requestsOf(31000, 4).size(), 1u);
    // While the add panel is open the tick sends nothing.
    hold->addHoldStock();
    harness.simulator().clearRequests();
    harness.wait(20.5);
    settle();
    EXPECT_TRUE(requestsOf(31000, 4).empty());
}

}

namespace {

std::vector<std::string> holdRecordTexts(size_t index)
{
    std::vector<std::string> texts;
    auto stored = RMQTMyHoldStore::readMyHold().value_or(ValueArray());
    if (index < stored.size())
        for (auto& v : *stored[index].arrayValue())
            texts.push_back(v.toString());
    return texts;
}

TEST_F(StockHoldTest, EditorChangesTheTappedRecordMovesAndDeletes)
{
    RMQTMyHoldStore::writeMyHold({
        Value(ValueArray { Value("600000"), Value("2"), Value("浦发银行"), Value("10"), Value("100"), Value("20200101") }),
        Value(ValueArray { Value("600000"), Value("2"), Value("浦发银行"), Value("9"), Value("200"), Value("20200102") }),
        Value(ValueArray { Value("000002"), Value("1"), Value("万科A"), Value("5"), Value("50"), Value("20200103") }),
    });
    auto* hold = open();
    ASSERT_TRUE(hold);
    hold->editHoldStock();
    harness.wait(1);
    auto* editor = dynamic_cast<RMQTMyHoldEditViewController*>(harness.topScreen());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), "编辑持仓");
    auto& table = *editor->holdTable();
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);

    // The second of two records with one name is the one changed.
    ASSERT_TRUE(harness.tap(*table.cellForRowAtIndexPath({ 0, 1 })));
    harness.runUntilIdle();
    ASSERT_TRUE(editor->panelShown());
    EXPECT_EQ(editor->priceField()->text(), "9");
    EXPECT_EQ(editor->countField()->text(), "200");
    editor->priceField()->setText("");
    confirm();
    EXPECT_EQ(alertMessage(), "温馨提示/成本不能为空");
    EXPECT_TRUE(editor->panelShown());
    editor->priceField()->setText("8.5");
    editor->countField()->setText("300");
    confirm();
    EXPECT_FALSE(editor->panelShown());
    EXPECT_EQ(holdRecordTexts(1), (std::vector<std::string> { "600000", "2", "浦发银行", "8.5", "300", "20200102" }));
    EXPECT_EQ(holdRecordTexts(0)[3], "10");

    // A move to the same place changes nothing; a move to the end appends.
    editor->moveRowAtIndexPath(table, { 0, 0 }, { 0, 0 });
    EXPECT_EQ(holdRecordTexts(0)[5], "20200101");
    editor->moveRowAtIndexPath(table, { 0, 0 }, { 0, 2 });
    EXPECT_EQ(holdRecordTexts(2)[5], "20200101");
    EXPECT_EQ(holdRecordTexts(0)[5], "20200102");

    // Deleting every record leaves an empty table and the holdings screen empties its grid on return.
    for (int n = 0; n < 3; ++n)
        editor->commitEditingStyle(table, UITableViewCellEditingStyle::Delete, { 0, 0 });
    EXPECT_EQ(table.numberOfRowsInSection(0), 0);
    EXPECT_TRUE(RMQTMyHoldStore::readMyHold()->empty());
    app->navigationController()->popViewControllerAnimated(false);
    harness.wait(1);
    settle();
    EXPECT_EQ(hold->holdTableView()->rows(), 0);
}

} // namespace

namespace {

// The editor over one stored holding, opened from the holdings screen's edit button.
class HoldEditorAddTest : public StockHoldTest {
protected:
    RMQTMyHoldEditViewController* openEditor()
    {
        RMQTMyHoldStore::writeMyHold({ Value(ValueArray { Value("600000"), Value("2"), Value("浦发银行"), Value("10"), Value("100"), Value("20200101") }) });
        hold = open();
        if (!hold)
            return nullptr;
        auto items = hold->navigationItem().rightBarButtonItems();
        if (items.empty() || !items.back()->customView() || items.back()->customView()->subviews().size() < 2)
            return nullptr;
        harness.tap(*items.back()->customView()->subviews()[1]);
        harness.wait(1);
        return dynamic_cast<RMQTMyHoldEditViewController*>(harness.topScreen());
    }
    // The editor's add button, as a user taps it.
    void tapAdd(RMQTMyHoldEditViewController& editor)
    {
        auto item = editor.navigationItem().rightBarButtonItem();
        ASSERT_TRUE(item && item->customView());
        ASSERT_TRUE(harness.tap(*item->customView()));
        harness.runUntilIdle();
        ASSERT_TRUE(editor.panelShown());
        ASSERT_TRUE(harness.findLabel("添加持仓"));
    }
    void fill(HoldPanelScreen& screen, const char* code, const char* cost, const char* count)
    {
        screen.nameField()->setText(code);
        screen.priceField()->setText(cost);
        screen.countField()->setText(count);
    }
    size_t storedCount() { return RMQTMyHoldStore::readMyHold().value_or(ValueArray()).size(); }

    RMQTStockHoldViewController* hold { nullptr };
};

TEST_F(HoldEditorAddTest, AddButtonChecksSearchesPicksAndStoresTheHoldingFirst)
{
    harness.simulator().clearRequests();
    auto* editor = openEditor();
    ASSERT_TRUE(editor);
    // The editor asks the server nothing until the panel does.
    EXPECT_TRUE(requestsOf(31000, 10).empty());
    tapAdd(*editor);

    for (const auto& c : kRefusedAdditions) {
        fill(*editor, c.code, c.cost, c.count);
        confirm();
        EXPECT_EQ(alertMessage(), c.message) << c.code << "/" << c.cost << "/" << c.count;
        EXPECT_TRUE(editor->panelShown());
    }
    EXPECT_EQ(storedCount(), 1u);

    // Five digits search; the pick is priced and its market is the one stored.
    harness.simulator().clearRequests();
    fill(*editor, "", "", "");
    editor->nameField()->setText("00700");
    editor->nameField()->sendActionsForControlEvents(UIControlEventEditingChanged);
    settle();
    ASSERT_EQ(requestsOf(31000, 10).size(), 1u);
    EXPECT_EQ(requestsOf(31000, 10)[0].valueOr("count"), "50");
    ASSERT_TRUE(editor->overlayShown());
    ASSERT_TRUE(harness.tap(*editor->stockTable()->cellForRowAtIndexPath({ 0, 0 })));
    settle();
    EXPECT_FALSE(editor->overlayShown());
    ASSERT_EQ(requestsOf(31000, 4).size(), 1u);
    EXPECT_EQ(requestsOf(31000, 4)[0].valueOr("code"), "00700.3");
    const std::string name = editor->realNameField()->text();
    const std::string price = editor->priceField()->text();
    EXPECT_FALSE(name.empty());
    EXPECT_NE(price.find('.'), std::string::npos);
    editor->countField()->setText("12345678901");
    harness.simulator().clearRequests();
    confirm();
    EXPECT_FALSE(editor->panelShown());
    ASSERT_EQ(requestsOf(31000, 10).size(), 1u);
    EXPECT_EQ(requestsOf(31000, 10)[0].valueOr("pattern"), "00700");
    EXPECT_EQ(alertMessage(), "温馨提示/添加持仓成功");
    EXPECT_EQ(holdRecordTexts(0), (std::vector<std::string> { "00700", "3", name, price, "12345678901", RMQTMyHoldStore::today() }));
    EXPECT_EQ(holdRecordTexts(1)[0], "600000");
    auto& table = *editor->holdTable();
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_TRUE(table.cellForRowAtIndexPath({ 0, 0 })->viewWithTag(400));
    EXPECT_FALSE(harness.screenshot("market-hold-editor").empty());

    // A result list closed without a pick: the typed code is still looked up, and takes the market of
    // the record found.
    tapAdd(*editor);
    editor->nameField()->setText("60000");
    editor->nameField()->sendActionsForControlEvents(UIControlEventEditingChanged);
    settle();
    ASSERT_TRUE(editor->overlayShown());
    editor->popViewHide();
    EXPECT_FALSE(editor->overlayShown());
    harness.simulator().clearRequests();
    fill(*editor, "600000", "9.5", "300");
    confirm();
    ASSERT_EQ(requestsOf(31000, 10).size(), 1u);
    EXPECT_EQ(alertMessage(), "温馨提示/添加持仓成功");
    auto typed = holdRecordTexts(0);
    ASSERT_EQ(typed.size(), 6u);
    EXPECT_EQ(typed[0] + "/" + typed[1] + "/" + typed[3] + "/" + typed[4] + "/" + typed[5], "600000/2/9.5/300/" + RMQTMyHoldStore::today());
    EXPECT_FALSE(typed[2].empty());
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);

    // Back on the holdings screen the list asks for every stored holding.
    harness.simulator().clearRequests();
    editor->onDone();
    harness.wait(1);
    settle();
    ASSERT_EQ(harness.topScreen(), hold);
    ASSERT_FALSE(requestsOf(31000, 4).empty());
    EXPECT_EQ(requestsOf(31000, 4).back().valueOr("code"), "600000.2|00700.3");
}

TEST_F(HoldEditorAddTest, FailedLookupsStoreNothingAndAChangeNeedsItsName)
{
    auto* editor = openEditor();
    ASSERT_TRUE(editor);
    struct Case {
        std::function<void(BrokerSimulator&)> arrange;
        const char* message;
    };
    const Case failures[] = {
        { [](BrokerSimulator& sim) {
             sim.setHandler(31000, 10, [](const SimRequest&) {
                 RecordSetWriter set;
                 set.addColumn(ColumnType::Text, "code").addColumn(ColumnType::Text, "name");
                 return SimReply({ set });
             });
         },
            "温馨提示/股票代码输入错误，不存在指定的股票" },
        { [](BrokerSimulator& sim) { sim.addFault(SimFault::errorSet("查询失败", 1, SimFunction { 31000, 10 })); }, "查询失败/" },
        { [](BrokerSimulator& sim) {
             sim.setHandler(31000, 10, [](const SimRequest&) {
                 SimReply reply;
                 reply.rawBody = Bytes { 4, 4, 4 };
                 return reply;
             });
         },
            "数据解析错误/" },
    };
    for (const auto& c : failures) {
        tapAdd(*editor);
        fill(*editor, "600000", "1", "1");
        c.arrange(harness.simulator());
        confirm();
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_EQ(storedCount(), 1u);
        EXPECT_EQ(editor->holdTable()->numberOfRowsInSection(0), 1);
        harness.simulator().restoreStandardHandlers();
    }

    // The change panel has no code row; its name must not be empty.
    ASSERT_TRUE(harness.tap(*editor->holdTable()->cellForRowAtIndexPath({ 0, 0 })));
    harness.runUntilIdle();
    ASSERT_TRUE(harness.findLabel("编辑"));
    EXPECT_FALSE(AppHarness::isOnScreen(*editor->nameField()));
    editor->realNameField()->setText("");
    confirm();
    EXPECT_EQ(alertMessage(), "温馨提示/名称不能为空");
    EXPECT_TRUE(editor->panelShown());
    editor->onCancel();
    EXPECT_EQ(holdRecordTexts(0), (std::vector<std::string> { "600000", "2", "浦发银行", "10", "100", "20200101" }));
}

TEST_F(HoldEditorAddTest, PanelRisesWhileTypingAndATapOnItPutsItBack)
{
    auto* editor = openEditor();
    ASSERT_TRUE(editor);
    struct Case {
        const char* what;
        const char* title;
        double height;
        // The holdings screen's quantity takes at most 10 characters.
        const char* quantityKept;
    };
    const Case cases[] = {
        { "editor addition", "添加持仓", 280, "12345678901" },
        { "editor change", "编辑", 240, "12345678901" },
        { "holdings addition", "添加持仓", 280, "1234567890" },
    };
    for (const auto& c : cases) {
        HoldPanelScreen* screen = editor;
        if (std::string(c.what) == "editor addition") {
            tapAdd(*editor);
        } else if (std::string(c.what) == "editor change") {
            ASSERT_TRUE(harness.tap(*editor->holdTable()->cellForRowAtIndexPath({ 0, 0 })));
            harness.runUntilIdle();
        } else {
            editor->onDone();
            harness.wait(1);
            settle();
            ASSERT_EQ(harness.topScreen(), hold);
            hold->addHoldStock();
            harness.runUntilIdle();
            screen = hold;
        }
        auto panel = screen->panel();
        ASSERT_TRUE(panel) << c.what;
        // Where the box shows the panel, clear of the status bar and the summary band.
        const double place = panel->frame().origin.y;
        EXPECT_GE(panel->convertPointToView(CGPointZero, nullptr).y, 64) << c.what;
        // While the keypad is up: the whole panel between the bars and the keypad, and its fields opaque, so
        // nothing under the panel shows over them.
        auto betweenBarsAndKeypad = [&] {
            if (!UIKeyboard::shared().isVisible())
                return false;
            const double top = panel->convertPointToView(CGPointZero, nullptr).y;
            return top >= 64 && top + panel->frame().size.height <= UIKeyboard::shared().frame().origin.y;
        };
        EXPECT_EQ(panel->alpha(), 1) << c.what;
        EXPECT_EQ(screen->priceField()->alpha(), 1) << c.what;

        ASSERT_TRUE(harness.tap(*screen->priceField()));
        harness.wait(0.5);
        EXPECT_TRUE(screen->priceField()->isFirstResponder()) << c.what;
        EXPECT_TRUE(betweenBarsAndKeypad()) << c.what;
        EXPECT_EQ(panel->frame().size.height, c.height) << c.what;
        const double raised = panel->frame().origin.y;
        // The buttons stand clear of the keyboard.
        auto confirmButton = harness.findButton("确 定");
        ASSERT_TRUE(confirmButton);
        ASSERT_TRUE(UIKeyboard::shared().isVisible());
        EXPECT_LE(AppHarness::screenCentre(*confirmButton).y + 22.5, UIKeyboard::shared().frame().origin.y) << c.what;

        // Moving to the next field keeps the panel up and the typing in the new field.
        ASSERT_TRUE(harness.tap(*screen->countField()));
        harness.wait(0.5);
        EXPECT_TRUE(screen->countField()->isFirstResponder()) << c.what;
        EXPECT_EQ(panel->frame().origin.y, raised) << c.what;
        screen->countField()->setText("");
        harness.typeText("12345678901");
        EXPECT_EQ(screen->countField()->text(), c.quantityKept) << c.what;
        if (&c == &cases[0]) {
            EXPECT_FALSE(harness.screenshot("market-hold-panel-typing").empty());
        }

        // Closing the keypad with its own key puts the panel back in its place.
        ASSERT_TRUE(harness.tapKey(UIKeyboardReturnKeyLabel)) << c.what;
        harness.wait(0.5);
        EXPECT_FALSE(UIKeyboard::shared().isVisible()) << c.what;
        EXPECT_EQ(panel->frame().origin.y, place) << c.what;
        ASSERT_TRUE(harness.tap(*screen->countField()));
        harness.wait(0.5);
        EXPECT_EQ(panel->frame().origin.y, raised) << c.what;
        EXPECT_TRUE(betweenBarsAndKeypad()) << c.what;

        // A tap on the panel outside the fields ends the typing and puts it back.
        ASSERT_TRUE(harness.findLabel(c.title)) << c.what;
        ASSERT_TRUE(harness.tapAt(panel->convertPointToView(CGPointMake(5, 100), nullptr)));
        harness.wait(0.5);
        EXPECT_FALSE(screen->countField()->isFirstResponder()) << c.what;
        EXPECT_FALSE(UIKeyboard::shared().isVisible()) << c.what;
        EXPECT_EQ(panel->frame().origin.y, place) << c.what;
        EXPECT_EQ(panel->frame().size.height, c.height) << c.what;
        screen->onCancel();
        harness.runUntilIdle();
    }
}

} // namespace
