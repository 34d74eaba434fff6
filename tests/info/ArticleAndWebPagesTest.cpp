// The article page (504/80 and its reading event, text sizes, the drawer mask) and the two web pages
// (load, finish, failure, links other than http and https).
#include "info/RMQTAdsWebViewController.h"
#include "info/RMQTContentViewController.h"
#include "info/RMQTOpeningAccountViewController.h"
#include "network/KAVUIFactory.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "tests/info/InfoScreenFixture.h"

namespace {

// Drives the article page and the two web pages inside a running app against a simulated server,
// and checks both what the server received and what the screen shows. The article tests build a
// page from a row of the news list, push it and read the request its opening sent. The web tests
// hold the served page back to look at the loading state, then release it and look again.
// Handlers, faults and held pages live in the simulator, so they have to be set before the page
// opens, and a test that opens several pages clears the old alert or screen first.
class ArticlePageTest : public InfoScreenFixture {
protected:
    // The article page for row `row` of the column's news page, pushed over the current screen.
    std::shared_ptr<RMQTContentViewController> openArticle(int64_t row, const std::string& column = "1001")
    {
        // The rows go through the client's own record-set parser instead of being filled in by
        // hand, so the page gets a row in the form a news reply would give it. The body holds one
        // set, hence at(0).
        auto list = RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body({ sim().information().newsPageSet("") }));
        auto page = std::make_shared<RMQTContentViewController>();
        page->setTitleList(list.at(0), row, column);
        push(page);
        return page;
    }

    // The event note as the server reads it back: "|" to "+", Base64, GB 18030.
    static std::string decodedNote(std::string note)
    {
        // This has to come before the decoding, because "|" is not in the Base64 alphabet: "ab|c"
        // becomes "ab+c" and only then decodes.
        std::replace(note.begin(), note.end(), '|', '+');
        auto bytes = base64Decode(note);
        // A note that is not Base64, or whose bytes are not GB 18030, comes out as "?", so the
        // comparison with the title fails instead of an empty optional being read.
        return bytes ? gb18030ToUtf8(*bytes).value_or("?") : "?";
    }
};

TEST_F(ArticlePageTest, RequestsTheArticleWithTheReadingEventAndShowsIt)
{
    const SimArticle article = sim().information().articles().at(0);
    // The title's Base64 text has a "+", which the request must not carry.
    ASSERT_NE(base64Encode(utf8ToGb18030Lossy(article.title)).find('+'), std::string::npos);
    // Row 0 of the list has to be the article copied above, as the expected id, category and title
    // are taken from that copy.
    auto page = openArticle(0);

    auto asked = requestsOf(504, 80);
    ASSERT_EQ(asked.size(), 1u);
    const auto& p = asked[0].parameters;
    // The expected text stops right after "usr_id=", because that value and the note are checked
    // separately below.
    EXPECT_TRUE(sends(asked[0], "tc_mfuncno=504&tc_sfuncno=80&eventype=1001&newsid=" + article.id + "&eventchdtype=" + article.category + "&usr_id="));
    // This test has stored no mobile number yet, so the page reports the device address. The last
    // part stores a number and sees it take this place.
    EXPECT_EQ(p.valueOr("usr_id"), KAVUIFactory::GetMacAddress());
    std::string note = p.valueOr("eventnote");
    EXPECT_EQ(note.find('+'), std::string::npos);
    // Together with the check on the title's Base64 text above, this proves the replacement took
    // place; a title without "+" would pass the previous line for nothing.
    EXPECT_NE(note.find('|'), std::string::npos);
    EXPECT_EQ(decodedNote(note), article.title);
    // The simulator's own log shows that it took the request as a reading event, not just that the
    // parameters looked right.
    ASSERT_EQ(sim().information().readingEvents().size(), 1u);
    EXPECT_EQ(sim().information().readingEvents()[0].newsid, article.id);

    EXPECT_EQ(page->titleView()->text(), article.title);
    EXPECT_EQ(page->sourceLabel()->text(), article.source);
    // Published two days before the clock's Monday 2026-01-05, shown to the second.
    EXPECT_EQ(page->dateLabel()->text().substr(0, 11), "2026-01-03 ");
    // Ten characters of date, a space and eight of time make 19, as in "2026-01-03 08:30:00". The
    // time of day itself is not compared.
    EXPECT_EQ(page->dateLabel()->text().size(), 19u);
    EXPECT_EQ(page->bodyView()->text(), article.body);
    // The body is set again with its line spacing once its selection moved.
    ASSERT_TRUE(page->bodyView()->attributedText());
    EXPECT_EQ(page->bodyView()->attributedText()->attributesAtIndex(0).lineSpacing, 10);
    EXPECT_FALSE(page->enlargeButton()->isHidden());
    // The source line sits under the title however many lines it takes.
    EXPECT_EQ(page->sourceLabel()->frame().origin.y, CGRectGetMaxY(page->titleView()->frame()));
    EXPECT_GT(page->titleView()->frame().size.height, 40);
    // The bottom edge less the top edge is the body's height, so the scrollable content must be at
    // least as tall as the body. A body from 100 to 700 asks for 600, not 700.
    EXPECT_GE(page->rootScrollView()->contentSize().height, CGRectGetMaxY(page->bodyView()->frame()) - page->bodyView()->frame().origin.y);
    EXPECT_EQ(app->drawerController()->openDrawerGestureModeMask(), 0u);
    harness.screenshot("info-article");

    // A user with a mobile number is reported by it; leaving gives the drawer its swipe back.
    KAVUserDefoult::standerDefoult().setString("13800138000", "your phone number");
    // The pop is not animated and settle() follows, so the page's leaving work is done before the
    // mask is read.
    app->navigationController()->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(app->drawerController()->openDrawerGestureModeMask(), 14u);
    openArticle(1);
    // The first article's request is still in the list and carries the device address, so only the
    // last one can show the number.
    EXPECT_EQ(requestsOf(504, 80).back().parameters.valueOr("usr_id"), "13800138000");
    EXPECT_EQ(decodedNote(requestsOf(504, 80).back().parameters.valueOr("eventnote")), sim().information().articles().at(1).title);
}

