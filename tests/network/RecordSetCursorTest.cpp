/*
 * Exercises record sets after decoding: cursor movement, typed reading of cells, and edits to
 * columns and records. Sets are made by writing rows with RecordSetWriter and importing the bytes,
 * so the getters see values that came through the decoder. The named getters read the record under
 * the cursor, which makes the cursor part of what nearly every check depends on. The tables of
 * steps and edits run in order on one shared set, so a row starts from the state the row before it
 * left, and inserting or reordering rows changes the expectations after it.
 */
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"
#include "sim/RecordSetWriter.h"
#include "tests/network/RecordSetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

template<class Set>
std::shared_ptr<Set> decodeOne(const RecordSetWriter& writer)
{
    auto bytes = writer.bytes();
    // importData takes the length by reference and lowers it to the bytes left unread, so it needs
    // a variable of its own.
    size_t left = bytes.size();
    auto set = Set::importData(bytes.data(), left);
    EXPECT_TRUE(set);
    return set;
}

// The info string matters to merging: sets with the same columns but different info are refused by
// insertTCRS.
RecordSetWriter threeRecords(std::string info = "list")
{
    RecordSetWriter w(std::move(info));
    w.addColumn(4, "id").addColumn(9, "code");
    w.addRecord({ 1, "a" }).addRecord({ 2, "b" }).addRecord({ 3, "c" });
    return w;
}

// One cursor operation with its expected return value and the expected cursor afterwards. The
// argument is read just for skip and move; the other operations carry a 0.
struct Step {
    const char* op;
    int64_t argument;
    bool result;
    int64_t cursor;
};

bool run(KAVTCRS& set, const Step& step)
{
    std::string op = step.op;
    if (op == "first")
        return set.fetchFirst();
    if (op == "last")
        return set.fetchLast();
    if (op == "next")
        return set.fetchNext();
    if (op == "prev")
        return set.fetchPrev();
    if (op == "skip")
        return set.skipOff(step.argument);
    if (op == "move")
        return set.moveToIndex(step.argument);
    // A misspelt operation would otherwise pass as a move that returned false, so it is reported
    // as a failure.
    ADD_FAILURE() << op;
    return false;
}

TEST(RecordSetCursor, MovesOverThreeRecords)
{
    // With three records the cursor ranges from -1, before the first, to 3, past the last.
    // Stepping or skipping beyond an end stops there, so from 1 a skip of 10 gives 3, and
    // INT64_MAX from 0 must also give 3 without wrapping round. A skip of 0 reports whether the
    // cursor is on a record: false at -1, true at 1. A move to an index out of range differs from
    // a skip: move 3 gives -1, not 3.
    const Step steps[] = {
        { "first", 0, true, 0 }, { "next", 0, true, 1 }, { "next", 0, true, 2 }, { "next", 0, false, 3 },
        { "next", 0, false, 3 }, { "prev", 0, true, 2 }, { "prev", 0, true, 1 }, { "prev", 0, true, 0 },
        { "prev", 0, false, -1 }, { "prev", 0, false, -1 }, { "next", 0, true, 0 },
        { "move", 1, true, 1 }, { "skip", 10, false, 3 }, { "skip", -10, false, -1 }, { "skip", 0, false, -1 },
        { "move", 1, true, 1 }, { "skip", 0, true, 1 }, { "skip", 1, true, 2 }, { "skip", -2, true, 0 },
        { "skip", INT64_MAX, false, 3 }, { "skip", INT64_MIN, false, -1 },
        { "move", 3, false, -1 }, { "move", -1, false, -1 }, { "last", 0, true, 2 },
    };
    auto set = decodeOne<KAVTCRS>(threeRecords());
    EXPECT_EQ(set->currentRecord(), 0);
    for (auto& step : steps) {
        SCOPED_TRACE(std::string(step.op) + " " + std::to_string(step.argument) + " -> " + std::to_string(step.cursor));
        EXPECT_EQ(run(*set, step), step.result);
        EXPECT_EQ(set->currentRecord(), step.cursor);
    }
    set->fetchFirst();
    // From 0 the three calls pass 1 and 2 and stop at 3, the position where isEOF holds and no
    // cell can be read.
    set->fetchNext(), set->fetchNext(), set->fetchNext();
    EXPECT_TRUE(set->isEOF());
    EXPECT_FALSE(set->isBOF());
    EXPECT_EQ(set->fieldValueAtIndex(0), nullptr);
}

