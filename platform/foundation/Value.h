#pragma once
// One loosely typed value for settings, configuration, row dictionaries, property lists and JSON:
// null, boolean, integer, real, text, data, date, array or dictionary.
// Arrays and dictionaries are shared until written (copy on write), so copies are cheap.
// Dictionaries keep their keys in insertion order; property-list writers sort them as the platform does.
#include "platform/foundation/Bytes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class Value;
class ValueDictionary;
using ValueArray = std::vector<Value>;

// A point in time, seconds since 1970 (UTC).
struct ValueDate {
    double since1970 { 0 };
    bool operator==(const ValueDate&) const = default;
};

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, Text, Data, Date, Array, Dictionary };

    Value() = default;
    Value(std::nullptr_t) { }
    Value(bool b) : m_v(b) { }
    template<typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T i) : m_v(static_cast<int64_t>(i)) { }
    Value(double d) : m_v(d) { }
    Value(float f) : m_v(static_cast<double>(f)) { }
    Value(const char* s) : m_v(std::string(s ? s : "")) { }
    Value(const std::string& s) : m_v(s) { }
    Value(std::string&& s) : m_v(std::move(s)) { }
    Value(std::string_view s) : m_v(std::string(s)) { }
    Value(Bytes d) : m_v(std::move(d)) { }
    Value(ValueDate d) : m_v(d) { }
    Value(ValueArray a);
    Value(ValueDictionary d);

    static Value date(double since1970) { return Value(ValueDate { since1970 }); }
    static Value array() { return Value(ValueArray {}); }
    static Value dictionary();

    Type type() const { return static_cast<Type>(m_v.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isText() const { return type() == Type::Text; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Exact reads: nullptr when the value is of another type.
    const std::string* text() const { return std::get_if<std::string>(&m_v); }
    const Bytes* data() const { return std::get_if<Bytes>(&m_v); }
    const ValueDate* dateValue() const { return std::get_if<ValueDate>(&m_v); }
    const ValueArray* arrayValue() const;
    ValueArray* arrayValue();
    const ValueDictionary* dictionaryValue() const;
    ValueDictionary* dictionaryValue();

    // Loose reads, as the platform's intValue / doubleValue / boolValue answer for numbers and texts
    // (a text is read from its leading number; anything else is 0 / NO).
    int64_t toInt() const;
    double toDouble() const;
    bool toBool() const;
    // Numbers and texts as text ("12", "1.5", "1"); empty for the other types.
    std::string toString() const;

    // Dictionary lookup; a null value when this is no dictionary or the key is absent.
    const Value& operator[](std::string_view key) const;
    // Array element; a null value when this is no array or the index is out of range.
    const Value& operator[](size_t index) const;
    const Value& operator[](int index) const { return (*this)[static_cast<size_t>(index < 0 ? SIZE_MAX : index)]; }
    // Element count of an array or dictionary, length of a text or data, else 0.
    size_t size() const;

    bool operator==(const Value& other) const;
    // Equality as the platform's objects answer it (isEqual:): numbers, booleans among them, by numeric
    // value whatever their kind (5 and 5.0 are equal); arrays element by element and dictionaries key by
    // key the same way; everything else as ==.
    bool isEqual(const Value& other) const;

    static const Value& null();

private:
    using ArrayPtr = std::shared_ptr<ValueArray>;
    using DictPtr = std::shared_ptr<ValueDictionary>;
    std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, ValueDate, ArrayPtr, DictPtr> m_v;
};

// A text-keyed dictionary of values that keeps its keys in insertion order.
class ValueDictionary {
public:
    using Entry = std::pair<std::string, Value>;

    ValueDictionary() = default;
    ValueDictionary(std::initializer_list<Entry> entries);

    // nullptr when absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // A null value when absent.
    const Value& get(std::string_view key) const;
    const Value& operator[](std::string_view key) const { return get(key); }
    // Sets the value, keeping the key's place when it exists already.
    void set(std::string_view key, Value value);
    // The slot for the key, appended as null when absent.
    Value& operator[](std::string_view key);
    bool remove(std::string_view key);
    void clear();

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::vector<std::string> keys() const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Typed reads that answer an absent or mismatched key the way the settings stores do:
    // -1 for integers, -1.0 for floats, NO for booleans, nil (nullptr) for the rest.
    int64_t intForKey(std::string_view key, int64_t absent = -1) const;
    double floatForKey(std::string_view key, double absent = -1.0) const;
    bool boolForKey(std::string_view key) const;
    const std::string* stringForKey(std::string_view key) const;
    // The text under the key, or "" when it is absent or not text.
    std::string textForKey(std::string_view key) const;
    const ValueArray* arrayForKey(std::string_view key) const;
    const ValueDictionary* dictionaryForKey(std::string_view key) const;

    bool operator==(const ValueDictionary& other) const { return m_entries == other.m_entries; }

private:
    void reindexFrom(size_t position);

    std::vector<Entry> m_entries;
    std::map<std::string, size_t, std::less<>> m_index;
};
