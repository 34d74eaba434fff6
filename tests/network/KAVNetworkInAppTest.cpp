// The request channel inside the whole application: started without a network, then the network comes back.
#include "network/KAVNetwork.h"
#include "platform/net/Reachability.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "shell/AppDelegate.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> alertTitles()
{
    std::vector<std::string> titles;
    for (auto& alert : UIAlertView::visibleAlerts())
        titles.push_back(alert->title());
    return titles;
}

TEST(KAVNetworkInApp, AnAppStartedOfflineLogsInOnceTheNetworkIsBack)
{
    AppHarness harness;
    auto& sim = harness.simulator();
    const char* offline[] = { "talvex", "--network=none" };
    ASSERT_TRUE(Reachability::applyCommandLine(2, offline));
    auto app = harness.launchApp();

    // The splash's login goes out and fails at once: the user reads the transfer failure, not a
    // lasting "unreachable" that would stay after the network is back.
    ASSERT_TRUE(harness.runUntil([] { return !UIAlertView::visibleAlerts().empty(); }));
    harness.wait(0.5);
    EXPECT_EQ(alertTitles(), std::vector<std::string> { "网络故障,请刷新!" });
    EXPECT_EQ(sim.requestCount(), 0u);
    EXPECT_FALSE(KAVNetwork::shareNetwork().WIFIIsOn());
    EXPECT_TRUE(KAVNetwork::shareNetwork().isNetWorkingNormal());
    EXPECT_FALSE(harness.screenshot("channel-offline-start").empty());
    ASSERT_TRUE(harness.tapAlertButton("确定"));

    // The network comes back while the user is away; each return to the app tries the login again
    // (the first only re-arms it).
    Reachability::shared().setStatus(Reachability::ReachableViaWiFi);
    harness.runUntilIdle();
    EXPECT_TRUE(KAVNetwork::shareNetwork().WIFIIsOn());
    auto& application = UIApplication::sharedApplication();
    for (int i = 0; i < 2; ++i) {
        app->applicationDidBecomeActive(application);
        harness.wait(2.1);
    }
    ASSERT_TRUE(harness.waitForFirstScreen());
    ASSERT_GE(sim.requests().size(), 1u);
    EXPECT_EQ(sim.requests()[0].function, BrokerSimulator::sessionLogin);
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
}

} // namespace
