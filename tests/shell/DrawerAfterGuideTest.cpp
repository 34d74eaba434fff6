// The drawer button right after the newcomer guide of a fresh installation: the watch list's first use
// opens the drawer as the guide goes, and a press of the button while it still opens, or once it is
// open, closes it; the first-use steps go on from there.
#include "platform/services/DrawerController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIButton.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNewGuideView.h"
#include "shell/RMQTNewcomerGuidViewController.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawerAfterGuide, ThePressRightAfterTheGuideClosesTheDrawerItsFirstUseOpened)
{
    // Seconds after the guide's "立即使用" at which the drawer button is pressed: while the drawer opens,
    // and once it is open.
    for (double pressAfter : { 0.1, 1.0 }) {
        SCOPED_TRACE(pressAfter);
        AppHarness harness;
        harness.setPassFirstUse(false);
        auto app = harness.launchApp();
        RMQTNewcomerGuidViewController* guide = nullptr;
        ASSERT_TRUE(harness.runWithClockUntil([&] { return (guide = dynamic_cast<RMQTNewcomerGuidViewController*>(harness.topScreen())); }));
        for (int page = 0; page < 4; ++page)
            harness.dragBy(*guide->m_scollView(), -200, 0);
        ASSERT_TRUE(harness.tap(*guide->useButton()));
        harness.runUntilIdle();
        auto drawer = app->drawerController();
        EXPECT_TRUE(drawer->isAnimating()) << "the first use opens the drawer";

        harness.wait(pressAfter);
        auto* watchList = harness.topScreen();
        ASSERT_EQ(AppHarness::className(watchList), "RMQTZXViewController");
        auto button = watchList->navigationItem().leftBarButtonItem()->customView();
        ASSERT_TRUE(harness.tap(*button));
        harness.wait(1);
        EXPECT_EQ(drawer->openSide(), DrawerSide::None);
        EXPECT_FALSE(drawer->isAnimating());
        EXPECT_EQ(drawer->centerViewController()->view()->superview()->frame().origin.x, 0);
        // The drawer's first close goes on with the watch list's first guide picture, over a new watch list.
        EXPECT_EQ(AppHarness::className(harness.topScreen()), "RMQTZXViewController");
        ASSERT_EQ(harness.findViews<RMQTNewGuideView>().size(), 1u);
        harness.screenshot(pressAfter < 0.35 ? "drawer-pressed-while-opening" : "drawer-pressed-once-open");

        // The picture points at the drawer button: the press there opens the drawer.
        ASSERT_TRUE(harness.tapAt(AppHarness::screenCentre(*harness.topScreen()->navigationItem().leftBarButtonItem()->customView())));
        harness.wait(1);
        EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
        EXPECT_FALSE(drawer->isAnimating());
        EXPECT_TRUE(harness.findViews<RMQTNewGuideView>().empty());
    }
}

} // namespace
