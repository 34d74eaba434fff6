// Shareholder meetings and voting over real HTTP on the manual clock, for several seeds: the seeded
// meetings lie on trading days around the clock's, of companies the customer holds and one it does not;
// a vote is taken from a holder on the record date (held now, less what was bought after it, plus what
// was sold after it), from the day after the record date to the end of the meeting day, once per bill
// (the first stands and is listed with its choice); across restarts on the state file.
#include "sim/SimExchange.h"
#include "sim/SimMarketUniverse.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <ctime>
#include <filesystem>

namespace {

// A Beijing moment of a day "yyyyMMdd" at "HHmmss".
double at(const std::string& day, const std::string& time) { return SimExchange::wallTimeOf(day, time); }

constexpr const char* kClosedMeeting = "M3001";

class SimVotingTest : public SimBothSidesFixture {
protected:
    SimTradeBook::Meeting meeting(const std::string& seq)
    {
        for (auto& m : sim.tradeBook().meetings()) {
            if (m.meetingSeq == seq)
                return m;
        }
        ADD_FAILURE() << "no meeting " << seq;
        return {};
    }
    std::vector<SimTradeBook::Holding> holdings(bool onCredit = false)
    {
        return sim.tradeBook().withAccount(onCredit, [](SimTradeBook::Account& a) { return a.holdings; });
    }
    // The side's first holding on a market ("0" Shenzhen, "1" Shanghai).
    SimTradeBook::Holding firstHeld(const std::string& market, bool onCredit = false)
    {
        for (auto& h : holdings(onCredit)) {
            if (h.market == market)
                return h;
        }
        ADD_FAILURE() << "no holding on " << market;
        return {};
    }
    // A universe A share of Shenzhen the customer does not hold.
    SimTradeBook::Stock notHeldStock()
    {
        const auto held = holdings();
        for (auto& stock : sim.tradeBook().aShares(1000)) {
            if (stock.market == "0" && std::none_of(held.begin(), held.end(), [&](auto& h) { return h.code == stock.code; }))
                return stock;
        }
        ADD_FAILURE() << "every stock held";
        return {};
    }
    // A limit order of the normal side on 500/6 ("B" or "S") that the market deals at once.
    std::string trade(const char* side, const std::string& code, int64_t qty)
    {
        auto stock = *sim.tradeBook().stockOfCode(code);
        const double price = side[0] == 'B' ? stock.limitUp : stock.limitDown;
        return numberOrRefusal(ask(6, std::string("&bsflag=") + side + "&price=" + SimTextSet::money(price) + "&qty=" + std::to_string(qty)
            + "&stkcode=" + code + "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market)));
    }
    // A vote on bills of a meeting as the voting screen sends it (278 for markets 0 and 2, 270 for 1 and 3),
    // each bill with its choice: each bill's number followed by "+" when taken or "-" when refused, or
    // "!" and the refusal of the whole request.
    std::string vote(const std::string& seq, const std::vector<std::pair<std::string, std::string>>& choices, bool onCredit = false)
    {
        const auto m = meeting(seq);
        std::string motions, types, seqs;
        for (auto& [motion, type] : choices) {
            const std::string bar = motions.empty() ? "" : "|";
            motions += bar + motion, types += bar + type, seqs += bar + seq;
        }
        const bool shanghai = m.market == "1" || m.market == "3";
        const std::string code = "7" + m.code.substr(1);
        auto set = ask(shanghai ? 270 : 278,
            std::string(shanghai ? "&entrust_prop=VTE&entrust_bs=B" : "&entrust_prop=H&entrust_bs=1") + "&exchange_type=" + m.market
                + "&stock_account=&stock_code=" + code + (shanghai ? "&noteids=" : "&entrust_price=") + motions
                + (shanghai ? "&types=" : "&entrust_amount=") + types + (shanghai ? "&seqs=" : "&meeting_seq=") + seqs,
            onCredit);
        if (!set || set->isError())
            return "!" + errorOf(set);
        std::string rows;
        for (bool more = set->fetchFirst(); more; more = set->fetchNext())
            rows += (rows.empty() ? "" : " ") + set->toStringWithFieldName("noteid").value_or("?")
                + (set->toStringWithFieldName("entrust_no").value_or("").empty() ? "-" : "+");
        return rows;
    }
    // Every bill of the meeting with one choice.
    std::string voteAll(const std::string& seq, const std::string& type, bool onCredit = false)
    {
        return vote(seq, { { "1", type }, { "2", type }, { "3", type } }, onCredit);
    }
    // The votes cast as 500/275 lists them: "code bill choice" each.
    std::vector<std::string> cast(bool onCredit = false)
    {
        auto set = ask(275, "&exchange_type= &stock_code= &request_num=1000", onCredit);
        std::vector<std::string> rows;
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext())
            rows.push_back(set->toStringWithFieldName("stkcode").value_or("?") + " " + set->toStringWithFieldName("vote_motion").value_or("?") + " "
                + set->toStringWithFieldName("vote_type").value_or("?"));
        return rows;
    }
    // "seq:deal_status" of each meeting 500/274 lists.
    std::vector<std::string> listed()
    {
        auto set = ask(274, "&exchange_type= &stock_code= &request_num=1000");
        std::vector<std::string> rows;
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext())
            rows.push_back(set->toStringWithFieldName("meeting_seq").value_or("?") + ":" + set->toStringWithFieldName("deal_status").value_or("?"));
        return rows;
    }
    static bool weekday(const std::string& day)
    {
        std::tm civil {};
        civil.tm_year = std::stoi(day.substr(0, 4)) - 1900;
        civil.tm_mon = std::stoi(day.substr(4, 2)) - 1;
        civil.tm_mday = std::stoi(day.substr(6, 2));
        std::time_t seconds = timegm(&civil);
        gmtime_r(&seconds, &civil);
        return civil.tm_wday != 0 && civil.tm_wday != 6;
    }
    static bool tradingDay(const std::string& day)
    {
        const int32_t date = std::stoi(day);
        return weekday(day) && SimMarketUniverse::dateOf(SimMarketUniverse::tradingDayOf(date)) == date;
    }
};

const std::vector<uint64_t> kSeeds { SimMarketUniverse::kDefaultSeed, 7, 2024 };

}

