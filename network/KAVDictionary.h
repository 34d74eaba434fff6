#pragma once
// A dictionary that keeps its keys in the order they were first set. Keys and values compare by value.
#include "platform/foundation/Value.h"

class KAVDictionary {
public:
    KAVDictionary() = default;

    // Replaces the value of a present key in place, else appends; a null key or value changes nothing.
    void setValue(Value value, Value key);
    // nullptr when the key is absent.
    const Value* getValueForKey(const Value& key) const;
    // The key of the first value equal to the given one; nullptr when none.
    const Value* keyForValue(const Value& value) const;
    const ValueArray& allKeys() const { return _keys; }
    const ValueArray& allValues() const { return _values; }

private:
    ValueArray _keys;
    ValueArray _values;
};
