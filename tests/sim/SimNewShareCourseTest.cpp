// New-share subscriptions as the exchanges run them, over real HTTP on the manual clock, for several seeds
// and with a restart on the state file on each day looked at: whole units, one per issue and account, the
// day's quota per issue, the bond without quota; the allotment numbers from the next trading day, the draw
// on T+2 listed for every subscription, the give-up in whole units before payment, and at 16:00 of T+2
// the payment from the usable cash (a cash-journal line, the shares at the issue price and unsellable) or
// its lapse, once, whatever days the simulator ran.
#include "sim/SimMarketUniverse.h"
#include "sim/SimNewShareDesk.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <filesystem>
#include <memory>

namespace {

// Thursday 2026-12-17 00:00 in Beijing (the manual clock starts on Monday 2026-01-05 at 09:30).
constexpr double kCourseThursday = ManualClock::defaultStart - 9.5 * 3600 + 346 * 86400.0;

double courseDay(int days, int hours, int minutes = 0) { return kCourseThursday + days * 86400.0 + hours * 3600 + minutes * 60; }

class SimNewShareCourseTest : public SimStateFileFixture {
protected:
    void prepare(BrokerSimulator& simulator) override { simulator.newShareDesk().winningChance = winningChance; }

    // A subscription as the form sends it: its contract number, or "!" and the refusal.
    std::string subscribe(const std::string& code, const std::string& qty)
    {
        auto share = books().newShareDesk().newShareOfCode(code);
        const std::string market = share ? share->market : "0";
        auto set = ask(900, "&tc_service=300&tc_isunicode=1&trdpwd=" + books().tradeAccounts().normalPassword + "&bsflag=B&price="
                + SimTextSet::money(share ? share->price : 1) + "&qty=" + qty + "&stkcode=" + code + "." + (market == "1" ? "2" : "1")
                + "&market=" + market + "&secuid=" + books().tradeBook().shareholderOf(false, market));
        return numberOrRefusal(set);
    }
    std::string giveUp(const std::string& code, const std::string& exchange, const std::string& qty)
    {
        auto set = ask(921, "&exchange_type=" + exchange + "&stock_code=" + code + "&ipo_accancel_amount=" + qty);
        const std::string refusal = errorOf(set);
        return refusal.empty() ? field(set, "ipo_lucky_amount") : "!" + refusal;
    }
    // A list's rows of a code, "field field ..." each.
    std::vector<std::string> rows(int sub, const std::string& code, std::initializer_list<const char*> fields)
    {
        std::vector<std::string> found;
        auto set = ask(sub, "");
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("stkcode").value_or("") != code)
                continue;
            std::string row;
            for (auto* name : fields)
                row += (row.empty() ? "" : " ") + set->toStringWithFieldName(name).value_or("?");
            found.push_back(row);
        }
        return found;
    }
    double usable() { return std::stod(field(ask(2, ""), "enable_balance")); }
    // The cash journal's payment lines of the week, "amount code" each.
    std::vector<std::string> payments()
    {
        std::vector<std::string> lines;
        auto set = ask(11, "&strdate=20261201&enddate=20261231");
        for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("business_name").value_or("") == SimNewShareDesk::kPaymentSummary)
                lines.push_back(set->toStringWithFieldName("init_date").value_or("") + " " + set->toStringWithFieldName("occur_balance").value_or("")
                    + " " + set->toStringWithFieldName("stkcode").value_or(""));
        }
        return lines;
    }
    // A holding's "amount sellable cost" ("" when none).
    std::string holding(const std::string& code)
    {
        auto set = ask(3, "");
        const std::string amount = rowField(set, "stkcode", code, "current_amount");
        return amount.empty() ? "" : amount + " " + rowField(set, "stkcode", code, "enable_amount") + " " + rowField(set, "stkcode", code, "cost_price");
    }
    // Every list of the new-share pages and the cash journal, field by field, with the usable cash.
    std::string everyList()
    {
        return SimTextSet::money(usable()) + "\n" + listsText({ { 23, "" }, { 903, "" }, { 920, "" }, { 11, "&strdate=20261201&enddate=20261231" } });
    }
    int64_t won(const std::string& code) { return std::stoll(rows(903, code, { "matchqty" }).at(0)); }

    double winningChance { 1 };
};

}

