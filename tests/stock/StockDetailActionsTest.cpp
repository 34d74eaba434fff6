// The stock detail screen's actions against the simulator over loopback HTTP: the watch-list rules with
// the upload and the restored request states, the group chooser, the alert picture, buying with its
// analytics event, the guide chain, and swiping to the neighbour stocks with the notification after the pop.
#include "stock/detail/RMQTKLineViewController.h"
#include "stock/detail/RMQTKLineViewCopy.h"

#include "market/NewGroupStockView.h"
#include "network/KAVStock.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/WatchLists.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/graphics/UIImage.h"
#include "platform/host/ScreenRenderer.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/RMQTNewGuideView.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "tests/stock/LoopbackScreenSupport.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Each test stores its watch lists first, then calls open, acts on the screen and reads messages,
// stored groups and sent requests. harness is declared first and so outlives the app and the
// screen.
class StockDetailActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = loopback_test::launchInTheAfternoon(harness, 5);
        // The newcomer guide would cover the screen; the guide's own test asks for it.
        KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    }

    // With rows given, the screen also learns its own row and its neighbours, where -1 means none:
    // row 1 of three has 0 on the left and 2 on the right, row 2 has 1 and -1. This is set before
    // the push so that the pages can be built as the screen appears. The requests of the opening
    // are cleared at the end, leaving sent() to the actions under test.
    void open(const std::string& code, int64_t market, int64_t type, std::shared_ptr<RMQTTCRS> rows = nullptr, int64_t row = -1)
    {
        screen = std::dynamic_pointer_cast<RMQTKLineViewController>(ShellScreens::make("RMQTKLineViewController"));
        ASSERT_TRUE(screen);
        screen->initWithKAVStock(std::make_shared<KAVStock>(code, "浦发银行", market, type));
        if (rows) {
            screen->setHqrs(rows);
            screen->setIFromZXIndex(row);
            screen->setIFromZXLeft(row > 0 ? row - 1 : -1);
            screen->setIFromZXRight(row + 1 < rows->rowsAffected() ? row + 1 : -1);
        }
        app->navigationController()->pushViewController(screen, false);
        settle();
        harness.simulator().clearRequests();
    }
    void settle() { loopback_test::settle(harness); }
    std::vector<std::string> sent() { return loopback_test::sentTexts(harness); }
    static ValueArray group(const std::string& key) { return watchListGroup(key); }
    static void store(const std::string& key, ValueArray entries) { KAVUserDefoult::standerDefoult().setArray(std::move(entries), key); }
    // Looks among the views of the top bar and gives null if no button there has the tag.
    std::shared_ptr<UIButton> button(int tag) { return std::dynamic_pointer_cast<UIButton>(screen->m_topView->viewWithTag(tag)); }
    bool shows(const std::string& text) { return harness.findLabel(text) != nullptr; }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<RMQTKLineViewController> screen;
};

// A stock entry is written as code, market and type joined by dots, such as "600000.2.1". In an
// extra slot the first text is the group's name, or "NONE" while the slot is free.
ValueArray entries(std::initializer_list<const char*> texts)
{
    ValueArray a;
    for (const char* t : texts)
        a.push_back(Value(std::string(t)));
    return a;
}

