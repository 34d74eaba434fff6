// The composition root: the one place that names every subsystem. It installs the application delegate
// (which knows the shell and what lies below it) and calls each subsystem's own registration of the
// screens others open by class name.
#include "info/InfoScreens.h"
#include "market/MarketScreens.h"
#include "network/TransientNotice.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScreens.h"
#include "stock/detail/StockDetailScreens.h"
#include "trade/CashProduct/CashProductScreens.h"
#include "trade/Drossmere/PledgeScreens.h"
#include "trade/Funds/FundScreens.h"
#include "trade/HKTrade/HKTradeScreens.h"
#include "trade/IncomeCertificate/IncomeCertificateScreens.h"
#include "trade/Margin/MarginScreens.h"
#include "trade/NEEQ/NEEQScreens.h"
#include "trade/StockTrade/StockTradeScreens.h"
#include "uikit/CustomMessage.h"

std::shared_ptr<AppDelegate> AppDelegate::install()
{
    auto app = installDelegate();
    TransientNotice::plugIn([](const std::string& text) { CustomMessage::showMessage(text); });
    // The shell's placeholders come first, so each subsystem's built screens replace them.
    registerShellScreens();
    registerInfoScreens();
    registerStockTradeScreens();
    registerMarginScreens();
    registerPledgeScreens();
    registerHKTradeScreens();
    registerNEEQScreens();
    registerIncomeCertificateScreens();
    registerFundScreens();
    registerCashProductScreens();
    registerMarketScreens();
    registerStockDetailScreens();
    return app;
}
