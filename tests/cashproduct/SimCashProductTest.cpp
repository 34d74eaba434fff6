// The simulator's cash product: the documents without a session, the contract list per fund account
// with the product's row in each of its shapes, the product's orders apart from the open-end ones, and
// the state kept across a restart of the desk.
#include "network/CashProductIdentity.h"
#include "sim/SimTextSet.h"
#include "tests/sim/SimTradeFixture.h"

namespace {

// Speaks to the simulator in raw requests and reads the answer sets, with no screens involved. A
// test changes the desk directly through desk() and product(), then asks as a client would, with
// the normal or the credit session as the account.
class SimCashProductTest : public SimBothSidesFixture {
protected:
    SimFundDesk& desk() { return sim.fundDesk(); }
    SimCashProduct& product() { return desk().cashProduct(); }
    // The text is appended directly to the function number, so it must be empty or start with "&":
    // ask(500, 303, "&" + normal) sends "tc_mfuncno=500&tc_sfuncno=303&" and the session. The set
    // is placed on its first row so that a field can be read at once; it is null when no set came,
    // which callers check where that matters.
    std::shared_ptr<KAVTCRS> ask(int main, int sub, const std::string& text)
    {
        auto set = first("tc_mfuncno=" + std::to_string(main) + "&tc_sfuncno=" + std::to_string(sub) + text);
        if (set)
            set->fetchFirst();
        return set;
    }
    SimFundDesk::Order productOrder()
    {
        SimFundDesk::Order order;
        order.function = 35;
        order.code = CashProductIdentity::kFundCode;
        order.name = "Fenwood现金管理";
        order.amount = 1000;
        order.date = SimTradeBook::today();
        order.time = "093000";
        return order;
    }
};

}

TEST_F(SimCashProductTest, TheDocumentsComeInOneShapeWithoutASession)
{
    auto set = ask(501, 30, "");
    ASSERT_TRUE(set);
    ASSERT_FALSE(set->isError());
    // The position of these two fields is part of the shape being tested, not just their names.
    EXPECT_EQ(set->getFieldNameAtIndex(3), "htmltext");
    EXPECT_EQ(set->getFieldNameAtIndex(4), "htmllink");
    EXPECT_EQ(column(*set, "htmltext"), (std::vector<std::string> { "电子签名约定书", "风险揭示书", "交易申请表", "产品说明书", "资产管理合同" }));
    // Reading a column goes through the rows, so the set is put back on the first one before its
    // link is read.
    set->fetchFirst();
    EXPECT_EQ(set->toStringWithFieldName("htmllink"), "http://" + sim.address() + "/docs/lccp-esign.html");
}

TEST_F(SimCashProductTest, TheContractListShowsEachAccountsOwnRowInItsShape)
{
    // "no set" keeps a missing answer apart from an answer without rows, which the NoRows check
    // below expects to be an empty vector.
    auto rows = [&](const std::string& session) {
        auto set = ask(500, 303, "&" + session);
        return set ? column(*set, "ofcode") : std::vector<std::string> { "no set" };
    };
    // This contract of another fund shows up for both accounts, so the lists differ only by the
    // product's row.
    desk().addContract({ "01", "160105", "", "20161130", "100000" });
    EXPECT_EQ(rows(normal), (std::vector<std::string> { "160105" }));
    // A 302 of the product on the normal side, once the agreement is signed.
    ASSERT_FALSE(ask(500, 301, "&" + normal)->isError());
    // The signing goes through the server's own 302 and not through signContract, so the test also
    // covers that the agreement signed just before is enough for it.
    auto signedSet = ask(500, 302, "&" + normal + "&fund_company=98&fund_code=" + CashProductIdentity::kFundCode + "&sign_risk_notice=1");
    ASSERT_TRUE(signedSet && !signedSet->isError()) << (signedSet ? signedSet->getError().value_or("") : "");
    // The product's row comes first. The status read further down relies on that order, as ask
    // leaves the set on its first row.
    EXPECT_EQ(rows(normal), (std::vector<std::string> { CashProductIdentity::kFundCode, "160105" }));
    EXPECT_EQ(rows(credit), (std::vector<std::string> { "160105" }));
    auto set = ask(500, 303, "&" + normal);
    EXPECT_EQ(set->toStringWithFieldName("status"), "2");
    // The credit account has not signed, and in this shape it gets a row for the product all the
    // same, with a dash as its status.
    product().contractRow = SimCashProduct::ContractRow::Dash;
    set = ask(500, 303, "&" + credit);
    EXPECT_EQ(set->toStringWithFieldName("status"), "-");
    // This shape empties the whole list, including the other fund's row that the normal account
    // had until now.
    product().contractRow = SimCashProduct::ContractRow::NoRows;
    EXPECT_TRUE(rows(normal).empty());
    // Asked by fund code, 303 is still the fund's contract check.
    product().contractRow = SimCashProduct::ContractRow::AsSigned;
    EXPECT_EQ(column(*ask(500, 303, "&" + normal + "&ofcode=160105"), "ofcode"), (std::vector<std::string> { "160105" }));
    // Without a session: refused.
    EXPECT_TRUE(ask(500, 303, "")->isError());
}

