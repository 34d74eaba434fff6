/*
 * Checks two small value holders: an insertion-ordered dictionary whose keys and values are both
 * Value objects, and a message that shares ownership of its sender. Calls to setValue pass the
 * value first and the key second, so "a" and "b" are keys in the first test and values in the
 * second.
 */
#include "network/KAVDictionary.h"
#include "network/KAVMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KAVDictionary, KeepsInsertionOrderAndReplacesInPlace)
{
    KAVDictionary d;
    d.setValue(1, "a");
    d.setValue(2, "b");
    d.setValue(3, "c");
    // Setting an existing key swaps its value without moving it, so 9 stands first, where 1 was.
    d.setValue(9, "a");
    // A null value or a null key makes the call a no-op, so neither "d" nor 4 appears below.
    d.setValue(Value(), "d");
    d.setValue(4, Value());
    EXPECT_EQ(d.allKeys(), (ValueArray { "a", "b", "c" }));
    EXPECT_EQ(d.allValues(), (ValueArray { 9, 2, 3 }));
    ASSERT_TRUE(d.getValueForKey("a"));
    EXPECT_EQ(*d.getValueForKey("a"), Value(9));
    EXPECT_FALSE(d.getValueForKey("z"));
}

TEST(KAVDictionary, KeyForValueFindsTheEarliestKey)
{
    KAVDictionary d;
    d.setValue("x", 5);
    d.setValue("y", 6);
    d.setValue("x", 7);
    // Both 5 and 7 hold "x"; the reverse lookup goes by insertion order and gives 5.
    ASSERT_TRUE(d.keyForValue("x"));
    EXPECT_EQ(*d.keyForValue("x"), Value(5));
    EXPECT_FALSE(d.keyForValue("w"));
}

// Keys and values compare as the platform's objects do: a number by its value, whatever its kind.
TEST(KAVDictionary, NumbersOfEqualValueAreOneKeyAndOneValue)
{
    KAVDictionary d;
    d.setValue("five", 5);
    d.setValue("five again", 5.0);
    d.setValue("list", Value(ValueArray { 1, "a" }));
    // Equality reaches into nested arrays: { 1.0, "a" } is the same key as { 1, "a" }, and the
    // first spelling stays as the key.
    d.setValue("list again", Value(ValueArray { 1.0, "a" }));
    EXPECT_EQ(d.allKeys(), (ValueArray { 5, Value(ValueArray { 1, "a" }) }));
    EXPECT_EQ(d.allValues(), (ValueArray { "five again", "list again" }));
    ASSERT_TRUE(d.getValueForKey(5.0));
    EXPECT_EQ(*d.getValueForKey(5.0), Value("five again"));
    EXPECT_FALSE(d.getValueForKey(5.5));
    // A number and its text are different keys.
    EXPECT_FALSE(d.getValueForKey("5"));
    EXPECT_FALSE(d.getValueForKey(5.000001));

    d.setValue(2.0, "price");
    ASSERT_TRUE(d.keyForValue(2));
    EXPECT_EQ(*d.keyForValue(2), Value("price"));
}

TEST(KAVMessage, HoldsSenderPayloadAndType)
{
    auto sender = std::make_shared<std::string>("screen");
    auto message = KAVMessage::messageWithSender(sender, std::any(), 3);
    EXPECT_EQ(message->sender(), sender);
    EXPECT_FALSE(message->data().has_value());
    EXPECT_EQ(message->type(), 3);
    message->setType(4);
    EXPECT_EQ(message->type(), 4);

    KAVMessage withData(sender, std::string("600000"), 1);
    EXPECT_EQ(std::any_cast<std::string>(withData.data()), "600000");
    // The message keeps its sender alive.
    std::weak_ptr<std::string> weak = sender;
    // Drops the test's own reference; the two messages still hold theirs, so the weak pointer
    // stays valid.
    sender.reset();
    EXPECT_FALSE(weak.expired());
}

}
