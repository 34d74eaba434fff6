// The books kept in a state file: a second simulator started on the file of the first answers the same
// orders, deals, cash and transfers, and a file that cannot serve is refused at start and left as it was.
#include "platform/foundation/SqliteDatabase.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

class SimStateFileTest : public SimBothSidesFixture {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("talvex-sim-state-" + std::to_string(::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = (folder / "books.sqlite").string();
        SimBothSidesFixture::SetUp();
    }
    void TearDown() override
    {
        server = nullptr;
        SimBothSidesFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text, bool onCredit = false)
    {
        return first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + (onCredit ? credit : normal) + text);
    }
    // The value of a field in the record whose `key` field is `value`; "" when no record has it.
    static std::string lookUp(const std::shared_ptr<KAVTCRS>& set, const char* key, const std::string& value, const char* name)
    {
        if (!set || set->isError())
            return "no set";
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName(key).value_or("") == value)
                return set->toStringWithFieldName(name).value_or("?");
        }
        return "";
    }
    // A second simulator started on the file, and a new login of the normal side on it.
    void logInOn(BrokerSimulator& again)
    {
        ASSERT_EQ(again.keepStateIn(path), std::nullopt);
        ASSERT_TRUE(again.start());
        server = &again;
        session = login();
        normal = tradeSession(false);
        ASSERT_FALSE(normal.empty());
    }
    static std::string fileBytes(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
    std::string path;
};

TEST_F(SimStateFileTest, ASecondSimulatorOnTheFileKeepsOrdersDealsCashAndTransfers)
{
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0]; });
    auto stock = *sim.tradeBook().stockOfCode(held.code);
    const std::string account = "&stkcode=" + stock.code + "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market);
    // A deal (marketable), an order that rests, a short sale on the credit side and a bank transfer.
    auto dealt = ask(6, "&bsflag=B&price=" + SimTextSet::money(stock.limitUp) + "&qty=100" + account);
    auto resting = ask(6, "&bsflag=B&price=" + SimTextSet::money(stock.limitDown) + "&qty=200" + account);
    ASSERT_TRUE(dealt && resting && !dealt->isError() && !resting->isError());
    dealt->fetchFirst();
    resting->fetchFirst();
    const std::string dealNumber = dealt->toStringWithFieldName("ordersno").value_or("");
    const std::string restingNumber = resting->toStringWithFieldName("ordersno").value_or("");
    auto bank = sim.tradeBook().banks()[0];
    auto transfer = ask(21, "&bankcode=" + bank.code + "&banktrantype=1&moneytype=0&tranamt=1234.56&bankpwd=" + bank.bankPassword);
    ASSERT_TRUE(transfer && !transfer->isError());
    transfer->fetchFirst();
    const std::string serial = transfer->toStringWithFieldName("entrust_no").value_or("");
    const auto balance = [&] { return lookUp(ask(2, ""), "moneytype", "0", "current_balance"); };
    const std::string cash = balance();
    const std::string usable = lookUp(ask(2, ""), "moneytype", "0", "enable_balance");
    const auto creditBefore = sim.creditBook().state();
    sim.stop();

    // A second simulator on the same file: a new login, the same books.
    BrokerSimulator again;
    ASSERT_NO_FATAL_FAILURE(logInOn(again));
    EXPECT_EQ(lookUp(ask(15, ""), "ordersno", restingNumber, "~entrust_status"), "已报");
    EXPECT_EQ(lookUp(ask(626, ""), "ordersno", restingNumber, "qty"), "200");
    EXPECT_EQ(lookUp(ask(9, ""), "ordersno", dealNumber, "business_amount"), "100");
    EXPECT_EQ(lookUp(ask(114, "&fund_account=" + bank.fundAccount), "serial_no", serial, "occur_balance"), "1234.56");
    EXPECT_EQ(balance(), cash);
    EXPECT_EQ(lookUp(ask(2, ""), "moneytype", "0", "enable_balance"), usable) << "the resting order still holds its cash";
    EXPECT_EQ(again.creditBook().state(), creditBefore);
    // The bank's password is the simulated bank's, never written to the file, yet it still guards a transfer.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bank.bankPassword.empty());
    EXPECT_EQ(bytes.find(bank.bankPassword), std::string::npos);
    EXPECT_TRUE(ask(21, "&bankcode=" + bank.code + "&banktrantype=1&moneytype=0&tranamt=1.00&bankpwd=wrong")->isError());
    EXPECT_FALSE(ask(21, "&bankcode=" + bank.code + "&banktrantype=1&moneytype=0&tranamt=1.00&bankpwd=" + bank.bankPassword)->isError());

    // A cancel on the second is kept for a third.
    ASSERT_FALSE(ask(625, "&ordersno=" + restingNumber)->isError());
    again.stop();
    BrokerSimulator third;
    ASSERT_EQ(third.keepStateIn(path), std::nullopt);
    auto orders = third.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.orders; });
    auto cancelled = std::find_if(orders.begin(), orders.end(), [&](auto& order) { return order.ordersNo == restingNumber; });
    ASSERT_NE(cancelled, orders.end());
    EXPECT_EQ(cancelled->withdrawn, 200);
    server = nullptr;
}

