#pragma once
// "SELF MATCHES pattern": true iff the whole text matches the regular expression. Word and digit classes
// follow Unicode as the platform's matcher does. A pattern that does not compile, or a match that runs
// past its step budget, answers false.
#include <string_view>

class RegexPredicate {
public:
    static bool matches(std::string_view text, std::string_view pattern);
};
