// Every amount a request carries, across the money fields of each kind of request: kept to the cent as
// sent, or refused with a message while every book stays as it was; never rounded into another figure.
#include "network/CashProductIdentity.h"
#include "sim/SimExchange.h"
#include "sim/SimParameters.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

#include <limits>

namespace {

// Finds the amounts that each kind of request must refuse or keep, by comparing the state of the
// books before and after it is sent. kinds() gives the requests with the amount left open at the
// end, refusalOf() brings the two ways of refusing down to one text, and books() takes the
// snapshots. The tests on this fixture send real requests and read the result back from the books
// or from the 304 list. The last test calls the amount parser directly, without a simulator.
// Requests within one test share a simulator, so an amount that is taken changes what later
// requests meet.
class SimRequestAmountsTest : public SimBothSidesFixture {
protected:
    // Every book a request can change, as the state file keeps it.
    std::vector<Value> books()
    {
        // Two of these lists are equal only if all the states are, so a refused request that
        // touched even one other desk shows up.
        return { sim.tradeBook().state(), sim.creditBook().state(), sim.pledge().state(), sim.hkBook().state(), sim.neeqBook().state(),
            sim.fundDesk().state(), sim.fundDesk().cashProduct().deskState() };
    }

    // An answer's refusal: an error set's message, or the reply row's own ("ER_String"); "" when taken.
    static std::string refusalOf(const std::shared_ptr<KAVTCRS>& answer)
    {
        // This text is not empty and would pass for a refusal, so the first test asserts that
        // there is an answer before it looks here.
        if (!answer)
            return "no set";
        // An error without a message comes out as "", the same as a taken request, so the test
        // fails on a refusal that says nothing.
        if (answer->isError())
            return answer->getError().value_or("");
        // Some functions answer a refusal in their reply's own row.
        for (const char* field : { "ER_String", "error_info" }) {
            if (auto text = answer->toStringWithFieldName(field); text && !text->empty())
                return *text;
        }
        return "";
    }

