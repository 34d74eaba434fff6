// The books kept in a state file: a second simulator started on the file of the first answers the same
// orders, deals, cash and transfers, and a file that cannot serve is refused at start and left as it was.
#include "network/CashProductIdentity.h"
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/SqliteDatabase.h"
#include "sim/SimExchange.h"
#include "sim/SimStateFile.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <variant>
#include <iterator>
#include <unistd.h>

namespace {

class SimStateFileTest : public SimStateFileFixture {
protected:
    std::shared_ptr<KAVTCRS> ask(int sub, const std::string& text, bool onCredit = false)
    {
        return first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + (onCredit ? credit : normal) + text);
    }
    // A second simulator started on the file, and a new login of the normal side on it.
    void logInOn(BrokerSimulator& again) { restartOn(again, path); }
    static std::string fileBytes(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Every record of a list's first set, field by field: what the screen reading it would show.
    std::string listText(int sub, const std::string& text, bool onCredit = false)
    {
        auto set = ask(sub, text, onCredit);
        if (!set)
            return "no set";
        if (set->isError())
            return "error " + set->getError().value_or("");
        std::string all;
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            for (int32_t i = 0; i < set->fieldCount(); ++i)
                all += set->getFieldNameAtIndex(i) + "=" + set->toStringAtIndex(i).value_or("?") + ";";
            all += "\n";
        }
        return all;
    }
    // One change to every book the client can change, each over HTTP.
    void changeEveryBook()
    {
        auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0]; });
        auto stock = *sim.tradeBook().stockOfCode(held.code);
        auto account = [&](bool onCredit) {
            return "&stkcode=" + stock.code + "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(onCredit, stock.market);
        };
        const std::string low = SimTextSet::money(stock.limitDown);
        auto taken = [](const std::shared_ptr<KAVTCRS>& set) { return set && !set->isError(); };
        // Trade and credit: a resting order each.
        ASSERT_TRUE(taken(ask(6, "&bsflag=B&price=" + low + "&qty=100" + account(false))));
        ASSERT_TRUE(taken(ask(6, "&bsflag=B&price=" + low + "&qty=100" + account(true) + "&creditid=1", true)));
        // Pledge: a contract on a Shenzhen holding.
        std::string shenzhen;
        for (auto& h : sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; }))
            if (h.market == "0" && shenzhen.empty())
                shenzhen = h.code;
        ASSERT_FALSE(shenzhen.empty());
        ASSERT_TRUE(taken(ask(402, "&exchange_type=1&srp_kind=1&stock_account=" + sim.tradeBook().shareholderOf(false, "0") + "&stock_code=" + shenzhen
            + "&funder_no=F001&entrust_amount=100&entrust_balance=200.00&date_back=&entrust_date=" + SimTradeBook::today()
            + "&srp_agent_flag=1&srp_kind_days=30&join_contract_id=")));
        // Hong Kong: a resting buy and a vote.
        auto hk = sim.hkBook().connectStocks(1).at(0);
        const std::string hkAccount = "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code;
        const double hkLow = static_cast<double>(SimExchange::onHongKongStep(std::llround(hk.bid * 0.9 * 1000), 3)) / 1000;
        ASSERT_TRUE(taken(ask(220, hkAccount + "&entrust_price=" + SimTextSet::money(hkLow, 3) + "&entrust_amount=" + std::to_string(hk.lot)
            + "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0")));
        ASSERT_TRUE(taken(ask(234, hkAccount + "&hkdc_business_type=H62&placard_id=2001&motion_id=1&approve_amount=100&oppose_amount=0&waive_amount=0")));
        // NEEQ: a resting limit buy.
        auto neeq = sim.neeqBook().stocks(1).at(0);
        auto neeqTerms = SimExchange::termsOf(sim.market().universe(), neeq.instrument);
        ASSERT_TRUE(taken(ask(104, "&stock_code=" + neeq.code + "&stock_account=" + sim.tradeBook().shareholderOf(false, "6")
            + "&entrust_prop=d&entrust_bs=1&entrust_price=" + SimTextSet::money(neeqTerms.limitDown) + "&entrust_amount=100")));
        // Fund desk: a TA account and a signed contract.
        ASSERT_TRUE(taken(ask(44, "&tacode=05")));
        ASSERT_TRUE(taken(ask(301, "&client_rights=e")));
        ASSERT_TRUE(taken(ask(302, "&fund_company=05&fund_code=000001&sign_risk_notice=1")));
        // Cash product: a changed registration and a reserved withdrawal.
        const std::string product = std::string("&fund_company=") + CashProductIdentity::kFundCompany + "&fund_code=" + CashProductIdentity::kFundCode;
        ASSERT_TRUE(taken(ask(306, product + "&ofcash_status=1&ofcash_balance=2345.60")));
        ASSERT_TRUE(taken(ask(308, "&reserve_balance=321.00&valid_date=20260110")));
    }
    // What the screens read of every book.
    std::vector<std::string> everyBooksLists()
    {
        const std::string range = "&strdate=20250101&enddate=20261231";
        return { listText(15, ""), listText(9, ""), listText(2, ""), listText(15, "&creditid=1", true), listText(406, "&srp_kind=1&request_num=50"),
            listText(224, ""), listText(222, "&exchange_type=G"), listText(235, "&exchange_type=G"), listText(105, ""), listText(43, ""),
            listText(304, ""), listText(309, ""), listText(311, std::string("&fund_code=") + CashProductIdentity::kFundCode), listText(905, ""),
            listText(907, range) };
    }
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
    const auto balance = [&] { return rowField(ask(2, ""), "moneytype", "0", "current_balance"); };
    const std::string cash = balance();
    const std::string usable = rowField(ask(2, ""), "moneytype", "0", "enable_balance");
    const auto creditBefore = sim.creditBook().state();
    sim.stop();

    // A second simulator on the same file: a new login, the same books.
    BrokerSimulator again;
    ASSERT_NO_FATAL_FAILURE(logInOn(again));
    EXPECT_EQ(rowField(ask(15, ""), "ordersno", restingNumber, "~entrust_status"), "已报");
    EXPECT_EQ(rowField(ask(626, ""), "ordersno", restingNumber, "qty"), "200");
    EXPECT_EQ(rowField(ask(9, ""), "ordersno", dealNumber, "business_amount"), "100");
    EXPECT_EQ(rowField(ask(114, "&fund_account=" + bank.fundAccount), "serial_no", serial, "occur_balance"), "1234.56");
    EXPECT_EQ(balance(), cash);
    EXPECT_EQ(rowField(ask(2, ""), "moneytype", "0", "enable_balance"), usable) << "the resting order still holds its cash";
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
    EXPECT_EQ(rowField(ask(43, ""), "tacode", "05", "taname"), "溯溪基金");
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

