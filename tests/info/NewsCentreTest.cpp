// The news centre and its column lists against the simulator's news universe: the first run and the cached
// start, the requests of every column, paging, the watch-list column's stock list, late replies of another
// column, the more overlay and its swipes, the banner and the relative times.
#include "info/RMQTAdsWebViewController.h"
#include "info/RMQTContentViewController.h"
#include "info/RMQTNewsCellView.h"
#include "info/RMQTNewsCellViewController.h"
#include "info/RMQTNewsMoreView.h"
#include "info/RMQTNewsViewController.h"
#include "info/UIContentListTableViewCell.h"
#include "network/KAVUIFactory.h"
#include "platform/foundation/NSOperationQueue.h"
#include "network/KAVUserDefoult.h"
#include "network/RMQTTCRS.h"
#include "network/SharedFunctions.h"
#include "sim/SimContentServer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIScrollView.h"
#include "tests/info/InfoScreenFixture.h"
#include "uikit/RMQTMyRefreshControl.h"

namespace {

// Runs the news centre, its column lists, the overlay and the pages they push against the
// simulator, comparing the requests sent with the rows, labels and cached data that result. Every
// test starts without cached columns, so one that needs them must open the centre and leave it
// first. Replies arrive later than the action that asked for them, which is why checks wait for a
// settle. Adverts are read from the shared configuration, so they are written there before the
// list that shows them is built. Several tests call delegate and handler methods directly instead
// of making the gesture.
class NewsCentreTest : public InfoScreenFixture {
protected:
    void SetUp() override
    {
        InfoScreenFixture::SetUp();
        // Each test starts without the centre's caches.
        auto config = KAVUIFactory::GetCfg().value_or(ValueDictionary {});
        config.remove("News_Titles");
        config.remove("News_Data");
        // The whole dictionary is written back, so entries other than the two removed survive.
        KAVUIFactory::SaveConfig(config);
    }

    std::shared_ptr<RMQTNewsViewController> openCentre() { return openRoot<RMQTNewsViewController>("RMQTNewsViewController"); }

    // Leaves the centre for another top-level screen, so its caches are written.
    void leaveCentre()
    {
        app->showCentreScreen(ShellScreens::make("RMQTXiaoXiViewController"), false);
        harness.runUntilIdle();
        settle();
    }

    // Lets an animated push finish and the pushed screen's requests come back.
    void afterPush()
    {
        harness.wait(0.6);
        settle();
    }

    // Asks the data source directly, so the count covers all rows the list holds and not just
    // those on screen.
    static int rows(RMQTNewsCellView& list) { return list.numberOfRowsInSection(*list.tableView(), 0); }

    // Has the data source make the cell, which also works for rows that are scrolled out of view,
    // such as row 44. The result is null if the cell is of another class.
    std::shared_ptr<UIContentListTableViewCell> cell(RMQTNewsCellView& list, int row)
    {
        return std::dynamic_pointer_cast<UIContentListTableViewCell>(list.cellForRowAtIndexPath(*list.tableView(), NSIndexPath::indexPathForRow(row, 0)));
    }

    // Replaces the whole AdsPicturesInfo entry, with the adverts under News_Info. An empty
    // dictionary leaves the banner without adverts.
    void setAdverts(ValueDictionary adverts)
    {
        // The watch list's advert download writes this entry when it ends: let it end first.
        NSOperationQueue::background().waitUntilAllOperationsAreFinished();
        // Work the finished download left on the main loop has to run before the configuration is
        // read, or it could overwrite the entry set below.
        harness.runUntilIdle();
        auto config = KAVUIFactory::GetCfg().value_or(ValueDictionary {});
        ValueDictionary info;
        info.set("News_Info", Value(std::move(adverts)));
        config.set("AdsPicturesInfo", Value(std::move(info)));
        KAVUIFactory::SaveConfig(config);
    }

