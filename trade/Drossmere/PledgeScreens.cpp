#include "trade/Drossmere/PledgeScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/Drossmere/RMQTAddPledgeViewController.h"
#include "trade/Drossmere/RMQTFinanceViewController.h"

void registerPledgeScreens()
{
    KAVScreenRegistry::registerScreenClass<RMQTFinanceViewController>("RMQTFinanceViewController");
    KAVScreenRegistry::registerScreenClass<RMQTAddPledgeViewController>("RMQTAddPledgeViewController");
}
