// The pledge screens as the user sees them: both forms filled in, with a pull-down open and with the "完成"
// key over the number pad; the home on each page and with its drop-down open; a dated query and the
// eligible-stock query with its key. Each picture is written for a person to look at.
#include "tests/pledge/PledgeFixture.h"

#include "trade/Drossmere/RMQTFinanceCancelViewController.h"
#include "trade/Drossmere/RMQTPrepaymentViewController.h"
#include "trade/Drossmere/RMQTZUVMoreView.h"
#include "trade/kit/NewShareFormParts.h"
#include "uikit/KAVKeyboardDoneKey.h"

namespace {

using PledgeScreenshotTest = PledgeFixture;

// Each state is asserted before its picture is taken, so a form that did not get there fails the
// test instead of only leaving a wrong image to be noticed by eye.
TEST_F(PledgeScreenshotTest, InitialPledgeFilledWithPickerAndDoneKey)
{
    auto screen = openReadyFinance();
    fillForm(*screen, held("0").code, "300", "1000");
    ASSERT_FALSE(screen->valueLabel(1015)->text().empty());
    harness.screenshot("pledge-finance-filled");

    harness.tap(*screen->dateButton());
    harness.wait(0.5);
    auto panel = screen->pullDownPanel(3);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(AppHarness::isOnScreen(*panel));
    EXPECT_EQ(screen->listPicker(3)->numberOfRowsInComponent(0), static_cast<int>(screen->dates().size()));
    harness.screenshot("pledge-finance-term-picker");
    // The tag is the panel number times 1000 plus 39: panel 3 gives 3039 here, and the contract
    // panel of the next test, number 1, gives 1039.
    harness.tap(*harness.findViewWithTag(3 * 1000 + 39));
    harness.wait(0.5);

    harness.tap(*screen->quantityField());
    harness.wait(0.3);
    ASSERT_TRUE(screen->keys()->doneKey());
    EXPECT_TRUE(screen->keys()->doneKey()->isShown());
    harness.screenshot("pledge-finance-done-key");
    tapDone();
}

TEST_F(PledgeScreenshotTest, AdditionalPledgeFilledWithPickerAndDoneKey)
{
    const auto stock = held("1");
    // Two contracts on one stock give the contract pull-down a choice. Their dates agree with
    // their terms: 60 days from 20260102 is 20260303, and 30 days from 20260105 is 20260204. They
    // are set before the form opens, because the test enters nothing itself before the first
    // picture.
    sim().pledge().setContracts({ { "HT2001", "JH2001", stock.code, "乙股", "1", "F003", "60", "20260102", "20260303", 200, 1500, 7.2, true },
        { "HT2002", "JH2002", stock.code, "乙股", "1", "F003", "30", "20260105", "20260204", 100, 800, 7.2, true } });
    auto screen = openAddPledge();
    // The label puts a space before the number, so 500 sellable shares read as " 500". The
    // expected figure is taken from the simulator's book at run time and follows its holdings.
    ASSERT_EQ(screen->valueLabel(1004)->text(), " " + std::to_string(sim().tradeBook().sellable(false, stock.code)));
    harness.screenshot("pledge-add-filled");

    harness.tap(*screen->contractButton());
    harness.wait(0.5);
    auto panel = screen->pullDownPanel(1);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(AppHarness::isOnScreen(*panel));
    harness.screenshot("pledge-add-contract-picker");
    harness.tap(*harness.findViewWithTag(1000 + 39));
    harness.wait(0.5);

    harness.tap(*screen->quantityField());
    harness.wait(0.3);
    ASSERT_TRUE(screen->keys()->doneKey());
    EXPECT_TRUE(screen->keys()->doneKey()->isShown());
    harness.screenshot("pledge-add-done-key");
    tapDone();
    EXPECT_FALSE(UIKeyboard::shared().isVisible());
}

TEST_F(PledgeScreenshotTest, HomeOnEachPageAndWithItsDropDown)
{
    seedContracts({ held("0"), held("1") });
    auto home = openHome();
    harness.screenshot("pledge-home-finance");
    // The empty first entry keeps the index equal to the page number, so page 1 takes
    // "pledge-home-cancel"; the page shown on opening has its picture already.
    const char* const names[] = { "", "pledge-home-cancel", "pledge-home-prepayment", "pledge-home-queries" };
    for (int page = 1; page <= 3; ++page) {
        tapTitle(*home, page);
        EXPECT_TRUE(takeAlerts().empty());
        harness.screenshot(names[page]);
    }
    // One row for each of the two contracts seeded above.
    ASSERT_EQ(home->financeCancel()->tableView()->rows(), 2);
    // The last query row and the cancel button lie inside the screen.
    auto& table = *home->queryTableView();
    EXPECT_TRUE(AppHarness::isOnScreen(*table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(7, 0))));
    EXPECT_TRUE(AppHarness::isOnScreen(*home->financeCancel()->cancelButton()));

    tapTitle(*home, 4);
    harness.screenshot("pledge-home-more");
    for (auto& title : home->moreView()->buttonTitles())
        EXPECT_TRUE(AppHarness::isOnScreen(*harness.findButton(title))) << title;
}

TEST_F(PledgeScreenshotTest, DatedQueryAndEligibleStocksWithTheDoneKey)
{
    const auto sz = held("0");
    seedContracts({ sz });
    auto dated = openQuery(5, 1);
    // Type 5 is a dated query, which sends nothing until this button is tapped; without the tap
    // there would be no row to assert or picture.
    harness.tap(*dated->queryButton());
    settle();
    ASSERT_EQ(dated->gridRows().size(), 1u);
    EXPECT_TRUE(AppHarness::isOnScreen(*dated->queryButton()));
    EXPECT_TRUE(AppHarness::isOnScreen(*dated->stopButton()));
    harness.screenshot("pledge-query-dated");
    harness.tap(*dated->startButton());
    harness.wait(0.5);
    harness.screenshot("pledge-query-date-panel");
    harness.tapAlertButton("取 消");
    // The first tap may already have put the panel away, so the button is looked up again and
    // tapped only if found.
    if (auto cancel = harness.findButton("取 消"))
        harness.tap(*cancel);
    settle();
    stack()->popViewControllerAnimated(false);
    settle();

    auto eligible = openQuery(2, 0);
    harness.tap(*eligible->stockCodeField());
    harness.wait(0.3);
    // Only three digits are typed, so the first picture shows an unfinished code. The request goes
    // out when the key is tapped, so the second picture shows the list after it.
    harness.typeText(sz.code.substr(0, 3));
    harness.screenshot("pledge-query-eligible-done-key");
    tapDone();
    harness.screenshot("pledge-query-eligible");
}

}