    // With the defaults this is a plain link advert; the last three arguments make it a fund
    // advert. Tests that need a real picture overwrite picture_link afterwards.
    static Value advert(bool open, const std::string& link, bool fund = false, int64_t fundType = 0, const std::string& fundCode = "")
    {
        ValueDictionary a;
        a.set("isopen", Value(open));
        a.set("picture_link", Value(std::string("none.png")));
        a.set("browser_link", Value(link));
        a.set("fundflag", Value(fund));
        a.set("fundtype", Value(fundType));
        a.set("fundcode", Value(fundCode));
        return Value(std::move(a));
    }
};

TEST(NewsAgeTest, RelativeTimesAtEveryBoundary)
{
    const std::string published = "2016-06-01 08:30:00.000";
    // Parsing the same text that ageText receives gives the instant of age zero, so each case only
    // adds its seconds to it.
    double at = NSDateFormatter("yyyy-MM-dd HH:mm:ss.SSS").dateFromString(published)->timeIntervalSince1970();
    // The cases sit on both sides of each change of unit: 59 seconds is still "刚刚" and 60 is one
    // minute; 3599 / 60 gives 59 minutes. A time in the future counts as just now. Exactly 86400
    // seconds is still one day, and a second more switches to the date.
    struct Case {
        double age;
        const char* text;
    } cases[] = {
        { -30, "刚刚" }, { 0, "刚刚" }, { 59, "刚刚" }, { 60, "1分钟前" }, { 3599, "59分钟前" }, { 3600, "1小时前" },
        { 86399, "23小时前" }, { 86400, "1天前" }, { 86401, "2016-06-01" }, { 200000, "2016-06-01" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RMQTNewsCellView::ageText(published, at + c.age), c.text) << c.age;
    // Times too short for a date are shown whole; unreadable ones by their date part.
    EXPECT_EQ(RMQTNewsCellView::ageText("2016-06", at), "2016-06");
    EXPECT_EQ(RMQTNewsCellView::ageText("", at), "");
    EXPECT_EQ(RMQTNewsCellView::ageText("2016-06-01 noon", at), "2016-06-01");
}

// The page is the row divided by twenty and the row within it is the remainder, both counted from
// zero: 44 is 2 × 20 + 4, hence page 2, row 4.
TEST(NewsPagingTest, RowsMapOntoPagesOfTwenty)
{
    EXPECT_EQ(RMQTNewsCellView::pageAndRow(0), std::make_pair(size_t(0), 0));
    EXPECT_EQ(RMQTNewsCellView::pageAndRow(19), std::make_pair(size_t(0), 19));
    EXPECT_EQ(RMQTNewsCellView::pageAndRow(20), std::make_pair(size_t(1), 0));
    EXPECT_EQ(RMQTNewsCellView::pageAndRow(44), std::make_pair(size_t(2), 4));
}

TEST_F(NewsCentreTest, FirstRunLoadsColumnZeroAndWritesTheCachesWhenLeaving)
{
    auto centre = openCentre();
    auto columnList = requestsOf(504, 76);
    ASSERT_EQ(columnList.size(), 1u);
    EXPECT_TRUE(sends(columnList[0], "tc_mfuncno=504&tc_sfuncno=76&constlevel=1&index=11"));
    auto categories = requestsOf(504, 77);
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_TRUE(sends(categories[0], "tc_mfuncno=504&tc_sfuncno=77&constcode=1001&index=200"));
    auto pages = requestsOf(504, 78);
    ASSERT_EQ(pages.size(), 1u);
    // Each category code is followed by a bar, the last one too. Index 200 matches the category
    // request for the same column.
    EXPECT_TRUE(sends(pages[0], "tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100101|100102|&curpage=1&pagerows=20&index=200"));

    auto list = centre->newsCell(0);
    ASSERT_TRUE(list);
    EXPECT_EQ(rows(*list), 20);
    EXPECT_TRUE(list->statusLabel()->isHidden());
    auto first = cell(*list, 0);
    EXPECT_EQ(first->m_subTime->text(), "刚刚");
    EXPECT_NE(first->m_title->text().find("要闻"), std::string::npos);
    // The summary loses its line breaks and the spaces around it.
    EXPECT_EQ(first->m_subTitle->text().find('\n'), std::string::npos);
    EXPECT_NE(first->m_subTitle->text().front(), ' ');

    // Loading alone writes nothing; the entries appear only once the centre is left.
    EXPECT_FALSE(KAVUIFactory::GetCfg()->contains("News_Titles"));
    leaveCentre();
    auto config = KAVUIFactory::GetCfg();
    ASSERT_TRUE(config->get("News_Titles").data());
    // Gives null when the entry is not an array, so it is asserted before its size is read.
    const ValueArray* blobs = config->get("News_Data").arrayValue();
    ASSERT_TRUE(blobs);
    // One slot per column of the paging strip, at the column's own position. Only column 0 was
    // loaded, so slot 1 is there but empty.
    ASSERT_EQ(blobs->size(), 4u);
    EXPECT_FALSE((*blobs)[0].data()->empty());
    EXPECT_TRUE((*blobs)[1].data()->empty());
}

TEST_F(NewsCentreTest, CachedStartShowsAtOnceAndAsksOnlyForTheColumnsPage)
{
    // Visits columns 0 and 2 before leaving, so their first pages are cached while the slots of
    // columns 1 and 3 stay empty. The rest of the test depends on that difference.
    openCentre()->swtichTitleView(2);
    settle();
    leaveCentre();
    sim().clearRequests();

    auto centre = openCentre();
    EXPECT_TRUE(requestsOf(504, 76).empty());
    // The cached titles save only the column list request; the categories and first page of column
    // 0 are still asked for, so the cached rows get refreshed.
    EXPECT_EQ(requestsOf(504, 77).size(), 1u);
    EXPECT_EQ(requestsOf(504, 78).size(), 1u);
    EXPECT_EQ(rows(*centre->newsCell(0)), 20);
    // The overlay's titles come from the cached column list here, as no 504/76 request was sent.
    EXPECT_EQ(centre->moreView()->titles().size(), 5u);
    // A column with a cached first page shows it without asking; one without asks.
    sim().clearRequests();
    centre->swtichTitleView(2);
    settle();
    EXPECT_TRUE(sim().requests().empty());
    EXPECT_EQ(rows(*centre->newsCell(2)), 20);
    centre->swtichTitleView(3);
    settle();
    EXPECT_EQ(requestsOf(504, 78).size(), 1u);
    // A column already holding pages is not reloaded when chosen again.
    sim().clearRequests();
    centre->swtichTitleView(0);
    settle();
    EXPECT_TRUE(sim().requests().empty());
}

TEST_F(NewsCentreTest, DamagedCachesAreIgnored)
{
    auto config = KAVUIFactory::GetCfg().value_or(ValueDictionary {});
    // Two kinds of damage: a value of the right type with unusable bytes, and a string where an
    // array is expected. Either way the centre has to behave as on a first run and ask for the
    // column list.
    config.set("News_Titles", Value(Bytes { 1, 2, 3 }));
    config.set("News_Data", Value(std::string("not blobs")));
    KAVUIFactory::SaveConfig(config);
    auto centre = openCentre();
    EXPECT_EQ(requestsOf(504, 76).size(), 1u);
    EXPECT_EQ(rows(*centre->newsCell(0)), 20);
}

TEST_F(NewsCentreTest, PullUpAsksForTheNextPageAndPullDownStartsOver)
{
    auto centre = openCentre();
    auto list = centre->newsCell(0);
    sim().clearRequests();
    list->upRefresh();
    // Each page has to arrive before the next pull-up, since the number asked for follows from the
    // pages already loaded.
    settle();
    list->upRefresh();
    settle();
    EXPECT_EQ(list->getArrayCount(), 3);
    // Two full pages and a last one of five rows: 20 + 20 + 5.
    EXPECT_EQ(rows(*list), 45);
    auto pages = requestsOf(504, 78);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(sends(pages[0], "&curpage=2&pagerows=20&index=200"));
    EXPECT_TRUE(sends(pages[1], "&curpage=3&pagerows=20&index=200"));
    // Row 44 is row 4 of the third page; a further pull-up asks for page 4, which is empty and changes nothing.
    auto third = list->pages()[2];
    // Fields are read from the row the record set was last moved to, so the move has to come
    // before the read.
    third->moveToIndex(4);
    EXPECT_EQ(cell(*list, 44)->m_title->text(), third->toStringWithFieldName("REPORTTITLE").value_or("?"));
    sim().clearRequests();
    list->upRefresh();
    settle();
    ASSERT_EQ(requestsOf(504, 78).size(), 1u);
    EXPECT_TRUE(sends(requestsOf(504, 78)[0], "&curpage=4&"));
    EXPECT_EQ(rows(*list), 45);

    list->downRefresh();
    settle();
    // Pulling down drops the three pages and leaves only a fresh first one.
    EXPECT_EQ(list->getArrayCount(), 1);
    EXPECT_EQ(rows(*list), 20);
}

TEST_F(NewsCentreTest, WatchListColumnSendsTheGroupsStocks)
{
    auto& settings = KAVUserDefoult::standerDefoult();
    // Traced through to the expected list: the entries ending in .2 are left out, as are the group
    // names, whether they come first or last. A group that starts with NONE gives nothing, so
    // 601318 is missing. Codes are not merged across groups, so 600000 appears twice, and groups
    // follow in key order.
    settings.setArray({ Value(std::string("600000.1.1")), Value(std::string("000001.1.2")), Value(std::string("000002.2.1")) }, "your stocks");
    settings.setArray({ Value(std::string("我的组")), Value(std::string("600036.1.1")), Value(std::string("399001.2.2")) }, "your stocks1");
    settings.setArray({ Value(std::string("NONE")), Value(std::string("601318.1.1")) }, "your stocks2");
    settings.setArray({ Value(std::string("600000.1.1")), Value(std::string("组三")) }, "your stocks3");
    settings.setArray({}, "your stocks4");
    EXPECT_EQ(RMQTNewsViewController::stockList(), "600000|000002|600036|600000");

    auto centre = openCentre();
    sim().clearRequests();
    centre->swtichTitleView(1);
    settle();
    auto pages = requestsOf(504, 79);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(sends(pages[0], "tc_mfuncno=504&tc_sfuncno=79&NewsCategory=100201|100202|&Stocklist=600000|000002|600036|600000&curpage=1&pagerows=20&index=201"));
    EXPECT_TRUE(sends(requestsOf(504, 77)[0], "constcode=1002&index=201"));
    // Two articles about each of the three stocks.
    EXPECT_EQ(rows(*centre->newsCell(1)), 6);

    // Empties all five groups in the shared settings. With no codes left the list must be an empty
    // string, without stray bars.
    for (const char* key : { "your stocks", "your stocks1", "your stocks2", "your stocks3", "your stocks4" })
        settings.setArray({}, key);
    EXPECT_EQ(RMQTNewsViewController::stockList(), "");
}

TEST_F(NewsCentreTest, ALateReplyOfAnotherColumnIsDropped)
{
    auto centre = openCentre();
    centre->swtichTitleView(2);
    settle();
    ASSERT_EQ(rows(*centre->newsCell(2)), 20);
    // A page of column 0 arriving while column 2 is loading goes nowhere.
    auto stale = RecordSetWriter::body({ sim().information().newsPageSet("1") });
    // These fields are set by hand so that column 2 looks as if it were waiting for its first
    // page; the index is 200 plus the column number. The parser can then be called without a real
    // request.
    centre->m_iIndex = 202;
    centre->frameStatus = 2;
    centre->m_iCurrPage = 1;
    // A copy taken before the call, so the comparison below is against the earlier bytes.
    Bytes column2Cache = centre->arrayCacheData[2];
    // The status 200 belongs to column 0 and does not match the awaited 202, so neither the rows
    // nor the cached bytes of column 2 may change.
    centre->parsResponseWithData(stale, 200);
    EXPECT_EQ(rows(*centre->newsCell(2)), 20);
    EXPECT_EQ(centre->arrayCacheData[2], column2Cache);
    EXPECT_EQ(centre->arrayCacheData[0].empty(), false);
    // The same page with the loading column's status lands in that column and its cache.
    centre->parsResponseWithData(stale, 202);
    // As the awaited page is the first, its two rows replace the twenty instead of being added to
    // them, and the cache takes the reply body as it came.
    EXPECT_EQ(rows(*centre->newsCell(2)), 2);
    EXPECT_EQ(centre->arrayCacheData[2], stale);
}

TEST_F(NewsCentreTest, SwipesIntoAndOutOfTheMoreOverlay)
{
    auto centre = openCentre();
    const double width = centre->pagingView()->bounds().size.width;
    centre->swtichTitleView(3);
    settle();
    // A swipe beyond the last column opens the overlay over it.
    CGPoint target = CGPointMake(width * 3, 0);
    // The strip ends at the fourth column, so the target offset cannot go past width × 3. The
    // positive velocity is what tells a swipe beyond the end from one that comes to rest there.
    centre->scrollViewWillEndDragging(*centre->pagingView(), CGPointMake(1, 0), &target);
    EXPECT_TRUE(centre->m_bSelectedMore);
    // Index 4 stands for the overlay, one past the last column, though it is laid over column 3
    // and has no page of its own.
    EXPECT_EQ(centre->m_iPageIndex, 4);
    EXPECT_EQ(centre->moreView()->frame().origin.x, width * 3);
    // The last subview is drawn on top, so the open overlay must be at the back of the list; once
    // closed it is at the front, beneath the columns.
    EXPECT_EQ(centre->pagingView()->subviews().back(), centre->moreView());
    // Any drag while it is open returns to the last column.
    target = CGPointMake(width * 2, 0);
    // The target names column 2, yet the result is column 3: while the overlay is open the drag
    // only closes it and its target is not followed.
    centre->scrollViewWillEndDragging(*centre->pagingView(), CGPointMake(-1, 0), &target);
    EXPECT_FALSE(centre->m_bSelectedMore);
    EXPECT_EQ(centre->m_iPageIndex, 3);
    EXPECT_EQ(centre->pagingView()->subviews().front(), centre->moreView());
    // A plain swipe moves to the column swiped to.
    target = CGPointMake(width, 0);
    centre->scrollViewWillEndDragging(*centre->pagingView(), CGPointMake(-1, 0), &target);
    // With the overlay closed the target decides: an offset of one width is column 1.
    EXPECT_EQ(centre->m_iPageIndex, 1);
    EXPECT_EQ(centre->m_iLastPageIndex, 1);
    // Tapping "更多+" twice opens and closes the overlay; a tap below the grid closes it too.
    ASSERT_TRUE(harness.tap(*harness.findButton("更多+")));
    EXPECT_TRUE(centre->m_bSelectedMore);
    ASSERT_TRUE(harness.tap(*harness.findButton("更多+")));
    EXPECT_FALSE(centre->m_bSelectedMore);
    // Closing goes back to the column that was showing before the overlay opened.
    EXPECT_EQ(centre->m_iPageIndex, 1);
    // Choosing index 4 opens the overlay just as the button does, which gives closeOverlay
    // something to close.
    centre->swtichTitleView(4);
    centre->moreView()->closeOverlay();
    EXPECT_FALSE(centre->m_bSelectedMore);
}

TEST_F(NewsCentreTest, MoreGridLayoutAndTheColumnPageItOpens)
{
    auto centre = openCentre();
    auto more = centre->moreView();
    EXPECT_EQ(more->titles(), (std::vector<std::string> { "宏观经济", "公司新闻", "基金动态", "港股资讯", "期货要闻" }));
    const double width = more->bounds().size.width;
    // Five buttons at four to a row need two rows of 40.
    EXPECT_EQ(more->listView()->frame().size.height, 80);
    // Tags count from 100, so 104 is the fifth button: first in the second row, at x 0 and y 40.
    // Tag 103 ends the first row at three quarters of the width.
    auto button = std::dynamic_pointer_cast<UIButton>(more->listView()->viewWithTag(104));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), CGRectMake(0, 40, width / 4, 40));
    EXPECT_EQ(more->listView()->viewWithTag(103)->frame().origin.x, width / 4 * 3);
    // The grid continues after the four columns of the strip: 104 - 100 + 4 is 8. The page it
    // opens therefore uses index 208 and code 1009, counted on from 200 and 1001.
    EXPECT_EQ(RMQTNewsMoreView::columnIndexOfTag(104), 8);