TEST_F(SimNewShareCourseTest, AThursdaysSubscriptionsAreNumberedFridayDrawnMondayAndPaidAtItsEnd)
{
    for (const uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7), uint64_t(11) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove(path);
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(0, 10)));
        const double before = usable();
        const std::string shenzhen = subscribe("002999", "15000");
        const std::string shanghai = subscribe("603999", "22000");
        const std::string bond = subscribe("070999", "10");
        for (auto& number : { shenzhen, shanghai, bond })
            ASSERT_NE(number[0], '!') << number;
        // Thursday: among the day's orders, nothing held, no numbers yet, the quota whole for the next issue.
        EXPECT_EQ(orderField(ask(15, ""), shenzhen, "~bsflag"), "申购");
        EXPECT_EQ(usable(), before);
        EXPECT_TRUE(rows(23, "002999", { "matchqty" }).empty());
        EXPECT_EQ(field(ask(901, "&exchange_type=0"), "enable_amount"), "15000");
        EXPECT_EQ(field(ask(4, "&stkcode=783999&entrust_prop=3"), "num"), "22000");
        // What the account subscribed to already it may take no more of.
        EXPECT_EQ(field(ask(4, "&stkcode=002999&entrust_prop=3"), "num"), "0");

        // Friday, restarted: one number per unit, not drawn yet.
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(1, 10)));
        EXPECT_EQ(rows(23, "002999", { "biz_date", "matchqty" }), std::vector<std::string> { "20261218 30" });
        EXPECT_EQ(rows(23, "603999", { "biz_date", "matchqty" }), std::vector<std::string> { "20261218 22" });
        EXPECT_EQ(rows(23, "070999", { "biz_date", "matchqty" }), std::vector<std::string> { "20261218 1" });
        EXPECT_TRUE(rows(903, "002999", { "matchqty" }).empty());
        EXPECT_TRUE(rows(920, "002999", { "ipo_lucky_amount" }).empty());

        // Monday, restarted: drawn, in whole units; listed in the winnings with what is due.
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(4, 10)));
        const int64_t wonShenzhen = won("002999"), wonShanghai = won("603999"), wonBond = won("070999");
        EXPECT_TRUE(wonShenzhen == 500 || wonShenzhen == 1000) << wonShenzhen;
        EXPECT_TRUE(wonShanghai == 1000 || wonShanghai == 2000) << wonShanghai;
        EXPECT_EQ(wonBond, 10);
        EXPECT_EQ(rows(903, "002999", { "biz_date", "market" }), std::vector<std::string> { "20261221 2" });
        EXPECT_EQ(rows(920, "603999", { "ipo_lucky_amount", "lucky_balance", "ipo_info_status" }),
            std::vector<std::string> { std::to_string(wonShanghai) + " " + SimTextSet::money(wonShanghai * 5.41) + " 1" });
        // The give-up takes whole units of what remains only.
        for (const char* bad : { "250", "0", "abc", "-500", "1500" })
            EXPECT_EQ(giveUp("002999", "0", bad).front(), '!') << bad;
        EXPECT_EQ(giveUp("002999", "0", "500"), std::to_string(wonShenzhen - 500));
        EXPECT_EQ(rows(903, "002999", { "matchqty" }), std::vector<std::string> { std::to_string(wonShenzhen) }) << "as drawn";
        EXPECT_EQ(rows(920, "002999", { "ipo_lucky_amount", "ipo_accancel_amount" }), std::vector<std::string> { std::to_string(wonShenzhen - 500) + " 500" });
        EXPECT_EQ(usable(), before);

        // Monday 16:30, restarted: what remains is paid from the cash, once, into unsellable holdings at the issue price.
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(4, 16, 30)));
        const int64_t keptShenzhen = wonShenzhen - 500;
        const double due = SimExchange::fen(keptShenzhen * 21.35 + wonShanghai * 5.41 + wonBond * 100.0);
        EXPECT_NEAR(usable(), before - due, 0.005);
        std::vector<std::string> expected { "20261221 " + SimTextSet::money(-wonShanghai * 5.41) + " 603999",
            "20261221 " + SimTextSet::money(-wonBond * 100.0) + " 070999" };
        if (keptShenzhen > 0)
            expected.insert(expected.begin(), "20261221 " + SimTextSet::money(-keptShenzhen * 21.35) + " 002999");
        auto paid = payments();
        std::sort(paid.begin(), paid.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(paid, expected);
        EXPECT_EQ(holding("603999"), std::to_string(wonShanghai) + " 0 5.410");
        EXPECT_EQ(holding("070999"), "10 0 100.000");
        EXPECT_EQ(rows(920, "603999", { "ipo_lucky_amount", "ipo_pacancel_amount", "ipo_info_status" }),
            std::vector<std::string> { std::to_string(wonShanghai) + " 0 1" });
        EXPECT_EQ(giveUp("603999", "1", "1000"), std::string("!") + SimNewShareDesk::kGiveUpClosed);
        const std::string monday = everyList();

        // Tuesday, restarted: nothing moves again.
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(5, 10)));
        EXPECT_EQ(everyList(), monday);
    }
}

