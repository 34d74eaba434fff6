/*
 * Draws 200 UUIDs and checks their form, that a repeated read gives the same text and that no two
 * match.
 */
#include "platform/foundation/NSUUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(NSUUID, RandomVersionFourTextsThatDoNotRepeat)
{
    // The fixed 4 is the version digit, and [89AB] holds the variant bits.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        NSUUID uuid;
        std::string text = uuid.UUIDString();
        EXPECT_EQ(text.size(), 36u);
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_EQ(text, uuid.UUIDString());
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}
