#pragma once
// The fixed-point number that the KAVTCRS getters return (see FixedPointNumber).
#include "network/FixedPointNumber.h"

#include <optional>

class KAVFloat : public FixedPointNumber {
public:
    using FixedPointNumber::FixedPointNumber;

    // The number a wire integer stands for; nothing for 999999999 and above.
    static std::optional<KAVFloat> KAVFloatWithLong(int64_t wire);
    static KAVFloat KAVFloatWithValue(int64_t value, int64_t unit) { return KAVFloat(value, unit); }
    static KAVFloat KAVFloatWithKAVFloat(const KAVFloat& other) { return other; }
};

// 1, -1 or 0 as a's toFloat is greater than, less than or equal to b's; a missing number counts as 0.
int KAVFloatCompare(const std::optional<KAVFloat>& a, const std::optional<KAVFloat>& b);
// Sums and differences keep a's unit without aligning b's: callers pass numbers of one column.
KAVFloat KAVFloatAdd(const KAVFloat& a, const KAVFloat& b);
KAVFloat KAVFloatSubtract(const KAVFloat& a, const KAVFloat& b);
// a.value / n cut toward zero; 0 when n is 0.
KAVFloat KAVFloatDivide(const KAVFloat& a, int64_t n);
KAVFloat KAVFloatAbs(const KAVFloat& a);
// A copy of b when a's toFloat is less than b's, otherwise a copy of a.
std::optional<KAVFloat> KAVFloatMax(const std::optional<KAVFloat>& a, const std::optional<KAVFloat>& b);
