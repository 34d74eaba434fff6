#include "network/KAVDictionary.h"

#include <algorithm>

void KAVDictionary::setValue(Value value, Value key)
{
    if (value.isNull() || key.isNull())
        return;
    auto found = std::find(_keys.begin(), _keys.end(), key);
    if (found != _keys.end()) {
        _values[static_cast<size_t>(found - _keys.begin())] = std::move(value);
        return;
    }
    _keys.push_back(std::move(key));
    _values.push_back(std::move(value));
}

const Value* KAVDictionary::getValueForKey(const Value& key) const
{
    auto found = std::find(_keys.begin(), _keys.end(), key);
    return found == _keys.end() ? nullptr : &_values[static_cast<size_t>(found - _keys.begin())];
}

const Value* KAVDictionary::keyForValue(const Value& value) const
{
    auto found = std::find(_values.begin(), _values.end(), value);
    return found == _values.end() ? nullptr : &_keys[static_cast<size_t>(found - _values.begin())];
}
