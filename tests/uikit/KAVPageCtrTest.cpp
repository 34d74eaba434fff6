// The page bar: its label and items after each status call, and the page turns it reports.
#include "uikit/KAVPageCtr.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

// Checks a page bar by its label, its end items and its page numbers after status calls, then by
// the callbacks it makes when pages are turned. The listener stores curPage() at the moment of
// each callback, so the recorded list shows which turns were reported and that the page had
// already changed by then. The first test runs a table of calls on a bar outside any window; the
// second puts the bar in a window so that a real tap can reach its status button.
class PageListener : public KAVPageCtrDelegate {
public:
    void pageActionFromPageCtr(KAVPageCtr& ctr) override { pages.push_back(ctr.curPage()); }
    void pagesActionStatusChange() override { ++statusTaps; }
    std::vector<int64_t> pages;
    int statusTaps { 0 };
};

// "<" for rewind, ">" for fast-forward, "" for a blank item.
std::string itemKind(const KAVPageCtr& ctr, size_t index)
{
    auto& item = ctr.bar()->items().at(index);
    if (item->isSystemItem() && item->systemItem() == UIBarButtonSystemItem::Rewind)
        return "<";
    if (item->isSystemItem() && item->systemItem() == UIBarButtonSystemItem::FastForward)
        return ">";
    // Any other item, another system item included, also reads as blank, so "" proves only that no
    // arrow is there.
    return "";
}

}

TEST(KAVPageCtr, StatusCallsSetTheLabelTheItemsAndThePages)
{
    AppHarness harness;
    auto ctr = std::make_shared<KAVPageCtr>(CGRectMake(0, 524, 320, 44));
    EXPECT_EQ(ctr->tolPage(), 99);
    EXPECT_EQ(ctr->curPage(), 0);
    EXPECT_EQ(ctr->pageLabel()->text(), "第0页");
    ASSERT_EQ(ctr->bar()->items().size(), 9u);

    // The rows run in order on one bar, so each must also undo what the row before it left.
    // Without a known total the bar allows one more page: 4 gives a total of 5, while 6 at the end
    // stays 6. With a total, the current page is clamped, so 5 of 3 becomes 3.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* label;
        const char* rewind;
        const char* forward;
        int64_t cur, tol;
    } cases[] = {
        { "first page of an open list", [&] { ctr->setStatusIsEnd(false, true, 1); }, "第1页", "", ">", 1, 2 },
        { "middle of an open list", [&] { ctr->setStatusIsEnd(false, false, 4); }, "第4页", "<", ">", 4, 5 },
        { "end of an open list", [&] { ctr->setStatusIsEnd(true, false, 6); }, "第6页", "<", "", 6, 6 },
        { "current beyond the total", [&] { ctr->setStatusWithCurpage(5, 3); }, "第3页/共3页", "<", "", 3, 3 },
        { "first of several", [&] { ctr->setStatusWithCurpage(1, 3); }, "第1页/共3页", "", ">", 1, 3 },
        { "single page", [&] { ctr->setStatusWithCurpage(1, 1); }, "第1页/共1页", "", "", 1, 1 },
        { "middle of a total", [&] { ctr->setStatusWithCurpage(2, 3); }, "第2页/共3页", "<", ">", 2, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(ctr->pageLabel()->text(), c.label);
        EXPECT_EQ(itemKind(*ctr, 0), c.rewind);
        EXPECT_EQ(itemKind(*ctr, 8), c.forward);
        EXPECT_EQ(ctr->curPage(), c.cur);
        EXPECT_EQ(ctr->tolPage(), c.tol);
    }
}

TEST(KAVPageCtr, TurningReportsOnlyWhenThereIsAPageToGoTo)
{
    AppHarness harness;
    auto window = std::make_shared<UIWindow>();
    window->setBackgroundColor(UIColor::whiteColor());
    auto ctr = std::make_shared<KAVPageCtr>(CGRectMake(0, 524, 320, 44));
    auto listener = std::make_shared<PageListener>();
    ctr->setDelegate(listener);
    window->addSubview(ctr);
    window->makeKeyAndVisible();

    ctr->setStatusWithCurpage(1, 3);
    ctr->didPre();  // page 1: nothing
    ctr->didnext();
    ctr->didnext();
    ctr->didnext();  // the last page: nothing
    ctr->didPre();
    // From page 1 the five calls give nothing, 2, 3, nothing, 2.
    EXPECT_EQ(listener->pages, (std::vector<int64_t> { 2, 3, 2 }));
    EXPECT_TRUE(!ctr->pagesEnd() && !ctr->pagesBegin());

    // The status button joins the bar on first use and reports to the delegate of the moment.
    ctr->showStatusUp(true);
    ctr->showStatusUp(false);
    EXPECT_EQ(ctr->bar()->items()[6]->customView(), ctr->statusView());
    harness.runUntilIdle();
    EXPECT_FALSE(harness.screenshot("page-bar").empty());
    harness.tap(*ctr->statusView());
    EXPECT_EQ(listener->statusTaps, 1);
}
