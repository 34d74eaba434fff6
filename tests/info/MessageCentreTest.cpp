// The message centre: its three tabs' requests against the simulator, the local store, read marks,
// push-driven refresh and the error boxes.
#include "info/RMQTInfoContentController.h"
#include "info/RMQTXiaoXiViewController.h"
#include "info/XiaoXiMessageStore.h"
#include "info/XiaoXiTableViewCell.h"
#include "network/KAVUserDefoult.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SqliteDatabase.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationItem.h"
#include "shell/RMQTMainMenuViewController.h"
#include "tests/info/InfoScreenFixture.h"
#include "uikit/RMQTMyRefreshControl.h"
#include "uikit/RMQTNewTitleMenuView.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

using Table = XiaoXiMessageStore::Table;

class MessageCentreTest : public InfoScreenFixture {
protected:
    std::shared_ptr<RMQTXiaoXiViewController> openCentre()
    {
        return openRoot<RMQTXiaoXiViewController>("RMQTXiaoXiViewController");
    }

    // A notice the server sends to this device.
    void addNotice(const std::string& title)
    {
        SimMessage notice;
        notice.msgtitle = title;
        notice.msgtime = "2026-01-05 10:00:00";
        notice.msgcontent = "已低于预警价。";
        sim().information().addNotice(app->strTokenID, notice);
    }
    void showTab(RMQTXiaoXiViewController& centre, int tab)
    {
        harness.tap(*centre.titleView()->titleButton(tab));
        settle();
        // The strip slides its underline and the page.
        harness.wait(RMQTNewTitleMenuView::kSwitchDuration);
    }

