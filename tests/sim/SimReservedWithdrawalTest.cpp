// The cash product's reserved withdrawals over real HTTP on the manual clock, for several seeds: each is
// paid on its day into the fund account's purse (usable, withdrawable, in the fund flow) and its flag
// follows; until then it holds its share and a cancel gives the share back, from then on a cancel is
// refused; a restart on the state file the day after pays once, and never again; a fast withdrawal pays
// at once.
#include "network/CashProductIdentity.h"
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <filesystem>
#include <map>

namespace {

// Thursday 2026-12-17 in Beijing, a moment of it.
double thursday(int hours, int minutes, int seconds = 0) { return SimExchange::wallTimeOf("20261217", "000000") + hours * 3600 + minutes * 60 + seconds; }
constexpr double kDay = 24 * 3600;

class SimReservedWithdrawalTest : public SimBothSidesFixture {
protected:
    // The market, the books and the product's desk afresh at a moment: the demo's share, no reservations.
    void freshDesk(uint64_t seed, double time)
    {
        startDay(seed, time);
        product().setShare(sim.tradeAccounts().normalAccount, 25000);
        product().setReservations(sim.tradeAccounts().normalAccount, {});
    }
    SimCashProduct& product() { return sim.fundDesk().cashProduct(); }
    // A reservation placed (500/308): its serial number, or "!" and the refusal.
    std::string reserve(const std::string& amount, const std::string& validDate)
    {
        auto set = ask(308, "&money_type=0&fundreserve_type=0&reserve_balance=" + amount + "&valid_date=" + validDate);
        return !set ? "!no set" : set->isError() ? "!" + set->getError().value_or("") : set->toStringWithFieldName("serial_no").value_or("?");
    }
    // A cancel (500/310) of a reservation placed today: "" when taken, else the refusal.
    std::string cancel(const std::string& serial, const std::string& placed = "20261217")
    {
        return errorOf(ask(310, "&allot_date=" + placed + "&allot_serial_no=" + serial));
    }
    // The reservations' flags as 309 lists them, by serial number.
    std::map<std::string, std::string> flags()
    {
        std::map<std::string, std::string> found;
        auto set = ask(309, "&fundreserve_type=0&position=poststr");
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext())
            found[set->toStringWithFieldName("serial_no").value_or("?")] = set->toStringWithFieldName("~deal_flag").value_or("?");
        return found;
    }
    // The product's share (500/311): "current/usable".
    std::string share()
    {
        auto set = ask(311, std::string("&fund_company=98&fund_code=") + CashProductIdentity::kFundCode);
        return field(set, "current_amount") + "/" + field(set, "enable_amount");
    }
    // The product's payments in the fund flow (500/11) from Thursday on: "date amount" each, oldest first.
    std::vector<std::string> payments()
    {
        std::vector<std::string> found;
        auto set = ask(11, "&strdate=20261217&enddate=20261231");
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("business_name").value_or("") == SimCashProduct::kReservedPayment)
                found.insert(found.begin(), set->toStringWithFieldName("init_date").value_or("?") + " " + set->toStringWithFieldName("occur_balance").value_or("?"));
        }
        return found;
    }
};

}

TEST_F(SimReservedWithdrawalTest, EachDayOfAReservationIsWorkedOutFromItsOwnDates)
{
    struct Case {
        const char* placed;
        const char* valid;
        const char* paid;
    };
    for (const Case& c : { Case { "20261217", "20261218", "20261218" }, // its day, a Friday
             Case { "20261217", "20261219", "20261221" }, // a Saturday: the Monday after
             Case { "20261217", "20261217", "20261218" }, // the day it is placed: the next trading day
             Case { "20261217", "20261201", "20261218" }, // a day gone by: the same
             Case { "20261218", "20261218", "20261221" }, // placed on a Friday for that day: the Monday
             Case { "20261219", "20261220", "20261221" }, // placed on a Saturday for the Sunday
             Case { "20261217", "20270105", "20270105" }, // across the year's end
             Case { "20261231", "20270101", "20270104" }, // New Year's Day, a Friday: the Monday after
             Case { "20261231", "20261231", "20270104" }, // the year's last trading day for itself: past New Year's Day
             Case { "20261217", "20261332", "" } })
        EXPECT_EQ(SimCashProduct::payDay({ "1", c.placed, "1.00", c.valid, SimCashProduct::kWaiting }), c.paid) << c.placed << " " << c.valid;
}

