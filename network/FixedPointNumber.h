#pragma once
// The decimal number behind KAVFloat and RMQTFloat: value / 10^unit. On the wire it travels as one
// integer L = 4 x value + unit (unit 0..3); wire integers above 999999998 mark "no number".
#include <cstdint>
#include <optional>
#include <string>

class FixedPointNumber {
public:
    static constexpr int64_t kLargestWireInteger = 999999998;

    FixedPointNumber() = default;
    FixedPointNumber(int64_t value, int64_t unit) : m_nValue(value), m_nUnit(unit) { }

    int64_t value() const { return m_nValue; }
    void setValue(int64_t value) { m_nValue = value; }
    int64_t unit() const { return m_nUnit; }
    void setUnit(int64_t unit) { m_nUnit = unit; }

    // 10^unit for units 0..7, otherwise 1.
    int64_t unitReal() const;
    std::string toString() const;
    // toString with the magnitude suffix of the unit (万, 亿, 万亿, 亿亿 for units 1..4).
    std::string toMoney() const;
    // The suffix toMoney adds: empty for units 0 and 5 and up.
    std::string moneySuffix() const;
    float toFloat() const;

    bool operator==(const FixedPointNumber&) const = default;

    // Splits a wire integer into value and unit; false when it marks "no number".
    static bool splitWireInteger(int64_t wire, int64_t& value, int64_t& unit);
    // The wire integer of value / 10^unit; nothing when the unit is not 0..3 or the integer would not be a
    // number of the 32-bit wire.
    static std::optional<int64_t> wireInteger(int64_t value, int64_t unit);
    // Integer helpers of the arithmetic functions: they wrap instead of overflowing (the extremes
    // only come from hand-built numbers) and divide by 0 to 0.
    static int64_t wrappingAdd(int64_t a, int64_t b);
    static int64_t wrappingSubtract(int64_t a, int64_t b);
    static int64_t safeDivide(int64_t a, int64_t n);
    static int64_t wrappingAbs(int64_t a);

protected:
    int64_t m_nValue { 0 };
    int64_t m_nUnit { 0 };
};
