// Both pledge forms as the user sees them: filled in, with a pull-down open and with the "完成" key over
// the number pad; each picture is written for a person to look at.
#include "tests/pledge/PledgeFixture.h"

#include "uikit/KAVKeyboardDoneKey.h"
#include "trade/StockTrade/NewShareFormParts.h"

namespace {

using PledgeScreenshotTest = PledgeFixture;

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
    sim().pledge().setContracts({ { "HT2001", "JH2001", stock.code, "乙股", "1", "F003", "60", "20260102", "20260303", 200, 1500, 7.2, true },
        { "HT2002", "JH2002", stock.code, "乙股", "1", "F003", "30", "20260105", "20260204", 100, 800, 7.2, true } });
    auto screen = openAddPledge();
    ASSERT_EQ(screen->valueLabel(1004)->text(), " " + std::to_string(stock.enable));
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

}
