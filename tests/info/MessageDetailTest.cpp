// The message detail: its request per kind of message, what each kind shows, the read-more link that
// puts the web page in the detail's place, and the failures.
#include "info/RMQTAdsWebViewController.h"
#include "info/RMQTInfoContentController.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "tests/info/InfoScreenFixture.h"

namespace {

// Drives the message detail screen against the simulator and checks the requests it sends, the
// texts it shows, and where it sits in the navigation stack. A test first plants a message or a
// fault, then opens a detail on it, because the screen asks for its message as it appears. The
// title and time handed over from the list stay on screen until a good reply replaces them, so the
// tests use list values that differ from the stored ones. Faults have to be planted before the
// push for the same reason.
class MessageDetailTest : public InfoScreenFixture {
protected:
    // The fields are set before the push, since the request goes out on appearance and carries the
    // id. The checks that follow at once rely on the push having let the reply come in.
    std::shared_ptr<RMQTInfoContentController> openDetail(int64_t type, const std::string& id, const std::string& title = "列表标题",
        const std::string& time = "列表时间")
    {
        auto detail = std::make_shared<RMQTInfoContentController>();
        detail->setEmMsgType(type);
        detail->setStrMsgID(id);
        detail->setStrTitle(title);
        detail->setStrTime(time);
        push(detail);
        return detail;
    }

    // Collects matching buttons among the direct subviews of the text view. Returning a list
    // rather than the first hit lets a test notice a second button as well as a missing one.
    std::vector<std::shared_ptr<UIButton>> readMoreButtons(RMQTInfoContentController& detail)
    {
        std::vector<std::shared_ptr<UIButton>> found;
        for (auto& view : detail.contentTextView()->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == "阅读原文")
                found.push_back(button);
        return found;
    }
};

TEST_F(MessageDetailTest, EachKindAsksByItsIdAndShowsItsContent)
{
    // The id set here comes back as customno_no in the requests, and the personal message below is
    // filed under the same one.
    KAVUserDefoult::standerDefoult().setString("880001", "Client_ID");
    auto& info = sim().information();
    // One message object is altered between the adds, so whatever is not reassigned carries over:
    // all four share the time, and the notice still has contenttype 3.
    SimMessage m;
    m.msgtitle = "正文类型一";
    m.msgtime = "2016-06-06 09:00:00";
    m.msgcontent = "第一段";
    int64_t plain = info.addSystemMessage(m);
    m.contenttype = "2";
    m.msgtitle = "正文类型二";
    int64_t noContent = info.addSystemMessage(m);
    m.contenttype = "3";
    m.msgtitle = "个人正文";
    int64_t personal = info.addPersonalMessage("880001", m);
    m.msgtitle = "提醒";
    m.msgcontent = "通知原文";
    int64_t notice = info.addNotice(app->strTokenID, m);

    struct Case {
        int64_t type;
        int64_t id;
        const char* request;
        const char* title;
        const char* content;
    };
    // The % marks where the message id goes. Type 2 shows an empty text although the same
    // msgcontent was stored. System and personal texts gain four line breaks, while the notice is
    // shown as it is and asks without a customer number.
    const Case cases[] = {
        { RMQTInfoContentController::kSystemMessage, plain, "tc_mfuncno=505&tc_sfuncno=2&view_id=%&customno_no=880001", "正文类型一", "第一段\n\n\n\n" },
        { RMQTInfoContentController::kSystemMessage, noContent, "tc_mfuncno=505&tc_sfuncno=2&view_id=%&customno_no=880001", "正文类型二", "" },
        { RMQTInfoContentController::kPersonalMessage, personal, "tc_mfuncno=505&tc_sfuncno=5&view_id=%&customno_no=880001", "个人正文", "第一段\n\n\n\n" },
        { RMQTInfoContentController::kAlertNotice, notice, "tc_mfuncno=505&tc_sfuncno=8&id=%", "提醒", "通知原文" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.title);
        sim().clearRequests();
        auto detail = openDetail(c.type, std::to_string(c.id));
        ASSERT_EQ(sim().requests().size(), 1u);
        std::string expected = c.request;
        // Only the first % is replaced; an id of 7 turns view_id=%& into view_id=7&.
        expected.replace(expected.find('%'), 1, std::to_string(c.id));
        EXPECT_TRUE(sends(sim().requests()[0], expected));
        EXPECT_EQ(detail->titleView()->text(), c.title);
        EXPECT_EQ(detail->timeLabel()->text(), "2016-06-06 09:00:00");
        EXPECT_EQ(detail->contentTextView()->text(), c.content);
        EXPECT_TRUE(readMoreButtons(*detail).empty());
        EXPECT_EQ(detail->title(), "详情");

        // Every appearance asks again.
        app->navigationController()->pushViewController(std::make_shared<RMQTInfoContentController>(), false);
        settle();
        app->navigationController()->popViewControllerAnimated(false);
        settle();
        // One request comes from the opening and one from the return. The detail pushed on top has
        // no kind set and must add none, or the count would be three.
        EXPECT_EQ(sim().requests().size(), 2u);
        app->navigationController()->popViewControllerAnimated(false);
        settle();
    }

    // Another kind sends nothing.
    sim().clearRequests();
    auto other = openDetail(999, "1");
    EXPECT_TRUE(sim().requests().empty());
    EXPECT_EQ(other->titleView()->text(), "列表标题");
}

TEST_F(MessageDetailTest, ALinkOffersReadMoreOnceAndTheWebPageTakesTheDetailsPlace)
{
    KAVUserDefoult::standerDefoult().setString("880001", "Client_ID");
    SimMessage m;
    m.msgtitle = "基金分红公告";
    m.msgtime = "2016-06-06 10:00:00";
    m.msgcontent = "您持有的基金将于下周分红，详情请阅读原文。";
    m.withLink = true;
    int64_t id = sim().information().addPersonalMessage("880001", m);

    // Taken before the detail is pushed, so that it can later be found directly beneath the web
    // page.
    auto below = harness.topScreen();
    auto detail = openDetail(RMQTInfoContentController::kPersonalMessage, std::to_string(id), m.msgtitle);
    EXPECT_EQ(detail->strURL(), sim().information().linkOf(id));
    ASSERT_EQ(readMoreButtons(*detail).size(), 1u);
    // Moving the selection again adds no second button.
    detail->contentTextView()->setSelectedRange(NSMakeRange(0, 2));
    detail->contentTextView()->setSelectedRange(NSMakeRange(1, 0));
    EXPECT_EQ(readMoreButtons(*detail).size(), 1u);
    harness.screenshot("info-message-detail-read-more");

    harness.tap(*readMoreButtons(*detail)[0]);
    harness.runUntilIdle();
    auto* web = dynamic_cast<RMQTAdsWebViewController*>(harness.topScreen());
    ASSERT_TRUE(web);
    auto stack = app->navigationController()->viewControllers();
    // Stops the test on a shorter stack, where size() - 2 would wrap round to a huge unsigned
    // index.
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[stack.size() - 2].get(), below);
    EXPECT_EQ(web->strWapURL(), sim().information().linkOf(id));
    // The page text is complete only once loading has ended; the limit of 15 keeps a stuck load
    // from hanging the test.
    harness.runUntil([&] { return !web->webView()->isLoading(); }, 15);
    harness.runUntilIdle();
    EXPECT_NE(web->webView()->pageText().find("基金分红公告"), std::string::npos);
    harness.screenshot("info-message-detail-web-page");