TEST_F(SimStateFileTest, EveryBookTheSimulatorAnswersForComesBackFromTheFile)
{
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    ASSERT_NO_FATAL_FAILURE(changeEveryBook());
    const auto lists = everyBooksLists();
    const Value trade = sim.tradeBook().state(), creditBook = sim.creditBook().state(), pledge = sim.pledge().state(), hk = sim.hkBook().state(),
                neeq = sim.neeqBook().state(), fund = sim.fundDesk().state(), cash = sim.fundDesk().cashProduct().deskState();
    EXPECT_NE(lists[11].find("321.00"), std::string::npos) << lists[11];
    EXPECT_NE(lists[10].find("2345.60"), std::string::npos) << lists[10];
    sim.stop();

    BrokerSimulator again;
    ASSERT_NO_FATAL_FAILURE(logInOn(again));
    credit = tradeSession(true);
    ASSERT_FALSE(credit.empty());
    EXPECT_EQ(again.tradeBook().state(), trade);
    EXPECT_EQ(again.creditBook().state(), creditBook);
    EXPECT_EQ(again.pledge().state(), pledge);
    EXPECT_EQ(again.hkBook().state(), hk);
    EXPECT_EQ(again.neeqBook().state(), neeq);
    EXPECT_EQ(again.fundDesk().state(), fund);
    EXPECT_EQ(again.fundDesk().cashProduct().deskState(), cash);
    const auto kept = everyBooksLists();
    ASSERT_EQ(kept.size(), lists.size());
    for (size_t i = 0; i < lists.size(); ++i)
        EXPECT_EQ(kept[i], lists[i]) << "list " << i;

    // A cancelled reservation stays cancelled for a third.
    std::string serial;
    for (auto& row : again.fundDesk().cashProduct().reservations(sim.tradeAccounts().normalAccount))
        if (row.balance == "321.00")
            serial = row.serialNo + "&allot_date=" + row.initDate;
    ASSERT_FALSE(serial.empty());
    ASSERT_FALSE(ask(310, "&allot_serial_no=" + serial)->isError());
    again.stop();
    BrokerSimulator third;
    ASSERT_EQ(third.keepStateIn(path), std::nullopt);
    for (auto& row : third.fundDesk().cashProduct().reservations(sim.tradeAccounts().normalAccount))
        EXPECT_NE(row.balance, "321.00");
    server = nullptr;
}