TEST_F(ArticlePageTest, TextSizeStaysBetweenFourteenAndTwentyFour)
{
    auto page = openArticle(0);
    // The starting size is not assumed; the taps only have to reach the upper limit, and the
    // result must be exactly 24.
    for (int i = 0; i < 6; ++i)
        harness.tap(*page->enlargeButton());
    EXPECT_EQ(page->sizeOfContentText, 24);
    // The page's number and the font on the text are checked apart, since a changed number alone
    // would leave the visible text as it was.
    EXPECT_EQ(page->bodyView()->attributedText()->attributesAtIndex(0).font->pointSize(), 24);
    // Kept as a number now, because the same view is resized by the taps that follow.
    double tall = page->bodyView()->frame().size.height;
    // From 24 to 14 is ten points, so even at one point a tap two taps are left over to press
    // against the lower limit.
    for (int i = 0; i < 12; ++i)
        harness.tap(*page->reduceButton());
    EXPECT_EQ(page->sizeOfContentText, 14);
    EXPECT_EQ(page->bodyView()->attributedText()->attributesAtIndex(0).font->pointSize(), 14);
    EXPECT_LT(page->bodyView()->frame().size.height, tall);
}

TEST_F(ArticlePageTest, TheReplyDecidesTheTimeShownAndErrorsAreTold)
{
    struct Case {
        const char* pubdate;
        const char* shown;
    };
    // The first date is 23 characters long and loses its ".000", leaving 19. The date without a
    // time and the empty one are expected unchanged.
    for (auto c : { Case { "2016-06-01 08:30:00.000", "2016-06-01 08:30:00" }, Case { "2016-06-01", "2016-06-01" }, Case { "", "" } }) {
        SCOPED_TRACE(c.pubdate);
        // The case is captured by value because the simulator keeps the handler after this
        // statement, so it must not refer to the loop variable.
        sim().setHandler(504, 80, [c](const SimRequest&) {
            RecordSetWriter set;
            set.addColumn(101, "ConstDesc").addColumn(101, "PUBDATE").addColumn(101, "ABSTRACT");
            // The values follow the order in which the columns were added: source, publishing
            // date, text.
            set.addRecord({ Value("新华社"), Value(c.pubdate), Value("正文") });
            return SimReply({ set });
        });
        auto page = openArticle(0);
        EXPECT_EQ(page->dateLabel()->text(), c.shown);
        app->navigationController()->popViewControllerAnimated(false);
        settle();
    }
    // Without this the last case's handler, with its empty date, would go on answering 504/80.
    sim().restoreStandardHandlers();

    // An unknown article and an undecodable reply: an alert, and the body keeps waiting.
    sim().addFault(SimFault::errorSet("该资讯不存在", 1, SimFunction { 504, 80 }));
    auto page = openArticle(0);
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, "该资讯不存在");
    EXPECT_EQ(page->bodyView()->text(), "正在请求数据，请等待...");
    EXPECT_FALSE(page->enlargeButton()->isHidden());
    // The first alert has to be gone before the second page opens, so that the next title read
    // belongs to the new failure.
    harness.tapAlertButton("确定");
    // The earlier fault was a readable reply whose own text became the alert's title. This one
    // cannot be read at all, so the title has to come from the client.
    sim().addFault(SimFault(SimFault::Kind::CorruptBody, 1, SimFunction { 504, 80 }));
    page = openArticle(0);
    ASSERT_TRUE(harness.alertTexts());
    EXPECT_EQ(harness.alertTexts()->title, "数据解析错误");
}

