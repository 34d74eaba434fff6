// The income certificates over real HTTP on the manual clock: the demo is dated once around the books' first
// day (trading days, one certificate ending within weeks, one later) and keeps its dates; a certificate shows
// 产品终止 from its end date and is paid on the next trading day at 09:00, principal and interest into the
// purse, usable and withdrawable, with a line in the fund flow, and leaves the holdings; a simulator
// restarted on the state file on every day, across a weekend and New Year's Day, pays it once; an older file
// without the book seeds it at its first start and pays once too.
#include "platform/foundation/SqliteDatabase.h"
#include "sim/SimCalendar.h"
#include "sim/SimExchange.h"
#include "sim/SimIncomeCertificates.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <map>

namespace {

class SimIncomeCertificatesTest : public SimStateFileFixture {
protected:
    static constexpr double kDay = 24 * 3600;
    // A Beijing moment of a day "yyyyMMdd".
    static double at(const std::string& day, const char* time = "100000") { return SimExchange::wallTimeOf(day, time); }
    static bool tradingDate(const std::string& day) { return SimCalendar::isTradingDate(std::stoi(day)); }
    // Calendar days from one day "yyyyMMdd" to another.
    static int64_t daysFrom(const std::string& from, const std::string& to)
    {
        return SimCalendar::civilDayOfDate(std::stoi(to)) - SimCalendar::civilDayOfDate(std::stoi(from));
    }
    static std::string tradingDayBefore(const std::string& day)
    {
        return std::to_string(SimCalendar::dateOfCivilDay(SimCalendar::previousTradingDay(SimCalendar::civilDayOfDate(std::stoi(day)))));
    }

    // The counter's voided reservation is the cash product's only seeded one: none, so that nothing but the
    // certificates moves the purse these tests follow.
    void prepare(BrokerSimulator& simulator) override { simulator.fundDesk().cashProduct().setReservations(sim.tradeAccounts().normalAccount, {}); }

    // A list answer as rows of named fields.
    std::vector<std::map<std::string, std::string>> rows(int sub, const std::string& text = "")
    {
        std::vector<std::map<std::string, std::string>> found;
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal + text);
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            auto& row = found.emplace_back();
            for (int32_t i = 0; i < set->fieldCount(); ++i)
                row[set->getFieldNameAtIndex(i)] = set->toStringAtIndex(i).value_or("?");
        }
        return found;
    }
    // The product rows (906) by code.
    std::map<std::string, std::map<std::string, std::string>> products()
    {
        std::map<std::string, std::map<std::string, std::string>> found;
        for (auto& row : rows(906))
            found[row["prod_code"]] = row;
        return found;
    }
    // The products' dates: "code begin end" each.
    std::vector<std::string> dates()
    {
        std::vector<std::string> found;
        for (auto& row : rows(906))
            found.push_back(row["prod_code"] + " " + row["prod_begin_date"] + " " + row["prod_end_date"]);
        return found;
    }
    // The codes held (905) with their amounts: "SF0001 50000.00" each.
    std::vector<std::string> held()
    {
        std::vector<std::string> found;
        for (auto& row : rows(905))
            found.push_back(row["prod_code"] + " " + row["current_amount"]);
        return found;
    }
    // The orders (907) of a wide range: "code date time" each.
    std::vector<std::string> ordered()
    {
        std::vector<std::string> found;
        for (auto& row : rows(907, "&strdate=20000101&enddate=20991231&begin_date=20000101"))
            found.push_back(row["prod_code"] + " " + row["entrust_date"] + " " + row["entrust_time"]);
        return found;
    }
    // The certificates' payments in the fund flow: "date code amount balance" each.
    std::vector<std::string> payments()
    {
        std::vector<std::string> found;
        for (auto& row : rows(11, "&strdate=20000101&enddate=20991231"))
            if (row["business_name"] == SimIncomeCertificates::kPayment)
                found.push_back(row["init_date"] + " " + row["stkcode"] + " " + row["occur_balance"] + " " + row["post_balance"]);
        return found;
    }
};

}

