// The pledge home against the simulator: its title bar's states (the form's rights check at the first
// showing of "融资", its funder list later; the lists asked at every showing; "更多＋" opening and closing
// without a request, also by a tap below its buttons), the query list's rows and what they open, the
// drop-down's screens, the grids scrolled back when the home is left, and the number pad going down with
// the form left.
#include "tests/pledge/PledgeFixture.h"

#include "trade/Drossmere/RMQTFinanceCancelViewController.h"
#include "trade/Drossmere/RMQTPrepaymentViewController.h"
#include "trade/Drossmere/RMQTZUVMoreView.h"
#include "trade/StockTrade/RMQTNewStockCancelViewController.h"

namespace {

using PledgeHomeTest = PledgeFixture;

TEST_F(PledgeHomeTest, TitleBarShowsEachPageWithItsRequests)
{
    auto home = openHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(home->navigationItem().title(), "Pelvane");
    EXPECT_EQ(home->frontView(), home->finance()->view());
    EXPECT_EQ(highlightedTitle(*home), 0);
    // The first showing of "融资" runs the rights check, then the funders.
    EXPECT_EQ(subs(takeRequests()), (std::vector<int> { 400, 411 }));
    EXPECT_FALSE(home->firstEnter());

    struct Step {
        int title;
        std::vector<int> sent;
    };
    // Each list asks at every showing; "融资" later asks for its funders only; "查询" asks nothing.
    const Step steps[] = { { 1, { 408 } }, { 2, { 406 } }, { 0, { 411 } }, { 3, {} }, { 1, { 408 } }, { 0, { 411 } } };
    for (auto& step : steps) {
        SCOPED_TRACE(step.title);
        tapTitle(*home, step.title);
        EXPECT_EQ(subs(takeRequests()), step.sent);
        EXPECT_EQ(home->lastPageIndex(), step.title);
        EXPECT_EQ(highlightedTitle(*home), step.title);
        const std::shared_ptr<UIView> front = step.title == 0 ? home->finance()->view()
            : step.title == 1                                   ? home->financeCancel()->view()
            : step.title == 2                                   ? home->prepayment()->view()
                                                                : std::static_pointer_cast<UIView>(home->queryTableView());
        EXPECT_EQ(home->frontView(), front);
        dismissAlerts();
    }
}

TEST_F(PledgeHomeTest, MoreOpensAndClosesWithoutRequests)
{
    auto home = openHome();
    tapTitle(*home, 2);
    takeRequests();
    dismissAlerts();

    // Opened: the three buttons over the page; closed by a second "更多＋": the page again, its title lit.
    tapTitle(*home, 4);
    EXPECT_TRUE(home->selectedMore());
    EXPECT_EQ(home->frontView(), home->moreView());
    EXPECT_EQ(home->moreView()->buttonTitles(), (std::vector<std::string> { "新股申购", "新股撤单", "补充质押" }));
    for (auto& title : home->moreView()->buttonTitles())
        EXPECT_TRUE(harness.findButton(title) && AppHarness::isOnScreen(*harness.findButton(title))) << title;
    EXPECT_EQ(home->lastPageIndex(), 2);
    tapTitle(*home, 4);
    EXPECT_FALSE(home->selectedMore());
    EXPECT_EQ(home->frontView(), home->prepayment()->view());
    EXPECT_EQ(highlightedTitle(*home), 2);

    // Opened again and closed by a tap below the buttons.
    tapTitle(*home, 4);
    EXPECT_EQ(home->frontView(), home->moreView());
    const CGRect strip = home->moreView()->listView()->frame();
    harness.tapAt(CGPointMake(AppHarness::screenCentre(*home->moreView()->listView()).x, AppHarness::screenCentre(*home->moreView()->listView()).y + strip.size.height + 100));
    settle();
    EXPECT_FALSE(home->selectedMore());
    EXPECT_EQ(home->frontView(), home->prepayment()->view());
    EXPECT_EQ(highlightedTitle(*home), 2);
    EXPECT_TRUE(takeRequests().empty());

    // And once more: "更多＋" after closing opens it (not closes).
    tapTitle(*home, 4);
    EXPECT_TRUE(home->selectedMore());
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(PledgeHomeTest, DropDownOpensItsThreeScreens)
{
    auto home = openHome();
    takeRequests();
    struct Case {
        const char* button;
        const char* title;
        int sub;
    };
    const Case cases[] = { { "新股申购", "当日新股", 902 }, { "新股撤单", "新股撤单", 15 }, { "补充质押", "补充质押", 406 } };
    for (auto& c : cases) {
        SCOPED_TRACE(c.button);
        tapTitle(*home, 4);
        harness.tap(*harness.findButton(c.button));
        settle();
        auto* top = harness.topScreen();
        ASSERT_NE(top, home.get());
        EXPECT_EQ(top->navigationItem().title(), c.title);
        auto sent = subs(takeRequests());
        EXPECT_NE(std::find(sent.begin(), sent.end(), c.sub), sent.end());
        if (c.sub == 15)
            EXPECT_TRUE(dynamic_cast<RMQTNewStockCancelViewController*>(top));
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        settle();
        // The drop-down stayed open behind the screen.
        EXPECT_EQ(home->frontView(), home->moreView());
        tapTitle(*home, 4);
        takeRequests();
    }
}

TEST_F(PledgeHomeTest, QueryRowsOpenTheirTypeAndStatus)
{
    auto home = openHome();
    tapTitle(*home, 3);
    takeRequests();
    auto& table = *home->queryTableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 8);
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        harness.tap(*table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        settle();
        auto* query = dynamic_cast<RMQTZUVQueryViewController*>(harness.topScreen());
        ASSERT_TRUE(query);
        EXPECT_EQ(query->type(), row);
        EXPECT_EQ(query->status(), row == 1 || row == 5 ? 1 : 0);
        EXPECT_EQ(query->navigationItem().title(), RMQTDrossmereViewController::queryTitles()[static_cast<size_t>(row)]);
        // The dated ones wait for "查询"; the others asked at once.
        EXPECT_EQ(takeRequests().empty(), query->status() == 1);
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PledgeHomeTest, LeavingScrollsTheGridsBack)
{
    seedContracts({ held("0") });
    auto home = openHome();
    tapTitle(*home, 2);
    tapTitle(*home, 1);
    for (auto* grid : { home->financeCancel()->tableView().get(), home->prepayment()->tableView().get() }) {
        ASSERT_EQ(grid->rows(), 1);
        grid->dataTableView()->setContentOffset(CGPointMake(200, 0));
    }
    auto query = openQuery(0, 0);
    for (auto* grid : { home->financeCancel()->tableView().get(), home->prepayment()->tableView().get() })
        EXPECT_EQ(grid->dataTableView()->contentOffset().x, 0);
}

// The number pad belongs to the form it types for: another title (a list, or the drop-down over the
// form) takes it down, before that page asks for its data.
TEST_F(PledgeHomeTest, TheNumberPadGoesDownWhenTheFormIsLeft)
{
    auto home = openHome();
    dismissAlerts();
    for (int next : { 1, 4 }) {
        SCOPED_TRACE(next);
        tapTitle(*home, 0);
        dismissAlerts();
        typeInto(*home->finance()->codeField(), "60");
        harness.wait(0.3);
        ASSERT_TRUE(UIKeyboard::shared().showsNumberPad());
        takeRequests();
        tapTitle(*home, next);
        harness.wait(0.5);
        EXPECT_FALSE(UIKeyboard::shared().isVisible());
        EXPECT_FALSE(home->finance()->codeField()->isFirstResponder());
        EXPECT_NE(home->frontView(), home->finance()->view());
        // The pad going down sends the typed code's lookup (500/4); a list's request right after replaces it,
        // as the channel keeps one request under way, so the lookup may or may not have reached the simulator,
        // before or after the list's. What counts: the list asks, and nothing else does.
        auto sent = subs(takeRequests());
        std::erase(sent, 4);
        EXPECT_EQ(sent, next == 1 ? std::vector<int> { 408 } : std::vector<int> {});
        if (next == 4)
            tapTitle(*home, 4);
        dismissAlerts();
    }
}

}
