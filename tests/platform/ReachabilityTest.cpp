/*
 * Exercises the shared network status: who hears of a change, on which thread, and how a command
 * line switch sets it. A change is visible to readers at once, but observers are called from the
 * main run loop, so the first test has to turn the loop before it looks at what was heard.
 */
#include "platform/foundation/NSRunLoop.h"
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
class ReachabilityTest : public testing::Test {
protected:
    // Loop and status are process-wide, so they are reset on both sides of each test.
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll()
    {
        NSRunLoop::resetForTesting();
        Reachability::resetForTesting();
    }
    // Bound when the fixture is built, before SetUp runs, so the reset has to keep the same
    // object.
    Reachability& reachability = Reachability::shared();
};
}

TEST_F(ReachabilityTest, WifiByDefaultAndChangesReachObserversOnTheMainLoop)
{
    EXPECT_EQ(reachability.currentReachabilityStatus(), Reachability::ReachableViaWiFi);
    std::vector<Reachability::NetworkStatus> heard;
    auto channel = std::make_shared<int>(0);
    auto screen = std::make_shared<int>(0);
    reachability.addObserver(channel, [&](Reachability::NetworkStatus s) { heard.push_back(s); });
    reachability.addObserver(screen, [&](Reachability::NetworkStatus) { ADD_FAILURE() << "owner is gone"; });
    // The owner goes before the change, so its observer must be passed over.
    screen.reset();

    std::thread other([&] { reachability.setStatus(Reachability::ReachableViaWWAN); });
    other.join();
    EXPECT_TRUE(heard.empty()); // not before the main loop runs
    EXPECT_TRUE(reachability.isReachableViaWWAN());
    NSRunLoop::main().runUntil([&] { return !heard.empty(); }, 5);
    reachability.setStatus(Reachability::ReachableViaWWAN); // no change, no call
    reachability.setStatus(Reachability::NotReachable);
    NSRunLoop::main().runUntilIdle();
    EXPECT_EQ(heard, (std::vector { Reachability::ReachableViaWWAN, Reachability::NotReachable }));
    EXPECT_FALSE(reachability.isReachable());
}

TEST_F(ReachabilityTest, CommandLineSwitch)
{
    struct Case {
        const char* argument;
        std::optional<Reachability::NetworkStatus> status;
    };
    const Case cases[] = {
        { "--network=none", Reachability::NotReachable },
        { "--network=wifi", Reachability::ReachableViaWiFi },
        { "--network=cellular", Reachability::ReachableViaWWAN },
        { "--network=", std::nullopt },
        { "--network=WIFI", std::nullopt },
        { "--net=none", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reachability::parseNetworkSwitch(c.argument), c.status) << c.argument;

    const char* good[] = { "talvex", "--home=/tmp/x", "--network=cellular" };
    EXPECT_TRUE(Reachability::applyCommandLine(3, good));
    EXPECT_EQ(reachability.currentReachabilityStatus(), Reachability::ReachableViaWWAN);
    // All or nothing: the valid none comes first, yet it is not applied because lte is refused,
    // and the status stays at cellular.
    const char* bad[] = { "talvex", "--network=none", "--network=lte" };
    EXPECT_FALSE(Reachability::applyCommandLine(3, bad));
    EXPECT_EQ(reachability.currentReachabilityStatus(), Reachability::ReachableViaWWAN);
}
