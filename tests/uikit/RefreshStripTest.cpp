// The page-turning strips of a paged list, driven by a finger dragging the list under the manual clock:
// where each strip switches its text, where a release triggers, and how the inset holds it in view.
#include "tests/support/AppHarness.h"

#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "uikit/QXWRefreshTableFooterView.h"
#include "uikit/QXWRefreshTableHeaderView.h"

#include <gtest/gtest.h>

namespace {

// A paged list screen: forwards the scroll events to both strips, loads a page when one triggers.
class PagedList : public UIScrollViewDelegate, public QXWRefreshTableDelegate {
public:
    // Both strips update before the text is sampled, so each entry shows what the user sees after
    // that scroll step. The header goes first here and at release.
    void scrollViewDidScroll(UIScrollView& scroll) override
    {
        header->qxwRefreshScrollViewDidScroll(scroll);
        footer->qxwRefreshScrollViewDidScroll(scroll);
        // Scroll events of the spring back after release are left out, so the last entry is the
        // text shown just before the finger lifted.
        if (scroll.isDragging())
            textsWhileDragging.push_back(header->statusLabel()->text() + "|" + footer->statusLabel()->text());
    }
    void scrollViewDidEndDragging(UIScrollView& scroll, bool) override
    {
        header->qxwRefreshScrollViewDidEndDragging(scroll);
        footer->qxwRefreshScrollViewDidEndDragging(scroll);
    }
    // The position tells the strips apart: 0 comes from the header, 1 from the footer.
    void qxwRefreshTableDidTriggerRefresh(int position) override
    {
        triggered.push_back(position);
        // Set inside the callback, so a strip that asks later in the same release already sees the
        // load running.
        loading = reportsLoading;
    }
    // Both strips share one flag, so a load started by either one counts as loading for the other.
    bool qxwRefreshTableDataSourceIsLoading(UIView&) override { return loading; }
    std::optional<NSDate> qxwRefreshTableDataSourceLastUpdated(UIView&) override { return lastUpdated; }

    std::shared_ptr<QXWRefreshTableHeaderView> header;
    std::shared_ptr<QXWRefreshTableFooterView> footer;
    std::vector<int> triggered;
    std::vector<std::string> textsWhileDragging;
    bool loading { false };
    // When false, a trigger is recorded but no load appears to start, which lets a second strip
    // trigger on the same release.
    bool reportsLoading { true };
    std::optional<NSDate> lastUpdated;
};

struct ListScreen {
    // Declared first, so it is built before the window and views and destroyed after them.
    AppHarness harness;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<PagedList> list = std::make_shared<PagedList>();

    explicit ListScreen(double contentHeight = 1000)
    {
        auto screen = std::make_shared<UIViewController>();
        window = std::make_shared<UIWindow>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        scroll = std::make_shared<UIScrollView>(CGRectMake(0, 64, 320, 400));
        scroll->setBackgroundColor(UIColor::whiteColor());
        scroll->setContentSize(CGSizeMake(320, contentHeight));
        // Content of 200 in a 400-point view has nothing to scroll, and without this it could not
        // be pulled at all.
        scroll->setAlwaysBounceVertical(true);
        scroll->setDelegate(list);
        double w = 320, h = 400;
        list->header = std::make_shared<QXWRefreshTableHeaderView>(CGRectMake(0, -h, w, h));
        // Content shorter than the view puts the footer at the view's bottom edge: content 200
        // gives y 400, content 1000 gives y 1000.
        list->footer = std::make_shared<QXWRefreshTableFooterView>(CGRectMake(0, std::max(contentHeight, h), w, h));
        for (auto strip : { std::static_pointer_cast<QXWRefreshStripView>(list->header), std::static_pointer_cast<QXWRefreshStripView>(list->footer) }) {
            // The delegate has to be set before refreshLastUpdatedDate, which takes its date from
            // it.
            strip->setDelegate(list);
            scroll->addSubview(strip);
            strip->refreshLastUpdatedDate();
        }
        screen->view()->addSubview(scroll);
        harness.runUntilIdle();
    }

