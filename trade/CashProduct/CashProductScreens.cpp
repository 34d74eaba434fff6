/*
 * Makes the cash product's pages known to the screen registry, so that code elsewhere can open one
 * by its class name without including its header. Each registration pairs a view controller type
 * with a string spelled exactly like that type. The function keeps no state of its own and builds
 * no page itself; it only hands types and names to the registry. A page can be opened by name only
 * after this has run, so it belongs before the first such opening.
 */
#include "trade/CashProduct/CashProductScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/CashProduct/RMQTLCCPContractViewController.h"
#include "trade/CashProduct/RMQTLCCPEndViewController.h"
#include "trade/CashProduct/RMQTLCCPGetCancelViewController.h"
#include "trade/CashProduct/RMQTLCCPGetViewController.h"
#include "trade/CashProduct/RMQTLCCPModifyViewController.h"
#include "trade/CashProduct/RMQTLCCPRegisterViewController.h"
#include "trade/CashProduct/RMQTLCCPSignatureViewController.h"
#include "trade/CashProduct/RMQTLCCPYuYueViewController.h"
#include "trade/CashProduct/RMQTLCCPtradequeryViewController.h"
#include "trade/CashProduct/RMQTVBQContentViewController.h"
#include "trade/CashProduct/RMQTVBQFastFetchProtocolViewController.h"
#include "trade/CashProduct/RMQTVBQFastFetchViewController.h"
#include "trade/CashProduct/RMQTVBQViewController.h"

void registerCashProductScreens()
{
    // The compiler checks the type in the angle brackets but not the string beside it. When a
    // class is renamed, the string and the callers that open the page by it have to be changed
    // together.
    KAVScreenRegistry::registerScreenClass<RMQTVBQContentViewController>("RMQTVBQContentViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPContractViewController>("RMQTLCCPContractViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPRegisterViewController>("RMQTLCCPRegisterViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPModifyViewController>("RMQTLCCPModifyViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPEndViewController>("RMQTLCCPEndViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPYuYueViewController>("RMQTLCCPYuYueViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPGetCancelViewController>("RMQTLCCPGetCancelViewController");
    KAVScreenRegistry::registerScreenClass<RMQTVBQFastFetchViewController>("RMQTVBQFastFetchViewController");
    KAVScreenRegistry::registerScreenClass<RMQTVBQFastFetchProtocolViewController>("RMQTVBQFastFetchProtocolViewController");
    // The older screens: nothing in the app opens them.
    KAVScreenRegistry::registerScreenClass<RMQTVBQViewController>("RMQTVBQViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPGetViewController>("RMQTLCCPGetViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPSignatureViewController>("RMQTLCCPSignatureViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPtradequeryViewController>("RMQTLCCPtradequeryViewController");
}
