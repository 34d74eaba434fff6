// The exchange-traded funds over real HTTP: their requests ride on the books' handlers and are told apart
// by their parameters (the votes on 278 and the A-share orders on 900 answered as before), each order
// checks the trade password and answers "error_info", and the money-fund lists (203 with and without
// "query_kind", 204 by dates) and today's orders (627) show what the orders and cancels did.
#include "sim/SimExchange.h"
#include "sim/SimTextSet.h"
#include "sim/SimTradeAccounts.h"
#include "tests/sim/SimTradeFixture.h"

#include <algorithm>

namespace {

class SimExchangeFundTest : public SimBothSidesFixture {
protected:
    std::string fundid() { return sim.tradeAccounts().normalAccount; }
    std::string order(int sub, const std::string& code, const std::string& market, const std::string& secuid, const std::string& units,
        const std::string& extra = {}, const std::string& password = {})
    {
        return "tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal + "&fundid=" + fundid() + extra + "&password="
            + (password.empty() ? sim.tradeAccounts().normalPassword : password) + "&stock_code=" + code + "&market=" + market + "&secuid=" + secuid
            + "&stock_account=" + secuid + "&entrust_amount=" + units + "&exchange_type=" + market;
    }
    double yuan()
    {
        return sim.tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            for (auto& cash : account.cash) {
                if (cash.moneyType == "0")
                    return cash.enable;
            }
            return 0.0;
        });
    }
};

}

TEST_F(SimExchangeFundTest, OrdersRideOnTheBooksHandlersByTheirParameters)
{
    // The information of a fund on 500/4 with "hbjjsh"; a stock without it is the A-share answer.
    auto info = first("tc_mfuncno=500&tc_sfuncno=4&" + normal + "&stkcode=511990&hbjjsh=0&creditflag=5");
    ASSERT_TRUE(info && !info->isError());
    info->fetchFirst();
    EXPECT_EQ(info->toStringWithFieldName("stkname"), "砚川添益货币");
    EXPECT_EQ(info->toStringWithFieldName("market"), "1");
    EXPECT_TRUE(info->toStringWithFieldName("fundavl"));
    auto stock = sim.tradeBook().aShares(1).at(0);
    auto share = first("tc_mfuncno=500&tc_sfuncno=4&" + normal + "&stkcode=" + stock.code);
    ASSERT_TRUE(share && !share->isError());
    EXPECT_LT(share->fieldsIndexWithName("fundavl"), 0);

    // A money-fund purchase on 200, a listed purchase on 278 "entrust_prop=L": numbers, empty error_info.
    const double before = yuan();
    for (auto text : { order(200, "511990", "1", "A123456789", "100"),
             order(278, "160106", "0", "0012345678", "100", "&entrust_prop=L&entrust_bs=1&entrust_price=1&exchange_type=0") }) {
        auto answer = first(text);
        ASSERT_TRUE(answer && !answer->isError()) << text;
        answer->fetchFirst();
        EXPECT_FALSE(answer->toStringWithFieldName("entrust_no").value_or("").empty());
        EXPECT_EQ(answer->toStringWithFieldName("error_info"), "");
    }
    // Each holds what 100 units cost at its fund's net value of today, the day it counts for.
    const std::string day = SimTradeBook::today();
    EXPECT_EQ(SimTextSet::money(yuan()), SimTextSet::money(before - SimExchange::fen(100 * sim.fundDesk().netValueOn("511990", day))
                                                       - SimExchange::fen(100 * sim.fundDesk().netValueOn("160106", day))));

    // A vote on the same 278 is a vote: its bill's number comes back.
    auto bills = sim.tradeBook().bills();
    auto meetings = sim.tradeBook().meetings();
    auto bill = std::find_if(bills.begin(), bills.end(), [&](auto& b) {
        auto meeting = std::find_if(meetings.begin(), meetings.end(), [&](auto& m) { return m.meetingSeq == b.meetingSeq; });
        return meeting != meetings.end() && (meeting->market == "0" || meeting->market == "2");
    });
    ASSERT_NE(bill, bills.end());
    auto meeting = std::find_if(meetings.begin(), meetings.end(), [&](auto& m) { return m.meetingSeq == bill->meetingSeq; });
    auto vote = first("tc_mfuncno=500&tc_sfuncno=278&" + normal + "&entrust_prop=H&entrust_bs=1&exchange_type=" + meeting->market
        + "&stock_account=&stock_code=" + bill->voteCode + "&entrust_price=" + bill->motion + "&entrust_amount=1&meeting_seq=" + bill->meetingSeq);
    ASSERT_TRUE(vote && !vote->isError());
    vote->fetchFirst();
    EXPECT_EQ(vote->toStringWithFieldName("noteid"), bill->motion);
    EXPECT_FALSE(vote->toStringWithFieldName("entrust_no").value_or("").empty());

    // An A-share order on 900 is the A-share order; "entrust_prop=3" with "stock_code" the money fund's.
    auto aShare = first("tc_mfuncno=500&tc_sfuncno=900&" + normal + "&stkcode=" + stock.code + "&entrust_prop=0&bsflag=B&price="
        + SimTextSet::money(stock.price) + "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market) + "&qty=100");
    ASSERT_TRUE(aShare && !aShare->isError());
    EXPECT_LT(aShare->fieldsIndexWithName("error_info"), 0);
    auto subscription = first(order(900, "519899", "1", "A123456789", "100", "&entrust_prop=3"));
    ASSERT_TRUE(subscription && !subscription->isError());
    EXPECT_EQ(subscription->toStringWithFieldName("error_info"), "");

    // Today's orders list the A-share and the listed-fund order, each by its kind.
    auto today = first("tc_mfuncno=500&tc_sfuncno=627&" + normal + "&request_num=100");
    ASSERT_TRUE(today && !today->isError());
    auto kinds = column(*today, "~entrust_prop");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "买卖"), kinds.end());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "基金申赎"), 1);
}

