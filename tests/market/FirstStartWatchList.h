#pragma once
// Waits out the first start's watch list: it fetches its default group (again after a pull, when the drawer
// the first use opened took the first request with it) and its quotes.
#include "market/RMQTZXViewController.h"
#include "network/KAVNetwork.h"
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
