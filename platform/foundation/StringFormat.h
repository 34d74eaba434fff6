#pragma once
// printf-style formatting as the platform's stringWithFormat:, type safe: every argument is captured with its
// type, so "%@" takes texts and values, the integer conversions ("%d", "%ld", "%zd", "%02d", "%x") take any
// integer, "%f"/"%.2f" any number. A missing argument formats as empty (or 0); length modifiers are accepted
// and ignored because the argument already knows its width.
#include "platform/foundation/Value.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

class FormatArgument {
public:
    template<typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    FormatArgument(T i) : m_value(static_cast<int64_t>(i)) { }
    FormatArgument(bool b) : m_value(b) { }
    FormatArgument(double d) : m_value(d) { }
    FormatArgument(float f) : m_value(static_cast<double>(f)) { }
    FormatArgument(const char* s) : m_value(s) { }
    FormatArgument(const std::string& s) : m_value(s) { }
    FormatArgument(std::string_view s) : m_value(s) { }
    FormatArgument(const Value& v) : m_value(v) { }

    const Value& value() const { return m_value; }

private:
    Value m_value;
};

std::string formatWithArguments(std::string_view format, std::initializer_list<FormatArgument> arguments);

template<typename... Args>
std::string stringWithFormat(std::string_view format, const Args&... args)
{
    return formatWithArguments(format, { FormatArgument(args)... });
}
