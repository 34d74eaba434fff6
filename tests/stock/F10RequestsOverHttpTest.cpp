// The stock detail screen's 21 F10 requests, as it writes them (compression on, the F10 state in "index"),
// answered by the simulator over loopback HTTP with the set the receiving page reads.
#include "network/RMQTTCRS.h"
#include "tests/sim/SimTestSupport.h"

namespace {

// Adds nothing to SimTest; sim, login(), post() and unpack() all come from that base.
class F10RequestsOverHttpTest : public SimTest { };

// Logs in once and sends every request with that session, then checks the decoded set by its row
// count and by one field of row 0. SCOPED_TRACE names the index in a failure, and a failed ASSERT
// ends the loop, so the later states are then not tried.
TEST_F(F10RequestsOverHttpTest, EveryF10StateIsAnswered)
{
    const auto& data = sim.companyData();
    std::string code;
    // The first stock with a main business and more than four items of each kind is taken, so a
    // page of four rows comes back full. Without such a stock the code stays empty and the test
    // stops below.
    for (auto& instrument : sim.market().universe().instruments())
        if (data.hasMainBusiness(instrument.code) && data.itemCount(instrument.code, SimCompanyData::Kind::News) > 4
            && data.itemCount(instrument.code, SimCompanyData::Kind::Announcement) > 4
            && data.itemCount(instrument.code, SimCompanyData::Kind::Report) > 4) {
            code = instrument.code;
            break;
        }
    ASSERT_FALSE(code.empty());
    std::string session = login();
    ASSERT_FALSE(session.empty());

    struct State {
        int index;
        int sub;
        const char* field; // one the page reads from set 0
        int rows;          // rows expected, -1 for at least one
    };
    const State states[] = {
        { 4, 51, "REPORTTITLE", 4 }, { 5, 49, "TITLE", 4 }, { 6, 57, "BASICEPS", 1 }, { 7, 58, "MONETARYFUND", 1 },
        { 8, 59, "NETPROFIT", 1 }, { 9, 60, "NETCASHFLOWFINA", 1 }, { 10, 53, "OPERREVENUE", -1 }, { 11, 54, "OPERCOST", -1 },
        { 12, 55, "MAINOPERGROSSRATIO", -1 }, { 13, 56, "COREBUSINESSSCOPE", 1 }, { 14, 64, "CLOSINGPRICE", 1 },
        { 15, 65, "COMPOSITERATINGVAL", 1 }, { 16, 66, "SELLAGENCYNUM", 1 }, { 17, 69, "INVRATINGDESC", 4 }, { 18, 61, "CHINAME", 1 },
        { 19, 62, "ComProfile", 1 }, { 20, 63, "LEADERNAME", -1 }, { 21, 72, "star", 1 }, { 22, 73, "Fcontent", 3 },
        { 23, 74, "F0111", 1 }, { 24, 75, "F0106", 1 },
    };
    for (auto& state : states) {
        SCOPED_TRACE(state.index);
        // Subs 51, 49 and 69 are the lists and ask for page 1 of four rows, hence their count of 4
        // in the table. Index 4 sends "&curpage=1&pagerows=4&index=4", index 6 just "&index=6".
        std::string text = "tc_mfuncno=504&tc_sfuncno=" + std::to_string(state.sub) + "&code=" + code
            + (state.sub == 51 || state.sub == 49 || state.sub == 69 ? "&curpage=1&pagerows=4" : "") + "&index=" + std::to_string(state.index);
        auto reply = post(plainBody(text, session, true));
        ASSERT_EQ(reply.statusCode, 200);
        auto body = unpack(reply);
        ASSERT_TRUE(body);
        EXPECT_EQ(componentsOf(*reply.header("Etag"))[0], "0");
        auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(*body);
        ASSERT_EQ(sets.size(), 1u);
        if (state.rows < 0)
            EXPECT_GT(sets[0]->rowsAffected(), 0);
        else
            EXPECT_EQ(sets[0]->rowsAffected(), state.rows);
        // The field is read from the row the cursor is on. A missing field and an empty one both
        // end as "" and fail.
        sets[0]->moveToIndex(0);
        EXPECT_FALSE(sets[0]->toStringWithFieldName(state.field).value_or("").empty()) << state.field;
    }
}

} // namespace