TEST_F(SimStateFileTest, AFileOfTheBuildBeforeTheCashProductsDeskStillLoads)
{
    // The file as the build before wrote it: the same table, without the cash product's desk.
    {
        ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
        ASSERT_NO_FATAL_FAILURE(changeEveryBook());
        sim.stop();
        auto database = SqliteDatabase::open(path);
        ASSERT_TRUE(database && database->exec("DELETE FROM talvex_sim_books WHERE book = 'cashProduct'"));
    }
    const auto older = sim.tradeBook().state();
    const auto hk = sim.hkBook().state();
    BrokerSimulator again;
    ASSERT_NO_FATAL_FAILURE(logInOn(again));
    EXPECT_EQ(again.tradeBook().state(), older);
    EXPECT_EQ(again.hkBook().state(), hk);
    // The desk starts as the demo's, and is written from now on.
    auto rows = again.fundDesk().cashProduct().registrations(sim.tradeAccounts().normalAccount);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].balance, "1000.00");
    ASSERT_FALSE(ask(308, "&reserve_balance=77.00&valid_date=20260110")->isError());
    again.stop();
    BrokerSimulator third;
    ASSERT_EQ(third.keepStateIn(path), std::nullopt);
    auto reservations = third.fundDesk().cashProduct().reservations(sim.tradeAccounts().normalAccount);
    EXPECT_TRUE(std::any_of(reservations.begin(), reservations.end(), [](auto& row) { return row.balance == "77.00"; }));
    server = nullptr;
}

// One state file through the day, the simulator restarted across the open, the lunch break, the
// afternoon's open and the close: each order meets the exchange's answer of the moment it is looked at,
// and what deals carries the moment and price the market gave it.
TEST_F(SimStateFileTest, ARestartAcrossEachBoundaryOfTheDayGivesTheExchangesAnswer)
{
    const double monday = ManualClock::defaultStart - 9.5 * 3600;
    auto at = [&](int hours, int minutes, int seconds = 0) { return monday + hours * 3600 + minutes * 60 + seconds; };
    clock->setNow(at(9, 10));
    sim.tradeBook().reset();
    sim.hkBook().reset();
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    sim.hkBook().setCash(1e7);
    auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings.at(0); });
    const auto stock = *sim.tradeBook().stockOfCode(held.code);
    const auto hk = sim.hkBook().connectStocks(1).at(0);
    const std::string account = "&stkcode=" + stock.code + "&market=" + stock.market + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market);
    auto place = [&](double price) {
        auto set = ask(6, "&bsflag=B&price=" + SimTextSet::money(price) + "&qty=100" + account);
        EXPECT_TRUE(set && !set->isError()) << (set ? set->getError().value_or("") : "no set");
        if (!set || set->isError())
            return std::string();
        set->fetchFirst();
        return set->toStringWithFieldName("ordersno").value_or("");
    };
    auto dealField = [&](const std::string& ordersNo, const char* name) { return rowField(ask(628, ""), "ordersno", ordersNo, name); };
    // 09:10, the opening call ahead: buys at the coming session's top, on both markets.
    const std::string preOpen = place(stock.limitUp);
    const double hkPrice = static_cast<double>(SimExchange::onHongKongStep(std::llround(hk.last * 1.08 * 1000), 3)) / 1000;
    auto hkSet = ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code
        + "&entrust_price=" + SimTextSet::money(hkPrice, 3) + "&entrust_amount=" + std::to_string(hk.lot)
        + "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0");
    ASSERT_TRUE(hkSet && !hkSet->isError());
    hkSet->fetchFirst();
    const std::string hkPreOpen = hkSet->toStringWithFieldName("ordersno").value_or("");
    EXPECT_EQ(dealField(preOpen, "business_amount"), "");
    sim.stop();

    // Across 09:30: both dealt at their market's opening price, the A share in the opening call at 09:25,
    // the Hong Kong one at its open.
    clock->setNow(at(9, 31));
    BrokerSimulator opened;
    ASSERT_NO_FATAL_FAILURE(logInOn(opened));
    auto& universe = opened.market().universe();
    EXPECT_EQ(dealField(preOpen, "business_time"), "092500");
    EXPECT_EQ(dealField(preOpen, "business_price"), SimTextSet::money(static_cast<double>(universe.quote(stock.instrument, at(9, 30)).open) / 100));
    EXPECT_EQ(rowField(ask(225, ""), "ordersno", hkPreOpen, "business_time"), "093000");
    // Just before the lunch break, a buy the market is not at: it rests.
    clock->setNow(at(11, 29, 50));
    const std::string resting = place(stock.limitDown);
    opened.stop();

    // Across 11:30: nothing deals or lapses at lunch; a buy at the top rests there too.
    clock->setNow(at(11, 31));
    BrokerSimulator lunch;
    ASSERT_NO_FATAL_FAILURE(logInOn(lunch));
    EXPECT_EQ(rowField(ask(626, ""), "ordersno", resting, "qty"), "100");
    clock->setNow(at(12, 58, 44));
    const std::string atLunch = place(stock.limitUp);
    EXPECT_EQ(dealField(atLunch, "business_amount"), "");
    lunch.stop();

    // Across 13:00: the lunch buy dealt as the afternoon opened, at the best ask then, not at its limit.
    clock->setNow(at(13, 1));
    BrokerSimulator afternoon;
    ASSERT_NO_FATAL_FAILURE(logInOn(afternoon));
    EXPECT_EQ(dealField(atLunch, "business_time"), "130000");
    EXPECT_EQ(dealField(atLunch, "business_price"), SimTextSet::money(SimExchange::termsAt(afternoon.market().universe(), stock.instrument, at(13, 0)).ask));
    const double usable = std::atof(rowField(ask(2, ""), "moneytype", "0", "enable_balance").c_str());
    afternoon.stop();

    // Across 15:00: the resting buy lapsed at the close; its cash is free, its cancel refused.
    clock->setNow(at(15, 1));
    BrokerSimulator closed;
    ASSERT_NO_FATAL_FAILURE(logInOn(closed));
    EXPECT_EQ(rowField(ask(626, ""), "ordersno", resting, "qty"), "");
    EXPECT_EQ(rowField(ask(15, ""), "ordersno", resting, "~entrust_status"), "已撤");
    EXPECT_EQ(errorOf(ask(625, "&ordersno=" + resting)), SimExchange::kLapsed);
    EXPECT_GT(std::atof(rowField(ask(2, ""), "moneytype", "0", "enable_balance").c_str()), usable) << "what the resting buy held is free";
    closed.stop();
    server = nullptr;
}

