// The trade book's queries over real HTTP: both sides, by the session string's fund account.
#include "platform/foundation/ManualClock.h"
#include "tests/sim/SimTradeFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using SimTradeBookTest = SimTradeFixture;

}

// The columns are checked by name and by position, because the test reads the figures through
// toStringAtIndex. An added or reordered field in function 2 breaks it even where the names stay
// the same.
TEST_F(SimTradeBookTest, BalanceHasOneRowPerCurrencyWithTheCurrencyFirst)
{
    auto set = first("tc_mfuncno=500&tc_sfuncno=2&" + tradeSession(false));
    ASSERT_TRUE(set);
    ASSERT_FALSE(set->isError());
    EXPECT_EQ(set->getFieldNameAtIndex(0), "~moneytype");
    EXPECT_EQ(column(*set, "~moneytype"), (std::vector<std::string> { "人民币", "港币", "美元" }));
    // Positions 1..5: cash, usable, stock value, assets, fetchable; assets are cash plus stock value.
    set->fetchFirst();
    // column() above walked the set to its end, so it is the fetchFirst just before this that puts
    // the cursor on the first record, the 人民币 row.
    double cash = std::atof(set->toStringAtIndex(1)->c_str());
    double value = std::atof(set->toStringAtIndex(3)->c_str());
    double assets = std::atof(set->toStringAtIndex(4)->c_str());
    EXPECT_GT(value, 0);
    // The tolerance lets a difference of one cent through and stops two. The figures are read back
    // from text, so exact equality of doubles can't be asked for.
    EXPECT_NEAR(assets, cash + value, 0.011);
    EXPECT_EQ(set->getFieldNameAtIndex(5), "fetch_balance");
}

TEST_F(SimTradeBookTest, HoldingsAreUniverseStocksAtTheClocksPrice)
{
    const std::string normal = tradeSession(false);
    // Expected names and prices come from the running simulator's own universe, so the test holds
    // no stock list or price table of its own.
    auto& universe = sim.market().universe();
    // Functions 3 and 629 must agree on the row count, the two fields at 2 and 3 and the title of
    // the last field. A change to one layout has to be made in both.
    for (int sub : { 3, 629 }) {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal);
        ASSERT_TRUE(set);
        ASSERT_EQ(set->rowsAffected(), 4) << sub;
        EXPECT_EQ(set->getFieldNameAtIndex(2), "ykbl");
        EXPECT_EQ(set->getFieldNameAtIndex(3), "income");
        EXPECT_EQ(set->getFieldDescAtIndex(set->fieldCount() - 1), "定位串");
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            auto market = set->toStringWithFieldName("market").value_or("");
            // A stock is looked up by its code together with its exchange: market "0" becomes
            // Shenzhen and other text Shanghai. The result is an optional, so it is asserted
            // before the index is used below.
            auto index = universe.find(*set->toStringWithFieldName("stkcode"), market == "0" ? SimMarketId::Shenzhen : SimMarketId::Shanghai);
            ASSERT_TRUE(index);
            EXPECT_EQ(set->toStringWithFieldName("stock_name"), universe.instruments()[*index].name);
            // The test doesn't move the clock between the request and this call, so the quote is
            // for the same moment as the answer's last_price.
            auto quote = universe.quote(*index, clock->now());
            // A quote holds its price scaled up by the instrument's decimals: a latest of 1234
            // with 2 decimals is 12.34.
            double price = quote.latest / std::pow(10.0, universe.instruments()[*index].decimals);
            // Half a cent of room lets a price rounded to two decimals match the unrounded one.
            EXPECT_NEAR(std::atof(set->toStringWithFieldName("last_price")->c_str()), price, 0.005);
        }
    }
    // The credit side has its own, smaller book.
    auto credit = first("tc_mfuncno=500&tc_sfuncno=3&" + tradeSession(true));
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->rowsAffected(), 2);
}

