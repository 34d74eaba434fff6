// One cash journal per account, over real HTTP: transfers move whole cents above zero; every transfer the
// bank journals (500/114, 25, 22) and the fund-account journals (113, 116) list of the main or the credit
// account is in its fund flow (500/11) and in its balance (500/2); the fund flow's balances chain from any
// day to the cash; the seeded lines lie on trading days before the clock; and a restart on the state file
// keeps all of it.
#include "platform/foundation/ManualClock.h"
#include "sim/SimCalendar.h"
#include "tests/sim/SimTradeFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <tuple>

namespace {

// Beijing's Monday 2026-01-05, 00:00, and a moment that many days and hours after it.
constexpr double kJournalMonday = ManualClock::defaultStart - 9.5 * 3600;
constexpr double beijingAt(int day, double hours) { return kJournalMonday + day * 86400 + hours * 3600; }

int64_t centsOf(const std::string& text) { return std::llround(std::atof(text.c_str()) * 100); }

bool isTradingDay(const std::string& day) { return SimCalendar::isTradingDate(std::atoi(day.c_str())); }

class SimCashJournalTest : public SimBothSidesFixture {
protected:
    void TearDown() override
    {
        server = nullptr;
        SimBothSidesFixture::TearDown();
        if (!folder.empty())
            std::filesystem::remove_all(folder);
    }

    // A transfer of the side's only bank (the normal side's 工商银行): "" when taken, else the refusal.
    std::string bankTransfer(bool onCredit, bool in, const std::string& amount)
    {
        auto& accounts = sim.tradeAccounts();
        const std::string passwords = in ? "&bankpwd=135790" : "&fundpwd=" + (onCredit ? accounts.creditFundPassword : accounts.normalFundPassword);
        return errorOf(ask(21, "&moneytype=0&bankcode=1002&banktrantype=" + std::string(in ? "1" : "2") + "&tranamt=" + amount + passwords
                + (onCredit ? "&creditid=1" : ""),
            onCredit));
    }
    std::string fundTransfer(const std::string& from, const std::string& to, const std::string& amount)
    {
        return errorOf(ask(112, "&trdpwd=" + sim.tradeAccounts().normalPassword + "&fund_account_s=" + from + "&fund_account_d=" + to
            + "&tranamt=" + amount + "&money_type=0"));
    }
    std::string sweep(const std::string& from, const std::string& amount)
    {
        return errorOf(ask(121, "&trdpwd=" + sim.tradeAccounts().normalPassword + "&mainfundid=" + sim.tradeAccounts().normalAccount
            + "&fundid0=" + from + "&amount0=" + amount + "&moneytype0=0&num=1"));
    }
    // The side's 人民币 row of the balance, a field of it in cents.
    int64_t balanceCents(bool onCredit, const char* name)
    {
        return centsOf(rowField(ask(2, "", onCredit), "~moneytype", "人民币", name));
    }
    std::string wholeRange() const { return "&strdate=19900101&enddate=" + SimTradeBook::today() + "&begin_date=19900101"; }

    // A transfer as both journals see it: its day, business and signed amount in cents.
    using Movement = std::tuple<std::string, std::string, int64_t>;

    // The side's fund flow agrees with its transfer journals and chains to its cash: each balance after is
    // the one before it plus its amount, from the first day `from` to the 人民币 the balance shows.
    void expectOneJournal(bool onCredit, const std::string& from = "19900101")
    {
        SCOPED_TRACE(onCredit ? "credit" : "normal");
        const std::string account = onCredit ? sim.tradeAccounts().creditAccount : sim.tradeAccounts().normalAccount;
        const std::string now = SimTradeBook::today() + SimTradeBook::timeNow();
        auto flow = ask(11, "&strdate=" + from + "&enddate=" + SimTradeBook::today(), onCredit);
        ASSERT_TRUE(flow && !flow->isError());
        std::vector<Movement> flowed;
        std::optional<int64_t> previous;
        // Newest first: walk it back to front.
        for (int row = flow->rowsAffected() - 1; row >= 0; --row) {
            flow->moveToIndex(row);
            auto text = [&](const char* name) { return flow->toStringWithFieldName(name).value_or(""); };
            EXPECT_TRUE(isTradingDay(text("init_date"))) << text("init_date") << " " << text("business_name");
            EXPECT_LE(text("init_date"), SimTradeBook::today());
            if (text("~moneytype") != "人民币")
                continue;
            const int64_t amount = centsOf(text("occur_balance"));
            const int64_t after = centsOf(text("post_balance"));
            if (previous)
                EXPECT_EQ(after, *previous + amount) << text("init_date") << " " << text("business_name");
            previous = after;
            const std::string business = text("business_name");
            if (business == "银行转证券" || business == "证券转银行" || business == "资金划拨" || business == "资金汇集")
                flowed.emplace_back(text("init_date"), business, amount);
        }
        ASSERT_TRUE(previous);
        EXPECT_EQ(*previous, balanceCents(onCredit, "current_balance"));

        std::vector<Movement> journalled;
        auto bank = onCredit ? ask(22, "&creditid=1&fund_account=" + account + wholeRange(), true) : ask(25, wholeRange() + "&fund_account=" + account);
        ASSERT_TRUE(bank && !bank->isError());
        for (bool more = bank->fetchFirst(); more; more = bank->fetchNext()) {
            auto text = [&](const char* name) { return bank->toStringWithFieldName(name).value_or(""); };
            EXPECT_TRUE(isTradingDay(text("init_date"))) << text("init_date");
            EXPECT_LE(text("init_date") + text("occur_time"), now);
            const std::string business = text("business_name");
            if (business == "查询银行余额" || text("init_date") < from)
                continue;
            const int64_t amount = centsOf(text("occur_balance"));
            journalled.emplace_back(text("init_date"), business, business == "银行转证券" ? amount : -amount);
        }
        if (!onCredit) {
            auto between = ask(116, wholeRange());
            ASSERT_TRUE(between && !between->isError());
            for (bool more = between->fetchFirst(); more; more = between->fetchNext()) {
                auto text = [&](const char* name) { return between->toStringWithFieldName(name).value_or(""); };
                EXPECT_TRUE(isTradingDay(text("init_date"))) << text("init_date");
                EXPECT_LE(text("init_date") + text("occur_time"), now);
                const bool out = text("fund_account_s") == account;
                if ((!out && text("fund_account_d") != account) || text("init_date") < from)
                    continue;
                const int64_t amount = centsOf(text("occur_balance"));
                journalled.emplace_back(text("init_date"), text("business_name"), out ? -amount : amount);
            }
        }
        std::sort(flowed.begin(), flowed.end());
        std::sort(journalled.begin(), journalled.end());
        EXPECT_EQ(flowed, journalled);
    }

