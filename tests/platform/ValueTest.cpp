/*
 * Checks the value type that holds null, booleans, numbers, text, arrays and dictionaries, and the
 * typed reads a dictionary offers on top of it. Every test builds its own values, so none depends
 * on another or on the order they run in. Conversions and equality are tables of cases walked by a
 * loop, where a failing row prints the text form of its values.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

TEST(Value, DictionaryKeepsInsertionOrderAndPlaceOnOverwrite)
{
    ValueDictionary d;
    d.set("z", 1);
    d.set("a", "two");
    d.set("m", 3.5);
    d.set("z", 9);
    EXPECT_EQ(d.keys(), (std::vector<std::string> { "z", "a", "m" }));
    EXPECT_EQ(d.intForKey("z"), 9);
    d.remove("a");
    EXPECT_EQ(d.keys(), (std::vector<std::string> { "z", "m" }));
    EXPECT_EQ(d.floatForKey("m"), 3.5);
}

TEST(Value, StoreReadsAnswerAbsentAndMismatchedKeys)
{
    ValueDictionary d { { "text", "12abc" }, { "list", ValueArray { "a" } }, { "flag", true } };
    // An absent number reads as -1, not 0, so a caller cannot tell a missing key from a stored -1.
    EXPECT_EQ(d.intForKey("missing"), -1);
    EXPECT_EQ(d.floatForKey("missing"), -1.0);
    EXPECT_FALSE(d.boolForKey("missing"));
    EXPECT_EQ(d.stringForKey("missing"), nullptr);
    EXPECT_EQ(d.arrayForKey("text"), nullptr);
    EXPECT_EQ(d.stringForKey("list"), nullptr);
    // Text is read as a number up to the first character that does not fit: "12abc" gives 12.
    EXPECT_EQ(d.intForKey("text"), 12);
    EXPECT_TRUE(d.boolForKey("flag"));
    ASSERT_NE(d.arrayForKey("list"), nullptr);
}

TEST(Value, LooseConversionsFollowThePlatform)
{
    struct Case { Value v; int64_t i; double d; bool b; };
    // Each conversion has its own rule: "0.75" is 0.75 as a double yet false as a boolean, and
    // text past the 64-bit range stops at INT64_MAX.
    Case cases[] = {
        { "  -42xyz", -42, -42, true },
        { "0.75", 0, 0.75, false },
        { "YES", 0, 0, true },
        { "abc", 0, 0, false },
        { 3.9, 3, 3.9, true },
        { true, 1, 1, true },
        { Value(), 0, 0, false },
        { "99999999999999999999", INT64_MAX, 1e20, true },
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.v.toInt(), c.i) << c.v.toString();
        EXPECT_DOUBLE_EQ(c.v.toDouble(), c.d) << c.v.toString();
        EXPECT_EQ(c.v.toBool(), c.b) << c.v.toString();
    }
}

TEST(Value, CopiesDoNotShareWrites)
{
    Value a(ValueDictionary { { "k", ValueArray { 1, 2 } } });
    Value b = a;
    b.dictionaryValue()->set("k", "changed");
    EXPECT_EQ(a["k"].size(), 2u);
    EXPECT_EQ(*b["k"].text(), "changed");
    // A lookup through a missing key yields null at each step, so a chain needs no checks in
    // between.
    EXPECT_TRUE(a["missing"]["deeper"][3].isNull());
}

TEST(Value, IsEqualComparesNumbersByValueAtEveryDepth)
{
    struct Case { Value a, b; bool equal; };
    // Comparing as doubles would turn 9007199254740993 into 9007199254740992 and call the two
    // equal; the same trap waits at INT64_MAX, which rounds up to 2^63.
    const int64_t big = (int64_t(1) << 53) + 1; // not a double: its nearest double is 2^53
    Case cases[] = {
        { 5, 5.0, true },
        { 5, 5.5, false },
        { true, 1, true },
        { false, 0.0, true },
        { big, double(big), false },
        { int64_t(1) << 53, double(int64_t(1) << 53), true },
        { INT64_MAX, 9223372036854775808.0, false },
        { "5", 5, false },
        { Value(), 0, false },
        { Value(ValueArray { 1, "a" }), Value(ValueArray { 1.0, "a" }), true },
        { Value(ValueArray { 1 }), Value(ValueArray { 1, 2 }), false },
        // Dictionaries match key by key, whatever order the keys were set in.
        { Value(ValueDictionary { { "x", 1 }, { "y", ValueArray { 2 } } }), Value(ValueDictionary { { "y", ValueArray { 2.0 } }, { "x", 1.0 } }), true },
        { Value(ValueDictionary { { "x", 1 } }), Value(ValueDictionary { { "z", 1 } }), false },
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.a.isEqual(c.b), c.equal) << c.a.toString() << " / " << c.b.toString();
        // Swapping the sides puts the double first in the mixed rows, so equality must be
        // symmetric.
        EXPECT_EQ(c.b.isEqual(c.a), c.equal) << c.b.toString() << " / " << c.a.toString();
    }
}