TEST_F(SimVotingTest, SeededMeetingsLieOnTradingDaysAndIncludeHeldCompanies)
{
    // Fridays, a weekend, Monday before the open and at its end, the first trading day of a year.
    for (double now : { at("20260116", "100000"), at("20260117", "120000"), at("20260118", "200000"), at("20260119", "080000"),
             at("20260119", "235900"), at("20260102", "100000"), at("20261127", "143000") }) {
        for (uint64_t seed : kSeeds) {
            startDay(seed, now);
            const std::string today = SimTradeBook::today();
            SCOPED_TRACE(today + " seed " + std::to_string(seed));
            auto meetings = sim.tradeBook().meetings();
            ASSERT_EQ(meetings.size(), 4u);
            for (auto& m : meetings) {
                SCOPED_TRACE(m.meetingSeq);
                EXPECT_TRUE(tradingDay(m.beginDate)) << m.beginDate;
                EXPECT_TRUE(tradingDay(m.endDate)) << m.endDate;
                // The record date (the last trading day to buy in) comes before the meeting, and before today.
                EXPECT_LT(m.endDate, m.beginDate);
                EXPECT_LT(m.endDate, today);
                if (m.meetingSeq == kClosedMeeting)
                    EXPECT_LT(m.beginDate, today);
                else
                    EXPECT_GT(m.beginDate, today);
            }
            // The first Shenzhen and Shanghai companies held, by the seed; 读者传媒 is not held.
            EXPECT_EQ(meeting("M1001").code, firstHeld("0").code);
            EXPECT_EQ(meeting("M1001").companyName, sim.tradeBook().stockName(firstHeld("0").code, "0"));
            EXPECT_EQ(meeting("M4001").code, firstHeld("1").code);
            EXPECT_EQ(meeting("M4001").market, "1");
            EXPECT_EQ(meeting("M2001").companyName, "读者传媒");
            for (auto& h : holdings())
                EXPECT_NE(h.code, meeting("M2001").code);
            // The meeting held already is listed as dealt with (the list leaves it out); the others are open now.
            EXPECT_EQ(listed(), (std::vector<std::string> { "M1001:0", "M2001:0", "M3001:1", "M4001:0" }));
            EXPECT_EQ(voteAll("M1001", "1"), "1+ 2+ 3+");
            EXPECT_EQ(voteAll("M4001", "3"), "1+ 2+ 3+");
            EXPECT_EQ(voteAll("M2001", "1"), std::string("!") + SimTradeBook::kVoteNotHeld);
            EXPECT_EQ(voteAll(kClosedMeeting, "1"), "!" + SimTradeBook::voteClosedText(meeting(kClosedMeeting).beginDate));
        }
    }
}