    sim().clearRequests();
    more->gotoController(button.get());
    afterPush();
    auto page = dynamic_cast<RMQTNewsCellViewController*>(harness.topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->iIndex, 208);
    EXPECT_EQ(page->title(), "期货要闻");
    EXPECT_TRUE(sends(requestsOf(504, 77).at(0), "tc_mfuncno=504&tc_sfuncno=77&constcode=1009&index=208"));
    EXPECT_TRUE(sends(requestsOf(504, 78).at(0), "tc_mfuncno=504&tc_sfuncno=78&NewsCategory=100901|100902|&curpage=1&pagerows=20&index=208"));
    EXPECT_EQ(rows(*page->newsCellView()), 20);
    // A pull-up keeps the categories and asks for the next page only.
    sim().clearRequests();
    page->newsCellView()->upRefresh();
    settle();
    EXPECT_TRUE(requestsOf(504, 77).empty());
    EXPECT_TRUE(sends(requestsOf(504, 78).at(0), "&curpage=2&pagerows=20&index=208"));
    // The second page brings only four rows, which are added to the twenty already there.
    EXPECT_EQ(rows(*page->newsCellView()), 24);
    EXPECT_FALSE(harness.screenshot("news-column-page").empty());
}

TEST_F(NewsCentreTest, ChoosingAnArticleMarksItReadAndOpensIt)
{
    auto centre = openCentre();
    auto list = centre->newsCell(0);
    auto page = list->pages()[0];
    page->moveToIndex(3);
    auto id = page->toStringWithFieldName("ID");
    // Checked before the choice, because an article already marked as read would let the later
    // checks pass without proving anything.
    EXPECT_FALSE(isNewsRead(id));
    EXPECT_EQ(cell(*list, 3)->m_title->textColor(), UIColor::rgb255(28, 28, 28));
    list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(3, 0));
    afterPush();
    EXPECT_TRUE(isNewsRead(id));
    auto article = dynamic_cast<RMQTContentViewController*>(harness.topScreen());
    ASSERT_TRUE(article);
    EXPECT_EQ(article->index, 3);
    // The article page receives the row and the code of the column it was opened from, here column
    // 0.
    EXPECT_EQ(article->m_mainNum, "1001");
    EXPECT_TRUE(sends(requestsOf(504, 80).at(0), "newsid=" + *id));
    // The cell is made anew by the data source, so its grey title comes from the read mark and not
    // from the tap.
    EXPECT_EQ(cell(*list, 3)->m_title->textColor(), UIColor::rgb255(172, 169, 174));
}

