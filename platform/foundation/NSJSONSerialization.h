#pragma once
// JSON (through nlohmann-json) to and from Value. Objects keep their key order; numbers without a fraction
// that fit 64 bits become integers, all others reals. Outside text that is not JSON answers std::nullopt.
#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

class NSJSONSerialization {
public:
    static std::optional<Value> JSONObjectWithData(std::string_view text);
    static std::optional<Value> JSONObjectWithData(const Bytes& data)
    {
        return JSONObjectWithData(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    // std::nullopt when the value holds data, a date, or a number that is not finite.
    static std::optional<std::string> stringWithJSONObject(const Value& value, bool pretty = false);
    static std::optional<Bytes> dataWithJSONObject(const Value& value, bool pretty = false);

    // Deeper nesting is refused, so outside input cannot exhaust the stack.
    static constexpr int kMaxDepth = 256;
};
