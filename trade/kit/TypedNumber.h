#pragma once
// The one check a typed price, quantity or amount passes before any order form asks for confirmation, so
// that what the confirmation shows is what the server records: digits, at most one point with digits on
// both sides, and no more digits after the point than the instrument carries (zeros at the end aside:
// "10.010" is a price of two decimals, as the steppers write three). A whole number (no decimals, a
// quantity) takes no point at all. Nothing else, no sign, blank, second point or separator, passes.
#include <optional>
#include <string_view>

namespace TypedNumber {

inline constexpr const char* kWrongPrice = "价格输入错误";
inline constexpr const char* kWrongQuantity = "数量输入错误";
// Fund amounts (yuan) and fund shares carry two decimals.
inline constexpr int kFundDecimals = 2;

// Whether the text is such a number with at most `decimals` digits after the point (0: a whole number).
bool isWellTyped(std::string_view text, int decimals);

// Money moved between accounts (bank–securities and fund-account transfers) moves in whole cents above
// zero: the refusal of an amount that passed its form's own check of digits and point, or none.
inline constexpr const char* kTransferBeyondCents = "转账金额最多两位小数";
inline constexpr const char* kTransferNotAboveZero = "转账金额必须大于0";
std::optional<const char*> transferRefusal(std::string_view amount);
// A cash repayment of the credit account's debt is money moved too: the same check, in its own words.
inline constexpr const char* kRepaymentBeyondCents = "还款金额最多两位小数";
inline constexpr const char* kRepaymentNotAboveZero = "还款金额必须大于0";
std::optional<const char*> repaymentRefusal(std::string_view amount);

}
