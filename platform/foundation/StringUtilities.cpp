/*
 * Byte-wise text helpers that build new strings and leave their input alone. Splitting and
 * replacing share one pattern: find the next match from `start`, copy what lies before it, jump
 * past it, and add the remainder at the end. Case changes and trimming look only at ASCII
 * characters, so the bytes of other UTF-8 characters pass through unchanged.
 */
#include "platform/foundation/StringUtilities.h"

#include "platform/foundation/TextEncoding.h"

std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator)
{
    // An empty separator would match without moving `start`, and the loop would never end.
    if (separator.empty())
        return { std::string(text) };
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest is added even when empty, so there is one part more than there are separators:
    // "a,,b," gives "a", "", "b", "".
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string componentsJoinedByString(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target, std::string_view replacement)
{
    if (target.empty())
        return std::string(text);
    std::string out;
    size_t start = 0;
    // The search goes on after the match in the source, so inserted text is not searched again:
    // replacing "aa" by "a" in "aaa" gives "aa".
    for (size_t at = text.find(target); at != std::string_view::npos; at = text.find(target, start)) {
        out.append(text.substr(start, at - start));
        out.append(replacement);
        start = at + target.size();
    }
    out.append(text.substr(start));
    return out;
}

namespace {
std::string trimmed(std::string_view text, std::string_view set)
{
    size_t first = text.find_first_not_of(set);
    // Nothing but characters of the set, or an empty text, trims to the empty string.
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(set);
    // Both ends are inclusive, hence the 1: in "  ab " they are 2 and 3, which gives 2 bytes.
    return std::string(text.substr(first, last - first + 1));
}
}

std::string stringByTrimmingWhitespace(std::string_view text) { return trimmed(text, " \t"); }
std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text) { return trimmed(text, " \t\r\n\f\v"); }

std::string uppercaseString(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lowercaseString(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<size_t> utf16LocationOfString(std::string_view text, std::string_view target)
{
    if (target.empty())
        return std::nullopt;
    size_t at = text.find(target);
    if (at == std::string_view::npos)
        return std::nullopt;
    // The match is a byte offset, so the prefix is measured again in UTF-16 units: in "éa" the "a"
    // is at byte 2 but at location 1.
    return utf16Length(text.substr(0, at));
}
