#pragma once
// The simulator with the manual clock and an application session, a trade login of either side, and
// readers of the trade answers.
#include "platform/foundation/ManualClock.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/SqliteDatabase.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// A folder of the running test's own for its state files, made empty (named after the process and the test).
inline std::filesystem::path freshTestFolder(const std::string& prefix)
{
    auto folder = std::filesystem::temp_directory_path()
        / (prefix + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A Beijing moment counted in days from Monday 2026-01-05 00:00, the day the manual clock starts on (at 09:30).
inline double atWeekDay(int days, int hours, int minutes, int seconds = 0)
{
    constexpr double hour = 3600;
    return ManualClock::defaultStart - 9.5 * hour + days * 24 * hour + hours * hour + minutes * 60 + seconds;
}

class SimTradeFixture : public SimTest {
protected:
    void SetUp() override
    {
        clock = ManualClock::install();
        SimTest::SetUp();
        session = login();
        ASSERT_FALSE(session.empty());
    }
    void TearDown() override
    {
        SimTest::TearDown();
        Clock::setCurrent(std::make_shared<SystemClock>());
    }

    // A trade login of a side; the session string the client appends to its trade requests.
    std::string tradeSession(bool credit)
    {
        auto& accounts = sim.tradeAccounts();
        std::string text = "tc_mfuncno=500&tc_sfuncno=1&inputtype=Z&inputid="
            + (credit ? accounts.creditAccount + "&creditid=1" : accounts.normalAccount) + "&trdpwd=" + accounts.normalPassword;
        auto sets = query(text);
        if (sets.empty() || sets[0]->isError())
            return {};
        sets[0]->fetchFirst();
        return sets[0]->toStringAtIndex(0).value_or("") + "&operway=g";
    }

    std::vector<std::shared_ptr<KAVTCRS>> query(const std::string& text)
    {
        auto reply = post(plainBody(text, session));
        return KAVTCRS::buildMuTableTCRSWithData(reply.body);
    }
    std::shared_ptr<KAVTCRS> first(const std::string& text)
    {
        auto sets = query(text);
        return sets.empty() ? nullptr : sets[0];
    }
    static std::vector<std::string> column(KAVTCRS& set, const std::string& name)
    {
        std::vector<std::string> values;
        for (bool more = set.fetchFirst(); more; more = set.fetchNext())
            values.push_back(set.toStringWithFieldName(name).value_or("?"));
        return values;
    }

    // An answer's error text ("" when it is no error, "no set" when there is none), and a field of its
    // current record ("no set" for an error or none).
    using SimTest::errorOf;
    static std::string errorOf(const std::shared_ptr<KAVTCRS>& set)
    {
        return !set ? "no set" : set->isError() ? set->getError().value_or("") : "";
    }
    static std::string field(const std::shared_ptr<KAVTCRS>& set, const char* name)
    {
        return set && !set->isError() ? set->toStringWithFieldName(name).value_or("?") : "no set";
    }

    // A field of the record of a list answer whose `key` field is `value`; "" when no record has it, "no set"
    // when the answer holds no list.
    static std::string rowField(const std::shared_ptr<KAVTCRS>& set, const char* key, const std::string& value, const char* name)
    {
        if (!set || set->isError())
            return "no set";
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName(key).value_or("") == value)
                return set->toStringWithFieldName(name).value_or("?");
        }
        return "";
    }
    // A field of the order numbered `ordersNo` in a list answer.
    static std::string orderField(const std::shared_ptr<KAVTCRS>& set, const std::string& ordersNo, const char* name)
    {
        return rowField(set, "ordersno", ordersNo, name);
    }

    std::shared_ptr<ManualClock> clock;
    std::string session;
};

// The same with a trade login of each side: `normal` and `credit` are their session strings. The tests on
// it follow the cash and holdings of the other books across days, so no new share is in its course here
// (the seeded win paid at 16:00 would move the cash): the new-share tests put their own.
class SimBothSidesFixture : public SimTradeFixture {
protected:
    void SetUp() override
    {
        SimTradeFixture::SetUp();
        sim.newShareDesk().setSubscriptions({});
        normal = tradeSession(false);
        credit = tradeSession(true);
        ASSERT_FALSE(normal.empty());
        ASSERT_FALSE(credit.empty());
    }
    // The market and the books afresh: a seed, and the clock at a moment, the books filled then.
    void startDay(uint64_t seed, double time, bool frozen = false)
    {
        sim.market().reset(seed, frozen);
        clock->setNow(time);
        sim.tradeBook().reset();
        sim.newShareDesk().reset();
        sim.newShareDesk().setSubscriptions({});
        sim.creditBook().reset();
        sim.hkBook().reset();
        sim.neeqBook().reset();
        sim.incomeCertificates().reset();
    }
    // A 500 function of a side's session, its answer on its first record.
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text, bool onCredit = false)
    {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + (onCredit ? credit : normal) + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    // The purse as 500/2 shows it: "cash/usable/withdrawable".
    std::string purse()
    {
        auto set = ask(2, "");
        return rowField(set, "moneytype", "0", "current_balance") + "/" + rowField(set, "moneytype", "0", "enable_balance") + "/"
            + rowField(set, "moneytype", "0", "fetch_balance");
    }
    // A purse so shown with an amount added to each of its three figures.
    static std::string plus(const std::string& purse, double amount)
    {
        std::string shown;
        size_t from = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t to = purse.find('/', from);
            shown += (i ? "/" : "") + SimTextSet::money(std::stod(purse.substr(from, to - from)) + amount);
            from = to + 1;
        }
        return shown;
    }
    // Another simulator started on a state file, with a new login of the normal side on it: the fixture's
    // requests go to it until `server` is cleared.
    void restartOn(BrokerSimulator& again, const std::string& path)
    {
        ASSERT_EQ(again.keepStateIn(path), std::nullopt);
        ASSERT_TRUE(again.start());
        server = &again;
        session = login();
        normal = tradeSession(false);
        ASSERT_FALSE(normal.empty());
    }
    // An order answer's number, or its refusal's text after "!".
    static std::string numberOrRefusal(const std::shared_ptr<KAVTCRS>& set)
    {
        if (!set)
            return "!no set";
        if (set->isError())
            return "!" + set->getError().value_or("");
        set->fetchFirst();
        return set->toStringWithFieldName("ordersno").value_or("!no number");
    }

    std::string normal;
    std::string credit;
};