// Order rows of the earlier layouts still load: those written before buys to return kept what went to the
// loan, and those before deals kept their own time (their deals read the order's time).
TEST_F(SimStateFileTest, OrderRowsWithoutTheirDealTimeStillLoad)
{
    auto trim = [](Value state, const std::vector<std::string>& keys, size_t fields) {
        for (auto& key : keys) {
            ValueArray rows;
            for (size_t i = 0; i < state[key].size(); ++i) {
                ValueArray row = *state[key][i].arrayValue();
                row.resize(row.size() - fields);
                rows.push_back(Value(row));
            }
            state.dictionaryValue()->set(key, Value(rows));
        }
        return state;
    };
    const auto trade = sim.tradeBook().state();
    for (size_t fields : { 1, 2, 4 }) {
        SCOPED_TRACE(std::to_string(fields) + " fields fewer");
        ASSERT_TRUE(sim.tradeBook().setState(trim(trade, { "normal.order", "credit.order" }, fields)));
        EXPECT_EQ(sim.tradeBook().state(), trade) << "the seeded deals dealt on arrival: no time of their own";
    }
    auto digits = [](std::string text) { return std::erase(text, ':'), text; };
    EXPECT_EQ(digits(rowField(ask(628, ""), "ordersno", "1009", "business_time")), digits(rowField(ask(15, ""), "ordersno", "1009", "entrust_time")));
    const auto hk = sim.hkBook().state();
    ASSERT_TRUE(sim.hkBook().setState(trim(hk, { "order" }, 2)));
}

