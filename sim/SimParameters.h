#pragma once
// The name=value pairs of a request body as the broker server reads them: split on "&", each pair at
// its first "=", no percent-decoding ("+" stays "+"), names matched whatever their letter case, and
// repeated names kept in order.
#include <cstdint>
#include <limits>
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
    // Nothing when it is anything else or has more digits than a double keeps exactly (15, leading zeros
    // aside), so no figure is taken as another; it never throws, since the text is the client's.
    static std::optional<double> decimal(std::string_view text);
    // A sum of money (or of shares kept to the cent) as a form sends it, in whole cents: digits, then
    // optionally a point and one or two digits, at most `most` cents; else the refusal, in the words of the
    // function that asks. Every amount a request carries is read here, so each is kept to the cent as sent
    // or refused, never rounded into another figure. A zero is refused where `notAboveZero` names why.
    static constexpr const char* kAmountBeyondLimit = "金额超出上限";
    struct MoneyRefusals {
        const char* notANumber;
        const char* beyondCents;
        const char* notAboveZero; // nullptr: zero is a sum too
        const char* beyondLimit { kAmountBeyondLimit };
    };
    // The most a book that keeps yuan in doubles takes: 13 whole digits, where a double still holds every
    // cent of a sum and of a few such sums added.
    static constexpr int64_t kMostCents = 999'999'999'999'999;
    // The most a book that keeps the amount as whole cents (or as their text) takes.
    static constexpr int64_t kMostWholeCents = std::numeric_limits<int64_t>::max();
    static std::variant<int64_t, const char*> centsAmount(std::string_view text, const MoneyRefusals& refusals, int64_t most = kMostCents);
    // The same for a book that keeps yuan in doubles: the cents as yuan, at most kMostCents.
    static std::variant<double, const char*> yuanAmount(std::string_view text, const MoneyRefusals& refusals);
    // Whole cents as the lists write money: "1234.50", "-0.05".
    static std::string centsText(int64_t cents);
    // Chinese text as the client sends it (Base64 of its GB 18030 bytes, "|" for "+"), read back; nothing
    // when it is no such text.
    static std::optional<std::string> gbkText(std::string_view text);

    const std::vector<Pair>& pairs() const { return m_pairs; }
    bool empty() const { return m_pairs.empty(); }
    size_t size() const { return m_pairs.size(); }

private:
    std::vector<Pair> m_pairs;
};