TEST(RecordSetCursor, EmptySet)
{
    RecordSetWriter w("list");
    w.addColumn(9, "code").addColumn(4, "id");
    auto set = decodeOne<KAVTCRS>(w);
    EXPECT_TRUE(set->isBOF());
    EXPECT_TRUE(set->isEOF());
    // In an empty set the cursor starts at 0 and failed moves leave it there; skip is the
    // exception and takes it to -1.
    const Step steps[] = { { "first", 0, false, 0 }, { "last", 0, false, 0 }, { "next", 0, false, 0 },
                           { "prev", 0, false, 0 }, { "move", 0, false, 0 }, { "skip", 1, false, -1 } };
    for (auto& step : steps) {
        SCOPED_TRACE(step.op);
        EXPECT_EQ(run(*set, step), step.result);
        EXPECT_EQ(set->currentRecord(), step.cursor);
    }
    // Having no current record gives no text at all, unlike a missing column on a valid record,
    // which gives an empty string in the getter table below. Numbers likewise fall back to zero
    // here, but to nothing there.
    EXPECT_EQ(set->toStringWithFieldName("code"), std::nullopt);
    EXPECT_EQ(set->toIntWithFieldName("id"), 0);
    EXPECT_EQ(set->toKAVFloatWithFieldName("id"), KAVFloat(0, 0));
    EXPECT_EQ(set->fieldValueAtIndex(0), nullptr);
}

// One record with a column of every kind, read through both families.
RecordSetWriter everyKind()
{
    RecordSetWriter w("quote");
    w.addColumn(9, "code", "代码").addColumn(101, "name").addColumn(102, "price").addColumn(5, "vol").addColumn(6, "ratio")
        .addColumn(7, "chg").addColumn(14, "raw").addColumn(9, "num9").addColumn(101, "num101").addColumn(9, "entrust_time")
        .addColumn(8, "odd").addColumn(103, "big").addColumn(1, "small");
    w.addRecord({ "600000", "浦发银行", 4938, int64_t(12345678901), 1.5, -2.25, Bytes { 'a', 'b' }, "123abc", "123", "93005",
                  0, 999999999, -5 });
    // These rows stop at entrust_time, so odd, big and small are left for the writer to fill.
    w.addRecord({ "", "", 0, 0, 0.0, 0.0, Bytes {}, "", "", "143005" });
    w.addRecord({ "", "", 0, 0, 0.0, 0.0, Bytes {}, "", "", "1430" });
    return w;
}

