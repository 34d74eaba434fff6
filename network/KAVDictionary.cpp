/*
 * Stores pairs in two parallel lists: the key at a position belongs to the value at the same
 * position. setValue keeps them equally long by appending to both, and the two lookups search one
 * list from the front and answer from the other.
 */
#include "network/KAVDictionary.h"

#include <algorithm>

namespace {

// The first element equal to the value as the platform's objects compare (5 and 5.0 are one).
ValueArray::const_iterator findEqual(const ValueArray& list, const Value& value)
{
    return std::find_if(list.begin(), list.end(), [&](const Value& element) { return element.isEqual(value); });
}

}

void KAVDictionary::setValue(Value value, Value key)
{
    if (value.isNull() || key.isNull())
        return;
    auto found = findEqual(_keys, key);
    if (found != _keys.end()) {
        // The key keeps its place: setting b again in a, b, c changes the second value alone.
        _values[static_cast<size_t>(found - _keys.begin())] = std::move(value);
        return;
    }
    _keys.push_back(std::move(key));
    _values.push_back(std::move(value));
}

const Value* KAVDictionary::getValueForKey(const Value& key) const
{
    auto found = findEqual(_keys, key);
    return found == _keys.end() ? nullptr : &_values[static_cast<size_t>(found - _keys.begin())];
}

const Value* KAVDictionary::keyForValue(const Value& value) const
{
    auto found = findEqual(_values, value);
    return found == _values.end() ? nullptr : &_keys[static_cast<size_t>(found - _values.begin())];
}
