// The NEEQ lists of the day over real HTTP on the manual clock, for several seeds and days: 500/105 in both
// shapes lists today's orders only; every kind still open at its day's close lapses there and gives back the
// cash or shares it held, whether the simulator was asked across the close, only after midnight, or started
// again on its state file a trading day later (across a weekend and 1 January); yesterday's orders refuse
// their cancel and nothing moves.
#include "sim/SimExchange.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <cstdlib>

namespace {

class SimNEEQDayTest : public SimStateFileFixture {
protected:
    struct Purse {
        double current { 0 };
        double usable { 0 };
    };
    Purse purse()
    {
        auto set = ask(2, "");
        auto of = [&](const char* name) { return std::atof(rowField(set, "moneytype", "0", name).c_str()); };
        return { of("current_balance"), of("enable_balance") };
    }
    std::string place(const SimNEEQBook::Stock& stock, const char* side, const char* prop, double price, int64_t qty)
    {
        std::string counterparty = std::string(prop) == "e" ? "&oppo_seatno=002011&confer_no=10000001&oppo_stkaccount=0800000001" : "";
        return numberOrRefusal(ask(104, "&stock_code=" + stock.code + "&stock_account=" + books().tradeBook().shareholderOf(false, "6")
                + "&entrust_prop=" + prop + "&entrust_bs=" + side + "&entrust_price=" + SimTextSet::money(price) + "&entrust_amount="
                + std::to_string(qty) + counterparty));
    }
    // The order numbers of the pager's list, of the share-transfer query and of its cancel list.
    std::vector<std::string> listed(const std::string& text)
    {
        auto set = ask(105, text);
        return set && !set->isError() ? column(*set, "ordersno") : std::vector<std::string> { "!" + errorOf(set) };
    }
    std::vector<std::string> pagerList() { return listed(""); }
    std::vector<std::string> transferQuery() { return listed("&sign=bs_name&action_in=0"); }
    std::vector<std::string> transferCancelList() { return listed("&sign=bs_name&action_in=1"); }
    std::string cancel(const std::string& number) { return errorOf(ask(106, "&entrust_no=" + number)); }
    std::string cancelByTransferList(const std::string& number)
    {
        return errorOf(ask(106, "&ordersno=" + number + "&market=6&secuid=" + books().tradeBook().shareholderOf(false, "6") + "&batch_flag=0"));
    }
};

TEST_F(SimNEEQDayTest, TheListsHoldTodaysOrdersAndWhatWasOpenLapsedAtItsClose)
{
    struct Day {
        const char* name;
        uint64_t seed;
        int placed;
        int next;
        bool askedAfterTheClose;
        bool restarted;
        int nextHour, nextMinute;
    };
    const Day days[] = {
        { "Monday, asked at 15:00:30, then Tuesday", SimMarketUniverse::kDefaultSeed, 0, 1, true, false, 9, 35 },
        { "Tuesday, then Wednesday before the open", 7, 1, 2, false, false, 9, 10 },
        { "Wednesday, asked at 15:00:30, restarted on Thursday", 2024, 2, 3, true, true, 9, 35 },
        { "Friday, restarted on Monday", 2024, 4, 7, false, true, 9, 35 },
        { "31 December, restarted on 4 January", 99, 360, 364, false, true, 13, 5 },
    };
    for (auto& day : days) {
        SCOPED_TRACE(day.name);
        std::filesystem::remove(path);
        startOnFile(day.seed, atWeekDay(day.placed, 10, 0));
        const auto holding = books().neeqBook().holdings().at(0);
        const auto stock = *books().neeqBook().stockOfCode(holding.code);
        const auto terms = SimExchange::termsOf(books().market().universe(), stock.instrument);
        // The seeded A-share sale is withdrawn: the yuan moves by NEEQ orders only.
        for (auto& number : column(*ask(626, ""), "ordersno"))
            ASSERT_EQ(errorOf(ask(625, "&ordersno=" + number)), "") << number;
        const Purse before = purse();
        ASSERT_NEAR(before.current, before.usable, 0.001) << "the seeded day holds no cash";
        const int64_t free = books().neeqBook().sellable(stock.code);

        // A limit buy under the market, a fixed-price buy and sale, a mutual-report sale: all open and
        // holding; and a limit buy that deals at once.
        const std::string resting = place(stock, "1", "d", terms.limitDown, 100);
        const std::string fixedBuy = place(stock, "1", "b", terms.limitDown, 200);
        const std::string fixedSale = place(stock, "2", "b", terms.limitUp, 300);
        const std::string mutualSale = place(stock, "2", "e", terms.limitUp, 400);
        const std::string dealt = place(stock, "1", "d", terms.limitUp, 100);
        for (auto& number : { resting, fixedBuy, fixedSale, mutualSale, dealt })
            ASSERT_NE(number.front(), '!') << number;
        const std::vector<std::string> all { resting, fixedBuy, fixedSale, mutualSale, dealt };
        const std::vector<std::string> open { resting, fixedBuy, fixedSale, mutualSale };
        EXPECT_EQ(pagerList(), all);
        EXPECT_EQ(transferQuery(), all);
        EXPECT_EQ(transferCancelList(), open);
        const Purse placed = purse();
        const double held = SimExchange::amountOf(terms.limitDown, 100) + SimExchange::amountOf(terms.limitDown, 200);
        EXPECT_NEAR(placed.current - placed.usable, held, 0.001);
        EXPECT_EQ(books().neeqBook().sellable(stock.code), free - 700);

        if (day.askedAfterTheClose) {
            clock->setNow(atWeekDay(day.placed, 14, 59, 30));
            EXPECT_EQ(transferCancelList(), open) << "open until the close";
            clock->setNow(atWeekDay(day.placed, 15, 0, 30));
            EXPECT_EQ(transferCancelList(), std::vector<std::string> {}) << "lapsed at the close";
            EXPECT_EQ(pagerList(), all) << "still today's";
            for (auto& number : open)
                EXPECT_EQ(cancel(number), SimExchange::kLapsed) << number;
            const Purse closed = purse();
            EXPECT_NEAR(closed.current - closed.usable, 0, 0.001) << "what the buys held is usable again";
            EXPECT_NEAR(closed.current, placed.current, 0.001);
            EXPECT_EQ(books().neeqBook().sellable(stock.code), free) << "the sales' shares are free again";
        }
        if (day.restarted)
            startOnFile(day.seed, atWeekDay(day.next, day.nextHour, day.nextMinute));
        else
            clock->setNow(atWeekDay(day.next, day.nextHour, day.nextMinute));

        // The next trading day: no list shows an earlier day's order, and none of them can be cancelled.
        const Purse next = purse();
        EXPECT_NEAR(next.current - next.usable, 0, 0.001) << "the balance asked first: the lapsed buys held nothing";
        EXPECT_NEAR(next.current, placed.current, 0.001) << "no yuan moved without an order";
        EXPECT_EQ(pagerList(), std::vector<std::string> {});
        EXPECT_EQ(transferQuery(), std::vector<std::string> {});
        EXPECT_EQ(transferCancelList(), std::vector<std::string> {});
        for (auto& number : open) {
            EXPECT_EQ(cancel(number), SimExchange::kLapsed) << number;
            EXPECT_EQ(cancelByTransferList(number), SimExchange::kLapsed) << number;
        }
        EXPECT_EQ(cancel(dealt), SimNEEQBook::kNotCancellable);
        EXPECT_NEAR(purse().usable, next.usable, 0.001) << "a refused cancel moves nothing";
        EXPECT_EQ(books().neeqBook().sellable(stock.code), free + 100) << "yesterday's buy is sellable, the sales hold nothing";

        // Today's own order is the only one listed.
        const std::string today = place(stock, "1", "b", SimExchange::termsOf(books().market().universe(), stock.instrument).limitDown, 100);
        ASSERT_NE(today.front(), '!') << today;
        EXPECT_EQ(pagerList(), std::vector<std::string> { today });
        EXPECT_EQ(transferCancelList(), std::vector<std::string> { today });
    }
}

}