TEST_F(SimVotingTest, AVoteIsTakenFromAHolderOnTheRecordDateUntilTheMeetingDayEnds)
{
    // Record date Wednesday 01-14, meeting on Monday 01-19.
    enum Company { Held, NotHeld, Reader };
    struct Case {
        const char* name;
        Company company;
        const char* side; // an order dealt at `tradeAt` ("" none): "B" a buy of 100, "S" a sale of the whole holding
        double tradeAt;
        double voteAt;
        std::string expected;
    };
    const std::string notYet = "!" + SimTradeBook::voteNotYetText("20260114");
    const std::string closed = "!" + SimTradeBook::voteClosedText("20260119");
    const std::string notHeld = std::string("!") + SimTradeBook::kVoteNotHeld;
    const Case cases[] = {
        { "before the record date", Held, "", 0, at("20260113", "100000"), notYet },
        { "the record date's last second", Held, "", 0, at("20260114", "235959"), notYet },
        { "the day after the record date", Held, "", 0, at("20260115", "000000"), "1+ 2+ 3+" },
        { "a weekend day", Held, "", 0, at("20260117", "120000"), "1+ 2+ 3+" },
        { "the meeting day at 23:59", Held, "", 0, at("20260119", "235959"), "1+ 2+ 3+" },
        { "the day after the meeting", Held, "", 0, at("20260120", "000000"), closed },
        { "never held", Reader, "", 0, at("20260115", "100000"), notHeld },
        { "not held", NotHeld, "", 0, at("20260115", "100000"), notHeld },
        { "bought on the record date", NotHeld, "B", at("20260114", "100000"), at("20260115", "100000"), "1+ 2+ 3+" },
        { "bought after the record date", NotHeld, "B", at("20260115", "100000"), at("20260115", "100100"), notHeld },
        { "sold on the record date", Held, "S", at("20260114", "100000"), at("20260115", "100000"), notHeld },
        { "sold after the record date", Held, "S", at("20260115", "100000"), at("20260115", "100100"), "1+ 2+ 3+" },
    };
    for (uint64_t seed : kSeeds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            startDay(seed, at("20260112", "090000"));
            SimTradeBook::Stock stock;
            if (c.company == Held)
                stock = *sim.tradeBook().stockOfCode(firstHeld("0").code);
            else if (c.company == NotHeld)
                stock = notHeldStock();
            else
                stock = { "603999", "读者传媒", "1" };
            sim.tradeBook().setMeetings({ { stock.name, "A股", stock.code, stock.market, "2026年第一次临时股东大会", "M1001", "20260119", "20260114" } });
            if (*c.side) {
                clock->setNow(c.tradeAt);
                const int64_t qty = c.side[0] == 'B' ? 100 : firstHeld("0").amount;
                ASSERT_NE(trade(c.side, stock.code, qty).front(), '!');
            }
            clock->setNow(c.voteAt);
            EXPECT_EQ(voteAll("M1001", "2"), c.expected);
            // A meeting is listed until its voting closes.
            EXPECT_EQ(listed(), std::vector<std::string> { c.expected == closed ? "M1001:1" : "M1001:0" });
        }
    }
}

