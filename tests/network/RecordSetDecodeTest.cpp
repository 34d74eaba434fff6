/*
 * Feeds hand-built bodies, valid and damaged, to the record set decoder and compares the decoded
 * sets as text. A set is laid out as a field count, column descriptors, a record count, the rows,
 * a names block and a pool block that holds the bytes of text cells. Wire writes these parts in
 * that order, and the main table runs the same bodies through KAVTCRS and RMQTTCRS with one
 * expected result. Further tests cover the count of unread bytes, column widths and UTF-16
 * conversion, where a zero unit ends the text.
 */
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "tests/network/RecordSetTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The names block "0<info>\0\0" followed by plain column names.
Wire names(std::string_view info, std::initializer_list<std::string_view> columns)
{
    Wire w;
    // The leading character 0 marks the info as single-byte text; a byte of value 1 in its place
    // marks UTF-16, as several cases below use.
    w.text("0").text(info).raw({ 0, 0 });
    for (auto c : columns)
        w.text(c).raw({ 0, 0 });
    return w;
}

// One type-9 column "t" with one row holding the pool reference {offset, length}.
Wire textCell(int64_t type, int64_t offset, int64_t length, const Wire& pool)
{
    // The cell takes 8 bytes in the row whatever the text length, because it holds two 32-bit
    // numbers, offset and length; the text itself lies in the pool.
    return Wire().i32(1).field(type, 8, 0).i32(1).i32(offset).i32(length).block(names("", { "t" })).block(pool);
}

// Shared by the table, the error set test and the import test, so a change to these bytes affects
// all three.
const Bytes kErrorSet = *hexDecode("01000000" "090000000800000000000000" "01000000" "0000000004000000" "0D000000"
                                   "306572726F7200006D73670000" "04000000" "6661696C");

struct DecodeCase {
    const char* what;
    Bytes body;
    // In the rendered form the info stands in brackets, columns are name:type with an optional
    // |description, cells are split by commas, records by slashes and sets by semicolons. Byte
    // strings appear as hex in angle brackets, and an absent cell looks like empty text.
    std::string expected;
};

