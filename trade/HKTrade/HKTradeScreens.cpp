#include "trade/HKTrade/HKTradeScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/HKTrade/HKBuySaleViewController.h"

void registerHKTradeScreens()
{
    // The order page; the HK trade pager creates its three pages itself, a caller naming the class gets the
    // buy page.
    KAVScreenRegistry::registerScreenClass<HKBuySaleViewController>("HKBuySaleViewController");
}