    std::shared_ptr<XiaoXiTableViewCell> cell(RMQTXiaoXiViewController& centre, int tab, int row)
    {
        return std::dynamic_pointer_cast<XiaoXiTableViewCell>(centre.tableView(tab)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }

    void expectOneTimeOnTheNextDay(const std::function<void()>& startSimulator, const std::string& shot);

    static std::vector<std::string> titles(const ValueArray& list)
    {
        std::vector<std::string> result;
        for (auto& message : list)
            result.push_back(message["msgtitle"].toString());
        return result;
    }
};

TEST_F(MessageCentreTest, SystemMessagesAreFetchedFromTheHighestIdKnownAndStoredNewestFirst)
{
    auto centre = openCentre();
    auto asked = requestsOf(505, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(sends(asked[0], "tc_mfuncno=505&tc_sfuncno=1&msg_type=0&begin_id=0&pagerows=100"));
    ASSERT_EQ(centre->arrayDataOne().size(), 3u);
    EXPECT_EQ(centre->arrayDataOne()[0]["id"], Value(int64_t(3)));
    EXPECT_EQ(centre->arrayDataOne()[0]["isread"], Value("1"));
    EXPECT_EQ(cell(*centre, 0, 0)->titleLabel()->text(), "节假日休市安排");
    EXPECT_EQ(cell(*centre, 0, 0)->timeLabel()->text().substr(0, 11), "2026-01-04 ") << "the day before the clock's";
    // The mark is in the saved archive, not only in memory.
    KAVUserDefoult::resetForTesting();
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Msg_System_ID"), 3);
    harness.screenshot("info-message-centre-system");

    SimMessage news;
    news.msgtitle = "交易时间调整通知";
    news.msgtime = "2016-06-04 08:00:00";
    int64_t id = sim().information().addSystemMessage(news);
    sim().clearRequests();
    centre = openCentre();
    asked = requestsOf(505, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(sends(asked[0], "&begin_id=3&pagerows=100"));
    ASSERT_EQ(centre->arrayDataOne().size(), 4u);
    EXPECT_EQ(centre->arrayDataOne()[0]["id"], Value(id));
    EXPECT_EQ(centre->m_iMsgID, id);
}

// A system message has one time: on the next day, the app started again on its home, the list (as stored on
// the first day) and the detail (asked by id) still show the same, and the notice names the day it speaks
// of. `startSimulator` starts the simulator of each day before the app.
void MessageCentreTest::expectOneTimeOnTheNextDay(const std::function<void()>& startSimulator, const std::string& shot)
{
    struct Seen {
        std::string listTime, detailTime, content;
    };
    auto look = [&](const std::string& name) {
        Seen seen;
        auto centre = openCentre();
        const auto& list = centre->arrayDataOne();
        auto found = std::find_if(list.begin(), list.end(), [](const Value& m) { return m["msgtitle"].toString() == "新股申购提示"; });
        EXPECT_NE(found, list.end());
        if (found == list.end())
            return seen;
        auto row = cell(*centre, 0, static_cast<int>(found - list.begin()));
        seen.listTime = row->timeLabel()->text();
        harness.tap(*row);
        settle();
        auto* detail = dynamic_cast<RMQTInfoContentController*>(harness.topScreen());
        EXPECT_TRUE(detail);
        if (!detail)
            return seen;
        seen.detailTime = detail->timeLabel()->text();
        seen.content = detail->contentTextView()->text();
        harness.screenshot(name);
        return seen;
    };
    auto startApp = [&] {
        harness.quitApp();
        startSimulator();
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(startApp());
    // Monday 5 January: the notice of Saturday morning speaks of Monday's subscriptions.
    const Seen first = look(shot + "-first-day");
    EXPECT_EQ(first.listTime, "2026-01-03 09:15:00");
    EXPECT_EQ(first.detailTime, first.listTime);
    EXPECT_EQ(first.content.find("1月5日有两只新股可申购"), 0u) << first.content;

    harness.clock().setNow(harness.clock().now() + 86400);
    ASSERT_NO_FATAL_FAILURE(startApp());
    const Seen next = look(shot + "-next-day");
    EXPECT_EQ(next.listTime, first.listTime) << "as stored";
    EXPECT_EQ(next.detailTime, first.listTime) << "as the server dates it";
    EXPECT_EQ(next.content, first.content);
}

TEST_F(MessageCentreTest, AMessageShowsOneTimeInTheListAndTheDetailOnTheNextDay)
{
    // The simulator restarted on its state file, as talvex-sim --state.
    const std::string file = harness.homeDirectory() + "/simulator-books.sqlite";
    expectOneTimeOnTheNextDay([&] { ASSERT_EQ(harness.restartSimulator(file), std::nullopt); }, "info-message-detail");
}

TEST_F(MessageCentreTest, TheAppsOwnSimulatorKeepsTheDayOfItsMessagesInTheHome)
{
    // The app's built-in simulator, started anew with the app on its home on each day.
    expectOneTimeOnTheNextDay([&] { ASSERT_TRUE(harness.startSimulatorAnew()); }, "info-message-detail-own-simulator");
}

TEST_F(MessageCentreTest, OlderIdsAreStoredWithoutLoweringTheMarkAndAnEmptyReplyKeepsItUnsaved)
{
    // A store of earlier visits (a new one would start the messages over).
    XiaoXiMessageStore::checkDB();
    KAVUserDefoult::standerDefoult().setInt(50, "Msg_System_ID");
    sim().setHandler(505, 1, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(5, "id").addColumn(101, "msgtitle").addColumn(101, "msgtime");
        set.addRecord({ Value(int64_t(9)), Value("九"), Value("t9") }).addRecord({ Value(int64_t(7)), Value("七"), Value("t7") });
        return SimReply({ set });
    });
    auto centre = openCentre();
    EXPECT_TRUE(sends(requestsOf(505, 1).at(0), "&begin_id=50&"));
    EXPECT_EQ(titles(centre->arrayDataOne()), (std::vector<std::string> { "九", "七" }));
    EXPECT_EQ(centre->m_iMsgID, 50);

    // The position lost while the store stayed (a settings file gone): asked from the highest id stored, so
    // nothing stored comes twice. No records: nothing saved, the list read again from the store all the same.
    KAVUserDefoult::standerDefoult().removeValueForKey("Msg_System_ID");
    sim().setHandler(505, 1, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(5, "id");
        return SimReply({ set });
    });
    centre = openCentre();
    EXPECT_TRUE(sends(requestsOf(505, 1).back(), "&begin_id=9&"));
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Msg_System_ID"), -1);
    EXPECT_EQ(centre->arrayDataOne().size(), 2u);
}

TEST_F(MessageCentreTest, AReadMarkTheDiskRefusedIsToldOnceAndADamagedStoreStartsAnew)
{
    auto centre = openCentre();
    ASSERT_EQ(XiaoXiMessageStore::queryTable(Table::System).size(), 3u);
    app->navigationController()->popViewControllerAnimated(false);
    settle();

    // Marks that cannot be written: the first failure of the run is told, the next is not again.
    NSFileManager::setReadOnlyFolderForTesting(harness.homeDirectory());
    const std::string notice = "写入数据库" + XiaoXiMessageStore::path() + "失败，请检查次目录是否具有读写权限";
    EXPECT_FALSE(XiaoXiMessageStore::markRead(Table::System, 3));
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, notice);
    harness.dismissAlerts();
    EXPECT_FALSE(XiaoXiMessageStore::markRead(Table::System, 2));
    EXPECT_FALSE(harness.alertTexts());
    NSFileManager::setReadOnlyFolderForTesting("");
    EXPECT_EQ(XiaoXiMessageStore::queryTable(Table::System)[0]["isread"], Value("1")) << "nothing was marked";

    // A store cut short by a crash mid-write: the centre starts it anew and tells the user once.
    auto bytes = NSFileManager::defaultManager().contentsAtPath(XiaoXiMessageStore::path());
    ASSERT_TRUE(bytes && bytes->size() > 100);
    ASSERT_TRUE(NSFileManager::defaultManager().createFileAtPath(XiaoXiMessageStore::path(), Bytes(bytes->begin(), bytes->begin() + 100)));
    ASSERT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Msg_System_ID"), 3);
    sim().clearRequests();
    centre = openCentre();
    alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "读取数据库" + XiaoXiMessageStore::path() + "失败，文件已损坏，已恢复为初始状态");
    harness.dismissAlerts();
    settle();
    // The new store starts the system messages over: all of them are asked for again, not only newer ones.
    EXPECT_TRUE(sends(requestsOf(505, 1).at(0), "&begin_id=0&"));
    EXPECT_EQ(XiaoXiMessageStore::queryTable(Table::System).size(), 3u) << "the messages came again from the server";
    EXPECT_EQ(cell(*centre, 0, 0)->titleLabel()->text(), "节假日休市安排");
    KAVUserDefoult::resetForTesting();
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Msg_System_ID"), 3);
}

