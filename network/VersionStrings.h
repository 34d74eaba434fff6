#pragma once
// Comparing dotted version texts such as "4.1.2".
#include <optional>
#include <string>

// 0-4: the index of the first dot-separated part in which a's integer is greater than b's, all earlier
// parts being equal; 5 in every other case (a not newer in its first five parts, different counts of
// parts, an absent text).
int compareVersionStrings(const std::optional<std::string>& a, const std::optional<std::string>& b);