TEST(RecordSetGetters, TableOfColumns)
{
    // Expected readings of one column in the first record. The texts are split because KAVTCRS
    // formats entrust_time when asked by name, 93005 becoming 9:30:05, while RMQTTCRS and the
    // getters by index return the raw text.
    struct Case {
        const char* column;
        const char* text;          // toStringWithFieldName of KAVTCRS
        const char* rmqtText;      // the same on RMQTTCRS
        int64_t integer;           // toIntWithFieldName
        const char* numberByName;  // toKAVFloatWithFieldName, nullptr for nothing
        const char* numberByIndex; // toKAVFloatAtIndex
    };
    // The decimal numbers fit a packing with the count of decimals in the low two bits and the
    // digits above them. 4938 is 1234 * 4 + 2, hence 12.34; -5 is -2 * 4 + 3, hence -0.002.
    // Floating cells are cut to integers first: -2.25 becomes -2, which is -1 * 4 + 2, hence
    // -0.01. For vol, the low 32 bits of 12345678901 are -539222987, or -134805747 * 4 + 1, hence
    // -13480574.7. Integer reading parses leading digits of type 9 text, 123abc giving 123, but
    // gives 0 for type 101 text.
    const Case cases[] = {
        { "code", "600000", "600000", 600000, nullptr, nullptr },
        { "name", "浦发银行", "浦发银行", 0, nullptr, nullptr },
        { "price", "4938", "4938", 4938, "12.34", "12.34" },
        // By name the value is read as 32 bits, by index as 64.
        { "vol", "12345678901", "12345678901", 12345678901, "-13480574.7", nullptr },
        { "ratio", "1.5", "1.5", 1, "0.0", "0.0" },
        { "chg", "-2.25", "-2.25", -2, "-0.01", "-0.01" },
        { "raw", "", "", 0, nullptr, nullptr },
        { "num9", "123abc", "123abc", 123, nullptr, nullptr },
        { "num101", "123", "123", 0, nullptr, nullptr },
        { "entrust_time", "9:30:05", "93005", 93005, nullptr, nullptr },
        { "odd", "", "", 0, nullptr, nullptr },
        { "big", "999999999", "999999999", 999999999, nullptr, nullptr },
        { "small", "-5", "-5", -5, "-0.002", "-0.002" },
        { "missing", "", "", 0, nullptr, nullptr },
    };
    auto kav = decodeOne<KAVTCRS>(everyKind());
    auto rmqt = decodeOne<RMQTTCRS>(everyKind());
    auto show = [](const auto& number) { return number ? number->toString() : std::string("nothing"); };
    for (auto& c : cases) {
        SCOPED_TRACE(c.column);
        // For the column named missing this is -1, so the getters by index are also tried with an
        // invalid index.
        int64_t index = kav->fieldsIndexWithName(c.column);
        EXPECT_EQ(kav->toStringWithFieldName(c.column), c.text);
        EXPECT_EQ(rmqt->toStringWithFieldName(c.column), c.rmqtText);
        EXPECT_EQ(kav->toStringAtIndex(index), c.rmqtText);
        EXPECT_EQ(kav->toIntWithFieldName(c.column), c.integer);
        EXPECT_EQ(rmqt->toIntAtIndex(index), c.integer);
        std::string byName = c.numberByName ? c.numberByName : "nothing";
        std::string byIndex = c.numberByIndex ? c.numberByIndex : "nothing";
        EXPECT_EQ(show(kav->toKAVFloatWithFieldName(c.column)), byName);
        EXPECT_EQ(show(rmqt->toRMQTFloatWithFieldName(c.column)), byName);
        EXPECT_EQ(show(kav->toKAVFloatAtIndex(index)), byIndex);
        EXPECT_EQ(show(rmqt->toRMQTFloatAtIndex(index)), byIndex);
    }
    ASSERT_TRUE(kav->fetchNext());
    EXPECT_EQ(kav->toStringWithFieldName("entrust_time"), "14:30:05");
    // Cells that the writer was not given are written as zero bytes.
    EXPECT_EQ(kav->toStringWithFieldName("big"), "0");
    ASSERT_TRUE(kav->fetchNext());
    // Four digits are too few for a time with seconds, so the text is returned unformatted.
    EXPECT_EQ(kav->toStringWithFieldName("entrust_time"), "1430");
    // The two sets have separate cursors; rmqt has not moved and still reads the first record.
    EXPECT_EQ(rmqt->toStringWithFieldName("entrust_time"), "93005");
    kav->fetchNext();
    EXPECT_EQ(kav->toStringWithFieldName("entrust_time"), std::nullopt);
    EXPECT_EQ(kav->toKAVFloatAtIndex(2), KAVFloat(0, 0));
}