// The request still carries the application session, which query() adds to the body. What it lacks
// is a trade login: client_id and authid are written by hand instead of coming from
// tradeSession(), and each function listed must answer kNoSession.
TEST_F(SimTradeBookTest, EveryQueryNeedsAnIssuedSession)
{
    for (int sub : { 2, 3, 629, 13, 9, 15, 10, 18, 11, 902, 20, 21, 67, 111, 112, 121, 113, 116, 114, 25 }) {
        auto set = first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&client_id=880001&authid=N99");
        ASSERT_TRUE(set) << sub;
        EXPECT_TRUE(set->isError()) << sub;
        EXPECT_EQ(set->getError(), SimTradeAccounts::kNoSession) << sub;
    }
}

TEST_F(SimTradeBookTest, TodaysAndRangeQueriesFollowTheClocksDay)
{
    const std::string normal = tradeSession(false);
    // Taken once, before the clock is moved at the end of the test, so it goes on naming the first
    // day.
    const std::string today = SimTradeBook::today();
    for (auto sub : { "15", "9" }) {
        auto set = first(std::string("tc_mfuncno=500&tc_sfuncno=") + sub + "&" + normal);
        ASSERT_TRUE(set);
        EXPECT_GT(set->rowsAffected(), 0) << sub;
        EXPECT_EQ(set->fieldsIndexWithName("~bsflag"), 2) << sub;
    }
    // The start day is sent both as strdate and as begin_date, so the one helper serves functions
    // 18, 10 and 11. The position parameter asks for the poststr field, whose title is checked
    // below.
    auto range = [&](const char* sub, const std::string& from, const std::string& to) {
        return first(std::string("tc_mfuncno=500&tc_sfuncno=") + sub + "&position=poststr&" + normal + "&strdate=" + from
            + "&enddate=" + to + "&begin_date=" + from);
    };
    // The whole six weeks, then a window that holds none of them, then the duplicate parameter's first value.
    auto all = range("18", SimTradeBook::today(60), today);
    // The window runs from five days back to three days back. A range without orders must give a
    // set of no rows, not an error and not a missing set.
    auto none = range("18", SimTradeBook::today(5), SimTradeBook::today(3));
    ASSERT_TRUE(all && none);
    EXPECT_EQ(all->rowsAffected(), 10);
    EXPECT_EQ(none->rowsAffected(), 0);
    EXPECT_FALSE(none->isError());
    auto dates = column(*all, "entrust_date");
    // Dates are compared as text, which puts days in order only while they are written year first
    // and at a fixed width.
    for (auto& date : dates)
        EXPECT_TRUE(date >= SimTradeBook::today(60) && date <= today) << date;
    auto deals = range("10", SimTradeBook::today(60), today);
    ASSERT_TRUE(deals);
    EXPECT_EQ(deals->rowsAffected(), 7); // withdrawn and unfilled orders made no deal
    auto flow = range("11", SimTradeBook::today(60), today);
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->rowsAffected(), 12); // the seven deals and the main account's five transfers
    EXPECT_EQ(flow->getFieldDescAtIndex(flow->fieldsIndexWithName("poststr")), "定位串");
    // The first strdate gives the empty window used above, five to three days back. If the second
    // one won, the window would open sixty days back instead.
    auto firstWins = first("tc_mfuncno=500&tc_sfuncno=18&" + normal + "&strdate=" + SimTradeBook::today(5) + "&strdate="
        + SimTradeBook::today(60) + "&enddate=" + SimTradeBook::today(3));
    ASSERT_TRUE(firstWins);
    EXPECT_EQ(firstWins->rowsAffected(), 0);
    // A day later today's orders are history.
    clock->setNow(clock->now() + 86400);
    // The clock has gone forward 86400 seconds, one whole day, while the session string is still
    // the one from before. Function 15 is sent no date, so its day comes from the simulator's
    // clock.
    auto tomorrow = first("tc_mfuncno=500&tc_sfuncno=15&" + normal);
    ASSERT_TRUE(tomorrow);
    EXPECT_EQ(tomorrow->rowsAffected(), 0);
}

