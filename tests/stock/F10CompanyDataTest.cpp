// The simulator's company data: every F10 function answers with the fields its page reads, texts where a
// page reads a number, the same data for the same stock, lists paged by "curpage" and "pagerows".
#include "network/RMQTTCRS.h"
#include "sim/SimCompanyData.h"
#include "sim/SimFundamentals.h"
#include "sim/SimMarket.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Kind = SimCompanyData::Kind;

// Checks the simulated company data from the receiving end: a request is built for function 504
// with a sub-function, answered by one of three calls, and the reply bytes are decoded into a
// record set before a test looks at it. Stocks are mostly not named but searched for in the
// market's universe by a property such as having reports, so the tests follow whatever data is
// generated. The tests cover field types and repeatability, references to other stocks, and paging
// with look-up by id. The market must exist before the data that is built over it.
class F10CompanyDataTest : public ::testing::Test {
protected:
    // Returns null when the body holds no set. The size check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value, so callers go on after a failure.
    std::shared_ptr<RMQTTCRS> ask(int sub, std::vector<std::pair<std::string, std::string>> parameters)
    {
        SimRequest request;
        request.function = { 504, sub };
        for (auto& [name, value] : parameters)
            request.parameters.append(name, value);
        SimReply reply;
        // Three odd numbers are lists and the even number after each is the article of the same
        // kind: 51 and 52 news, 49 and 50 announcements, 69 and 70 reports. The remaining numbers
        // go to the table call.
        if (sub == 49 || sub == 51 || sub == 69)
            reply = data.itemList(request, sub == 51 ? Kind::News : sub == 49 ? Kind::Announcement : Kind::Report);
        else if (sub == 50 || sub == 52 || sub == 70)
            reply = data.article(request, sub == 52 ? Kind::News : sub == 50 ? Kind::Announcement : Kind::Report);
        else
            reply = data.companyTable(request);
        auto sets = RMQTTCRS::buildMuTableRMQTTCRSWithData(reply.body());
        EXPECT_EQ(sets.size(), 1u);
        return sets.empty() ? nullptr : sets[0];
    }

    // Takes the first match in universe order and gives an empty string when nothing matches,
    // which is why callers assert on the result before using it.
    std::string firstStock(const std::function<bool(const std::string&)>& test)
    {
        for (auto& instrument : market.universe().instruments())
            if (test(instrument.code))
                return instrument.code;
        return {};
    }

    SimMarket market;
    // Initialised from the market, so it has to stay declared after it: members are built in
    // declaration order.
    SimCompanyData data { market };
};

