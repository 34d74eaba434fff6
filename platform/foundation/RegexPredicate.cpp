/*
 * Compiles the pattern anew on each call, runs it once over the text with PCRE2 and folds failures
 * and mismatches into one false.
 */
#include "platform/foundation/RegexPredicate.h"

// Must come before the include: it maps the unsuffixed PCRE2 names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

bool RegexPredicate::matches(std::string_view text, std::string_view pattern)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr),
        &pcre2_code_free);
    if (!code)
        return false;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context(
        pcre2_match_context_create(nullptr), &pcre2_match_context_free);
    if (!data || !context)
        return false;
    // Bounded work and memory, whatever the pattern and text.
    pcre2_set_match_limit(context.get(), 1000000);
    pcre2_set_depth_limit(context.get(), 10000);
    // Both anchors make the match cover everything, so "a|ab" tries its second branch on "ab" and
    // succeeds.
    int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
        PCRE2_ANCHORED | PCRE2_ENDANCHORED, data.get(), context.get());
    // Negative codes cover no match, exceeded limits and text that is not valid UTF-8.
    return rc >= 0;
}