TEST_F(SimCashProductTest, TheProductsOrdersHaveTheirOwnList)
{
    desk().addOrder(productOrder());
    // From here on the local set hides the fixture's product() method, so the desk's product is
    // out of reach by that name in the rest of this test.
    auto product = ask(500, 47, "&ofund_type=b&" + normal + "&entrust_type=0&request_num=1000");
    ASSERT_TRUE(product);
    EXPECT_EQ(column(*product, "ofcode"), (std::vector<std::string> { CashProductIdentity::kFundCode }));
    auto openEnd = ask(500, 47, "&" + normal);
    // The same function without ofund_type=b leaves the product's order out, and it is the only
    // order added.
    EXPECT_EQ(openEnd->rowsAffected(), 0);
}

TEST_F(SimCashProductTest, The301SignsWhateverRightsItCarriesAndTheStateKeepsTheContracts)
{
    // The rights start empty and the request carries "z", so the "e" found afterwards can only
    // have been set by the 301 itself.
    sim.tradeAccounts().setClientRights("");
    auto answer = ask(500, 301, "&" + normal + "&client_rights=z");
    ASSERT_TRUE(answer && !answer->isError());
    EXPECT_EQ(answer->getFieldNameAtIndex(0), "error_no");
    EXPECT_EQ(sim.tradeAccounts().clientRights(), "e");

    product().signContract(sim.tradeAccounts().creditAccount, "20161203");
    Value kept = desk().state();
    // An array is not the dictionary the product keeps its state in, and it leaves the product
    // without contracts. The check that follows proves the contract is really gone, so finding it
    // after the restore is no leftover.
    product().setState(Value(ValueArray()));
    EXPECT_FALSE(product().contractStatus(sim.tradeAccounts().creditAccount));
    ASSERT_TRUE(desk().setState(kept));
    EXPECT_EQ(product().contractStatus(sim.tradeAccounts().creditAccount), "2");
    // A desk kept before the product existed reads as one without its contracts.
    ValueDictionary older = *kept.dictionaryValue();
    // The removal is made on a copy; kept still holds the full state. The contract restored above
    // must vanish again, so a state lacking this key resets the product's contracts and does not
    // leave the present ones standing.
    older.remove("cashProduct");
    ASSERT_TRUE(desk().setState(Value(older)));
    EXPECT_FALSE(product().contractStatus(sim.tradeAccounts().creditAccount));
}

