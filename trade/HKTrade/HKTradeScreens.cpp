#include "trade/HKTrade/HKTradeScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/HKTrade/HKBuySaleViewController.h"
#include "trade/HKTrade/HKCancelOrderViewController.h"
#include "trade/HKTrade/HKHistoryDetailViewController.h"
#include "trade/HKTrade/HKQueryExchangeRateViewController.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKTradeQueryDetailViewController.h"

void registerHKTradeScreens()
{
    // The order page; the HK trade pager creates its three pages itself, a caller naming the class gets the
    // buy page.
    KAVScreenRegistry::registerScreenClass<HKBuySaleViewController>("HKBuySaleViewController");
    KAVScreenRegistry::registerScreenClass<HKCancelOrderViewController>("HKCancelOrderViewController");
    // The query pager makes its list pages with their types; a caller naming a class gets its first type.
    KAVScreenRegistry::registerScreenClass<HKQueryPositionViewController>("HKQueryPositionViewController");
    KAVScreenRegistry::registerScreenClass<HKTradeQueryDetailViewController>("HKTradeQueryDetailViewController");
    KAVScreenRegistry::registerScreenClass<HKHistoryDetailViewController>("HKHistoryDetailViewController");
    KAVScreenRegistry::registerScreenClass<HKQueryExchangeRateViewController>("HKQueryExchangeRateViewController");
}
