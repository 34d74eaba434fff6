// The simulator's pledge functions spoken to directly over loopback: an initial pledge takes the shares
// out of the available quantity and lists a contract with every field the contract lists read; what is
// refused changes nothing; and a second simulator on the same state file keeps the contracts.
#include "sim/SimPledge.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <filesystem>
#include <unistd.h>

namespace {

class SimPledgeTest : public SimBothSidesFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text)
    {
        return first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal + text);
    }
    // An initial pledge of the first Shenzhen holding: the order's pairs with the quantity and amount.
    std::string initialPledge(int64_t qty, const std::string& amount, const std::string& date)
    {
        return "&exchange_type=1&srp_kind=1&stock_account=" + sim.tradeBook().shareholderOf(false, "0") + "&stock_code=" + holding().code
            + "&funder_no=F001&entrust_amount=" + std::to_string(qty) + "&entrust_balance=" + amount + "&date_back=&entrust_date=" + date
            + "&srp_agent_flag=1&srp_kind_days=30&join_contract_id=";
    }
    SimTradeBook::Holding holding()
    {
        auto holdings = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; });
        for (auto& h : holdings) {
            if (h.market == "0")
                return h;
        }
        return {};
    }
    std::string available()
    {
        auto set = ask(3, "&exchange_type=1&stock_code=" + holding().code);
        return set && set->fetchFirst() ? set->toStringWithFieldName("enable_amount").value_or("") : "none";
    }
};

TEST_F(SimPledgeTest, PledgeFreezesSharesAndListsTheContractWithEveryField)
{
    const std::string before = available();
    ASSERT_EQ(before, std::to_string(holding().enable));

    // Refused: a day other than today, more than may be financed, more shares than available.
    struct Refusal {
        int64_t qty;
        std::string amount;
        std::string date;
        const char* message;
    };
    const std::vector<Refusal> refusals {
        { 100, "10", "20000101", SimPledge::kBadDate },
        { 100, "99999999", SimTradeBook::today(), SimPledge::kOverBalance },
        { holding().enable + 1, "10", SimTradeBook::today(), SimPledge::kOverEnable },
    };
    for (auto& r : refusals) {
        SCOPED_TRACE(r.message);
        auto refused = ask(402, initialPledge(r.qty, r.amount, r.date));
        ASSERT_TRUE(refused && refused->isError());
        EXPECT_EQ(refused->getError(), r.message);
    }
    EXPECT_EQ(available(), before);

    auto made = ask(402, initialPledge(300, "500.00", SimTradeBook::today()));
    ASSERT_TRUE(made && !made->isError());
    made->fetchFirst();
    const std::string id = made->toStringWithFieldName("contract_id").value_or("");
    EXPECT_EQ(available(), std::to_string(holding().enable));
    EXPECT_EQ(std::stoll(before) - 300, holding().enable);

    auto contracts = ask(406, "&srp_kind=1&request_num=50");
    ASSERT_TRUE(contracts && !contracts->isError());
    // The 28 fields of the contract lists, then the funder.
    ASSERT_EQ(contracts->fieldCount(), 29);
    EXPECT_EQ(contracts->getFieldNameAtIndex(27), "market");
    EXPECT_EQ(contracts->getFieldNameAtIndex(28), "funder_no");
    ASSERT_EQ(contracts->rowsAffected(), 1);
    contracts->fetchFirst();
    EXPECT_EQ(contracts->toStringWithFieldName("contract_id"), id);
    EXPECT_EQ(contracts->toStringWithFieldName("join_contract_id"), id);
    EXPECT_EQ(contracts->toStringWithFieldName("qty"), "300");
    EXPECT_EQ(contracts->toStringWithFieldName("entrust_balance"), "500.00");
    EXPECT_EQ(contracts->toStringWithFieldName("date_back"), SimTradeBook::today(-30));
    EXPECT_EQ(contracts->toStringWithFieldName("funder_no"), "F001");
}

TEST_F(SimPledgeTest, ASecondSimulatorOnTheStateFileKeepsTheContracts)
{
    const auto folder = std::filesystem::temp_directory_path() / ("talvex-pledge-state-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "books.sqlite").string();
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    auto made = ask(402, initialPledge(200, "300.00", SimTradeBook::today()));
    ASSERT_TRUE(made && !made->isError());
    const int64_t enable = holding().enable;
    const auto contracts = sim.pledge().contracts();
    ASSERT_EQ(contracts.size(), 1u);
    sim.stop();

    BrokerSimulator again;
    ASSERT_EQ(again.keepStateIn(path), std::nullopt);
    auto kept = again.pledge().contracts();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, contracts[0].id);
    EXPECT_EQ(kept[0].qty, 200);
    EXPECT_EQ(kept[0].dateBack, contracts[0].dateBack);
    auto holdings = again.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; });
    auto same = std::find_if(holdings.begin(), holdings.end(), [&](auto& h) { return h.code == contracts[0].code; });
    ASSERT_NE(same, holdings.end());
    EXPECT_EQ(same->enable, enable);
    std::filesystem::remove_all(folder);
}

}
