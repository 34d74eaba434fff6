// The per-stock news list and article screens against the simulator over loopback HTTP: the request
// strings of the three content types, the list growing by 20, read marks, text sizes, unreadable replies.
#include "network/KAVNetwork.h"
#include "network/KAVMainNavigation.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "platform/services/DrawerController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "sim/BrokerSimulator.h"
#include "stock/f10/RMQTF10NewsDetailViewController.h"
#include "stock/f10/RMQTF10NewsListViewController.h"
#include "stock/f10/RMQTNewsTableViewCell.h"
#include "stock/f10/RMQTStudyReportTableViewCell.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

using Kind = SimCompanyData::Kind;

// The members make one running app per test: openList pushes a list screen and returns it, settled
// waits for its answers, and sentTexts reads back what reached the simulator. The simulator's own
// company data supplies the expected values, so no test names a stock's items by hand. harness is
// declared before app, so the app pointer is released first and the harness last.
class NewsScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps googletest from running the test body, so the tests use
        // app without checking it again.
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
    }

    BrokerSimulator& sim() { return harness.simulator(); }
    const SimCompanyData& data() { return sim().companyData(); }

    // The first stock of the universe whose item count of the kind satisfies the test.
    std::string stockWith(Kind kind, const std::function<bool(int)>& test)
    {
        // Stocks are chosen by how many items they have and not by code. A test states the count
        // it needs, for example more than 3 and fewer than 20, and takes the first stock that
        // fits.
        for (auto& instrument : sim().market().universe().instruments())
            if (test(data().itemCount(instrument.code, kind)))
                return instrument.code;
        // ADD_FAILURE marks the test as failed but does not stop it: the caller goes on with an
        // empty code.
        ADD_FAILURE() << "no such stock";
        return {};
    }

    bool settled()
    {
        // The loop is run until idle only when waitForReplies reports success. The comma
        // expression drops the result of runUntilIdle and yields true, so the method returns what
        // waitForReplies said.
        return harness.waitForReplies() && (harness.runUntilIdle(), true);
    }

    // Title and content type are set before the push because showing the screen sends its first
    // request. The old requests are cleared just before it too, so sentTexts afterwards holds what
    // this opening sent. EXPECT is used since ASSERT cannot stand in a function that returns a
    // value.
    std::shared_ptr<RMQTF10NewsListViewController> openList(const std::string& code, int64_t type)
    {
        auto list = std::make_shared<RMQTF10NewsListViewController>(code);
        list->setTitle("测试股票");
        list->setM_curContentType(type);
        sim().clearRequests();
        app->navigationController()->pushViewController(list, false);
        harness.runUntilIdle();
        EXPECT_TRUE(settled());
        return list;
    }

    // The bodies the screen's requests of a function travelled in.
    std::vector<std::string> sentTexts(SimFunction function)
    {
        std::vector<std::string> texts;
        // SimFunction holds the main and the sub function number, so { 504, 51 } keeps list
        // requests for news apart from { 504, 52 }, the requests for one article.
        for (auto& request : sim().requests())
            if (request.function == function)
                texts.push_back(request.clearPart);
        return texts;
    }
    // Both texts are wrapped in "&", so a match begins and ends at a whole parameter: an expected
    // "pagerows=20" does not match a sent "pagerows=200". The expected text may stand anywhere in
    // the body, but its parameters must be adjacent and in the given order.
    static bool startsWithRequest(const std::string& sent, const std::string& expected)
    {
        // The channel puts its own parameters around the screen's text.
        auto at = ("&" + sent + "&").find("&" + expected + "&");
        return at != std::string::npos;
    }

    std::shared_ptr<UITableViewCell> cell(RMQTF10NewsListViewController& list, int row)
    {
        // The row is scrolled to the middle and the loop run before the cell is fetched, so the
        // table has had its chance to lay out a cell for a row that was off screen.
        list.m_tableViewNews->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Middle, false);
        harness.runUntilIdle();
        return list.m_tableViewNews->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    }

    std::shared_ptr<UIView> footer(RMQTF10NewsListViewController& list)
    {
        // A missing footer and a hidden one both come back as null, so the tests can treat either
        // as "there is no more to load".
        auto view = list.m_tableViewNews->tableFooterView();
        return view && !view->isHidden() ? view : nullptr;
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(NewsScreensTest, ListRequestsOfTheThreeTypesAndTheirRows)
{
    struct Case {
        int64_t type;
        Kind kind;
        SimFunction function;
        const char* titleField;
        const char* sourceField;
    };
    // The type selects the sub function, the field names and the kind of cell. A null sourceField
    // means the reply has no source to show and the label must be empty.
    const Case cases[] = {
        { 0, Kind::News, { 504, 51 }, "REPORTTITLE", "MEDIANAME" },
        { 1, Kind::Announcement, { 504, 49 }, "TITLE", nullptr },
        { 2, Kind::Report, { 504, 69 }, "REPORTTITLE", "INVRATINGDESC" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Between 4 and 19 items fit in one page of 20, so the first reply is short of a full
        // page. That is why a single request, a row for each item and no footer are expected
        // below.
        std::string code = stockWith(c.kind, [](int n) { return n > 3 && n < 20; });
        auto list = openList(code, c.type);
        auto sent = sentTexts(c.function);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(startsWithRequest(sent[0], "tc_mfuncno=504&tc_sfuncno=" + std::to_string(c.function.subFunction) + "&code=" + code
                                                   + "&curpage=1&pagerows=20"))
            << sent[0];
        EXPECT_EQ(sent[0].find("index="), std::string::npos);

        int count = data().itemCount(code, c.kind);
        ASSERT_EQ(list->m_tableViewNews->numberOfRowsInSection(0), count);
        EXPECT_FALSE(footer(*list));
        auto& set = *list->m_newsData();
        set.moveToIndex(0);
        auto row = cell(*list, 0);
        std::shared_ptr<UILabel> title, from, date;
        // The two cell classes have the same three labels but are cast separately. A cell of
        // neither class leaves title null, and the assertion after this stops the test before a
        // null label is used.
        if (auto news = std::dynamic_pointer_cast<RMQTNewsTableViewCell>(row))
            title = news->lblTitle, from = news->lblFrom, date = news->lblPublicDate;
        else if (auto report = std::dynamic_pointer_cast<RMQTStudyReportTableViewCell>(row))
            title = report->lblTitle, from = report->lblFrom, date = report->lblPublicDate;
        ASSERT_TRUE(title);
        EXPECT_EQ(c.type == 2, bool(std::dynamic_pointer_cast<RMQTStudyReportTableViewCell>(row)));
        EXPECT_EQ(title->text(), *set.toStringWithFieldName(c.titleField));
        EXPECT_EQ(from->text(), c.sourceField ? *set.toStringWithFieldName(c.sourceField) : "");
        // The list shows the first ten characters of the date field, the day without the time:
        // "2016-06-01 10:00" becomes "2016-06-01". The size check after it proves that the data
        // was long enough for the cut to matter.
        EXPECT_EQ(date->text(), set.toStringWithFieldName("PUBDATE")->substr(0, 10));
        EXPECT_EQ(date->text().size(), 10u);
        // The list is taken off the stack so that the next type starts from the same first screen.
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(NewsScreensTest, ListGrowsByTwentyFromPageOneUntilAReplyFallsShort)
{
    // With 41 to 59 items the list needs exactly two taps. For 47 items it shows 20, then 40, then
    // 47 rows, and the last reply is shorter than the 60 rows asked for.
    std::string code = stockWith(Kind::News, [](int n) { return n > 40 && n < 60; });
    int count = data().itemCount(code, Kind::News);
    auto list = openList(code, 0);
    ASSERT_EQ(list->m_tableViewNews->numberOfRowsInSection(0), 20);
    ASSERT_TRUE(footer(*list));
    EXPECT_FALSE(harness.screenshot("f10-news-list").empty());

    // Each tap asks for page 1 again with a larger pagerows instead of asking for page 2. The
    // reply to 40 is full, so the footer stays; the reply to 60 falls short, the footer goes and
    // the loop ends.
    for (int rows : { 40, 60 }) {
        sim().clearRequests();
        auto more = std::dynamic_pointer_cast<UIButton>(footer(*list));
        ASSERT_TRUE(more);
        EXPECT_EQ(more->currentTitle(), "查看更多");
        auto& table = *list->m_tableViewNews;
        // The largest useful offset is the content height less the visible height, which brings
        // the footer into view for the tap. The lower bound of 0 covers content shorter than the
        // table, where the difference would be negative.
        table.setContentOffset(CGPointMake(0, std::max(0.0, table.contentSize().height - table.bounds().size.height)));
        harness.runUntilIdle();
        ASSERT_TRUE(harness.tap(*more));
        ASSERT_TRUE(settled());
        auto sent = sentTexts({ 504, 51 });
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(startsWithRequest(sent[0], "tc_mfuncno=504&tc_sfuncno=51&code=" + code + "&curpage=1&pagerows=" + std::to_string(rows)));
        EXPECT_EQ(list->m_tableViewNews->numberOfRowsInSection(0), std::min(rows, count));
        if (count < rows) {
            EXPECT_FALSE(footer(*list));
            break;
        }
    }
    // Nothing was lost on the way: every item once, in order.
    auto& set = *list->m_newsData();
    // The record set has a current record, and toStringWithFieldName reads from that one, so each
    // index is moved to before its ID is compared. Since every reply starts again at page 1, a set
    // that was appended to instead of replaced would show repeated IDs here.
    for (int i = 0; i < set.rowsAffected(); ++i) {
        set.moveToIndex(i);
        EXPECT_EQ(set.toStringWithFieldName("ID"), data().itemId(code, Kind::News, i));
    }
}

TEST_F(NewsScreensTest, ListOfAStockWithoutItemsIsEmpty)
{
    // A reply without records is a valid answer: it must give no rows, no footer and, unlike an
    // unreadable one, no alert.
    auto list = openList(stockWith(Kind::Announcement, [](int n) { return n == 0; }), 1);
    EXPECT_EQ(list->m_tableViewNews->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(footer(*list));
    EXPECT_FALSE(harness.alertTexts());
}

TEST_F(NewsScreensTest, OpeningAnItemMarksItReadOnceAndGreysItsRow)
{
    // At least six items guarantee that rows 2 and 3 both exist: row 2 is opened, and row 3 stays
    // unread for comparison.
    std::string code = stockWith(Kind::News, [](int n) { return n > 5 && n < 20; });
    auto list = openList(code, 0);
    auto row = std::dynamic_pointer_cast<RMQTNewsTableViewCell>(cell(*list, 2));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->lblTitle->textColor() == UIColor::grayColor());
    std::string id = data().itemId(code, Kind::News, 2);

    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*row));
    ASSERT_TRUE(settled());
    auto article = std::dynamic_pointer_cast<RMQTF10NewsDetailViewController>(app->navigationController()->topViewController());
    ASSERT_TRUE(article);
    // The read mark is kept under the item's ID and not its row number, so it still belongs to the
    // same article when the list changes.
    EXPECT_TRUE(isNewsRead(id));
    auto sent = sentTexts({ 504, 52 });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(startsWithRequest(sent[0], "tc_mfuncno=504&tc_sfuncno=52&id=" + id)) << sent[0];
    EXPECT_EQ(sent[0].find("index="), std::string::npos);

    article->backAction(nullptr);
    // The second gives the return to the list time to finish before the top screen is compared.
    harness.wait(1);
    ASSERT_EQ(app->navigationController()->topViewController(), list);
    // The cell is fetched again instead of using the earlier pointer, since the table may have
    // given row 2 another cell after the return.
    EXPECT_TRUE(std::dynamic_pointer_cast<RMQTNewsTableViewCell>(cell(*list, 2))->lblTitle->textColor() == UIColor::grayColor());
    // A cell reused for an unread row shows the normal colour again.
    EXPECT_FALSE(std::dynamic_pointer_cast<RMQTNewsTableViewCell>(cell(*list, 3))->lblTitle->textColor() == UIColor::grayColor());

    // The size of the stored list is taken after the first opening and compared after the second.
    // An ID added twice would make it one longer. value_or covers a key that has not been stored.
    size_t listed = KAVUserDefoult::standerDefoult().getArrayForKey("you readed").value_or(ValueArray {}).size();
    ASSERT_TRUE(harness.tap(*cell(*list, 2)));
    ASSERT_TRUE(settled());
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getArrayForKey("you readed").value_or(ValueArray {}).size(), listed);
}

// Adds the article screen to the list fixture. Tests take the record set from a list with listSet
// and hand it to openArticle, which sets up the article directly instead of tapping a row.
class ArticleTest : public NewsScreensTest {
protected:
    // The article of the list's row, opened as the list does.
    std::shared_ptr<RMQTF10NewsDetailViewController> openArticle(std::shared_ptr<RMQTTCRS> set, int row, int64_t type)
    {
        // The article is given the list's own set, not a copy, with its current record already on
        // the row; the row index and type go with it. All of this has to be in place before the
        // push, which sends the request.
        set->moveToIndex(row);
        auto article = std::make_shared<RMQTF10NewsDetailViewController>();
        article->setM_newsData(set);
        article->setCurIndex(row);
        article->setM_curContentType(type);
        sim().clearRequests();
        app->navigationController()->pushViewController(article, false);
        harness.runUntilIdle();
        EXPECT_TRUE(settled());
        return article;
    }

    std::shared_ptr<RMQTTCRS> listSet(const std::string& code, int64_t type)
    {
        // The list stays on the navigation stack under the article. A test that opens several
        // articles therefore has to go back twice, once from each screen.
        auto list = openList(code, type);
        return list->m_newsData();
    }
};

TEST_F(ArticleTest, ShowsTheItemOfEachType)
{
    struct Case {
        int64_t type;
        Kind kind;
        const char* screenTitle;
        SimFunction function;
        const char* sourceField; // of the article reply
    };
    // An article's reply does not use the list's source field for reports: the list shows
    // INVRATINGDESC, the article COMNAME. Announcements have no source in either.
    const Case cases[] = {
        { 0, Kind::News, "新闻", { 504, 52 }, "MEDIANAME" },
        { 1, Kind::Announcement, "公告", { 504, 50 }, nullptr },
        { 2, Kind::Report, "研究报告", { 504, 70 }, "COMNAME" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.type);
        // More than three items make sure that row 1 exists. No upper limit is needed, as row 1
        // lies in the first page of any length.
        std::string code = stockWith(c.kind, [](int n) { return n > 3; });
        auto article = openArticle(listSet(code, c.type), 1, c.type);
        std::string id = data().itemId(code, c.kind, 1);
        auto sent = sentTexts(c.function);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(startsWithRequest(sent[0], "tc_mfuncno=504&tc_sfuncno=" + std::to_string(c.function.subFunction) + "&id=" + id));

        // The expected texts come from asking the simulator's data directly for the same article,
        // with the same ID and the harness clock's time, and reading the body with the app's own
        // parser. The comparison thus covers the screen's choice and layout of fields, not fixed
        // sample text.
        SimRequest request;
        request.parameters.append("id", id);
        request.receivedAt = harness.clock().now();
        auto expected = RMQTTCRS::buildMuTableRMQTTCRSWithData(data().article(request, c.kind).body());
        ASSERT_EQ(expected.size(), 1u);
        auto field = [&](const char* name) { return expected[0]->toStringWithFieldName(name).value_or(""); };
        EXPECT_EQ(article->title(), c.screenTitle);
        // The announcement reply names its fields in lower case and calls the text "content",
        // while the other two types share REPORTTITLE, PUBDATE and ABSTRACT. The padding expected
        // below, three spaces before the source and two after the date, is part of the label
        // texts.
        EXPECT_EQ(article->m_title->text(), field(c.type == 1 ? "title" : "REPORTTITLE"));
        EXPECT_EQ(article->m_from->text(), c.sourceField ? "   " + field(c.sourceField) : "");
        EXPECT_EQ(article->m_publicDate->text(), field(c.type == 1 ? "pubdate" : "PUBDATE").substr(0, 10) + "  ");
        EXPECT_EQ(article->textContentView->text(), field(c.type == 1 ? "content" : "ABSTRACT"));
        EXPECT_FALSE(article->enlargeButton->isHidden());
        // The text starts below the source row's line and the page holds all of it.
        EXPECT_FALSE(article->lineBetweenSourceAndContent->isHidden());
        EXPECT_GT(article->textContentView->frame().origin.y, article->lineBetweenSourceAndContent->frame().origin.y);
        EXPECT_EQ(article->m_rootScollView->contentSize().height, article->textContentView->frame().size.height);
        if (c.type == 0)
            harness.screenshot("f10-news-article");
        // Two steps back: the first leaves the article, the second takes off the list that listSet
        // pushed.
        article->backAction(nullptr);
        harness.wait(1);
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(ArticleTest, TextSizeStaysBetweenFourteenAndTwentyFour)
{
    std::string code = stockWith(Kind::News, [](int n) { return n > 3; });
    auto article = openArticle(listSet(code, 0), 0, 0);
    EXPECT_EQ(article->sizeOfContentText, 19);
    double shortHeight = article->textContentView->frame().size.height;
    // From 19, five taps reach 24 and two more must change nothing.
    const double grown[] = { 20, 21, 22, 23, 24, 24, 24 };
    for (double expected : grown) {
        harness.tap(*article->enlargeButton);
        EXPECT_EQ(article->sizeOfContentText, expected);
        EXPECT_EQ(article->textContentView->font().pointSize(), expected);
    }
    EXPECT_GT(article->textContentView->frame().size.height, shortHeight);
    // Ten taps lead from 24 down to 14, so the last two of the twelve test the lower limit.
    for (int i = 0; i < 12; ++i)
        harness.tap(*article->shrinkButton);
    EXPECT_EQ(article->sizeOfContentText, 14);

    // A change of selection lays the text out again with line spacing at the present size.
    article->textViewDidChangeSelection(*article->textContentView);
    // The text is dereferenced on the following line, so a missing one has to end the test here.
    ASSERT_TRUE(article->textContentView->attributedText());
    auto attributes = article->textContentView->attributedText()->attributesAtIndex(0);
    EXPECT_EQ(attributes.lineSpacing, 10);
    EXPECT_EQ(attributes.font->pointSize(), 14);
}

TEST_F(ArticleTest, UnreadableRepliesKeepWhatTheScreensShow)
{
    std::string code = stockWith(Kind::News, [](int n) { return n > 3 && n < 20; });
    auto list = openList(code, 0);
    int rows = list->m_tableViewNews->numberOfRowsInSection(0);
    // Three bytes that do not form a reply stand in for both the list and the article function.
    // The list has loaded properly before that, so there are rows to keep.
    auto garbage = [](const SimRequest&) {
        SimReply reply;
        reply.rawBody = Bytes { 0x01, 0x02, 0x03 };
        return reply;
    };
    sim().setHandler(504, 51, garbage);
    sim().setHandler(504, 52, garbage);
    list->makeRequest();
    ASSERT_TRUE(settled());
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "数据解析错误！");
    EXPECT_EQ(alert->buttons, std::vector<std::string> { "确定" });
    // The list's alert is closed before the article is opened; otherwise the next alertTexts could
    // still be reading this one. The two titles differ: the article's has no exclamation mark.
    harness.tapAlertButton("确定");
    EXPECT_EQ(list->m_tableViewNews->numberOfRowsInSection(0), rows);

    auto article = std::make_shared<RMQTF10NewsDetailViewController>();
    list->m_newsData()->moveToIndex(0);
    article->setM_newsData(list->m_newsData());
    article->setM_curContentType(0);
    app->navigationController()->pushViewController(article, false);
    ASSERT_TRUE(settled());
    alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "数据解析错误");
    // The article has had no readable reply yet, so what it must keep is its waiting text.
    EXPECT_EQ(article->textContentView->text(), RMQTF10NewsDetailViewController::kWaiting);
    sim().restoreStandardHandlers();
}

TEST_F(ArticleTest, AnIdThatWouldChangeTheRequestIsNotSent)
{
    // A scripted list whose second item carries a key with request syntax in it, and a short date.
    sim().setHandler(504, 51, [](const SimRequest&) {
        RecordSetWriter set;
        set.addColumn(9, "ID").addColumn(101, "REPORTTITLE").addColumn(101, "MEDIANAME").addColumn(9, "PUBDATE");
        set.addRecord({ Value("N1"), Value(std::string("标题一")), Value(std::string("来源")), Value("2016-6-1") });
        // Put into the request as it stands, this ID would be read as the ID N2 followed by a
        // second tc_sfuncno parameter.
        set.addRecord({ Value("N2&tc_sfuncno=1"), Value(std::string("标题二")), Value(std::string("来源")), Value("2016-06-01 10:00") });
        return SimReply({ set });
    });
    auto list = openList("600000", 0);
    auto first = std::dynamic_pointer_cast<RMQTNewsTableViewCell>(cell(*list, 0));
    // The date has eight characters, fewer than the ten the list cuts to, and must appear whole.
    EXPECT_EQ(first->lblPublicDate->text(), "2016-6-1");

    sim().clearRequests();
    ASSERT_TRUE(harness.tap(*cell(*list, 1)));
    ASSERT_TRUE(settled());
    // The screen refuses before anything is sent and shows the same alert as for an unreadable
    // reply.
    EXPECT_TRUE(sentTexts({ 504, 52 }).empty());
    auto alert = harness.alertTexts();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "数据解析错误");
    sim().restoreStandardHandlers();
}

