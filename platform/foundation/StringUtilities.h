#pragma once
// The platform string operations the app leans on, over UTF-8 std::string: splitting and joining,
// replacing, trimming, case and searching. Positions are byte offsets unless a name says UTF-16.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// As the platform splits: "a&&b" at "&" gives {"a", "", "b"}, "" gives {""}; an empty separator gives {text}.
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);
std::string componentsJoinedByString(const std::vector<std::string>& parts, std::string_view separator);
// Every occurrence, left to right, not overlapping; an empty target changes nothing.
std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target, std::string_view replacement);
// Spaces and tabs at both ends (the platform's whitespace set, ASCII part).
std::string stringByTrimmingWhitespace(std::string_view text);
// Spaces, tabs, line breaks and the other ASCII control white space at both ends.
std::string stringByTrimmingWhitespaceAndNewlines(std::string_view text);
// ASCII letters only; other characters stay as they are.
std::string uppercaseString(std::string_view text);
std::string lowercaseString(std::string_view text);
// UTF-16 location of the first occurrence (the platform's rangeOfString: location); nullopt when absent
// or when the target is empty.
std::optional<size_t> utf16LocationOfString(std::string_view text, std::string_view target);