TEST_F(SimTradeBookTest, NewSharesOfBothExchangesOrAnEmptyDay)
{
    const std::string normal = tradeSession(false);
    auto set = first("tc_mfuncno=500&tc_sfuncno=902&" + normal);
    ASSERT_TRUE(set);
    // Each issue names its exchange as the shareholder accounts do, the Shenzhen bond too.
    EXPECT_EQ(column(*set, "stkcode"), (std::vector<std::string> { "002999", "603999", "070999", "783999" }));
    // The two columns pair up row by row: 002999 and 070999 are in market 0, 603999 and 783999 in
    // market 1.
    EXPECT_EQ(column(*set, "market"), (std::vector<std::string> { "0", "1", "0", "1" }));
    // These fields are looked up by title and not by name or position, so they may stand in any
    // order among the others.
    std::vector<std::string> descs;
    for (int i = 0; i < set->fieldCount(); ++i)
        descs.push_back(set->getFieldDescAtIndex(i));
    for (auto desc : { "市价", "证券代码", "交易最高数量", "交易最低数量", "错误号", "错误信息", "涨停价", "跌停价" })
        EXPECT_NE(std::find(descs.begin(), descs.end(), desc), descs.end()) << desc;
    // The desk is emptied in the running simulator, so the next request already sees a day without
    // issues. That must be an answer with no rows and no error.
    sim.newShareDesk().setNewShares({});
    auto empty = first("tc_mfuncno=500&tc_sfuncno=902&" + tradeSession(true));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isError());
    EXPECT_EQ(empty->rowsAffected(), 0);
    // The shareholder list carries titles.
    auto holders = first("tc_mfuncno=500&tc_sfuncno=13&" + normal);
    ASSERT_TRUE(holders);
    // One row per shareholder account of the side (the A and B shares, NEEQ and the connect).
    EXPECT_EQ(holders->rowsAffected(), static_cast<int>(sim.tradeAccounts().normalShareholders.size()));
    EXPECT_EQ(column(*holders, "market"), (std::vector<std::string> { "0", "1", "0", "1", "6", "G" }));
    EXPECT_EQ(holders->getFieldDescAtIndex(2), "股东代码");
}

// MARK: Banks, fund accounts and transfers

namespace {

// Walks the balance rows and leaves the cursor on the one found. A currency without a row gives
// -1, which can't be taken for an empty purse, while a row without the field gives 0, as atof does
// for empty text.
double cashOf(KAVTCRS& balance, const std::string& currency, const char* field)
{
    for (bool more = balance.fetchFirst(); more; more = balance.fetchNext()) {
        if (balance.toStringWithFieldName("~moneytype") == currency)
            return std::atof(balance.toStringWithFieldName(field).value_or("").c_str());
    }
    return -1;
}

}

TEST_F(SimTradeBookTest, BankListHasOneRecordPerKindAndSide)
{
    auto normal = first("tc_mfuncno=500&tc_sfuncno=20&" + tradeSession(false));
    ASSERT_TRUE(normal);
    ASSERT_FALSE(normal->isError());
    // Asserted first so that index 6 exists when its name is read on the next line.
    ASSERT_GE(normal->fieldCount(), 7);
    EXPECT_EQ(normal->getFieldNameAtIndex(6), "fund_account");
    std::vector<std::string> kinds = column(*normal, "banktrantype");
    for (const char* kind : { "1", "2", "4" })
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    // Only the credit side's bank, tied to the credit fund account.
    auto credit = first("tc_mfuncno=500&tc_sfuncno=20&creditid=1&" + tradeSession(true));
    ASSERT_TRUE(credit);
    for (auto& account : column(*credit, "fund_account"))
        EXPECT_EQ(account, sim.tradeAccounts().creditAccount);
}