TEST_F(SimStateFileTest, OpenSalesHoldTheirSharesAcrossARestartAndFromAFileOfTheLayoutBefore)
{
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    // A resting sale on the A-share, Hong Kong and NEEQ books, beside the day's seeded one.
    auto holdings = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; });
    auto stock = *sim.tradeBook().stockOfCode(holdings.at(3).code);
    auto placed = ask(6, "&bsflag=S&price=" + SimTextSet::money(stock.terms.ask) + "&qty=300&stkcode=" + stock.code + "&market=" + stock.market
            + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market));
    ASSERT_TRUE(placed && !placed->isError() && placed->fetchFirst());
    const std::string number = placed->toStringWithFieldName("ordersno").value_or("");
    auto hk = sim.hkBook().connectStocks(1).at(0);
    ASSERT_FALSE(ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code + "&entrust_price="
                         + SimTextSet::money(hk.ask, 3) + "&entrust_amount=" + std::to_string(hk.lot)
                         + "&entrust_prop=HKN&entrust_bs=2&max_price_levels= 0&trade_time_type=0")->isError());
    auto neeq = sim.neeqBook().holdings().at(0);
    ASSERT_FALSE(ask(104, "&stock_code=" + neeq.code + "&stock_account=" + sim.tradeBook().shareholderOf(false, "6")
                         + "&entrust_prop=b&entrust_bs=2&entrust_price=" + SimTextSet::money(neeq.costPrice) + "&entrust_amount=1000")->isError());
    auto sellable = [&](BrokerSimulator& books) {
        return std::vector<int64_t> { books.tradeBook().sellable(false, holdings[1].code), books.tradeBook().sellable(false, stock.code),
            books.hkBook().sellable(hk.code), books.neeqBook().sellable(neeq.code) };
    };
    const std::vector<int64_t> held { holdings[1].enable - 500, holdings[3].enable - 300, sim.hkBook().holdings().at(0).enable - hk.lot,
        neeq.enable - 1000 };
    ASSERT_EQ(sellable(sim), held);
    sim.stop();

    // The file as the build before wrote it: the exchange orders' shares taken off the holdings, the seeded
    // sale not on the exchange, and no layout.
    {
        auto takeOff = [](const std::string& code, int64_t qty) {
            // A holding row: code, market, amount, free shares, cost.
            return [code, qty](ValueArray& row) {
                if (row[0].toString() == code)
                    row[3] = Value(row[3].toInt() - qty);
            };
        };
        auto dropLayout = [](ValueArray& row) { row.pop_back(); };
        ASSERT_NO_FATAL_FAILURE(rewrite("trade", "counters", dropLayout));
        ASSERT_NO_FATAL_FAILURE(rewrite("trade", "normal.holding", takeOff(stock.code, 300)));
        // An order row keeps whether it went through the exchange in its seventeenth field.
        ASSERT_NO_FATAL_FAILURE(rewrite("trade", "normal.order", [](ValueArray& row) {
            if (row[0].toString() == "1010")
                row[16] = Value(false);
        }));
        ASSERT_NO_FATAL_FAILURE(rewrite("hk", "cash", dropLayout));
        ASSERT_NO_FATAL_FAILURE(rewrite("hk", "holding", takeOff(hk.code, hk.lot)));
        ASSERT_NO_FATAL_FAILURE(rewrite("neeq", "counter", dropLayout));
        ASSERT_NO_FATAL_FAILURE(rewrite("neeq", "holding", takeOff(neeq.code, 1000)));
    }
    {
        BrokerSimulator again;
        ASSERT_NO_FATAL_FAILURE(logInOn(again));
        EXPECT_EQ(sellable(again), held);
        // The seeded sale rests on the exchange now: its cancel gives its shares back, as the placed one's does.
        for (const std::string& cancelled : { std::string("1010"), number })
            EXPECT_FALSE(ask(625, "&ordersno=" + cancelled)->isError()) << cancelled;
        EXPECT_EQ(again.tradeBook().sellable(false, holdings[1].code), holdings[1].enable);
        EXPECT_EQ(again.tradeBook().sellable(false, stock.code), holdings[3].enable);
        again.stop();
    }
    // Written again in this layout, a restart keeps it as it was.
    BrokerSimulator third;
    ASSERT_EQ(third.keepStateIn(path), std::nullopt);
    EXPECT_EQ(sellable(third), (std::vector<int64_t> { holdings[1].enable, holdings[3].enable, held[2], held[3] }));
    server = nullptr;
}

// What was bought is sellable from the next trading day also when the simulator restarts on its file in
// between: across midnight, from a Friday across the weekend, and from the year's last day across New
// Year's Day and the weekend after it; on the days between, the exchange takes no sale.
TEST_F(SimStateFileTest, ABuyIsSellableFromTheNextTradingDayAcrossARestart)
{
    const double monday = ManualClock::defaultStart - 9.5 * 3600;
    struct Case {
        const char* name;
        int day;
        int nextTradingDay;
    };
    for (const Case c : { Case { "Monday to Tuesday", 0, 1 }, Case { "Friday to Monday", 4, 7 },
             Case { "Thursday 2026-12-31 to Monday 2027-01-04", 360, 364 } }) {
        SCOPED_TRACE(c.name);
        auto at = [&](int day, int hours) { return monday + day * 86400.0 + hours * 3600; };
        std::filesystem::remove(path);
        clock->setNow(at(c.day, 10));
        sim.tradeBook().reset();
        sim.creditBook().reset();
        ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
        // A holding without the day's seeded orders, so nothing of it lapses at the close.
        auto held = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings.at(2); });
        const auto stock = *sim.tradeBook().stockOfCode(held.code);
        const int64_t before = sim.tradeBook().sellable(false, stock.code);
        auto bought = ask(6, "&bsflag=B&price=" + SimTextSet::money(stock.limitUp) + "&qty=1000&stkcode=" + stock.code + "&market=" + stock.market
                + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market));
        ASSERT_TRUE(bought && !bought->isError());
        EXPECT_EQ(sim.tradeBook().sellable(false, stock.code), before);
        sim.stop();
        {
            clock->setNow(at(c.day, 23) + 3599);
            BrokerSimulator sameDay;
            ASSERT_NO_FATAL_FAILURE(logInOn(sameDay));
            EXPECT_EQ(rowField(ask(629, ""), "stkcode", stock.code, "enable_amount"), std::to_string(before)) << "the day it was bought";
            sameDay.stop();
        }
        for (int day = c.day + 1; day <= c.nextTradingDay; ++day) {
            clock->setNow(at(day, 9));
            BrokerSimulator later;
            ASSERT_NO_FATAL_FAILURE(logInOn(later));
            EXPECT_EQ(rowField(ask(629, ""), "stkcode", stock.code, "enable_amount"), std::to_string(before + 1000)) << "day " << day;
            const auto now = *later.tradeBook().stockOfCode(stock.code);
            auto sale = ask(6, "&bsflag=S&price=" + SimTextSet::money(now.limitDown) + "&qty=" + std::to_string(before + 1000) + "&stkcode="
                    + stock.code + "&market=" + stock.market + "&secuid=" + later.tradeBook().shareholderOf(false, stock.market));
            EXPECT_EQ(errorOf(sale), day == c.nextTradingDay ? "" : SimExchange::kOutsideHours) << "day " << day;
            later.stop();
        }
        server = nullptr;
        ASSERT_TRUE(sim.start());
        session = login();
        normal = tradeSession(false);
    }
}

