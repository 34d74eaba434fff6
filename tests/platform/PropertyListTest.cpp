/*
 * Writes value trees as XML and binary property lists and reads them back, then feeds the reader
 * damaged documents. The round-trip and damage tests share sampleTree, so a kind of value added
 * there is covered by both. Writing and reading both give an optional: empty stands for a tree
 * with no property list form or a document that was refused. Where a test dereferences the written
 * data without asserting it, it counts on the tree being a valid one.
 */
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSPropertyListSerialization.h"

#include <gtest/gtest.h>

#include <random>

using Format = NSPropertyListSerialization::Format;

namespace {
Value sampleTree()
{
    // These keys are not in sorted order, so the round trip can tell sorting from keeping the
    // order. The integers include both ends of the 64-bit range.
    return ValueDictionary {
        { "zeta", "浦发银行 & <tag>" },
        { "alpha", ValueArray { 1, -5, INT64_MAX, INT64_MIN, 2.5, true, false } },
        { "data", Bytes { 0, 1, 0xFF } },
        { "when", Value::date(1710466205) },
        { "empty", ValueDictionary {} },
        { "list", ValueArray { ValueDictionary { { "k", "v" } }, ValueArray {}, "" } },
    };
}
}

TEST(PropertyList, RoundTripsInBothFormats)
{
    Value tree = sampleTree();
    for (Format format : { Format::XML, Format::Binary }) {
        auto data = NSPropertyListSerialization::dataWithPropertyList(tree, format);
        ASSERT_TRUE(data);
        auto back = NSPropertyListSerialization::propertyListWithData(*data);
        ASSERT_TRUE(back);
        // Keys come back in sorted order, the values unchanged.
        EXPECT_EQ(back->dictionaryValue()->keys(), (std::vector<std::string> { "alpha", "data", "empty", "list", "when", "zeta" }));
        // Compared key by key, because the order of the keys differs between the two trees.
        for (auto& [key, value] : *tree.dictionaryValue())
            EXPECT_EQ((*back)[key], value) << key;
    }
}

TEST(PropertyList, BinaryKeepsFractionsOfSeconds)
{
    // The quarter second is lost if the date is cut to whole seconds anywhere on the way; the
    // tolerance of 1e-6 is far below it.
    Value when = Value::date(1710466205.25);
    auto back = NSPropertyListSerialization::propertyListWithData(*NSPropertyListSerialization::dataWithPropertyList(when, Format::Binary));
    ASSERT_TRUE(back && back->isDate());
    EXPECT_NEAR(back->dateValue()->since1970, 1710466205.25, 1e-6);
}

TEST(PropertyList, XmlAsThePlatformWritesIt)
{
    auto xml = NSPropertyListSerialization::dataWithPropertyList(ValueDictionary { { "b", -3 }, { "a", "x<y" } }, Format::XML);
    ASSERT_TRUE(xml);
    std::string text = stringFromBytes(*xml);
    // b is put in first, so finding a before it shows that the writer sorts.
    EXPECT_LT(text.find("<key>a</key>"), text.find("<key>b</key>"));
    EXPECT_NE(text.find("<integer>-3</integer>"), std::string::npos);
    EXPECT_NE(text.find("x&lt;y"), std::string::npos);

    const char* handWritten = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Version</key><string>4.0.1</string><key>bOpenServer</key><false/>
<key>when</key><date>2001-01-01T00:01:00Z</date><key>ratio</key><real>0.5</real></dict></plist>)";
    auto value = NSPropertyListSerialization::propertyListWithData(bytesFromString(handWritten));
    ASSERT_TRUE(value);
    EXPECT_EQ(*(*value)["Version"].text(), "4.0.1");
    EXPECT_TRUE((*value)["bOpenServer"].isBool());
    // 2001-01-01T00:00:00Z is 978307200 seconds after the start of 1970, and the extra minute
    // makes 978307260.
    EXPECT_EQ((*value)["when"].dateValue()->since1970, 978307260.0);
    EXPECT_EQ((*value)["ratio"].toDouble(), 0.5);
}

TEST(PropertyList, NothingWithoutAPropertyListForm)
{
    EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(Value(), Format::XML));
    // One null inside an array is enough to refuse the whole tree.
    EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(ValueArray { 1, Value() }, Format::Binary));
    Value deep = 1;
    // Each turn wraps the tree in one more array, kMaxDepth + 2 in all, which takes it past the
    // limit.
    for (int i = 0; i < NSPropertyListSerialization::kMaxDepth + 2; ++i)
        deep = ValueArray { deep };
    EXPECT_FALSE(NSPropertyListSerialization::dataWithPropertyList(deep, Format::Binary));
}

TEST(PropertyList, GarbageNeverCrashes)
{
    std::string withZeroKey = "<plist><dict><key>a&#0;</key><string>x</string></dict></plist>";
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(bytesFromString(withZeroKey)));
    Bytes binary = *NSPropertyListSerialization::dataWithPropertyList(ValueDictionary { { "ab", "cd" } }, Format::Binary);
    for (auto& b : binary)
        if (b == 'b')
            b = 0;  // a zero inside the key
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(binary));
    // An offset table that points into the header, where a text with zero units sits.
    auto intoHeader = base64Decode("YnBsaXN0MDDTAQEQAgQLYVlyAQAAAXZlcl8QE1RhbHZleEtleWVkQXJjaGl2ZXJUJHRvcNMFBwkGCApXVmVyc2lvblM0LjBbYk9wZW5TZXJ2ZXIIVGxpc3SlCwwNDg8QARP//////////iJAIAAAQQEzsHRBGAAAAABYJHZlcnNpb24IDxkvNDtDR1NUWQICAgICAgICQQICAgIBAQAAAAAAAAARAAAAAAAAAAAAAAAAAAAAgw==");
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(*intoHeader));
    for (const char* text : { "", "bplist00", "<plist>", "<plist><dict><key>a</key></plist>", "{\"a\":1}", "bplist00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff" })
        EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(bytesFromString(text))) << text;

    // Every truncation and many byte flips of valid documents: any answer is fine, reading outside is not.
    std::mt19937 random(7);
    for (Format format : { Format::Binary, Format::XML }) {
        Bytes valid = *NSPropertyListSerialization::dataWithPropertyList(sampleTree(), format);
        // n stops short of the full size, so the reader gets every strict prefix, from no bytes at
        // all to one byte missing.
        for (size_t n = 0; n < valid.size(); ++n)
            NSPropertyListSerialization::propertyListWithData(valid.data(), n);
        for (int round = 0; round < 2000; ++round) {
            Bytes mutated = valid;
            // One to four bytes are overwritten per round: round 0 writes one, round 3 four, round
            // 4 one again. The generator has a fixed seed, so a failing round comes back on the
            // next run.
            for (int flips = 1 + round % 4; flips > 0; --flips)
                mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
            NSPropertyListSerialization::propertyListWithData(mutated);
        }
    }
    std::string nested = "<plist>" + std::string(100000, '[');
    for (int i = 0; i < 100000; ++i)
        nested += "<array>";
    EXPECT_FALSE(NSPropertyListSerialization::propertyListWithData(bytesFromString(nested)));
}
