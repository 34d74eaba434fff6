// The customer's passwords as 500/12 changes them, on one state file: checked everywhere they are asked
// for, kept across every restart as salted hashes (never as text), and a damaged record refused at start.
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/SqliteDatabase.h"
#include "tests/sim/SimTradeFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using Kind = SimTradeAccounts::PasswordKind;

class SimPasswordKeepingTest : public SimStateFileFixture {
protected:
    // A simulator started on the file in place of the one before, with an application session on it.
    void restart(const std::string& file)
    {
        server = nullptr;
        running.reset();
        running = std::make_unique<BrokerSimulator>();
        ASSERT_EQ(running->keepStateIn(file), std::nullopt);
        ASSERT_TRUE(running->start());
        server = running.get();
        session = login();
        ASSERT_FALSE(session.empty());
    }
    void restart() { restart(path); }

    // A trade login of a side: "" when taken (its session is then the side's), else the refusal.
    std::string logIn(bool onCredit, const std::string& password)
    {
        auto& accounts = books().tradeAccounts();
        auto set = first("tc_mfuncno=500&tc_sfuncno=1&inputtype=Z&inputid=" + (onCredit ? accounts.creditAccount + "&creditid=1" : accounts.normalAccount)
            + "&trdpwd=" + password);
        if (errorOf(set) != "")
            return errorOf(set);
        set->fetchFirst();
        (onCredit ? credit : normal) = set->toStringAtIndex(0).value_or("") + "&operway=g";
        return "";
    }
    // 500/12 on a new login of the side (with its trade password of the moment): "" when taken, else the refusal.
    std::string change(bool onCredit, Kind kind, const std::string& oldPassword, const std::string& newPassword)
    {
        if (logIn(onCredit, tradePassword[onCredit]) != "")
            return "no login";
        auto set = ask(12, "&oldpwd=" + oldPassword + "&newpwd=" + newPassword + "&password_type=" + (kind == Kind::Trade ? "2" : "1")
                + (onCredit ? "&creditid=1" : ""),
            onCredit);
        if (errorOf(set) == "" && kind == Kind::Trade)
            tradePassword[onCredit] = newPassword;
        return errorOf(set);
    }
    // Whether a password of a side and kind is taken where the customer types it: "" when it is, else the
    // refusal. A trade password by an order function of the side and by the login; a fund password by a
    // transfer to the bank. Each on a new login of the side with its trade password of the moment.
    std::string taken(bool onCredit, Kind kind, const std::string& password)
    {
        if (logIn(onCredit, tradePassword[onCredit]) != "")
            return "no login";
        if (kind == Kind::Fund)
            return errorOf(ask(21, "&moneytype=0&bankcode=1002&banktrantype=2&tranamt=1.00&fundpwd=" + password + (onCredit ? "&creditid=1" : ""), onCredit));
        // The order function refuses a wrong password before anything else.
        const std::string order = onCredit ? errorOf(ask(26, "&creditid=1&trdpwd=" + password, true)) : errorOf(ask(112, "&trdpwd=" + password));
        const std::string login = logIn(onCredit, password);
        if ((order == SimTradeAccounts::kWrongPassword) != (login == SimTradeAccounts::kWrongPassword))
            return "the login answers \"" + login + "\" but the order \"" + order + "\"";
        return login;
    }
    static std::string fileBytes(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The trade password of each side as the test changed it.
    std::map<bool, std::string> tradePassword { { false, "246810" }, { true, "246810" } };
};

const char* const kWrongTrade = SimTradeAccounts::kWrongPassword;
const char* const kWrongFund = "资金密码错误";

}