// A file of the layout that never freed what was bought: its holdings stand as the next day leaves them,
// while what it bought on its own day is still held on that day.
TEST_F(SimStateFileTest, AnOlderFilesBoughtSharesAreFreedAsOfItsDay)
{
    const double monday = ManualClock::defaultStart - 9.5 * 3600;
    clock->setNow(monday + 10 * 3600);
    sim.tradeBook().reset();
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    auto holdings = sim.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; });
    const auto stock = *sim.tradeBook().stockOfCode(holdings.at(1).code);
    auto bought = ask(6, "&bsflag=B&price=" + SimTextSet::money(stock.limitUp) + "&qty=1000&stkcode=" + stock.code + "&market=" + stock.market
            + "&secuid=" + sim.tradeBook().shareholderOf(false, stock.market));
    ASSERT_TRUE(bought && !bought->isError());
    // Today: the seeded 100 of the first holding and the 1000 just bought are held back.
    const std::vector<int64_t> today { holdings[0].amount - 100, holdings[1].amount - 500, holdings[2].amount };
    auto sellable = [&](BrokerSimulator& books) {
        return std::vector<int64_t> { books.tradeBook().sellable(false, holdings[0].code), books.tradeBook().sellable(false, holdings[1].code),
            books.tradeBook().sellable(false, holdings[2].code) };
    };
    ASSERT_EQ(sellable(sim), today) << "the seeded sale holds 500 of the second";
    sim.stop();
    // As the build before wrote it: every bought share left out of the free ones, order rows without what
    // went to a loan, and the layout before.
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "counters", [](ValueArray& row) { row.back() = Value(int64_t(1)); }));
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "normal.holding", [&](ValueArray& row) {
        if (row[0].toString() == holdings[0].code)
            row[3] = Value(row[3].toInt() - 100);
        if (row[0].toString() == stock.code)
            row[3] = Value(row[3].toInt() - 1000);
    }));
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "normal.order", [](ValueArray& row) { row.pop_back(); }));
    const auto file = fileBytes(path);
    for (int day : { 0, 1 }) {
        SCOPED_TRACE(day == 0 ? "loaded on its day" : "loaded the next day");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
        clock->setNow(monday + day * 86400.0 + 14 * 3600);
        BrokerSimulator again;
        ASSERT_NO_FATAL_FAILURE(logInOn(again));
        // The seeded sale lapsed at the close of its day.
        const std::vector<int64_t> nextDay { holdings[0].amount, holdings[1].amount + 1000, holdings[2].amount };
        EXPECT_EQ(sellable(again), day == 0 ? today : nextDay);
        again.stop();
    }
    server = nullptr;
}

// A file of the build before votes were kept per holder: its votes are the normal account's, listed and
// counted once.
TEST_F(SimStateFileTest, AnOlderFilesVotesAreTheNormalAccountsAndCountOnce)
{
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    auto meetings = sim.tradeBook().meetings();
    ASSERT_FALSE(meetings.empty());
    const auto held = meetings.front();
    ASSERT_EQ(held.market, "0");
    const std::string vote = "&entrust_prop=H&entrust_bs=1&exchange_type=0&stock_account=&stock_code=7" + held.code.substr(1)
        + "&entrust_price=1|2&entrust_amount=1|2&meeting_seq=" + held.meetingSeq + "|" + held.meetingSeq;
    auto taken = ask(278, vote);
    ASSERT_TRUE(taken && !taken->isError()) << (taken ? taken->getError().value_or("") : "no set");
    const std::string listed = listText(275, "&exchange_type= &stock_code= &request_num=1000");
    sim.stop();
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "vote", [](ValueArray& row) { row.pop_back(); }));
    BrokerSimulator again;
    ASSERT_NO_FATAL_FAILURE(logInOn(again));
    EXPECT_EQ(listText(275, "&exchange_type= &stock_code= &request_num=1000"), listed);
    EXPECT_NE(listed.find("vote_type=反对;"), std::string::npos) << listed;
    auto second = ask(278, vote);
    ASSERT_TRUE(second && second->isError());
    EXPECT_EQ(second->getError(), SimTradeBook::voteTwiceText("1 2 "));
    again.stop();
    server = nullptr;
}