    // Drags the list so that it ends exactly `distance` points beyond its top (positive) or bottom
    // (negative) edge: past an edge the content follows the finger by half, and the first step only
    // starts the drag.
    void pullBeyondEdge(double distance)
    {
        if (distance < 0)
            scroll->setContentOffset(scroll->maximumContentOffset());
        // Two steps of twice the distance each: for 65 the finger moves 260, the first 130 starts
        // the drag and the second moves the content 65. A positive distance is exact only when the
        // list starts at rest at its top with no inset.
        harness.dragBy(*scroll, 0, 4 * distance, false, 2);
    }
    double offset() const { return scroll->contentOffset().y; }
};

}

TEST(QXWRefreshTableHeaderView, ReleaseAtExactly65TriggersThoughTheTextSwitchesOnlyBelowIt)
{
    struct Case {
        double pull;
        std::string textWhileDragged;
        bool triggers;
    };
    // At offset -65 the release test (at or past -65) already holds while the text test (strictly
    // past -65) does not, so 65 triggers under the normal text.
    for (const auto& c : std::vector<Case> { { 64, "下拉可翻到上一页", false }, { 65, "下拉可翻到上一页", true },
             { 66, "松开立即刷新数据", true } }) {
        SCOPED_TRACE(c.pull);
        // A new screen for each case, since a triggered one stays loading with its inset open.
        ListScreen s;
        s.pullBeyondEdge(c.pull);
        ASSERT_FALSE(s.list->textsWhileDragging.empty());
        EXPECT_EQ(s.list->textsWhileDragging.back(), c.textWhileDragged + "|上拉可翻到下一页");
        if (!c.triggers) {
            EXPECT_TRUE(s.list->triggered.empty());
            EXPECT_EQ(s.list->header->state(), QXWRefreshStripView::kNormal);
            EXPECT_EQ(s.offset(), 0);
            continue;
        }
        EXPECT_EQ(s.list->triggered, std::vector<int> { 0 });
        EXPECT_EQ(s.list->header->state(), QXWRefreshStripView::kLoading);
        EXPECT_EQ(s.list->header->statusLabel()->text(), "正在加载数据...");
        EXPECT_TRUE(s.list->header->activityView()->isAnimating());
        EXPECT_TRUE(s.list->header->arrowImage()->isHidden());
        // The strip stays in view while the page loads.
        EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsMake(60, 0, 0, 0));
        // The top inset of 60 moves the resting place from 0 to -60, so the list springs back only
        // 5 points from a pull of 65.
        EXPECT_EQ(s.offset(), -60);
    }
}

TEST(QXWRefreshTableHeaderView, WhileLoadingAPullSendsNothingAndTheInsetFollowsAtMost60)
{
    ListScreen s;
    s.pullBeyondEdge(70);
    ASSERT_EQ(s.list->triggered, std::vector<int> { 0 });
    EXPECT_FALSE(s.harness.screenshot("qxw-header-loading").empty());

    // This pull starts from the open inset at -60, not from 0, so the checks below compare the
    // inset with the actual offset instead of a fixed number.
    s.pullBeyondEdge(40);
    EXPECT_EQ(s.list->triggered, std::vector<int> { 0 });
    EXPECT_EQ(s.list->header->state(), QXWRefreshStripView::kLoading);
    EXPECT_LE(s.scroll->contentInset().top, 60);
    // An offset of -40 would give an inset of 40, and one of -80 would be capped at 60.
    EXPECT_EQ(s.scroll->contentInset().top, std::min(-s.offset(), 60.0));

    // The page is in: the inset closes, the list returns to its top and the strip to normal.
    s.list->loading = false;
    // Changed while the strip still shows the loading text, so the new wording must appear once it
    // returns to normal.
    s.list->header->setM_downRefreshNormalNoticeText("下拉可刷新");
    // Clearing the flag alone changes nothing on screen; the strips have to be told that the load
    // has finished.
    s.list->header->qxwRefreshScrollViewDataSourceDidFinishedLoading(*s.scroll);
    s.list->footer->qxwRefreshScrollViewDataSourceDidFinishedLoading(*s.scroll);
    s.harness.wait(0.3);
    EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsZero);
    EXPECT_EQ(s.offset(), 0);
    EXPECT_EQ(s.list->header->state(), QXWRefreshStripView::kNormal);
    EXPECT_EQ(s.list->header->statusLabel()->text(), "下拉可刷新");
    EXPECT_FALSE(s.list->header->activityView()->isAnimating());
    EXPECT_FALSE(s.list->header->arrowImage()->isHidden());
}

