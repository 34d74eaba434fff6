/*
 * Does arithmetic and comparison on fixed-point numbers. The arithmetic works on the integer
 * values and keeps the first operand's unit, while comparison, maximum and the zero test go
 * through floatOf. Values too close for a float to tell apart therefore compare as equal.
 */
#include "network/RMQTFloat.h"

namespace {

float floatOf(const std::optional<RMQTFloat>& number)
{
    return number ? number->toFloat() : 0.0f;
}

}

std::optional<RMQTFloat> RMQTFloat::RMQTFloatWithLong(int64_t wire)
{
    int64_t value = 0, unit = 0;
    if (!splitWireInteger(wire, value, unit))
        return std::nullopt;
    return RMQTFloat(value, unit);
}

int RMQTFloatCompare(const std::optional<RMQTFloat>& a, const std::optional<RMQTFloat>& b)
{
    float x = floatOf(a), y = floatOf(b);
    return x > y ? 1 : (x < y ? -1 : 0);
}

RMQTFloat RMQTFloatAdd(const RMQTFloat& a, const RMQTFloat& b)
{
    return RMQTFloat(FixedPointNumber::wrappingAdd(a.value(), b.value()), a.unit());
}

RMQTFloat RMQTFloatSubtract(const RMQTFloat& a, const RMQTFloat& b)
{
    return RMQTFloat(FixedPointNumber::wrappingSubtract(a.value(), b.value()), a.unit());
}

RMQTFloat RMQTFloatDivide(const RMQTFloat& a, int64_t n)
{
    return RMQTFloat(FixedPointNumber::safeDivide(a.value(), n), a.unit());
}

RMQTFloat RMQTFloatAbs(const RMQTFloat& a)
{
    return RMQTFloat(FixedPointNumber::wrappingAbs(a.value()), a.unit());
}

std::optional<RMQTFloat> RMQTFloatMax(const std::optional<RMQTFloat>& a, const std::optional<RMQTFloat>& b)
{
    // On a tie a is returned. A missing a counts as 0, so against a b of -2 it wins and the result
    // is missing.
    return floatOf(a) < floatOf(b) ? b : a;
}

int RMQTFloatIsNonZero(const std::optional<RMQTFloat>& a)
{
    return floatOf(a) == 0.0f ? 0 : -5;
}
