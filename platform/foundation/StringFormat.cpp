/*
 * Scans the format once, copying plain text and rebuilding each directive from its parsed flags,
 * width and precision. Arguments are drawn strictly left to right through `take`, including those
 * used up by "*". Numbers go through snprintf with a length modifier chosen here to fit the C type
 * passed, while texts are cut and padded by hand. This keeps the caller's format from ever
 * deciding how an argument is read from memory.
 */
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The text "%@" shows for a value: numbers and texts as themselves, "(null)" for nothing.
std::string describe(const Value& v)
{
    // A value that is neither null, number nor text falls through to the empty string.
    if (v.isNull())
        return "(null)";
    if (v.isNumber() || v.isText())
        return v.toString();
    return {};
}

// `format` must hold exactly one conversion that fits T, which formatNumber() ensures. snprintf
// answers the full length even when it had to cut, so a longer result is written again into a
// buffer of exactly that size plus the ending zero: 255 bytes still fit the first one, 256 do not.
template<typename T>
std::string cFormat(const std::string& format, T argument)
{
    char buffer[256];
    int n = std::snprintf(buffer, sizeof buffer, format.c_str(), argument);
    if (n < 0)
        return {};
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), format.c_str(), argument);
    return std::string(big.data(), static_cast<size_t>(n));
}

std::string formatNumber(const std::string& directive, const FormatArgument* argument, char conversion)
{
    const Value& v = argument ? argument->value() : Value::null();
    switch (conversion) {
    case 'd':
    case 'i':
        // The integer is passed as long long, so the modifier must be "ll": "%02d" arrives as
        // "%02" and becomes "%02lld", which shows 5 as "05".
        return cFormat(directive + "lld", static_cast<long long>(v.toInt()));
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        // The value is shown as 64 bits without sign, so -1 under "%x" gives sixteen f digits.
        return cFormat(directive + "ll" + conversion, static_cast<unsigned long long>(v.toInt()));
    case 'c':
        return cFormat(directive + "c", static_cast<int>(static_cast<unsigned char>(v.toInt())));
    default: // f F e E g G a A
        return cFormat(directive + conversion, v.toDouble());
    }
}

// Pads a text to the field width (counted in bytes, as the platform's "%10s").
std::string padded(std::string text, int width, bool left)
{
    if (width > 0 && text.size() < static_cast<size_t>(width)) {
        std::string pad(static_cast<size_t>(width) - text.size(), ' ');
        text = left ? text + pad : pad + text;
    }
    return text;
}

}

std::string formatWithArguments(std::string_view format, std::initializer_list<FormatArgument> arguments)
{
    std::string out;
    out.reserve(format.size() + 16);
    auto next = arguments.begin();
    // Once the arguments run out this gives null each time and does not move further.
    auto take = [&]() -> const FormatArgument* { return next == arguments.end() ? nullptr : &*next++; };
    // Caps width and precision, which bounds the padding and keeps the digit loop below from
    // overflowing: at most 4096 * 10 + 9.
    constexpr int kMaxField = 4096;

    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Remembers the percent sign so that an unfinished or unknown directive can be copied as
        // written.
        size_t start = i++;
        std::string directive = "%";
        bool left = false;
        while (i < format.size() && std::string_view("-+ 0#'").find(format[i]) != std::string_view::npos) {
            if (format[i] == '-')
                left = true;
            // The apostrophe is accepted but not passed on to snprintf.
            if (format[i] != '\'')
                directive += format[i];
            ++i;
        }
        int width = -1, precision = -1;
        // Reads digits or takes an argument for "*"; with neither, `target` keeps its value, so a
        // width of -1 still means none was given.
        auto readNumber = [&](int& target) {
            if (i < format.size() && format[i] == '*') {
                auto a = take();
                int64_t n = a ? a->value().toInt() : 0;
                // As in C, a negative "*" width means left alignment: -8 becomes width 8 with the
                // minus flag.
                if (n < 0 && &target == &width)
                    left = true;
                target = static_cast<int>(std::min<int64_t>(n < 0 ? -n : n, kMaxField));
                ++i;
                return;
            }
            int value = 0;
            bool any = false;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                value = std::min(value * 10 + (format[i] - '0'), kMaxField);
                any = true;
                ++i;
            }
            if (any)
                target = value;
        };
        readNumber(width);
        // Only a "*" width can set `left` without the flag being in the directive yet; it must be
        // added before the digits of the width.
        if (left && directive.find('-') == std::string::npos)
            directive += '-';
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A dot without digits means precision 0, so "%.f" shows no decimals.
            precision = 0;
            readNumber(precision);
            precision = std::min(std::max(precision, 0), kMaxField);
        }
        while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos)
            ++i;
        // The format ended inside a directive: the last "%" of "50%" is kept as plain text.
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        if (width >= 0)
            directive += std::to_string(width);
        if (precision >= 0)
            directive += "." + std::to_string(precision);
        char conversion = format[i];
        switch (conversion) {
        case '%':
            out += '%';
            break;
        case '@':
        case 's': {
            auto a = take();
            std::string text = a ? describe(a->value()) : std::string("(null)");
            // The cut comes before the padding, so "%5.3s" with "abcdef" gives two spaces and
            // "abc".
            if (precision >= 0 && text.size() > static_cast<size_t>(precision))
                text.resize(static_cast<size_t>(precision));
            out += padded(std::move(text), width, left);
            break;
        }
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A':
            out += formatNumber(directive, take(), conversion);
            break;
        default:
            // Unknown conversion: keep the text as written.
            out.append(format.substr(start, i - start + 1));
            break;
        }
    }
    return out;
}