TEST_F(SimNewShareCourseTest, SubscriptionsAreRefusedClearlyAndTakeNothing)
{
    ASSERT_NO_FATAL_FAILURE(startOnFile(SimMarketUniverse::kDefaultSeed, courseDay(0, 10)));
    const double before = usable();
    books().newShareDesk().setQuota("0", 5000);
    struct Case {
        const char* code;
        const char* qty;
        std::string outcome;
    };
    const Case cases[] = {
        { "002999", "250", "!申购数量须为500的整数倍" },
        { "002999", "abc", "!申购数量须为500的整数倍" },
        { "603999", "1500", "!申购数量须为1000的整数倍" },
        { "002999", "5500", std::string("!") + SimNewShareDesk::kOverQuota },
        { "603999", "23000", std::string("!") + SimNewShareDesk::kOverUpperLimit },
        // Above the upper limit is over it, in whole units or not, however many digits it has.
        { "603999", "23500", std::string("!") + SimNewShareDesk::kOverUpperLimit },
        { "603999", "9223372036854775000", std::string("!") + SimNewShareDesk::kOverUpperLimit },
        { "603999", "99999999999999999999000", std::string("!") + SimNewShareDesk::kOverUpperLimit },
        { "070999", "100000000000000000000000000000000000000", std::string("!") + SimNewShareDesk::kOverUpperLimit },
        { "002999", "-1000", "!申购数量须为500的整数倍" },
        { "070999", "15", "!申购数量须为10的整数倍" },
        { "002999", "5000", "" },
        { "002999", "500", std::string("!") + SimNewShareDesk::kTwice },
        // The quota is each issue's: the Shanghai quota is whole beside it, and the bond needs none.
        { "603999", "22000", "" },
        { "783999", "22000", "" },
        { "070999", "1000000", "" },
    };
    // The bond's most is its upper limit, a share's the quota within its upper limit.
    EXPECT_EQ(field(ask(4, "&stkcode=070999&entrust_prop=3"), "num"), "1000000");
    EXPECT_EQ(field(ask(4, "&stkcode=002999&entrust_prop=3"), "num"), "5000");
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " x " + c.qty);
        const std::string answer = subscribe(c.code, c.qty);
        if (c.outcome.empty())
            EXPECT_NE(answer.front(), '!') << answer;
        else
            EXPECT_EQ(answer, c.outcome);
    }
    EXPECT_EQ(books().newShareDesk().subscriptions().size(), 4u);
    EXPECT_EQ(usable(), before);
    // Once subscribed, an issue's most is nothing.
    EXPECT_EQ(field(ask(4, "&stkcode=070999&entrust_prop=3"), "num"), "0");
    // The one-tap order reads its quantity the same way.
    for (const char* qty : { "23000", "99999999999999999999000" }) {
        auto set = ask(403, std::string("&stock_code=783999&exchange_type=2&entrust_bs=B&entrust_price=5.41&entrust_amount=") + qty);
        EXPECT_EQ(errorOf(set), SimNewShareDesk::kOverUpperLimit) << qty;
    }
    EXPECT_EQ(books().newShareDesk().subscriptions().size(), 4u);
    // After the close nothing is taken.
    clock->setNow(courseDay(0, 15, 5));
    EXPECT_EQ(subscribe("783999", "1000"), "!" + std::string(SimNewShareDesk::kClosed));
}

