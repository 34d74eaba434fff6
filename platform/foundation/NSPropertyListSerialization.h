#pragma once
// Property lists (XML and binary, through libplist) to and from Value. Dictionary keys are written sorted,
// as the platform writes them; null has no property-list form, so a tree holding one is not written.
// Reading outside bytes never reads past them: anything that is not a property list answers std::nullopt.
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

class NSPropertyListSerialization {
public:
    enum class Format { XML, Binary };

    static std::optional<Value> propertyListWithData(const uint8_t* bytes, size_t size);
    static std::optional<Value> propertyListWithData(const Bytes& data) { return propertyListWithData(data.data(), data.size()); }
    static std::optional<Bytes> dataWithPropertyList(const Value& value, Format format);

    static std::optional<Value> propertyListWithContentsOfFile(const std::string& path);
    // The file's top-level dictionary; nothing when the file holds no property list or another kind of value.
    static std::optional<ValueDictionary> dictionaryWithContentsOfFile(const std::string& path);
    // Written atomically; false when the value has no property-list form or the file cannot be written.
    static bool writePropertyList(const Value& value, const std::string& path, Format format = Format::XML);

    // True when the value can be written: no null anywhere, dates within the format's range, not too deep.
    static bool propertyList(const Value& value, int depth = 0);

    // Deeper trees are refused both ways, so outside input cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;
};
