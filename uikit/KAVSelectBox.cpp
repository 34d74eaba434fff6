/*
 * Edits a list of values and steps a selected index through it, answering a null value where a
 * step would leave the list.
 */
#include "uikit/KAVSelectBox.h"

void KAVSelectBox::setObject(const Value& object, uint64_t index)
{
    if (index < m_array.size())
        m_array[index] = object;
}

void KAVSelectBox::removeAll()
{
    m_array.clear();
    m_selectedIndex = 0;
}

void KAVSelectBox::removeObjectAtIndex(uint64_t index)
{
    if (index >= m_array.size())
        return;
    m_array.erase(m_array.begin() + static_cast<std::ptrdiff_t>(index));
    // With three objects and index 2 selected, a removal leaves two, so the selection drops to 1.
    if (m_selectedIndex >= m_array.size())
        m_selectedIndex = m_array.empty() ? 0 : m_array.size() - 1;
}

Value KAVSelectBox::firstObject()
{
    m_selectedIndex = 0;
    return getObjectAtIndex(0);
}

Value KAVSelectBox::nextObject()
{
    // The empty test comes first because size() - 1 on an empty list wraps to the largest unsigned
    // value.
    if (m_array.empty() || m_selectedIndex >= m_array.size() - 1)
        return Value();
    return getObjectAtIndex(++m_selectedIndex);
}

Value KAVSelectBox::preferObject()
{
    if (m_selectedIndex == 0)
        return Value();
    return getObjectAtIndex(--m_selectedIndex);
}

Value KAVSelectBox::lastObject()
{
    if (m_array.empty())
        return Value();
    m_selectedIndex = m_array.size() - 1;
    return getObjectAtIndex(m_selectedIndex);
}
