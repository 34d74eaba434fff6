/*
 * Splits a form body into name=value pairs, looks them up by name, and turns single values into
 * numbers, sums of money or Chinese text. The lookups scan the pairs from the front, so body order
 * decides which of several equal names wins. The converters keep no state: each takes the text a
 * lookup gave and reports unreadable input through its return value, as an empty optional or as
 * one of the caller's refusal texts.
 */
#include "sim/SimParameters.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"

#include <algorithm>

#include <charconv>
#include <cstdlib>

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && lowercaseString(a) == lowercaseString(b);
}

}

SimParameters SimParameters::parse(std::string_view text)
{
    SimParameters result;
    while (!text.empty()) {
        // Without a further "&" the pair is the whole rest, and the text is then emptied, which
        // ends the loop.
        size_t end = text.find('&');
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (pair.empty())
            continue;
        // "a=b=c" gives the name "a" and the value "b=c", so Base64 padding at the end of a value
        // survives.
        size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            result.append(std::string(pair), {});
        else
            result.append(std::string(pair.substr(0, equals)), std::string(pair.substr(equals + 1)));
    }
    return result;
}

void SimParameters::append(const SimParameters& other)
{
    m_pairs.insert(m_pairs.end(), other.m_pairs.begin(), other.m_pairs.end());
}

std::optional<std::string> SimParameters::value(std::string_view name) const
{
    for (const auto& [n, v] : m_pairs) {
        if (sameName(n, name))
            return v;
    }
    return std::nullopt;
}

std::string SimParameters::valueOr(std::string_view name, std::string fallback) const
{
    auto found = value(name);
    return found ? *found : std::move(fallback);
}

std::vector<std::string> SimParameters::values(std::string_view name) const
{
    std::vector<std::string> found;
    for (const auto& [n, v] : m_pairs) {
        if (sameName(n, name))
            found.push_back(v);
    }
    return found;
}

std::optional<int64_t> SimParameters::wholeNumber(std::string_view text)
{
    int64_t value = 0;
    // from_chars stops at the first character it can't use, so "12a" is caught only by comparing
    // the end; a figure out of range is caught by the error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> SimParameters::decimal(std::string_view text)
{
    // Checked before from_chars, which would also take "-1", "inf" or "nan". A lone "." passes
    // here and is refused by from_chars below.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos
        || std::count(text.begin(), text.end(), '.') > 1)
        return std::nullopt;
    // A double keeps 15 significant digits exactly; a longer figure would be read as another.
    const size_t first = text.find_first_not_of("0.");
    // Counted from the first digit that isn't zero: "0.00120" has three such digits, and a text of
    // zeros skips the check.
    if (first != std::string_view::npos && std::count_if(text.begin() + first, text.end(), [](char c) { return c != '.'; }) > 15)
        return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::variant<int64_t, const char*> SimParameters::centsAmount(std::string_view text, const MoneyRefusals& refusals, int64_t most)
{
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    auto digits = [](std::string_view part) { return part.find_first_not_of("0123456789") == std::string_view::npos; };
    // Both sides of a point need digits, so ".5" and "5." are refused. A second point falls into
    // the decimals and fails as a non-digit, and a sign fails in the whole part.
    if (whole.empty() || !digits(whole) || !digits(decimals) || (point != std::string_view::npos && decimals.empty()))
        return refusals.notANumber;
    if (decimals.size() > 2)
        return refusals.beyondCents;
    // Counted in whole cents, stopping as soon as the sum passes the most the book keeps.
    int64_t cents = 0;
    for (char c : whole) {
        // Tested before multiplying, so nothing overflows even when `most` is the largest int64_t.
        // With 999 as the most, 99 followed by 9 still passes, since (999 - 9) / 10 is 99.
        if (cents > (most - (c - '0')) / 10)
            return refusals.beyondLimit;
        cents = cents * 10 + (c - '0');
    }
    // A single decimal counts tens of cents: "12.5" has the fraction 50 and becomes 1250 cents.
    const int64_t fraction = decimals.empty() ? 0 : (decimals[0] - '0') * 10 + (decimals.size() > 1 ? decimals[1] - '0' : 0);
    if (cents > (most - fraction) / 100)
        return refusals.beyondLimit;
    cents = cents * 100 + fraction;
    if (cents == 0 && refusals.notAboveZero)
        return refusals.notAboveZero;
    return cents;
}

std::variant<double, const char*> SimParameters::yuanAmount(std::string_view text, const MoneyRefusals& refusals)
{
    auto cents = centsAmount(text, refusals);
    if (auto* refused = std::get_if<const char*>(&cents))
        return *refused;
    // The default limit stays below 2^53, so the cents convert to double exactly and only the
    // division rounds.
    return static_cast<double>(std::get<int64_t>(cents)) / 100;
}

std::string SimParameters::centsText(int64_t cents)
{
    // Unsigned, so that the most negative sum has its digits too.
    const uint64_t size = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    // A part below ten needs its leading zero: -5 cents gives size 5 and part 5, written "-0.05".
    const uint64_t part = size % 100;
    return (cents < 0 ? "-" : "") + std::to_string(size / 100) + (part < 10 ? ".0" : ".") + std::to_string(part);
}

std::optional<std::string> SimParameters::gbkText(std::string_view text)
{
    std::string base64(text);
    // Must happen before decoding, as "|" is no Base64 character.
    std::replace(base64.begin(), base64.end(), '|', '+');
    auto bytes = base64Decode(base64);
    if (!bytes)
        return std::nullopt;
    return gb18030ToUtf8(*bytes);
}