// The same with the books kept on a state file of the test's own, and simulators started on it one after
// another at moments of the clock, as restarts are.
class SimStateFileFixture : public SimBothSidesFixture {
protected:
    void SetUp() override
    {
        folder = freshTestFolder("talvex-sim-file-");
        path = (folder / "books.sqlite").string();
        SimBothSidesFixture::SetUp();
    }
    void TearDown() override
    {
        server = nullptr;
        running.reset();
        SimBothSidesFixture::TearDown();
        std::filesystem::remove_all(folder);
    }

    // The simulator that answers now.
    BrokerSimulator& books() { return server ? *server : sim; }
    // A simulator of the seed started on the file at a moment (the one started before it stopped first),
    // with new logins of both sides. A new file starts without the seeded subscriptions (whose win is paid
    // at 16:00 from the cash these tests follow) unless `seeded`.
    void startOnFile(uint64_t seed, double time, bool seeded = false)
    {
        server = nullptr;
        running.reset();
        clock->setNow(time);
        running = std::make_unique<BrokerSimulator>();
        running->market().reset(seed, false);
        if (!seeded)
            running->newShareDesk().setSubscriptions({});
        prepare(*running);
        ASSERT_EQ(running->keepStateIn(path), std::nullopt);
        ASSERT_TRUE(running->start());
        server = running.get();
        session = login();
        normal = tradeSession(false);
        credit = tradeSession(true);
        ASSERT_FALSE(normal.empty());
        ASSERT_FALSE(credit.empty());
    }

    // Every record of each answer asked (function and request text), field by field: the books as the
    // screens read them, to compare across restarts.
    std::string listsText(const std::vector<std::pair<int, std::string>>& asked)
    {
        std::string all;
        for (auto& [sub, text] : asked) {
            auto set = ask(sub, text);
            all += "[" + std::to_string(sub) + "]\n";
            for (bool more = set && !set->isError() && set->fetchFirst(); more; more = set->fetchNext()) {
                for (int32_t i = 0; i < set->fieldCount(); ++i)
                    all += set->toStringAtIndex(i).value_or("?") + ";";
                all += "\n";
            }
        }
        return all;
    }

    // Every row of a kind of a book in the file, changed in place: the file as an earlier build wrote it. A
    // row the change empties is taken out.
    void rewrite(const char* book, const char* kind, const std::function<void(ValueArray&)>& change)
    {
        auto database = SqliteDatabase::open(path);
        ASSERT_TRUE(database);
        auto rows = database->prepare("SELECT position, fields FROM talvex_sim_books WHERE book = ?1 AND kind = ?2");
        ASSERT_TRUE(rows && rows->bindText(1, book) && rows->bindText(2, kind));
        std::vector<std::pair<int64_t, Value>> read;
        while (rows->step() == SqliteStatement::Step::Row)
            read.emplace_back(rows->columnInt64(0), *NSJSONSerialization::JSONObjectWithData(rows->columnText(1)));
        ASSERT_FALSE(read.empty()) << book << " " << kind;
        for (auto& [position, fields] : read) {
            change(*fields.arrayValue());
            if (fields.arrayValue()->empty()) {
                auto drop = database->prepare("DELETE FROM talvex_sim_books WHERE book = ?1 AND kind = ?2 AND position = ?3");
                ASSERT_TRUE(drop && drop->bindText(1, book) && drop->bindText(2, kind) && drop->bindInt64(3, position));
                ASSERT_EQ(drop->step(), SqliteStatement::Step::Done);
                continue;
            }
            auto update = database->prepare("UPDATE talvex_sim_books SET fields = ?1 WHERE book = ?2 AND kind = ?3 AND position = ?4");
            ASSERT_TRUE(update && update->bindText(1, *NSJSONSerialization::stringWithJSONObject(fields)) && update->bindText(2, book)
                && update->bindText(3, kind) && update->bindInt64(4, position));
            ASSERT_EQ(update->step(), SqliteStatement::Step::Done);
        }
    }

    // A test's own settings of each simulator, before it opens the file.
    virtual void prepare(BrokerSimulator&) { }

    std::filesystem::path folder;
    std::string path;
    std::unique_ptr<BrokerSimulator> running;
};