TEST_F(F10CompanyDataTest, EveryFunctionAnswersTheFieldsItsPageReads)
{
    struct Case {
        int sub;
        std::vector<std::string> fields;
        int type; // of every field
    };
    // One row carries one type for all its fields, so a function that mixes figures and texts,
    // such as 53, 61 or 73, appears twice.
    const Case cases[] = {
        { 57, { "BASICEPS", "CAPTITALRESERVEPS", "SHFCFPS" }, 9 },
        { 58, { "MONETARYFUND", "CAPTITALRESERVE", "SHEQUITYPARENTCOM" }, 9 },
        { 59, { "TOTALOPERREVENUE", "NETPROFIT" }, 9 },
        { 60, { "SUBTOTALCASHINOPER", "SBUTOTALCASHINFINA", "NETCASHFLOWFINA" }, 9 },
        { 53, { "OPERREVENUE", "OPERREVENUETOTOR", "OPERCOST", "OPERCOSTTOTOC", "OPERPROFITTOTOP", "MAINOPERGROSSRATIO" }, 9 },
        { 53, { "BUSSINESSNATURE" }, 101 },
        { 56, { "COREBUSINESSSCOPE", "COREPRODUCT" }, 101 },
        { 61, { "CHINAME", "SecretaryBD", "OfficeAddress" }, 101 },
        { 61, { "TelCode", "EMAIL", "WebSite" }, 9 },
        { 62, { "ComProfile" }, 101 },
        { 63, { "LEADERNAME", "POSITIONNAME", "GENDER", "EDUCATION" }, 101 },
        { 64, { "CLOSINGPRICE", "AVGPRICE", "PriceChange" }, 9 },
        { 65, { "COMPOSITERATINGVAL", "BUYAGENCYNUM", "SELLAGENCYNUM" }, 9 },
        { 66, { "INCREASEAGENCYNUM", "NEUTRALAGENCYNUM", "REDUCEAGENCYNUM" }, 9 },
        { 72, { "star" }, 9 },
        { 73, { "Ftype" }, 9 },
        { 73, { "Fcontent" }, 101 },
        { 74, { "F0111", "F0116" }, 101 },
        { 75, { "F0101", "F0106" }, 9 },
    };
    // The stock needs both properties: without main business or without reports some of the
    // functions above answer no rows, and the row check would fail.
    std::string code = firstStock([&](const std::string& c) { return data.hasMainBusiness(c) && data.itemCount(c, Kind::Report) > 0; });
    ASSERT_FALSE(code.empty());
    for (auto& c : cases) {
        SCOPED_TRACE(c.sub);
        auto set = ask(c.sub, { { "code", code }, { "index", "4" } });
        ASSERT_TRUE(set);
        EXPECT_GT(set->rowsAffected(), 0);
        for (auto& field : c.fields) {
            // The description is asserted before its type is read, so a missing column ends the
            // test with the field's name instead of a null access.
            auto desc = set->fieldDescWithName(field);
            ASSERT_TRUE(desc) << field;
            EXPECT_EQ(desc->fieldType, c.type) << field;
            // An absent value and an empty text both end up as "" here and fail alike.
            EXPECT_FALSE(set->toStringWithFieldName(field).value_or("").empty()) << field;
        }
        // The same stock always gets the same data.
        auto again = ask(c.sub, { { "code", code } });
        // The second request leaves out "index", so this also holds these functions to answering
        // the same records with and without it.
        EXPECT_EQ(again->records(), set->records());
    }
    // An index has no company: the columns without rows. A code that is an index in one market and a
    // company in another is the company's.
    std::string index = firstStock([&](const std::string& c) {
        // The look-up can be dereferenced unchecked because the code came from the universe
        // itself. Without a market it may land on an index that shares its code with a company,
        // which the companyOf condition then rules out.
        auto at = market.universe().find(c);
        return market.universe().instruments()[*at].classid == SimClassId::Index && !SimFundamentals::companyOf(market.universe(), c);
    });
    ASSERT_FALSE(index.empty());
    EXPECT_EQ(ask(61, { { "code", index } })->rowsAffected(), 0);
    EXPECT_EQ(ask(51, { { "code", index } })->rowsAffected(), 0);
    for (int sub : { 57, 58, 59, 60 })
        EXPECT_EQ(ask(sub, { { "code", index } })->rowsAffected(), 0) << sub;
    // Guards the check that follows: it has meaning only while the plain look-up of this code
    // gives the index and not the Shenzhen company.
    ASSERT_EQ(market.universe().instruments()[*market.universe().find("000001")].classid, SimClassId::Index);
    auto shared = ask(61, { { "code", "000001" } });
    ASSERT_TRUE(shared->fetchFirst());
    EXPECT_EQ(*shared->toStringWithFieldName("CHINAME"),
        market.universe().instruments()[*market.universe().find("000001", SimMarketId::Shenzhen)].name + "股份有限公司");
}

