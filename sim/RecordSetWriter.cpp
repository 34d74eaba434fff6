/*
 * Builds record sets in a binary layout, with integers written low byte first. Columns and records
 * are collected first, and nothing is encoded until the bytes are asked for, so columns can still
 * be appended after records exist. A set is written as the column table, the row count,
 * fixed-width rows, then a names block and a pool, each of these two preceded by its size.
 * Variable-length cells keep only a start and a length in the row, and their content goes to the
 * pool.
 */
#include "sim/RecordSetWriter.h"

#include "network/RecordSetDecoder.h"
#include "platform/foundation/TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace {

// The value has 64 bits, so width must not exceed 8; a smaller width keeps just the low bytes. For
// example, 0x0102 at width 4 gives 02 01 00 00.
void putInt(Bytes& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putInt32(Bytes& out, int64_t value)
{
    putInt(out, static_cast<uint64_t>(value), 4);
}

void append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Both encodings end in two zero bytes, so "AB" takes 41 42 00 00 after the mark as single-byte
// text and 41 00 42 00 00 00 as UTF-16.
void putMarkedText(Bytes& out, const std::string& text, RecordSetWriter::TextMark mark)
{
    out.push_back(static_cast<uint8_t>(mark));
    append(out, mark == RecordSetWriter::TextMark::UTF16 ? utf8ToUtf16LE(text) : RecordSetWriter::singleByteText(text));
    out.push_back(0);
    out.push_back(0);
}

}

RecordSetWriter::RecordSetWriter(std::string info, TextMark infoMark)
    : m_info(std::move(info))
    , m_infoMark(infoMark)
{
}

RecordSetWriter& RecordSetWriter::addColumn(int64_t type, std::string name, std::string desc, TextMark descMark)
{
    m_columns.push_back({ type, std::move(name), std::move(desc), descMark });
    return *this;
}

// Cells match columns by position, and the count is not checked here: bytes() writes missing cells
// as null and ignores surplus ones.
RecordSetWriter& RecordSetWriter::addRecord(ValueArray cells)
{
    m_records.push_back(std::move(cells));
    return *this;
}

RecordSetWriter& RecordSetWriter::appendColumn(int64_t type, std::string name, std::string desc, const ValueArray& cells)
{
    // Taken before addColumn() raises the count, so it is also the new column's index.
    const size_t before = m_columns.size();
    addColumn(type, std::move(name), std::move(desc));
    for (size_t i = 0; i < m_records.size(); ++i) {
        // Pads or cuts the record to the old column count, so that the new cell lands under its
        // own column. With two columns before, a record of one cell gets an empty second cell and
        // the new one at index 2.
        m_records[i].resize(before);
        m_records[i].push_back(i < cells.size() ? cells[i] : Value());
    }
    return *this;
}

Bytes RecordSetWriter::singleByteText(const std::string& utf8)
{
    Bytes out;
    appendSingleByteText(out, utf8);
    return out;
}

void RecordSetWriter::appendSingleByteText(Bytes& out, const std::string& utf8)
{
    // Codes and other plain texts are ASCII, which is its own single-byte text.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.insert(out.end(), utf8.begin(), utf8.end());
        return;
    }
    // Works per UTF-16 unit: U+00E9 becomes the byte E9, a unit above 0xFF becomes '?', and a
    // character stored as a surrogate pair gives two of them.
    for (char16_t unit : utf8ToUtf16(utf8))
        out.push_back(unit <= 0xFF ? static_cast<uint8_t>(unit) : '?');
}

Bytes RecordSetWriter::namesBlock() const
{
    Bytes block;
    if (m_info.empty() && m_columns.empty())
        return block;
    putMarkedText(block, m_info, m_infoMark);
    for (auto& column : m_columns) {
        append(block, singleByteText(column.name));
        // Without a description there is neither '|' nor a mark byte, just the two closing zeros.
        if (column.desc.empty()) {
            block.push_back(0);
            block.push_back(0);
        } else {
            block.push_back('|');
            putMarkedText(block, column.desc, column.descMark);
        }
    }
    return block;
}

Bytes RecordSetWriter::bytes() const
{
    // The header and the rows have their size before a cell is written: they are laid out in one buffer
    // that is sized once, and the pool texts are appended to a second one.
    std::vector<int> widths;
    widths.reserve(m_columns.size());
    size_t rowWidth = 0;
    for (auto& column : m_columns) {
        widths.push_back(RecordSetDecoder::getDataTypeLength(column.type));
        rowWidth += static_cast<size_t>(widths.back());
    }
    Bytes out;
    out.reserve(8 + 12 * m_columns.size() + rowWidth * m_records.size());
    putInt32(out, static_cast<int64_t>(m_columns.size()));
    int64_t offset = 0;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        putInt32(out, m_columns[c].type);
        putInt32(out, widths[c]);
        // The offset is the sum of the widths before this column: widths 4, 8 and 4 give offsets
        // 0, 4 and 12, and a row of 16 bytes.
        putInt32(out, offset);
        offset += widths[c];
    }
    putInt32(out, static_cast<int64_t>(m_records.size()));

    Bytes pool;
    size_t at = out.size();
    // Zero-fills all rows at once; `at` then moves through them and must advance by exactly the
    // column's width for each cell.
    out.resize(at + rowWidth * m_records.size());
    auto put = [&](uint64_t value, int width) {
        for (int i = 0; i < width; ++i)
            out[at++] = static_cast<uint8_t>(value >> (8 * i));
    };
    for (auto& record : m_records) {
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const Value& cell = c < record.size() ? record[c] : Value::null();
            const int64_t type = m_columns[c].type;
            if (type == 9 || type == 101 || type == 14) {
                // A cell without content of the column's kind adds nothing to the pool and gets
                // length 0. Texts of 6 and 2 bytes in an empty pool are stored as (0, 6) and (6,
                // 2).
                const size_t start = pool.size();
                if (type == 14 && cell.data())
                    append(pool, *cell.data());
                else if (type == 9 && cell.text())
                    appendSingleByteText(pool, *cell.text());
                else if (type == 101 && cell.text())
                    append(pool, utf8ToUtf16LE(*cell.text()));
                put(start, 4);
                put(pool.size() - start, 4);
                // Skips what the column's width has beyond the start and length; those bytes stay
                // zero.
                at += static_cast<size_t>(widths[c]) - 8;
            } else if (type == 6) {
                float f = static_cast<float>(cell.toDouble());
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                put(bits, 4);
            } else if (type == 7) {
                double d = cell.toDouble();
                uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                put(bits, 8);
            } else {
                put(static_cast<uint64_t>(cell.toInt()), widths[c]);
            }
        }
    }

    Bytes names = namesBlock();
    out.reserve(out.size() + 8 + names.size() + pool.size());
    putInt32(out, static_cast<int64_t>(names.size()));
    append(out, names);
    putInt32(out, static_cast<int64_t>(pool.size()));
    append(out, pool);
    return out;
}

Bytes RecordSetWriter::body(const std::vector<RecordSetWriter>& sets)
{
    Bytes out;
    // Sets follow each other without a count or separator, so a reader finds the next one from the
    // sizes within each set.
    for (auto& set : sets)
        append(out, set.bytes());
    return out;
}