    // A request of each kind with its money field last, to be followed by the amount, and an amount it takes.
    struct Kind {
        std::string name;
        // The function number given to ask(); both bank transfers use 21 and differ by
        // banktrantype.
        int sub;
        // Must end in "name=", since the tests append the amount to it directly.
        std::string text;
        // Proves the rest of the request is valid: without it, a request refused for some other
        // reason would pass every bad amount.
        std::string taken;
        bool onCredit { false };
    };
    // Takes codes, accounts and prices from the running books, so the rows fit the market the test
    // started. It reads the first bank and holdings[0] unchecked, so the books must be filled
    // before it is called.
    std::vector<Kind> kinds()
    {
        auto& accounts = sim.tradeAccounts();
        auto& book = sim.tradeBook();
        const auto bank = book.banks()[0];
        // The lambda returns by value, so this is a copy and stays as it was when later requests
        // change the account.
        auto held = book.withAccount(false, [](SimTradeBook::Account& a) { return a.holdings[0]; });
        auto stock = *book.stockOfCode(held.code);
        // The shareholder must belong to the same side and market as the stock, so both follow
        // from the arguments. The price is left for last because it is the money field here.
        auto order = [&](bool onCredit) {
            return "&bsflag=B&qty=100&stkcode=" + stock.code + "&market=" + stock.market + "&secuid=" + book.shareholderOf(onCredit, stock.market)
                + (onCredit ? "&creditid=1" : "") + "&price=";
        };
        // Keeps the first holding on market "0"; the pledge row pairs it with the shareholder of
        // that same market.
        std::string shenzhen;
        for (auto& h : book.withAccount(false, [](SimTradeBook::Account& a) { return a.holdings; }))
            if (h.market == "0" && shenzhen.empty())
                shenzhen = h.code;
        // at(0) throws on an empty list, which fails the test instead of reading past the end.
        auto hk = sim.hkBook().connectStocks(1).at(0);
        auto neeq = sim.neeqBook().stocks(1).at(0);
        const std::string neeqPrice = SimTextSet::money(SimExchange::termsOf(sim.market().universe(), neeq.instrument).limitDown);
        // Nine tenths of the bid, counted in thousandths so it can be put on a price step: a bid
        // of 50 gives 45000 before the step is applied.
        const std::string hkPrice = SimTextSet::money(static_cast<double>(SimExchange::onHongKongStep(std::llround(hk.bid * 0.9 * 1000), 3)) / 1000, 3);
        const std::string price = SimTextSet::money(stock.limitDown);
        const std::string secuidOfFunds = book.shareholderOf(false, "1");
        const std::string product = std::string("&fund_company=") + CashProductIdentity::kFundCompany + "&fund_code=" + CashProductIdentity::kFundCode;
        return {
            { "bank transfer in", 21, "&moneytype=0&bankcode=" + bank.code + "&banktrantype=1&bankpwd=" + bank.bankPassword + "&tranamt=", "100" },
            { "bank transfer out", 21, "&moneytype=0&bankcode=" + bank.code + "&banktrantype=2&fundpwd=" + accounts.normalFundPassword + "&tranamt=", "100" },
            { "between fund accounts", 112, "&trdpwd=" + accounts.normalPassword + "&fund_account_s=" + accounts.normalAccount + "&fund_account_d="
                    + accounts.normalAccount + "1&money_type=0&tranamt=", "100" },
            { "collection", 121, "&trdpwd=" + accounts.normalPassword + "&mainfundid=" + accounts.normalAccount + "&fundid0=" + accounts.normalAccount
                    + "2&moneytype0=0&num=1&amount0=", "1" },
            { "credit repayment", 124, "&moneytype=0&creditid=1&occur_balance=", "100", true },
            { "A-share order", 6, order(false), price },
            { "credit order", 6, order(true), price, true },
            { "fund purchase", 35, "&ofcode=160105&chkriskflag=0&balance=", "1000" },
            { "fund redemption", 36, "&ofcode=519066&redeemtype=0&amount=", "100" },
            { "fund conversion", 38, "&ofcode=519066&otherofcode=000001&redeemtype=0&trans_amount=", "100" },
            { "listed fund", 200, "&password=" + accounts.normalPassword + "&stock_code=511990&market=1&exchange_type=1&secuid=" + secuidOfFunds
                    + "&stock_account=" + secuidOfFunds + "&entrust_amount=", "100" },
            { "pledge", 402, "&exchange_type=1&srp_kind=1&stock_account=" + book.shareholderOf(false, "0") + "&stock_code=" + shenzhen
                    + "&funder_no=F001&entrust_amount=100&date_back=&entrust_date=" + SimTradeBook::today()
                    + "&srp_agent_flag=1&srp_kind_days=30&join_contract_id=&entrust_balance=", "200.00" },
            { "Hong Kong order", 220, "&exchange_type=G&stock_account=" + accounts.hongKongShareholder() + "&stock_code=" + hk.code + "&entrust_amount="
                    + std::to_string(hk.lot) + "&entrust_prop=HKN&entrust_bs=1&max_price_levels= 0&trade_time_type=0&entrust_price=", hkPrice },
            { "NEEQ order", 104, "&stock_code=" + neeq.code + "&stock_account=" + book.shareholderOf(false, "6")
                    + "&entrust_prop=d&entrust_bs=1&entrust_amount=100&entrust_price=", neeqPrice },
            { "cash product registration", 305, "&fund_company=98&fund_code=970189&ofcash_status=0&ofcash_balance=", "100" },
            { "cash product change", 306, product + "&ofcash_status=0&ofcash_balance=", "100" },
            { "reserved withdrawal", 308, "&money_type=0&fundreserve_type=0&valid_date=20261231&reserve_balance=", "100" },
            { "fast withdrawal", 602, product + "&entrust_amount=", "100" },
        };
    }
};

}

