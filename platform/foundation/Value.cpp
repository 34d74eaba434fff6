/*
 * Holds one value of varying type and an insertion-ordered dictionary of such values. Arrays and
 * dictionaries sit behind shared pointers: const accessors read the shared container, while the
 * non-const ones first give the value its own copy, so writes must go through them. Loose reads
 * answer zero, empty or the shared null value instead of failing. The dictionary pairs a vector of
 * entries with an index from key to position, and changes must keep the two in step. type() is the
 * variant's index, so Type and the variant's alternatives must keep the same order.
 */
#include "platform/foundation/Value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

Value::Value(ValueArray a) : m_v(std::make_shared<ValueArray>(std::move(a))) { }
Value::Value(ValueDictionary d) : m_v(std::make_shared<ValueDictionary>(std::move(d))) { }

Value Value::dictionary() { return Value(ValueDictionary {}); }

const Value& Value::null()
{
    // Lives until the program ends, so lookups that miss can answer a reference to it.
    static const Value nullValue;
    return nullValue;
}

const ValueArray* Value::arrayValue() const
{
    auto p = std::get_if<ArrayPtr>(&m_v);
    return p ? p->get() : nullptr;
}

ValueArray* Value::arrayValue()
{
    auto p = std::get_if<ArrayPtr>(&m_v);
    if (!p)
        return nullptr;
    // Detaches from other holders before a write; nested containers stay shared until they are
    // written themselves. Ask for the pointer again after copying the value: one kept from before
    // the copy writes into the container both now share.
    if (p->use_count() > 1)
        *p = std::make_shared<ValueArray>(**p);
    return p->get();
}

const ValueDictionary* Value::dictionaryValue() const
{
    auto p = std::get_if<DictPtr>(&m_v);
    return p ? p->get() : nullptr;
}

ValueDictionary* Value::dictionaryValue()
{
    auto p = std::get_if<DictPtr>(&m_v);
    if (!p)
        return nullptr;
    if (p->use_count() > 1)
        *p = std::make_shared<ValueDictionary>(**p);
    return p->get();
}

namespace {

// The leading integer of a text, as the platform reads it: spaces, a sign, digits; saturating.
int64_t leadingInteger(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int64_t value = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        int digit = s[i] - '0';
        // Tested before multiplying, so the sum cannot overflow. At 922337203685477580 a digit 7
        // still fits and gives INT64_MAX, while an 8 saturates; with a minus sign that yields
        // INT64_MIN, the exact value of that text.
        if (value > (INT64_MAX - digit) / 10)
            return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double leadingReal(const std::string& s)
{
    const char* begin = s.c_str();
    char* end = nullptr;
    // Trailing text is ignored, so "1.5kg" is 1.5. strtod also accepts exponents, hex, "inf" and
    // "nan", and its decimal point follows the C locale.
    double d = std::strtod(begin, &end);
    return end == begin ? 0.0 : d;
}

bool leadingBool(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Leading zeros decide nothing: "007" is true by its 7, but "0.5" stops at the point and is
    // false.
    while (i < s.size() && s[i] == '0')
        ++i;
    if (i >= s.size())
        return false;
    char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}

int64_t Value::toInt() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_v) ? 1 : 0;
    case Type::Integer: return std::get<int64_t>(m_v);
    case Type::Real: {
        double d = std::get<double>(m_v);
        if (std::isnan(d))
            return 0;
        // Casting a double outside the int64_t range is undefined, so values from 9.2e18, a little
        // below 2^63, saturate. Smaller ones drop their fraction: -2.9 gives -2.
        if (d >= 9.2e18)
            return INT64_MAX;
        if (d <= -9.2e18)
            return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    case Type::Text: return leadingInteger(std::get<std::string>(m_v));
    default: return 0;
    }
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_v) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<int64_t>(m_v));
    case Type::Real: return std::get<double>(m_v);
    case Type::Text: return leadingReal(std::get<std::string>(m_v));
    case Type::Date: return std::get<ValueDate>(m_v).since1970;
    default: return 0.0;
    }
}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_v);
    case Type::Integer: return std::get<int64_t>(m_v) != 0;
    case Type::Real: return std::get<double>(m_v) != 0.0;
    case Type::Text: return leadingBool(std::get<std::string>(m_v));
    default: return false;
    }
}

std::string Value::toString() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(m_v) ? "1" : "0";
    case Type::Integer: return std::to_string(std::get<int64_t>(m_v));
    case Type::Real: {
        char buffer[64];
        // Fifteen significant digits print 0.1 as "0.1" and 1.0 as "1", but 1e15 as "1e+15"; a
        // real that needs more digits is rounded.
        std::snprintf(buffer, sizeof buffer, "%.15g", std::get<double>(m_v));
        return buffer;
    }
    case Type::Text: return std::get<std::string>(m_v);
    default: return {};
    }
}

const Value& Value::operator[](std::string_view key) const
{
    auto d = dictionaryValue();
    return d ? d->get(key) : null();
}

const Value& Value::operator[](size_t index) const
{
    auto a = arrayValue();
    return a && index < a->size() ? (*a)[index] : null();
}

size_t Value::size() const
{
    switch (type()) {
    case Type::Array: return arrayValue()->size();
    case Type::Dictionary: return dictionaryValue()->size();
    case Type::Text: return text()->size();
    case Type::Data: return data()->size();
    default: return 0;
    }
}

