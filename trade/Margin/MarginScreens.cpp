/*
 * Enters five margin screen classes in KAVScreenRegistry under their names, so that a screen can
 * be reached by text. The function has to run before such a name is looked up.
 */
#include "trade/Margin/MarginScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/Margin/KAVDBPTransferCodeViewController.h"
#include "trade/Margin/KAVRZRQDBPZQSelectViewController.h"
#include "trade/Margin/RMQTFinacingQueryViewController.h"
#include "trade/Margin/RMQTFinancingBankTransferViewController.h"
#include "trade/Margin/RMQTFinancingViewController.h"

void registerMarginScreens()
{
    // Each key repeats its class name exactly, including "Finacing" in the next line; a key
    // spelled differently would be a different entry.
    KAVScreenRegistry::registerScreenClass<RMQTFinancingBankTransferViewController>("RMQTFinancingBankTransferViewController");
    KAVScreenRegistry::registerScreenClass<RMQTFinacingQueryViewController>("RMQTFinacingQueryViewController");
    KAVScreenRegistry::registerScreenClass<KAVDBPTransferCodeViewController>("KAVDBPTransferCodeViewController");
    KAVScreenRegistry::registerScreenClass<KAVRZRQDBPZQSelectViewController>("KAVRZRQDBPZQSelectViewController");
    KAVScreenRegistry::registerScreenClass<RMQTFinancingViewController>("RMQTFinancingViewController");
}
