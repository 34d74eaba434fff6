#include "trade/Funds/FundScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/Funds/KAVJJNewAccount.h"
#include "trade/Funds/RMQTContractDetailViewController.h"
#include "trade/Funds/RMQTSignatureAndContractViewController.h"

void registerFundScreens()
{
    KAVScreenRegistry::registerScreenClass<KAVJJNewAccount>("KAVJJNewAccount");
    KAVScreenRegistry::registerScreenClass<RMQTSignatureAndContractViewController>("RMQTSignatureAndContractViewController");
    KAVScreenRegistry::registerScreenClass<RMQTContractDetailViewController>("RMQTContractDetailViewController");
}
