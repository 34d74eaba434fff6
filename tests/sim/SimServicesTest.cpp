// The simulator's service subscriptions and branches over loopback HTTP.
#include "tests/sim/SimTestSupport.h"

namespace {

// Logs in twice, once for a session and once for the trade side, then sends function numbers 802,
// 511 and 504 as text requests and reads the answers as record sets. The trade login's answer
// supplies a parameter string that the fixture places in front of the parameters of each 802
// request sent through its helper. Subscription and address tests check both the code in the
// answer and the simulator's own record of customer 880001, so a right answer with a wrong state
// still fails. Branch lookups, and the tests of what works without a trade login, post directly
// with the session alone.
std::vector<std::shared_ptr<KAVTCRS>> setsOf(const HTTPResponse& reply) { return KAVTCRS::buildMuTableTCRSWithData(reply.body); }

// Moves the set to its first record before reading, so earlier reading does not matter. The set
// must not be null; a field without a value reads as "?", which matches none of the expected
// values.
std::string first(const std::shared_ptr<KAVTCRS>& set, const char* field)
{
    set->fetchFirst();
    return set->toStringWithFieldName(field).value_or("?");
}

} // namespace

// Holds the two strings the requests need: session, passed to plainBody, and trade, put into the
// parameter text.
class SimServicesTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        session = login();
        auto sets = setsOf(post(plainBody("tc_mfuncno=500&tc_sfuncno=1&operway=g&inputtype=Z&custorgid=101&inputid=100200300&trdpwd=246810", session)));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
        // trade string, and sets[0] below is sure to exist.
        ASSERT_FALSE(sets.empty());
        trade = first(sets[0], "ER_String") + "&fundid=100200300";
    }

    // The rest is appended straight after the trade string, so it must begin with "&".
    std::vector<std::shared_ptr<KAVTCRS>> send(int sub, const std::string& rest)
    {
        return setsOf(post(plainBody("tc_mfuncno=802&tc_sfuncno=" + std::to_string(sub) + "&" + trade + rest, session)));
    }

    // Reads the simulator directly instead of asking over HTTP. An id the customer does not have
    // gives "?", so it cannot pass for state "0" or "1".
    std::string dzztOf(const std::string& id)
    {
        for (auto& s : sim.services().customer("880001").services)
            if (s.id == id)
                return s.dzzt;
        return "?";
    }

    std::string session;
    std::string trade;
};

TEST_F(SimServicesTest, ListAnswersCustomerContactsAndServicesInThreeSets)
{
    auto sets = send(17, "&khh=100200300&KAv_fdesc=1");
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(first(sets[0], "khjb"), "2");
    EXPECT_EQ(first(sets[1], "sj"), "13812345678");
    EXPECT_EQ(first(sets[1], "email"), "zhangsan@example.com");
    EXPECT_EQ(first(sets[2], "name"), "每日早间资讯");
    EXPECT_EQ(first(sets[2], "lever"), "1;2;3");

    // The same request now answers with two sets instead of three.
    sim.services().setListSetCount(2);
    EXPECT_EQ(send(17, "&khh=100200300").size(), 2u);
}

TEST_F(SimServicesTest, SubscribeAndUnsubscribeFlipTheStateOrAreRefusedWithANumber)
{
    const std::string dates = "&isparam=&pscs=&psksrq=20160601&psjsrq=20170601";
    auto ok = send(5, "&KAv_fdesc=1&khh=100200300&id=1002&psqd=8" + dates);
    EXPECT_EQ(first(ok[0], "result"), "1");
    EXPECT_EQ(dzztOf("1002"), "1");
    EXPECT_EQ(first(send(6, "&KAv_fdesc=1&khh=100200300&id=1002&psqd=8")[0], "result"), "1");
    EXPECT_EQ(dzztOf("1002"), "0");

    // Each row fails for one reason. Service 1002 was accepted on channel 8 above, so with psqd=2
    // only the channel is wrong, and that gets the same number as an unknown id.
    struct Case {
        std::string rest;
        std::string result;
    } cases[] = {
        { "&id=9999&psqd=8" + dates, SimServices::kUnknownService },
        { "&id=1002&psqd=2" + dates, SimServices::kUnknownService }, // wrong channel
        { "&id=1004&psqd=12" + dates, SimServices::kLevelRefused },  // level 3 only
        { "&id=1007&psqd=4" + dates, SimServices::kLevelRefused },   // empty lever
        { "&id=1002&psqd=8&psksrq=2016&psjsrq=20170601", SimServices::kBadDates },
    };
    for (auto& c : cases) {
        auto sets = send(5, "&khh=100200300" + c.rest);
        ASSERT_FALSE(sets.empty()) << c.rest;
        sets[0]->fetchFirst();
        // The code is read by position, as the first field of the record.
        EXPECT_EQ(sets[0]->toStringAtIndex(0).value_or(""), c.result) << c.rest;
    }
    // The refused request for 1004 left its state off.
    EXPECT_EQ(dzztOf("1004"), "0");
}