class WebPagesTest : public InfoScreenFixture {
protected:
    // The address is asked of the running simulator each time instead of being written down here.
    std::string servedPage() { return "http://" + sim().address() + "/ads/stock.html"; }
    // A loopback port nothing listens on.
    static std::string deadLink() { return "http://127.0.0.1:9/nothing.html"; }

    // Waits up to 15 seconds and tells whether the load ended. A view that never began a load is
    // not loading either, so a refused link counts as ended.
    bool loadEnded(UIWebView& web)
    {
        return harness.runUntil([&] { return !web.isLoading(); }, 15);
    }
};

TEST_F(WebPagesTest, TheAdvertPageLoadsItsLinkUnderAnOverlayThatGoesWithTheLoad)
{
    // Set before the push, otherwise the load could finish before the overlay and the spinner are
    // looked at.
    sim().content().holdPages = true;
    auto page = std::make_shared<RMQTAdsWebViewController>();
    // The link has to be in place before the push, because the page reads it when its view is
    // built; the end of this test shows that a later one is not loaded.
    page->setStrWapURL(servedPage());
    push(page);
    harness.runUntilIdle();
    ASSERT_TRUE(page->overlay());
    EXPECT_TRUE(page->activityIndicator()->isAnimating());
    EXPECT_EQ(page->title(), "详情");
    harness.screenshot("info-web-page-loading");
    sim().content().holdPages = false;
    ASSERT_TRUE(loadEnded(*page->webView()));
    harness.runUntilIdle();
    EXPECT_FALSE(page->overlay());
    EXPECT_FALSE(page->activityIndicator()->isAnimating());
    // Text from the served page proves that the content arrived; a hidden overlay and a still
    // spinner would also follow a failure.
    EXPECT_NE(page->webView()->pageText().find("新客理财节"), std::string::npos);
    EXPECT_FALSE(harness.alertTexts());
    harness.screenshot("info-web-page");

    // A link set after the view was built loads nothing.
    page->setStrWapURL(deadLink());
    harness.runUntilIdle();
    EXPECT_EQ(page->webView()->request()->URL, servedPage());
}