TEST_F(MessageCentreTest, AfterTheCacheCleanUpTheNextVisitListsTheSystemMessagesAgain)
{
    // Opens the drawer by its button and taps the row, as the user does.
    auto choose = [&](int row) {
        ASSERT_TRUE(harness.tap(*harness.topScreen()->navigationItem().leftBarButtonItem()->customView()));
        harness.wait(1);
        ASSERT_TRUE(harness.tap(*app->mainMenu()->rowWithTag(row)));
        harness.wait(1);
        settle();
    };
    choose(RMQTMainMenuViewController::Messages);
    auto* centre = dynamic_cast<RMQTXiaoXiViewController*>(harness.topScreen());
    ASSERT_TRUE(centre);
    ASSERT_EQ(centre->arrayDataOne().size(), 3u);
    // One of them read: the server hears of it.
    harness.tap(*cell(*centre, 0, 0));
    settle();
    ASSERT_EQ(sim().information().readMarks().size(), 1u);
    app->navigationController()->popViewControllerAnimated(false);
    settle();

    choose(RMQTMainMenuViewController::Settings);
    ASSERT_EQ(AppHarness::className(harness.topScreen()), "RMQTSettingViewController");
    ASSERT_TRUE(harness.tap(*harness.findLabel("清除缓存")));
    ASSERT_TRUE(harness.tap(*harness.findButton("确定")));
    harness.runUntilIdle();
    EXPECT_TRUE(harness.findLabel("清理完毕"));
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Msg_System_ID"), 0);
    EXPECT_TRUE(XiaoXiMessageStore::queryTable(Table::System).empty());
    harness.wait(2);

    sim().clearRequests();
    choose(RMQTMainMenuViewController::Messages);
    centre = dynamic_cast<RMQTXiaoXiViewController*>(harness.topScreen());
    ASSERT_TRUE(centre);
    auto asked = requestsOf(505, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(sends(asked[0], "&begin_id=0&pagerows=100"));
    ASSERT_EQ(centre->arrayDataOne().size(), 3u);
    EXPECT_EQ(cell(*centre, 0, 0)->titleLabel()->text(), "节假日休市安排");
    // The list reply carries no read marks: the messages come back as the server lists them, unread, and
    // the mark the server was sent stays the server's.
    for (auto& message : centre->arrayDataOne())
        EXPECT_EQ(message["isread"], Value("1"));
    EXPECT_EQ(sim().information().readMarks().size(), 1u);
    harness.screenshot("info-messages-after-cache-clean-up");
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getIntForKey("Msg_System_ID"), 3);

    // A home an earlier clean-up left with an emptied store behind the old highest id: the next visit
    // starts over too.
    KAVUserDefoult::deleteSQLLite();
    KAVUserDefoult::standerDefoult().setInt(3, "Msg_System_ID");
    sim().clearRequests();
    choose(RMQTMainMenuViewController::Messages);
    centre = dynamic_cast<RMQTXiaoXiViewController*>(harness.topScreen());
    ASSERT_TRUE(centre);
    EXPECT_TRUE(sends(requestsOf(505, 1).at(0), "&begin_id=0&"));
    EXPECT_EQ(centre->arrayDataOne().size(), 3u);
}

