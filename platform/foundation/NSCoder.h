#pragma once
// Keyed coding: a class that keeps itself in an archive implements NSCoding and writes its fields under
// names into an NSCoder, and reads them back by the same names.
//
// Archive form (our own, a property-list tree; see NSKeyedArchiver for the file around it):
// - plain values stay as they are: numbers, booleans, texts, data, dates, arrays;
// - a dictionary stays as it is unless one of its keys begins with "$": then it is written {"$dict": d};
// - null is written {"$null": true};
// - an object is written {"$class": its classForCoder(), "$keys": {name: archive form of the value}}.
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

class NSCoder;

class NSCoding {
public:
    virtual ~NSCoding() = default;
    // The class name written into the archive and checked when reading.
    virtual std::string classForCoder() const = 0;
    virtual void encodeWithCoder(NSCoder& coder) const = 0;
    // False refuses the archive (the object is then not returned).
    virtual bool initWithCoder(const NSCoder& coder) = 0;
};

class NSCoder {
public:
    NSCoder() = default;
    explicit NSCoder(ValueDictionary keys) : m_keys(std::move(keys)) { }

    void encodeObject(const Value& value, std::string_view key) { m_keys.set(key, archivedForm(value)); }
    void encodeObject(const NSCoding& object, std::string_view key) { m_keys.set(key, archivedForm(object)); }
    template<typename T>
    void encodeObjects(const std::vector<std::shared_ptr<T>>& objects, std::string_view key)
    {
        m_keys.set(key, archivedForm(objects));
    }
    void encodeInteger(int64_t value, std::string_view key) { m_keys.set(key, value); }
    void encodeBool(bool value, std::string_view key) { m_keys.set(key, value); }
    void encodeDouble(double value, std::string_view key) { m_keys.set(key, value); }

    // Unkeyed numbers ("f" float, "d" double, "i" integer), read back in the order written; kept in the
    // coder under the reserved name "$values".
    void encodeValueOfObjCType(std::string_view type, double value);
    // The next unkeyed number; std::nullopt once they are used up.
    std::optional<double> decodeValueOfObjCType(std::string_view type) const;

    bool containsValueForKey(std::string_view key) const { return m_keys.contains(key); }
    // The plain value under the key; null when absent or when it holds objects.
    Value decodeObjectForKey(std::string_view key) const;
    // 0, NO and 0.0 when absent, as the platform answers.
    int64_t decodeIntegerForKey(std::string_view key) const { return m_keys.get(key).toInt(); }
    bool decodeBoolForKey(std::string_view key) const { return m_keys.get(key).toBool(); }
    double decodeDoubleForKey(std::string_view key) const { return m_keys.get(key).toDouble(); }
    template<typename T>
    std::shared_ptr<T> decodeObjectOfClass(std::string_view key) const { return objectFromArchivedForm<T>(m_keys.get(key)); }
    template<typename T>
    std::optional<std::vector<std::shared_ptr<T>>> decodeArrayOfObjectsOfClass(std::string_view key) const
    {
        return objectsFromArchivedForm<T>(m_keys.get(key));
    }

    // The coder's names and their archive forms.
    const ValueDictionary& encodedKeys() const { return m_keys; }

    // Conversions between values or objects and their archive form.
    static Value archivedForm(const Value& value);
    static Value archivedForm(const NSCoding& object);
    template<typename T>
    static Value archivedForm(const std::vector<std::shared_ptr<T>>& objects)
    {
        ValueArray array;
        for (auto& object : objects)
            array.push_back(object ? archivedForm(static_cast<const NSCoding&>(*object)) : archivedForm(Value()));
        return Value(std::move(array));
    }
    // std::nullopt when the form holds an object or is malformed.
    static std::optional<Value> valueFromArchivedForm(const Value& form);
    // nullptr unless the form is an object of T's class that T accepts.
    template<typename T>
    static std::shared_ptr<T> objectFromArchivedForm(const Value& form)
    {
        static_assert(std::is_base_of_v<NSCoding, T> && std::is_default_constructible_v<T>);
        const Value* keys = objectKeys(form);
        if (!keys)
            return nullptr;
        auto object = std::make_shared<T>();
        if (object->classForCoder() != *form["$class"].text() || !object->initWithCoder(NSCoder(*keys->dictionaryValue())))
            return nullptr;
        return object;
    }
    template<typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> objectsFromArchivedForm(const Value& form)
    {
        if (!form.isArray())
            return std::nullopt;
        std::vector<std::shared_ptr<T>> objects;
        for (const Value& item : *form.arrayValue()) {
            auto object = objectFromArchivedForm<T>(item);
            if (!object)
                return std::nullopt;
            objects.push_back(std::move(object));
        }
        return objects;
    }

private:
    // The "$keys" dictionary of an object form, or nullptr.
    static const Value* objectKeys(const Value& form);

    ValueDictionary m_keys;
    // Where decodeValueOfObjCType reads next.
    mutable size_t m_valueCursor { 0 };
};
