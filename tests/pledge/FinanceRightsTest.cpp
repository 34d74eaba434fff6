// The initial pledge form's first showing: the rights checks, the funders and terms per market, and the
// agreement notice that leaves for the product's site.
#include "tests/pledge/PledgeFixture.h"

#include "network/KAVUIFactory.h"

namespace {

using PledgeRightsTest = PledgeFixture;

TEST_F(PledgeRightsTest, RightsOutcomes)
{
    struct Case {
        const char* name;
        size_t rows;               // account records stored
        const char* secondRights;  // "holder_rights" of the second record
        const char* clientRights;  // what 500/400 answers
        std::vector<int> sent;
        bool notice;
    };
    const std::vector<Case> cases {
        { "both rights", 4, "t", "eo", { 400, 411 }, false },
        { "second account without t", 4, "", "eo", {}, true },
        { "client without o", 4, "t", "e", { 400 }, true },
        // One record: that record is read (no read past the end); none: the rights are missing.
        { "one record", 1, "t", "o", { 400, 411 }, false },
        { "no record", 0, "t", "o", {}, true },
    };
    const auto all = accounts().normalShareholders;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SimTradeAccounts::Shareholder> rows(all.begin(), all.begin() + c.rows);
        // The first record always has the rights, so only the second one decides.
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].rights = i == 0 || c.rows == 1 ? "t" : c.secondRights;
        sim().pledge().setClientRights(c.clientRights);
        keepShareholders(rows);
        auto screen = openFinance();
        EXPECT_EQ(subs(takeRequests()), c.sent);
        EXPECT_EQ(alertTitle() == Pledge::kRightsTitle, c.notice);
        if (c.notice)
            EXPECT_EQ(alertMessage(), Pledge::kRightsMessage + KAVUIFactory::GetCfgText("PledgeProductURL"));
        dismissAlerts();
        stack()->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PledgeRightsTest, NoticeButtonLeavesThePledgeScreenForTheProductSite)
{
    sim().pledge().setClientRights("e");
    auto screen = openFinance();
    ASSERT_EQ(alertTitle(), Pledge::kRightsTitle);
    ASSERT_EQ(stack()->topViewController(), screen);
    const std::string address = KAVUIFactory::GetCfgText("PledgeProductURL");
    ASSERT_FALSE(address.empty());
    EXPECT_NE(alertMessage().find(address), std::string::npos);
    ASSERT_TRUE(harness.tapAlertButton("确定"));
    harness.wait(1);
    EXPECT_NE(stack()->topViewController(), screen);
    ASSERT_FALSE(URLOpener::shared().openedURLs().empty());
    EXPECT_EQ(URLOpener::shared().openedURLs().back(), address);
}

TEST_F(PledgeRightsTest, RequestsCarryTheSessionAndTheirOwnPairsOnly)
{
    auto screen = openFinance(false);
    screen->checkRights();
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 400, 411 }));
    EXPECT_TRUE(sentPairs(sent[0].second, ""));
    EXPECT_TRUE(sentPairs(sent[1].second, "&srp_kind=1&request_num=50"));

    // A later showing asks for the funders again, and only for them.
    screen->setFrameStatus();
    screen->makeRequest();
    settle();
    EXPECT_EQ(subs(takeRequests()), (std::vector<int> { 411 }));
}

TEST_F(PledgeRightsTest, FundersAndTermsGroupedPerMarketOnceEachInTextOrder)
{
    sim().pledge().setFunders({
        { "F1", "乙方资金", "0", { "7", "14", "30" } },
        { "F2", "甲方资金", "0", { "14", "182" } },
        { "F1", "乙方资金", "1", { "90", "7" } },
        { "F9", "港方资金", "2", { "1" } },
    });
    auto screen = openFinance();
    struct Expected {
        const char* market;
        std::vector<std::string> funders;
        std::vector<std::string> terms;
    };
    // Unique, ascending as text ("14" before "7"); a record of another market counts for neither.
    const std::vector<Expected> table {
        { "SZ", { "乙方资金", "甲方资金" }, { "14", "182", "30", "7" } },
        { "SH", { "乙方资金" }, { "7", "90" } },
    };
    for (auto& row : table) {
        SCOPED_TRACE(row.market);
        EXPECT_EQ(screen->financersByMarket().at(row.market), row.funders);
        EXPECT_EQ(screen->datesByMarket().at(row.market), row.terms);
    }
    // The first account is a Shenzhen one: its lists and their first entries show.
    EXPECT_EQ(screen->accountLabel()->text(), " 深圳A股0012345678");
    EXPECT_EQ(screen->financers(), table[0].funders);
    EXPECT_EQ(screen->financerLabel()->text(), "乙方资金");
    EXPECT_EQ(screen->dateLabel()->text(), "14");

    // Choosing the Shanghai account in the pull-down switches both lists.
    choose(*screen->accountButton(), 1, 1, [&] { return screen->listPicker(1); });
    EXPECT_EQ(screen->accountLabel()->text(), " 上海A股A123456789");
    EXPECT_EQ(screen->dates(), table[1].terms);
    EXPECT_EQ(screen->dateLabel()->text(), "7");

    // A market without funders leaves the labels empty; the pull-downs then open nothing.
    sim().pledge().setFunders({ { "F1", "乙方资金", "1", { "30" } } });
    screen->setFrameStatus();
    screen->makeRequest();
    settle();
    EXPECT_TRUE(screen->financers().empty());
    EXPECT_EQ(screen->financerLabel()->text(), "");
    harness.tap(*screen->financerButton());
    harness.wait(0.5);
    EXPECT_FALSE(screen->pullDownPanel(2));
}

TEST_F(PledgeRightsTest, NothingIsSentWithoutATradeLogin)
{
    KAVParamter::shareParamter().removeValueForKey("tradeUserInfo");
    auto screen = openFinance();
    auto add = openAddPledge();
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_EQ(add->contractLabel()->text(), RMQTAddPledgeViewController::kNoContract);
}

}