// A file of the build before fund orders were confirmed: its purchase still holds its cash and its
// redemption its shares, and the next trading day the TA confirms both, once.
TEST_F(SimStateFileTest, AnOlderFilesFundOrdersAreConfirmedOnTheNextTradingDay)
{
    const double monday = ManualClock::defaultStart - 9.5 * 3600;
    clock->setNow(monday + 10 * 3600);
    sim.tradeBook().reset();
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    for (const char* order : { "35&ofcode=160105&balance=1000&chkriskflag=0", "36&ofcode=519066&amount=100&redeemtype=0" })
        ASSERT_EQ(errorOf(first(std::string("tc_mfuncno=500&tc_sfuncno=") + order + "&" + normal)), "") << order;
    // The exchange-traded funds' orders of those files held cash or units from their taking too.
    auto exchange = [&](const std::string& code, const std::string& market) {
        const std::string secuid = sim.tradeBook().shareholderOf(false, market);
        return "&password=" + sim.tradeAccounts().normalPassword + "&stock_code=" + code + "&market=" + market + "&secuid=" + secuid
            + "&stock_account=" + secuid + "&entrust_amount=1000&exchange_type=" + market;
    };
    for (auto [sub, text] : { std::pair(200, exchange("511990", "1")), std::pair(278, "&entrust_prop=L&entrust_bs=2" + exchange("160106", "0")) }) {
        auto answer = ask(sub, text);
        ASSERT_TRUE(answer && answer->fetchFirst()) << sub;
        ASSERT_EQ(answer->toStringWithFieldName("error_info").value_or("?"), "") << sub;
    }
    sim.stop();
    const std::string taken = path + ".taken";
    std::filesystem::copy_file(path, taken);
    // Rows of the file before orders carried their market, of the one before the TA confirmed orders, and
    // of the one before orders noted their held cash, in which the exchange-traded funds' orders said they
    // held nothing.
    for (const size_t fields : { size_t(9), size_t(13), size_t(19) }) {
        std::filesystem::copy_file(taken, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(rewrite("fund", "order", [&](ValueArray& row) {
            row.resize(fields);
            if (fields > 13 && SimFundDesk::exchangeTraded(static_cast<int>(row[1].toInt())))
                row[13] = Value(false);
        }));
        for (int restart = 0; restart < 2; ++restart) {
            SCOPED_TRACE(std::to_string(fields) + " fields, restart " + std::to_string(restart));
            clock->setNow(monday + 86400.0 + (9 + restart) * 3600);
            BrokerSimulator again;
            ASSERT_NO_FATAL_FAILURE(logInOn(again));
            auto funds = ask(41, "");
            EXPECT_NE(rowField(funds, "ofcode", "160105", "current_share"), "12000.00");
            EXPECT_EQ(rowField(funds, "ofcode", "519066", "current_share"), "4900.00");
            EXPECT_EQ(rowField(funds, "ofcode", "511990", "current_share"), "1000.00");
            EXPECT_EQ(rowField(funds, "ofcode", "160106", "current_share"), "4000.00");
            auto balance = ask(2, "");
            ASSERT_TRUE(balance && balance->fetchFirst());
            EXPECT_EQ(balance->toStringWithFieldName("current_balance"), balance->toStringWithFieldName("enable_balance"));
            auto flow = ask(11, "&strdate=" + SimTradeBook::today() + "&enddate=" + SimTradeBook::today());
            EXPECT_EQ(column(*flow, "business_name"), (std::vector<std::string> { "场内基金赎回", "货币基金申购", "基金赎回", "基金申购" }));
            again.stop();
        }
    }
    server = nullptr;
}

TEST_F(SimStateFileTest, AFileWithTheConnectsOwnCashLoadsIntoTheOnePurse)
{
    ASSERT_EQ(sim.keepStateIn(path), std::nullopt);
    // A resting connect buy holding yuan of the purse.
    auto hk = sim.hkBook().connectStocks(1).at(0);
    const double hkLow = static_cast<double>(SimExchange::onHongKongStep(std::llround(hk.bid * 0.9 * 1000), 3)) / 1000;
    auto placed = ask(220, "&exchange_type=G&stock_account=" + sim.tradeAccounts().hongKongShareholder() + "&stock_code=" + hk.code
            + "&entrust_price=" + SimTextSet::money(hkLow, 3) + "&entrust_amount=" + std::to_string(hk.lot)
            + "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0");
    ASSERT_TRUE(placed && !placed->isError() && placed->fetchFirst());
    const std::string number = placed->toStringWithFieldName("ordersno").value_or("");
    const double held = sim.hkBook().orders().back().frozen;
    ASSERT_GT(held, 0);
    auto purse = [](BrokerSimulator& books) {
        return books.tradeBook().withAccount(false, [](SimTradeBook::Account& a) { return std::pair { a.purse().current, a.purse().enable }; });
    };
    const auto [cash, usable] = purse(sim);
    sim.stop();

    // The file as the build before the one purse wrote it: the connect's own usable yuan in its book
    // (layout 1), and the A-share cash untouched by the connect buy's hold.
    const double connectCash = 98765.43;
    ASSERT_NO_FATAL_FAILURE(rewrite("hk", "cash", [&](ValueArray& row) {
        row[0] = Value(connectCash);
        row[2] = Value(int64_t(1));
    }));
    // A cash row: currency, name, cash, usable, withdrawable, the day it holds for.
    ASSERT_NO_FATAL_FAILURE(rewrite("trade", "normal.cash", [&](ValueArray& row) {
        if (row[0].toString() == "0") {
            row[3] = Value(row[3].toDouble() + held);
            row[4] = Value(row[4].toDouble() + held);
        }
    }));
    // All the money joins the purse, once: the connect's usable yuan usable, what its buy holds still held;
    // so again on a restart of the file as it was, and after a cancel that writes it in this layout.
    // The A-share usable cash of that file is `usable + held`; once the buy no longer holds, the purse's
    // usable is that, the connect's usable and what the buy held.
    const double joinedCash = std::round((cash + connectCash + held) * 100) / 100;
    const double joinedUsable = std::round((usable + held + connectCash + held) * 100) / 100;
    auto expectJoined = [&](BrokerSimulator& books, double heldNow, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_NEAR(purse(books).first, joinedCash, 0.001);
        EXPECT_NEAR(purse(books).second, joinedUsable - heldNow, 0.001);
        const std::string usableText = rowField(ask(2, ""), "moneytype", "0", "enable_balance");
        EXPECT_EQ(usableText, SimTextSet::money(joinedUsable - heldNow));
        EXPECT_EQ(rowField(ask(223, ""), "money_type", "2", "fundavl"), usableText);
    };
    for (const char* when : { "first loaded", "loaded again" }) {
        BrokerSimulator again;
        ASSERT_NO_FATAL_FAILURE(logInOn(again));
        expectJoined(again, held, when);
        again.stop();
    }
    {
        BrokerSimulator again;
        ASSERT_NO_FATAL_FAILURE(logInOn(again));
        ASSERT_FALSE(ask(221, "&entrust_no=" + number)->isError());
        expectJoined(again, 0, "cancelled");
        again.stop();
    }
    BrokerSimulator last;
    ASSERT_NO_FATAL_FAILURE(logInOn(last));
    expectJoined(last, 0, "written in this layout and loaded");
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
        if (!before.empty()) {
            EXPECT_EQ(fileBytes(c.file), before) << "the file is left as it was";
        }
    }
    // The good file still serves.
    BrokerSimulator reader;
    EXPECT_EQ(reader.keepStateIn(path), std::nullopt);
}

}