bool Value::operator==(const Value& other) const
{
    if (type() != other.type())
        return false;
    // Containers are compared by content, as comparing the variants would compare the shared
    // pointers. Kinds must match (5 is not 5.0), and dictionaries must also agree in key order.
    switch (type()) {
    case Type::Array: return *arrayValue() == *other.arrayValue();
    case Type::Dictionary: return *dictionaryValue() == *other.dictionaryValue();
    default: return m_v == other.m_v;
    }
}

namespace {

// Exact comparison of an integer with a real: equal only when the real is that very whole number.
bool integerEqualsReal(int64_t i, double d)
{
    // 2^63 is exact as a double and INT64_MAX is not; the range test keeps the cast defined and
    // rejects NaN. Turning the integer into a double instead would make 9007199254740993 equal to
    // 9007199254740992.0.
    constexpr double limit = 9223372036854775808.0; // 2^63
    return d >= -limit && d < limit && std::trunc(d) == d && static_cast<int64_t>(d) == i;
}

}

bool Value::isEqual(const Value& other) const
{
    if (isNumber() && other.isNumber()) {
        bool real = isReal(), otherReal = other.isReal();
        if (real && otherReal)
            return toDouble() == other.toDouble();
        if (real)
            return integerEqualsReal(other.toInt(), toDouble());
        if (otherReal)
            return integerEqualsReal(toInt(), other.toDouble());
        return toInt() == other.toInt();
    }
    if (type() != other.type())
        return false;
    if (auto array = arrayValue()) {
        const ValueArray& others = *other.arrayValue();
        if (array->size() != others.size())
            return false;
        for (size_t i = 0; i < array->size(); ++i) {
            if (!(*array)[i].isEqual(others[i]))
                return false;
        }
        return true;
    }
    if (auto dictionary = dictionaryValue()) {
        const ValueDictionary& others = *other.dictionaryValue();
        if (dictionary->size() != others.size())
            return false;
        // Keys are unique and the sizes match, so looking up in one direction is enough; order
        // does not matter here, unlike in ==.
        for (auto& [key, value] : *dictionary) {
            const Value* match = others.find(key);
            if (!match || !value.isEqual(*match))
                return false;
        }
        return true;
    }
    return *this == other;
}

ValueDictionary::ValueDictionary(std::initializer_list<Entry> entries)
{
    // A repeated key keeps its first place and takes the last value.
    for (auto& e : entries)
        set(e.first, e.second);
}

const Value* ValueDictionary::find(std::string_view key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

Value* ValueDictionary::find(std::string_view key)
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

const Value& ValueDictionary::get(std::string_view key) const
{
    auto v = find(key);
    return v ? *v : Value::null();
}

void ValueDictionary::set(std::string_view key, Value value)
{
    if (auto v = find(key)) {
        *v = std::move(value);
        return;
    }
    m_index.emplace(std::string(key), m_entries.size());
    m_entries.emplace_back(std::string(key), std::move(value));
}

Value& ValueDictionary::operator[](std::string_view key)
{
    if (auto v = find(key))
        return *v;
    set(key, Value());
    // set has just appended the key, so the last entry is the slot. The reference holds until
    // entries are added or removed, which can move the vector's contents.
    return m_entries.back().second;
}

bool ValueDictionary::remove(std::string_view key)
{
    auto it = m_index.find(key);
    if (it == m_index.end())
        return false;
    // Read before the index entry is erased. Removing "b" from a, b, c moves c from 2 to 1, so
    // positions from here on are renumbered.
    size_t position = it->second;
    m_index.erase(it);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    reindexFrom(position);
    return true;
}

void ValueDictionary::clear()
{
    m_entries.clear();
    m_index.clear();
}

std::vector<std::string> ValueDictionary::keys() const
{
    std::vector<std::string> result;
    result.reserve(m_entries.size());
    for (auto& e : m_entries)
        result.push_back(e.first);
    return result;
}

void ValueDictionary::reindexFrom(size_t position)
{
    // Each entry from `position` on must already have its key in the index; the lookup is not
    // checked.
    for (size_t i = position; i < m_entries.size(); ++i)
        m_index.find(m_entries[i].first)->second = i;
}

int64_t ValueDictionary::intForKey(std::string_view key, int64_t absent) const
{
    auto v = find(key);
    // `absent` is for a missing or null entry; one of another type is read loosely, so "abc" or an
    // array gives 0.
    return v && !v->isNull() ? v->toInt() : absent;
}

double ValueDictionary::floatForKey(std::string_view key, double absent) const
{
    auto v = find(key);
    return v && !v->isNull() ? v->toDouble() : absent;
}

bool ValueDictionary::boolForKey(std::string_view key) const
{
    auto v = find(key);
    return v && v->toBool();
}

const std::string* ValueDictionary::stringForKey(std::string_view key) const
{
    auto v = find(key);
    return v ? v->text() : nullptr;
}

std::string ValueDictionary::textForKey(std::string_view key) const
{
    auto text = stringForKey(key);
    return text ? *text : std::string();
}

const ValueArray* ValueDictionary::arrayForKey(std::string_view key) const
{
    auto v = find(key);
    // v is const, so this read does not copy a shared container.
    return v ? v->arrayValue() : nullptr;
}

const ValueDictionary* ValueDictionary::dictionaryForKey(std::string_view key) const
{
    auto v = find(key);
    return v ? v->dictionaryValue() : nullptr;
}
