/*
 * Converts value / 10^unit to text, float and wire integers. The text is built from the integer's
 * digits without rounding, and toMoney and toFloat both start from it.
 */
#include "network/FixedPointNumber.h"

#include <charconv>
#include <cstdlib>

int64_t FixedPointNumber::unitReal() const
{
    if (m_nUnit < 0 || m_nUnit > 7)
        return 1;
    int64_t result = 1;
    for (int64_t i = 0; i < m_nUnit; ++i)
        result *= 10;
    return result;
}

std::string FixedPointNumber::toString() const
{
    char buffer[24];
    // The longest int64_t takes 20 characters with its sign, so the conversion fits.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, m_nValue).ptr;
    std::string text(buffer, end);
    if (m_nUnit <= 0)
        return text;
    size_t sign = m_nValue < 0 ? 1 : 0;
    auto digits = static_cast<int64_t>(text.size() - sign);
    // Value 12345 with unit 2 has five digits and becomes "123.45".
    if (digits > m_nUnit) {
        text.insert(text.size() - static_cast<size_t>(m_nUnit), 1, '.');
        return text;
    }
    // Too few digits for a whole part: -5 with unit 2 becomes "-0." plus one zero plus "5", so
    // "-0.05".
    std::string padded = text.substr(0, sign) + "0.";
    padded.append(static_cast<size_t>(m_nUnit - digits), '0');
    padded.append(text, sign);
    return padded;
}

std::string FixedPointNumber::moneySuffix() const
{
    switch (m_nUnit) {
    case 1: return "万";
    case 2: return "亿";
    case 3: return "万亿";
    case 4: return "亿亿";
    default: return "";
    }
}

std::string FixedPointNumber::toMoney() const
{
    return toString() + moneySuffix();
}

float FixedPointNumber::toFloat() const
{
    return std::strtof(toString().c_str(), nullptr);
}

bool FixedPointNumber::splitWireInteger(int64_t wire, int64_t& value, int64_t& unit)
{
    if (wire > kLargestWireInteger)
        return false;
    // The % operator follows the sign of the dividend, but a unit must be 0 to 3. For wire -5 the
    // remainder -1 becomes 3 and the value (-5 - 3) / 4 = -2; 4 x -2 + 3 is -5 again.
    int64_t remainder = wire % 4;
    if (remainder < 0)
        remainder += 4;
    unit = remainder;
    // wire - remainder is the multiple of 4 just below wire, so it never leaves the int64 range.
    value = (wire - remainder) / 4;
    return true;
}

std::optional<int64_t> FixedPointNumber::wireInteger(int64_t value, int64_t unit)
{
    constexpr int64_t smallest = -2147483648LL;
    // The limits are divided instead of multiplying the value, so the test itself cannot overflow.
    if (unit < 0 || unit > 3 || value > (kLargestWireInteger - unit) / 4 || value < (smallest - unit) / 4)
        return std::nullopt;
    return 4 * value + unit;
}

int64_t FixedPointNumber::wrappingAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t FixedPointNumber::wrappingSubtract(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t FixedPointNumber::safeDivide(int64_t a, int64_t n)
{
    if (n == 0)
        return 0;
    // The smallest int64_t divided by -1 would overflow; negating by wrapping returns it
    // unchanged.
    if (n == -1)
        return wrappingSubtract(0, a);
    return a / n;
}

int64_t FixedPointNumber::wrappingAbs(int64_t a)
{
    return a < 0 ? wrappingSubtract(0, a) : a;
}