TEST_F(SimRequestAmountsTest, EveryMoneyFieldRefusesWhatItCannotKeepAndChangesNothing)
{
    startDay(7, atWeekDay(1, 10, 12));
    // The fast withdrawal row expects its 100 to be taken, so the agreement is signed before any
    // request is sent.
    sim.fundDesk().cashProduct().setFastAgreementSigned(sim.tradeAccounts().normalAccount, true);
    // The books of either side are filled at their first request.
    ask(2, "");
    // Left to the loop, this filling would fall between two snapshots and look like a change made
    // by a refused request.
    ask(2, "", true);
    // Too large, negative, not a plain number, empty, finer than a cent, and with a leading space.
    // 9999999999999999 would fit in 64 bits as cents but lies above kMostCents.
    const char* amounts[] = { "123456789012345678901234", "99999999999999999999", "9999999999999999", "12345678901234567.89", "-5", "-0.01", "12a",
        "1e3", "", "10.125", "0.001", "1.2.3", " 5" };
    for (const Kind& kind : kinds()) {
        for (const char* amount : amounts) {
            SCOPED_TRACE(kind.name + " with \"" + amount + "\"");
            // Taken anew for each amount, because the requests taken earlier have changed the
            // books.
            const auto before = books();
            auto answer = ask(kind.sub, kind.text + amount, kind.onCredit);
            ASSERT_TRUE(answer);
            // The cash product's registration keeps its amount as sent, whole cents of any size: 16 digits,
            // or 17 with cents, are listed as sent (a new registration then ended, so the next is new too).
            const std::string sent = amount;
            // Only these two amounts are excepted: the ones of 20 and 24 digits are beyond 64-bit
            // cents and stay refused here too.
            if ((kind.sub == 305 || kind.sub == 306) && (sent == "9999999999999999" || sent == "12345678901234567.89")) {
                const std::string code = kind.sub == 305 ? "970189" : CashProductIdentity::kFundCode;
                EXPECT_EQ(refusalOf(answer), "");
                // The list writes cents always, so 9999999999999999 is expected back as
                // 9999999999999999.00.
                EXPECT_EQ(rowField(ask(304, ""), "ofcode", code, "ofcash_balance"), sent.find('.') == std::string::npos ? sent + ".00" : sent);
                if (kind.sub == 305)
                    EXPECT_EQ(refusalOf(ask(307, "&fund_company=98&fund_code=970189&ofcash_status=1&ofcash_balance=0")), "");
                // The books did change here, so the checks for a refusal below must be skipped.
                continue;
            }
            EXPECT_FALSE(refusalOf(answer).empty());
            EXPECT_TRUE(books() == before);
        }
        // The same request with an amount it keeps is taken: the amount alone was refused.
        EXPECT_EQ(refusalOf(ask(kind.sub, kind.text + kind.taken, kind.onCredit)), "") << kind.name;
    }
}

