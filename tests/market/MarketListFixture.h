#pragma once
// A launched app for the market-list screens: the simulator's standard answers put back after each test,
// the base refresh timer set out of the way, and the requests of one function the simulator received.
#include "network/KAVNetwork.h"
#include "network/KAVUserDefoult.h"
#include "shell/AppDelegate.h"
#include "sim/BrokerSimulator.h"
#include "sim/RecordSetWriter.h"
#include "sim/SimQuoteFields.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <vector>

class MarketListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        settle();
        // The base refresh timer stays out of the way unless a test runs it.
        KAVUserDefoult::standerDefoult().setInt(600, "auto refresh wait time wifi");
        KAVUserDefoult::standerDefoult().setInt(600, "auto refresh wait time 2g/3g/4g");
        // The stock detail's newcomer guide would cover the window after the first opening.
        KAVUserDefoult::standerDefoult().setInt(0, "EnterZS");
    }
    void TearDown() override { harness.simulator().restoreStandardHandlers(); }
    void settle()
    {
        harness.waitForReplies();
        harness.runUntilIdle();
    }
    // The parameters of a function's requests received since the log was cleared, oldest first.
    std::vector<SimParameters> requestsOf(int main, int sub)
    {
        std::vector<SimParameters> found;
        for (auto& r : harness.simulator().requestsOf(SimFunction(main, sub)))
            found.push_back(r.parameters);
        return found;
    }

    // A quote reply's record set with the columns of the "quote" list in its order: name, latest, change
    // percent, change, previous close, open, high, low, volume, turnover, code, market, type.
    static RecordSetWriter quoteListSet()
    {
        RecordSetWriter set;
        for (int id : { 4, 16, 21, 20, 11, 13, 14, 15, 17, 18, 3, 1, 2 }) {
            auto c = SimQuoteFields::column(id);
            set.addColumn(c.type, c.name, c.title);
        }
        return set;
    }
    static Value quotePrice(double v) { return Value(SimQuoteFields::fixedWire(v, 2)); }

    AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};