// A win given up whole stays drawn in 903; 920 shows it given up, nothing is paid for it, and a restart on
// any later day changes neither.
TEST_F(SimNewShareCourseTest, AWinGivenUpWholeStaysDrawnInTheResults)
{
    for (const uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove(path);
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(0, 10)));
        ASSERT_NE(subscribe("603999", "22000").front(), '!');
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(4, 10)));
        const double before = usable();
        const std::string drawn = std::to_string(won("603999"));
        EXPECT_EQ(giveUp("603999", "1", "99999999999999999999000"), std::string("!") + SimNewShareDesk::kGiveUpOverWon + drawn);
        EXPECT_EQ(giveUp("603999", "1", drawn), "0");
        EXPECT_EQ(giveUp("603999", "1", "1000"), std::string("!") + SimNewShareDesk::kGiveUpOverWon + "0");
        const std::vector<std::string> results { "20261221 " + drawn };
        EXPECT_EQ(rows(903, "603999", { "biz_date", "matchqty" }), results);
        EXPECT_EQ(rows(920, "603999", { "ipo_lucky_amount", "ipo_accancel_amount", "lucky_balance" }), std::vector<std::string> { "0 " + drawn + " 0.00" });
        for (const double at : { courseDay(4, 16, 30), courseDay(5, 10), courseDay(11, 10) }) {
            ASSERT_NO_FATAL_FAILURE(startOnFile(seed, at));
            EXPECT_EQ(rows(903, "603999", { "biz_date", "matchqty" }), results);
            EXPECT_EQ(rows(920, "603999", { "ipo_lucky_amount", "ipo_accancel_amount", "ipo_pacancel_amount" }), std::vector<std::string> { "0 " + drawn + " 0" });
            EXPECT_TRUE(payments().empty());
            EXPECT_EQ(holding("603999"), "");
            EXPECT_EQ(usable(), before);
        }
    }
}

TEST_F(SimNewShareCourseTest, AFridaySubscriptionRunsOverTheWeekendAndLapsesWhereTheCashIsShort)
{
    for (const uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove(path);
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(1, 10)));
        ASSERT_NE(subscribe("603999", "22000").front(), '!');
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(2, 12)));
        EXPECT_TRUE(rows(23, "603999", { "matchqty" }).empty());
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(4, 10)));
        EXPECT_EQ(rows(23, "603999", { "biz_date" }), std::vector<std::string> { "20261221" });
        EXPECT_TRUE(rows(903, "603999", { "matchqty" }).empty());
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(5, 10)));
        const int64_t shares = won("603999");
        ASSERT_GE(shares, 1000);
        // Leave usable cash half a unit short: the units it covers are paid, the last lapses.
        const int64_t paid = shares - 1000;
        books().tradeBook().withAccount(false, [&](SimTradeBook::Account& account) {
            account.purse().move(SimExchange::fen(paid * 5.41 + 2705) - account.purse().enable);
            return true;
        });
        EXPECT_EQ(rows(920, "603999", { "ipo_info_status", "ipo_short_balance" }), std::vector<std::string> { "0 2705.00" });
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(5, 16, 1)));
        EXPECT_EQ(rows(920, "603999", { "ipo_lucky_amount", "ipo_pacancel_amount", "ipo_info_status" }),
            std::vector<std::string> { std::to_string(paid) + " 1000 0" });
        EXPECT_EQ(payments(), paid > 0 ? std::vector<std::string> { "20261222 " + SimTextSet::money(-paid * 5.41) + " 603999" } : std::vector<std::string> {});
        EXPECT_EQ(holding("603999"), paid > 0 ? std::to_string(paid) + " 0 5.410" : "");
        EXPECT_NEAR(usable(), 2705, 0.005);
    }
}

