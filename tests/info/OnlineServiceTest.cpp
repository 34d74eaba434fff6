// The on-line leave-word service against the simulator's service server: the form bodies and check
// code, the automatic reply only on working days, the answer poll on the clock, and the history.
#include "info/RMQTOnlineServiceViewController.h"
#include "info/RMQTYYTViewController.h"
#include "network/KAVUIFactory.h"
#include "platform/foundation/NSTimer.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "sim/SimOnlineService.h"
#include "tests/info/InfoScreenFixture.h"

namespace {

// Drives the chat screen by typing into its field and tapping the send button, then compares three
// places: the labels on screen, the questions the simulator's service server kept, and the history
// held in the "smsRecord" setting. That history is one string of pieces of the form
// "&type.time.message", with c for the customer's questions and s for replies and answers.
// Sending, polling and clearing all change it, and the history screen reads it back. The answer
// poll depends on time, which the tests move on with harness.wait.
class OnlineServiceTest : public InfoScreenFixture {
protected:
    // The screen is made by its class name through ShellScreens, so the test also covers that
    // lookup. EXPECT_TRUE is used because gtest's fatal assertions need a function returning void.
    std::shared_ptr<RMQTOnlineServiceViewController> openChat()
    {
        auto screen = std::dynamic_pointer_cast<RMQTOnlineServiceViewController>(ShellScreens::make("RMQTOnlineServiceViewController"));
        EXPECT_TRUE(screen);
        screen->setTitle("在线客服");
        push(screen);
        harness.wait(0.5);
        return screen;
    }

    // Goes through the real field and button, so the screen's own checks and its cut to length
    // apply. Running until idle lets the server's reply take effect before the caller looks.
    void ask(RMQTOnlineServiceViewController& chat, const std::string& question)
    {
        chat.inputField()->setText(question);
        harness.tap(*harness.findButton("发送"));
        harness.runUntilIdle();
    }

    bool shows(const std::string& text) const { return harness.findLabel(text) != nullptr; }
    static std::string record() { return KAVUIFactory::GetCfgText("smsRecord"); }
};

TEST_F(OnlineServiceTest, QuestionIsPostedAsAFormWithItsCheckCodeAndRepliedOnWorkingDays)
{
    auto chat = openChat();
    EXPECT_TRUE(shows(RMQTOnlineServiceViewController::kGreeting));
    // The '&', '=', '%' and space have a meaning in a form body. Sent unescaped, the content would
    // end at "a", so getting the same text back proves the encoding.
    const std::string question = "转账失败怎么办? a&b=c 100%";
    ask(*chat, question);
    harness.screenshot("info-online-service-chat");

    auto words = sim().onlineService().leaveWords();
    ASSERT_EQ(words.size(), 1u); // the simulator keeps only questions whose check code it verified
    EXPECT_EQ(words[0].content, question);
    EXPECT_EQ(words[0].userid, KAVUIFactory::GetMacAddress());
    const std::string time = words[0].leavetime;
    EXPECT_EQ(time, RMQTOnlineServiceViewController::currentTimeText());
    // Only the length is checked here; the simulator has already compared the code itself when it
    // accepted the question.
    EXPECT_EQ(SimOnlineService::checkCode(words[0].userid, time).size(), 32u);
    EXPECT_TRUE(shows(question));
    EXPECT_TRUE(shows(RMQTOnlineServiceViewController::automaticReply()));
    // The reply is recorded after the question and under the same time.
    EXPECT_EQ(record(), "&c." + time + "." + question + "&s." + time + "." + RMQTOnlineServiceViewController::automaticReply());
    EXPECT_EQ(chat->inputField()->text(), "");

    // A holiday: the question is kept, no reply. A refused save: not recorded.
    struct Case {
        bool holiday;
        int saveResult;
        bool recorded, replied;
    } cases[] = { { true, 0, true, false }, { false, 5, false, true } };
    for (auto& c : cases) {
        sim().onlineService().setHoliday(c.holiday);
        sim().onlineService().setSaveResult(c.saveResult);
        const std::string before = record();
        ask(*chat, "问题" + std::to_string(c.saveResult));
        // The history only grows at its end here, so cutting off the old length leaves what this
        // question added. With a refused save that is the "&s." reply without a "&c." piece.
        std::string added = record().substr(before.size());
        EXPECT_EQ(added.find("&c.") != std::string::npos, c.recorded);
        EXPECT_EQ(added.find(RMQTOnlineServiceViewController::automaticReply()) != std::string::npos, c.replied);
    }
}

TEST_F(OnlineServiceTest, AutomaticReplyNamesTheConfiguredHotlineTheBusinessHallDials)
{
    ASSERT_TRUE(KAVUIFactory::SaveCfgValue("ServiceHotline", Value(std::string("021-6000-1234"))));
    auto chat = openChat();
    ask(*chat, "请问开户需要什么材料");
    // Spelled out rather than taken from automaticReply(), so that the wording and the place of
    // the configured number are checked too.
    const std::string reply = "客户您好，我们已经收到您的留言，将尽快为您解答。感谢您的支持！您也可以拨打Ostrel证券客服电话"
                              "021-6000-1234进一步咨询。";
    EXPECT_TRUE(shows(reply));
    EXPECT_EQ(RMQTYYTViewController::hotline(), "021-6000-1234");
}

// Not run with the suite: the leave-word service, which only the business hall's older grid opens, in a real
// window until it is closed:
//   DISPLAY=:1 ./tests_info --gtest_also_run_disabled_tests --gtest_filter='OnlineServiceTest.DISABLED_UseInAWindow'
TEST_F(OnlineServiceTest, DISABLED_UseInAWindow)
{
    openChat();
    // Without a display the test counts as skipped, not failed.
    if (!harness.showInWindow("talvex 在线客服"))
        GTEST_SKIP() << "no display";
}

TEST_F(OnlineServiceTest, BlankQuestionIsRefusedAndLongOneCut)
{
    auto chat = openChat();
    ask(*chat, "    ");
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "系统提示");
    EXPECT_EQ(alert->message, "请输入内容");
    // The refused blanks are also removed from the field.
    EXPECT_EQ(chat->inputField()->text(), "");
    harness.dismissAlerts();
    EXPECT_TRUE(sim().onlineService().leaveWords().empty());

