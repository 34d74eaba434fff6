/*
 * Holds a decoded set as columns and rows, with one cursor that the reading methods share. Column
 * i describes cell i of each row, so inserting or deleting a column changes every row as well.
 * Name lookups turn into an index first and then take the index path, where range checks sit.
 * Reads by cell need the cursor on a row, so callers position it beforehand. Editing methods
 * answer 0 for success, 1 for sets that do not match, 2 for a bad record and 3 for a bad field.
 */
#include "network/TCRSRecordStore.h"

#include "network/RMQTTCRSField.h"
#include "network/TCRSField.h"

#include <algorithm>
#include <charconv>

namespace {

// One overload per field type, since their layout members have different names; the constructor
// template can then make the same call for both.
void setLayout(TCRSField& field, const RecordSetDecoder::Field& wire)
{
    field._dataOff = wire.offset;
    field._dataLength = wire.length;
}

void setLayout(RMQTTCRSField& field, const RecordSetDecoder::Field& wire)
{
    field.m_dataOff = wire.offset;
    field.m_dataLength = wire.length;
}

// to_chars writes the shortest text that reads back to the same number. Code 6 is narrowed to
// float first: a float 0.1 held as a double would otherwise read "0.10000000149011612". No
// terminator is written, so result.ptr marks the end.
std::string numberText(const Value& value, int64_t type)
{
    char buffer[64];
    std::to_chars_result result;
    if (value.isInteger())
        result = std::to_chars(buffer, buffer + sizeof buffer, value.toInt());
    else if (type == 6)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value.toDouble()));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value.toDouble());
    return std::string(buffer, result.ptr);
}

int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which end
    // was passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

}

template<class Field>
TCRSRecordStore<Field>::TCRSRecordStore(std::vector<FieldPtr> fields, std::vector<ValueArray> records, std::string info)
    : m_fields(std::move(fields))
    , m_records(std::move(records))
    , m_info(std::move(info))
{
}

template<class Field>
TCRSRecordStore<Field>::TCRSRecordStore(RecordSetDecoder::Set&& set)
    : m_records(std::move(set.records))
    , m_info(std::move(set.info))
{
    m_fields.reserve(set.fields.size());
    for (auto& wire : set.fields) {
        auto field = Field::TCRSFieldWithName(std::move(wire.name), std::move(wire.desc), wire.type);
        // Comes after name and desc were moved out of wire, and reads only its numbers, which the
        // moves leave as they were.
        setLayout(*field, wire);
        m_fields.push_back(std::move(field));
    }
}

template<class Field>
bool TCRSRecordStore<Field>::fetchFirst()
{
    // An empty set leaves the cursor where it was.
    if (m_records.empty())
        return false;
    m_current = 0;
    return true;
}

template<class Field>
bool TCRSRecordStore<Field>::fetchLast()
{
    if (m_records.empty())
        return false;
    m_current = rowsAffected() - 1;
    return true;
}

template<class Field>
bool TCRSRecordStore<Field>::fetchNext()
{
    if (isEOF())
        return false;
    // The cursor steps before the answer is worked out, so false can come with a moved cursor; a
    // reading loop should stop at the first false.
    ++m_current;
    return !isEOF();
}

template<class Field>
bool TCRSRecordStore<Field>::fetchPrev()
{
    if (isBOF())
        return false;
    --m_current;
    return !isBOF();
}

// Moves relative to the cursor and parks it one step outside when the target is out of range. With
// 5 rows and the cursor on 3, a skip of 4 parks at 5 and a skip of -10 at -1, both answering
// false. An offset of 0 only reports whether the cursor is off both ends.
template<class Field>
bool TCRSRecordStore<Field>::skipOff(int64_t n)
{
    int64_t count = rowsAffected();
    if (count == 0) {
        m_current = -1;
        return false;
    }
    // Saturates because n can be as large as INT64_MAX; a wrapped sum would park the cursor at the
    // wrong end.
    int64_t target = saturatingAdd(m_current, n);
    if (n > 0) {
        m_current = std::min(target, count);
        return target < count;
    }
    if (n < 0) {
        m_current = std::max<int64_t>(target, -1);
        return target >= 0;
    }
    return m_current != -1 && m_current != count;
}