TEST_F(SimReservedWithdrawalTest, AReservationIsPaidIntoThePurseOnItsDayAndACancelGivesTheShareBackOnlyUntilThen)
{
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        freshDesk(seed, thursday(10, 0));
        const std::string before = purse();
        // Money is whole cents, and a reservation is of something.
        for (const char* amount : { "3000.505", "0", "0.001", "abc" })
            EXPECT_EQ(reserve(amount, "20261218"), std::string("!") + SimCashProduct::kBadAmount) << amount;
        const std::string friday = reserve("5000", "20261218");
        const std::string past = reserve("300.50", "20261201");
        const std::string monday = reserve("1000", "20261219");
        const std::string cancelled = reserve("200", "20261218");
        for (auto& serial : { friday, past, monday, cancelled })
            ASSERT_NE(serial.front(), '!') << serial;
        // The share is held at once; the money waits for its day.
        EXPECT_EQ(share(), "25000.00/18499.50");
        EXPECT_EQ(purse(), before);

        struct Moment {
            double time;
            const char* what;
            std::vector<std::string> paid;
            double cash;
            const char* share;
        };
        const std::vector<Moment> moments {
            { thursday(23, 59, 59), "Thursday night", {}, 0, "25000.00/18499.50" },
            { thursday(8, 59, 59) + kDay, "Friday before nine", {}, 0, "25000.00/18699.50" },
            { thursday(9, 0) + kDay, "Friday at nine", { friday, past }, 5300.50, "19699.50/18699.50" },
            { thursday(15, 0) + 3 * kDay, "Sunday", { friday, past }, 5300.50, "19699.50/18699.50" },
            { thursday(9, 0) + 4 * kDay, "Monday at nine", { friday, past, monday }, 6300.50, "18699.50/18699.50" },
        };
        for (auto& moment : moments) {
            SCOPED_TRACE(moment.what);
            clock->setNow(moment.time);
            if (moment.time == thursday(8, 59, 59) + kDay) {
                // On its day but before it is paid, a cancel still gives the share back.
                EXPECT_EQ(cancel(cancelled), "");
            }
            // Asked twice: nothing is paid twice.
            for (int ask = 0; ask < 2; ++ask) {
                EXPECT_EQ(purse(), plus(before, moment.cash));
                EXPECT_EQ(share(), moment.share);
            }
            auto shown = flags();
            for (auto& serial : { friday, past, monday }) {
                const bool paid = std::find(moment.paid.begin(), moment.paid.end(), serial) != moment.paid.end();
                EXPECT_EQ(shown[serial], paid ? SimCashProduct::kPaid : SimCashProduct::kWaiting) << serial;
            }
            EXPECT_EQ(shown.count(cancelled), moment.time < thursday(8, 59, 59) + kDay ? 1u : 0u);
        }
        // A paid reservation cannot be cancelled; the fund flow shows each payment on its day.
        EXPECT_EQ(cancel(friday), SimCashProduct::kAlreadyPaid);
        EXPECT_EQ(payments(), (std::vector<std::string> { "20261218 5000.00", "20261218 300.50", "20261221 1000.00" }));
    }
}

TEST_F(SimReservedWithdrawalTest, ARestartOnTheStateFileTheDayAfterPaysOnceAndNeverAgain)
{
    const auto folder = freshTestFolder("talvex-sim-reserved-");
    const std::string path = (folder / "books.sqlite").string();
    freshDesk(SimMarketUniverse::kDefaultSeed, thursday(10, 0));
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    const std::string before = purse();
    const std::string serial = reserve("5000", "20261218");
    ASSERT_NE(serial.front(), '!') << serial;
    sim.stop();

    // Friday: each restarted simulator finds the reservation paid, the money in the purse once.
    clock->setNow(thursday(10, 0) + kDay);
    for (int restart = 0; restart < 2; ++restart) {
        SCOPED_TRACE("restart " + std::to_string(restart));
        BrokerSimulator again;
        ASSERT_NO_FATAL_FAILURE(restartOn(again, path));
        EXPECT_EQ(purse(), plus(before, 5000));
        EXPECT_EQ(flags()[serial], SimCashProduct::kPaid);
        EXPECT_EQ(share(), "20000.00/20000.00");
        EXPECT_EQ(payments(), std::vector<std::string> { "20261218 5000.00" });
        again.stop();
        server = nullptr;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SimReservedWithdrawalTest, AFastWithdrawalPaysIntoThePurseAtOnce)
{
    freshDesk(SimMarketUniverse::kDefaultSeed, thursday(10, 0));
    product().setFastAgreementSigned(sim.tradeAccounts().normalAccount, true);
    const std::string before = purse();
    auto taken = ask(602, std::string("&fund_company=98&fund_code=") + CashProductIdentity::kFundCode + "&entrust_amount=1200.40");
    ASSERT_EQ(field(taken, "serial_no").front(), '7') << field(taken, "ER_String");
    EXPECT_EQ(share(), "23799.60/23799.60");
    EXPECT_EQ(purse(), plus(before, 1200.40));
    auto flow = ask(11, "&strdate=20261217&enddate=20261217");
    EXPECT_EQ(rowField(flow, "business_name", SimCashProduct::kFastPayment, "occur_balance"), "1200.40");
}
