#include "trade/HKTrade/HKTradeScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/HKTrade/HKBuySaleViewController.h"
#include "trade/HKTrade/HKCancelOrderViewController.h"
#include "trade/HKTrade/HKHistoryDetailViewController.h"
#include "trade/HKTrade/HKQueryExchangeRateViewController.h"
#include "trade/HKTrade/HKQueryPositionViewController.h"
#include "trade/HKTrade/HKPageQueryViewController.h"
#include "trade/HKTrade/HKTradeCorporateBehaviorViewController.h"
#include "trade/HKTrade/HKTradeHoldViewController.h"
#include "trade/HKTrade/HKTradeQueryDetailViewController.h"
#include "trade/HKTrade/HKTradeQueryViewController.h"
#include "trade/HKTrade/HKTradeViewController.h"
#include "trade/HKTrade/HKTradeVoteViewController.h"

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
    KAVScreenRegistry::registerScreenClass<HKTradeQueryViewController>("HKTradeQueryViewController");
    KAVScreenRegistry::registerScreenClass<HKTradeVoteViewController>("HKTradeVoteViewController");
    KAVScreenRegistry::registerScreenClass<HKTradeCorporateBehaviorViewController>("HKTradeCorporateBehaviorViewController");
    // No entry opens the holdings page.
    KAVScreenRegistry::registerScreenClass<HKTradeHoldViewController>("HKTradeHoldViewController");
    // The pagers take no menu item; the trade entries set the HK trade pager's start page after the push.
    KAVScreenRegistry::registerScreen("HKTradeViewController",
        [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> { return std::make_shared<HKTradeViewController>(); });
    KAVScreenRegistry::registerScreen("HKPageQueryViewController",
        [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> { return std::make_shared<HKPageQueryViewController>(); });
}
