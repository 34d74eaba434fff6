#pragma once
// Reads what NSKeyedArchiver wrote. Anything else (other bytes, another archiver, a wrong class) answers
// std::nullopt or nullptr; outside bytes never crash it.
#include "platform/foundation/NSCoder.h"

#include <optional>
#include <string>

class NSKeyedUnarchiver {
public:
    static std::optional<Value> unarchiveObjectWithData(const Bytes& data);
    static std::optional<Value> unarchiveObjectWithFile(const std::string& path);
    template<typename T>
    static std::shared_ptr<T> unarchivedObjectOfClass(const Bytes& data)
    {
        auto form = topForm(data);
        return form ? NSCoder::objectFromArchivedForm<T>(*form) : nullptr;
    }
    template<typename T>
    static std::optional<std::vector<std::shared_ptr<T>>> unarchivedArrayOfObjectsOfClass(const Bytes& data)
    {
        auto form = topForm(data);
        return form ? NSCoder::objectsFromArchivedForm<T>(*form) : std::nullopt;
    }

    // The archive form of the root, when the data is one of our archives.
    static std::optional<Value> topForm(const Bytes& data);
};