TEST_F(SimNewShareCourseTest, TheSeededSubscriptionsLieOnEarlierDaysAndRunTheSameCourse)
{
    for (const uint64_t seed : { SimMarketUniverse::kDefaultSeed, uint64_t(7) }) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::filesystem::remove(path);
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(4, 10), true));
        const double before = usable();
        // None of today's issues is taken: each is open to the customer.
        for (auto& share : books().newShareDesk().newShares())
            EXPECT_NE(subscribe(share.code, std::to_string(share.buyUnit)).front(), '!') << share.code;
        EXPECT_EQ(rows(903, "002997", { "biz_date", "matchqty" }), std::vector<std::string> { "20261218 0" });
        EXPECT_EQ(rows(920, "002998", { "init_date", "ipo_lucky_amount" }), std::vector<std::string> { "20261217 500" });
        EXPECT_EQ(rows(23, "605998", { "biz_date", "matchqty" }), std::vector<std::string> { "20261221 10" });
        EXPECT_TRUE(rows(903, "605998", { "matchqty" }).empty());
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(4, 16, 30)));
        EXPECT_NEAR(usable(), before - 6150, 0.005);
        EXPECT_EQ(holding("002998"), "500 0 12.300");
        ASSERT_NO_FATAL_FAILURE(startOnFile(seed, courseDay(5, 16, 30)));
        EXPECT_EQ(rows(903, "605998", { "biz_date", "matchqty" }), std::vector<std::string> { "20261222 1000" });
        EXPECT_EQ(holding("605998"), "1000 0 6.200");
        auto paid = payments();
        EXPECT_EQ(std::count_if(paid.begin(), paid.end(), [](auto& line) { return line.ends_with("002998") || line.ends_with("605998"); }), 2);
    }
}