std::vector<DecodeCase> decodeCases()
{
    // The closing zero is the length of an empty pool, which a set without text cells still
    // writes.
    Wire menu = Wire().i32(1).field(4, 4, 0).i32(1).i32(1).block(names("sys.menu", { "id" })).i32(0);
    // Two references fill a 16-byte row: offset 0 length 1 picks k and offset 1 length 1 picks v
    // from the pool kv.
    Wire conf = Wire().i32(2).field(9, 8, 0).field(9, 8, 8).i32(1).i32(0).i32(1).i32(1).i32(1)
                    .block(names("sys.conf", { "sys_conf_key", "sys_conf_value" })).block(Wire().text("kv"));
    const std::string longName(70, 'n');
    // Row length follows from the last descriptor, as offset plus width: 4 + 8 gives the 12-byte
    // row. An 8-byte column followed by a 1-byte column, both at offset 0, gives a row of 1, so
    // the wide cell does not fit and is absent; offset -8 with width 4 gives -4 and no records.
    // Text with length 10 in a 5-byte pool is empty, unless a zero byte inside the pool ends it
    // first. A set that cannot be split off ends the decoding, but sets decoded before it are
    // kept.
    return {
        { "error set example", kErrorSet, "[error] msg:9 rows='fail'" },
        { "two sets in one body", Wire().append(menu).append(conf).bytes,
          "[sys.menu] id:4 rows=1 ; [sys.conf] sys_conf_key:9 sys_conf_value:9 rows='k','v'" },
        { "integer and text in a 12-byte row",
          Wire().i32(2).field(4, 4, 0).field(9, 8, 4).i32(1).i32(7).i32(0).i32(5).block(names("", { "n", "s" }))
              .block(Wire().text("hello")).bytes,
          "[] n:4 s:9 rows=7,'hello'" },
        { "every number width, negative values",
          Wire().i32(7).field(1, 1, 0).field(2, 1, 1).field(3, 2, 2).field(5, 8, 4).field(102, 4, 12).field(103, 4, 16)
              .field(4, 4, 20).i32(1).raw({ 0xFF, 0x80, 0xFE, 0xFF }).raw({ 0xF6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF })
              .i32(4938).i32(-4934).i32(-2).i32(0).i32(0).bytes,
          "[] :1 :2 :3 :5 :102 :103 :4 rows=-1,-128,-2,-10,4938,-4934,-2" },
        { "floats", Wire().i32(2).field(6, 4, 0).field(7, 8, 4).i32(1).raw({ 0, 0, 0xC0, 0x3F })
              .raw({ 0, 0, 0, 0, 0, 0, 0x04, 0xC0 }).i32(0).i32(0).bytes,
          "[] :6 :7 rows=1.5,-2.5" },
        { "pool text cut at a zero byte inside the pool", textCell(9, 0, 10, Wire().text("ab").raw({ 0 }).text("cd")).bytes,
          "[] t:9 rows='ab'" },
        { "pool text reaching past the pool", textCell(9, 0, 10, Wire().text("abcde")).bytes, "[] t:9 rows=''" },
        { "pool text at an offset", textCell(9, 3, 2, Wire().text("abcde")).bytes, "[] t:9 rows='de'" },
        { "pool text at a negative offset", textCell(9, -1, 2, Wire().text("abcde")).bytes, "[] t:9 rows=''" },
        { "single-byte text is ISO 8859-1", textCell(9, 0, 2, Wire().raw({ 0xE9, 0x41 })).bytes, "[] t:9 rows='éA'" },
        { "UTF-16 text", textCell(101, 0, 4, Wire().utf16("中文")).bytes, "[] t:101 rows='中文'" },
        { "UTF-16 text ends at a zero unit", textCell(101, 0, 6, Wire().utf16("中").raw({ 0, 0 }).utf16("文")).bytes,
          "[] t:101 rows='中'" },
        { "UTF-16 text of odd length", textCell(101, 0, 3, Wire().utf16("中文")).bytes, "[] t:101 rows=''" },
        { "UTF-16 text past the pool", textCell(101, 2, 4, Wire().utf16("中文")).bytes, "[] t:101 rows=''" },
        { "byte string", textCell(14, 1, 2, Wire().text("hij")).bytes, "[] t:14 rows=<696a>" },
        { "byte string past the pool", textCell(14, 1, 3, Wire().text("hij")).bytes, "[] t:14 rows=<>" },
        { "absent pool", textCell(9, 0, 2, Wire()).bytes, "[] t:9 rows=''" },
        { "error info as UTF-16",
          Wire().i32(0).i32(0).block(Wire().raw({ 1 }).utf16("error").raw({ 0, 0 })).i32(0).bytes, "[error] rows=" },
        { "70-byte name keeps 63 bytes", Wire().i32(1).field(4, 4, 0).i32(0).block(names("", { longName })).i32(0).bytes,
          "[] " + std::string(63, 'n') + ":4 rows=" },
        { "long info and descriptions are cut: 127 single bytes, 63 UTF-16 units",
          Wire().i32(2).field(4, 4, 0).field(4, 4, 4).i32(0)
              .block(Wire().raw({ 1 }).utf16(std::string(70, 'u')).raw({ 0, 0 }).text("a|0").text(std::string(130, 'd')).raw({ 0, 0 })
                         .text("b|").raw({ 1 }).utf16(std::string(64, 'w')).raw({ 0, 0 }))
              .i32(0).bytes,
          "[" + std::string(63, 'u') + "] a:4|" + std::string(127, 'd') + " b:4|" + std::string(63, 'w') + " rows=" },
        { "info running to the block end without terminator", Wire().i32(1).field(4, 4, 0).i32(0).block(Wire().text("0abc")).i32(0).bytes,
          "[abc] :4 rows=" },
        { "name running to the block end", Wire().i32(2).field(4, 4, 0).field(4, 4, 4).i32(0).block(Wire().text("0").raw({ 0, 0 }).text("ab")).i32(0).bytes,
          "[] ab:4 :4 rows=" },
        { "descriptions with either mark; fewer names than columns",
          Wire().i32(3).field(4, 4, 0).field(4, 4, 4).field(4, 4, 8).i32(0)
              .block(Wire().text("0i").raw({ 0, 0 }).text("a|0desc").raw({ 0, 0 }).text("b|").raw({ 1 }).utf16("说明").raw({ 0, 0 }))
              .i32(0).bytes,
          "[i] a:4|desc b:4|说明 :4 rows=" },
        { "a single zero byte does not end a name",
          Wire().i32(1).field(4, 4, 0).i32(0).block(Wire().text("0").raw({ 0, 0 }).text("a").raw({ 0 }).text("b").raw({ 0, 0 })).i32(0).bytes,
          std::string("[] a") + '\0' + "b:4 rows=" },
        { "names beyond the field count are ignored", Wire().i32(1).field(4, 4, 0).i32(0).block(names("", { "a", "b" })).i32(0).bytes,
          "[] a:4 rows=" },
        { "names block longer than the rest: absent, pool read where it would begin",
          Wire().i32(1).field(9, 8, 0).i32(1).i32(0).i32(2).i32(100).block(Wire().text("hi")).bytes, "[] :9 rows='hi'" },
        { "unknown type codes read as empty text", Wire().i32(2).field(8, 4, 0).field(0, 4, 4).i32(2).i32(1).i32(2).i32(3).i32(4).i32(0).i32(0).bytes,
          "[] :8 :0 rows='',''/''," "''" },
        { "no columns, two records", Wire().i32(0).i32(2).i32(0).i32(0).bytes, "[] rows=/" },
        { "negative record count", Wire().i32(1).field(4, 4, 0).i32(-3).i32(0).i32(0).bytes, "[] :4 rows=" },
        { "cell wider than the row is absent",
          Wire().i32(2).field(5, 8, 0).field(1, 1, 0).i32(1).raw({ 9 }).i32(0).i32(0).bytes, "[] :5 :1 rows='',9" },
        { "negative cell offset is absent",
          Wire().i32(2).field(4, 4, -4).field(1, 1, 0).i32(1).raw({ 9 }).i32(0).i32(0).bytes, "[] :4 :1 rows='',9" },
        { "set ending right after its rows keeps no rows", Wire().i32(1).field(4, 4, 0).i32(1).i32(7).bytes, "[] :4 rows=" },
        { "rows block cut short: no records", Wire().i32(1).field(4, 4, 0).i32(5).i32(7).i32(0).bytes, "[] :4 rows=" },
        { "zero-width rows beyond what the body could hold: no records", Wire().i32(1).field(4, 0, 0).i32(0x7FFFFFFF).i32(0).i32(0).bytes,
          "[] :4 rows=" },
        { "negative row length: no records", Wire().i32(1).field(4, 4, -8).i32(1).i32(0).i32(0).bytes, "[] :4 rows=" },
        { "oversized descriptor table keeps the earlier sets", Wire().append(menu).i32(1000).field(4, 4, 0).bytes,
          "[sys.menu] id:4 rows=1" },
        { "negative field count ends the split", Wire().append(menu).i32(-1).i32(0).i32(0).bytes, "[sys.menu] id:4 rows=1" },
        { "fewer than 4 trailing bytes are ignored", Wire().append(menu).raw({ 0, 0, 0 }).bytes, "[sys.menu] id:4 rows=1" },
        { "four trailing zero bytes are one more empty set", Wire().append(menu).i32(0).bytes, "[sys.menu] id:4 rows=1 ; [] rows=" },
        { "lengths missing at the end of the body", Wire().i32(0).i32(0).bytes, "[] rows=" },
        { "body of 3 bytes", Wire().raw({ 1, 0, 0 }).bytes, "" },
        { "empty body", Bytes(), "" },
    };
}