TEST(RecordSetGetters, ColumnLookupAndErrors)
{
    auto set = decodeOne<KAVTCRS>(everyKind());
    EXPECT_EQ(set->fieldDescAtIndex(0)->fieldDesc, "代码");
    EXPECT_EQ(set->getFieldDescAtIndex(0), "代码");
    EXPECT_EQ(set->getFieldDescAtIndex(1), "");
    EXPECT_EQ(set->getFieldNameAtIndex(2), "price");
    EXPECT_EQ(set->getFieldNameAtIndex(99), "");
    EXPECT_EQ(set->fieldDescAtIndex(-1), nullptr);
    // Column names are matched with regard to case.
    EXPECT_EQ(set->fieldDescWithName("PRICE"), nullptr);
    EXPECT_EQ(set->fieldDescWithName("price"), set->fieldDescAtIndex(2));
    EXPECT_EQ(set->fieldsIndexWithName("nope"), -1);
    EXPECT_EQ(*set->fieldValueWithName("price"), Value(4938));
    EXPECT_EQ(set->fieldValueAtIndex(99), nullptr);
    EXPECT_FALSE(set->isError());
    // getError does not depend on isError: it returns the first cell of the current record even
    // though this is no error set.
    EXPECT_EQ(set->getError(), "600000");
    EXPECT_EQ(KAVTCRS().fieldsIndexWithName("x"), -1);
}

TEST(RecordSetGetters, RecordIndexByValueNeedsTheFirstMatchInTheColumn)
{
    RecordSetWriter w("list");
    w.addColumn(9, "a").addColumn(9, "b");
    w.addRecord({ "p", "q" }).addRecord({ "r", "s" }).addRecord({ "x", "x" }).addRecord({ "t", "y" });
    auto set = decodeOne<RMQTTCRS>(w);
    // In the third record x stands in both columns, and its first place is column a. The search
    // compares that first place with the wanted column, so asking for b does not match and the
    // result is 0. A result of 0 can therefore mean the first record or no match at all.
    EXPECT_EQ(set->recordIndexWithFieldName("b", "x"), 0);
    EXPECT_EQ(set->recordIndexWithFieldName("a", "x"), 2);
    EXPECT_EQ(set->recordIndexWithFieldName("b", "y"), 3);
    EXPECT_EQ(set->recordIndexWithFieldName("b", "zzz"), 0);
    EXPECT_EQ(set->recordIndexWithFieldName("nope", "y"), 0);
    EXPECT_EQ(set->recordIndexWithFieldIndex(1, "s"), 1);
}

std::string rows(const KAVTCRS& set)
{
    // Rendering gets a copy, so the cursor checks that follow see the cursor of the set under
    // test.
    std::vector<std::shared_ptr<KAVTCRS>> one { std::make_shared<KAVTCRS>(set) };
    return renderSets(one);
}

