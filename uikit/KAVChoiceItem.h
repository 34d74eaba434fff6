#pragma once
// One row of a choice: the title shown, the value sent to the server and any extra object.
// Read-only after creation.
#include "platform/foundation/Value.h"

#include <string>

class KAVChoiceItem {
public:
    KAVChoiceItem(std::string title, std::string value, Value userInfo)
        : m_title(std::move(title)), m_value(std::move(value)), m_userInfo(std::move(userInfo)) { }

    const std::string& title() const { return m_title; }
    const std::string& value() const { return m_value; }
    const Value& userInfo() const { return m_userInfo; }

private:
    std::string m_title;
    std::string m_value;
    Value m_userInfo;
};
