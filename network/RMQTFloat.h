#pragma once
// The fixed-point number that the RMQTTCRS getters return (see FixedPointNumber).
#include "network/FixedPointNumber.h"

#include <optional>

class RMQTFloat : public FixedPointNumber {
public:
    using FixedPointNumber::FixedPointNumber;

    // The number a wire integer stands for; nothing for 999999999 and above.
    static std::optional<RMQTFloat> RMQTFloatWithLong(int64_t wire);
    static RMQTFloat RMQTFloatWithValue(int64_t value, int64_t unit) { return RMQTFloat(value, unit); }
    static RMQTFloat RMQTFloatWithRMQTFloat(const RMQTFloat& other) { return other; }
};

// 1, -1 or 0 as a's toFloat is greater than, less than or equal to b's; a missing number counts as 0.
int RMQTFloatCompare(const std::optional<RMQTFloat>& a, const std::optional<RMQTFloat>& b);
// Sums and differences keep a's unit without aligning b's: callers pass numbers of one column.
RMQTFloat RMQTFloatAdd(const RMQTFloat& a, const RMQTFloat& b);
RMQTFloat RMQTFloatSubtract(const RMQTFloat& a, const RMQTFloat& b);
// a.value / n cut toward zero; 0 when n is 0.
RMQTFloat RMQTFloatDivide(const RMQTFloat& a, int64_t n);
RMQTFloat RMQTFloatAbs(const RMQTFloat& a);
// A copy of b when a's toFloat is less than b's, otherwise a copy of a.
std::optional<RMQTFloat> RMQTFloatMax(const std::optional<RMQTFloat>& a, const std::optional<RMQTFloat>& b);
// 0 when a's toFloat is 0, otherwise -5; callers use it only as a truth value.
int RMQTFloatIsNonZero(const std::optional<RMQTFloat>& a);
