// Feeds arbitrary reply bodies to both record-set families and exercises every getter, the cursor
// and the edits on what comes out. Nothing may read outside the input or trip a sanitizer.
#include "network/KAVTCRS.h"
#include "network/RMQTTCRS.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Keeps the work per input bounded on sets with many records.
constexpr int64_t kRecordsVisited = 32;

void consume(const std::optional<std::string>& text)
{
    if (text)
        (void)text->size();
}

// The non-template overload above wins for strings, so this one takes only the numeric optionals.
template<class Number>
void consume(const std::optional<Number>& number)
{
    if (number) {
        (void)number->toString();
        (void)number->toMoney();
        (void)number->toFloat();
    }
}

// readNumbers is called once per cell with the getters that only one family has, so the walk
// itself is shared by both.
template<class Set, class ReadNumbers>
void exercise(const std::shared_ptr<Set>& set, int64_t seed, ReadNumbers readNumbers)
{
    int64_t columns = set->fieldCount();
    set->isError();
    consume(set->getError());
    // A set without a first record skips the walk and the edits. The second pass reuses the old
    // column count, so after a field is deleted it may ask further past the end.
    for (int64_t visited = 0; set->fetchFirst() && visited < 2; ++visited) {
        for (int64_t r = 0; r < kRecordsVisited && !set->isEOF(); ++r) {
            // Starts at -1 and includes the count itself, so each row also asks for an index just
            // outside either end.
            for (int64_t c = -1; c <= columns; ++c) {
                std::string name = set->getFieldNameAtIndex(c);
                (void)set->getFieldDescAtIndex(c);
                (void)set->fieldDescAtIndex(c);
                (void)set->fieldValueAtIndex(c);
                consume(set->toStringAtIndex(c));
                consume(set->toStringWithFieldName(name));
                (void)set->toIntAtIndex(c);
                (void)set->toIntWithFieldName(name);
                readNumbers(*set, c, name);
                if (const Value* v = set->fieldValueAtIndex(c))
                    (void)set->recordIndexWithFieldIndex(c, *v);
            }
            consume(set->toStringWithFieldName("entrust_time"));
            set->fetchNext();
        }
        set->fetchPrev();
        set->fetchLast();
        set->skipOff(seed);
        set->skipOff(-seed);
        // The remainder keeps the seed's sign: -9 % 7 gives -2, so negative indexes are tried here
        // and in the deletions below.
        set->moveToIndex(seed % 7);
        // Second pass over an edited set.
        set->reverseRS();
        set->deleteRecordAtIndex(seed % 3);
        set->deleteFieldAtIndex(seed % 5);
    }
    // A negative seed wraps: -1 becomes 2^64-1, giving 3 and a huge second argument.
    auto sub = set->subTCRSWithRange(static_cast<uint64_t>(seed) % 4, static_cast<uint64_t>(seed));
    // Source and destination are the same set here.
    sub->insertTCRS(sub);
    sub->fetchLast();
    consume(sub->toStringAtIndex(0));
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The last byte, read as signed (0xFE gives -2), also stays part of the parsed data.
    int64_t seed = size ? static_cast<int8_t>(data[size - 1]) : 0;
    for (auto& set : KAVTCRS::buildMuTableTCRSWithData(data, size)) {
        exercise(set, seed, [](KAVTCRS& s, int64_t c, const std::string& name) {
            consume(s.toKAVFloatAtIndex(c));
            consume(s.toKAVFloatWithFieldName(name));
        });
    }
    for (auto& set : RMQTTCRS::buildMuTableRMQTTCRSWithData(data, size)) {
        exercise(set, seed, [](RMQTTCRS& s, int64_t c, const std::string& name) {
            consume(s.toRMQTFloatAtIndex(c));
            consume(s.toRMQTFloatWithFieldName(name));
            // The column index serves as a record index here, so records change places during the
            // walk.
            s.swapRecord(c, 0);
        });
    }
    return 0;
}