TEST_F(SimTradeBookTest, BankTransfersCheckTheirPasswordsAndMoveTheCash)
{
    const std::string normal = tradeSession(false);
    const std::string account = sim.tradeAccounts().normalAccount;
    auto before = first("tc_mfuncno=500&tc_sfuncno=2&" + normal);
    ASSERT_TRUE(before);
    const double cash = cashOf(*before, "人民币", "current_balance");
    // The text ends in "tranamt=", so each case's tail begins with the amount and goes on with the
    // direction and password.
    const std::string transfer = "tc_mfuncno=500&tc_sfuncno=21&" + normal + "&moneytype=0&bankcode=1002&tranamt=";
    // An error of nullopt means the transfer is accepted. The change is signed from the fund
    // account's side: banktrantype 1 brings money in and is checked against bankpwd, 2 takes it
    // out and is checked against fundpwd.
    struct Case {
        std::string tail;
        std::optional<std::string> error;
        double change;
    } cases[] = {
        { "1000&banktrantype=1&bankpwd=111111", "银行密码错误", 0 },
        { "1000&banktrantype=1&bankpwd=135790", std::nullopt, 1000 },
        { "250.5&banktrantype=2&fundpwd=000000", "资金密码错误", 0 },
        { "250.5&banktrantype=2&fundpwd=246810", std::nullopt, -250.5 },
        { "99999999&banktrantype=2&fundpwd=246810", "可取资金不足", 0 },
        { "1.2.3&banktrantype=1&bankpwd=135790", "转账金额错误", 0 },
    };
    // The cases share one simulator and run in order, so the balance builds up: +1000 and then
    // -250.5 leave it 749.5 above the start.
    double expected = cash;
    for (auto& c : cases) {
        auto answer = first(transfer + c.tail);
        ASSERT_TRUE(answer) << c.tail;
        answer->fetchFirst();
        EXPECT_EQ(answer->isError(), c.error.has_value()) << c.tail;
        if (c.error) {
            EXPECT_EQ(answer->getError(), c.error) << c.tail;
        }
        // A refused case adds 0, so the balance read next also proves that the refusal moved
        // nothing.
        expected += c.change;
        auto after = first("tc_mfuncno=500&tc_sfuncno=2&" + normal);
        EXPECT_NEAR(cashOf(*after, "人民币", "current_balance"), expected, 0.001) << c.tail;
    }
    // Today's bank journal of the account shows both movements.
    auto journal = first("tc_mfuncno=500&tc_sfuncno=114&position=poststr&" + normal);
    ASSERT_TRUE(journal);
    auto amounts = column(*journal, "occur_balance");
    // The journal shows amounts without a sign and with two decimals, so the withdrawal of 250.5
    // is looked for as "250.50".
    EXPECT_NE(std::find(amounts.begin(), amounts.end(), "1000.00"), amounts.end());
    EXPECT_NE(std::find(amounts.begin(), amounts.end(), "250.50"), amounts.end());
    for (auto& named : column(*journal, "fund_account"))
        EXPECT_EQ(named, account);
}

TEST_F(SimTradeBookTest, FundAccountTransfersAndTheSweepMoveBetweenAccounts)
{
    const std::string normal = tradeSession(false);
    const std::string main = sim.tradeAccounts().normalAccount;
    auto list = first("tc_mfuncno=500&tc_sfuncno=111&" + normal);
    ASSERT_TRUE(list);
    EXPECT_EQ(column(*list, "main_flag"), (std::vector<std::string> { "1", "0", "0" }));
    // Asks for the list again on each call, so a value taken before a transfer and one taken after
    // it are both fresh.
    auto usable = [&](const std::string& account) {
        auto set = first("tc_mfuncno=500&tc_sfuncno=111&" + normal);
        for (bool more = set->fetchFirst(); more; more = set->fetchNext()) {
            if (set->toStringWithFieldName("fund_account") == account)
                return std::atof(set->toStringWithFieldName("fundavl").value_or("").c_str());
        }
        // Written as a double because the lambda's return type is deduced and has to match the
        // double from atof.
        return -1.0;
    };
    // The other fund accounts are numbered by adding a digit to the main one: main + "1" and main
    // + "2".
    const double first1 = usable(main + "1");
    auto moved = first("tc_mfuncno=500&tc_sfuncno=112&" + normal + "&trdpwd=246810&fund_account_s=" + main + "&fund_account_d=" + main
        + "1&tranamt=500&money_type=0");
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->isError());
    EXPECT_NEAR(usable(main + "1"), first1 + 500, 0.001);
    // The same transfer with another trade password, which must be refused.
    auto refused = first("tc_mfuncno=500&tc_sfuncno=112&" + normal + "&trdpwd=1&fund_account_s=" + main + "&fund_account_d=" + main
        + "1&tranamt=500&money_type=0");
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->isError());

    // One set per account, in the order sent; the refused one as an error set.
    sim.tradeBook().refuseSweepOf(main + "1");
    // The legs are numbered from 0 (fundid0, amount0, moneytype0) and num gives their count.
    // query() is used in place of first() because the answer holds several sets.
    auto sets = query("tc_mfuncno=500&tc_sfuncno=121&" + normal + "&trdpwd=246810&mainfundid=" + main + "&fundid0=" + main
        + "1&amount0=10&moneytype0=0&fundid1=" + main + "2&amount1=300&moneytype1=0&num=2");
    // Stops the test before sets[0] and sets[1] are read if the answer has fewer.
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_TRUE(sets[0]->isError());
    EXPECT_FALSE(sets[1]->isError());
    sets[1]->fetchFirst();
    EXPECT_EQ(sets[1]->toStringWithFieldName("fund_account"), main + "2");
    // Both movements are in today's fund-account journal, and the history finds the earlier one.
    auto journal = first("tc_mfuncno=500&tc_sfuncno=113&position=poststr&" + normal);
    ASSERT_TRUE(journal);
    auto business = column(*journal, "business_name");
    EXPECT_NE(std::find(business.begin(), business.end(), "资金汇集"), business.end());
    EXPECT_NE(std::find(business.begin(), business.end(), "资金划拨"), business.end());
    // The window ends yesterday, so the movements just made stay out of it and only the record
    // from six days back is left.
    auto history = first("tc_mfuncno=500&tc_sfuncno=116&position=poststr&" + normal + "&strdate=" + SimTradeBook::today(10) + "&enddate="
        + SimTradeBook::today(1));
    ASSERT_TRUE(history);
    EXPECT_EQ(column(*history, "init_date"), std::vector<std::string> { SimTradeBook::today(6) });
}

