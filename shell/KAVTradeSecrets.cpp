/*
 * Removes nine fixed keys from the shared KAVParamter store in one pass, whichever account is
 * logged in, and leaves other keys alone.
 */
#include "shell/KAVTradeSecrets.h"

#include "network/KAVParamter.h"

void clearTradeSecrets()
{
    auto& store = KAVParamter::shareParamter();
    for (const char* key : { "tradepassword", "tradeRZRQpassword", "rzrqDBPtradepassword", "tradeUserInfo", "tradeRZRQUserInfo",
             "tradeUserTCRS", "tradeRZRQUserTCRS", "tradeDBPRZRQUserInfo", "tradeDBPRZRQUserTCRS" })
        store.removeValueForKey(key);
}