TEST_F(WebPagesTest, TheAdvertPageTellsOfAFailedOrRefusedLoad)
{
    // The dead link is an http one and fails when connecting. The file link, the script link and
    // the empty text are not http or https and must be refused before any request, yet the user
    // sees the same alert for all four.
    for (std::string link : { deadLink(), std::string("file:///etc/passwd"), std::string("javascript:alert(1)"), std::string() }) {
        SCOPED_TRACE(link);
        auto page = std::make_shared<RMQTAdsWebViewController>();
        page->setStrWapURL(link);
        push(page);
        // The result is not checked, since a refused link has no load to end; the alert below
        // decides.
        loadEnded(*page->webView());
        harness.runUntilIdle();
        auto alert = harness.alertTexts();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "错误提示");
        EXPECT_EQ(alert->message, "加载出错");
        EXPECT_FALSE(page->overlay());
        EXPECT_FALSE(page->activityIndicator()->isAnimating());
        // The dead link did start a request, so only the refused ones can be expected to have
        // none.
        if (!RMQTAdsWebViewController::isWebLink(link)) {
            EXPECT_FALSE(page->webView()->request());
        }
        // An alert left open would satisfy the next link's check even if that link raised none.
        harness.tapAlertButton("确定");
        // The page stays open.
        EXPECT_EQ(harness.topScreen(), page.get());
        app->navigationController()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(WebPagesTest, TheWealthMallPageLoadsUnderItsTaggedOverlayAndOnlyFlashesAFailure)
{
    sim().content().holdPages = true;
    // Unlike the advert page this one becomes the centre screen instead of being pushed. Its link
    // and title are set first, as showing the page starts the load.
    auto open = [this](const std::string& url) {
        auto page = std::dynamic_pointer_cast<RMQTOpeningAccountViewController>(ShellScreens::make("RMQTOpeningAccountViewController"));
        page->setM_wapUrl(url);
        page->setTitle("理财商城");
        app->showCentreScreen(page, false);
        harness.runUntilIdle();
        return page;
    };
    auto page = open(servedPage());
    ASSERT_TRUE(page->view()->viewWithTag(RMQTOpeningAccountViewController::kOverlayTag));
    EXPECT_TRUE(page->m_activityIndicator()->isAnimating());
    EXPECT_EQ(page->webView()->frame().size.height, 568 - 64);
    EXPECT_EQ(app->drawerController()->openDrawerGestureModeMask(), 14u);
    // 14 is 2+4+8 and 126 is 2+4+8+16+32+64, so every gesture bit that opens the drawer is also in
    // the mask that closes it.
    EXPECT_EQ(app->drawerController()->closeDrawerGestureModeMask(), 126u);
    harness.screenshot("info-wealth-mall-loading");
    sim().content().holdPages = false;
    ASSERT_TRUE(loadEnded(*page->webView()));
    harness.runUntilIdle();
    EXPECT_FALSE(page->view()->viewWithTag(RMQTOpeningAccountViewController::kOverlayTag));
    EXPECT_FALSE(page->m_activityIndicator()->isAnimating());
    EXPECT_NE(page->webView()->pageText().find("新客理财节"), std::string::npos);
    harness.screenshot("info-wealth-mall");

    // One link fails on the network and the other is refused for its scheme; both must end in the
    // same short notice.
    for (std::string link : { deadLink(), std::string("ftp://127.0.0.1/x") }) {
        SCOPED_TRACE(link);
        auto failing = open(link);
        loadEnded(*failing->webView());
        harness.runUntilIdle();
        EXPECT_FALSE(failing->view()->viewWithTag(RMQTOpeningAccountViewController::kOverlayTag));
        EXPECT_FALSE(failing->m_activityIndicator()->isAnimating());
        ASSERT_TRUE(failing->failureNotice());
        EXPECT_EQ(failing->failureNotice()->message(), "加载出错");
        EXPECT_EQ(failing->failureNotice()->title(), "");
        EXPECT_EQ(failing->failureNotice()->numberOfButtons(), 0);
        // The notice has no button to close it, so it has to leave by itself. The page still holds
        // the object, which is why its texts can be read after it has gone.
        EXPECT_FALSE(failing->failureNotice()->isVisible());
        EXPECT_FALSE(harness.alertTexts());
        if (link == deadLink()) {
            EXPECT_TRUE(harness.findLabel("网络故障,请刷新!")) << "the page left after the notice tells why it is empty";
            harness.screenshot("info-wealth-mall-failed");
        }
    }

    // Leaving turns the drawer's gestures off.
    app->showCentreScreen(ShellScreens::make("RMQTNewsViewController"), false);
    harness.runUntilIdle();
    auto& views = AnalyticsClient::shared().pageViews();
    // The list holds beginnings and ends of page views, so the search asks for an entry of this
    // page whose begin is false.
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [](auto& v) { return v.name == RMQTOpeningAccountViewController::kPageName && !v.begin; }));
}

}