TEST_F(SimTradeBookTest, CardListsAnswerTheirFieldsAndHonourTheirCaps)
{
    const std::string normal = tradeSession(false);
    const std::string range = "&strdate=" + SimTradeBook::today(60) + "&enddate=" + SimTradeBook::today() + "&begin_date=" + SimTradeBook::today(60);
    // The cap is the name of the parameter that limits the rows, "all" is the row count when the
    // limit doesn't bite, and the fields pair a name with its title.
    struct Case {
        const char* request;
        const char* cap;
        int all;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    const Case cases[] = {
        { "tc_mfuncno=500&tc_sfuncno=628&", "&request_num=", 1,
            { { "business_time", "成交时间" }, { "business_price", "成交价格" }, { "business_amount", "成交数量" }, { "~real_status", "成交状态" } } },
        { "tc_mfuncno=500&tc_sfuncno=627&", "&request_num=", 2,
            { { "price", "委托价格" }, { "qty", "委托数量" }, { "entrust_time", "委托时间" }, { "~entrust_status", "委托状态" } } },
        { "tc_mfuncno=500&tc_sfuncno=10&", "&count=", 7, { { "occur_amount", "成交数量" }, { "init_date", "成交日期" }, { "fare0", "佣金" } } },
        { "tc_mfuncno=500&tc_sfuncno=18&", "&count=", 10, { { "entrust_date", "委托日期" }, { "withdraw_amount", "撤单数量" } } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Compared as a std::string, since == on two char pointers would compare addresses. The
        // functions capped by count are the ones given a date range; those capped by request_num
        // get none.
        const bool history = std::string(c.cap) == "&count=";
        const std::string base = c.request + normal + (history ? range : std::string());
        // 1000 is far above the largest count in the table, 10, so this answer is the whole list.
        auto all = first(base + c.cap + "1000");
        ASSERT_TRUE(all);
        ASSERT_FALSE(all->isError());
        EXPECT_EQ(all->rowsAffected(), c.all);
        for (auto& [name, desc] : c.fields) {
            auto index = all->fieldsIndexWithName(name);
            // A negative index means the name isn't there, so the test stops before asking for a
            // title at that position.
            ASSERT_GE(index, 0) << name;
            EXPECT_EQ(all->getFieldDescAtIndex(index), desc);
        }
        for (auto name : { "stock_name", "stkcode", "~bsflag" })
            EXPECT_GE(all->fieldsIndexWithName(name), 0) << name;
        auto one = first(base + c.cap + "1");
        ASSERT_TRUE(one);
        EXPECT_EQ(one->rowsAffected(), 1);
    }
}