TEST_F(StockDetailActionsTest, AddingFollowsTheWatchListRulesAndUploadsTheDefaultGroup)
{
    // With all four extra slots free there is no group to choose from, so the button adds to the
    // default group at once.
    for (int slot = 1; slot <= 4; ++slot)
        store(watchListSlotKey(slot), entries({ "NONE" }));
    store("your stocks", entries({ "000001.1.2" }));
    open("600000", 2, 1);
    ASSERT_FALSE(screen->bIsInZXStock);

    struct Case {
        const char* code;
        const char* message;
        size_t groupSize;
    } cases[] = {
        { "1234567", "非法股票代码！", 1 },  // too long
        { "12", "非法股票代码！", 1 },       // too short
        { "600000", "新增自选股成功！", 2 },
        { "600000", "此股票已存在！", 2 },
    };
    // The cases build on each other: the group starts with one entry, the third case makes it two,
    // and the fourth is refused because the third has added the same stock.
    for (const Case& c : cases) {
        harness.simulator().clearRequests();
        screen->addZXStockCircleWithCode(c.code, 2, "your stocks", 1);
        EXPECT_TRUE(shows(c.message)) << c.code;
        EXPECT_EQ(group("your stocks").size(), c.groupSize) << c.code;
        settle();
        // The message is given time to disappear, so that the next case cannot find the previous
        // one's text.
        harness.wait(1.1);
    }
    // A new stock goes to the front of the group, ahead of the entry stored at the start.
    EXPECT_EQ(group("your stocks")[0].toString(), "600000.2.1");

    // The watch-list button with every extra group free adds directly, and sends the default group.
    store("your stocks", entries({}));
    // The button adds or removes according to this flag. The group was emptied behind the screen's
    // back, so the flag has to be cleared by hand or the tap would remove instead of add.
    screen->bIsInZXStock = false;
    harness.simulator().clearRequests();
    ASSERT_TRUE(harness.tap(*button(RMQTKLineViewController::kZiXuanTag)));
    EXPECT_FALSE(screen->viewOfNewGruop);
    // The upload travels on the channel's own thread: wait for it to reach the simulator.
    harness.runUntil([&] { return !sent().empty(); });
    auto requests = sent();
    ASSERT_GE(requests.size(), 1u);
    // The text is checked in two pieces because the user's ID stands between them. Usr_other is
    // empty, as no extra group is in use.
    EXPECT_NE(requests[0].find("tc_mfuncno=501&tc_sfuncno=24&Usr_id="), std::string::npos);
    EXPECT_NE(requests[0].find("&Usr_optional=600000.2.1&Usr_other=&index=26"), std::string::npos);
    settle();
    // After the upload's answer the screen asks for its quote again.
    EXPECT_EQ(screen->m_linkStatus, RMQTKLineViewController::kLinkQuote);
    EXPECT_TRUE(screen->bIsInZXStock);
    EXPECT_EQ(button(RMQTKLineViewController::kZiXuanTag)->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed("optional_pressed.png"));
}

TEST_F(StockDetailActionsTest, AChangeTheDiskRefusedShowsTheWriteNoticeOnceInsteadOfTheSuccess)
{
    for (int slot = 1; slot <= 4; ++slot)
        store(watchListSlotKey(slot), entries({ "NONE" }));
    store("your stocks", entries({}));
    open("600000", 2, 1);
    // The folder is closed to writing only after the groups are stored and the screen is open, so
    // the refusal meets the change under test and not the preparation.
    NSFileManager::setReadOnlyFolderForTesting(harness.homeDirectory());
    const std::string notice = "写入设置文件" + KAVUserDefoult::standerDefoult().archivePath() + "失败，请检查次目录是否具有读写权限";

    screen->addZXStockCircleWithCode("600000", 2, "your stocks", 1);
    EXPECT_FALSE(shows("新增自选股成功！"));
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, notice);
    // The alert is closed so that the check after the removal can tell whether a second one
    // appeared.
    harness.dismissAlerts();
    settle();
    harness.wait(1.1);

    screen->deleteZXStockCircleWithCode("600000", 2, 1);
    // The removal is refused too, so there must be no success text. The alert has been told
    // already and must not return.
    EXPECT_FALSE(shows("删除自选股成功！"));
    EXPECT_FALSE(harness.alertTexts()) << "the notice is told once a run";
    settle();
}

TEST_F(StockDetailActionsTest, AFullGroupRefusesWithTheLimitAlert)
{
    ValueArray full;
    // The codes run from 600100 to 600154, 55 in all. 600000 is not among them, so the refusal
    // comes from the limit and not from the rule against duplicates.
    for (int i = 0; i < 55; ++i)
        full.push_back(Value(std::to_string(600100 + i) + ".2.1"));
    store("your stocks", full);
    open("600000", 2, 1);
    screen->addZXStockCircleWithCode("600000", 2, "your stocks", 1);
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    // Title and message are joined because the test does not care which of them carries the
    // sentence.
    EXPECT_NE((alert->title + alert->message).find("很抱歉，每组自选股最多只能添加55个！"), std::string::npos);
    EXPECT_EQ(group("your stocks"), full);
}

