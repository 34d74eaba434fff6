/*
 * Keeps each key in at most one of two maps, plain values or shared objects, behind one instance
 * made on first use. The setters go through setValue or setObject, which clear the key from both
 * maps before storing, so the latest write wins whatever its kind. The text, array and dictionary
 * getters hand out copies, so the caller holds no pointer into the map.
 */
#include "network/KAVParamter.h"

namespace {
KAVParamter*& paramterInstance()
{
    static KAVParamter* store = nullptr;
    return store;
}
}

KAVParamter& KAVParamter::shareParamter()
{
    auto& store = paramterInstance();
    if (!store)
        store = new KAVParamter();
    return *store;
}

void KAVParamter::resetForTesting()
{
    auto& store = paramterInstance();
    if (store) {
        // Emptied in place and not deleted, so references from shareParamter() stay valid.
        store->m_values.clear();
        store->m_objects.clear();
    }
}

void KAVParamter::setString(std::optional<std::string> value, std::string_view key)
{
    setValue(value ? Value(std::move(*value)) : Value(), key);
}

void KAVParamter::setValue(Value value, std::string_view key)
{
    removeValueForKey(key);
    if (!value.isNull())
        m_values.set(key, std::move(value));
}

std::optional<std::string> KAVParamter::getStringForKey(std::string_view key) const
{
    auto text = m_values.stringForKey(key);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<ValueArray> KAVParamter::getArrayForKey(std::string_view key) const
{
    auto array = m_values.arrayForKey(key);
    return array ? std::optional<ValueArray>(*array) : std::nullopt;
}

std::optional<ValueDictionary> KAVParamter::getDictionaryForKey(std::string_view key) const
{
    auto dictionary = m_values.dictionaryForKey(key);
    return dictionary ? std::optional<ValueDictionary>(*dictionary) : std::nullopt;
}

void KAVParamter::removeValueForKey(std::string_view key)
{
    m_values.remove(key);
    if (auto it = m_objects.find(key); it != m_objects.end())
        m_objects.erase(it);
}