TEST_F(SimIncomeCertificatesTest, DatesSumsAndStatusFollowTheCalendar)
{
    struct Case {
        const char* begin;
        const char* end;
        const char* ratio;
        double principal;
        const char* paid;
        int64_t days;
        double interest;
    };
    for (const Case& c : {
             Case { "20261202", "20261231", "0.055", 50000, "20270104", 29, 218.49 }, // a Thursday before New Year's Day, a Friday
             Case { "20260105", "20260109", "0.048", 120000, "20260112", 4, 63.12 }, // a Friday: the Monday after
             Case { "20260105", "20260106", "0.06", 1000, "20260107", 1, 0.16 }, // mid-week: the next day
             Case { "20270104", "20280104", "0.0365", 10000, "20280105", 365, 365.00 },
             Case { "20271201", "20271231", "0.05", 100000, "20280103", 30, 410.96 }, // New Year's Day a Saturday
             Case { "20261202", "20261332", "0.05", 100000, "", 0, 0 } }) {
        SCOPED_TRACE(std::string(c.begin) + "-" + c.end);
        const SimIncomeCertificates::Product product { "SF9", "凭证", "4", c.begin, c.end, c.ratio };
        EXPECT_EQ(SimIncomeCertificates::payDay(product), c.paid);
        EXPECT_EQ(SimIncomeCertificates::daysHeld(product), c.days);
        EXPECT_DOUBLE_EQ(SimIncomeCertificates::interestOf(product, c.principal), c.interest);
    }
    const SimIncomeCertificates::Product running { "SF9", "凭证", "1", "20261202", "20261231", "0.05" };
    for (auto [day, status] : { std::pair { "20261201", "2" }, { "20261202", "1" }, { "20261230", "1" }, { "20261231", "5" }, { "20270104", "5" } })
        EXPECT_EQ(SimIncomeCertificates::statusOn(running, day), status) << day;
}

TEST_F(SimIncomeCertificatesTest, TheDemoIsDatedOnTradingDaysAroundTheBooksFirstDayAndKeepsItsDates)
{
    // First days: a Monday, a Saturday, the year's last trading day, a Sunday after New Year's Day.
    for (const char* firstDay : { "20260105", "20261219", "20261231", "20270103" }) {
        for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
            SCOPED_TRACE(std::string(firstDay) + " seed " + std::to_string(seed));
            startDay(seed, at(firstDay));
            const auto shown = products();
            ASSERT_EQ(shown.size(), 3u);
            const auto& first = shown.at("SF0001");
            const auto& second = shown.at("SF0002");
            for (auto& [code, row] : shown) {
                EXPECT_TRUE(tradingDate(row.at("prod_begin_date"))) << code;
                EXPECT_TRUE(tradingDate(row.at("prod_end_date"))) << code;
            }
            // Both held began before the first day; one ends within the following weeks, one later.
            EXPECT_LT(first.at("prod_begin_date"), firstDay);
            EXPECT_LT(second.at("prod_begin_date"), firstDay);
            EXPECT_GT(daysFrom(firstDay, first.at("prod_end_date")), 0);
            EXPECT_LE(daysFrom(firstDay, first.at("prod_end_date")), 21);
            EXPECT_GT(daysFrom(firstDay, second.at("prod_end_date")), 60);
            EXPECT_EQ(first.at("prod_status"), "4");
            EXPECT_EQ(second.at("prod_status"), "1");
            EXPECT_EQ(shown.at("SF0003").at("prod_status"), SimIncomeCertificates::kSubscribing) << "offered, not begun";
            EXPECT_EQ(held(), (std::vector<std::string> { "SF0001 50000.00", "SF0002 120000.00" }));
            // Each bought on the trading day before it began.
            const auto orders = ordered();
            EXPECT_EQ(orders, (std::vector<std::string> { "SF0001 " + tradingDayBefore(first.at("prod_begin_date")) + " 93015",
                                  "SF0002 " + tradingDayBefore(second.at("prod_begin_date")) + " 143000" }));
            // The clock moves on; the dates stay as they were written.
            for (double later : { 1.0, 5.0, 33.0 }) {
                clock->setNow(at(firstDay) + later * kDay);
                EXPECT_EQ(ordered(), orders) << later;
                EXPECT_EQ(products().at("SF0002").at("prod_begin_date"), second.at("prod_begin_date"));
            }
        }
    }
}