// A refused index leaves the cursor alone, where skipOff would park it outside.
template<class Field>
bool TCRSRecordStore<Field>::moveToIndex(int64_t index)
{
    if (index < 0 || index >= rowsAffected())
        return false;
    m_current = index;
    return true;
}

template<class Field>
typename TCRSRecordStore<Field>::FieldPtr TCRSRecordStore<Field>::fieldDescAtIndex(int64_t index) const
{
    if (index < 0 || index >= fieldCount())
        return nullptr;
    return m_fields[static_cast<size_t>(index)];
}

template<class Field>
typename TCRSRecordStore<Field>::FieldPtr TCRSRecordStore<Field>::fieldDescWithName(std::string_view name) const
{
    int64_t index = fieldsIndexWithName(name);
    return index < 0 ? nullptr : m_fields[static_cast<size_t>(index)];
}

template<class Field>
int64_t TCRSRecordStore<Field>::fieldsIndexWithName(std::string_view name) const
{
    // An absent name (empty) matches nothing.
    if (name.empty())
        return -1;
    // With repeated names the first column wins, and the later ones are reachable by index only.
    // Null fields are skipped.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i] && m_fields[i]->fieldName == name)
            return static_cast<int64_t>(i);
    }
    return -1;
}

template<class Field>
std::string TCRSRecordStore<Field>::getFieldNameAtIndex(int64_t index) const
{
    auto field = fieldDescAtIndex(index);
    return field ? field->fieldName : std::string();
}

template<class Field>
std::string TCRSRecordStore<Field>::getFieldDescAtIndex(int64_t index) const
{
    auto field = fieldDescAtIndex(index);
    return field ? field->fieldDesc : std::string();
}

template<class Field>
const ValueArray* TCRSRecordStore<Field>::currentRow() const
{
    if (m_current < 0 || m_current >= rowsAffected())
        return nullptr;
    // Points into m_records, so it must not be kept across a call that adds, removes or reorders
    // rows.
    return &m_records[static_cast<size_t>(m_current)];
}

template<class Field>
const Value* TCRSRecordStore<Field>::fieldValueAtIndex(int64_t index) const
{
    const ValueArray* row = currentRow();
    // Checked against the row's own size and not the column count, since a row built by hand may
    // be shorter.
    if (!row || index < 0 || static_cast<uint64_t>(index) >= row->size())
        return nullptr;
    return &(*row)[static_cast<size_t>(index)];
}

template<class Field>
const Value* TCRSRecordStore<Field>::fieldValueWithName(std::string_view name) const
{
    int64_t index = fieldsIndexWithName(name);
    return index < 0 ? nullptr : fieldValueAtIndex(index);
}

template<class Field>
int64_t TCRSRecordStore<Field>::recordIndexWithFieldIndex(int64_t index, const Value& value) const
{
    for (size_t r = 0; r < m_records.size(); ++r) {
        const ValueArray& record = m_records[r];
        // Takes the first cell equal to the value and then compares its position. A row of 5, 5
        // therefore matches the value 5 at index 0 but not at index 1.
        auto match = std::find_if(record.begin(), record.end(), [&](const Value& cell) { return cell.isEqual(value); });
        if (match != record.end() && match - record.begin() == index)
            return static_cast<int64_t>(r);
    }
    // No match gives 0, the same answer as a match in the first row; recordIndexWithFieldName does
    // likewise for an unknown name.
    return 0;
}

template<class Field>
int64_t TCRSRecordStore<Field>::recordIndexWithFieldName(std::string_view name, const Value& value) const
{
    int64_t index = fieldsIndexWithName(name);
    return index < 0 ? 0 : recordIndexWithFieldIndex(index, value);
}