// An article shows one time: the list's age of a row and the time of its article page agree when it is
// opened at once and again after the list was pulled down two hours later.
TEST_F(NewsCentreTest, TheListAndTheArticlePageShowOneTime)
{
    auto centre = openCentre();
    auto list = centre->newsCell(0);
    for (int look = 0; look < 2; ++look) {
        SCOPED_TRACE(look);
        if (look == 1) {
            // Moves the harness clock on by two hours without waiting, so the ages are worked out
            // against a later time.
            harness.clock().setNow(harness.clock().now() + 7200);
            list->downRefresh();
            settle();
        }
        auto page = list->pages()[0];
        page->moveToIndex(3);
        // Nineteen characters keep the date and time down to the second and drop the fraction,
        // which the article page does not show.
        const std::string listed = page->toStringWithFieldName("PUBDATE").value_or("").substr(0, 19);
        // Taken from the table and not made by the cell helper, because the row is tapped next and
        // has to be the one on screen.
        auto row = std::dynamic_pointer_cast<UIContentListTableViewCell>(list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0)));
        ASSERT_TRUE(row);
        const std::string age = row->m_subTime->text();
        ASSERT_TRUE(harness.tap(*row));
        afterPush();
        auto article = dynamic_cast<RMQTContentViewController*>(harness.topScreen());
        ASSERT_TRUE(article);
        const std::string shown = article->dateLabel()->text();
        EXPECT_EQ(shown, listed);
        // ageText reads times with milliseconds, so the fraction missing from the label is put
        // back before the ages are compared.
        EXPECT_EQ(RMQTNewsCellView::ageText(shown + ".000", harness.clock().now()), age) << shown;
        harness.screenshot(look == 0 ? "info-news-article-first" : "info-news-article-two-hours-later");
        app->navigationController()->popViewControllerAnimated(false);
        harness.runUntilIdle();
    }
}