TEST_F(StockDetailActionsTest, RemovingTakesTheStockFromEveryNamedGroup)
{
    store("your stocks", entries({ "600000.2.1", "000001.1.2" }));
    // Slot 1 has a name and is searched; slot 2 is marked "NONE" and is not, although it holds the
    // same stock. After the removal slot 1 keeps its name and stays a group without stocks.
    store(watchListSlotKey(1), entries({ "银行", "600000.2.1" }));
    store(watchListSlotKey(2), entries({ "NONE", "600000.2.1" }));
    open("600000", 2, 1);
    ASSERT_TRUE(screen->bIsInZXStock);
    ASSERT_TRUE(harness.tap(*button(RMQTKLineViewController::kZiXuanTag)));
    EXPECT_TRUE(shows("删除自选股成功！"));
    EXPECT_EQ(group("your stocks"), entries({ "000001.1.2" }));
    EXPECT_EQ(group(watchListSlotKey(1)), entries({ "银行" }));
    // A free slot is not a group: what it still holds is left alone.
    EXPECT_EQ(group(watchListSlotKey(2)), entries({ "NONE", "600000.2.1" }));
    EXPECT_FALSE(screen->bIsInZXStock);
    settle();
    ASSERT_FALSE(sent().empty());
    // The upload carries the default group as it stands after the removal.
    EXPECT_NE(sent()[0].find("&Usr_optional=000001.1.2&"), std::string::npos);
}

TEST_F(StockDetailActionsTest, TheChooserOpensWithANamedGroupAndAddsToThePickedOne)
{
    store("your stocks", entries({}));
    // One named slot is enough for the tap to open the chooser instead of adding directly.
    store(watchListSlotKey(1), entries({ "银行" }));
    for (int slot = 2; slot <= 4; ++slot)
        store(watchListSlotKey(slot), entries({ "NONE" }));
    open("600000", 2, 1);
    ASSERT_TRUE(harness.tap(*button(RMQTKLineViewController::kZiXuanTag)));
    ASSERT_TRUE(screen->viewOfNewGruop);
    EXPECT_TRUE(screen->singleFingerTap->isEnabled());
    harness.screenshot("stock-detail-group-chooser");

    // The picked group is passed to the screen directly, by its storage key and not its name. The
    // screen then closes the chooser and adds the stock.
    screen->NewyouSelectedGroupKeyName(watchListSlotKey(1));
    EXPECT_FALSE(screen->viewOfNewGruop);
    EXPECT_EQ(group(watchListSlotKey(1)), entries({ "600000.2.1", "银行" }));
    EXPECT_TRUE(screen->bIsInZXStock);

    // Opened again, a tap elsewhere closes it and switches the tap off.
    screen->bIsInZXStock = false;
    screen->showGroupBoxAction3();
    ASSERT_TRUE(screen->viewOfNewGruop);
    // On the buy/sell bar beside its buttons (the chart has its own tap).
    harness.wait(1.1); // the success note goes first
    harness.tapAt(CGPointMake(6, 530));
    EXPECT_FALSE(screen->viewOfNewGruop);
    EXPECT_FALSE(screen->singleFingerTap->isEnabled());
}

TEST_F(StockDetailActionsTest, AlertPictureBuyEventAndGuideChain)
{
    // The alert list holds the same market and code as the screen opened below, which is what
    // gives the button its pressed picture.
    app->arrayYuJing = { Value(ValueDictionary { { "markid", Value("2") }, { "code", Value("600000") } }) };
    // SetUp has stored 0 here to keep the guide away; this test needs it, so the flag is set again
    // before the screen opens.
    KAVUserDefoult::standerDefoult().setInt(1, "EnterZS");
    AnalyticsClient::resetForTesting();
    open("600000", 2, 1);
    EXPECT_EQ(button(RMQTKLineViewController::kYuJingTag)->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed("alarm_pressed.png"));
    // The guide showed "05" and stored the next step; the flag is spent.
    EXPECT_EQ(app->iNewGuideImage, 6);
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("EnterZS"), 0);
    // The guide dims the whole screen, as the watch list's does, down to its last row of pixels, which
    // the detail's own view (below the status bar) does not reach.
    auto guides = harness.findViews<RMQTNewGuideView>();
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0]->convertRectToView(guides[0]->bounds(), nullptr), UIScreen::mainScreen().bounds());
    auto shot = ScreenRenderer::render();
    const CGSize size = UIScreen::mainScreen().bounds().size;
    for (double x : { 4.0, size.width / 2, size.width - 4 }) {
        // Points are doubled to get pixels, and the row index is the last one, height * 2 - 1.
        // White would add up to 765; a sum below 600, an average under 200 for each colour, counts
        // as dimmed. Three places across the width are tested.
        RGBA8 bottom = shot->pixel(int(x * 2), int(size.height * 2) - 1);
        EXPECT_LT(bottom.r + bottom.g + bottom.b, 3 * 200) << "undimmed at x " << x;
    }
    screen->showGuideView();
    EXPECT_EQ(app->iNewGuideImage, 7);
    EXPECT_EQ(harness.findViews<RMQTNewGuideView>().size(), 2u) << "the 06 guide over the 05 one, each the screen's size";
    EXPECT_EQ(harness.findViews<RMQTNewGuideView>().back()->frame(), UIScreen::mainScreen().bounds());

    app->iNewGuideImage = 0;
    auto buy = std::dynamic_pointer_cast<UIButton>(screen->bottomView->viewWithTag(RMQTKLineViewController::kBuyTag));
    ASSERT_TRUE(buy);
    screen->enterBuyAction(buy.get());
    // back() on an empty list is undefined, so the test must stop here if no event was recorded.
    ASSERT_FALSE(AnalyticsClient::shared().events().empty());
    EXPECT_EQ(AnalyticsClient::shared().events().back().eventId, "TradeBuy");
    EXPECT_EQ(AnalyticsClient::shared().events().back().label, "买入");
    EXPECT_EQ(screen->m_iBuySellFlag, 0);
}

