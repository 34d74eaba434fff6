#pragma once
// The fund market screens against the simulator: the app at its first screen, the screens pushed as
// their openers push them, the information server's requests as it received them, and readers of the
// grid and the alerts.
#include "network/KAVUserDefoult.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "shell/AppDelegate.h"
#include "sim/BrokerSimulator.h"
#include "sim/SimFault.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/support/AppHarness.h"
#include "trade/Funds/RMQTFoundDetailViewController.h"
#include "trade/Funds/RMQTJJSCViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FundMarketFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = harness.launchToFirstScreen();
        ASSERT_TRUE(app);
        KAVUserDefoult::standerDefoult().setBool(true, "hide_risk_tips");
        sim().clearRequests();
    }

    BrokerSimulator& sim() { return harness.simulator(); }
    std::shared_ptr<UINavigationController> stack() const { return app->navigationController(); }
    void settle()
    {
        harness.waitForReplies();
        harness.runUntilIdle();
        harness.waitForReplies();
        harness.runUntilIdle();
    }

    template <typename Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        stack()->pushViewController(screen, false);
        settle();
        return screen;
    }
    std::shared_ptr<RMQTJJSCViewController> openList() { return push(std::make_shared<RMQTJJSCViewController>()); }
    std::shared_ptr<RMQTFoundDetailViewController> openDetail(const std::string& name, const std::string& code)
    {
        return push(std::make_shared<RMQTFoundDetailViewController>(name, code));
    }

    // The texts of a function's requests as the server received them, oldest first: the function pairs,
    // then the rest (decrypted where it travelled encrypted).
    std::vector<std::string> sent(int main, int sub)
    {
        std::vector<std::string> texts;
        for (auto& request : sim().requests()) {
            if (request.function != SimFunction(main, sub))
                continue;
            texts.push_back(request.decryptedData ? "tc_mfuncno=" + std::to_string(main) + "&tc_sfuncno=" + std::to_string(sub) + "&" + *request.decryptedData
                                                  : request.clearPart);
        }
        return texts;
    }
    // Whether the request text holds exactly these pairs in a row (the channel adds its own around them).
    static bool holds(const std::string& sentText, const std::string& expected)
    {
        return ("&" + sentText + "&").find("&" + expected + "&") != std::string::npos;
    }
    void expectLast(int main, int sub, const std::string& expected)
    {
        auto texts = sent(main, sub);
        ASSERT_FALSE(texts.empty()) << main << "/" << sub;
        EXPECT_TRUE(holds(texts.back(), expected)) << texts.back() << "\nexpected: " << expected;
    }

    // The texts of grid row `row`'s data cells.
    static std::vector<std::string> gridRow(const RMQTTableView& grid, int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < grid.dataColumnCount(); ++column)
            texts.push_back(grid.cellText(row, column));
        return texts;
    }

    std::string alertMessage() const
    {
        auto texts = harness.alertTexts();
        return texts ? (texts->message.empty() ? texts->title : texts->message) : std::string();
    }

    // A scripted answer of an information function.
    void script(int sub, std::function<std::vector<RecordSetWriter>(const SimRequest&)> sets)
    {
        sim().setHandler(504, sub, [sets](const SimRequest& request) { return SimReply(sets(request)); });
    }
    // An answer that is no record set at all.
    void scriptRaw(int sub, Bytes body)
    {
        sim().setHandler(504, sub, [body](const SimRequest&) {
            SimReply reply;
            reply.rawBody = body;
            return reply;
        });
    }
    // A market-list set with one fund per row of (name, code, ljjz, zxzf, sqjz, fbrq, qmfe).
    static RecordSetWriter listSet(const std::vector<std::vector<std::string>>& rows)
    {
        RecordSetWriter set;
        set.addColumn(ColumnType::UnicodeText, "FUND_NAME").addColumn(ColumnType::Text, "FUND_CODE").addColumn(ColumnType::Int32, "exchid");
        for (const char* field : { "ljjz", "zxzf", "sqjz", "fbrq", "qmfe" })
            set.addColumn(ColumnType::Text, field);
        for (auto& row : rows)
            set.addRecord({ Value(row[0]), Value(row[1]), Value(int64_t(1)), Value(row[2]), Value(row[3]), Value(row[4]), Value(row[5]), Value(row[6]) });
        return set;
    }

    mutable AppHarness harness;
    std::shared_ptr<AppDelegate> app;
};
