/*
 * Binds seven pledge controller types to the strings under which the screen registry knows them,
 * so that a screen can be created from its name alone.
 */
#include "trade/Drossmere/PledgeScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/Drossmere/RMQTAddPledgeViewController.h"
#include "trade/Drossmere/RMQTDrossmereViewController.h"
#include "trade/Drossmere/RMQTFinanceCancelViewController.h"
#include "trade/Drossmere/RMQTFinanceViewController.h"
#include "trade/Drossmere/RMQTPrepaymentViewController.h"
#include "trade/Drossmere/RMQTZUVMoreViewController.h"
#include "trade/Drossmere/RMQTZUVQueryViewController.h"

// The strings are lookup keys and must match what callers ask for: if a class is renamed, either
// its string stays as it is or each use of it changes too. Run this before the first lookup of one
// of these names.
void registerPledgeScreens()
{
    KAVScreenRegistry::registerScreenClass<RMQTFinanceViewController>("RMQTFinanceViewController");
    KAVScreenRegistry::registerScreenClass<RMQTAddPledgeViewController>("RMQTAddPledgeViewController");
    KAVScreenRegistry::registerScreenClass<RMQTFinanceCancelViewController>("RMQTFinanceCancelViewController");
    KAVScreenRegistry::registerScreenClass<RMQTPrepaymentViewController>("RMQTPrepaymentViewController");
    KAVScreenRegistry::registerScreenClass<RMQTZUVQueryViewController>("RMQTZUVQueryViewController");
    KAVScreenRegistry::registerScreenClass<RMQTDrossmereViewController>("RMQTDrossmereViewController");
    KAVScreenRegistry::registerScreenClass<RMQTZUVMoreViewController>("RMQTZUVMoreViewController");
}
