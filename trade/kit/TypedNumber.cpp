/*
 * Checks typed numbers as text, without converting them, so no floating-point rounding can change
 * the verdict.
 */
#include "trade/kit/TypedNumber.h"

#include <algorithm>

namespace TypedNumber {

bool isWellTyped(std::string_view text, int decimals)
{
    auto digitsOnly = [](std::string_view part) {
        // An empty part fails, which refuses ".5" and "5."; a second point ends up in the fraction
        // and fails as a non-digit.
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const size_t point = text.find('.');
    if (point == std::string_view::npos)
        return digitsOnly(text);
    if (decimals <= 0)
        return false;
    std::string_view fraction = text.substr(point + 1);
    if (!digitsOnly(text.substr(0, point)) || !digitsOnly(fraction))
        return false;
    // With two decimals allowed, "10.010" leaves "01" and passes, while "10.001" keeps three
    // digits and fails.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    return static_cast<int>(fraction.size()) <= decimals;
}

namespace {

std::optional<const char*> centsRefusal(std::string_view amount, const char* beyondCents, const char* notAboveZero)
{
    const size_t point = amount.find('.');
    // Zeros at the end count here, unlike in isWellTyped: "1.000" is refused.
    if (point != std::string_view::npos && amount.size() - point - 1 > 2)
        return beyondCents;
    // One nonzero digit proves the amount is above zero, since the form has already ruled out a
    // sign.
    if (amount.find_first_of("123456789") == std::string_view::npos)
        return notAboveZero;
    return std::nullopt;
}

}

std::optional<const char*> transferRefusal(std::string_view amount)
{
    return centsRefusal(amount, kTransferBeyondCents, kTransferNotAboveZero);
}

std::optional<const char*> repaymentRefusal(std::string_view amount)
{
    return centsRefusal(amount, kRepaymentBeyondCents, kRepaymentNotAboveZero);
}

}
