#pragma once
// The rows of a picker with two indices: the row the user is on (current) and the row that was
// confirmed (selected). The first row added becomes both. Clearing keeps the indices; a getter whose
// index lies outside the list answers "" (or a null value) instead of reading past it.
#include "uikit/KAVChoiceItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class KAVChoice {
public:
    // The platform's not-found marker, the value "none" of both indices.
    static constexpr uint64_t NSNotFound = 0x7fffffffffffffffULL;

    void setItemWithTitle(const std::string& title, const std::string& value, const Value& userinfo);
    uint64_t count() const { return m_buffer.size(); }
    void clear() { m_buffer.clear(); }

    // Answers false and changes nothing when the index is not below the count.
    bool moveToIndex(uint64_t index);
    uint64_t currentIndex() const { return m_curIndex; }
    std::string currentTitle() const { return titleAt(m_curIndex); }
    std::string currentValue() const { return valueAt(m_curIndex); }
    Value currentUserInfo() const { return userInfoAt(m_curIndex); }
    bool currentSelected() const { return m_curIndex == m_selectedIndex; }

    // Ignored when the index is not below the count.
    void selectIndex(uint64_t index);
    uint64_t selectedIndex() const { return m_selectedIndex; }
    std::string selectedTitle() const { return titleAt(m_selectedIndex); }
    std::string selectedValue() const { return valueAt(m_selectedIndex); }
    Value selectedUserInfo() const { return userInfoAt(m_selectedIndex); }

private:
    const KAVChoiceItem* itemAt(uint64_t index) const { return index < m_buffer.size() ? m_buffer[index].get() : nullptr; }
    std::string titleAt(uint64_t index) const;
    std::string valueAt(uint64_t index) const;
    Value userInfoAt(uint64_t index) const;

    std::vector<std::shared_ptr<KAVChoiceItem>> m_buffer;
    uint64_t m_curIndex { NSNotFound };
    uint64_t m_selectedIndex { NSNotFound };
};
