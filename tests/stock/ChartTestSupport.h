#pragma once
// Record sets written as the server writes them, numbers in wire form, and screenshots of hosted views
// for the older chart views' tests.
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "platform/graphics/CGContext.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIView.h"
#include "sim/RecordSetWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace chart_test {

constexpr int64_t kText = 101;
constexpr int64_t kInt = 4;
constexpr int64_t kFixed = 102;
constexpr int64_t kMissing = 999999999;

// The wire integer of a decimal number with the given number of decimals.
inline int64_t wire(double value, int decimals = 2)
{
    return std::llround(value * std::pow(10, decimals)) * 4 + decimals;
}

inline std::vector<std::shared_ptr<KAVTCRS>> kavSets(const std::vector<RecordSetWriter>& sets)
{
    return KAVTCRS::buildMuTableTCRSWithData(RecordSetWriter::body(sets));
}
inline std::shared_ptr<KAVTCRS> kavSet(const RecordSetWriter& set) { return kavSets({ set }).at(0); }
inline std::vector<std::shared_ptr<RMQTTCRS>> rmqtSets(const std::vector<RecordSetWriter>& sets)
{
    return RMQTTCRS::buildMuTableRMQTTCRSWithData(RecordSetWriter::body(sets));
}

// The server's error set with its message.
inline RecordSetWriter errorSet(const std::string& message)
{
    RecordSetWriter set("error");
    set.addColumn(kText, "msg").addRecord({ Value(message) });
    return set;
}

// Renders the view (over a backdrop of the colour) at screen scale 2 and writes it as <name>.png in
// $TALVEX_SCREENSHOTS, else "test-screenshots" under the working folder.
inline std::unique_ptr<CGContext> screenshot(UIView& view, const std::string& name, UIColor backdrop = UIColor::whiteColor())
{
    CGRect frame = view.frame();
    auto context = CGContext::bitmap(CGSizeMake(frame.size.width + 2 * frame.origin.x, frame.size.height + 2 * frame.origin.y), 2);
    context->setFillColor(backdrop);
    context->fillRect(CGRectMake(0, 0, context->size().width, context->size().height));
    view.renderInContext(*context);
    namespace fs = std::filesystem;
    fs::path folder = std::getenv("TALVEX_SCREENSHOTS") ? fs::path(std::getenv("TALVEX_SCREENSHOTS")) : fs::current_path() / "test-screenshots";
    fs::create_directories(folder);
    EXPECT_TRUE(context->writePNG((folder / (name + ".png")).string()));
    return context;
}

// The titles of the alerts on screen, oldest first.
inline std::vector<std::string> alertTitles()
{
    std::vector<std::string> titles;
    for (auto& alert : UIAlertView::visibleAlerts())
        titles.push_back(alert->title());
    return titles;
}

inline void expectRect(const CGRect& actual, const CGRect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6) << actual;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6) << actual;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6) << actual;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6) << actual;
}

inline bool near(RGBA8 a, RGBA8 b, int tolerance = 4)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}

}