    // The limit counts UTF-16 units, not bytes: this character is one unit but three bytes in
    // UTF-8, so 250 of them are cut to 200 units, or 600 bytes.
    std::string longQuestion;
    for (int i = 0; i < 250; ++i)
        longQuestion += "问";
    ask(*chat, longQuestion);
    auto words = sim().onlineService().leaveWords();
    // A count of one also shows that the blank question did not reach the server.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(utf16Length(words[0].content), 200u);
    EXPECT_TRUE(shows(utf16Substring(longQuestion, 0, 200)));

    // A failing server shows nothing more than the question.
    sim().onlineService().setFailing(true);
    const std::string before = record();
    ask(*chat, "服务器出错了吗");
    // The question appears on screen although the post fails, while the count stays at one because
    // the server kept nothing new.
    EXPECT_TRUE(shows("服务器出错了吗"));
    EXPECT_EQ(sim().onlineService().leaveWords().size(), 1u);
}

TEST_F(OnlineServiceTest, AnswerArrivesOnTheTenSecondPollWhileTheScreenShows)
{
    auto chat = openChat();
    // The last argument makes the answer ready on the second poll, so the first one has to come
    // back without it.
    sim().onlineService().queueAnswer("2026-12-15 10:00:00", "您好，您的问题已处理。\n如有疑问请再联系。", 2);
    // The extra 0.1 carries the clock just past the ten-second tick; another 10 seconds then reach
    // the second tick and not a third.
    harness.wait(10.1);
    EXPECT_EQ(sim().onlineService().pollCount(), 1);
    EXPECT_FALSE(shows("您好，您的问题已处理。\n如有疑问请再联系。"));
    harness.wait(10);
    EXPECT_EQ(sim().onlineService().pollCount(), 2);
    EXPECT_TRUE(shows("您好，您的问题已处理。\n如有疑问请再联系。"));
    // No question was asked, so the answer is the whole history. It is stored under the time the
    // server gave, with its line break kept.
    EXPECT_EQ(record(), "&s.2026-12-15 10:00:00.您好，您的问题已处理。\n如有疑问请再联系。");

    // The history pauses the poll; coming back starts it again.
    chat->ShowRecord(nullptr);
    harness.wait(0.5);
    // Three poll intervals pass under the history screen without raising the count.
    harness.wait(30);
    EXPECT_EQ(sim().onlineService().pollCount(), 2);
    app->navigationController()->popViewControllerAnimated(false);
    // The interval starts afresh on return, so one poll is due and the ticks missed meanwhile are
    // not made up.
    harness.wait(10.1);
    EXPECT_EQ(sim().onlineService().pollCount(), 3);
}

TEST_F(OnlineServiceTest, HistoryKeepsMessagesWithDotsWholeAndClears)
{
    struct Case {
        std::string record;
        std::vector<RMQTChatMessageRecordViewController::Entry> entries;
    } cases[] = {
        { "&c.2026-12-15 09:30:00.价格是1.5元.对吗", { { "c", "2026-12-15 09:30:00", "价格是1.5元.对吗" } } },
        { "&s.t1.答复&&junk&c.t2", { { "s", "t1", "答复" } } },
        { "&c.t1.a&b", { { "c", "t1", "a" } } },
        { "", {} },
    };
    for (auto& c : cases) {
        // A piece starts at '&', its type and time end at the first two dots, and the rest is the
        // message, so "1.5元.对吗" stays whole. Pieces lacking one of the three parts are dropped:
        // the empty one, "junk" and "c.t2" in the second case, and the "b" left over in the third.
        auto entries = RMQTChatMessageRecordViewController::parseRecord(c.record);
        ASSERT_EQ(entries.size(), c.entries.size()) << c.record;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].type, c.entries[i].type);
            EXPECT_EQ(entries[i].time, c.entries[i].time);
            EXPECT_EQ(entries[i].message, c.entries[i].message);
        }
    }

    auto chat = openChat();
    // The dot in the price takes the same rule through the real path, from sending to the history
    // screen.
    ask(*chat, "价格是1.5元吗");
    chat->ShowRecord(nullptr);
    harness.wait(0.5);
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTChatMessageRecordViewController");
    EXPECT_EQ(harness.topScreen()->title(), "历史记录");
    EXPECT_TRUE(shows("价格是1.5元吗"));
    EXPECT_TRUE(shows(RMQTOnlineServiceViewController::automaticReply()));
    harness.screenshot("info-online-service-history");
    harness.tap(*harness.findButton("清空"));
    harness.runUntilIdle();
    // Clearing has to empty the stored setting as well as the labels, or the messages would be
    // back when the history is next opened.
    EXPECT_EQ(record(), "");
    EXPECT_FALSE(shows("价格是1.5元吗"));
}

} // namespace