TEST_F(SimServicesTest, AddressChangeAndRefusalsAndLevelNotice)
{
    EXPECT_EQ(first(send(10, "&KAv_fdesc=1&khh=100200300&param=sj:13900001111")[0], "result"), "1");
    EXPECT_EQ(first(send(10, "&khh=100200300&param=email:li@example.com")[0], "result"), "1");
    // A copy taken before the refusals below, which is why the phone is fetched afresh at the end.
    auto state = sim.services().customer("880001");
    EXPECT_EQ(state.phone, "13900001111");
    EXPECT_EQ(state.email, "li@example.com");
    EXPECT_EQ(first(send(10, "&param=sj:12ab")[0], "result"), SimServices::kBadAddress);

    // The refusal is set for sj alone: the next sj change answers -777, while an email change
    // still answers 1.
    sim.services().refuseAddressChange("sj", "-777");
    EXPECT_EQ(first(send(10, "&param=sj:13900002222")[0], "result"), "-777");
    EXPECT_EQ(first(send(10, "&param=email:x@example.com")[0], "result"), "1");
    // Still the first accepted number: neither the malformed one nor the refused one was stored.
    EXPECT_EQ(sim.services().customer("880001").phone, "13900001111");

    // Sent without the trade string, and still answered with the notice.
    auto notice = setsOf(post(plainBody("tc_mfuncno=802&tc_sfuncno=16", session)));
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(first(notice[0], "info"), SimServices::kLevelNotice);
}

TEST_F(SimServicesTest, ServiceFunctionsNeedATradeSession)
{
    // The session is valid and khh is given; only the trade string is left out, and that alone
    // turns the answer into an error.
    auto sets = setsOf(post(plainBody("tc_mfuncno=802&tc_sfuncno=17&khh=100200300", session)));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_TRUE(sets[0]->isError());
}

TEST_F(SimServicesTest, BranchesByMobileProvincesByAreaAndBranchesOfAProvince)
{
    auto own = setsOf(post(plainBody("tc_mfuncno=511&tc_sfuncno=1&ipaddr=&packageid=&mobile=13812345678", session)));
    ASSERT_EQ(own.size(), 1u);
    own[0]->fetchFirst();
    // The branch checked is the second record, so the cursor moves on once.
    own[0]->fetchNext();
    EXPECT_EQ(own[0]->toStringAtIndex(1).value_or(""), "上海浦东南路证券营业部");
    EXPECT_EQ(own[0]->toStringAtIndex(2).value_or(""), "021--58881234、021-58885678、021-58880000");
    auto none = setsOf(post(plainBody("tc_mfuncno=511&tc_sfuncno=1&ipaddr=&packageid=&mobile=", session)));
    ASSERT_EQ(none.size(), 1u);
    // An empty mobile still answers one set, but without records; an unknown province, below,
    // answers an error set instead.
    EXPECT_FALSE(none[0]->fetchFirst());

    auto provinces = setsOf(post(plainBody("tc_mfuncno=504&tc_sfuncno=32&ipaddr=&packageid=&mobile=", session)));
    ASSERT_EQ(provinces.size(), 1u);
    provinces[0]->fetchFirst();
    EXPECT_EQ(provinces[0]->toStringAtIndex(0).value_or(""), "31");
    EXPECT_EQ(provinces[0]->toStringAtIndex(1).value_or(""), "华东");
    EXPECT_EQ(provinces[0]->toStringAtIndex(2).value_or(""), "上海");

    auto branches = setsOf(post(plainBody("tc_mfuncno=504&tc_sfuncno=13&provinceid=32", session)));
    ASSERT_EQ(branches.size(), 1u);
    EXPECT_EQ(first(branches[0], "name"), "南京中山路证券营业部");
    auto unknown = setsOf(post(plainBody("tc_mfuncno=504&tc_sfuncno=13&provinceid=99", session)));
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_TRUE(unknown[0]->isError());
}
