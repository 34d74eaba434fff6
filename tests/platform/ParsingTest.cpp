/*
 * Checks the JSON reader and writer, the XML document and the whole-text pattern match, on good
 * input and on bad. Both parsers answer with an empty result when they refuse a text, so the good
 * cases assert the result before reading through it. Loops over bad texts stream the text into the
 * failure message, since the line alone would not tell which one was accepted.
 */
#include "platform/foundation/NSJSONSerialization.h"
#include "platform/foundation/RegexPredicate.h"
#include "platform/foundation/XMLDocument.h"

#include <gtest/gtest.h>

TEST(NSJSONSerialization, ReadsAndWritesValues)
{
    auto v = NSJSONSerialization::JSONObjectWithData(
        R"({"z":1,"a":[true,null,2.5,"广告"],"big":18446744073709551615,"neg":-7,"o":{}})");
    ASSERT_TRUE(v);
    // Keys keep the order of the text: z comes before a, and nothing sorts them.
    EXPECT_EQ(v->dictionaryValue()->keys(), (std::vector<std::string> { "z", "a", "big", "neg", "o" }));
    EXPECT_TRUE((*v)["z"].isInteger());
    EXPECT_TRUE((*v)["a"][1].isNull());
    EXPECT_EQ(*(*v)["a"][3].text(), "广告");
    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, so it is held as a
    // double. The nearest double is 2^64, which is why it is written back as
    // 1.8446744073709552e+19.
    EXPECT_TRUE((*v)["big"].isReal());
    EXPECT_EQ((*v)["neg"].toInt(), -7);

    EXPECT_EQ(NSJSONSerialization::stringWithJSONObject(*v),
        R"({"z":1,"a":[true,null,2.5,"广告"],"big":1.8446744073709552e+19,"neg":-7,"o":{}})");
    EXPECT_FALSE(NSJSONSerialization::stringWithJSONObject(Bytes { 1 }));
    EXPECT_FALSE(NSJSONSerialization::stringWithJSONObject(ValueArray { 1.0 / 0.0 }));
    // A byte that is not valid UTF-8 is written as U+FFFD (EF BF BD), while the reader refuses the
    // same byte below.
    EXPECT_EQ(NSJSONSerialization::stringWithJSONObject(Value("a\xff")), "\"a\xEF\xBF\xBD\"");

    for (const char* bad : { "", "{", "[1,]", "{\"a\":}", "nul", "\"\xff\"", "[1] x" })
        EXPECT_FALSE(NSJSONSerialization::JSONObjectWithData(bad)) << bad;
    EXPECT_FALSE(NSJSONSerialization::JSONObjectWithData(std::string(100000, '[') + std::string(100000, ']')));
    EXPECT_TRUE(NSJSONSerialization::JSONObjectWithData("[\"[[[[\"]"));  // brackets inside texts do not count
}

TEST(XMLDocument, FindsElementTextAndAttributes)
{
    auto doc = XMLDocument::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<root code="7"><result>0</result>
  <list><item><respond>第一段<!-- c --> 第二段</respond></item></list>
  <holiday>
    true
  </holiday></root>)");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->firstElementText("result"), "0");
    // The comment splits the text into two pieces, and they are joined without it.
    EXPECT_EQ(doc->firstElementText("respond"), "第一段 第二段");
    EXPECT_EQ(doc->firstElementText("holiday"), "\n    true\n  ");
    EXPECT_EQ(doc->firstElementText("missing"), std::nullopt);
    EXPECT_EQ(XMLDocument::attribute(doc->root(), "code"), "7");
    EXPECT_EQ(XMLDocument::attribute(doc->root(), "none"), std::nullopt);
    EXPECT_EQ(XMLDocument::childText(doc->root(), "result"), "0");
    for (const char* bad : { "", "<a>", "<a></b>", "text only", "<a x=1/>" })
        EXPECT_FALSE(XMLDocument::parse(bad)) << bad;
    std::string deep;
    for (int i = 0; i < 50000; ++i)
        deep += "<a>";
    deep += "<result>1</result>";
    for (int i = 0; i < 50000; ++i)
        deep += "</a>";
    auto deepDoc = XMLDocument::parse(deep);  // deep nesting is walked without recursion
    ASSERT_TRUE(deepDoc);
    EXPECT_EQ(deepDoc->firstElementText("result"), "1");
    EXPECT_EQ(deepDoc->firstElementText("a")->size(), 1u);
}

TEST(RegexPredicate, WholeTextMustMatch)
{
    const char* email = R"(^\w+((\-\w+)|(\.\w+))*@[A-Za-z0-9]+((\.|\-)[A-Za-z0-9]+)*.[A-Za-z0-9]+$)";
    const char* price = R"(\d+|\d+\.\d+?)";
    const char* ip = R"(^([01]?\d\d?|2[0-4]\d|25[0-5])\.([01]?\d\d?|2[0-4]\d|25[0-5])\.([01]?\d\d?|2[0-4]\d|25[0-5])\.([01]?\d\d?|2[0-4]\d|25[0-5])$)";
    struct Case { const char* pattern; const char* text; bool match; };
    // The order of alternatives must not decide the answer: on "12.5" the first branch of price
    // takes just 12, and the match has to go on to the second. "0.50" fails since the third branch
    // allows no 0 after the point and the other two need a leading 1-9.
    Case cases[] = {
        { email, "zhang.san@example.com", true },
        { email, "a@bcom", true },                 // the unescaped "." matches any character
        { email, "@example.com", false },
        { email, "张三@example.com", true },        // word characters are Unicode
        { price, "12.5", true },
        { price, "12.", false },
        { price, "a12", false },
        { price, "12 ", false },                   // a prefix match is not enough
        { ip, "192.168.0.255", true },
        { ip, "256.1.1.1", false },
        { ip, "", false },
        { "([1-9][0-9]*)|([1-9][0-9]*)(\\.[0-9]+)|([0-9]\\.[1-9]+)", "0.5", true },
        { "([1-9][0-9]*)|([1-9][0-9]*)(\\.[0-9]+)|([0-9]\\.[1-9]+)", "0.50", false },
        { "(unclosed", "(unclosed", false },      // a bad pattern answers false
        { "(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", false },  // bounded work
        { "a", "a\xff", false },
    };
    for (auto& c : cases)
        EXPECT_EQ(RegexPredicate::matches(c.text, c.pattern), c.match) << c.pattern << " / " << c.text;
}
