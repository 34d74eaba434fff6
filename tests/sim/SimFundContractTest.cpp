// The fund desk's contract rule over real HTTP: a fund sold under an electronic contract is announced by
// the look-up, the contract check finds no contract, and a subscription or purchase is refused with the
// reason, taking no cash and recording nothing, until the customer signs it (301, then 302); then the same
// order is taken. A fund without the rule is sold at once.
#include "sim/SimFundDesk.h"
#include "tests/sim/SimTradeFixture.h"

namespace {

class SimFundContractTest : public SimBothSidesFixture {
protected:
    std::shared_ptr<KAVTCRS> trade(int sub, const std::string& text) { return first("tc_mfuncno=500&tc_sfuncno=" + std::to_string(sub) + "&" + normal + text); }
    SimFundDesk& desk() { return sim.fundDesk(); }
    double yuan()
    {
        return sim.tradeBook().withAccount(false, [](SimTradeBook::Account& account) {
            auto* cash = account.yuanCash();
            return cash ? cash->enable : 0.0;
        });
    }
};

}

TEST_F(SimFundContractTest, SubscriptionAndPurchaseWaitForTheSignedContract)
{
    struct Case {
        int sub;
        const char* code;
        const char* flag;
        bool contract;
    };
    // 006001 is in its subscription period, the others open for purchase.
    const Case cases[] = { { 34, "006001", "00000010", true }, { 35, "000001", "00000010", true }, { 35, "160105", "00000000", false } };
    for (const Case& c : cases)
        desk().contractFlags[c.code] = c.flag;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sub) + " " + c.code);
        const std::string order = std::string("&ofcode=") + c.code + "&balance=1000&chkriskflag=0";
        auto look = first("TC_MFUNCNO=100&TC_SFUNCNO=24&ofcode=" + std::string(c.code) + "&" + normal);
        ASSERT_TRUE(look && look->fetchFirst());
        EXPECT_EQ(look->toStringWithFieldName("en_other_flag"), c.flag);
        const size_t ordersBefore = desk().orders().size();
        if (c.contract) {
            auto check = trade(303, std::string("&ofcode=") + c.code);
            ASSERT_TRUE(check && !check->isError());
            EXPECT_EQ(check->rowsAffected(), 0);
            const double cash = yuan();
            EXPECT_EQ(errorOf(trade(c.sub, order)), SimFundDesk::kContractUnsigned);
            EXPECT_EQ(yuan(), cash);
            EXPECT_EQ(desk().orders().size(), ordersBefore);

            // Signed as the signing screen signs: the agreement, then the fund's contract.
            ASSERT_EQ(errorOf(trade(301, "&client_rights=e")), "");
            look->fetchFirst();
            auto signedContract = trade(302, "&fund_company=" + look->toStringWithFieldName("tacode").value_or("") + "&fund_code=" + c.code
                    + "&sign_risk_notice=1");
            ASSERT_EQ(errorOf(signedContract), "");
            check = trade(303, std::string("&ofcode=") + c.code);
            ASSERT_TRUE(check);
            EXPECT_EQ(check->rowsAffected(), 1);
        }
        auto taken = trade(c.sub, order);
        EXPECT_EQ(errorOf(taken), "");
        ASSERT_EQ(desk().orders().size(), ordersBefore + 1);
        EXPECT_EQ(desk().orders().back().code, c.code);
        EXPECT_EQ(desk().orders().back().function, c.sub);
    }
}
