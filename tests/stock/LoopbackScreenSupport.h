#pragma once
// For screen tests against the in-process simulator: the launch at a trading afternoon, turning the loop until a chain of requests has had
// all its answers, and the request texts the screen sent, without the channel's framing.
#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "shell/AppDelegate.h"
#include "sim/BrokerSimulator.h"
#include "tests/support/AppHarness.h"

#include <memory>
#include <string>
#include <vector>

namespace loopback_test {

// 2026-01-05 (a Monday) 13:10 in Beijing: the afternoon session is under way.
constexpr double kAfternoon = 1767589800;

// Launches to the first screen at that afternoon, with the screens' refresh interval in seconds.
inline std::shared_ptr<AppDelegate> launchInTheAfternoon(AppHarness& harness, int64_t refreshSeconds)
{
    auto app = harness.launchToFirstScreen();
    harness.clock().setNow(kAfternoon);
    auto& settings = KAVUserDefoult::standerDefoult();
    settings.setInt(refreshSeconds, "auto refresh wait time wifi");
    settings.setInt(refreshSeconds, "auto refresh wait time 2g/3g/4g");
    return app;
}

// Turns the loop until no request is under way, also after the answers that ask again.
inline void settle(AppHarness& harness)
{
    for (int round = 0; round < 40; ++round) {
        harness.waitForReplies();
        harness.runUntilIdle();
        if (!KAVNetwork::shareNetwork().isNetWorking() && !AppHarness::isWorkUnderWay())
            return;
    }
}

// Each request's own text: from "tc_mfuncno" up to the common parameters the channel appends.
inline std::vector<std::string> sentTexts(AppHarness& harness)
{
    std::vector<std::string> texts;
    for (const SimRequest& r : harness.simulator().requests()) {
        size_t from = r.rawBody.find("tc_mfuncno"), to = r.rawBody.find("&softName");
        if (from != std::string::npos && to != std::string::npos && to > from)
            texts.push_back(r.rawBody.substr(from, to - from));
    }
    return texts;
}

} // namespace loopback_test
