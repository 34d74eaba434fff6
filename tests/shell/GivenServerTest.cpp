// A run given a server address (talvex --server) where nothing answers at first: the login fails onto the
// network settings. The address stays the one of the server entry chosen when the run started: choosing
// that entry again, or going back while it is chosen, logs in once the server answers, whatever it did
// while the settings were open; the other entries keep their own addresses.
#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISegmentedControl.h"
#include "shell/AppDelegate.h"
#include "shell/KAVServerChoice.h"
#include "shell/KAVSettingViewController.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kPreselected = 4; // 电信2: the entry a fresh home stores
constexpr int kOther = 0;       // 移动1

class GivenServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The app is given a free port where the simulator is not there yet; the port stays taken (and
        // refuses) until the simulator comes up there, so no other program can answer on it meanwhile.
        sim.content().startupAdvertOpen = false;
        nobody.emplace(LoopbackServer::Kind::Refusing);
        given = nobody->address();
        port = std::stoi(given.substr(given.rfind(':') + 1));
        harness.setServerAddress(given);
        app = harness.launchApp();
        ASSERT_TRUE(loginFailedOntoSettings());
    }
    void TearDown() override { KAVNetwork::resetForTesting(); }

    // The simulator comes up at the given address.
    void serverComesUp()
    {
        nobody.reset();
        ASSERT_TRUE(sim.start(port));
        ASSERT_EQ(sim.address(), given);
    }
    KAVSettingViewController* settingsPage() { return dynamic_cast<KAVSettingViewController*>(harness.topScreen()); }
    size_t settingsPages() const
    {
        size_t n = 0;
        for (auto& screen : app->navigationController()->viewControllers())
            n += dynamic_cast<KAVSettingViewController*>(screen.get()) ? 1 : 0;
        return n;
    }
    // The login failure as the user sees it: the alert over the one network settings page.
    bool loginFailedOntoSettings()
    {
        if (!harness.runWithClockUntil([&] { return !UIAlertView::visibleAlerts().empty() && settingsPage(); }))
            return false;
        // Past the push's animation and any retry that could still come.
        harness.runWithClockUntil([] { return false; }, 3);
        auto alert = harness.alertTexts();
        EXPECT_TRUE(alert && alert->title == "登录失败！" && alert->message == "您的网络连接不成功！请尝试手动选择接入点或者退出！");
        EXPECT_EQ(settingsPages(), 1u);
        return settingsPage() && harness.tapAlertButton("确定");
    }
    // A tap on a server segment of the page on top.
    void tapServer(int index)
    {
        auto& control = *settingsPage()->serverName();
        CGPoint centre = AppHarness::screenCentre(control);
        const double width = control.bounds().size.width / 6;
        ASSERT_TRUE(harness.tapAt(CGPointMake(centre.x - 3 * width + (index + 0.5) * width, centre.y)));
        EXPECT_EQ(control.selectedSegmentIndex(), index);
    }
    void tapBack()
    {
        auto back = settingsPage()->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(back && back->customView());
        ASSERT_TRUE(harness.tap(*back->customView()));
    }
    bool loggedIn()
    {
        return harness.runWithClockUntil([&] { return AppHarness::className(harness.topScreen()) == "RMQTNewcomerGuidViewController"; });
    }
    std::vector<std::string> functionsSent()
    {
        std::vector<std::string> sent;
        for (auto& request : sim.requests())
            sent.push_back(std::to_string(request.function.mainFunction) + "/" + std::to_string(request.function.subFunction));
        return sent;
    }

    AppHarness harness;
    // The server given to the app, on loopback, and what holds its port while it is not up.
    BrokerSimulator sim;
    std::optional<LoopbackServer> nobody;
    std::shared_ptr<AppDelegate> app;
    int port { 0 };
    std::string given;
};

TEST_F(GivenServerTest, ThePreselectedEntryChosenAgainLogsInOnceTheServerAnswers)
{
    ASSERT_EQ(settingsPage()->serverName()->selectedSegmentIndex(), kPreselected);
    harness.screenshot("shell-given-server-login-failed");

    // Another entry is its own server: chosen, the login goes there and fails again.
    tapServer(kOther);
    const std::string other = KAVNetwork::shareNetwork().ETCAddress();
    EXPECT_EQ(other, KAVUserDefoult::standerDefoult().getDictionaryForKey(KAVServerChoice::kAllServerKey)->get(KAVSettingViewController::serverNames()[kOther]).toString());
    EXPECT_NE(other, given);
    tapBack();
    ASSERT_TRUE(loginFailedOntoSettings());
    EXPECT_EQ(settingsPage()->serverName()->selectedSegmentIndex(), kOther);

    // The server comes up, goes down and comes up again while the settings are open.
    serverComesUp();
    sim.stop();
    ASSERT_TRUE(sim.start(port));
    EXPECT_TRUE(sim.requests().empty());

    // The preselected entry again is the address the run was given: back, the login reaches the server.
    tapServer(kPreselected);
    EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), given);
    tapBack();
    ASSERT_TRUE(loggedIn()) << ::testing::PrintToString(functionsSent());
    EXPECT_TRUE(UIAlertView::visibleAlerts().empty());
    const auto sent = functionsSent();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sent.begin(), sent.begin() + 3), (std::vector<std::string> { "100/1", "800/1", "100/2" }));
    EXPECT_EQ(settingsPages(), 0u);
    // Past the guide's slide in.
    harness.wait(1);
    harness.screenshot("shell-given-server-logged-in");
}

TEST_F(GivenServerTest, GoingBackOnThePreselectedEntryTriesTheGivenAddressAgain)
{
    // Still down: back fails again onto one settings page, nothing stuck.
    tapBack();
    ASSERT_TRUE(loginFailedOntoSettings());
    EXPECT_EQ(settingsPage()->serverName()->selectedSegmentIndex(), kPreselected);

    // Chosen away and back again before leaving: still the given address.
    tapServer(kOther);
    tapServer(kPreselected);
    EXPECT_EQ(KAVNetwork::shareNetwork().ETCAddress(), given);

    // The server comes up, and the user only goes back.
    serverComesUp();
    tapBack();
    ASSERT_TRUE(loggedIn()) << ::testing::PrintToString(functionsSent());
    ASSERT_FALSE(functionsSent().empty());
    EXPECT_EQ(functionsSent().front(), "100/1");
    EXPECT_EQ(KAVUserDefoult::standerDefoult().getStringForKey(KAVServerChoice::kServerNameKey), KAVSettingViewController::serverNames()[kPreselected]);
}

}
