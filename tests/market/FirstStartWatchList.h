#pragma once
// Waits out the first start's watch list: it fetches its default group (again after a pull, when the drawer
// the first use opened took the first request with it) and its quotes.
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "shell/AppDelegate.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

inline ::testing::AssertionResult firstStartWatchListSettled(AppHarness& harness)
{
    auto* watchList = dynamic_cast<RMQTZXViewController*>(harness.topScreen());
    if (!watchList)
        return ::testing::AssertionFailure() << "the first screen is not the watch list";
    if (!harness.waitForReplies())
        return ::testing::AssertionFailure() << "the first requests never ended";
    if (watchList->downloadPending())
        watchList->downRefresh();
    if (!harness.runUntil([&] { return !watchList->downloadPending() && !KAVNetwork::shareNetwork().isNetWorking() && !AppHarness::isWorkUnderWay(); }))
        return ::testing::AssertionFailure() << "the default group was never downloaded";
    return ::testing::AssertionSuccess();
}

// A launched app whose first screen is the watch list.
class WatchListScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchApp();
        ASSERT_TRUE(app);
    }
    // The first screen, refreshed by a pull: the drawer the first use opened took the first request with it.
    bool firstScreen()
    {
        if (!harness.waitForFirstScreen() || !watchList())
            return false;
        watchList()->downRefresh();
        return true;
    }
    KAVUserDefoult& settings() { return KAVUserDefoult::standerDefoult(); }
    RMQTZXViewController* watchList() { return dynamic_cast<RMQTZXViewController*>(harness.topScreen()); }
    // Until the list shows that many rows and no quote request is in flight (a later reply rebuilds the
    // row views, so a test holds on to a row only once the list is quiet).
    bool waitForRows(int rows)
    {
        return harness.runUntil([&] {
            return watchList() && watchList()->tableView()->rows() == rows && !KAVNetwork::shareNetwork().isNetWorking();
        });
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};
