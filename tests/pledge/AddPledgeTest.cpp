// The additional pledge form: the contracts on every appearance, the values of the chosen contract with
// its pledgeable quantity, the order on the contract's joined number, and nothing sent without a contract.
#include "tests/pledge/PledgeFixture.h"

namespace {

class AddPledgeTest : public PledgeFixture {
protected:
    // Two standing contracts on stocks the normal account holds.
    void SetUp() override
    {
        PledgeFixture::SetUp();
        first = held("0");
        second = held("1");
        sim().pledge().setContracts({
            { "HT1001", "JH1001", first.code, "甲股", "0", "F001", "30", "20260101", "20260131", 300, 2000, 7.2, true },
            { "HT1002", "JH1002", second.code, "乙股", "1", "F003", "60", "20260102", "20260303", 200, 1500, 7.2, true },
        });
    }
    SimTradeBook::Holding first;
    SimTradeBook::Holding second;
};

TEST_F(AddPledgeTest, ListsTheContractsAndShowsTheFirstWithItsPledgeableQuantity)
{
    // Until 500/3 answers the pledgeable quantity shows " 0"; an answer that cannot be read leaves it so.
    scriptRaw(3, Bytes { 'x' });
    auto screen = openAddPledge();
    auto sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 406, 3 }));
    EXPECT_TRUE(sentPairs(sent[0].second, "&srp_kind=1&request_num=50"));
    EXPECT_TRUE(sentPairs(sent[1].second, "&exchange_type=1&stock_code=" + first.code));
    EXPECT_EQ(screen->contracts(), (std::vector<std::string> { "HT1001", "HT1002" }));
    EXPECT_EQ(screen->contractLabel()->text(), "HT1001");
    EXPECT_EQ(screen->valueLabel(1001)->text(), " JH1001");
    EXPECT_EQ(screen->valueLabel(1002)->text(), " " + first.code);
    EXPECT_EQ(screen->valueLabel(1003)->text(), " 甲股");
    EXPECT_EQ(screen->valueLabel(1004)->text(), " 0");
    EXPECT_EQ(screen->quantityField()->text(), "300");
    EXPECT_EQ(screen->valueLabel(1006)->text(), " 20260131");
    EXPECT_EQ(alertTitle(), Pledge::kUndecodable);
}

TEST_F(AddPledgeTest, ChoosingAContractShowsItsValuesAndAsksItsQuantity)
{
    auto screen = openAddPledge();
    EXPECT_EQ(screen->valueLabel(1004)->text(), " " + std::to_string(sim().tradeBook().sellable(false, first.code)));
    takeRequests();
    choose(*screen->contractButton(), 1, 1, [&] { return screen->listPicker(1); });
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 3 }));
    EXPECT_TRUE(sentPairs(sent[0].second, "&exchange_type=1&stock_code=" + second.code));
    EXPECT_EQ(screen->contractLabel()->text(), "HT1002");
    EXPECT_EQ(screen->valueLabel(1003)->text(), " 乙股");
    EXPECT_EQ(screen->quantityField()->text(), "200");
    EXPECT_EQ(screen->valueLabel(1004)->text(), " " + std::to_string(sim().tradeBook().sellable(false, second.code)));
}

TEST_F(AddPledgeTest, OrderGoesOnTheJoinedContractAtOnceAndEmptiesTheRows)
{
    auto screen = openAddPledge();
    typeInto(*screen->quantityField(), "150");
    tapDone();
    takeRequests();
    harness.tap(*harness.findButton("提交"));
    settle();
    auto sent = takeRequests();
    ASSERT_EQ(subs(sent), (std::vector<int> { 402 }));
    EXPECT_TRUE(sentPairs(sent[0].second, "&exchange_type=1&join_contract_id=JH1001&stock_code=" + first.code
            + "&entrust_amount=150&date_back=20260131&funder_no=F001&entrust_balance=2000.00"));
    auto contracts = sim().pledge().contracts();
    ASSERT_EQ(contracts.size(), 3u);
    EXPECT_EQ(contracts.back().joinId, "JH1001");
    EXPECT_EQ(contracts.back().qty, 150);
    EXPECT_EQ(alertTitle(), "委托已提交，合同号为：" + contracts.back().id);
    EXPECT_EQ(screen->contractLabel()->text(), "HT1001");
    EXPECT_EQ(screen->quantityField()->text(), "");
    EXPECT_EQ(screen->valueLabel(1002)->text(), "");
    dismissAlerts();

    // Asked for the order again (as after a broken connection), the form sends nothing and says why.
    screen->makeRequest();
    settle();
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_EQ(alertTitle(), Pledge::kUnconfirmed);
}

TEST_F(AddPledgeTest, WithoutContractsNothingIsSent)
{
    auto screen = openAddPledge();
    ASSERT_EQ(screen->contracts().size(), 2u);
    // The next appearance finds none: only the placeholder, and empty rows.
    sim().pledge().setContracts({});
    screen->viewDidAppear(false);
    settle();
    EXPECT_EQ(screen->contracts(), (std::vector<std::string> { RMQTAddPledgeViewController::kNoContract }));
    EXPECT_EQ(screen->contractLabel()->text(), RMQTAddPledgeViewController::kNoContract);
    EXPECT_EQ(screen->valueLabel(1001)->text(), "");
    EXPECT_EQ(screen->quantityField()->text(), "");
    takeRequests();
    harness.tap(*harness.findButton("提交"));
    settle();
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_TRUE(harness.alertTexts() == std::nullopt);
}

}