TEST_F(MessageCentreTest, EachTabAsksForItsOwnList)
{
    KAVUserDefoult::standerDefoult().setString("880001", "Client_ID");
    ASSERT_FALSE(app->strTokenID.empty());
    addNotice("平安银行(000001)价格提醒");
    auto centre = openCentre();

    showTab(*centre, 1);
    auto notices = requestsOf(505, 7);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(sends(notices[0], "tc_mfuncno=505&tc_sfuncno=7&xgaccount=" + app->strTokenID + "&pagerows=100"));
    ASSERT_EQ(centre->arrayDataTwo().size(), 1u);
    EXPECT_EQ(cell(*centre, 1, 0)->titleLabel()->text(), "平安银行(000001)价格提醒");
    EXPECT_EQ(centre->pagingView()->contentOffset().x, 320);
    harness.screenshot("info-message-centre-notices");

    showTab(*centre, 2);
    auto personal = requestsOf(505, 4);
    ASSERT_EQ(personal.size(), 1u);
    EXPECT_TRUE(sends(personal[0], "tc_mfuncno=505&tc_sfuncno=4&msg_type=0&customno_no=880001&pagerows=100"));
    EXPECT_EQ(titles(centre->arrayDataThree()), (std::vector<std::string> { "理财产品到期提醒", "您的账户资料即将到期" }));
    harness.screenshot("info-message-centre-personal");

    // The same personal message handed out twice is listed twice.
    SimMessage again;
    again.id = centre->arrayDataThree()[0]["id"].toInt();
    again.msgtitle = "理财产品到期提醒";
    sim().information().addPersonalMessage("880001", again);
    showTab(*centre, 2);
    EXPECT_EQ(titles(centre->arrayDataThree()),
        (std::vector<std::string> { "理财产品到期提醒", "理财产品到期提醒", "您的账户资料即将到期" }));

    // Without a customer number the request says 0.
    KAVUserDefoult::standerDefoult().removeValueForKey("Client_ID");
    centre = openCentre();
    showTab(*centre, 2);
    EXPECT_TRUE(sends(requestsOf(505, 4).back(), "&customno_no=0&pagerows=100"));
}

TEST_F(MessageCentreTest, ASwipeOfThePagesShowsTheNextTabAndADragOfAListDoesNot)
{
    auto centre = openCentre();
    sim().clearRequests();
    // A vertical drag of a list leaves the tab.
    harness.dragBy(*centre->tableView(0), 0, -120);
    settle();
    EXPECT_EQ(centre->m_iPageIndex, 0);
    EXPECT_TRUE(requestsOf(505, 7).empty());

    harness.dragBy(*centre->pagingView(), -220, 0);
    settle();
    EXPECT_EQ(centre->m_iPageIndex, 1);
    EXPECT_EQ(requestsOf(505, 7).size(), 1u);
    EXPECT_EQ(centre->titleView()->titleButton(1)->currentTitleColor(), UIColor::whiteColor());
}

