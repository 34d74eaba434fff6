#pragma once
// The app launched against the simulator, with helpers to open the information screens and wait for
// their replies.
#include "network/KAVNetwork.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "shell/ShellScreens.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

class InfoScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        settle();
        sim().clearRequests();
    }

    BrokerSimulator& sim() { return harness.simulator(); }

    // Runs until no request is in flight.
    void settle()
    {
        harness.runUntil([] { return !KAVNetwork::shareNetwork().isNetWorking(); });
        harness.runUntilIdle();
    }

    // The requests of a function received since the log was cleared.
    std::vector<SimRequest> requestsOf(int mainFunction, int subFunction) { return sim().requestsOf(SimFunction(mainFunction, subFunction)); }

    // Whether the request's body holds this text (a run of parameters in their order).
    static bool sends(const SimRequest& request, const std::string& text) { return request.rawBody.find(text) != std::string::npos; }

    template<typename Screen>
    std::shared_ptr<Screen> openRoot(const std::string& className)
    {
        auto screen = std::dynamic_pointer_cast<Screen>(ShellScreens::make(className));
        app->showCentreScreen(screen, false);
        harness.runUntilIdle();
        settle();
        return screen;
    }

    template<typename Screen>
    void push(const std::shared_ptr<Screen>& screen)
    {
        app->navigationController()->pushViewController(screen, false);
        harness.runUntilIdle();
        settle();
    }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};
