// The composition root: the one place that names every subsystem. It installs the application delegate
// (which knows the shell and what lies below it) and calls each subsystem's own registration of the
// screens others open by class name.
#include "info/InfoScreens.h"
#include "market/MarketScreens.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"
#include "stock/detail/StockDetailScreens.h"
#include "trade/CashProduct/CashProductScreens.h"
#include "trade/Funds/FundScreens.h"
#include "trade/Margin/MarginScreens.h"
#include "trade/StockTrade/StockTradeScreens.h"

std::shared_ptr<AppDelegate> AppDelegate::install()
{
    auto app = installDelegate();
    // The shell's placeholders come first, so each subsystem's built screens replace them.
    registerShellScreens();
    registerInfoScreens();
    registerStockTradeScreens();
    registerMarginScreens();
    registerFundScreens();
    registerCashProductScreens();
    registerMarketScreens();
    registerStockDetailScreens();
    return app;
}