TEST_F(MessageCentreTest, FailedRepliesShowTheErrorBoxAndLeaveTheListAlone)
{
    struct Case {
        const char* name;
        SimFault::Kind kind;
        const char* text;
        const char* errInfo;
        const char* shown;
    };
    const Case cases[] = {
        { "err_info", SimFault::Kind::ErrorSet, "系统繁忙", "服务暂不可用", "服务暂不可用" },
        { "empty err_info", SimFault::Kind::ErrorSet, "系统繁忙", "", "系统繁忙" },
        { "no record set", SimFault::Kind::EmptyReply, "", "", "数据返回为空" },
        { "undecodable", SimFault::Kind::CorruptBody, "", "", "数据解析错误" },
    };
    KAVUserDefoult::standerDefoult().setString("880001", "Client_ID");
    auto centre = openCentre();
    showTab(*centre, 1);
    showTab(*centre, 2);
    const int subFunctions[] = { 1, 7, 4 };
    for (int tab = 0; tab < 3; ++tab) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on tab " + std::to_string(tab));
            size_t before[] = { centre->arrayDataOne().size(), centre->arrayDataTwo().size(), centre->arrayDataThree().size() };
            SimFault fault = c.kind == SimFault::Kind::ErrorSet
                ? SimFault::errorSet(c.text, 1, SimFunction { 505, subFunctions[tab] }, std::string(c.errInfo))
                : SimFault(c.kind, 1, SimFunction { 505, subFunctions[tab] });
            sim().addFault(fault);
            showTab(*centre, tab);
            ASSERT_TRUE(harness.findLabel(c.shown));
            EXPECT_TRUE(harness.findLabel("错误提示"));
            EXPECT_EQ(centre->arrayDataOne().size(), before[0]);
            EXPECT_EQ(centre->arrayDataTwo().size(), before[1]);
            EXPECT_EQ(centre->arrayDataThree().size(), before[2]);
            ASSERT_TRUE(harness.findButton("确定"));
            harness.tap(*harness.findButton("确定"));
            harness.wait(1);
            EXPECT_FALSE(harness.findLabel(c.shown));
        }
    }
}

TEST_F(MessageCentreTest, ChoosingAStoredMessageMarksItReadBeforeTheServerAnswersThenOpensTheDetail)
{
    auto centre = openCentre();
    sim().clearRequests();
    harness.tap(*cell(*centre, 0, 0));
    settle();
    auto marks = requestsOf(505, 3);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(sends(marks[0], "tc_mfuncno=505&tc_sfuncno=3&view_id=3&customno_no=0"));
    auto* detail = dynamic_cast<RMQTInfoContentController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->emMsgType(), RMQTInfoContentController::kSystemMessage);
    EXPECT_EQ(detail->strMsgID(), "3");
    EXPECT_EQ(detail->strTitle(), "节假日休市安排");
    EXPECT_TRUE(sends(requestsOf(505, 2).at(0), "tc_mfuncno=505&tc_sfuncno=2&view_id=3&customno_no=0"));
    EXPECT_EQ(app->iYuJingIndex, 0);

    // Back in the list the message is grey.
    app->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(centre->arrayDataOne()[0]["isread"], Value("0"));
    EXPECT_EQ(cell(*centre, 0, 0)->titleLabel()->textColor(), UIColor::rgb255(172, 169, 174));
    EXPECT_EQ(cell(*centre, 0, 1)->titleLabel()->textColor(), UIColor::blackColor());

    // A slow, then refused read mark: the row is marked before the server answers; the error box comes,
    // no detail, and the local mark holds.
    sim().addFault(SimFault::delayed(0.5, 1, SimFunction { 505, 3 }));
    sim().addFault(SimFault::errorSet("标记失败", 1, SimFunction { 505, 3 }));
    harness.tap(*cell(*centre, 0, 1));
    harness.runUntilIdle();
    ASSERT_TRUE(KAVNetwork::shareNetwork().isNetWorking());
    EXPECT_EQ(XiaoXiMessageStore::queryTable(Table::System)[1]["isread"], Value("0"));
    settle();
    EXPECT_TRUE(harness.findLabel("标记失败"));
    EXPECT_EQ(harness.topScreen(), centre.get());
    auto stored = XiaoXiMessageStore::queryTable(Table::System);
    EXPECT_EQ(stored[1]["isread"], Value("0"));
}

TEST_F(MessageCentreTest, AnAlertNoticeOpensAtOnceAndAnEmptyListOffersNothingToChoose)
{
    sim().information().clearMessages();
    SimMessage notice;
    notice.msgtitle = "平安银行(000001)价格提醒";
    notice.msgtime = "2016-06-05 10:00:00";
    notice.msgcontent = "已低于预警价。";
    sim().information().addNotice(app->strTokenID, notice);
    auto centre = openCentre();
    EXPECT_EQ(cell(*centre, 0, 0)->titleLabel()->text(), "暂无消息");
    sim().clearRequests();
    harness.tap(*cell(*centre, 0, 0));
    settle();
    EXPECT_TRUE(sim().requests().empty());
    EXPECT_EQ(harness.topScreen(), centre.get());

    showTab(*centre, 1);
    sim().clearRequests();
    harness.tap(*cell(*centre, 1, 0));
    settle();
    auto* detail = dynamic_cast<RMQTInfoContentController*>(harness.topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->emMsgType(), RMQTInfoContentController::kAlertNotice);
    EXPECT_TRUE(requestsOf(505, 3).empty());
    EXPECT_TRUE(sends(requestsOf(505, 8).at(0), "tc_mfuncno=505&tc_sfuncno=8&id=" + detail->strMsgID()));
    EXPECT_EQ(detail->contentTextView()->text(), "已低于预警价。");

    // Coming back shows the notices' tab again.
    app->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(centre->m_iPageIndex, 1);
    EXPECT_EQ(app->iYuJingIndex, 0);
}