template<class Field>
std::optional<std::string> TCRSRecordStore<Field>::toStringAtIndex(int64_t index) const
{
    // Nothing means that the cursor is on no row; a missing column or cell gives "" instead, so
    // callers can tell the two apart.
    if (!currentRow())
        return std::nullopt;
    auto field = fieldDescAtIndex(index);
    const Value* value = fieldValueAtIndex(index);
    if (!field || !value)
        return std::string();
    int64_t type = field->fieldType;
    if (RecordSetDecoder::isNumberType(type)) {
        if (value->isInteger() || value->isReal())
            return numberText(*value, type);
        // A cell in a number column can hold text, which is passed on as it stands.
        return value->isText() ? *value->text() : std::string();
    }
    // Other codes give "" even when the cell holds text.
    if ((type == 9 || type == 101) && value->isText())
        return *value->text();
    return std::string();
}

template<class Field>
std::optional<std::string> TCRSRecordStore<Field>::toStringWithFieldName(std::string_view name) const
{
    if (!currentRow())
        return std::nullopt;
    int64_t index = fieldsIndexWithName(name);
    return index < 0 ? std::string() : toStringAtIndex(index);
}

template<class Field>
int64_t TCRSRecordStore<Field>::toIntAtIndex(int64_t index) const
{
    auto field = fieldDescAtIndex(index);
    const Value* value = fieldValueAtIndex(index);
    if (!field || !value)
        return 0;
    // Only single-byte texts are read for a leading integer; UTF-16 texts give 0 even when they hold digits.
    if (RecordSetDecoder::isNumberType(field->fieldType) || field->fieldType == 9)
        return value->toInt();
    return 0;
}

template<class Field>
int64_t TCRSRecordStore<Field>::toIntWithFieldName(std::string_view name) const
{
    int64_t index = fieldsIndexWithName(name);
    return index < 0 ? 0 : toIntAtIndex(index);
}

// Here a cursor off the rows gives 0, while nothing stands for a cell that is missing or holds no
// number.
template<class Field>
std::optional<int64_t> TCRSRecordStore<Field>::wireIntegerAtIndex(int64_t index, bool narrow) const
{
    if (!currentRow())
        return 0;
    auto field = fieldDescAtIndex(index);
    const Value* value = fieldValueAtIndex(index);
    if (!field || !value || !RecordSetDecoder::isNumberType(field->fieldType) || !(value->isInteger() || value->isReal()))
        return std::nullopt;
    int64_t wire = value->toInt();
    // Keeps the low 32 bits and reads them as signed: 4294967295 becomes -1 and 4294967301 becomes
    // 5.
    if (narrow)
        wire = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wire)));
    return wire;
}

template<class Field>
int TCRSRecordStore<Field>::insertField(FieldPtr field, Value value, int64_t index)
{
    if (!field || value.isNull())
        return 3;
    // An index outside the range, such as -1, means the end. It is worked out for each row
    // separately, so a short row gets the value at its own end instead of past it.
    auto at = [](int64_t i, size_t size) { return i < 0 || static_cast<uint64_t>(i) >= size ? size : static_cast<size_t>(i); };
    m_fields.insert(m_fields.begin() + static_cast<ptrdiff_t>(at(index, m_fields.size())), std::move(field));
    for (auto& record : m_records)
        record.insert(record.begin() + static_cast<ptrdiff_t>(at(index, record.size())), value);
    return 0;
}

template<class Field>
int TCRSRecordStore<Field>::deleteFieldAtIndex(int64_t index)
{
    if (index < 0 || index >= fieldCount())
        return 3;
    auto at = static_cast<size_t>(index);
    m_fields.erase(m_fields.begin() + static_cast<ptrdiff_t>(at));
    for (auto& record : m_records) {
        // A row too short to have this cell is left as it is.
        if (at < record.size())
            record.erase(record.begin() + static_cast<ptrdiff_t>(at));
    }
    return 0;
}

template<class Field>
int TCRSRecordStore<Field>::deleteFieldWithName(std::string_view name)
{
    int64_t index = fieldsIndexWithName(name);
    return index < 0 ? 3 : deleteFieldAtIndex(index);
}