TEST_F(SimStateFileTest, ASecondSimulatorOnTheFileKeepsTheFundDesksAccountsAndSignatures)
{
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    ASSERT_FALSE(ask(44, "&tacode=05")->isError());
    ASSERT_FALSE(ask(301, "&client_rights=e")->isError());
    auto signedContract = ask(302, "&fund_company=05&fund_code=000001&sign_risk_notice=1");
    ASSERT_TRUE(signedContract && !signedContract->isError());
    const auto deskBefore = sim.fundDesk().state();
    sim.stop();

    BrokerSimulator again;
    ASSERT_NO_FATAL_FAILURE(logInOn(again));
    EXPECT_EQ(again.fundDesk().state(), deskBefore);
    EXPECT_EQ(lookUp(ask(43, ""), "tacode", "05", "taname"), "溯溪基金");
    // The signature stays: the new login's session carries the right.
    EXPECT_NE(normal.find("client_rights=e"), std::string::npos) << normal;
    ASSERT_EQ(again.fundDesk().contracts().size(), 1u);
    EXPECT_EQ(again.fundDesk().contracts()[0].fundCode, "000001");
    server = nullptr;
}

TEST_F(SimStateFileTest, ASecondSimulatorOnTheFileKeepsTheFundDesksBook)
{
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    const std::string password = "&password=" + sim.tradeAccounts().normalPassword;
    auto exchange = [&](const std::string& code, const std::string& market) {
        const std::string secuid = sim.tradeBook().shareholderOf(false, market);
        return password + "&stock_code=" + code + "&market=" + market + "&secuid=" + secuid + "&stock_account=" + secuid
            + "&entrust_amount=100&exchange_type=" + market;
    };
    // A purchase and a redemption at the TA, a money-fund purchase and a listed-fund purchase, on the
    // market's funds.
    for (auto [sub, text] : { std::pair(35, std::string("&ofcode=160105&balance=1000&chkriskflag=0")),
             std::pair(36, std::string("&ofcode=519066&amount=100.5&redeemtype=1")), std::pair(200, exchange("511990", "1")),
             std::pair(278, "&entrust_prop=L&entrust_bs=1&entrust_price=1" + exchange("160106", "0")) }) {
        auto answer = ask(sub, text);
        ASSERT_TRUE(answer && !answer->isError()) << sub;
        answer->fetchFirst();
        ASSERT_EQ(answer->toStringWithFieldName("error_info").value_or(""), "") << sub;
    }
    // Every row of the holdings, today's open-end orders and the money-fund orders, field by field.
    auto rows = [&](int sub, std::initializer_list<const char*> names) {
        std::vector<std::string> texts;
        auto set = ask(sub, "");
        if (!set || set->isError())
            return std::vector<std::string> { "no set" };
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            std::string row;
            for (const char* name : names)
                row += set->toStringWithFieldName(name).value_or("?") + "|";
            texts.push_back(row);
        }
        return texts;
    };
    const auto holdings = rows(41, { "ofcode", "ofname", "current_share", "ofavl", "nav", "fund_company" });
    const auto orders = rows(607, { "ordersno", "ofcode", "ofname", "busi_name", "balance", "amount", "status_name" });
    const auto moneyOrders = rows(203, { "entrust_no", "stock_code", "stock_name", "entrust_amount", "entrust_balance" });
    EXPECT_EQ(holdings.size(), 4u) << "two open-end funds and two exchange-traded ones";
    EXPECT_EQ(orders.size(), 2u);
    EXPECT_EQ(moneyOrders.size(), 1u);
    const auto deskBefore = sim.fundDesk().state();
    sim.stop();

    BrokerSimulator again;
    ASSERT_NO_FATAL_FAILURE(logInOn(again));
    EXPECT_EQ(again.fundDesk().state(), deskBefore);
    EXPECT_EQ(rows(41, { "ofcode", "ofname", "current_share", "ofavl", "nav", "fund_company" }), holdings);
    EXPECT_EQ(rows(607, { "ordersno", "ofcode", "ofname", "busi_name", "balance", "amount", "status_name" }), orders);
    EXPECT_EQ(rows(203, { "entrust_no", "stock_code", "stock_name", "entrust_amount", "entrust_balance" }), moneyOrders);
    server = nullptr;
}

TEST_F(SimStateFileTest, AFileThatCannotServeIsRefusedAndLeftAsItWas)
{
    // A state file cut short, a file that is no database, another program's database, and a folder.
    std::string good;
    {
        BrokerSimulator writer;
        ASSERT_EQ(writer.keepStateIn(path), std::nullopt);
        good = fileBytes(path);
        ASSERT_GT(good.size(), 4096u);
    }
    const std::string cut = (folder / "cut.sqlite").string();
    std::ofstream(cut, std::ios::binary) << good.substr(0, good.size() / 2) << std::string(1000, '\x5a');
    const std::string text = (folder / "notes.txt").string();
    std::ofstream(text, std::ios::binary) << "these are not the books\n" << std::string(5000, 'x');
    const std::string other = (folder / "other.sqlite").string();
    {
        auto database = SqliteDatabase::open(other);
        ASSERT_TRUE(database && database->exec("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')"));
    }
    struct Case {
        std::string file;
        const char* why;
    };
    const Case cases[] = {
        { cut, "is damaged" },
        { text, "is damaged" },
        { other, "holds another program's data" },
        { folder.string(), "is not a file" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string before = std::filesystem::is_regular_file(c.file) ? fileBytes(c.file) : std::string();
        BrokerSimulator refused;
        auto message = refused.keepStateIn(c.file);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find(c.file), std::string::npos) << *message;
        EXPECT_NE(message->find(c.why), std::string::npos) << *message;
        if (!before.empty())
            EXPECT_EQ(fileBytes(c.file), before) << "the file is left as it was";
    }
    // The good file still serves.
    BrokerSimulator reader;
    EXPECT_EQ(reader.keepStateIn(path), std::nullopt);
}

}