TEST_F(NewsCentreTest, BannerSlotsWrapAndDots)
{
    const double width = UIScreen::mainScreen().bounds().size.width;
    // Each list is built after its adverts are stored, so every case needs a new one.
    auto build = [] { return RMQTNewsCellView::initWithFrame(CGRectMake(0, 0, 320, 400)); };

    setAdverts({});
    auto none = build();
    EXPECT_EQ(none->adsView()->viewWithTag(100)->frame().origin.x, 0);
    EXPECT_TRUE(none->adsView()->tapsIgnored());
    EXPECT_EQ(none->pageControl()->numberOfPages(), 0);

    ValueDictionary one;
    one.set("a", advert(true, "http://127.0.0.1/ads/a.html"));
    one.set("b", advert(false, "http://127.0.0.1/ads/b.html"));
    setAdverts(one);
    auto single = build();
    // Only the advert marked open is kept; the closed one takes up neither a slot nor a dot.
    EXPECT_EQ(single->arrayshowedAds().size(), 1u);
    EXPECT_EQ(single->adsView()->contentOffset().x, 0);
    EXPECT_EQ(single->advertInSlot(0), 0);
    EXPECT_FALSE(single->adsView()->tapsIgnored());

    ValueDictionary two;
    two.set("a", advert(true, "http://127.0.0.1/ads/a.html"));
    two.set("b", advert(true, "http://127.0.0.1/ads/b.html"));
    setAdverts(two);
    auto pair = build();
    // Two adverts start on the right-hand slot, which shows advert 0, with advert 1 waiting on the
    // left. A swipe is thus possible at once.
    EXPECT_EQ(pair->advertInSlot(0), 1);
    EXPECT_EQ(pair->advertInSlot(1), 0);
    EXPECT_EQ(pair->adsView()->contentOffset().x, width);
    // Settling on either end slot keeps the advert in view and its dot lit.
    for (int swipe = 0; swipe < 4; ++swipe) {
        double x = pair->adsView()->contentOffset().x == 0 ? width : 0;
        pair->adsView()->setContentOffset(CGPointMake(x, 0));
        // Read before the handler runs, since settling may move the strip or exchange what the
        // slots show.
        int shown = pair->advertInSlot(static_cast<int>(x / width));
        pair->scrollViewDidEndDecelerating(*pair->adsView());
        EXPECT_EQ(pair->advertInSlot(static_cast<int>(pair->adsView()->contentOffset().x / width)), shown);
        EXPECT_EQ(pair->pageControl()->currentPage(), shown);
    }

    ValueDictionary three;
    for (const char* key : { "a", "b", "c" })
        three.set(key, advert(true, std::string("http://127.0.0.1/ads/") + key + ".html"));
    setAdverts(three);
    auto many = build();
    // With three adverts the middle slot shows the current one and its neighbours lie on either
    // side, so advert 2 comes before advert 0.
    EXPECT_EQ(many->advertInSlot(0), 2);
    EXPECT_EQ(many->advertInSlot(1), 0);
    EXPECT_EQ(many->advertInSlot(2), 1);
    EXPECT_EQ(many->pageControl()->numberOfPages(), 3);
    // Forward to the last slot: it becomes the middle one showing advert 1; on to advert 2, then back round.
    std::vector<int> seen;
    for (int swipe = 0; swipe < 4; ++swipe) {
        // Every swipe ends on the last slot, and the handler then brings the strip back to the
        // middle one. Starting from advert 0 the dots therefore go 1, 2, round to 0, and 1 again.
        many->adsView()->setContentOffset(CGPointMake(many->adsView()->contentOffset().x + width, 0));
        many->scrollViewDidEndDecelerating(*many->adsView());
        EXPECT_EQ(many->adsView()->contentOffset().x, width);
        seen.push_back(many->pageControl()->currentPage());
    }
    EXPECT_EQ(seen, (std::vector<int> { 1, 2, 0, 1 }));
}

