/*
 * Archives value trees and objects to bytes, reads them back and compares, then feeds the readers
 * bytes they must turn down or survive. Stock supplies both halves of the object path:
 * encodeWithCoder writes each field under a key, and initWithCoder reads the same keys into a new
 * object. The two must agree on the key names, and the class name stored with an object decides
 * which type may read it back.
 */
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// A record that keeps itself under named keys, holding a nested record.
struct Stock : NSCoding {
    std::string code;
    int64_t market { 0 };
    bool held { false };
    std::shared_ptr<Stock> parent;

    // Stored as "$class" in the archive, so this text and not the C++ type name is what a reader's
    // type has to match.
    std::string classForCoder() const override { return "KAVStock"; }
    void encodeWithCoder(NSCoder& coder) const override
    {
        coder.encodeObject(code, "stkCode");
        coder.encodeInteger(market, "m_iMarket");
        coder.encodeBool(held, "held");
        // A null parent writes no key, which also ends the recursion: b writes a inside itself,
        // and a writes no further record.
        if (parent)
            coder.encodeObject(*parent, "parent");
    }
    bool initWithCoder(const NSCoder& coder) override
    {
        // The code is the one required field: without text under its key the object is refused
        // before a member changes. The check also guards the dereference of text() below.
        if (!coder.decodeObjectForKey("stkCode").isText())
            return false;
        code = *coder.decodeObjectForKey("stkCode").text();
        market = coder.decodeIntegerForKey("m_iMarket");
        held = coder.decodeBoolForKey("held");
        parent = coder.decodeObjectOfClass<Stock>("parent");
        return true;
    }
};

// Inherits all encoding and decoding from Stock and differs just in its class name, so when a
// Stock archive is refused for this type, the name is the reason.
struct Other : Stock {
    std::string classForCoder() const override { return "Other"; }
};
}

TEST(KeyedArchive, ValueTreesRoundTrip)
{
    // The "$tricky" entry uses "$class", a key the archive format itself writes for objects, as an
    // ordinary dictionary key. Data that looks like the format's own markup must still come back
    // as data.
    Value settings = ValueDictionary {
        { "your stocks", ValueArray { "600000.1", "000001.2" } },
        { "auto refresh wait time wifi", 5 },
        { "defoult font name", "Arial" },
        { "save your trade account", true },
        { "ratio", 0.25 },
        { "$tricky", ValueDictionary { { "$class", "not an object" }, { "$null", 1 } } },
        { "nothing", Value() },
        { "bytes", Bytes { 9, 8 } },
        { "at", Value::date(1700000000.5) },
    };
    auto data = NSKeyedArchiver::archivedDataWithRootObject(settings);
    ASSERT_TRUE(data);
    auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);
    for (auto& [key, value] : *settings.dictionaryValue())
        EXPECT_EQ((*back)[key], value) << key;
    // The loop walks the keys of the original, so an extra key in the result would show up only
    // here.
    EXPECT_EQ(back->size(), settings.size());
}

TEST(KeyedArchive, ObjectsKeepTheirKeyNames)
{
    auto a = std::make_shared<Stock>();
    a->code = "600000";
    a->market = 1;
    a->held = true;
    auto b = std::make_shared<Stock>();
    b->code = "00700";
    b->market = 3;
    b->parent = a;
    auto data = NSKeyedArchiver::archivedDataWithRootObjects(std::vector<std::shared_ptr<Stock>> { a, b });
    ASSERT_TRUE(data);

    // The file is a property list whose object forms carry the class and the field names.
    auto plist = NSPropertyListSerialization::propertyListWithData(*data);
    ASSERT_TRUE(plist);
    EXPECT_EQ((*plist)["$top"][1]["$class"], Value("KAVStock"));
    // Index 1 is b, whose market is 3.
    EXPECT_EQ((*plist)["$top"][1]["$keys"]["m_iMarket"], Value(3));

    auto list = NSKeyedUnarchiver::unarchivedArrayOfObjectsOfClass<Stock>(*data);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0]->code, "600000");
    EXPECT_TRUE((*list)[0]->held);
    ASSERT_TRUE((*list)[1]->parent);
    EXPECT_EQ((*list)[1]->parent->market, 1);

    EXPECT_FALSE(NSKeyedUnarchiver::unarchivedArrayOfObjectsOfClass<Other>(*data));  // another class
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(*data));                 // objects are no plain value
    auto single = NSKeyedUnarchiver::unarchivedObjectOfClass<Stock>(*NSKeyedArchiver::archivedDataWithRootObject(*b));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->code, "00700");
}

TEST(KeyedArchive, ForeignOrDamagedBytesAnswerNothing)
{
    // A well-formed property list that even has "$top", but with a number under it: finding the
    // key is not enough to accept the data.
    auto otherPlist = NSPropertyListSerialization::dataWithPropertyList(ValueDictionary { { "$top", 1 } }, NSPropertyListSerialization::Format::Binary);
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(*otherPlist));
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData(bytesFromString("garbage")));
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithData({}));
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithFile("/nonexistent/kavdb2.plist"));

    auto valid = *NSKeyedArchiver::archivedDataWithRootObject(Value(ValueDictionary { { "k", ValueArray { 1, "two" } } }));
    // The fixed seed gives the same mutations on each run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        Bytes mutated = valid;
        // The new byte may equal the old one or hit a harmless spot, so a round can still hold a
        // valid archive. That is why the results go unchecked: both readers just have to return
        // without crashing or throwing.
        mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
        NSKeyedUnarchiver::unarchiveObjectWithData(mutated);
        NSKeyedUnarchiver::unarchivedObjectOfClass<Stock>(mutated);
    }
}
