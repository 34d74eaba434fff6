#pragma once
// The name=value pairs of a request body as the broker server reads them: split on "&", each pair at
// its first "=", no percent-decoding ("+" stays "+"), names matched whatever their letter case, and
// repeated names kept in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class SimParameters {
public:
    using Pair = std::pair<std::string, std::string>;

    SimParameters() = default;
    // Empty pairs ("&&", a trailing "&") are skipped; a pair without "=" is a name with an empty value.
    static SimParameters parse(std::string_view text);

    void append(std::string name, std::string value) { m_pairs.emplace_back(std::move(name), std::move(value)); }
    void append(const SimParameters& other);

    // The first value under the name, whatever its letter case.
    std::optional<std::string> value(std::string_view name) const;
    std::string valueOr(std::string_view name, std::string fallback = {}) const;
    // Every value under the name, in body order.
    std::vector<std::string> values(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }
    // A value read as a whole decimal number: nothing when empty, not all digits (a leading "-" aside) or
    // out of range.
    static std::optional<int64_t> wholeNumber(std::string_view text);
    // A value read as a plain decimal as the forms send it: digits with at most one point, zero allowed.
    // Nothing when it is anything else or too long for a double; it never throws, since the text is the
    // client's.
    static std::optional<double> decimal(std::string_view text);
    // A sum of money as a form sends it, moved in whole cents above zero: digits with at most one point
    // and two decimals, read to the fen; else the refusal, in the words of the function that asks.
    struct MoneyRefusals {
        const char* notANumber;
        const char* beyondCents;
        const char* notAboveZero;
    };
    static std::variant<double, const char*> centsAmount(std::string_view text, const MoneyRefusals& refusals);
    // Chinese text as the client sends it (Base64 of its GB 18030 bytes, "|" for "+"), read back; nothing
    // when it is no such text.
    static std::optional<std::string> gbkText(std::string_view text);

    const std::vector<Pair>& pairs() const { return m_pairs; }
    bool empty() const { return m_pairs.empty(); }
    size_t size() const { return m_pairs.size(); }

private:
    std::vector<Pair> m_pairs;
};
