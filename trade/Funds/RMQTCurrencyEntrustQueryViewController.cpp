/*
 * Adjusts the inherited query table by turning off its request on loading and by naming the fields
 * that must not become columns.
 */
#include "trade/Funds/RMQTCurrencyEntrustQueryViewController.h"

void RMQTCurrencyEntrustQueryViewController::viewWillDidLoad()
{
    KAVTradeQueryViewController::viewWillDidLoad();
    // The container asks when the tab is shown.
    willRequestDidLoad = false;
    setRequestOnLoad(false);
}

bool RMQTCurrencyEntrustQueryViewController::neverShown(const std::string& name) const
{
    return name == "entrust_status" || name == "entrust_way" || name == "entrust_type" || name == "bsflag" || name == "market";
}
