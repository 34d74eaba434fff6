// Pages turned by swipes and in code: the page arriving and the page leaving hear their appearance
// calls in order, the delegate hears how each swipe ended, and neighbours waiting beside the page (or
// screens whose views are merely added as subviews) hear nothing.
#include "tests/support/AppHarness.h"

#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageViewController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Drives a three-page pager by drags and by code, and checks the exact order of the events that
// follow. Pages write their appearance calls and the book, as data source and delegate, writes the
// swipe callbacks into one shared log, so the order between the two kinds is tested as well. The
// fixture wires pager, book and window, and tests drain the log after a step to compare just what
// that step caused.
class Page : public UIViewController {
public:
    Page(std::string name, Log& log) : name(std::move(name)), m_log(log) { }
    void viewDidLoad() override
    {
        // The remainder is taken before the division by 7.0, so the hue stays in 0 to 6/7: '1' is
        // 49 and gives 0, '2' gives 1/7, '3' gives 2/7.
        view()->setBackgroundColor(UIColor::colorWithHue(name[0] % 7 / 7.0, 0.3, 1));
        auto label = std::make_shared<UILabel>(CGRectMake(0, 200, 320, 40));
        label->setText("第" + name + "页");
        label->setTextAlignment(NSTextAlignmentCenter);
        view()->addSubview(label);
    }
    void viewWillAppear(bool) override { m_log.push_back(name + ".willAppear"); }
    void viewDidAppear(bool) override { m_log.push_back(name + ".didAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back(name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(name + ".didDisappear"); }
    std::string name;

private:
    // Held by reference, so the log must outlive the page.
    Log& m_log;
};

class Book : public UIPageViewControllerDataSource, public UIPageViewControllerDelegate {
public:
    explicit Book(Log& log) : m_log(log)
    {
        for (const char* name : { "1", "2", "3" })
            pages.push_back(std::make_shared<Page>(name, log));
    }
    // Compares addresses, not names, so a page the book does not hold gives -1; both neighbour
    // lookups must cope with that.
    int indexOf(UIViewController& page) const
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].get() == &page)
                return static_cast<int>(i);
        }
        return -1;
    }
    std::shared_ptr<UIViewController> viewControllerBeforeViewController(UIPageViewController&, UIViewController& page) override
    {
        int i = indexOf(page);
        // Being above 0 rules out the first page and the unknown -1 alike.
        return i > 0 ? pages[i - 1] : nullptr;
    }
    std::shared_ptr<UIViewController> viewControllerAfterViewController(UIPageViewController&, UIViewController& page) override
    {
        int i = indexOf(page);
        // The lower bound matters: for an unknown page i + 1 is 0, which would pass the size check
        // and hand back the first page.
        return i >= 0 && i + 1 < int(pages.size()) ? pages[i + 1] : nullptr;
    }
    void willTransitionToViewControllers(UIPageViewController&, const std::vector<std::shared_ptr<UIViewController>>& pending) override
    {
        m_log.push_back("willTransitionTo " + std::dynamic_pointer_cast<Page>(pending.front())->name);
    }
    void didFinishAnimating(UIPageViewController&, bool finished, const std::vector<std::shared_ptr<UIViewController>>& previous, bool completed) override
    {
        // The two flags are written separately: a drag that falls back reads "didFinish from 2
        // cancelled", finished but not completed.
        m_log.push_back(std::string("didFinish") + (finished ? "" : " unfinished") + " from " + std::dynamic_pointer_cast<Page>(previous.front())->name
            + (completed ? " completed" : " cancelled"));
    }
    std::vector<std::shared_ptr<Page>> pages;

private:
    Log& m_log;
};

struct PagesFixture : ::testing::Test {
    // Source and delegate are set before the first page, and the window is shown last, so the
    // pager is complete when page 1 first appears. That appearance is left in the log for the test
    // to take.
    PagesFixture()
    {
        pager->setDataSource(book);
        pager->setDelegate(book);
        pager->setViewControllers({ book->pages[0] }, UIPageViewControllerNavigationDirection::Forward, false);
        window->setRootViewController(pager);
        window->makeKeyAndVisible();
        harness.runUntilIdle();
    }
    // Swapping with an empty log returns the entries and clears them in one go, so the next
    // comparison starts from nothing.
    Log take()
    {
        Log out;
        out.swap(log);
        return out;
    }
    std::string shown() const { return std::dynamic_pointer_cast<Page>(pager->viewControllers().front())->name; }