TEST(RecordSetEdits, ResultCodesAndEffects)
{
    auto set = decodeOne<KAVTCRS>(threeRecords());
    auto field = TCRSField::TCRSFieldWithName("flag", "标志", 9);
    EXPECT_EQ(field->_dataOff, 0u);

    // An edit with its result code, the whole set rendered afterwards and the cursor. The edits
    // return 0 for success, 2 for a bad record or record index, and 3 for a bad field or field
    // index.
    struct Case {
        const char* what;
        std::function<int()> edit;
        int result;
        const char* after;
        int64_t cursor;
    };
    // The cursor is an index and does not follow its record. With the cursor at 2 on 2,'b',
    // deleting record 0 leaves it at 2, now on 3,'c'; reversing then puts 1,'a' under it. Deleting
    // the last record while the cursor is on it sends the cursor back to 0. An inserted field gets
    // the same value in all existing records.
    const Case cases[] = {
        { "field without descriptor", [&] { return set->insertField(nullptr, "x", 0); }, 3, "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'", 0 },
        { "field without value", [&] { return set->insertField(field, Value(), 0); }, 3, "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'", 0 },
        { "field in the middle", [&] { return set->insertField(field, "y", 1); }, 0,
          "[list] id:4 flag:9|标志 code:9 rows=1,'y','a'/2,'y','b'/3,'y','c'", 0 },
        { "delete field past the end", [&] { return set->deleteFieldAtIndex(3); }, 3, "[list] id:4 flag:9|标志 code:9 rows=1,'y','a'/2,'y','b'/3,'y','c'", 0 },
        { "delete field by name", [&] { return set->deleteFieldWithName("flag"); }, 0, "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'", 0 },
        { "delete unknown name", [&] { return set->deleteFieldWithName("flag"); }, 3, "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'", 0 },
        { "missing record", [&] { return set->insertRecord(std::nullopt, 0); }, 2, "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'", 0 },
        { "record at the front", [&] { return set->insertRecord(ValueArray { 0, "z" }, 0); }, 0, "[list] id:4 code:9 rows=0,'z'/1,'a'/2,'b'/3,'c'", 0 },
        { "record at a negative index appends", [&] { return set->insertRecord(ValueArray { 4, "d" }, -1); }, 0,
          "[list] id:4 code:9 rows=0,'z'/1,'a'/2,'b'/3,'c'/4,'d'", 0 },
        { "delete record past the end", [&] { return set->deleteRecordAtIndex(5); }, 2, "[list] id:4 code:9 rows=0,'z'/1,'a'/2,'b'/3,'c'/4,'d'", 0 },
        { "delete the last record under the cursor", [&] { set->fetchLast(); return set->deleteRecordAtIndex(4); }, 0,
          "[list] id:4 code:9 rows=0,'z'/1,'a'/2,'b'/3,'c'", 0 },
        { "delete a record before the cursor", [&] { set->moveToIndex(2); return set->deleteRecordAtIndex(0); }, 0,
          "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'", 2 },
        { "reverse keeps the cursor", [&] { return set->reverseRS() ? 0 : -1; }, 0, "[list] id:4 code:9 rows=3,'c'/2,'b'/1,'a'", 2 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.edit(), c.result);
        EXPECT_EQ(rows(*set), c.after);
        EXPECT_EQ(set->currentRecord(), c.cursor);
        // The stored count must be kept in step with the list of columns by inserts and deletes
        // alike.
        EXPECT_EQ(set->fieldCount(), static_cast<int32_t>(set->fields().size()));
    }
    set->removeAll();
    EXPECT_EQ(set->fieldCount(), 0);
    EXPECT_EQ(set->rowsAffected(), 0);
    EXPECT_EQ(set->currentRecord(), 0);
}

TEST(RecordSetEdits, MergingSets)
{
    auto page1 = decodeOne<KAVTCRS>(threeRecords());
    auto page2 = decodeOne<KAVTCRS>(threeRecords());
    auto other = decodeOne<KAVTCRS>(threeRecords("other"));
    // A different info or a null set gives 1 and leaves the target's three records as they were.
    EXPECT_EQ(page1->insertTCRS(other), 1);
    EXPECT_EQ(page1->insertTCRS(nullptr), 1);
    EXPECT_EQ(page1->rowsAffected(), 3);
    page1->moveToIndex(1);
    EXPECT_EQ(page1->insertTCRS(page2), 0);
    EXPECT_EQ(page1->rowsAffected(), 6);
    EXPECT_EQ(page1->currentRecord(), 1);
    // Merging walks the source with its own cursor and leaves it past the last record; the
    // target's cursor stays at 1.
    EXPECT_EQ(page2->currentRecord(), 3);
    EXPECT_EQ(rows(*page1), "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'/1,'a'/2,'b'/3,'c'");
    // A set merged into itself copies its records once.
    EXPECT_EQ(page2->insertTCRS(page2), 0);
    EXPECT_EQ(page2->rowsAffected(), 6);

    auto r1 = decodeOne<RMQTTCRS>(threeRecords());
    auto r2 = decodeOne<RMQTTCRS>(threeRecords());
    // Both sets still have the info list, so the differing columns alone cause the refusal.
    r2->deleteFieldAtIndex(1);
    EXPECT_EQ(r1->insertTCRS(r2), 1);
}