    // Without a link there is no button.
    m.withLink = false;
    int64_t plain = sim().information().addPersonalMessage("880001", m);
    auto second = openDetail(RMQTInfoContentController::kPersonalMessage, std::to_string(plain));
    EXPECT_TRUE(second->strURL().empty());
    EXPECT_TRUE(readMoreButtons(*second).empty());
}

TEST_F(MessageDetailTest, FailuresKeepTheListsTitleAndTimeAndShowNoContent)
{
    struct Case {
        const char* name;
        SimFault fault;
        const char* message;
    };
    const SimFunction detail { 505, 2 };
    // The first reply carries its own text, which the alert repeats; the other two carry none, so
    // the alert shows a fixed text for each. The fault is bound to 505/2, the function a system
    // message asks for.
    const Case cases[] = {
        { "error set", SimFault::errorSet("消息已过期", 1, detail, std::string("忽略")), "消息已过期" },
        { "no record set", SimFault(SimFault::Kind::EmptyReply, 1, detail), "数据返回为空" },
        { "undecodable", SimFault(SimFault::Kind::CorruptBody, 1, detail), "数据解析错误" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim().addFault(c.fault);
        auto page = openDetail(RMQTInfoContentController::kSystemMessage, "1", "列表里的标题", "列表里的时间");
        auto alert = harness.alertTexts();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "错误提示");
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, std::vector<std::string> { "确定" });
        EXPECT_EQ(page->titleView()->text(), "列表里的标题");
        EXPECT_EQ(page->timeLabel()->text(), "列表里的时间");
        EXPECT_EQ(page->contentTextView()->text(), "");
        // The alert is dismissed and the detail popped, so the next case starts from the same
        // stack with no alert left over.
        harness.tapAlertButton("确定");
        app->navigationController()->popViewControllerAnimated(false);
        settle();
    }
}

}