TEST_F(NewsCentreTest, AdvertTapsOpenSafeLinksOrHandOverFunds)
{
    ValueDictionary adverts;
    adverts.set("a", advert(true, "javascript:alert(1)"));
    setAdverts(adverts);
    auto centre = openCentre();
    auto list = centre->newsCell(0);
    // A javascript link is not opened; the page gets the default advert link in its place.
    list->ShowAdsWebView(RMQTNewsCellView::kBannerTag);
    harness.runUntilIdle();
    auto page = dynamic_cast<RMQTAdsWebViewController*>(harness.topScreen());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->strWapURL(), RMQTNewsCellView::defaultAdvertLink());
    EXPECT_EQ(RMQTNewsCellView::defaultAdvertLink(), "https://m.talvex.example/");

    std::vector<std::pair<int64_t, std::string>> calls;
    // The handler keeps a reference to calls, so the vector has to outlive every use of it.
    list->setCallFundTrade([&calls](int64_t action, const std::string& code) { calls.emplace_back(action, code); });
    // Fund type 0 is handed over as action 1 and type 3 as action 2; the code passes through
    // unchanged.
    struct Case {
        int64_t fundType;
        const char* code;
        int64_t action;
    } cases[] = { { 0, "110022", 1 }, { 3, "110023", 2 } };
    for (const auto& c : cases) {
        // Puts the advert straight into the list, past the configuration. The banner is covered by
        // the web page at this point, so the handler is called directly instead of being tapped.
        list->setArrayshowedAds({ advert(true, "http://127.0.0.1/x.html", true, c.fundType, c.code) });
        list->ShowAdsWebView(RMQTNewsCellView::kBannerTag);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), std::make_pair(c.action, std::string(c.code)));
    }
    // A fund advert without a code opens its link instead.
    size_t before = calls.size();
    list->setArrayshowedAds({ advert(true, "http://" + sim().address() + "/ads/news.html", true, 1, "") });
    list->ShowAdsWebView(RMQTNewsCellView::kBannerTag);
    harness.runUntilIdle();
    // The fund flag is set but the code is empty, so the handler must not have been called again.
    EXPECT_EQ(calls.size(), before);
    auto opened = dynamic_cast<RMQTAdsWebViewController*>(harness.topScreen());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->strWapURL(), "http://" + sim().address() + "/ads/news.html");
}

