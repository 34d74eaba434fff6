#include "stock/detail/StockDetailScreens.h"

#include "network/KAVMenu.h"
#include "network/KAVScreenRegistry.h"
#include "stock/detail/RMQTKLinePeekViewController.h"
#include "stock/detail/RMQTKLineViewController.h"
#include "stock/chartviews/KAVFundTreadView.h"
#include "stock/f10/RMQTFinanceDetailCell.h"
#include "uikit/FundDetailViews.h"

void registerStockDetailScreens()
{
    // Opened without a stock (the menu link "fschart") the screen has no code and sends nothing.
    KAVScreenRegistry::registerScreenClass<RMQTKLineViewController>("RMQTKLineViewController");
    // The lists' firm-press previews.
    KAVScreenRegistry::registerScreenClass<RMQTKLinePeekViewController>("RMQTKLinePeekViewController");
    // The fund detail's chart and key-figure rows.
    FundDetailViews::install([](const CGRect& frame) { return std::make_shared<KAVFundTreadView>(frame); },
        [](const CGRect& frame) { return std::make_shared<RMQTFinanceDetailCell>(frame); });
}