TEST_F(ArticleTest, TheArticleKeepsTheDrawerShutWhileItShows)
{
    std::string code = stockWith(Kind::News, [](int n) { return n > 3; });
    // The drawer is the window's root controller, and its gesture mask is shared by all screens.
    // The article has to set it to 0 while it shows and give it back when it leaves, or the drawer
    // could not be swiped open afterwards.
    auto drawer = std::dynamic_pointer_cast<DrawerController>(app->window()->rootViewController());
    ASSERT_TRUE(drawer);
    auto article = openArticle(listSet(code, 0), 0, 0);
    harness.wait(1);
    EXPECT_TRUE(article->prefersStatusBarHidden());
    ASSERT_EQ(app->navigationController()->topViewController(), article);
    EXPECT_EQ(drawer->openDrawerGestureModeMask(), 0u);
    // A swipe to the right leaves the screen like its back button.
    harness.dragBy(*article->m_rootScollView, 200, 0);
    // The swipe starts a return to the list. The mask, the top screen and the navigation bar are
    // checked once it has had time to finish.
    harness.wait(1);
    EXPECT_EQ(drawer->openDrawerGestureModeMask(), 14u);
    EXPECT_NE(app->navigationController()->topViewController(), article);
    EXPECT_FALSE(app->navigationController()->isNavigationBarHidden());
}

} // namespace
