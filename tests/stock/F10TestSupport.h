#pragma once
// What the F10 page tests share: the simulator's company-data replies decoded as a page receives them, the
// first stock of the universe that fits a test, and a plain screen to show a page on for a screenshot.
#include "network/RMQTTCRS.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"
#include "shell/AppDelegate.h"
#include "shell/RMQTNavigationController.h"
#include "sim/SimCompanyData.h"
#include "sim/SimMarketUniverse.h"
#include "tests/support/AppHarness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace F10TestSupport {

inline std::string firstStock(const SimMarketUniverse& universe, const std::function<bool(const std::string&)>& test)
{
    for (auto& instrument : universe.instruments())
        if (test(instrument.code))
            return instrument.code;
    return {};
}

// The reply of function 504/sub for the stock, as the detail screen asks it (lists: page 1 of 4 rows).
inline std::vector<std::shared_ptr<RMQTTCRS>> reply(const SimCompanyData& data, int sub, const std::string& code)
{
    SimRequest request;
    request.function = { 504, sub };
    request.parameters.append("code", code);
    request.parameters.append("curpage", "1");
    request.parameters.append("pagerows", "4");
    using Kind = SimCompanyData::Kind;
    SimReply answer = sub == 51 ? data.itemList(request, Kind::News)
                    : sub == 49 ? data.itemList(request, Kind::Announcement)
                    : sub == 69 ? data.itemList(request, Kind::Report)
                                : data.companyTable(request);
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(answer.body());
}

// A white scrolling area on a screen pushed on the app's stack, for a page to be shown on.
inline std::shared_ptr<UIScrollView> stage(AppHarness& harness, AppDelegate& app)
{
    auto screen = std::make_shared<UIViewController>();
    screen->setTitle("F10");
    app.navigationController()->pushViewController(screen, false);
    harness.runUntilIdle();
    auto scroller = std::make_shared<UIScrollView>(screen->view()->bounds());
    scroller->setBackgroundColor(UIColor::whiteColor());
    screen->view()->addSubview(scroller);
    return scroller;
}

}
