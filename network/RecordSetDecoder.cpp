#include "network/RecordSetDecoder.h"

#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Longest texts the names block keeps, in bytes.
constexpr size_t kMaxNameBytes = 63;
constexpr size_t kMaxSingleByteTextBytes = 127;
constexpr size_t kMaxUTF16TextBytes = 126;

// Cell readers run once per cell: inline, and one load each on a little-endian host.
inline int32_t readInt32(const uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

inline int64_t readInt64(const uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little) {
        int64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return static_cast<int64_t>(v);
}

// A forward reader over the bytes of one set that never passes its end.
struct Reader {
    const uint8_t* p;
    size_t left;

    bool has(size_t n) const { return left >= n; }
    void skip(size_t n) { p += n, left -= n; }
    // The next int32, or 0 (consuming nothing) when fewer than 4 bytes are left.
    int32_t optionalInt32()
    {
        if (!has(4))
            return 0;
        int32_t v = readInt32(p);
        skip(4);
        return v;
    }
};

enum class CellKind : uint8_t { Int8, Int16, Int32, Int64, Float, Double, SingleByteText, ByteString, UTF16Text, Empty, EmptyBytes };

CellKind cellKind(int64_t type)
{
    switch (type) {
    case 1:
    case 2: return CellKind::Int8;
    case 3: return CellKind::Int16;
    case 4:
    case 102:
    case 103: return CellKind::Int32;
    case 5: return CellKind::Int64;
    case 6: return CellKind::Float;
    case 7: return CellKind::Double;
    case 9: return CellKind::SingleByteText;
    case 14: return CellKind::ByteString;
    case 101: return CellKind::UTF16Text;
    default: return CellKind::Empty;
    }
}

struct Pool {
    const uint8_t* bytes { nullptr };
    int64_t size { 0 };

    // Whether [offset, offset + length) lies wholly within the pool (length > 0).
    bool holds(int64_t offset, int64_t length) const { return length > 0 && offset >= 0 && offset <= size && length <= size - offset; }
};

std::string singleByteCell(const Pool& pool, int32_t offset, int32_t length)
{
    if (length <= 0 || offset < 0 || offset > pool.size)
        return {};
    // The text ends at a zero byte or at its length; a zero byte inside the pool ends it even when the
    // length reaches past the pool, but no byte past the pool is ever looked at.
    auto scan = static_cast<size_t>(std::min<int64_t>(length, pool.size - offset));
    if (scan == 0)
        return {};
    // Codes and names are a few bytes long: one plain scan finds the end and whether the text is ASCII,
    // which copies straight over.
    const uint8_t* start = pool.bytes + offset;
    size_t end = 0;
    uint8_t high = 0;
    while (end < scan && start[end] != 0)
        high |= start[end++];
    if (end == scan && !pool.holds(offset, length))
        return {};
    if (high < 0x80)
        return std::string(reinterpret_cast<const char*>(start), end);
    return RecordSetDecoder::stringFromSingleByteBuffer(start, end);
}

// Appends the decoded cell to the record, built in place.
inline void appendCell(ValueArray& record, CellKind kind, const uint8_t* cell, const Pool& pool)
{
    switch (kind) {
    case CellKind::Int8: record.emplace_back(static_cast<int8_t>(cell[0])); return;
    case CellKind::Int16: record.emplace_back(static_cast<int16_t>(cell[0] | cell[1] << 8)); return;
    case CellKind::Int32: record.emplace_back(readInt32(cell)); return;
    case CellKind::Int64: record.emplace_back(readInt64(cell)); return;
    case CellKind::Float: {
        float f;
        uint32_t bits = static_cast<uint32_t>(readInt32(cell));
        std::memcpy(&f, &bits, sizeof f);
        record.emplace_back(f);
        return;
    }
    case CellKind::Double: {
        double d;
        uint64_t bits = static_cast<uint64_t>(readInt64(cell));
        std::memcpy(&d, &bits, sizeof d);
        record.emplace_back(d);
        return;
    }
    case CellKind::SingleByteText: record.emplace_back(singleByteCell(pool, readInt32(cell), readInt32(cell + 4))); return;
    case CellKind::ByteString: {
        int32_t offset = readInt32(cell), length = readInt32(cell + 4);
        if (!pool.holds(offset, length))
            record.emplace_back(Bytes());
        else
            record.emplace_back(Bytes(pool.bytes + offset, pool.bytes + offset + length));
        return;
    }
    case CellKind::UTF16Text: {
        int32_t offset = readInt32(cell), length = readInt32(cell + 4);
        if (!pool.holds(offset, length))
            record.emplace_back(std::string());
        else
            record.emplace_back(RecordSetDecoder::stringFromUTF16Buffer(pool.bytes + offset, static_cast<size_t>(length)));
        return;
    }
    case CellKind::EmptyBytes: record.emplace_back(Bytes()); return;
    case CellKind::Empty: record.emplace_back(std::string()); return;
    }
}

// Rows of sets that have gone, empty and with their room, per thread.
class SpareRows {
public:
    void give(std::vector<ValueArray>& records)
    {
        for (auto& row : records) {
            if (m_rows.size() >= kLimit)
                break;
            if (row.capacity() == 0)
                continue;
            row.clear();
            m_rows.push_back(std::move(row));
        }
        records.clear();
    }
    // Fills the records with spare rows as far as there are any; the rest start empty.
    void take(std::vector<ValueArray>& records)
    {
        for (auto& row : records) {
            if (m_rows.empty())
                return;
            row = std::move(m_rows.back());
            m_rows.pop_back();
        }
    }

private:
    static constexpr size_t kLimit = 4096;
    std::vector<ValueArray> m_rows;
};

SpareRows& spareRows()
{
    thread_local SpareRows rows;
    return rows;
}

// Reads one marked text of the names block from `pos`: single-byte up to two zero bytes, or UTF-16 up
// to a zero unit. Returns the text and moves `pos` past its terminator (to `end` when there is none).
std::string readMarkedText(const uint8_t* block, size_t& pos, size_t end, bool utf16)
{
    size_t start = pos, stop = end, next = end;
    if (utf16) {
        size_t i = start;
        for (; i + 1 < end; i += 2) {
            if (block[i] == 0 && block[i + 1] == 0) {
                next = i + 2;
                break;
            }
        }
        stop = i;
    } else {
        for (size_t i = start; i + 1 < end; ++i) {
            if (block[i] == 0 && block[i + 1] == 0) {
                stop = i, next = i + 2;
                break;
            }
        }
    }
    pos = next;
    size_t length = stop - start;
    if (utf16)
        return RecordSetDecoder::stringFromUTF16Buffer(block + start, std::min(length, kMaxUTF16TextBytes));
    return RecordSetDecoder::stringFromSingleByteBuffer(block + start, std::min(length, kMaxSingleByteTextBytes));
}

bool isUTF16Mark(uint8_t mark)
{
    return mark != 0x00 && mark != '0';
}

void parseNamesBlock(const uint8_t* block, size_t size, RecordSetDecoder::Set& set)
{
    if (size == 0)
        return;
    size_t pos = 1;
    set.info = readMarkedText(block, pos, size, isUTF16Mark(block[0]));
    for (auto& field : set.fields) {
        if (pos >= size)
            return;
        size_t start = pos, i = pos;
        bool described = false, terminated = false;
        for (; i < size; ++i) {
            if (block[i] == '|') {
                described = true;
                break;
            }
            if (block[i] == 0 && i + 1 < size && block[i + 1] == 0) {
                terminated = true;
                break;
            }
        }
        field.name = RecordSetDecoder::stringFromSingleByteBuffer(block + start, std::min(i - start, kMaxNameBytes));
        if (terminated) {
            pos = i + 2;
        } else if (described) {
            pos = i + 1;
            if (pos >= size)
                return;
            bool utf16 = isUTF16Mark(block[pos++]);
            field.desc = readMarkedText(block, pos, size, utf16);
        } else {
            return;
        }
    }
}

}

