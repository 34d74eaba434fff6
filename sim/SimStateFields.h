#pragma once
// Reads and writes a record of the simulator's books as one array of plain values, through one list of
// its fields per record type (a function `fields(visit, record)` that hands each field to `visit`), so
// that the state file writes and reads a record the same way. Any thread.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <string>
#include <vector>

// Collects the fields of a record in order.
class SimFieldWriter {
public:
    void operator()(const std::string& text) { m_row.push_back(Value(text)); }
    void operator()(double number) { m_row.push_back(Value(number)); }
    void operator()(int64_t number) { m_row.push_back(Value(number)); }
    void operator()(int number) { m_row.push_back(Value(static_cast<int64_t>(number))); }
    void operator()(bool flag) { m_row.push_back(Value(flag)); }
    void operator()(const std::vector<int>& numbers)
    {
        ValueArray list;
        for (int number : numbers)
            list.push_back(Value(static_cast<int64_t>(number)));
        m_row.push_back(Value(std::move(list)));
    }
    ValueArray take() { return std::move(m_row); }

private:
    ValueArray m_row;
};

// Hands the values of a row back to the fields in the same order; a row that is short or of the wrong
// kinds leaves `ok()` false.
class SimFieldReader {
public:
    explicit SimFieldReader(const Value& row) : m_row(row.arrayValue()) { }
    void operator()(std::string& text)
    {
        if (const Value* value = next(); value && value->isText())
            text = *value->text();
        else
            m_ok = false;
    }
    void operator()(double& number)
    {
        if (const Value* value = next(); value && value->isNumber())
            number = value->toDouble();
        else
            m_ok = false;
    }
    void operator()(int64_t& number)
    {
        if (const Value* value = next(); value && value->isInteger())
            number = value->toInt();
        else
            m_ok = false;
    }
    void operator()(int& number)
    {
        int64_t wide = 0;
        (*this)(wide);
        number = static_cast<int>(wide);
    }
    void operator()(bool& flag)
    {
        if (const Value* value = next(); value && value->isBool())
            flag = value->toBool();
        else
            m_ok = false;
    }
    void operator()(std::vector<int>& numbers)
    {
        numbers.clear();
        const Value* value = next();
        if (!value || !value->isArray()) {
            m_ok = false;
            return;
        }
        for (size_t i = 0; i < value->size(); ++i)
            numbers.push_back(static_cast<int>((*value)[i].toInt()));
    }
    bool ok() const { return m_ok && m_row && m_index == m_row->size(); }
    // Whether the row has values left, for a field that rows written earlier do not have.
    bool more() const { return m_row && m_index < m_row->size(); }

private:
    const Value* next()
    {
        if (!m_row || m_index >= m_row->size())
            return nullptr;
        return &(*m_row)[m_index++];
    }
    const ValueArray* m_row;
    size_t m_index { 0 };
    bool m_ok { true };
};

namespace SimStateFields {

// The records of a list under one kind: an array of rows.
template <typename T, typename Fields> Value write(const std::vector<T>& records, Fields fields)
{
    ValueArray rows;
    for (const T& record : records) {
        SimFieldWriter writer;
        fields(writer, const_cast<T&>(record));
        rows.push_back(Value(writer.take()));
    }
    return Value(std::move(rows));
}

// The list back from its rows; false (the list untouched) when any row does not read.
template <typename T, typename Fields> bool read(const Value& rows, std::vector<T>& records, Fields fields)
{
    if (!rows.isArray())
        return false;
    std::vector<T> read;
    for (size_t i = 0; i < rows.size(); ++i) {
        T record {};
        SimFieldReader reader(rows[i]);
        fields(reader, record);
        if (!reader.ok())
            return false;
        read.push_back(std::move(record));
    }
    records = std::move(read);
    return true;
}

}
