#pragma once
// Helpers of the record-set tests: a builder for hand-made reply bytes and a one-line rendering of
// decoded sets that a table of cases can compare with.
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Wire {
    Bytes bytes;

    Wire& i32(int64_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
        return *this;
    }
    Wire& raw(std::initializer_list<int> values)
    {
        for (int v : values)
            bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Wire& text(std::string_view s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Wire& utf16(std::string_view utf8)
    {
        Bytes units = utf8ToUtf16LE(utf8);
        bytes.insert(bytes.end(), units.begin(), units.end());
        return *this;
    }
    // A descriptor: type code, length, offset.
    Wire& field(int64_t type, int64_t length, int64_t offset) { return i32(type).i32(length).i32(offset); }
    // A length-prefixed block.
    Wire& block(const Wire& inner) { return i32(static_cast<int64_t>(inner.bytes.size())).append(inner); }
    Wire& append(const Wire& more)
    {
        bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
        return *this;
    }
};

// "numbers" -> 12, texts -> 'abc', byte strings -> <6869>.
inline std::string renderValue(const Value& v)
{
    if (v.isText())
        return "'" + *v.text() + "'";
    if (v.isData())
        return "<" + hexEncode(*v.data()) + ">";
    return v.toString();
}

// "[info] name:type|desc,... rows=cell,cell/cell,cell" per set, sets joined by " ; ".
template<class Set>
std::string renderSets(const std::vector<std::shared_ptr<Set>>& sets)
{
    std::string out;
    for (auto& set : sets) {
        if (!out.empty())
            out += " ; ";
        out += "[" + set->RecordsetInfo() + "]";
        for (auto& field : set->fields()) {
            out += " " + field->fieldName + ":" + std::to_string(field->fieldType);
            if (!field->fieldDesc.empty())
                out += "|" + field->fieldDesc;
        }
        out += " rows=";
        for (size_t r = 0; r < set->records().size(); ++r) {
            if (r)
                out += "/";
            for (size_t c = 0; c < set->records()[r].size(); ++c)
                out += (c ? "," : "") + renderValue(set->records()[r][c]);
        }
    }
    return out;
}