TEST_F(SimPasswordKeepingTest, EachChangeIsCheckedAsTheCustomerLeftIt)
{
    ASSERT_NO_FATAL_FAILURE(restart());
    struct Case {
        const char* what;
        bool credit;
        Kind kind;
        const char* oldPassword;
        const char* newPassword;
        const char* refusal;
        // The side's password of the kind afterwards.
        const char* current;
    } cases[] = {
        { "wrong old", false, Kind::Trade, "000000", "13572468", SimTradeAccounts::kWrongOldPassword, "246810" },
        { "5 digits", false, Kind::Trade, "246810", "13572", SimTradeAccounts::kBadNewPassword, "246810" },
        { "9 digits", false, Kind::Trade, "246810", "135724681", SimTradeAccounts::kBadNewPassword, "246810" },
        { "letters", false, Kind::Trade, "246810", "1357a468", SimTradeAccounts::kBadNewPassword, "246810" },
        { "same as the old", false, Kind::Trade, "246810", "246810", SimTradeAccounts::kSameAsOldPassword, "246810" },
        { "normal trade", false, Kind::Trade, "246810", "13572468", "", "13572468" },
        { "the replaced one as old", false, Kind::Trade, "246810", "86420864", SimTradeAccounts::kWrongOldPassword, "13572468" },
        { "twice in a row", false, Kind::Trade, "13572468", "86420864", "", "86420864" },
        { "normal fund", false, Kind::Fund, "246810", "11235813", "", "11235813" },
        { "credit trade", true, Kind::Trade, "246810", "31415926", "", "31415926" },
        { "credit fund, same as the old", true, Kind::Fund, "246810", "246810", SimTradeAccounts::kSameAsOldPassword, "246810" },
        { "credit fund", true, Kind::Fund, "246810", "27182818", "", "27182818" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(change(c.credit, c.kind, c.oldPassword, c.newPassword), c.refusal);
        const std::string wrong = c.kind == Kind::Trade ? kWrongTrade : kWrongFund;
        EXPECT_EQ(taken(c.credit, c.kind, c.current), "");
        // The one it replaced, or the one it refused.
        const std::string other = std::string(c.refusal).empty() ? c.oldPassword : c.newPassword;
        EXPECT_EQ(taken(c.credit, c.kind, other), other == c.current ? "" : wrong);
    }
    // Each change touched its own password only: every one is the last the customer chose for it.
    EXPECT_EQ(taken(false, Kind::Trade, "246810"), kWrongTrade);
    EXPECT_EQ(taken(false, Kind::Fund, "11235813"), "");
    EXPECT_EQ(taken(true, Kind::Trade, "31415926"), "");
    EXPECT_EQ(taken(true, Kind::Fund, "246810"), kWrongFund);
    // The settings stay what a new book starts from.
    EXPECT_EQ(books().tradeAccounts().normalPassword, "246810");
    EXPECT_EQ(books().tradeAccounts().creditFundPassword, "246810");
    // The file holds hashes, never a password's text.
    const std::string kept = fileBytes(path);
    for (const char* password : { "13572468", "86420864", "11235813", "31415926", "27182818" })
        EXPECT_EQ(kept.find(password), std::string::npos) << password;
}

TEST_F(SimPasswordKeepingTest, EveryRestartKeepsTheLastChangeAndRefusesTheOldOnes)
{
    // An older file: written before the passwords were kept, with none of them in it.
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(change(false, Kind::Trade, "246810", "13572468"), "");
    running.reset();
    {
        auto database = SqliteDatabase::open(path);
        ASSERT_TRUE(database && database->exec("DELETE FROM talvex_sim_books WHERE book = 'passwords'"));
    }
    tradePassword[false] = "246810";
    struct Case {
        const char* what;
        bool credit;
        Kind kind;
        // The change made before the restart ("" for none), from the password before it.
        const char* before;
        const char* changedTo;
        // What is taken after the restart, and what is refused.
        const char* taken;
        const char* refused;
    } cases[] = {
        { "an older file starts from the settings", false, Kind::Trade, "", "", "246810", "13572468" },
        { "normal trade", false, Kind::Trade, "246810", "13572468", "13572468", "246810" },
        { "normal trade again", false, Kind::Trade, "13572468", "86420864", "86420864", "13572468" },
        { "normal fund", false, Kind::Fund, "246810", "11235813", "11235813", "246810" },
        { "credit trade", true, Kind::Trade, "246810", "31415926", "31415926", "246810" },
        { "credit fund", true, Kind::Fund, "246810", "27182818", "27182818", "246810" },
        { "nothing changed since", true, Kind::Fund, "", "", "27182818", "246810" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.changedTo) {
            ASSERT_EQ(change(c.credit, c.kind, c.before, c.changedTo), "");
        }
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(taken(c.credit, c.kind, c.taken), "");
        EXPECT_EQ(taken(c.credit, c.kind, c.refused), c.kind == Kind::Trade ? kWrongTrade : kWrongFund);
    }
    // A change that cannot be kept (another program holds the file for writing) is refused and undone, here
    // and after a restart; once the file is free it is kept.
    auto other = SqliteDatabase::open(path);
    ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE"));
    EXPECT_EQ(change(false, Kind::Fund, "11235813", "99887766"), SimTradeAccounts::kChangeNotKept);
    EXPECT_EQ(taken(false, Kind::Fund, "11235813"), "");
    EXPECT_EQ(taken(false, Kind::Fund, "99887766"), kWrongFund);
    ASSERT_TRUE(other->exec("ROLLBACK"));
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(taken(false, Kind::Fund, "11235813"), "");
    EXPECT_EQ(change(false, Kind::Fund, "11235813", "99887766"), "");
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(taken(false, Kind::Fund, "99887766"), "");
}

TEST_F(SimPasswordKeepingTest, ADamagedPasswordRecordIsRefusedAtStartNamingTheFile)
{
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(change(true, Kind::Fund, "246810", "27182818"), "");
    running.reset();
    server = nullptr;
    // The record as kept: side, kind, iterations, salt and hash.
    Value record;
    {
        auto database = SqliteDatabase::open(path);
        ASSERT_TRUE(database);
        auto rows = database->prepare("SELECT fields FROM talvex_sim_books WHERE book = 'passwords'");
        ASSERT_TRUE(rows && rows->step() == SqliteStatement::Step::Row);
        record = *NSJSONSerialization::JSONObjectWithData(rows->columnText(0));
        EXPECT_NE(rows->step(), SqliteStatement::Step::Row);
    }
    ASSERT_TRUE(record.isArray());
    ASSERT_EQ(record.size(), 5u);
    const std::string salt = record[3].toString();
    const std::string hash = record[4].toString();
    auto with = [&](size_t field, Value value) {
        Value changed = record;
        (*changed.arrayValue())[field] = std::move(value);
        return changed;
    };
    auto text = [](const std::string& t) { return Value(t); };
    Value withoutHash = record;
    withoutHash.arrayValue()->pop_back();
    struct Case {
        const char* what;
        std::vector<Value> rows;
    } cases[] = {
        { "no hash", { withoutHash } },
        { "a short salt", { with(3, text(salt.substr(0, 16))) } },
        { "a short hash", { with(4, text(hash.substr(2))) } },
        { "a hash not in hexadecimal", { with(4, text("zz" + hash.substr(2))) } },
        { "an unknown side", { with(0, text("margin")) } },
        { "an unknown kind", { with(1, text("login")) } },
        { "no iterations", { with(2, Value(int64_t(0))) } },
        { "too many iterations", { with(2, Value(int64_t(1) << 40)) } },
        { "iterations as text", { with(2, text("10000")) } },
        { "the same password kept twice", { record, record } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damaged = (folder / (std::string("damaged-") + std::to_string(&c - cases) + ".sqlite")).string();
        std::filesystem::copy_file(path, damaged);
        {
            auto database = SqliteDatabase::open(damaged);
            ASSERT_TRUE(database && database->exec("DELETE FROM talvex_sim_books WHERE book = 'passwords'"));
            for (size_t i = 0; i < c.rows.size(); ++i) {
                auto insert = database->prepare("INSERT INTO talvex_sim_books (book, kind, position, fields) VALUES ('passwords', 'changed', ?1, ?2)");
                ASSERT_TRUE(insert && insert->bindInt64(1, int64_t(i)) && insert->bindText(2, *NSJSONSerialization::stringWithJSONObject(c.rows[i])));
                ASSERT_EQ(insert->step(), SqliteStatement::Step::Done);
            }
        }
        const std::string before = fileBytes(damaged);
        BrokerSimulator refused;
        auto message = refused.keepStateIn(damaged);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find(damaged), std::string::npos) << *message;
        EXPECT_NE(message->find("do not read"), std::string::npos) << *message;
        EXPECT_EQ(fileBytes(damaged), before) << "the file is left as it was";
    }
    // The file as kept still serves, with the changed password.
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(taken(true, Kind::Fund, "27182818"), "");
}