TEST(RecordSetEdits, SubSetsAreClampedToTheRecords)
{
    auto set = decodeOne<KAVTCRS>(threeRecords());
    // The parent's cursor is moved to 2 to show that a subset starts at 0 regardless.
    set->fetchLast();
    struct Case {
        uint64_t location, length;
        const char* rows;
    };
    // The length has to be limited before it is added to the location: 1 + UINT64_MAX would wrap
    // to 0, yet the records from index 1 to the end are expected. A location at or past the end
    // gives no records but keeps the columns.
    const Case cases[] = { { 1, 1, "[list] id:4 code:9 rows=2,'b'" }, { 0, 3, "[list] id:4 code:9 rows=1,'a'/2,'b'/3,'c'" },
                           { 2, 100, "[list] id:4 code:9 rows=3,'c'" }, { 3, 1, "[list] id:4 code:9 rows=" },
                           { 100, UINT64_MAX, "[list] id:4 code:9 rows=" }, { 1, UINT64_MAX, "[list] id:4 code:9 rows=2,'b'/3,'c'" } };
    for (auto& c : cases) {
        auto sub = set->subTCRSWithRange(c.location, c.length);
        EXPECT_EQ(rows(*sub), c.rows);
        EXPECT_EQ(sub->currentRecord(), 0);
        EXPECT_EQ(sub->fieldDescAtIndex(0), set->fieldDescAtIndex(0)); // descriptors are shared
    }
    auto rsub = decodeOne<RMQTTCRS>(threeRecords())->subTCRSWithRange(2, 5);
    EXPECT_EQ(rsub->rowsAffected(), 1);
}

TEST(RecordSetEdits, SwapRecordOnRMQTTCRS)
{
    auto set = decodeOne<RMQTTCRS>(threeRecords());
    set->moveToIndex(1);
    EXPECT_EQ(set->swapRecord(0, 2), 0);
    // The cursor stays on index 1, which the swap of 0 and 2 did not touch.
    EXPECT_EQ(set->toIntAtIndex(0), 2);
    set->fetchFirst();
    EXPECT_EQ(set->toIntAtIndex(0), 3);
    EXPECT_EQ(set->swapRecord(0, 3), 2);
    EXPECT_EQ(set->swapRecord(-1, 0), 2);
}

TEST(RecordSetEdits, HandBuiltShortRecordsStaySafe)
{
    auto set = decodeOne<KAVTCRS>(threeRecords());
    // One cell for two columns: the insert does not check the width, so later edits and reads must
    // cope with a record shorter than the column list.
    set->insertRecord(ValueArray { 9 }, -1);
    EXPECT_EQ(set->insertField(TCRSField::TCRSFieldWithName("x", "", 4), 0, 2), 0);
    EXPECT_EQ(set->deleteFieldAtIndex(1), 0);
    set->fetchLast();
    EXPECT_EQ(set->fieldValueAtIndex(1), nullptr);
    EXPECT_EQ(set->toStringAtIndex(1), "");
    auto copy = decodeOne<KAVTCRS>(threeRecords());
    // Index -1 appends, so after the delete both sets have the columns id and x and can be merged.
    copy->insertField(TCRSField::TCRSFieldWithName("x", "", 4), 0, -1);
    copy->deleteFieldAtIndex(1);
    EXPECT_EQ(copy->insertTCRS(set), 0);
    copy->fetchLast();
    EXPECT_EQ(copy->toIntAtIndex(0), 9);
}

}
