#include "stock/detail/StockDetailScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "stock/detail/RMQTKLinePeekViewController.h"
#include "stock/detail/RMQTKLineViewController.h"

void registerStockDetailScreens()
{
    // Opened without a stock (the menu link "fschart") the screen has no code and sends nothing.
    KAVScreenRegistry::registerScreenClass<RMQTKLineViewController>("RMQTKLineViewController");
    // The lists' firm-press previews.
    KAVScreenRegistry::registerScreenClass<RMQTKLinePeekViewController>("RMQTKLinePeekViewController");
}