template<class Field>
int TCRSRecordStore<Field>::insertRecord(std::optional<ValueArray> record, int64_t index)
{
    if (!record)
        return 2;
    // An index equal to the row count appends too. The cursor keeps its number, so with the cursor
    // on 2 an insert at 0 makes it show the former row 1.
    if (index < 0 || index >= rowsAffected())
        m_records.push_back(std::move(*record));
    else
        m_records.insert(m_records.begin() + static_cast<ptrdiff_t>(index), std::move(*record));
    return 0;
}

template<class Field>
int TCRSRecordStore<Field>::deleteRecordAtIndex(int64_t index)
{
    if (index < 0 || index >= rowsAffected())
        return 2;
    m_records.erase(m_records.begin() + static_cast<ptrdiff_t>(index));
    // Deleting the last row while the cursor is on it sends the cursor to row 0. For an earlier
    // row the cursor keeps its number and shows the row that slid into place.
    if (m_current >= rowsAffected())
        m_current = 0;
    return 0;
}

// toStringWithFieldName reads through the cursor, so each pass sets it and the caller's position
// is lost. An unknown column reads as "", which removes all rows unless text is empty too.
template<class Field>
void TCRSRecordStore<Field>::keepRecordsWithText(std::string_view name, std::string_view text)
{
    int64_t kept = 0;
    while (kept < rowsAffected()) {
        moveToIndex(kept);
        if (toStringWithFieldName(name).value_or("") == text)
            ++kept;
        else
            deleteRecordAtIndex(kept);
    }
    fetchFirst();
}

template<class Field>
bool TCRSRecordStore<Field>::reverseRS()
{
    // The cursor keeps its number, so of 5 rows a cursor on 1 now shows the former row 3.
    std::reverse(m_records.begin(), m_records.end());
    return true;
}

template<class Field>
void TCRSRecordStore<Field>::removeAll()
{
    // The info text stays, and appendRecordsOf still compares it.
    m_fields.clear();
    m_records.clear();
    m_current = 0;
}

template<class Field>
int TCRSRecordStore<Field>::appendRecordsOf(TCRSRecordStore& other)
{
    // Only the info text and the column count are compared, not names or types.
    if (other.m_info != m_info || other.fieldCount() != fieldCount())
        return 1;
    // Counted first, so that a set merged into itself copies its records once.
    int64_t count = other.rowsAffected();
    auto columns = static_cast<size_t>(fieldCount());
    if (count == 0)
        return 0;
    // Room for all new rows at once, so no push_back below moves the rows that source refers to
    // when a set is merged into itself.
    m_records.reserve(m_records.size() + static_cast<size_t>(count));
    for (int64_t r = 0; r < count; ++r) {
        const ValueArray& source = other.m_records[static_cast<size_t>(r)];
        ValueArray record;
        record.reserve(columns);
        // A cell that a hand-built record lacks comes over as "", as an absent cell decodes.
        for (size_t c = 0; c < columns; ++c)
            record.push_back(c < source.size() ? source[c] : Value(std::string()));
        m_records.push_back(std::move(record));
    }
    // Leaves the other set past its last row, as if read through. For a set merged into itself
    // that is the first added row.
    other.m_current = count;
    return 0;
}

template<class Field>
std::vector<ValueArray> TCRSRecordStore<Field>::recordsInRange(uint64_t location, uint64_t length) const
{
    uint64_t count = m_records.size();
    uint64_t begin = std::min(location, count);
    // The length is cut to what is left before adding, so a huge one cannot overflow: with 10
    // rows, location 8 and length 5 give rows 8 and 9, and location 12 gives none.
    uint64_t end = begin + std::min(length, count - begin);
    return std::vector<ValueArray>(m_records.begin() + static_cast<ptrdiff_t>(begin), m_records.begin() + static_cast<ptrdiff_t>(end));
}

// The method bodies are in this source file, so other sources can link only to the types
// instantiated here. A further field type needs a line here and a setLayout overload.
template class TCRSRecordStore<TCRSField>;
template class TCRSRecordStore<RMQTTCRSField>;
