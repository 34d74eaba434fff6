#include "sim/SimParameters.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/StringUtilities.h"
#include "platform/foundation/TextEncoding.h"
#include "sim/SimExchange.h"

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
        size_t end = text.find('&');
        std::string_view pair = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (pair.empty())
            continue;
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
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> SimParameters::decimal(std::string_view text)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos
        || std::count(text.begin(), text.end(), '.') > 1)
        return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::variant<double, const char*> SimParameters::centsAmount(std::string_view text, const MoneyRefusals& refusals)
{
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos || std::count(text.begin(), text.end(), '.') > 1
        || text == "." || text.size() > 16)
        return refusals.notANumber;
    const size_t point = text.find('.');
    if (point != std::string_view::npos && text.size() - point - 1 > 2)
        return refusals.beyondCents;
    const double value = std::atof(std::string(text).c_str());
    if (value <= 0)
        return refusals.notAboveZero;
    return SimExchange::fen(value);
}

std::optional<std::string> SimParameters::gbkText(std::string_view text)
{
    std::string base64(text);
    std::replace(base64.begin(), base64.end(), '|', '+');
    auto bytes = base64Decode(base64);
    if (!bytes)
        return std::nullopt;
    return gb18030ToUtf8(*bytes);
}
