/*
 * Ties screen names to controller classes, so that a screen can be asked for by a text name
 * instead of by its type. One function makes all the registrations, and it has to run before a
 * caller relies on these names. The names are distinct, so no line here replaces another. To add a
 * screen, include its header and add a line; the template needs the class itself, not just a
 * forward declaration.
 */
#include "trade/StockTrade/StockTradeScreens.h"

#include "network/KAVScreenRegistry.h"
#include "network/KAVStock.h"
#include "trade/StockTrade/KAVNewStockTradeController.h"
#include "trade/StockTrade/KAVTradeCancelViewController.h"
#include "trade/StockTrade/KAVTradeController.h"
#include "trade/StockTrade/KAVTradeLoginViewController.h"
#include "trade/StockTrade/RMQTBankTransferViewController.h"
#include "trade/StockTrade/RMQTChooseTradeTypeViewController.h"
#include "trade/StockTrade/RMQTModifyPasswordViewController.h"
#include "trade/StockTrade/RMQTNewStockCancelViewController.h"
#include "trade/StockTrade/RMQTNewStockTitleViewController.h"
#include "trade/StockTrade/RMQTNewStockTradeViewController.h"
#include "trade/StockTrade/RMQTOtherBussViewController.h"
#include "trade/StockTrade/RMQTStockQueryMoreViewController.h"
#include "trade/StockTrade/RMQTStockQueryViewController.h"
#include "trade/StockTrade/RMQTStockTradeViewController.h"
#include "trade/StockTrade/RMQTTradeHoldViewController.h"
#include "trade/StockTrade/RMQTTradeLoginViewController.h"
#include "trade/StockTrade/RMQTTradeQueryViewController.h"
#include "trade/StockTrade/RMQTTradeRiskTipsViewController.h"
#include "trade/StockTrade/RMQTTradeViewController.h"
#include "trade/StockTrade/RMQTVoteCodeViewController.h"
#include "trade/StockTrade/RMQTVoteFirstViewController.h"
#include "trade/StockTrade/RMQTVoteQueryViewController.h"
#include "trade/kit/StockTradeNeighbours.h"

void registerStockTradeScreens()
{
    // The text is the key callers use, and the compiler does not compare it with the class in the
    // brackets. In this list the two are always spelled alike; a slip in the text still compiles
    // but registers the class under another name.
    KAVScreenRegistry::registerScreenClass<RMQTTradeLoginViewController>("RMQTTradeLoginViewController");
    KAVScreenRegistry::registerScreenClass<RMQTTradeRiskTipsViewController>("RMQTTradeRiskTipsViewController");
    // Differs from the first login entry just in its prefix, yet is a separate class and key.
    // Check the prefix when changing either.
    KAVScreenRegistry::registerScreenClass<KAVTradeLoginViewController>("KAVTradeLoginViewController");
    KAVScreenRegistry::registerScreenClass<RMQTBankTransferViewController>("RMQTBankTransferViewController");
    KAVScreenRegistry::registerScreenClass<RMQTModifyPasswordViewController>("RMQTModifyPasswordViewController");
    // The voting screens reachable by name are the meeting list, the vote codes and the votes
    // cast. RMQTVoteViewController is not registered here; it takes its bills and vote code
    // through init.
    KAVScreenRegistry::registerScreenClass<RMQTVoteFirstViewController>("RMQTVoteFirstViewController");
    KAVScreenRegistry::registerScreenClass<RMQTVoteCodeViewController>("RMQTVoteCodeViewController");
    KAVScreenRegistry::registerScreenClass<RMQTVoteQueryViewController>("RMQTVoteQueryViewController");
    KAVScreenRegistry::registerScreenClass<RMQTOtherBussViewController>("RMQTOtherBussViewController");
    KAVScreenRegistry::registerScreenClass<RMQTTradeViewController>("RMQTTradeViewController");
    KAVScreenRegistry::registerScreenClass<RMQTNewStockCancelViewController>("RMQTNewStockCancelViewController");
    KAVScreenRegistry::registerScreenClass<RMQTChooseTradeTypeViewController>("RMQTChooseTradeTypeViewController");
    KAVScreenRegistry::registerScreenClass<RMQTStockTradeViewController>("RMQTStockTradeViewController");
    KAVScreenRegistry::registerScreenClass<KAVTradeController>("KAVTradeController");
    // This key is also the beginning of a longer word in the next entry's name,
    // RMQTStockQueryMoreViewController; they are two screens, so names have to be matched whole.
    KAVScreenRegistry::registerScreenClass<RMQTStockQueryViewController>("RMQTStockQueryViewController");
    KAVScreenRegistry::registerScreenClass<RMQTStockQueryMoreViewController>("RMQTStockQueryMoreViewController");
    KAVScreenRegistry::registerScreenClass<RMQTTradeQueryViewController>("RMQTTradeQueryViewController");
    KAVScreenRegistry::registerScreenClass<KAVTradeCancelViewController>("KAVTradeCancelViewController");
    KAVScreenRegistry::registerScreenClass<RMQTTradeHoldViewController>("RMQTTradeHoldViewController");
    KAVScreenRegistry::registerScreenClass<RMQTNewStockTitleViewController>("RMQTNewStockTitleViewController");
    // Not to be confused with RMQTNewStockTradeViewController below, which is a different class
    // under its own key.
    KAVScreenRegistry::registerScreenClass<KAVNewStockTradeController>("KAVNewStockTradeController");
    // No screen of the app opens the one-tap form; a caller that names it gets the buy side with its menu.
    KAVScreenRegistry::registerScreenClass<RMQTNewStockTradeViewController>("RMQTNewStockTradeViewController");
}