TEST_F(SimExchangeFundTest, RefusalsComeInErrorInfoAndChangeNothing)
{
    const double before = yuan();
    struct Case {
        const char* name;
        std::string text;
        std::string refusal;
    };
    const Case cases[] = {
        { "password", order(200, "511990", "1", "A123456789", "100", {}, "135790"), SimTradeAccounts::kWrongPassword },
        { "account", order(200, "511990", "0", "0012345678", "100"), SimFundDesk::kWrongAccount },
        { "units", order(200, "511990", "1", "A123456789", "0"), SimFundDesk::kBadAmount },
        { "closed", order(900, "511990", "1", "A123456789", "100", "&entrust_prop=3"), SimFundDesk::kNotOpen },
        { "not held", order(201, "511990", "1", "A123456789", "100"), SimFundDesk::kNotHeld },
        { "listed on 200", order(200, "160106", "0", "0012345678", "100"), SimFundDesk::kUnknownFund },
    };
    for (auto& c : cases) {
        auto answer = first(c.text);
        ASSERT_TRUE(answer && !answer->isError()) << c.name;
        answer->fetchFirst();
        EXPECT_EQ(answer->toStringWithFieldName("error_info"), c.refusal) << c.name;
        EXPECT_EQ(answer->toStringWithFieldName("entrust_no"), "") << c.name;
    }
    EXPECT_DOUBLE_EQ(yuan(), before);
    EXPECT_TRUE(sim.fundDesk().orders().empty());
}

TEST_F(SimExchangeFundTest, TheMoneyFundListsShowCancelsAndDates)
{
    auto placed = first(order(200, "511990", "1", "A123456789", "100"));
    ASSERT_TRUE(placed);
    placed->fetchFirst();
    const std::string number = placed->toStringWithFieldName("entrust_no").value_or("");
    const std::string list = "tc_mfuncno=500&tc_sfuncno=203&" + normal;
    ASSERT_EQ(first(list + "&query_kind=1&query_type=0")->rowsAffected(), 1);
    // A cancel names the order and its fund; another fund's code is refused.
    EXPECT_TRUE(first("tc_mfuncno=500&tc_sfuncno=202&" + normal + "&entrust_no=" + number + "&stock_code=159001")->isError());
    auto cancelled = first("tc_mfuncno=500&tc_sfuncno=202&" + normal + "&entrust_no=" + number + "&stock_code=511990");
    ASSERT_TRUE(cancelled && !cancelled->isError());
    EXPECT_TRUE(first("tc_mfuncno=500&tc_sfuncno=202&" + normal + "&entrust_no=" + number + "&stock_code=511990")->isError());
    EXPECT_EQ(first(list + "&query_kind=1&query_type=0")->rowsAffected(), 0);
    auto all = first(list);
    EXPECT_EQ(column(*all, "~entrust_status"), std::vector<std::string> { "已撤单" });
    // The history by its dates; the open-end lists do not show money-fund orders.
    const std::string history = "tc_mfuncno=500&tc_sfuncno=204&" + normal;
    EXPECT_EQ(first(history + "&strdate=" + SimTradeBook::today(7) + "&enddate=" + SimTradeBook::today() + "&begin_date=" + SimTradeBook::today(7))
                  ->rowsAffected(),
        1);
    EXPECT_EQ(first(history + "&strdate=" + SimTradeBook::today(40) + "&enddate=" + SimTradeBook::today(30) + "&begin_date=" + SimTradeBook::today(40))
                  ->rowsAffected(),
        0);
    EXPECT_EQ(first("tc_mfuncno=500&tc_sfuncno=607&" + normal)->rowsAffected(), 0);
}