TEST_F(SimVotingTest, EachBillTakesOneVoteOfAHolderAndTheFirstStandsWithItsChoice)
{
    for (uint64_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        startDay(seed, at("20260115", "100000"));
        const std::string shenzhen = meeting("M1001").code;
        // One bill, then all three: the first stands, the others are taken.
        EXPECT_EQ(vote("M1001", { { "2", "3" } }), "2+");
        EXPECT_EQ(voteAll("M1001", "1"), "1+ 2- 3+");
        // The opposite vote a second time: refused whole, saying which bills.
        EXPECT_EQ(voteAll("M1001", "2"), "!" + SimTradeBook::voteTwiceText("1 2 3 "));
        // The same bill twice in one request: the first is taken.
        EXPECT_EQ(vote("M4001", { { "1", "2" }, { "1", "1" } }), "1+ 1-");
        // An unknown choice or bill is refused plainly beside what is taken.
        EXPECT_EQ(vote("M4001", { { "2", "4" }, { "9", "1" }, { "3", "1" } }), "2- 9- 3+");
        EXPECT_EQ(cast(), (std::vector<std::string> { shenzhen + " 2 弃权", shenzhen + " 1 同意", shenzhen + " 3 同意",
                              meeting("M4001").code + " 1 反对", meeting("M4001").code + " 3 同意" }));

        // The credit account's holder is another shareholder, with its own votes of what it holds.
        const auto creditHeld = holdings(true).at(0);
        sim.tradeBook().setMeetings(
            { { "信用", "A股", creditHeld.code, creditHeld.market, "2026年第一次临时股东大会", "M5001", "20260119", "20260114" } });
        EXPECT_EQ(voteAll("M5001", "1", true), "1+ 2+ 3+");
        EXPECT_EQ(voteAll("M5001", "1", true), "!" + SimTradeBook::voteTwiceText("1 2 3 "));
        const std::string code = creditHeld.code;
        EXPECT_EQ(cast(true), (std::vector<std::string> { code + " 1 同意", code + " 2 同意", code + " 3 同意" }));
        EXPECT_EQ(cast().size(), 5u);
    }
}

TEST_F(SimVotingTest, VotesAndMeetingsStandAcrossRestartsOnTheStateFile)
{
    const auto folder = freshTestFolder("talvex-sim-votes-");
    const std::string path = (folder / "books.sqlite").string();
    startDay(SimMarketUniverse::kDefaultSeed, at("20260115", "100000"));
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    const auto meetings = sim.tradeBook().meetings();
    ASSERT_EQ(voteAll("M1001", "1"), "1+ 2+ 3+");
    const auto first = cast();
    sim.stop();

    struct Day {
        double now;
        std::vector<std::string> listed;
        std::string secondVote;
    };
    const std::string closed = "!" + SimTradeBook::voteClosedText(meeting("M1001").beginDate);
    for (const Day& day : { Day { at("20260116", "100000"), { "M1001:0", "M2001:0", "M3001:1", "M4001:0" }, "!" + SimTradeBook::voteTwiceText("1 2 3 ") },
             Day { at("20260119", "235959"), { "M1001:0", "M2001:0", "M3001:1", "M4001:0" }, "!" + SimTradeBook::voteTwiceText("1 2 3 ") },
             Day { at("20260120", "000000"), { "M1001:1", "M2001:0", "M3001:1", "M4001:0" }, closed } }) {
        SCOPED_TRACE(SimExchange::dayText(day.now));
        clock->setNow(day.now);
        BrokerSimulator again;
        ASSERT_NO_FATAL_FAILURE(restartOn(again, path));
        // The meetings keep their days; the first vote stands and a second is refused.
        auto kept = again.tradeBook().meetings();
        ASSERT_EQ(kept.size(), meetings.size());
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i].beginDate + kept[i].endDate, meetings[i].beginDate + meetings[i].endDate);
        EXPECT_EQ(listed(), day.listed);
        EXPECT_EQ(voteAll("M1001", "2"), day.secondVote);
        EXPECT_EQ(cast(), first);
        again.stop();
        server = nullptr;
    }
    std::filesystem::remove_all(folder);
}
