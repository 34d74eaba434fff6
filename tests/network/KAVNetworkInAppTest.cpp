// The request channel inside the whole application: started without a network, then the network comes back.
#include "network/KAVNetwork.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "shell/AppDelegate.h"
#include "shell/KAVSettingViewController.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellNeighbours.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

TEST(KAVNetworkInApp, AnAppStartedOfflineLogsInOnceTheNetworkIsBack)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    const char* offline[] = { "talvex", "--network=none" };
    ASSERT_TRUE(Reachability::applyCommandLine(2, offline));
    auto app = harness.launchApp();

    // The splash's login fails at once: the user reads a transfer failure, not a lasting "unreachable" that
    // would stay after the network is back, and the splash's retry path ends on the network settings.
    ASSERT_TRUE(harness.runWithClockUntil([&] { return dynamic_cast<KAVSettingViewController*>(harness.topScreen()) != nullptr; }));
    EXPECT_EQ(sim.requestCount(), 0u);
    EXPECT_FALSE(KAVNetwork::shareNetwork().WIFIIsOn());
    EXPECT_TRUE(KAVNetwork::shareNetwork().isNetWorkingNormal());
    EXPECT_FALSE(harness.screenshot("channel-offline-start").empty());

    // The network comes back; the user leaves the network settings and the login goes through.
    Reachability::shared().setStatus(Reachability::ReachableViaWiFi);
    harness.runUntilIdle();
    EXPECT_TRUE(KAVNetwork::shareNetwork().WIFIIsOn());
    while (!UIAlertView::visibleAlerts().empty())
        ASSERT_TRUE(harness.tapAlertButton("确定"));
    app->navigationController()->popViewControllerAnimated(false);
    ASSERT_TRUE(harness.runWithClockUntil([&] {
        auto top = harness.topScreen();
        return sim.requestCount() >= 3 && top && !dynamic_cast<RMQTLoginViewControllerServices*>(top)
            && !dynamic_cast<KAVSettingViewController*>(top);
    }));
    EXPECT_EQ(sim.requests()[0].function, BrokerSimulator::sessionLogin);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

} // namespace
