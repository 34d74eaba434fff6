#pragma once
// A list of objects with one selected index and stepping to the previous or next object. Every getter
// answers a null value when its index lies outside the list; the selected index itself is kept as set.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <vector>

class KAVSelectBox {
public:
    void addObject(const Value& object) { m_array.push_back(object); }
    // Ignored when no object has the index.
    void setObject(const Value& object, uint64_t index);
    void removeAll();
    // Keeps the selection inside the shorter list.
    void removeObjectAtIndex(uint64_t index);
    uint64_t count() const { return m_array.size(); }

    Value currentObject() const { return getObjectAtIndex(m_selectedIndex); }
    // Moves the selection to the first object.
    Value firstObject();
    // Null (selection unchanged) at the last object or on an empty list.
    Value nextObject();
    // Null (selection unchanged) at the first object.
    Value preferObject();
    // Moves the selection to the last object.
    Value lastObject();
    Value getObjectAtIndex(uint64_t index) const { return index < m_array.size() ? m_array[index] : Value(); }

    // No range check, as callers may park the selection anywhere.
    uint64_t selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(uint64_t index) { m_selectedIndex = index; }

private:
    std::vector<Value> m_array;
    uint64_t m_selectedIndex { 0 };
};