TEST_F(SimNewShareCourseTest, AnOlderStateFilesNewSharesAreTakenByTheDesk)
{
    // The trade book of an older file kept the issues (Shanghai "3"), the subscriptions and the winnings.
    Value older = sim.tradeBook().state();
    auto rowOf = [](std::initializer_list<Value> values) { return Value(ValueArray(values)); };
    auto text = [](const char* t) { return Value(std::string(t)); };
    (*older.dictionaryValue())["newShare"] = Value(ValueArray { rowOf({ text("783999"), text("读者申购"), text("3"), Value(5.41),
        Value(int64_t(22000)), Value(int64_t(1000)), Value(int64_t(1000)) }) });
    (*older.dictionaryValue())["subscription"] = Value(ValueArray { rowOf({ text("8001"), text("783999"), text("读者申购"), text("1"),
        text("A123456789"), Value(5.41), Value(int64_t(3000)), text("20260105"), text("100000001"), Value(int64_t(3)), text("") }) });
    (*older.dictionaryValue())["winning"] = Value(ValueArray { rowOf({ text("20260105"), text("002998"), text("天和电子"), text("2"),
        Value(12.30), Value(int64_t(500)), Value(int64_t(0)) }) });
    (*older.dictionaryValue())["counters"] = Value(ValueArray { rowOf({ Value(int64_t(12000)), Value(int64_t(19000)), Value(int64_t(8002)),
        Value(int64_t(100000004)), Value(int64_t(50001)), Value(int64_t(2)) }) });
    BrokerSimulator later;
    ASSERT_TRUE(later.tradeBook().setState(older));
    auto& desk = later.newShareDesk();
    ASSERT_EQ(desk.newShares().size(), 1u);
    EXPECT_EQ(desk.newShares()[0].market, "1");
    auto subscriptions = desk.subscriptions();
    ASSERT_EQ(subscriptions.size(), 2u);
    EXPECT_EQ(subscriptions[0].numbers(), 3);
    EXPECT_EQ(subscriptions[1].code, "002998");
    EXPECT_EQ(subscriptions[1].won, 500);
    EXPECT_EQ(SimNewShareDesk::drawDate(subscriptions[1]), "20260105");
    // The quota is the day's again, not what the older file had left.
    EXPECT_EQ(desk.quota("1"), 22000);

    // A file whose customer never subscribed kept no subscription rows at all: its issues and winnings
    // are taken all the same.
    older.dictionaryValue()->remove("subscription");
    BrokerSimulator again;
    ASSERT_TRUE(again.tradeBook().setState(older));
    ASSERT_EQ(again.newShareDesk().newShares().size(), 1u);
    ASSERT_EQ(again.newShareDesk().subscriptions().size(), 1u);
    EXPECT_EQ(again.newShareDesk().subscriptions()[0].code, "002998");
}

// The payment at 16:00 of T+2 takes the cash as it stood then, whichever book is asked first afterwards:
// a buy through the order desk the next morning cannot make the win lapse. The shares it pays for never
// count as held on a record date before they came.
TEST_F(SimNewShareCourseTest, APaymentTakesTheCashOfItsMomentWhicheverBookIsAskedFirst)
{
    ASSERT_NO_FATAL_FAILURE(startOnFile(SimMarketUniverse::kDefaultSeed, courseDay(0, 10)));
    ASSERT_NE(subscribe("603999", "22000").front(), '!');
    ASSERT_NO_FATAL_FAILURE(startOnFile(SimMarketUniverse::kDefaultSeed, courseDay(4, 10)));
    const int64_t wonShanghai = won("603999");
    const double due = SimExchange::fen(wonShanghai * 5.41);
    const double before = usable();
    // Tuesday 09:40, restarted: the first request is a buy for all but a little of Monday's cash, more than
    // the payment left; it finds the payment made and is refused, and the win is paid whole.
    ASSERT_NO_FATAL_FAILURE(startOnFile(SimMarketUniverse::kDefaultSeed, courseDay(5, 9, 40)));
    auto held = books().tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    auto stock = *books().tradeBook().stockOfCode(held.code);
    const int64_t qty = (static_cast<int64_t>((before - due) / stock.limitDown / 100) + 1) * 100;
    auto order = ask(6, "&bsflag=B&price=" + SimTextSet::money(stock.limitDown) + "&qty=" + std::to_string(qty) + "&stkcode=" + stock.code
            + "&market=" + stock.market + "&secuid=" + books().tradeBook().shareholderOf(false, stock.market));
    EXPECT_EQ(errorOf(order), SimCreditBook::kNoCash);
    EXPECT_NEAR(usable(), before - due, 0.005);
    EXPECT_EQ(rows(920, "603999", { "ipo_lucky_amount", "ipo_pacancel_amount" }),
        std::vector<std::string> { std::to_string(wonShanghai) + " 0" });
    EXPECT_EQ(holding("603999").substr(0, std::to_string(wonShanghai).size()), std::to_string(wonShanghai)) << holding("603999");
    EXPECT_EQ(books().tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return SimTradeBook::heldAtCloseOf(a, "603999", "1", "20261216"); }), 0);
}