TEST_F(MessageCentreTest, APushRefreshesTheShownTabOnly)
{
    auto centre = openCentre();
    sim().clearRequests();
    UIApplication::sharedApplication().deliverRemoteNotification(Value(ValueDictionary { { "type", Value(int64_t(1)) } }));
    settle();
    EXPECT_EQ(requestsOf(505, 1).size(), 1u);
    EXPECT_EQ(app->iYuJingIndex, 0);

    // A push for the notices while the system messages are shown: nothing sent, the start tab reset.
    sim().clearRequests();
    UIApplication::sharedApplication().deliverRemoteNotification(Value(ValueDictionary { { "type", Value(int64_t(10000)) } }));
    settle();
    EXPECT_TRUE(sim().requests().empty());
    EXPECT_EQ(centre->m_iPageIndex, 0);
    EXPECT_EQ(app->iYuJingIndex, 0);
}

TEST_F(MessageCentreTest, NoticesNeedAPushTokenAndAnEmptyAnswerKeepsTheList)
{
    addNotice("平安银行(000001)价格提醒");
    auto centre = openCentre();
    showTab(*centre, 1);
    ASSERT_EQ(centre->arrayDataTwo().size(), 1u);

    sim().information().clearMessages();
    showTab(*centre, 1);
    EXPECT_EQ(requestsOf(505, 7).size(), 2u);
    EXPECT_EQ(centre->arrayDataTwo().size(), 1u);

    app->strTokenID.clear();
    sim().clearRequests();
    centre->refreshControl(1)->setRefreshState(RMQTRefreshControl::kRefreshing);
    settle();
    EXPECT_TRUE(requestsOf(505, 7).empty());
    EXPECT_FALSE(centre->refreshControl(1)->isRefreshing());
    EXPECT_EQ(centre->arrayDataTwo().size(), 1u);
}

TEST_F(MessageCentreTest, AFailedTransferEndsThePullDownAnimation)
{
    auto centre = openCentre();
    sim().addFault(SimFault(SimFault::Kind::DropConnection, -1, SimFunction { 505, 1 }));
    centre->refreshControl(0)->setRefreshState(RMQTRefreshControl::kRefreshing);
    ASSERT_TRUE(centre->refreshControl(0)->isRefreshing());
    // The request channel retries on its timer before it reports the failure.
    for (int i = 0; i < 30 && centre->refreshControl(0)->isRefreshing(); ++i) {
        settle();
        harness.wait(3);
    }
    EXPECT_FALSE(centre->refreshControl(0)->isRefreshing());
    EXPECT_GE(requestsOf(505, 1).size(), 2u);
    EXPECT_TRUE(harness.alertTexts());
    sim().clearFaults();
}