// The books begin on Tuesday 2026-12-22, so the first certificate ends on Thursday 12-31 and is paid on
// Monday 2027-01-04, after New Year's Day and a weekend; a simulator started on the file every day.
TEST_F(SimIncomeCertificatesTest, ACertificateEndsAndIsPaidOnceWithARestartOnTheFileEveryDay)
{
    // 50,000.00 at 5.5% from 12-02 to 12-31: 29 days, 218.49 of interest.
    const double paid = 50218.49;
    for (uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(2024) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove(path);
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, at("20261222")));
        auto first = products().at("SF0001");
        ASSERT_EQ(first.at("prod_begin_date"), "20261202");
        ASSERT_EQ(first.at("prod_end_date"), "20261231");
        const std::string before = purse();
        struct Moment {
            std::string day;
            const char* time;
            const char* status;
            bool paidOut;
        };
        std::vector<Moment> moments;
        for (const char* day : { "20261223", "20261224", "20261225", "20261226", "20261227", "20261228", "20261229", "20261230" })
            moments.push_back({ day, "100000", "4", false });
        for (const char* day : { "20261231", "20270101", "20270102", "20270103" })
            moments.push_back({ day, "100000", SimIncomeCertificates::kEnded, false });
        moments.push_back({ "20270104", "085959", SimIncomeCertificates::kEnded, false });
        moments.push_back({ "20270104", "090000", SimIncomeCertificates::kEnded, true });
        for (const char* day : { "20270104", "20270105", "20270109", "20270111" })
            moments.push_back({ day, "100000", SimIncomeCertificates::kEnded, true });
        for (auto& moment : moments) {
            SCOPED_TRACE(moment.day + " " + moment.time);
            ASSERT_NO_FATAL_FAILURE(startOnFile(seed, at(moment.day, moment.time)));
            EXPECT_EQ(products().at("SF0001").at("prod_status"), moment.status);
            // Asked twice: nothing is paid twice.
            for (int asked = 0; asked < 2; ++asked)
                EXPECT_EQ(purse(), plus(before, moment.paidOut ? paid : 0));
            if (moment.paidOut) {
                EXPECT_EQ(held(), std::vector<std::string> { "SF0002 120000.00" });
                const std::string balance = SimTextSet::money(std::stod(before.substr(0, before.find('/'))) + paid);
                EXPECT_EQ(payments(), std::vector<std::string> { "20270104 SF0001 50218.49 " + balance });
            } else {
                EXPECT_EQ(held(), (std::vector<std::string> { "SF0001 50000.00", "SF0002 120000.00" }));
                EXPECT_TRUE(payments().empty());
            }
        }
    }
}

TEST_F(SimIncomeCertificatesTest, AnOlderFileWithoutTheBookSeedsItAtItsFirstStartAndPaysOnce)
{
    // The file as the build before wrote it, on Monday 2026-01-05: every book but the certificates.
    ASSERT_NO_FATAL_FAILURE(startOnFile(SimMarketUniverse::kDefaultSeed, at("20260105")));
    const std::string before = purse();
    server = nullptr;
    running.reset();
    {
        auto database = SqliteDatabase::open(path);
        ASSERT_TRUE(database && database->exec("DELETE FROM talvex_sim_books WHERE book = 'incomeCertificates'"));
    }
    // Taken over on Thursday 01-08: the book is seeded around that day, and kept from then on.
    ASSERT_NO_FATAL_FAILURE(startOnFile(SimMarketUniverse::kDefaultSeed, at("20260108")));
    const auto seeded = dates();
    const auto first = products().at("SF0001");
    EXPECT_LT(first.at("prod_begin_date"), "20260108");
    EXPECT_GT(first.at("prod_end_date"), "20260108");
    EXPECT_EQ(purse(), before);
    const auto product = SimIncomeCertificates::Product { "SF0001", "", "4", first.at("prod_begin_date"), first.at("prod_end_date"), "0.055" };
    const double paid = 50000 + SimIncomeCertificates::interestOf(product, 50000);
    const std::string payDay = SimIncomeCertificates::payDay(product);
    for (double time : { at("20260109"), at(payDay, "085959"), at(payDay, "090000"), at(payDay) + 3 * kDay }) {
        SCOPED_TRACE(SimExchange::dayText(time) + " " + SimExchange::timeText(time));
        ASSERT_NO_FATAL_FAILURE(startOnFile(SimMarketUniverse::kDefaultSeed, time));
        EXPECT_EQ(dates(), seeded) << "the same dates on every start";
        const bool due = time >= at(payDay, "090000");
        EXPECT_EQ(purse(), plus(before, due ? paid : 0));
        EXPECT_EQ(payments().size(), due ? 1u : 0u);
    }
}
