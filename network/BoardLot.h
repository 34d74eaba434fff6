#pragma once
// The board lot of the Shanghai and Shenzhen exchanges, kept here once for the order forms that fill a
// quantity themselves and for the simulator's exchange that checks it: a buy is a whole number of lots,
// and the odd shares of a holding go only with a sale of the whole holding. Any thread.
#include <cmath>
#include <cstdint>

inline constexpr int64_t kBoardLotShares = 100;

// The shares rounded down to whole lots; nothing below one lot.
inline int64_t wholeBoardLots(int64_t shares) { return shares > 0 ? shares / kBoardLotShares * kBoardLotShares : 0; }
inline bool isWholeBoardLots(int64_t shares) { return shares % kBoardLotShares == 0; }

// The quantity a form fills for a fraction (0 to 1) of the maximum it was told: whole lots, except that
// a sale of the whole maximum keeps the odd shares.
inline int64_t filledOrderQuantity(double maximum, double fraction, bool buy)
{
    const double shares = std::trunc(maximum * fraction);
    if (!(shares > 0))
        return 0;
    const auto whole = static_cast<int64_t>(shares);
    return !buy && fraction >= 1 ? whole : wholeBoardLots(whole);
}
