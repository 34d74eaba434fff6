#include "trade/NEEQ/NEEQScreens.h"

#include "network/KAVScreenRegistry.h"
#include "trade/NEEQ/KAVSBBuySaleQueryViewController.h"
#include "trade/NEEQ/KAVSBCancleTradeViewController.h"
#include "trade/NEEQ/KAVYXHQQueryViewController.h"
#include "trade/NEEQ/RMQTStockTransferViewController.h"
#include "trade/NEEQ/UIPageMainViewController.h"

void registerNEEQScreens()
{
    // The trade home and the trade-type menu give the start page and the page type before the view loads.
    KAVScreenRegistry::registerScreen("UIPageMainViewController",
        [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> { return std::make_shared<UIPageMainViewController>(); });
    // The share-transfer family: no entry opens it; the hub builds its own pages, a caller naming a form
    // gets its buy side.
    KAVScreenRegistry::registerScreen("RMQTStockTransferViewController",
        [](const std::shared_ptr<KAVMenu>&) -> std::shared_ptr<UIViewController> { return std::make_shared<RMQTStockTransferViewController>(); });
    KAVScreenRegistry::registerScreenClass<KAVSBBuySaleViewController>("KAVSBBuySaleViewController");
    KAVScreenRegistry::registerScreenClass<KAVSBBuySaleQueryViewController>("KAVSBBuySaleQueryViewController");
    KAVScreenRegistry::registerScreenClass<KAVSBCancleTradeViewController>("KAVSBCancleTradeViewController");
    KAVScreenRegistry::registerScreenClass<KAVYXHQQueryViewController>("KAVYXHQQueryViewController");
}