// The store itself, on the file the app uses.
TEST(XiaoXiMessageStoreTest, KeepsEveryRowListsTheHundredNewestAndStoresHostileTextsUnchanged)
{
    AppHarness harness;
    XiaoXiMessageStore::checkDB();
    EXPECT_EQ(XiaoXiMessageStore::path(), KAVUserDefoult::getCachePath() + "/msginfo.sqlite");
    {
        auto database = SqliteDatabase::open(XiaoXiMessageStore::path());
        auto schema = database->prepare("SELECT sql FROM sqlite_master WHERE name = 'custom_message'");
        ASSERT_EQ(schema->step(), SqliteStatement::Step::Row);
        EXPECT_EQ(schema->columnText(0), "CREATE TABLE custom_message (NO INTEGER PRIMARY KEY AUTOINCREMENT, id INTEGER , msgid TEXT, msgtype TEXT, "
                                         "msgtime TEXT, msgtitle TEXT, contenttype TEXT, msgcontent TEXT, isread TEXT)");
    }

    std::vector<int64_t> ids(120);
    for (int64_t i = 0; i < 120; ++i)
        ids[size_t(i)] = i + 1;
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    ids.push_back(120);
    for (int64_t id : ids)
        ASSERT_TRUE(XiaoXiMessageStore::insertMessage(Table::System, id, ValueDictionary { { "msgtitle", Value("第" + std::to_string(id) + "条") } }));
    auto rows = XiaoXiMessageStore::queryTable(Table::System);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0]["id"], Value(int64_t(120)));
    EXPECT_EQ(rows[1]["id"], Value(int64_t(120)));
    EXPECT_EQ(rows[2]["id"], Value(int64_t(119)));
    EXPECT_EQ(rows[99]["id"], Value(int64_t(22)));
    EXPECT_EQ(rows[0]["isread"], Value("1"));
    EXPECT_TRUE(XiaoXiMessageStore::queryTable(Table::Custom).empty());

    const std::string hostile[] = {
        "他说\"你好\"",
        "it's",
        "x\"); DROP TABLE custom_message; --",
        "'); UPDATE custom_message SET isread='0'; --",
        "%@ %zd %s",
        "两行\n文字",
        "",
    };
    int64_t id = 1;
    for (auto& text : hostile) {
        ValueDictionary record;
        for (const char* column : { "msgid", "msgtype", "msgtime", "msgtitle", "contenttype", "msgcontent" })
            record.set(column, Value(text));
        ASSERT_TRUE(XiaoXiMessageStore::insertMessage(Table::Custom, id++, record));
    }
    rows = XiaoXiMessageStore::queryTable(Table::Custom);
    ASSERT_EQ(rows.size(), std::size(hostile));
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& text = hostile[std::size(hostile) - 1 - i];
        SCOPED_TRACE(text);
        for (const char* column : { "msgid", "msgtype", "msgtime", "msgtitle", "contenttype", "msgcontent" })
            EXPECT_EQ(rows[i][column], Value(text));
        EXPECT_EQ(rows[i]["isread"], Value("1"));
    }

    // The read mark touches the rows of its id only, in its own table.
    ASSERT_TRUE(XiaoXiMessageStore::markRead(Table::System, 120));
    rows = XiaoXiMessageStore::queryTable(Table::System);
    EXPECT_EQ(rows[0]["isread"], Value("0"));
    EXPECT_EQ(rows[1]["isread"], Value("0"));
    EXPECT_EQ(rows[2]["isread"], Value("1"));

    // The cache clean-up empties both tables.
    KAVUserDefoult::deleteSQLLite();
    EXPECT_TRUE(XiaoXiMessageStore::queryTable(Table::System).empty());
    EXPECT_TRUE(XiaoXiMessageStore::queryTable(Table::Custom).empty());
}

}

namespace {

// A reply's records go in as one transaction on the store's kept connection.
TEST(XiaoXiMessageStoreTest, AReplyIsStoredWholeOrNotAtAllAndTheStoreGoesOnAfterAFailure)
{
    AppHarness harness;
    XiaoXiMessageStore::checkDB();
    auto message = [](int64_t id, const std::string& msgid) {
        return XiaoXiMessageStore::Message { id, ValueDictionary { { "msgid", Value(msgid) } } };
    };
    {
        // A record the disk refuses in the middle of a reply.
        auto database = SqliteDatabase::open(XiaoXiMessageStore::path());
        ASSERT_TRUE(database->exec("CREATE TRIGGER refuse BEFORE INSERT ON system_message WHEN NEW.msgid = 'refused' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    EXPECT_FALSE(XiaoXiMessageStore::insertMessages(Table::System, { message(1, "a"), message(2, "refused"), message(3, "c") }));
    harness.dismissAlerts();
    EXPECT_TRUE(XiaoXiMessageStore::queryTable(Table::System).empty()) << "the record before the refused one went back with it";

    // The connection is left outside any transaction: the next reply is stored, and another connection
    // (the cache clean-up's) can write to the file.
    EXPECT_TRUE(XiaoXiMessageStore::insertMessages(Table::System, { message(4, "d"), message(5, "e") }));
    auto rows = XiaoXiMessageStore::queryTable(Table::System);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["msgid"], Value("e"));
    KAVUserDefoult::deleteSQLLite();
    EXPECT_TRUE(XiaoXiMessageStore::queryTable(Table::System).empty());
}

}