TEST_F(F10CompanyDataTest, BestPerformersNameOtherStocksOfTheUniverse)
{
    std::string code = firstStock([&](const std::string& c) { return data.itemCount(c, Kind::News) > 0; });
    auto set = ask(74, { { "code", code } });
    // The six columns are read by position, each holding one entry of the form name, bar, code,
    // dot, market.
    for (int i = 0; i < 6; ++i) {
        std::string entry = set->toStringAtIndex(i).value_or("");
        // For "华夏银行|600015.2" the bar is at byte 12 and the dot at byte 19, so the code is the 6
        // bytes from 13 and the market is 2. Searching for the dot from the end keeps a dot in the
        // name from being taken for it.
        auto bar = entry.find('|');
        auto dot = entry.rfind('.');
        // Both separators are asserted first, since the positions go straight into substr and stoi
        // below.
        ASSERT_NE(bar, std::string::npos) << entry;
        ASSERT_NE(dot, std::string::npos) << entry;
        auto found = market.universe().find(entry.substr(bar + 1, dot - bar - 1), std::stoi(entry.substr(dot + 1)));
        ASSERT_TRUE(found) << entry;
        EXPECT_EQ(market.universe().instruments()[*found].name, entry.substr(0, bar));
        EXPECT_NE(entry.substr(bar + 1, dot - bar - 1), code);
    }
}

TEST_F(F10CompanyDataTest, ListsArePagedAndArticlesFoundByTheirIds)
{
    // More than 40 reports make the third page of 20 non-empty.
    std::string many = firstStock([&](const std::string& c) { return data.itemCount(c, Kind::Report) > 40; });
    std::string none = firstStock([&](const std::string& c) { return data.itemCount(c, Kind::Report) == 0 && data.itemCount(c, Kind::News) > 0; });
    ASSERT_FALSE(many.empty());
    ASSERT_FALSE(none.empty());
    int count = data.itemCount(many, Kind::Report);

    std::set<std::string> ids;
    // Sorts after any date text that starts with a smaller year, so the first row passes. It is
    // kept across pages, which extends the order check over page borders.
    std::string previousDate = "9999";
    for (int page = 1; page <= 3; ++page) {
        auto set = ask(69, { { "code", many }, { "curpage", std::to_string(page) }, { "pagerows", "20" } });
        // With 47 reports the pages hold 20, 20 and 7 rows.
        EXPECT_EQ(set->rowsAffected(), std::min(20, count - (page - 1) * 20));
        for (set->fetchFirst(); !set->isEOF(); set->fetchNext()) {
            ids.insert(*set->toStringWithFieldName("ID"));
            // Newest first.
            std::string date = *set->toStringWithFieldName("PUBDATE");
            // Compared as text, which orders year-first dates correctly. The comparison is strict,
            // so two reports with the same date text would fail.
            EXPECT_LT(date, previousDate);
            previousDate = date;
        }
    }
    // Equal counts mean that no report is repeated on two pages and none is left out. Three pages
    // reach 60 reports at most, so the stock found must not have more.
    EXPECT_EQ(ids.size(), size_t(count));
    // A stock without reports gets an empty set here and for the price summary, not an error.
    EXPECT_EQ(ask(69, { { "code", none }, { "curpage", "1" }, { "pagerows", "20" } })->rowsAffected(), 0);
    EXPECT_EQ(ask(64, { { "code", none } })->rowsAffected(), 0);

    // Item positions count from 0, so this is the fourth report, and the position equal to the
    // count, used below, is the first one past the end.
    auto article = ask(70, { { "id", data.itemId(many, Kind::Report, 3) } });
    EXPECT_FALSE(article->toStringWithFieldName("COMNAME").value_or("").empty());
    EXPECT_FALSE(article->toStringWithFieldName("ABSTRACT").value_or("").empty());
    // Another kind's id, an id past the list and a malformed one are not found.
    for (std::string id : { data.itemId(many, Kind::News, 0), data.itemId(many, Kind::Report, count), std::string("R-"), std::string("") })
        EXPECT_TRUE(ask(70, { { "id", id } })->isError()) << id;
    // Paging parameters out of range are refused.
    for (auto rows : { "0", "x", "100000" })
        EXPECT_TRUE(ask(51, { { "code", many }, { "pagerows", rows } })->isError()) << rows;
}

} // namespace