    // Keeps the books in a state file of the test's own.
    void keepState()
    {
        folder = freshTestFolder("talvex-sim-journal-");
        path = (folder / "books.sqlite").string();
        ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    }
    // A second simulator on the file, logged in on both sides.
    void restartOn(BrokerSimulator& again)
    {
        sim.stop();
        ASSERT_EQ(again.keepStateIn(path), std::nullopt);
        ASSERT_TRUE(again.start());
        server = &again;
        session = login();
        normal = tradeSession(false);
        credit = tradeSession(true);
        ASSERT_FALSE(normal.empty() || credit.empty());
    }

    std::filesystem::path folder;
    std::string path;
};

}

// What a transfer confirms is what moves, to the cent, on every function that moves money between accounts.
TEST_F(SimCashJournalTest, TransfersMoveWholeCentsAboveZeroOrAreRefused)
{
    startDay(7, beijingAt(3, 10));
    const std::string main = sim.tradeAccounts().normalAccount;
    struct Case {
        const char* amount;
        const char* refusal;
    } cases[] = {
        { "3000.505", SimTradeBook::kTransferBeyondCents },
        { "0", SimTradeBook::kTransferNotAboveZero },
        { "0.00", SimTradeBook::kTransferNotAboveZero },
        { "0.001", SimTradeBook::kTransferBeyondCents },
        { "abc", SimTradeBook::kBadTransferAmount },
        { "", SimTradeBook::kBadTransferAmount },
        { "3000.50", nullptr },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const std::string refusal = c.refusal ? c.refusal : "";
        const int64_t moved = c.refusal ? 0 : centsOf(c.amount);
        const int64_t cash = balanceCents(false, "current_balance"), creditCash = balanceCents(true, "current_balance");
        EXPECT_EQ(bankTransfer(false, false, c.amount), refusal);
        EXPECT_EQ(balanceCents(false, "current_balance"), cash - moved);
        EXPECT_EQ(bankTransfer(true, true, c.amount), refusal);
        EXPECT_EQ(balanceCents(true, "current_balance"), creditCash + moved);
        EXPECT_EQ(fundTransfer(main, main + "1", c.amount), refusal);
        EXPECT_EQ(balanceCents(false, "current_balance"), cash - 2 * moved);
        EXPECT_EQ(sweep(main + "2", c.amount), refusal);
        EXPECT_EQ(balanceCents(false, "current_balance"), cash - moved);
        // The assets are the cash and the holdings' value to the cent.
        auto balance = ask(2, "");
        EXPECT_EQ(centsOf(field(balance, "asset_balance")), centsOf(field(balance, "current_balance")) + centsOf(field(balance, "market_value")));
    }
    // Journalled as confirmed.
    auto today = ask(114, "");
    EXPECT_EQ(rowField(today, "business_name", "证券转银行", "occur_balance"), "3000.50");
    ASSERT_NO_FATAL_FAILURE(expectOneJournal(false));
    ASSERT_NO_FATAL_FAILURE(expectOneJournal(true));
}