TEST_F(SimCashProductTest, TheProductDeskRefusesWhatTheCounterWould)
{
    // An accepted request gives an empty string, which is what the last row of the table expects.
    // A missing set gets a text of its own so that it cannot pass for success.
    auto error = [&](int sub, const std::string& text) {
        auto set = ask(500, sub, "&" + normal + text);
        return !set ? std::string("no set") : set->isError() ? set->getError().value_or("") : std::string();
    };
    const std::string product = "&fund_company=98&fund_code=" + std::string(CashProductIdentity::kFundCode);
    struct Case {
        int sub;
        std::string text;
        std::string refusal;
    };
    // The rows run against one desk in this order, and the accepted change comes last so that it
    // cannot affect the refusals. The values sit just outside what is taken: 25000.01 is one cent
    // above the share of 25000.00, ".5" has no digit before the point, and "2026123" has seven
    // digits where a date has eight.
    for (const Case& c : std::vector<Case> {
             { 305, product + "&ofcash_status=0&ofcash_balance=10", SimCashProduct::kAlreadyRegistered },
             { 305, "&fund_company=01&fund_code=160105&ofcash_status=0&ofcash_balance=10", SimCashProduct::kUnknownProduct },
             { 306, "&fund_company=98&fund_code=970189&ofcash_status=0&ofcash_balance=10", SimCashProduct::kNotRegistered },
             { 306, product + "&ofcash_status=2&ofcash_balance=10", SimCashProduct::kBadStatus },
             { 306, product + "&ofcash_status=1&ofcash_balance=.5", SimCashProduct::kBadAmount },
             { 308, "&money_type=0&fundreserve_type=0&reserve_balance=25000.01&valid_date=20261231", SimCashProduct::kNoShare },
             { 308, "&money_type=0&fundreserve_type=0&reserve_balance=10&valid_date=2026123", SimCashProduct::kBadDate },
             { 310, "&allot_date=20260110&allot_serial_no=1", SimCashProduct::kUnknownReservation },
             { 306, product + "&ofcash_status=1&ofcash_balance=0", "" } })
        EXPECT_EQ(error(c.sub, c.text), c.refusal) << c.sub << c.text;
    // The voided reservation the demo starts with cannot be cancelled; it holds no share.
    auto list = ask(500, 309, "&" + normal + "&fundreserve_type=0");
    ASSERT_TRUE(list && list->rowsAffected() == 1);
    EXPECT_EQ(list->toStringWithFieldName("~deal_flag"), "处理作废");
    // Date and serial number are read from the listed row, so the request names a reservation that
    // exists. That is why the refusal differs from the unknown reservation in the table.
    EXPECT_EQ(error(310, "&allot_date=" + list->toStringWithFieldName("init_date").value_or("") + "&allot_serial_no="
                  + list->toStringWithFieldName("serial_no").value_or("")),
        SimCashProduct::kNotCancellable);
    // The full share is still available, so neither the refused requests nor the voided
    // reservation hold back a part of it.
    EXPECT_EQ(ask(500, 311, "&" + normal + product)->toStringWithFieldName("enable_amount"), "25000.00");
    // A session is required.
    auto bare = ask(500, 304, "");
    EXPECT_TRUE(bare && bare->isError());
}

TEST_F(SimCashProductTest, AReservationFillsEveryColumnOfTheProductsOrderList)
{
    // The clock is set before the reservation is placed, because the order's time is compared to
    // the second: 10, 12, 5 becomes "101205".
    clock->setNow(atWeekDay(1, 10, 12, 5));
    // The demo's own reservation is removed first; otherwise the list would have a second row and
    // the count of one below would fail.
    product().setReservations(sim.tradeAccounts().normalAccount, {});
    auto placed = ask(500, 308, "&" + normal + "&money_type=0&fundreserve_type=0&reserve_balance=1000&valid_date=20261231");
    ASSERT_TRUE(placed && !placed->isError());
    // The serial number is chosen by the server, so it is taken from the answer and then looked
    // for twice, as the order number and at the end of allotno.
    const std::string serial = placed->toStringWithFieldName("serial_no").value_or("");
    auto list = ask(500, 47, "&ofund_type=b&" + normal + "&entrust_type=0&request_num=1000");
    ASSERT_TRUE(list && !list->isError());
    ASSERT_EQ(list->rowsAffected(), 1);
    const std::string today = SimTradeBook::today();
    // The 1000 sent as reserve_balance comes back with two decimals in both balance and amount.
    // Today's date is read after the clock was set, so it agrees with the date the server used,
    // also inside allotno.
    std::vector<std::pair<std::string, std::string>> expected { { "date", today }, { "time", "101205" }, { "ordersno", serial },
        { "ofcode", CashProductIdentity::kFundCode }, { "busi_name", "预约取款" }, { "balance", "1000.00" }, { "amount", "1000.00" },
        { "status_name", SimCashProduct::kWaiting }, { "~market", "深A" }, { "secuid", sim.tradeBook().shareholderOf(false, "0") },
        { "tacode", CashProductIdentity::kFundCompany }, { "allotno", "A" + today + serial } };
    // A field that is absent reads as "?", which matches none of the expected values.
    for (auto& [name, value] : expected)
        EXPECT_EQ(list->toStringWithFieldName(name).value_or("?"), value) << name;
    // Every described column has the order's value.
    for (int32_t i = 0; i < list->fieldCount(); ++i) {
        // Columns without a description are passed over. One that is given a description later is
        // covered here without being added to the table above, and fails if it stays empty.
        if (!list->getFieldDescAtIndex(i).empty())
            EXPECT_FALSE(list->toStringAtIndex(i).value_or("").empty()) << list->getFieldNameAtIndex(i);
    }
}
