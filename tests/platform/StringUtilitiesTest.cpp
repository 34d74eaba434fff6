/*
 * Checks the string helpers for splitting, joining, replacing, trimming, changing case and
 * searching. The table splits each text and, where the separator is not empty, joins the parts
 * again to get the text back, so empty parts must survive.
 */
#include "platform/foundation/StringUtilities.h"

#include <gtest/gtest.h>

TEST(StringUtilities, SplitJoinReplaceTrim)
{
    using Parts = std::vector<std::string>;
    struct Case { const char* text; const char* separator; Parts parts; };
    Case cases[] = {
        { "tc_mfuncno=500&tc_sfuncno=26", "&", { "tc_mfuncno=500", "tc_sfuncno=26" } },
        { "a&&b&", "&", { "a", "", "b", "" } },
        { "", "&", { "" } },
        { "abc", "", { "abc" } },
        { "600000.1.2", ".", { "600000", "1", "2" } },
        { "甲，乙，", "，", { "甲", "乙", "" } },
    };
    for (auto& c : cases) {
        EXPECT_EQ(componentsSeparatedByString(c.text, c.separator), c.parts) << c.text;
        if (*c.separator) {
            EXPECT_EQ(componentsJoinedByString(c.parts, c.separator), c.text);
        }
    }
    EXPECT_EQ(stringByReplacingOccurrencesOfString("a+b+c", "+", "|"), "a|b|c");
    // The scan moves on past each match: the first two letters become b and the last a is left
    // without a partner.
    EXPECT_EQ(stringByReplacingOccurrencesOfString("aaa", "aa", "b"), "ba");
    EXPECT_EQ(stringByReplacingOccurrencesOfString("2024/03/15", "/", ""), "20240315");
    EXPECT_EQ(stringByReplacingOccurrencesOfString("x", "", "y"), "x");
    EXPECT_EQ(stringByTrimmingWhitespace(" \t a b \n"), "a b \n");
    EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines("\r\n a b \n"), "a b");
    EXPECT_EQ(stringByTrimmingWhitespaceAndNewlines(" \n "), "");
    EXPECT_EQ(uppercaseString("abc-股票"), "ABC-股票");
    EXPECT_EQ(lowercaseString("SH600000"), "sh600000");
    // Two one-unit characters and a two-unit emoji come first, so the position is 2 + 2 = 4.
    EXPECT_EQ(utf16LocationOfString("浦发😀银行", "银行"), 4u);
    EXPECT_EQ(utf16LocationOfString("abc", "x"), std::nullopt);
    EXPECT_EQ(utf16LocationOfString("abc", ""), std::nullopt);
}
