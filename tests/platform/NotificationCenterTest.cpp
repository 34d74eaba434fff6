/*
 * Drives the shared notification center through posting, filtering, owner lifetime and removal. An
 * observer is registered with an owner, a name and optionally a sender, and a post runs the
 * matching handlers before it returns, so the tests can compare the outcome right after it. An
 * observer stops hearing posts when it is removed or when its owner is gone.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class NotificationCenterTest : public testing::Test {
protected:
    void SetUp() override { NSNotificationCenter::resetForTesting(); }
    void TearDown() override { NSNotificationCenter::resetForTesting(); }
    // Bound before SetUp runs, so resetForTesting must empty the center in place; replacing the
    // object would leave this reference dangling.
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
};
}

TEST_F(NotificationCenterTest, ObserversHearTheirNameAndSenderUntilTheirOwnerGoes)
{
    std::vector<std::string> heard;
    auto screen = std::make_shared<int>(1);
    auto app = std::make_shared<int>(2);
    auto sender = std::make_shared<int>(3);
    center.addObserver(screen, "Notification_Checked", [&](const NSNotification& n) {
        heard.push_back("screen " + *n.userInfo.stringForKey("no") + (n.userInfo.boolForKey("check") ? "+" : "-"));
    });
    center.addObserver(app, "UIApplicationDidEnterBackgroundNotification",
        [&](const NSNotification&) { heard.push_back("app background"); }, sender.get());
    // An empty name matches all names, and without a sender there is no filter on it, so this
    // handler hears all four posts.
    center.addObserver(app, "", [&](const NSNotification& n) { heard.push_back("app any " + n.name); });

    center.postNotificationName("Notification_Checked", nullptr, { { "no", "1001" }, { "check", true } });
    center.postNotificationName("UIApplicationDidEnterBackgroundNotification"); // another sender: filtered
    center.postNotificationName("UIApplicationDidEnterBackgroundNotification", sender);
    // Drops the last reference to the owner, which ends its observer without a removeObserver
    // call. This works only because the center does not keep the owner alive. The "1002" post then
    // reaches "app any" alone, and two observers remain.
    screen.reset();
    center.postNotificationName("Notification_Checked", nullptr, { { "no", "1002" }, { "check", false } });
    EXPECT_EQ(heard, (std::vector<std::string> { "screen 1001+", "app any Notification_Checked",
                         "app any UIApplicationDidEnterBackgroundNotification", "app background",
                         "app any UIApplicationDidEnterBackgroundNotification", "app any Notification_Checked" }));
    EXPECT_EQ(center.observerCount(), 2u);
}

TEST_F(NotificationCenterTest, RemovalByIdOwnerAndNameAlsoFromInsideAHandler)
{
    int a = 0, b = 0, c = 0;
    auto owner = std::make_shared<int>(0);
    auto other = std::make_shared<int>(0);
    auto id = center.addObserver(owner, "x", [&](const NSNotification&) { ++a; });
    center.addObserver(owner, "y", [&](const NSNotification&) { ++b; });
    center.addObserver(other, "x", [&](const NSNotification&) {
        ++c;
        center.removeObserver(other); // removes itself mid-post
        center.removeObserver(owner, "y");
    });
    // The first post runs both "x" handlers, and the second of them removes itself and the "y"
    // observer. The next post therefore reaches only the first handler, giving a = 2 and c = 1,
    // and the post of "y" finds nobody, so b stays 0.
    center.postNotificationName("x");
    center.postNotificationName("x");
    center.postNotificationName("y");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(b, 0);
    // The last observer left goes by its id, so the final post leaves a at 2.
    center.removeObserver(id);
    center.postNotificationName("x");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(center.observerCount(), 0u);
}