TEST(QXWRefreshTableFooterView, ReleaseTriggersOnlyBeyondContentPlus65)
{
    // Content 1000 in a 400-point view: 666 + 400 > 1065 triggers, 665 + 400 does not.
    for (double beyond : { 65.0, 66.0 }) {
        SCOPED_TRACE(beyond);
        ListScreen s;
        s.pullBeyondEdge(-beyond);
        // Comparing doubles with == is exact here, as 65 and 66 are whole numbers.
        bool triggers = beyond == 66;
        EXPECT_EQ(s.list->textsWhileDragging.back(), std::string("下拉可翻到上一页|") + (triggers ? "松开刷新数据..." : "上拉可翻到下一页"));
        if (!triggers) {
            EXPECT_TRUE(s.list->triggered.empty());
            EXPECT_EQ(s.offset(), 600);
            continue;
        }
        EXPECT_EQ(s.list->triggered, std::vector<int> { 1 });
        EXPECT_EQ(s.list->footer->statusLabel()->text(), "正在加载数据...");
        EXPECT_EQ(s.scroll->contentInset(), UIEdgeInsetsMake(0, 0, 65, 0));
        // The bottom offset is 1000 - 400 = 600, and the bottom inset of 65 moves the resting
        // place to 665. The header's inset is 60.
        EXPECT_EQ(s.offset(), 665);
        EXPECT_FALSE(s.harness.screenshot("qxw-footer-loading").empty());
    }
}

TEST(QXWRefreshTableStrips, ShortContentReleasedAt66MeetsBothTests)
{
    // Content 200 in a 400-point view: -66 <= -65 and -66 + 400 > 265. The header hears first.
    for (bool reportsLoading : { true, false }) {
        SCOPED_TRACE(reportsLoading);
        ListScreen s(200);
        // With true, the header's trigger sets the loading flag before the footer is asked, so
        // only 0 is recorded. With false the flag stays clear and the footer triggers too.
        s.list->reportsLoading = reportsLoading;
        s.pullBeyondEdge(66);
        EXPECT_EQ(s.list->triggered, (reportsLoading ? std::vector<int> { 0 } : std::vector<int> { 0, 1 }));
    }
}

TEST(QXWRefreshTableStrips, LastRefreshLineComesFromTheDelegatesDate)
{
    ListScreen s;
    EXPECT_EQ(s.list->header->lastUpdatedLabel()->text(), "");
    // With no date from the delegate, the refresh done while building the screen must store
    // nothing. This needs user defaults that hold no value for the key beforehand.
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults().stringForKey(QXWRefreshStripView::kLastRefreshKey));

    NSDate date = NSDate::date();
    s.list->lastUpdated = date;
    s.list->footer->refreshLastUpdatedDate();
    // Built with the same formatter and styles, so the check does not depend on the locale.
    std::string expected = "上次刷新: "
        + NSDateFormatter::localizedStringFromDate(date, NSDateFormatterStyle::ShortStyle, NSDateFormatterStyle::ShortStyle);
    EXPECT_EQ(s.list->footer->lastUpdatedLabel()->text(), expected);
    // The stored value is the whole label text with its prefix, not the date.
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey(QXWRefreshStripView::kLastRefreshKey), expected);
}
