#pragma once
// The prefix of every trade request, built from the trade session that the trade login keeps in the
// session store: the session parameters ("tradeUserInfo", "tradeRZRQUserInfo" for the credit account)
// and the fund account of the first record of the account set ("tradeUserTCRS", "tradeRZRQUserTCRS").
// With no trade login the parts that are missing are left out. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

// "tc_mfuncno=500&tc_sfuncno=n&<session>&fundid=<fund>"; no fund id for n 6 and 7.
std::string makeTradeRequestString(int64_t n);
// The same for the credit account; no fund id for n 6, 7, 133, 135, 142 and 161.
std::string makeCreditTradeRequestString(int64_t n);
// "tc_mfuncno=m&tc_sfuncno=n&<session>", with "&fundid=<fund>" only when withFund is set.
std::string makeTradeRequestStringWithFunction(int64_t m, int64_t n, bool withFund);
// The normal trade session ("tradeUserInfo"); nothing without a trade login (absent or empty).
std::optional<std::string> normalTradeSession();