TEST_F(SimRequestAmountsTest, TheCashProductKeepsEveryAmountToTheCentAsSent)
{
    startDay(7, atWeekDay(1, 10, 12));
    const std::string product = std::string("&fund_company=") + CashProductIdentity::kFundCompany + "&fund_code=" + CashProductIdentity::kFundCode;
    // Asks for the list again at each call, so it shows what the desk kept and not what the change
    // answered.
    auto listed = [&] { return rowField(ask(304, ""), "ofcode", CashProductIdentity::kFundCode, "ofcash_balance"); };
    struct Case {
        const char* sent;
        const char* kept;
    };
    // 92233720368547758.07 is the largest 64-bit count of cents. The zeros in front show that size
    // is judged by value, not by length. 1000 must stay last, as the refusals below expect to find
    // it still listed.
    for (const Case& c : { Case { "12345678901234567.89", "12345678901234567.89" }, Case { "92233720368547758.07", "92233720368547758.07" },
             Case { "0", "0.00" }, Case { "7.5", "7.50" }, Case { "0000000000000000000000012.34", "12.34" }, Case { "1000", "1000.00" } }) {
        SCOPED_TRACE(c.sent);
        EXPECT_EQ(errorOf(ask(306, product + "&ofcash_status=0&ofcash_balance=" + c.sent)), "");
        EXPECT_EQ(listed(), c.kept);
    }
    // One cent more than whole cents hold: refused, the last amount stays.
    EXPECT_EQ(errorOf(ask(306, product + "&ofcash_status=1&ofcash_balance=92233720368547758.08")), SimParameters::kAmountBeyondLimit);
    EXPECT_EQ(errorOf(ask(306, product + "&ofcash_status=1&ofcash_balance=123456789012345678901234")), SimParameters::kAmountBeyondLimit);
    EXPECT_EQ(listed(), "1000.00");
    // A new registration keeps large amounts like a change does: this one is 1234567890123456789
    // cents, more digits than a double holds.
    EXPECT_EQ(errorOf(ask(305, "&fund_company=98&fund_code=970189&ofcash_status=0&ofcash_balance=12345678901234567.89")), "");
    EXPECT_EQ(rowField(ask(304, ""), "ofcode", "970189", "ofcash_balance"), "12345678901234567.89");
}

TEST(SimParametersAmountTest, CentsAreReadWholeUpToTheBooksLimit)
{
    // Three different markers, so a case shows which rule refused the text: not a number, finer
    // than a cent, or zero.
    const SimParameters::MoneyRefusals refusals { "nan", "cents", "zero" };
    struct Case {
        const char* text;
        int64_t most;
        // Either the cents expected or the refusal's text.
        std::variant<int64_t, const char*> read;
    };
    const int64_t whole = SimParameters::kMostWholeCents;
    // 9999999999999.99 is 999999999999999 cents, the last amount under kMostCents.
    // 184467440737095516.16 is 2 to the 64th cents, which would wrap round to 0 if the reader did
    // not stop before overflowing.
    for (const Case& c : { Case { "9999999999999.99", SimParameters::kMostCents, int64_t(999'999'999'999'999) },
             Case { "10000000000000", SimParameters::kMostCents, SimParameters::kAmountBeyondLimit },
             Case { "9999999999999999", SimParameters::kMostCents, SimParameters::kAmountBeyondLimit },
             Case { "92233720368547758.07", whole, std::numeric_limits<int64_t>::max() },
             Case { "92233720368547758.08", whole, SimParameters::kAmountBeyondLimit },
             Case { "184467440737095516.16", whole, SimParameters::kAmountBeyondLimit }, Case { "0.1", whole, int64_t(10) },
             Case { "0", whole, "zero" }, Case { "1.005", whole, "cents" }, Case { "-1", whole, "nan" }, Case { "", whole, "nan" },
             Case { "1,5", whole, "nan" } }) {
        SCOPED_TRACE(c.text);
        auto read = SimParameters::centsAmount(c.text, refusals, c.most);
        if (auto* cents = std::get_if<int64_t>(&c.read))
            EXPECT_EQ(std::get_if<int64_t>(&read) ? *std::get_if<int64_t>(&read) : -1, *cents);
        else
            EXPECT_STREQ(std::get_if<const char*>(&read) ? *std::get_if<const char*>(&read) : "kept", std::get<const char*>(c.read));
    }
    EXPECT_EQ(SimParameters::centsText(std::numeric_limits<int64_t>::max()), "92233720368547758.07");
    // The sign has to be written apart from the whole part, which is 0 here and has none.
    EXPECT_EQ(SimParameters::centsText(-5), "-0.05");
    // A plain decimal longer than a double keeps is no figure.
    EXPECT_FALSE(SimParameters::decimal("12345678901234567.89"));
    // Zeros in front do not count: this has 15 significant digits, which a double keeps, against
    // 19 in the one above.
    EXPECT_EQ(SimParameters::decimal("0.000123456789012345"), 0.000123456789012345);
}