TEST_F(NewsCentreTest, FundAdvertLeadsIntoFundTrading)
{
    ValueDictionary adverts;
    adverts.set("fund", advert(true, "http://127.0.0.1/ads/fund.html", true, 0, "110022"));
    setAdverts(adverts);
    auto centre = openCentre();
    // A real tap on the banner, which tests the whole way from the list through the centre to the
    // trade fields of the app delegate.
    ASSERT_TRUE(harness.tap(*centre->newsCell(0)->adsView()));
    harness.wait(0.6);
    auto app = AppDelegate::shared();
    ASSERT_TRUE(app->currentTradeStock);
    EXPECT_EQ(app->currentTradeStock->code(), "110022");
    EXPECT_EQ(app->currentTradeStock->marketID(), 1);
    EXPECT_EQ(app->tradeBuySellType, 1);
    EXPECT_EQ(app->stockFundType, 1);
    // Not logged in to trading: the risk notice comes first.
    EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTTradeRiskTipsViewController");
}

TEST_F(NewsCentreTest, CentreScreenshotWithBanner)
{
    // The pictures as the advert download leaves them in Documents; an unsafe name is never read.
    std::string base = "http://" + sim().address() + "/";
    ASSERT_TRUE(KAVUIFactory::saveImageFromURL(base + SimContentServer::kNewsPicture, "adsnews.png"));
    ASSERT_TRUE(KAVUIFactory::saveImageFromURL(base + SimContentServer::kFundPicture, "adsfund.png"));
    ValueDictionary adverts;
    Value news = advert(true, base + "ads/news.html");
    // The helper fills in a fixed picture name, so the saved file's name is put in afterwards.
    news.dictionaryValue()->set("picture_link", Value(std::string("adsnews.png")));
    Value fund = advert(true, base + "ads/fund.html", true, 0, "110022");
    fund.dictionaryValue()->set("picture_link", Value(std::string("adsfund.png")));
    Value unsafe = advert(true, base + "ads/x.html");
    unsafe.dictionaryValue()->set("picture_link", Value(std::string("../adsnews.png")));
    adverts.set("a", news);
    adverts.set("b", fund);
    adverts.set("c", unsafe);
    setAdverts(adverts);
    auto centre = openCentre();
    auto list = centre->newsCell(0);
    EXPECT_EQ(list->pageControl()->numberOfPages(), 3);
    for (int i = 0; i < 3; ++i) {
        auto picture = std::dynamic_pointer_cast<UIImageView>(list->adsView()->viewWithTag(RMQTNewsCellView::kPictureTag + i));
        ASSERT_TRUE(picture && picture->image());
        // The expected picture is worked out from the advert's own name and not from its position,
        // so the check holds whatever order the dictionary gives. A name with a slash must show
        // the default picture.
        bool safe = list->arrayshowedAds()[static_cast<size_t>(i)]["picture_link"].toString().find('/') == std::string::npos;
        EXPECT_EQ(picture->image()->isNamed("defaultAd"), !safe) << i;
    }
    EXPECT_FALSE(harness.screenshot("news-centre").empty());
    ASSERT_TRUE(harness.tap(*harness.findButton("更多+")));
    harness.wait(0.2);
    EXPECT_TRUE(AppHarness::isOnScreen(*centre->moreView()->listView()));
    EXPECT_FALSE(harness.screenshot("news-centre-more").empty());
}

TEST_F(NewsCentreTest, ExitNoticeShowsForAboutASecond)
{
    auto centre = openCentre();
    centre->showExitInfo();
    harness.runUntilIdle();
    // The notice does not come up at once: it is missing straight after the call, there after 0.3
    // seconds, and gone again by 1.4 in all.
    EXPECT_FALSE(harness.findLabel("成功退出交易"));
    harness.wait(0.3);
    EXPECT_TRUE(harness.findLabel("成功退出交易"));
    harness.wait(1.1);
    EXPECT_FALSE(harness.findLabel("成功退出交易"));
}

} // namespace