TEST(RecordSetDecode, TableOfBodies)
{
    for (auto& c : decodeCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(renderSets(KAVTCRS::buildMuTableTCRSWithData(c.body)), c.expected);
        // The two families share the decoder and agree on every body.
        EXPECT_EQ(renderSets(RMQTTCRS::buildMuTableRMQTTCRSWithData(c.body)), c.expected);
    }
}

TEST(RecordSetDecode, ErrorSetExample)
{
    auto sets = KAVTCRS::buildMuTableTCRSWithData(kErrorSet);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_TRUE(sets[0]->isError());
    EXPECT_EQ(sets[0]->getError(), "fail");
    EXPECT_EQ(sets[0]->fieldCount(), 1);
    EXPECT_EQ(sets[0]->rowsAffected(), 1);
    // A freshly decoded set with records stands on its first one, so getError can read it without
    // a fetch.
    EXPECT_EQ(sets[0]->currentRecord(), 0);
    auto field = sets[0]->fieldDescAtIndex(0);
    // The width of 8 is that of the pool reference, not of the four-letter text.
    EXPECT_EQ(field->_dataLength, 8u);
    EXPECT_EQ(field->_dataOff, 0u);
}

TEST(RecordSetDecode, ImportReportsTheBytesConsumed)
{
    // Two extra bytes follow a complete set, and exactly those must be reported as unread.
    Bytes body = kErrorSet;
    body.insert(body.end(), { 0xAA, 0xBB });
    size_t left = body.size();
    ASSERT_TRUE(KAVTCRS::importData(body.data(), left));
    EXPECT_EQ(left, 2u);

    // A names block that does not fit is not consumed: only N, R, K and P were read.
    Bytes cut = Wire().i32(0).i32(0).i32(50).i32(0).raw({ 7, 7 }).bytes;
    // The names length of 50 exceeds what is left. Four 32-bit numbers make 16 bytes read out of
    // 18, which leaves the 2 trailing bytes.
    left = cut.size();
    ASSERT_TRUE(RMQTTCRS::importData(cut.data(), left));
    EXPECT_EQ(left, 2u);

    // Three bytes cannot hold the field count, so nothing is returned and the length stays as it
    // was passed in.
    left = 3;
    EXPECT_FALSE(KAVTCRS::importData(body.data(), left));
    EXPECT_EQ(left, 3u);
}

