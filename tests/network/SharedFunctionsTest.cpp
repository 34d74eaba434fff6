/*
 * Checks the text helpers behind links and trade requests, along with Chinese name sorting and
 * board lot rounding. Most tests walk a table of inputs and expected results, and print the input
 * when a row fails. The trade prefix tests are the ones with shared state: they put login texts
 * and account sets into the KAVParamter singleton, and the prefix builders read them from there.
 */
#include "network/BoardLot.h"
#include "network/KAVParamter.h"
#include "network/KAVTCRS.h"
#include "network/LinkParameters.h"
#include "network/SharedFunctions.h"
#include "network/TradeRequestPrefix.h"
#include "network/chineseStrCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns a parse result into one comparable line that keeps the key order. An absent dictionary
// gives "nil" and an empty one gives "", so the table can tell the two apart.
std::string render(const std::optional<ValueDictionary>& d)
{
    if (!d)
        return "nil";
    std::string out;
    for (auto& [key, value] : *d)
        out += key + "->" + value.toString() + ";";
    return out;
}

TEST(LinkParameters, ParseTable)
{
    struct Case {
        std::optional<std::string> link;
        std::string expected;
    };
    // A piece counts only with exactly one "=": in the first row "b=" gives an empty value, while
    // "c=x=y" and "d" are dropped. With two "?" the parameters start after the last one, so "x=1"
    // is lost in the second row.
    const Case cases[] = {
        { "tradequery?a=1&b=&c=x=y&d", "a->1;b->;" },
        { "p?x=1?y=2&z=3", "y->2;z->3;" },
        { "a=1&b=2", "a->1;b->2;" },           // no "?": parsed whole
        { "p?a=1&a=2&b=3", "a->2;b->3;" },     // a later key replaces, keeping its place
        { "p?k=%41+b", "k->%41+b;" },          // no percent-decoding
        { "page", "" },
        { "", "" },
        { std::nullopt, "nil" },
    };
    for (auto& c : cases)
        EXPECT_EQ(render(parseLinkParameters(c.link)), c.expected) << c.link.value_or("nil");

    // The page name ends at the first "?", whereas the parameters are read from after the last.
    EXPECT_EQ(getLinkPage("news"), "news");
    EXPECT_EQ(getLinkPage("news?id=1?x=2"), "news");
    EXPECT_EQ(getLinkPage("?a=1"), "");
    EXPECT_EQ(getLinkParameter("fschart?code=600000&index=26", "index"), "26");
    EXPECT_FALSE(getLinkParameter("fschart?code=600000", "index"));
    EXPECT_FALSE(getLinkParameter(std::nullopt, "index"));
}

TEST(LinkParameters, ReplaceAndJoin)
{
    // The key must match whole, so "tc" does not touch "tc_mfuncno", and of two equal keys just
    // the first gets the new value.
    EXPECT_EQ(replaceParameterValue("tc_mfuncno=1&tc_sfuncno=2", "500", "tc_mfuncno"), "tc_mfuncno=500&tc_sfuncno=2");
    EXPECT_EQ(replaceParameterValue("tc_mfuncno=1&tc_sfuncno=2", "500", "tc"), "tc_mfuncno=1&tc_sfuncno=2");
    EXPECT_EQ(replaceParameterValue("a=1&b=2&b=3", "9", "b"), "a=1&b=9&b=3");
    EXPECT_EQ(replaceParameterValue(std::nullopt, "9", "b"), "");

    ValueDictionary d;
    d.set("tc_mfuncno", "500");
    d.set("tc_sfuncno", 4);
    d.set("stkcode", "600000");
    EXPECT_EQ(toParamtersWithSepretor(d, "&"), "tc_mfuncno=500&tc_sfuncno=4&stkcode=600000");
    EXPECT_FALSE(toParamtersWithSepretor(ValueDictionary {}, "&"));
    // A parsed link joins back in its own order.
    EXPECT_EQ(toParamtersWithSepretor(*parseLinkParameters("p?z=1&a=2&m=3"), "&"), "z=1&a=2&m=3");
}

