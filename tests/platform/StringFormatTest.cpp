/*
 * Checks stringWithFormat, which fills a printf-style format from arguments of mixed types, with
 * %@ added for strings and Value objects. The first test pins the exact text for well-formed
 * calls. The second pins what loose calls give: a result comes back even when arguments are
 * missing, surplus or of another type.
 */
#include "platform/foundation/StringFormat.h"

#include <gtest/gtest.h>

TEST(StringFormat, ConversionsAsThePlatformWritesThem)
{
    EXPECT_EQ(stringWithFormat("tc_service=%d&tc_isunicode=1&TC_ENCRYPT=%d", 300, 36),
        "tc_service=300&tc_isunicode=1&TC_ENCRYPT=36");
    EXPECT_EQ(stringWithFormat("&TC_SESSION={%@}", std::string("S1")), "&TC_SESSION={S1}");
    EXPECT_EQ(stringWithFormat("%@&TC_REQLENGTH=%ld&TC_REQDATA=%@", "a=b", size_t(57), "xyz"),
        "a=b&TC_REQLENGTH=57&TC_REQDATA=xyz");
    EXPECT_EQ(stringWithFormat("count=%zd", static_cast<ptrdiff_t>(-3)), "count=-3");
    EXPECT_EQ(stringWithFormat("%.2f%%", 12.345), "12.35%");  // 12.345 is below the half in binary
    // The double nearest 1.005 is a little below it, so two decimals give 1.00 and not 1.01.
    EXPECT_EQ(stringWithFormat("%.2f", 1.005), "1.00");
    EXPECT_EQ(stringWithFormat("%02d:%02d", 9, 5), "09:05");
    EXPECT_EQ(stringWithFormat("%04d", 2023), "2023");
    EXPECT_EQ(stringWithFormat("%5s|%-5s|", "ab", "cd"), "   ab|cd   |");
    EXPECT_EQ(stringWithFormat("%x %X %o", 255, 255, 8), "ff FF 10");
    EXPECT_EQ(stringWithFormat("%@ %@ %@", Value(12), Value(1.5), Value(true)), "12 1.5 1");
    EXPECT_EQ(stringWithFormat("%@(%@)", "浦发银行", "600000"), "浦发银行(600000)");
    // Each star takes its width from the argument just before the value: 4 pads 7 on the left, 3
    // pads 1 on the right.
    EXPECT_EQ(stringWithFormat("%*d|%-*d|", 4, 7, 3, 1), "   7|1  |");
    EXPECT_EQ(stringWithFormat("%.3s", "abcdef"), "abc");
}

TEST(StringFormat, LooseArgumentsNeverCrash)
{
    EXPECT_EQ(stringWithFormat("%d and %@"), "0 and (null)");      // missing arguments
    EXPECT_EQ(stringWithFormat("%d", "42abc"), "42");              // text read as its leading number
    EXPECT_EQ(stringWithFormat("%@", Value()), "(null)");
    EXPECT_EQ(stringWithFormat("100%"), "100%");                    // dangling percent kept
    EXPECT_EQ(stringWithFormat("%k", 1), "%k");                     // unknown conversion kept
    EXPECT_EQ(stringWithFormat("%99999d", 1).size(), 4096u);        // width capped
    EXPECT_EQ(stringWithFormat("%.0f", 1e300).size(), 301u);        // long output grows the buffer
    EXPECT_EQ(stringWithFormat("%d", 1, 2, 3), "1");                // extra arguments ignored
}