TEST(RecordSetDecode, TypeWidthsAndUTF16Conversion)
{
    // The text and byte string types 9, 14 and 101 are 8 wide because their cells are pool
    // references. Codes the decoder does not know, such as 8, 0 and -1, have width 0.
    const std::pair<int64_t, int> widths[] = { { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 4 }, { 5, 8 }, { 6, 4 }, { 7, 8 }, { 8, 0 },
                                               { 9, 8 }, { 14, 8 }, { 101, 8 }, { 102, 4 }, { 103, 4 }, { 0, 0 }, { -1, 0 } };
    for (auto [type, width] : widths) {
        EXPECT_EQ(KAVTCRS::getDataTypeLength(type), width) << type;
        EXPECT_EQ(RMQTTCRS::getDataTypeLength(type), width) << type;
    }
    // Eight bytes: two characters, a zero unit and an x that must not show up in the result.
    Bytes text = Wire().utf16("股票").raw({ 0, 0 }).utf16("x").bytes;
    EXPECT_EQ(KAVTCRS::stringFromUTF16Buffer(text.data(), text.size()), "股票");
    // The length counts bytes, not characters: 2 bytes give one character, and an odd length such
    // as 3 gives empty text instead of the part that would fit.
    EXPECT_EQ(KAVTCRS::stringFromUTF16Buffer(text.data(), 2), "股");
    EXPECT_EQ(KAVTCRS::stringFromUTF16Buffer(text.data(), 3), "");
    EXPECT_EQ(KAVTCRS::stringFromUTF16Buffer(text.data(), 0), "");
}

}