    AppHarness harness;
    // Declared ahead of the book, whose initialiser passes it on; members are destroyed in
    // reverse, so it also outlives the fixture's own hold on the book.
    Log log;
    std::shared_ptr<Book> book { std::make_shared<Book>(log) };
    std::shared_ptr<UIPageViewController> pager { std::make_shared<UIPageViewController>() };
    std::shared_ptr<UIWindow> window { std::make_shared<UIWindow>() };
};

TEST_F(PagesFixture, SwipesTurnPagesWithAppearanceCallsInOrder)
{
    EXPECT_EQ(take(), (Log { "1.willAppear", "1.didAppear" })) << "the neighbour waiting beside the page hears nothing";
    // Its view is loaded ahead of any swipe, yet loading alone must not count as appearing.
    EXPECT_TRUE(book->pages[1]->isViewLoaded());

    auto& scroll = *pager->scrollView();
    harness.dragBy(scroll, -200, 0);
    EXPECT_EQ(shown(), "2");
    EXPECT_EQ(take(), (Log { "willTransitionTo 2", "2.willAppear", "1.willDisappear", "1.didDisappear", "2.didAppear", "didFinish from 1 completed" }));
    // Parentage follows the turn: the arriving page belongs to the pager and the one that left has
    // no parent.
    EXPECT_EQ(book->pages[1]->parentViewController(), pager.get());
    EXPECT_EQ(book->pages[0]->parentViewController(), nullptr);

    // A short drag let go at rest falls back to the page it started from.
    harness.dragBy(scroll, -60, 0, false);
    EXPECT_EQ(shown(), "2");
    // Page 3 had begun to appear, so it gets both disappear calls without ever a didAppear, and
    // page 2 is told that it appears again.
    EXPECT_EQ(take(), (Log { "willTransitionTo 3", "3.willAppear", "2.willDisappear", "3.willDisappear", "3.didDisappear", "2.willAppear",
                         "2.didAppear", "didFinish from 2 cancelled" }));
    EXPECT_FALSE(pager->isTransitioning());

    // The first drag turns 2 back to 1; the second finds no page before 1 and must add nothing to
    // the log.
    harness.dragBy(scroll, 200, 0);
    harness.dragBy(scroll, 200, 0);
    EXPECT_EQ(shown(), "1") << "there is no page before the first";
    EXPECT_EQ(take(), (Log { "willTransitionTo 1", "1.willAppear", "2.willDisappear", "2.didDisappear", "1.didAppear", "didFinish from 2 completed" }));
    EXPECT_NEAR(AppHarness::screenCentre(*book->pages[0]->view()).x, 160, 0.5);
}

TEST_F(PagesFixture, PagesSetInCodeSlideInWithoutTellingTheDelegate)
{
    take();
    bool done = false;
    pager->setViewControllers({ book->pages[2] }, UIPageViewControllerNavigationDirection::Forward, true, [&](bool finished) { done = finished; });
    // Read before any time passes, so just the opening calls are there. Here the leaving page
    // hears first, unlike in a swipe, and page 2 is skipped in silence.
    EXPECT_EQ(take(), (Log { "1.willDisappear", "3.willAppear" }));
    EXPECT_TRUE(pager->isTransitioning());
    harness.wait(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(take(), (Log { "1.didDisappear", "3.didAppear" }));
    EXPECT_EQ(shown(), "3");
    EXPECT_NEAR(AppHarness::screenCentre(*book->pages[2]->view()).x, 160, 0.5);
    ASSERT_FALSE(harness.screenshot("page-three").empty());

    pager->setViewControllers({ book->pages[0] }, UIPageViewControllerNavigationDirection::Reverse, false);
    // Without animation all four calls have arrived by the time the setter returns, so no wait is
    // needed.
    EXPECT_EQ(take(), (Log { "3.willDisappear", "1.willAppear", "3.didDisappear", "1.didAppear" }));
    EXPECT_TRUE(harness.findLabel("第1页"));
    EXPECT_FALSE(harness.findLabel("第3页"));

    // A screen whose view is merely added as a subview is no child and hears nothing, coming or going.
    Log alone;
    // Given a log of its own, so a stray call to it cannot be confused with the pager's pages.
    auto loner = std::make_shared<Page>("loner", alone);
    book->pages[0]->view()->addSubview(loner->view());
    harness.runUntilIdle();
    loner->view()->removeFromSuperview();
    window->setHidden(true);
    EXPECT_TRUE(alone.empty());
    // Hiding the window makes the shown page disappear, though it remains the pager's current
    // page.
    EXPECT_EQ(take(), (Log { "1.willDisappear", "1.didDisappear" }));
}

}
