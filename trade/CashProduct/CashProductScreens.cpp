#include "trade/CashProduct/CashProductScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/CashProduct/RMQTLCCPContractViewController.h"
#include "trade/CashProduct/RMQTVBQContentViewController.h"

void registerCashProductScreens()
{
    KAVScreenRegistry::registerScreenClass<RMQTVBQContentViewController>("RMQTVBQContentViewController");
    KAVScreenRegistry::registerScreenClass<RMQTLCCPContractViewController>("RMQTLCCPContractViewController");
}