TEST(LinkParameters, ValuesThatWouldChangeARequestAreRefusedOrCleaned)
{
    EXPECT_EQ(requestParameterValue("浦发银行 600000"), "浦发银行 600000");
    // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
    // end after "x" and test nothing.
    const std::vector<std::string> refused { "1&tc_sfuncno=9", "a=b", "x\ny", std::string("x\0y", 3), "\x7f" };
    for (const std::string& bad : refused)
        EXPECT_FALSE(requestParameterValue(bad)) << bad;
    // Here the separators and line ends are removed and the rest is kept, instead of the whole
    // value being refused.
    EXPECT_EQ(plainParameterValue("138&0013=8000\r\n"), "13800138000");
}

TEST(SharedFunctions, NumberTextTable)
{
    struct Case {
        std::optional<std::string> text;
        bool valid;
    };
    // Accepted are digits with at most one point, with spaces around them but not between them.
    // Empty and absent text pass too, so a caller that needs a number must check for those itself.
    // Signs, exponents, tabs and full-width digits fail.
    const Case cases[] = {
        { "12.5", true }, { "007", true }, { ".", true }, { "  3  ", true }, { "", true }, { std::nullopt, true },
        { "1.2.3", false }, { "-1", false }, { "1e5", false }, { "1 2", false }, { "\t3", false }, { "１２", false },
    };
    for (auto& c : cases)
        EXPECT_EQ(isValidNumberText(c.text), c.valid) << c.text.value_or("nil");
}

TEST(SharedFunctions, AZeroShowsWithoutASign)
{
    // The minus goes only when the rest is a plain zero: at least one digit, all of them 0, and at
    // most one point. A trailing "%" is enough to keep it.
    const std::pair<std::string, std::string> cases[] = {
        { "-0.00", "0.00" }, { "-0", "0" }, { "-0.000", "0.000" }, { "-.00", ".00" },
        { "-0.01", "-0.01" }, { "-10.00", "-10.00" }, { "0.00", "0.00" }, { "-", "-" }, { "--0", "--0" }, { "-0.0.0", "-0.0.0" },
        { "-0.00%", "-0.00%" }, { "", "" }, { "上海", "上海" },
    };
    for (auto& [text, shown] : cases)
        EXPECT_EQ(unsignedZeroText(text), shown) << text;
}

TEST(SharedFunctions, BytesAndText)
{
    // Low byte first and no byte order mark: 中 is U+4E2D and becomes 2d 4e.
    EXPECT_EQ(makeUTF16LEData("A中"), (Bytes { 0x41, 0x00, 0x2d, 0x4e }));
    const uint8_t bytes[] = { 0x0f, 0xa0, 0xff };
    EXPECT_EQ(makeHexString(bytes, 3, true), "0FA0FF");
    EXPECT_EQ(makeHexString(bytes, 3, false), "0fa0ff");
    EXPECT_EQ(makeMD5HexString(reinterpret_cast<const uint8_t*>("abc"), 3), "900150983CD24FB0D6963F7D28E17F72");
    // A null pointer with length 0 is accepted and gives the digest of the empty message.
    EXPECT_EQ(makeMD5HexString(nullptr, 0), "D41D8CD98F00B204E9800998ECF8427E");

    // The null entry is deliberate: the search that finds no match has to get past it. The name
    // plays no part in the comparison, but the last number does.
    KAVStock::StockList stocks { std::make_shared<KAVStock>("600000", "浦发银行", 1, 1), nullptr };
    EXPECT_TRUE(containsStock(stocks, KAVStock("600000", "", 1, 1)));
    EXPECT_FALSE(containsStock(stocks, KAVStock("600000", "浦发银行", 1, 2)));
}

class TradePrefix : public ::testing::Test {
protected:
    // The store is a singleton, so it is cleared on both sides of a test to keep logins from
    // leaking in or out.
    void SetUp() override { KAVParamter::resetForTesting(); }
    void TearDown() override { KAVParamter::resetForTesting(); }

