#pragma once
// The record store, cursor, typed getters and edits shared by KAVTCRS (over TCRSField) and RMQTTCRS (over
// RMQTTCRSField). A set holds its columns, its records (one decoded value per column) and its info text;
// the cursor is -1 before the first record, 0..R-1 on a record and R after the last. Main thread only.
#include "network/DecodedReply.h"
#include "network/RecordSetDecoder.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

template<class Field>
class TCRSRecordStore {
public:
    using FieldPtr = std::shared_ptr<Field>;

    TCRSRecordStore() = default;
    TCRSRecordStore(std::vector<FieldPtr> fields, std::vector<ValueArray> records, std::string info);
    TCRSRecordStore(const TCRSRecordStore&) = default;
    TCRSRecordStore(TCRSRecordStore&&) noexcept = default;
    TCRSRecordStore& operator=(const TCRSRecordStore&) = default;
    TCRSRecordStore& operator=(TCRSRecordStore&&) noexcept = default;
    // Its rows' room goes to the decoder for the next sets.
    ~TCRSRecordStore() { RecordSetDecoder::recycleRecords(m_records); }

    // Cursor.
    bool fetchFirst();
    bool fetchLast();
    bool fetchNext();
    bool fetchPrev();
    bool skipOff(int64_t n);
    bool moveToIndex(int64_t index);
    bool isBOF() const { return m_current == -1 || m_records.empty(); }
    bool isEOF() const { return m_current == rowsAffected() || m_records.empty(); }
    int32_t fieldCount() const { return static_cast<int32_t>(m_fields.size()); }
    int32_t rowsAffected() const { return static_cast<int32_t>(m_records.size()); }
    int64_t currentRecord() const { return m_current; }

    const std::string& RecordsetInfo() const { return m_info; }
    void setRecordsetInfo(std::string info) { m_info = std::move(info); }
    const std::vector<FieldPtr>& fields() const { return m_fields; }
    const std::vector<ValueArray>& records() const { return m_records; }

    // Columns.
    FieldPtr fieldDescAtIndex(int64_t index) const;
    FieldPtr fieldDescWithName(std::string_view name) const;
    // -1 when no column has the name.
    int64_t fieldsIndexWithName(std::string_view name) const;
    std::string getFieldNameAtIndex(int64_t index) const;
    std::string getFieldDescAtIndex(int64_t index) const;

    // Raw values of the current record; nullptr when there is no current record or no such cell.
    const Value* fieldValueAtIndex(int64_t index) const;
    const Value* fieldValueWithName(std::string_view name) const;
    // The first record whose first cell equal to the value is the cell of the column; 0 when none.
    int64_t recordIndexWithFieldIndex(int64_t index, const Value& value) const;
    int64_t recordIndexWithFieldName(std::string_view name, const Value& value) const;

    // Typed getters of the current record: nothing (text) or 0 with no current record; "" or 0 for a
    // missing column or a column of another type. Fixed-point columns give their wire integer here.
    std::optional<std::string> toStringAtIndex(int64_t index) const;
    std::optional<std::string> toStringWithFieldName(std::string_view name) const;
    int64_t toIntAtIndex(int64_t index) const;
    int64_t toIntWithFieldName(std::string_view name) const;
    // The message of an error set: the text of column 0.
    std::optional<std::string> getError() const { return toStringAtIndex(0); }
    bool isError() const { return m_info == "error"; }

    // Edits: 0 success, 1 the sets do not match, 2 bad record argument, 3 bad column argument.
    // A negative index or one past the end appends.
    int insertField(FieldPtr field, Value value, int64_t index);
    int deleteFieldAtIndex(int64_t index);
    int deleteFieldWithName(std::string_view name);
    int insertRecord(std::optional<ValueArray> record, int64_t index);
    int deleteRecordAtIndex(int64_t index);
    // Keeps, in their order, only the records whose text in the named column is `text`; the cursor ends on
    // the first record.
    void keepRecordsWithText(std::string_view name, std::string_view text);
    bool reverseRS();
    void removeAll();
    // Kept for callers that list a set while debugging; it prints nothing.
    void printfByString() const { }

    static int getDataTypeLength(int64_t type) { return RecordSetDecoder::getDataTypeLength(type); }
    static std::string stringFromUTF16Buffer(const uint8_t* bytes, size_t byteLength)
    {
        return RecordSetDecoder::stringFromUTF16Buffer(bytes, byteLength);
    }

protected:
    // Decodes the sets of a body back to back until one fails; a body the channel already decoded
    // (DecodedReply) takes those sets.
    template<class Set>
    static std::vector<std::shared_ptr<Set>> splitBody(const uint8_t* bytes, size_t size)
    {
        auto decoded = DecodedReply::take(bytes, size);
        if (!decoded)
            decoded = DecodedReply::decodeAll(bytes, size);
        std::vector<std::shared_ptr<Set>> sets;
        sets.reserve(decoded->size());
        for (auto& set : *decoded)
            sets.push_back(std::make_shared<Set>(std::move(set)));
        return sets;
    }
    // Takes over a decoded set.
    explicit TCRSRecordStore(RecordSetDecoder::Set&& set);
    // The wire integer behind a number getter: 0 with no current record, nothing when the column is
    // missing or holds no number. `narrow` keeps only the low 32 bits, sign-extended.
    std::optional<int64_t> wireIntegerAtIndex(int64_t index, bool narrow) const;
    const ValueArray* currentRow() const;
    // Appends the other set's records (see insertTCRS).
    int appendRecordsOf(TCRSRecordStore& other);
    // The records of the range, clamped to those that exist.
    std::vector<ValueArray> recordsInRange(uint64_t location, uint64_t length) const;

    std::vector<FieldPtr> m_fields;
    std::vector<ValueArray> m_records;
    std::string m_info;
    int64_t m_current { 0 };
};
