// Trading hours, over real HTTP, for every order function that can deal at once: an A-share buy of each
// side, a NEEQ limit buy and a Hong Kong connect buy, each priced to meet the market, placed at moments of
// one Monday and a Saturday. Outside its market's continuous session an order never deals on arrival:
// before the session, in the calls and at lunch it rests and deals once a call matches or the session
// runs (the mainland's opening call at 09:25:00, its closing call at 15:00:00); after the close, at the
// weekend and on New Year's Day the exchange refuses it.
#include "sim/SimExchange.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <functional>

namespace {

constexpr double kHoursHour = 3600;
// Monday 2026-01-05 00:00 in Beijing.
constexpr double kHoursMonday = ManualClock::defaultStart - 9.5 * kHoursHour;

class SimTradingHoursTest : public SimBothSidesFixture {
protected:
    // A field of the order numbered `ordersNo` in a list; "" when it is not there.
    std::string inList(int sub, const std::string& text, bool onCredit, const std::string& ordersNo, const char* name)
    {
        return orderField(ask(sub, text, onCredit), ordersNo, name);
    }
};

// What an order meets at a moment.
enum class Outcome { Deals, Rests, Refused };

// One order function: how it places a marketable buy at the clock, and which list shows what it dealt.
struct HoursFunction {
    const char* name;
    bool hongKongHours;
    // The order's number, or the refusal's text after "!".
    std::function<std::string()> place;
    std::function<std::string(const std::string& ordersNo)> dealt;
};

TEST_F(SimTradingHoursTest, AnOrderDealsOnArrivalOnlyWhileItsMarketTrades)
{
    auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    const std::string aCode = held.code;
    const std::string neeqCode = sim.neeqBook().stocks(1).at(0).code;
    const auto hk = sim.hkBook().connectStocks(1).at(0);
    sim.hkBook().setCash(1e9);
    auto account = [&](const SimTradeBook::Stock& s, bool onCredit) {
        return "&stkcode=" + s.code + "&market=" + s.market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, s.market);
    };
    // Each buy is priced at its day's upper limit, or well above the Hong Kong ask, so it meets any
    // market that trades.
    const HoursFunction functions[] = {
        { "A share, normal side", false,
            [&] {
                auto s = *sim.tradeBook().stockOfCode(aCode);
                return numberOrRefusal(ask(6, "&bsflag=B&price=" + SimTextSet::money(s.limitUp) + "&qty=100" + account(s, false)));
            },
            [&](const std::string& no) { return inList(15, "", false, no, "business_amount"); } },
        { "A share, financing buy", false,
            [&] {
                auto s = *sim.tradeBook().stockOfCode(aCode);
                return numberOrRefusal(ask(123, "&bsflag=1&entrust_type=6&price=" + SimTextSet::money(s.limitUp) + "&qty=100" + account(s, true) + "&creditid=1", true));
            },
            [&](const std::string& no) { return inList(15, "&creditid=1", true, no, "business_amount"); } },
        { "NEEQ limit buy", false,
            [&] {
                auto terms = SimExchange::termsOf(sim.market().universe(), sim.neeqBook().stocks(1).at(0).instrument);
                return numberOrRefusal(ask(104, "&stock_code=" + neeqCode + "&stock_account=" + sim.tradeBook().shareholderOf(false, "6")
                        + "&entrust_prop=d&entrust_bs=1&entrust_price=" + SimTextSet::money(terms.limitUp) + "&entrust_amount=100"));
            },
            [&](const std::string& no) { return inList(105, "", false, no, "business_amount"); } },
        { "Hong Kong connect buy", true,
            [&] {
                auto s = *sim.hkBook().stockOfCode(hk.code);
                const int64_t units = SimExchange::onHongKongStep(std::llround(s.last * 1.08 * 1000), 3);
                return numberOrRefusal(ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code
                        + "&entrust_price=" + SimTextSet::money(static_cast<double>(units) / 1000, 3) + "&entrust_amount=" + std::to_string(s.lot)
                        + "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0"));
            },
            [&](const std::string& no) { return inList(224, "", false, no, "business_amount"); } },
    };
    const auto at = [](int hours, int minutes) { return kHoursMonday + hours * kHoursHour + minutes * 60; };
    struct Moment {
        const char* name;
        double time;
        Outcome mainland;
        Outcome hongKong;
        // When a resting order deals on the mainland and in Hong Kong: the first moment its market matches.
        double mainlandRuns;
        double hongKongRuns;
    };
    const Moment moments[] = {
        { "08:30 before both sessions", at(8, 30), Outcome::Rests, Outcome::Rests, at(9, 25), at(9, 30) },
        { "09:05 Hong Kong's opening auction", at(9, 5), Outcome::Rests, Outcome::Rests, at(9, 25), at(9, 30) },
        { "09:20 the mainland's opening call", at(9, 20), Outcome::Rests, Outcome::Rests, at(9, 25), at(9, 30) },
        { "09:27 after the opening call matched", at(9, 27), Outcome::Rests, Outcome::Rests, at(9, 30), at(9, 30) },
        { "10:00 the morning session", at(10, 0), Outcome::Deals, Outcome::Deals, 0, 0 },
        { "11:45 the mainland's lunch", at(11, 45), Outcome::Rests, Outcome::Deals, at(13, 0), 0 },
        { "12:30 lunch in both", at(12, 30), Outcome::Rests, Outcome::Rests, at(13, 0), at(13, 0) },
        { "14:00 the afternoon session", at(14, 0), Outcome::Deals, Outcome::Deals, 0, 0 },
        { "14:58 the mainland's closing call", at(14, 58), Outcome::Rests, Outcome::Deals, at(15, 0), 0 },
        { "15:30 after the mainland's close", at(15, 30), Outcome::Refused, Outcome::Deals, 0, 0 },
        { "16:30 after both closes", at(16, 30), Outcome::Refused, Outcome::Refused, 0, 0 },
        { "Saturday 10:00", kHoursMonday + 5 * 24 * kHoursHour + 10 * kHoursHour, Outcome::Refused, Outcome::Refused, 0, 0 },
        // Friday 2027-01-01, New Year's Day: shut as a weekend, before its open and in its sessions.
        { "New Year's Day 09:20", at(9, 20) + 361 * 24 * kHoursHour, Outcome::Refused, Outcome::Refused, 0, 0 },
        { "New Year's Day 10:00", at(10, 0) + 361 * 24 * kHoursHour, Outcome::Refused, Outcome::Refused, 0, 0 },
    };
    for (auto& f : functions) {
        for (auto& m : moments) {
            SCOPED_TRACE(std::string(f.name) + " at " + m.name);
            clock->setNow(m.time);
            const Outcome expected = f.hongKongHours ? m.hongKong : m.mainland;
            const std::string placed = f.place();
            if (expected == Outcome::Refused) {
                EXPECT_EQ(placed, std::string("!") + SimExchange::kOutsideHours);
                continue;
            }
            ASSERT_NE(placed.front(), '!') << placed;
            const std::string dealt = f.dealt(placed);
            if (expected == Outcome::Deals) {
                EXPECT_NE(dealt, "0") << "a marketable order deals at once while the market trades";
                continue;
            }
            EXPECT_EQ(dealt, "0") << "it rests";
            const double runs = f.hongKongHours ? m.hongKongRuns : m.mainlandRuns;
            clock->setNow(runs - 1);
            EXPECT_EQ(f.dealt(placed), "0") << "still resting a second before its market matches";
            clock->setNow(runs);
            EXPECT_NE(f.dealt(placed), "0") << "it deals at the moment its market matches";
        }
    }
}

}
