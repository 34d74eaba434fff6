/*
 * Keeps rows in the order added and looks them up through itemAt, whose null outside the list
 * becomes an empty answer.
 */
#include "uikit/KAVChoice.h"

void KAVChoice::setItemWithTitle(const std::string& title, const std::string& value, const Value& userinfo)
{
    m_buffer.push_back(std::make_shared<KAVChoiceItem>(title, value, userinfo));
    // The test is for the marker, not for an empty list, so rows added after clear() leave earlier
    // indices alone: index 3 answers again once four rows are in.
    if (m_curIndex == NSNotFound)
        m_curIndex = 0;
    if (m_selectedIndex == NSNotFound)
        m_selectedIndex = 0;
}

bool KAVChoice::moveToIndex(uint64_t index)
{
    if (index >= count())
        return false;
    m_curIndex = index;
    return true;
}

void KAVChoice::selectIndex(uint64_t index)
{
    if (index < count())
        m_selectedIndex = index;
}

std::string KAVChoice::titleAt(uint64_t index) const
{
    auto* item = itemAt(index);
    return item ? item->title() : std::string();
}

std::string KAVChoice::valueAt(uint64_t index) const
{
    auto* item = itemAt(index);
    return item ? item->value() : std::string();
}

Value KAVChoice::userInfoAt(uint64_t index) const
{
    auto* item = itemAt(index);
    return item ? item->userInfo() : Value();
}
