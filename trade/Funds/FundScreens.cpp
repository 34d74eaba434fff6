/*
 * Fills the screen registry with the fund pages, so that code elsewhere can open one by a string
 * without including its header. Each call ties a class to a key, and the class is given as a
 * template argument, which is why every page's full header is included here.
 */
#include "trade/Funds/FundScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/Funds/KAVJJBuySaleViewController.h"
#include "trade/Funds/KAVJJExchangeViewController.h"
#include "trade/Funds/KAVJJFHViewController.h"
#include "trade/Funds/KAVJJNewAccount.h"
#include "trade/Funds/KAVJJRedeemViewController.h"
#include "trade/Funds/RMQTCNJJViewController.h"
#include "trade/Funds/RMQTCurrencyFundViewController.h"
#include "trade/Funds/RMQTFoundDetailViewController.h"
#include "trade/Funds/RMQTFundAccountViewController.h"
#include "trade/Funds/RMQTJJSCViewController.h"
#include "trade/Funds/RMQTSignatureAndContractViewController.h"
#include "trade/kit/RMQTContractDetailViewController.h"

// Each key is spelled exactly like its class. The compiler does not compare the two, so a renamed
// class keeps building under its old key, while a changed key breaks the callers that still pass
// the old string.
void registerFundScreens()
{
    KAVScreenRegistry::registerScreenClass<KAVJJNewAccount>("KAVJJNewAccount");
    KAVScreenRegistry::registerScreenClass<RMQTSignatureAndContractViewController>("RMQTSignatureAndContractViewController");
    // This page comes from trade/kit rather than from the fund folder, but it is registered here
    // with the others.
    KAVScreenRegistry::registerScreenClass<RMQTContractDetailViewController>("RMQTContractDetailViewController");
    KAVScreenRegistry::registerScreenClass<KAVJJBuySaleViewController>("KAVJJBuySaleViewController");
    KAVScreenRegistry::registerScreenClass<KAVJJRedeemViewController>("KAVJJRedeemViewController");
    KAVScreenRegistry::registerScreenClass<KAVJJExchangeViewController>("KAVJJExchangeViewController");
    KAVScreenRegistry::registerScreenClass<KAVJJFHViewController>("KAVJJFHViewController");
    KAVScreenRegistry::registerScreenClass<RMQTFundAccountViewController>("RMQTFundAccountViewController");
    KAVScreenRegistry::registerScreenClass<RMQTCurrencyFundViewController>("RMQTCurrencyFundViewController");
    // The listed-fund menu of the other-business list.
    KAVScreenRegistry::registerScreenClass<RMQTCNJJViewController>("RMQTCNJJViewController");
    // The fund market and detail, over the shell's placeholders.
    KAVScreenRegistry::registerScreenClass<RMQTJJSCViewController>("RMQTJJSCViewController");
    KAVScreenRegistry::registerScreenClass<RMQTFoundDetailViewController>("RMQTFoundDetailViewController");
}