// The seeded journals of any seed and moment: nothing after the clock (today's 09:12:30 transfer is not
// there at 08:54), nothing on a weekend or New Year's Day, and all of it in the fund flow and the balance.
TEST_F(SimCashJournalTest, SeededJournalsLieOnTradingDaysBeforeTheClockAndInTheFundFlow)
{
    struct Case {
        uint64_t seed;
        double time;
        size_t todaysBankLines;
    } cases[] = {
        { 1, beijingAt(3, 8.9), 0 },   // Thursday 08:54, before the day's first transfer
        { 20260105, beijingAt(5, 11), 0 }, // Saturday: no trading, no transfer
        { 99, beijingAt(7, 15.5), 1 },  // Monday after the close
        { 7, beijingAt(361, 10), 0 },   // New Year's Day 2027, a Friday: no trading, no transfer
        { 2024, beijingAt(364, 10), 1 }, // the Monday after it
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.seed);
        startDay(c.seed, c.time);
        auto today = ask(114, "");
        ASSERT_TRUE(today && !today->isError());
        EXPECT_EQ(static_cast<size_t>(today->rowsAffected()), c.todaysBankLines);
        ASSERT_NO_FATAL_FAILURE(expectOneJournal(false));
        ASSERT_NO_FATAL_FAILURE(expectOneJournal(true));
    }
}

// Two days of transfers, a restart on the state file between them: the journals and the fund flow stay
// one, and the chain runs from each day's start to the cash.
TEST_F(SimCashJournalTest, TwoDaysOfTransfersKeepOneJournalAcrossARestart)
{
    startDay(3, beijingAt(3, 10));
    ASSERT_NO_FATAL_FAILURE(keepState());
    const std::string main = sim.tradeAccounts().normalAccount;
    const std::string thursday = SimTradeBook::today();
    EXPECT_EQ(bankTransfer(false, true, "1234.56"), "");
    EXPECT_EQ(bankTransfer(false, false, "0.01"), "");
    EXPECT_EQ(fundTransfer(main, main + "2", "300.30"), "");
    EXPECT_EQ(fundTransfer(main + "1", main, "99.99"), "");
    EXPECT_EQ(sweep(main + "2", "100.10"), "");
    EXPECT_EQ(bankTransfer(true, false, "500.05"), "");
    ASSERT_NO_FATAL_FAILURE(expectOneJournal(false));
    ASSERT_NO_FATAL_FAILURE(expectOneJournal(true));
    const int64_t cash = balanceCents(false, "current_balance");

    BrokerSimulator again;
    clock->setNow(beijingAt(4, 9.5));
    ASSERT_NO_FATAL_FAILURE(restartOn(again));
    const std::string friday = SimTradeBook::today();
    EXPECT_EQ(balanceCents(false, "current_balance"), cash);
    EXPECT_EQ(rowField(ask(25, wholeRange() + "&fund_account=" + main), "occur_balance", "1234.56", "init_date"), thursday);
    EXPECT_EQ(bankTransfer(false, false, "2000.00"), "");
    EXPECT_EQ(fundTransfer(main, main + "1", "12.34"), "");
    EXPECT_EQ(bankTransfer(true, true, "7.70"), "");
    for (bool onCredit : { false, true }) {
        ASSERT_NO_FATAL_FAILURE(expectOneJournal(onCredit));
        ASSERT_NO_FATAL_FAILURE(expectOneJournal(onCredit, thursday));
        ASSERT_NO_FATAL_FAILURE(expectOneJournal(onCredit, friday));
    }
    // Today's journals hold Friday's only.
    EXPECT_EQ(column(*ask(114, ""), "init_date"), std::vector<std::string> { friday });
    EXPECT_EQ(column(*ask(113, ""), "init_date"), std::vector<std::string> { friday });
    server = nullptr;
    again.stop();
}

// A file written before the movements carried their journal lines kept those lines in the journal list
// alone: it loads, and the journals and the fund flow answer as the file had them.
TEST_F(SimCashJournalTest, AFileOfTheLayoutBeforeStillLoads)
{
    startDay(5, beijingAt(3, 10));
    ASSERT_EQ(bankTransfer(false, true, "250.25"), "");
    const Value now = sim.tradeBook().state();
    Value before = now;
    ValueArray lines = *now["transfer"].arrayValue();
    for (const char* key : { "normal.flow", "credit.flow" }) {
        ValueArray rows;
        for (size_t i = 0; i < now[key].size(); ++i) {
            ValueArray row = *now[key][i].arrayValue();
            if (row.size() > 7)
                lines.push_back(Value(ValueArray(row.begin() + 7, row.end())));
            row.resize(7);
            rows.push_back(Value(row));
        }
        before.dictionaryValue()->set(key, Value(rows));
    }
    before.dictionaryValue()->set("transfer", Value(lines));
    const std::string flow = column(*ask(11, wholeRange()), "post_balance").back();
    auto journalled = [&] { return column(*ask(25, wholeRange() + "&fund_account=" + sim.tradeAccounts().normalAccount), "serial_no"); };
    const auto serials = journalled();
    ASSERT_TRUE(sim.tradeBook().setState(before));
    EXPECT_EQ(journalled(), serials);
    EXPECT_EQ(column(*ask(11, wholeRange()), "post_balance").back(), flow);
}
