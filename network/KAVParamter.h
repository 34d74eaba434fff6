#pragma once
// The in-memory store of what a run learns: the session text, the trade accounts' session strings,
// record sets and passwords, the menu tree and the quote settings. Never saved; starts empty at every launch.
// Values live as Value; shared objects (record sets, the menu tree) through setObject / getObjectForKey.
// Main thread only.
#include "platform/foundation/Value.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KAVParamter {
public:
    static KAVParamter& shareParamter();
    // Empties the store, as at a new launch.
    static void resetForTesting();

    void setInt(int64_t value, std::string_view key) { setValue(Value(value), key); }
    void setFloat(double value, std::string_view key) { setValue(Value(value), key); }
    void setBool(bool value, std::string_view key) { setValue(Value(value), key); }
    // A nil text removes the key.
    void setString(std::optional<std::string> value, std::string_view key);
    void setArray(ValueArray value, std::string_view key) { setValue(Value(std::move(value)), key); }
    void setDictionary(ValueDictionary value, std::string_view key) { setValue(Value(std::move(value)), key); }
    // A null value removes the key.
    void setValue(Value value, std::string_view key);
    // Keeps a shared object under the key; nullptr removes the key.
    template<typename T>
    void setObject(std::shared_ptr<T> object, std::string_view key)
    {
        removeValueForKey(key);
        if (object)
            m_objects.emplace(std::string(key), std::move(object));
    }

    // -1, -1.0, NO and nil when the key is absent or holds an object.
    int64_t getIntForKey(std::string_view key) const { return m_values.intForKey(key); }
    double getFloatForKey(std::string_view key) const { return m_values.floatForKey(key); }
    bool getBoolForKey(std::string_view key) const { return m_values.boolForKey(key); }
    // The text under the key; nil when absent or not a text.
    std::optional<std::string> getStringForKey(std::string_view key) const;
    // The value under the key; null when absent or an object.
    Value getValueForKey(std::string_view key) const { return m_values.get(key); }
    std::optional<ValueArray> getArrayForKey(std::string_view key) const;
    std::optional<ValueDictionary> getDictionaryForKey(std::string_view key) const;
    // The object under the key when it is a T; nullptr otherwise.
    template<typename T>
    std::shared_ptr<T> getObjectForKey(std::string_view key) const
    {
        auto it = m_objects.find(key);
        if (it == m_objects.end())
            return nullptr;
        auto object = std::any_cast<std::shared_ptr<T>>(&it->second);
        return object ? *object : nullptr;
    }

    void removeValueForKey(std::string_view key);

private:
    KAVParamter() = default;

    ValueDictionary m_values;
    std::map<std::string, std::any, std::less<>> m_objects;
};