namespace {

// A book whose older layout kept one record "v1" and which reads it as "v2", counting how often it
// had to convert.
struct ConvertingBook {
    Value kept { Value::dictionary() };
    int conversions { 0 };
    Value state() const { return kept; }
    bool setState(const Value& state)
    {
        kept = state;
        if (state["rows"].isArray() && state["rows"].size() == 1 && state["rows"][0][0].toString() == "v1") {
            ++conversions;
            ValueDictionary converted;
            converted.set("rows", Value(ValueArray { Value(ValueArray { Value(std::string("v2")) }) }));
            kept = Value(std::move(converted));
        }
        return true;
    }
};

}

// A book read from an older layout is written as it now stands at the first save, even when nothing else
// changed: the next start reads it as it stands instead of converting it again (on another day).
TEST_F(SimStateFileTest, ABookReadFromAnOlderLayoutIsWrittenInItsOwnAtTheFirstSave)
{
    ConvertingBook first;
    ValueDictionary older;
    older.set("rows", Value(ValueArray { Value(ValueArray { Value(std::string("v1")) }) }));
    first.kept = Value(std::move(older));
    {
        auto made = SimStateFile::open(path, { SimStateFile::book("book", first) });
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SimStateFile>>(made));
    }
    ConvertingBook second;
    {
        auto opened = SimStateFile::open(path, { SimStateFile::book("book", second) });
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SimStateFile>>(opened));
        EXPECT_EQ(second.conversions, 1);
        EXPECT_TRUE(std::get<std::unique_ptr<SimStateFile>>(opened)->save());
    }
    ConvertingBook third;
    auto reopened = SimStateFile::open(path, { SimStateFile::book("book", third) });
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SimStateFile>>(reopened));
    EXPECT_EQ(third.conversions, 0);
    EXPECT_EQ(third.kept["rows"][0][0].toString(), "v2");
}