int RecordSetDecoder::getDataTypeLength(int64_t type)
{
    switch (type) {
    case 1:
    case 2: return 1;
    case 3: return 2;
    case 4:
    case 6:
    case 102:
    case 103: return 4;
    case 5:
    case 7:
    case 9:
    case 14:
    case 101: return 8;
    default: return 0;
    }
}

void RecordSetDecoder::recycleRecords(std::vector<ValueArray>& records)
{
    spareRows().give(records);
}

bool RecordSetDecoder::isNumberType(int64_t type)
{
    return (type >= 1 && type <= 7) || type == 102 || type == 103;
}

std::string RecordSetDecoder::stringFromUTF16Buffer(const uint8_t* bytes, size_t byteLength)
{
    if (!bytes || byteLength == 0 || byteLength % 2 != 0)
        return {};
    size_t units = 0;
    while (units < byteLength / 2 && (bytes[2 * units] | bytes[2 * units + 1]) != 0)
        ++units;
    return utf16LEToUtf8(bytes, units * 2);
}

std::string RecordSetDecoder::stringFromSingleByteBuffer(const uint8_t* bytes, size_t byteLength)
{
    size_t high = 0;
    for (size_t i = 0; i < byteLength; ++i)
        high += bytes[i] >> 7;
    // Codes and numbers are plain ASCII and copy straight over.
    if (high == 0)
        return std::string(reinterpret_cast<const char*>(bytes), byteLength);
    std::string text(byteLength + high, '\0');
    size_t out = 0;
    for (size_t i = 0; i < byteLength; ++i) {
        uint8_t b = bytes[i];
        if (b < 0x80) {
            text[out++] = static_cast<char>(b);
        } else {
            text[out++] = static_cast<char>(0xC0 | (b >> 6));
            text[out++] = static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

std::optional<RecordSetDecoder::Set> RecordSetDecoder::decode(const uint8_t* data, size_t& remaining)
{
    Reader in { data, remaining };
    if (!in.has(4))
        return std::nullopt;
    int32_t fieldCount = readInt32(in.p);
    in.skip(4);
    if (fieldCount < 0 || in.left / 12 < static_cast<size_t>(fieldCount))
        return std::nullopt;

    Set set;
    set.fields.resize(static_cast<size_t>(fieldCount));
    std::vector<int32_t> offsets(set.fields.size());
    for (size_t c = 0; c < set.fields.size(); ++c) {
        auto& field = set.fields[c];
        field.type = readInt32(in.p);
        int32_t length = readInt32(in.p + 4);
        offsets[c] = readInt32(in.p + 8);
        field.length = static_cast<uint64_t>(static_cast<int64_t>(length));
        field.offset = static_cast<uint64_t>(static_cast<int64_t>(offsets[c]));
        in.skip(12);
    }
    int64_t rowLength = 0;
    if (fieldCount > 0)
        rowLength = int64_t(offsets.back()) + static_cast<int64_t>(set.fields.back().length);

    int64_t recordCount = std::max(in.optionalInt32(), 0);
    // A set keeps its rows only when more bytes follow than its rows take. Zero-width rows carry no
    // bytes at all, so their count is believed only as far as the bytes that follow could back it.
    const uint8_t* rows = nullptr;
    if (rowLength >= 0 && recordCount > 0) {
        auto rowsSize = static_cast<uint64_t>(recordCount * rowLength);
        if (in.left > rowsSize && (rowLength > 0 || static_cast<uint64_t>(recordCount) < in.left)) {
            rows = in.p;
            in.skip(rowsSize);
        }
    }

    int32_t namesLength = in.optionalInt32();
    if (namesLength > 0 && in.has(static_cast<size_t>(namesLength))) {
        parseNamesBlock(in.p, static_cast<size_t>(namesLength), set);
        in.skip(static_cast<size_t>(namesLength));
    }

    Pool pool;
    int32_t poolLength = in.optionalInt32();
    if (poolLength > 0 && in.has(static_cast<size_t>(poolLength))) {
        pool = { in.p, poolLength };
        in.skip(static_cast<size_t>(poolLength));
    }

    if (rows) {
        // A cell that would reach past its row's end is absent.
        std::vector<CellKind> kinds(set.fields.size());
        for (size_t c = 0; c < kinds.size(); ++c) {
            kinds[c] = cellKind(set.fields[c].type);
            int64_t width = getDataTypeLength(set.fields[c].type);
            if (offsets[c] < 0 || int64_t(offsets[c]) + width > rowLength)
                kinds[c] = kinds[c] == CellKind::ByteString ? CellKind::EmptyBytes : CellKind::Empty;
        }
        set.records.resize(static_cast<size_t>(recordCount));
        spareRows().take(set.records);
        for (int64_t r = 0; r < recordCount; ++r) {
            const uint8_t* row = rows + r * rowLength;
            ValueArray& record = set.records[static_cast<size_t>(r)];
            record.reserve(kinds.size());
            for (size_t c = 0; c < kinds.size(); ++c) {
                bool absent = kinds[c] == CellKind::Empty || kinds[c] == CellKind::EmptyBytes;
                appendCell(record, kinds[c], absent ? nullptr : row + offsets[c], pool);
            }
        }
    }

    remaining = in.left;
    return set;
}
