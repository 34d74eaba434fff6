#include "sim/RecordSetWriter.h"

#include "network/RecordSetDecoder.h"
#include "platform/foundation/TextEncoding.h"

#include <cstring>

namespace {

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

RecordSetWriter& RecordSetWriter::addRecord(ValueArray cells)
{
    m_records.push_back(std::move(cells));
    return *this;
}

RecordSetWriter& RecordSetWriter::appendColumn(int64_t type, std::string name, std::string desc, const ValueArray& cells)
{
    const size_t before = m_columns.size();
    addColumn(type, std::move(name), std::move(desc));
    for (size_t i = 0; i < m_records.size(); ++i) {
        m_records[i].resize(before);
        m_records[i].push_back(i < cells.size() ? cells[i] : Value());
    }
    return *this;
}

Bytes RecordSetWriter::singleByteText(const std::string& utf8)
{
    std::u16string units = utf8ToUtf16(utf8);
    Bytes out;
    out.reserve(units.size());
    for (char16_t unit : units)
        out.push_back(unit <= 0xFF ? static_cast<uint8_t>(unit) : '?');
    return out;
}

Bytes RecordSetWriter::namesBlock() const
{
    Bytes block;
    if (m_info.empty() && m_columns.empty())
        return block;
    putMarkedText(block, m_info, m_infoMark);
    for (auto& column : m_columns) {
        append(block, singleByteText(column.name));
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
    Bytes out;
    putInt32(out, static_cast<int64_t>(m_columns.size()));
    int64_t offset = 0;
    std::vector<int64_t> offsets;
    for (auto& column : m_columns) {
        int width = RecordSetDecoder::getDataTypeLength(column.type);
        putInt32(out, column.type);
        putInt32(out, width);
        putInt32(out, offset);
        offsets.push_back(offset);
        offset += width;
    }
    putInt32(out, static_cast<int64_t>(m_records.size()));

    Bytes pool;
    auto poolReference = [&](Bytes& row, const Bytes& bytes) {
        putInt32(row, static_cast<int64_t>(pool.size()));
        putInt32(row, static_cast<int64_t>(bytes.size()));
        append(pool, bytes);
    };
    for (auto& record : m_records) {
        Bytes row;
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const Value& cell = c < record.size() ? record[c] : Value::null();
            int64_t type = m_columns[c].type;
            int width = RecordSetDecoder::getDataTypeLength(type);
            if (type == 9 || type == 101 || type == 14) {
                Bytes bytes;
                if (type == 14 && cell.data())
                    bytes = *cell.data();
                else if (type == 9 && cell.text())
                    bytes = singleByteText(*cell.text());
                else if (type == 101 && cell.text())
                    bytes = utf8ToUtf16LE(*cell.text());
                poolReference(row, bytes);
            } else if (type == 6) {
                float f = static_cast<float>(cell.toDouble());
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                putInt(row, bits, 4);
            } else if (type == 7) {
                double d = cell.toDouble();
                uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                putInt(row, bits, 8);
            } else {
                putInt(row, static_cast<uint64_t>(cell.toInt()), width);
            }
        }
        append(out, row);
    }

    Bytes names = namesBlock();
    putInt32(out, static_cast<int64_t>(names.size()));
    append(out, names);
    putInt32(out, static_cast<int64_t>(pool.size()));
    append(out, pool);
    return out;
}

Bytes RecordSetWriter::body(const std::vector<RecordSetWriter>& sets)
{
    Bytes out;
    for (auto& set : sets)
        append(out, set.bytes());
    return out;
}
