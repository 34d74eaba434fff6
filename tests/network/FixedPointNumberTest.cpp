/*
 * Checks decimal numbers held as an integer value and a unit, the count of decimal places, so
 * value 1234 with unit 2 is 12.34. KAVFloat and RMQTFloat are run on shared cases where their
 * behaviour must agree. On the wire both parts share one integer, value x 4 + unit, so 12.34
 * travels as 1234 x 4 + 2 = 4938. The last test goes the other way through wireInteger and back
 * through the decoder.
 */
#include "network/KAVFloat.h"
#include "network/RMQTFloat.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>

namespace {

TEST(FixedPointNumber, WireIntegersDecodeAlikeInBothClasses)
{
    struct Case {
        int64_t wire;
        const char* text; // nullptr: not a number
        int64_t value, unit;
    };
    // The two lowest bits are the unit and the rest is the value, rounded down for negatives: -5
    // is -2 x 4 + 3, so -0.002. A division rounding towards zero would give -1 instead. From
    // 999999999 upwards the integer means no number, while negative ones are decoded down to the
    // 64-bit limit.
    const Case cases[] = {
        { 4938, "12.34", 1234, 2 }, { -4934, "-12.34", -1234, 2 }, { 40, "10", 10, 0 },
        { 999999998, "2499999.99", 249999999, 2 }, { 999999999, nullptr, 0, 0 }, { 5000000000, nullptr, 0, 0 },
        { -1, "-0.001", -1, 3 }, { 0, "0", 0, 0 }, { 2, "0.00", 0, 2 }, { -5, "-0.002", -2, 3 },
        { INT64_MIN + 1, "-230584300921369395.2", INT64_MIN / 4, 1 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.wire);
        auto kav = KAVFloat::KAVFloatWithLong(c.wire);
        auto rmqt = RMQTFloat::RMQTFloatWithLong(c.wire);
        // These must be ASSERTs: the lines below dereference both results.
        ASSERT_EQ(kav.has_value(), c.text != nullptr);
        ASSERT_EQ(rmqt.has_value(), c.text != nullptr);
        if (!c.text)
            continue;
        EXPECT_EQ(kav->value(), c.value);
        EXPECT_EQ(kav->unit(), c.unit);
        EXPECT_EQ(kav->toString(), c.text);
        EXPECT_EQ(rmqt->toString(), c.text);
        EXPECT_EQ(rmqt->value(), c.value);
    }
}

TEST(FixedPointNumber, TextMoneyAndUnitReal)
{
    struct Case {
        int64_t value, unit;
        const char* text;
        const char* money;
        int64_t unitReal;
    };
    // The money suffix depends on the unit alone, for units 1 to 4, and the digits are not
    // rescaled: 1234 with unit 1 is 123.4万. unitReal is ten to the power of the unit from 0 to 7
    // and 1 outside that range. A negative unit prints as a whole number.
    const Case cases[] = {
        { 7, 5, "0.00007", "0.00007", 100000 }, { -70, 1, "-7.0", "-7.0万", 10 },
        { 5, 2, "0.05", "0.05亿", 100 }, { -5, 2, "-0.05", "-0.05亿", 100 }, { 12, 2, "0.12", "0.12亿", 100 },
        { 0, 2, "0.00", "0.00亿", 100 }, { 1234, 1, "123.4", "123.4万", 10 }, { 12345, 2, "123.45", "123.45亿", 100 },
        { 5, 3, "0.005", "0.005万亿", 1000 }, { 5, 4, "0.0005", "0.0005亿亿", 10000 }, { 5, 0, "5", "5", 1 },
        { 5, 6, "0.000005", "0.000005", 1000000 }, { 1, 7, "0.0000001", "0.0000001", 10000000 },
        { 1, 8, "0.00000001", "0.00000001", 1 }, { 1234, -1, "1234", "1234", 1 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto n = KAVFloat::KAVFloatWithValue(c.value, c.unit);
        EXPECT_EQ(n.toString(), c.text);
        EXPECT_EQ(n.toMoney(), c.money);
        EXPECT_EQ(n.unitReal(), c.unitReal);
        EXPECT_EQ(RMQTFloat::RMQTFloatWithValue(c.value, c.unit).toMoney(), c.money);
    }
    // Exact equality is intended: the result must be the very float that the literal rounds to.
    EXPECT_EQ(KAVFloat(1234, 2).toFloat(), 12.34f);
    EXPECT_EQ(KAVFloat(-5, 2).toFloat(), -0.05f);
}

TEST(FixedPointNumber, Arithmetic)
{
    KAVFloat a(1234, 2), b(15, 1);
    EXPECT_EQ(KAVFloatAdd(a, b), KAVFloat(1249, 2));
    EXPECT_EQ(KAVFloatAdd(a, b).toString(), "12.49");
    EXPECT_EQ(KAVFloatSubtract(a, b), KAVFloat(1219, 2));
    EXPECT_EQ(KAVFloatDivide(KAVFloat(7, 1), 2), KAVFloat(3, 1));
    // Division drops the fraction towards zero, so 7 / -2 is -3 and not -4, and the unit is kept.
    EXPECT_EQ(KAVFloatDivide(KAVFloat(7, 1), -2), KAVFloat(-3, 1));
    // A zero divisor gives value 0 with the unit kept, where a plain integer division would be
    // undefined.
    EXPECT_EQ(KAVFloatDivide(KAVFloat(7, 1), 0), KAVFloat(0, 1));
    EXPECT_EQ(KAVFloatAbs(KAVFloat(-5, 3)), KAVFloat(5, 3));
    // Hand-built extremes wrap rather than trap.
    EXPECT_EQ(KAVFloatDivide(KAVFloat(INT64_MIN, 0), -1).value(), INT64_MIN);
    // The positive counterpart of INT64_MIN is one above INT64_MAX, so it wraps back to itself.
    // Signed overflow is undefined in C++, so the implementation has to avoid plain signed
    // arithmetic here.
    EXPECT_EQ(KAVFloatAbs(KAVFloat(INT64_MIN, 0)).value(), INT64_MIN);
    EXPECT_EQ(KAVFloatAdd(KAVFloat(INT64_MAX, 0), KAVFloat(1, 0)).value(), INT64_MIN);

    EXPECT_EQ(RMQTFloatAdd(RMQTFloat(1234, 2), RMQTFloat(15, 1)), RMQTFloat(1249, 2));
    EXPECT_EQ(RMQTFloatDivide(RMQTFloat(7, 0), -2), RMQTFloat(-3, 0));
}

TEST(FixedPointNumber, ComparisonsAndMax)
{
    // These are 1.0, 1.00 and 2. The raw values 10, 100 and 2 are in a different order, so the
    // comparisons below pass only if the units are taken into account.
    KAVFloat one(10, 1), alsoOne(100, 2), two(2, 0);
    EXPECT_EQ(KAVFloatCompare(two, one), 1);
    EXPECT_EQ(KAVFloatCompare(one, two), -1);
    EXPECT_EQ(KAVFloatCompare(one, alsoOne), 0);
    // A missing number counts as 0.
    EXPECT_EQ(KAVFloatCompare(std::nullopt, KAVFloat(-1, 2)), 1);
    EXPECT_EQ(KAVFloatCompare(std::nullopt, KAVFloat(0, 2)), 0);
    // Equal floats: a copy of the first.
    EXPECT_EQ(KAVFloatMax(one, alsoOne), one);
    EXPECT_EQ(KAVFloatMax(alsoOne, one), alsoOne);
    EXPECT_EQ(KAVFloatMax(one, two), two);
    EXPECT_EQ(KAVFloatMax(std::nullopt, two), two);
    // The missing number counts as 0 and beats -1, and it is returned as missing, not turned into
    // a zero.
    EXPECT_EQ(KAVFloatMax(std::nullopt, KAVFloat(-1, 0)), std::nullopt);

    EXPECT_EQ(RMQTFloatCompare(RMQTFloat(2, 0), RMQTFloat(10, 1)), 1);
    EXPECT_EQ(RMQTFloatMax(RMQTFloat(10, 1), RMQTFloat(100, 2)), RMQTFloat(10, 1));
    EXPECT_EQ(RMQTFloatIsNonZero(RMQTFloat(0, 2)), 0);
    // The result for a nonzero number can be negative, so callers should test it against 0 and not
    // against 1.
    EXPECT_EQ(RMQTFloatIsNonZero(RMQTFloat(-1, 2)), -5);
    EXPECT_EQ(RMQTFloatIsNonZero(std::nullopt), 0);
}


TEST(FixedPointNumber, WireIntegerIsTheInverseOfDecoding)
{
    // Encoding is refused where the integer would not be a valid wire number. 249999999 with unit
    // 2 gives 999999998, the largest allowed, while unit 3 would give 999999999. At the low end
    // -536870912 x 4 is exactly the 32-bit minimum, so encoding stops there although decoding goes
    // lower. Units 4 and -1 do not fit in two bits.
    const std::tuple<int64_t, int64_t, std::optional<int64_t>> cases[] = {
        { 1234, 2, 4938 }, { -1234, 2, -4934 }, { 10, 0, 40 }, { -1, 3, -1 }, { 249999999, 2, 999999998 },
        { 249999999, 3, std::nullopt }, { -536870912, 0, -2147483648LL }, { -536870913, 0, std::nullopt },
        { 5, 4, std::nullopt }, { 5, -1, std::nullopt },
    };
    for (auto [value, unit, wire] : cases) {
        EXPECT_EQ(FixedPointNumber::wireInteger(value, unit), wire) << value << " " << unit;
        if (!wire)
            continue;
        auto number = KAVFloat::KAVFloatWithLong(*wire);
        ASSERT_TRUE(number);
        // Value and unit are compared separately, because 10 and 10.0 are equal as numbers but
        // differ on the wire.
        EXPECT_EQ(number->value(), value);
        EXPECT_EQ(number->unit(), unit);
    }
}

}
