#pragma once
// Small writers the trade-side answers share: every text in the pool column type (any length, Chinese
// characters), money with fixed decimals, whole numbers.
#include "sim/RecordSetWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace SimTextSet {

struct Field {
    const char* name;
    const char* desc;
};

// A zero is written unsigned, also what rounds to it from below ("0.00", never "-0.00").
inline std::string money(double value, int decimals = 2)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (text[0] == '-' && std::strspn(text + 1, "0.") == std::strlen(text + 1))
        return text + 1;
    return text;
}

inline std::string number(int64_t value) { return std::to_string(value); }

// A set of text columns (name, description).
inline RecordSetWriter setOf(std::initializer_list<Field> fields)
{
    RecordSetWriter set;
    for (auto& field : fields)
        set.addColumn(ColumnType::UnicodeText, field.name, field.desc);
    return set;
}

inline ValueArray cells(std::initializer_list<std::string> texts)
{
    ValueArray row;
    for (auto& text : texts)
        row.push_back(Value(text));
    return row;
}

}
