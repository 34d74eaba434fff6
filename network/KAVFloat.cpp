/*
 * Builds, compares and combines fixed-point numbers. Arithmetic works on the integer values and
 * takes its unit from the first operand, while comparison goes through toFloat, with a missing
 * number read as 0.
 */
#include "network/KAVFloat.h"

namespace {

float floatOf(const std::optional<KAVFloat>& number)
{
    return number ? number->toFloat() : 0.0f;
}

}

std::optional<KAVFloat> KAVFloat::KAVFloatWithLong(int64_t wire)
{
    int64_t value = 0, unit = 0;
    if (!splitWireInteger(wire, value, unit))
        return std::nullopt;
    return KAVFloat(value, unit);
}

int KAVFloatCompare(const std::optional<KAVFloat>& a, const std::optional<KAVFloat>& b)
{
    // Two values that round to the same float compare as equal; a missing number against one of -2
    // gives 1.
    float x = floatOf(a), y = floatOf(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

KAVFloat KAVFloatAdd(const KAVFloat& a, const KAVFloat& b)
{
    return KAVFloat(FixedPointNumber::wrappingAdd(a.value(), b.value()), a.unit());
}

KAVFloat KAVFloatSubtract(const KAVFloat& a, const KAVFloat& b)
{
    return KAVFloat(FixedPointNumber::wrappingSubtract(a.value(), b.value()), a.unit());
}

KAVFloat KAVFloatDivide(const KAVFloat& a, int64_t n)
{
    return KAVFloat(FixedPointNumber::safeDivide(a.value(), n), a.unit());
}

KAVFloat KAVFloatAbs(const KAVFloat& a)
{
    return KAVFloat(FixedPointNumber::wrappingAbs(a.value()), a.unit());
}

std::optional<KAVFloat> KAVFloatMax(const std::optional<KAVFloat>& a, const std::optional<KAVFloat>& b)
{
    // A tie gives a. With a missing and b negative the result is a missing number.
    return floatOf(a) < floatOf(b) ? b : a;
}