    static std::shared_ptr<KAVTCRS> accountSet(const std::string& fund)
    {
        // Two records, with the given fund id in the first and 9999 in the second. The cursor is
        // left on the last one, so a builder that read the current record without moving to the
        // first would show 9999.
        std::vector<KAVTCRS::FieldPtr> fields { TCRSField::TCRSFieldWithName("market", "", 9), TCRSField::TCRSFieldWithName("fundid", "", 9) };
        auto set = std::make_shared<KAVTCRS>(fields, std::vector<ValueArray> { { "1", fund }, { "2", "9999" } }, "");
        set->fetchLast();
        return set;
    }
};

TEST_F(TradePrefix, NormalAndCreditAccounts)
{
    // Normal and credit logins lie under separate keys with different customer, session and fund
    // ids, so a builder that read the wrong login would show in its text.
    auto& store = KAVParamter::shareParamter();
    store.setString("custid=77&session=s1&operway=g", "tradeUserInfo");
    auto normal = accountSet("1234");
    store.setObject(normal, "tradeUserTCRS");
    store.setString("custid=88&session=s2&operway=g", "tradeRZRQUserInfo");
    auto credit = accountSet("5678");
    store.setObject(credit, "tradeRZRQUserTCRS");

    struct Case {
        std::string made;
        std::string expected;
    };
    // Functions 6 and 7 of the normal account and 142 and 161 of the credit account go without a
    // fund id, while 4 and 143 carry one. The general form takes that choice as its last argument.
    const Case cases[] = {
        { makeTradeRequestString(4), "tc_mfuncno=500&tc_sfuncno=4&custid=77&session=s1&operway=g&fundid=1234" },
        { makeTradeRequestString(6), "tc_mfuncno=500&tc_sfuncno=6&custid=77&session=s1&operway=g" },
        { makeTradeRequestString(7), "tc_mfuncno=500&tc_sfuncno=7&custid=77&session=s1&operway=g" },
        { makeCreditTradeRequestString(142), "tc_mfuncno=500&tc_sfuncno=142&custid=88&session=s2&operway=g" },
        { makeCreditTradeRequestString(161), "tc_mfuncno=500&tc_sfuncno=161&custid=88&session=s2&operway=g" },
        { makeCreditTradeRequestString(143), "tc_mfuncno=500&tc_sfuncno=143&custid=88&session=s2&operway=g&fundid=5678" },
        { makeTradeRequestStringWithFunction(504, 3, false), "tc_mfuncno=504&tc_sfuncno=3&custid=77&session=s1&operway=g" },
        { makeTradeRequestStringWithFunction(501, 8, true), "tc_mfuncno=501&tc_sfuncno=8&custid=77&session=s1&operway=g&fundid=1234" },
    };
    for (auto& c : cases)
        EXPECT_EQ(c.made, c.expected);

    // Building a prefix leaves the stored set on its first record, fund id or not.
    normal->fetchLast();
    makeTradeRequestString(6);
    EXPECT_EQ(normal->currentRecord(), 0);
    credit->fetchLast();
    makeCreditTradeRequestString(142);
    EXPECT_EQ(credit->currentRecord(), 0);
    // Without a fund id the general form does not move the cursor: it stays on record 1, where
    // fetchLast put it.
    normal->fetchLast();
    makeTradeRequestStringWithFunction(504, 3, false);
    EXPECT_EQ(normal->currentRecord(), 1);
}

TEST_F(TradePrefix, FundIdFromAReplyCannotAddFields)
{
    auto& store = KAVParamter::shareParamter();
    store.setString("custid=77&session=s1&operway=g", "tradeUserInfo");
    // The "&", both "=" and the line feed are removed, leaving 12custid1234 as a single value, so
    // the reply cannot bring in a second custid.
    store.setObject(accountSet("12&custid=1=2\n34"), "tradeUserTCRS");
    EXPECT_EQ(makeTradeRequestString(4), "tc_mfuncno=500&tc_sfuncno=4&custid=77&session=s1&operway=g&fundid=12custid1234");
}

