// The simulator's pledge functions spoken to directly over loopback: an initial pledge takes the shares
// out of the available quantity and lists a contract with every field the contract lists read; what is
// refused changes nothing; its order is listed as cancellable until cancelled, which gives the shares back;
// an early repurchase ends the contract; and a second simulator on the same state file keeps the
// contracts, orders and ended contracts.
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
    // The first record's text of a field in a list; "none" without a record.
    static std::string firstText(const std::shared_ptr<KAVTCRS>& set, const char* field)
    {
        return set && !set->isError() && set->fetchFirst() ? set->toStringWithFieldName(field).value_or("") : "none";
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

TEST_F(SimPledgeTest, OrdersCancelAndEarlyRepurchaseChangeTheBooks)
{
    const std::string before = available();
    auto first = ask(402, initialPledge(300, "500.00", SimTradeBook::today()));
    auto second = ask(402, initialPledge(100, "100.00", SimTradeBook::today()));
    ASSERT_TRUE(first && !first->isError() && second && !second->isError());
    const std::string firstNo = firstText(first, "entrust_no");
    const std::string secondId = firstText(second, "contract_id");
    const std::string range = "&begin_date=" + SimTradeBook::today(1) + "&end_date=" + SimTradeBook::today();

    // Both are cancellable today; the day's list and the dated history name them with their descriptions.
    auto cancellable = ask(408, "&query_mode=1&srp_kind=1&request_num=50");
    ASSERT_TRUE(cancellable && !cancellable->isError());
    EXPECT_EQ(cancellable->rowsAffected(), 2);
    EXPECT_EQ(cancellable->getFieldDescAtIndex(cancellable->fieldsIndexWithName("ordersno")), "委托编号");
    EXPECT_EQ(firstText(cancellable, "entrust_status"), SimPledge::kReported);
    EXPECT_EQ(ask(409, "&srp_kind=1" + range + "&request_num=50")->rowsAffected(), 2);
    EXPECT_EQ(ask(409, "&srp_kind=1&begin_date=20000101&end_date=20000102&request_num=50")->rowsAffected(), 0);

    // A cancel gives the shares back and ends the contract; a second cancel of it is refused.
    auto cancelled = ask(413, "&srp_kind=1&entrust_no=" + firstNo);
    ASSERT_TRUE(cancelled && !cancelled->isError());
    EXPECT_EQ(std::stoll(available()), std::stoll(before) - 100);
    auto again = ask(413, "&srp_kind=1&entrust_no=" + firstNo);
    ASSERT_TRUE(again && again->isError());
    EXPECT_EQ(again->getError(), SimPledge::kNotCancellable);
    EXPECT_EQ(ask(408, "&query_mode=1&srp_kind=1&request_num=50")->rowsAffected(), 1);
    EXPECT_EQ(ask(408, "&srp_kind=1&request_num=50")->rowsAffected(), 2);
    EXPECT_EQ(ask(406, "&query_type=1&srp_kind=1&request_num=50")->rowsAffected(), 1);

    // The early repurchase of the other: ended, the shares back, in the contract history, not cancellable.
    auto bought = ask(405, "&srp_kind=1&join_contract_id=" + secondId);
    ASSERT_TRUE(bought && !bought->isError());
    EXPECT_FALSE(firstText(bought, "entrust_no").empty());
    EXPECT_EQ(available(), before);
    EXPECT_EQ(ask(406, "&srp_kind=1&request_num=50")->rowsAffected(), 0);
    auto history = ask(407, range + "&srp_kind=1&request_num=50");
    ASSERT_TRUE(history && !history->isError());
    EXPECT_EQ(history->rowsAffected(), 1);
    EXPECT_EQ(firstText(history, "real_date_back"), SimTradeBook::today());
    EXPECT_EQ(ask(408, "&query_mode=1&srp_kind=1&request_num=50")->rowsAffected(), 0);
    auto refused = ask(405, "&srp_kind=1&join_contract_id=" + secondId);
    ASSERT_TRUE(refused && refused->isError());
    EXPECT_EQ(refused->getError(), SimPledge::kUnknownContract);

    // The lists of the query screen: eligible stocks by the code's start, funders once each with a status,
    // rates with the term's name.
    auto eligible = ask(401, "&stock_code=" + holding().code + "&srp_kind=1&request_num=50");
    ASSERT_TRUE(eligible && !eligible->isError());
    EXPECT_EQ(eligible->rowsAffected(), 1);
    EXPECT_EQ(firstText(eligible, "stock_name"), sim.tradeBook().stockName(holding().code, "0"));
    EXPECT_GT(ask(401, "&stock_code=&srp_kind=1&request_num=50")->rowsAffected(), 1);
    auto funders = ask(410, "&srp_kind=1&request_num=50");
    ASSERT_TRUE(funders && !funders->isError());
    EXPECT_EQ(funders->rowsAffected(), 3);
    EXPECT_EQ(firstText(funders, "status"), "0");
    auto rates = ask(411, "&srp_kind=1&request_num=50");
    EXPECT_EQ(firstText(rates, "srp_kind_name"), firstText(rates, "srp_kind_days") + "天期");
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
    auto ended = ask(402, initialPledge(50, "50.00", SimTradeBook::today()));
    ASSERT_TRUE(ended && ask(405, "&srp_kind=1&join_contract_id=" + firstText(ended, "contract_id")));
    const int64_t enable = holding().enable;
    const auto orders = sim.pledge().orders();
    ASSERT_EQ(orders.size(), 3u);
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
    auto keptOrders = again.pledge().orders();
    ASSERT_EQ(keptOrders.size(), 3u);
    EXPECT_EQ(keptOrders[2].no, orders[2].no);
    EXPECT_EQ(keptOrders[2].type, "提前购回");
    ASSERT_EQ(again.pledge().ended().size(), 1u);
    EXPECT_EQ(again.pledge().ended()[0].realDateBack, SimTradeBook::today());
    auto holdings = again.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; });
    auto same = std::find_if(holdings.begin(), holdings.end(), [&](auto& h) { return h.code == contracts[0].code; });
    ASSERT_NE(same, holdings.end());
    EXPECT_EQ(same->enable, enable);
    std::filesystem::remove_all(folder);
}

}