// Three rows as a market list would hand them over, written and read back like a reply. A null
// result would make open treat the stock as having no neighbours.
std::shared_ptr<RMQTTCRS> neighbourRows()
{
    RecordSetWriter set;
    for (const char* name : { "name", "code" })
        set.addColumn(ColumnType::UnicodeText, name);
    for (const char* name : { "exchid", "classid", "zjcj", "zdf", "zhd", "cjsl", "cjje", "zrsp", "jrkp", "zgcj", "zdcj" })
        set.addColumn(ColumnType::Int32, name);
    const char* rows[3][2] = { { "平安银行", "000001" }, { "浦发银行", "600000" }, { "招商银行", "600036" } };
    for (int i = 0; i < 3; ++i) {
        ValueArray r { Value(std::string(rows[i][0])), Value(std::string(rows[i][1])), Value(int64_t(i == 0 ? 1 : 2)), Value(int64_t(1)) };
        // The first four values fill name, code, exchid and classid. The nine columns left get 10
        // to 18, so the record has as many values as the set has columns, 13.
        for (int k = 0; k < 9; ++k)
            r.push_back(Value(int64_t(10 + k)));
        set.addRecord(r);
    }
    auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body({ set }));
    return sets.empty() ? nullptr : sets[0];
}

TEST_F(StockDetailActionsTest, SwipingPastAQuarterPopsAndAsksForTheNeighbour)
{
    // The middle row is opened so that there is a neighbour on each side.
    open("600000", 2, 1, neighbourRows(), 1);
    ASSERT_TRUE(screen->m_viewLeft);
    ASSERT_TRUE(screen->m_viewRight);
    const double W = UIScreen::mainScreen().bounds().size.width;
    // The neighbour pages wait exactly one screen width to the left and right, so a drag brings
    // one in as the current page moves out.
    EXPECT_EQ(screen->m_viewLeft->frame().origin.x, -W);
    EXPECT_EQ(screen->m_viewRight->frame().origin.x, W);

    std::vector<std::string> posted;
    auto token = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(token, "Notification_changeKLineStock",
        [&](const NSNotification& note) { posted.push_back(note.userInfo.get("object").toString()); });

    // A short drag snaps back.
    harness.dragFrom(CGPointMake(200, 300), -40, 0, false);
    // The drag of 40 points is too short to change stocks. After the snap the page is centred
    // again and nobody has been notified.
    harness.wait(0.2);
    EXPECT_DOUBLE_EQ(screen->view()->center().x, W / 2);
    EXPECT_TRUE(posted.empty());

    // Half way with the next stock's page beside it.
    harness.dragFrom(CGPointMake(300, 300), -260, 0, false);
    // The screen takes over the neighbour's code as soon as the long drag ends, while the
    // notification is still to come. Moving left brings in the right-hand page, 600036.
    EXPECT_EQ(screen->m_stockCode, "600036");
    harness.screenshot("stock-detail-swipe-half");
    EXPECT_TRUE(posted.empty()) << "nothing before the 0.1 s animation ends";
    // Slightly longer than the animation, after which the screen has been popped and the
    // notification posted once.
    harness.wait(0.15);
    EXPECT_EQ(posted, (std::vector<std::string> { "1" }));
    EXPECT_NE(app->navigationController()->topViewController(), screen);
    EXPECT_FALSE(screen->m_viewRight) << "the pages go when the screen leaves";
}

} // namespace