TEST(ChStrCompare, PinyinInitialsThenFirstCharacters)
{
    struct Case {
        std::string a, b;
        int expected;
    };
    const Case cases[] = {
        { "张三", "赵四", -1 },        // both "z": told apart by 张 (U+5F20) before 赵 (U+8D75)
        { "赵四", "张三", 1 },
        { "安徽", "北京", -1 },        // a < b
        { "浦发银行", "平安银行", 1 }, // p = p, then 浦 (U+6D66) after 平 (U+5E73)
        { "重庆", "北京", 1 },         // 重 sorts as "c"
        { "长江", "北京", 1 },         // 长 sorts as "c"
        { "abc", "abd", -1 },
        { "b", "a", 1 },
        { "ab", "abc", 1 },            // the shorter text sorts after
        { "abc", "ab", -1 },
        { "", "", 0 },
        { "", "x", 1 },
        { "工商", "工商", 0 },
        { "A股", "a股", -1 },          // 'A' (65) before 'a' (97)
    };
    for (auto& c : cases)
        EXPECT_EQ(chineseStrCompare::ChStrCompare(c.a, c.b), c.expected) << c.a << " vs " << c.b;

    EXPECT_EQ(chineseStrCompare::sortLetter(u'中'), 'z');
    EXPECT_EQ(chineseStrCompare::sortLetter(u'银'), 'y');
    // U+9FA5 is the last character that still gets a letter; the next one gives 0. A character
    // outside the Chinese range keeps just its low byte, so U+0141 gives 0x41.
    EXPECT_EQ(chineseStrCompare::sortLetter(u'\u9FA5'), 'y');
    EXPECT_EQ(chineseStrCompare::sortLetter(u'\u9FA6'), 0);
    EXPECT_EQ(chineseStrCompare::sortLetter(u'\u0141'), 0x41);
}

// The board lot rule shared by the order forms and the simulator's exchange.
TEST(BoardLot, FilledQuantitiesBuyWholeLotsAndSellAWholeHoldingWithItsOddShares)
{
    struct Case {
        double maximum;
        double fraction;
        bool buy;
        int64_t filled;
    };
    // The maximum is multiplied by the fraction, then cut down to whole hundreds: 5731 x 0.5 =
    // 2865.5 gives 2800. Only a sale of the full holding keeps the odd shares, 5731 or 99, though
    // still without part shares: 1050.7 gives 1050. A negative maximum gives 0.
    const Case cases[] = {
        { 5731, 1, true, 5700 },
        { 5731, 1, false, 5731 },
        { 5731, 0.5, true, 2800 },
        { 5731, 0.5, false, 2800 },
        { 5731, 0.25, true, 1400 },
        { 1050, 0.25, false, 200 },
        { 99, 1, true, 0 },
        { 99, 1, false, 99 },
        { 99, 0.5, false, 0 },
        { 1050.7, 1, false, 1050 },
        { 0, 1, true, 0 },
        { -300, 1, false, 0 },
    };
    for (auto& c : cases) {
        EXPECT_EQ(filledOrderQuantity(c.maximum, c.fraction, c.buy), c.filled)
            << c.maximum << " x " << c.fraction << (c.buy ? " buy" : " sell");
    }
    // Zero counts as whole lots, so this check alone does not rule out an empty order.
    for (int64_t filled : { 5700, 2800, 1400, 0 })
        EXPECT_TRUE(isWholeBoardLots(filled)) << filled;
    for (int64_t odd : { 5731, 99, 150 })
        EXPECT_FALSE(isWholeBoardLots(odd)) << odd;
    EXPECT_EQ(wholeBoardLots(5731), 5700);
    // Negative input gives 0, not a negative lot.
    EXPECT_EQ(wholeBoardLots(-1), 0);
}

}
